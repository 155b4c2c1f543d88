#pragma once
#include <QString>

// The data folder and the files in it hold password digests and guests' card details:
// they are made readable by their owner only.

// Creates the folder and any missing parent; every level made here gets 0700. True
// when the folder exists afterwards (an existing folder keeps its permissions).
bool CreatePrivateFolder(const QString& path);

// Sets the file to 0600; false when it cannot.
bool MakeOwnerOnly(const QString& fileName);

// While alive, files and folders the process creates get no group or other access
// (for files made by code that takes no permissions, such as the engine's backup).
// The program has one thread, so the process-wide mask is safe to change.
class TOwnerOnlyCreation {
 public:
  TOwnerOnlyCreation();
  ~TOwnerOnlyCreation();
  TOwnerOnlyCreation(const TOwnerOnlyCreation&) = delete;
  TOwnerOnlyCreation& operator=(const TOwnerOnlyCreation&) = delete;

 private:
  unsigned FPrevious = 0;
};
