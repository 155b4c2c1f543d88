#pragma once
#include <QFileDevice>
#include <QString>

// The data folder and the files in it hold password digests and guests' card details.
// A folder can be private to one account, or shared by the staff accounts of a group
// (the package makes /var/lib/Corvane/Ostelva/ so: group "velmora", setgid). Files
// fit the folder they are in: in a shared folder they are readable and writable by
// the group and keep the folder's group (0660); in a private folder they are the
// owner's only (0600). Nothing is ever readable by other accounts.

// True when the folder's group may create files in it (group write and search) and
// other accounts may not (a folder anyone may write in, like /tmp, is no one's).
bool IsGroupSharedFolder(const QString& folder);

// The permissions a data file gets in that folder: 0660 when it is shared, else 0600.
QFileDevice::Permissions DataFilePermissions(const QString& folder);

// Creates the folder and any missing parent. A level made here is like the folder it is
// made in: shared by that folder's group (2770) when that one is shared, else private
// (0700). True when the folder exists afterwards (an existing folder keeps its
// permissions). errorText, when given, receives the system's reason on failure.
bool CreateDataFolder(const QString& path, QString* errorText = nullptr);

// Gives an existing file the permissions of its folder (above) and, in a shared
// folder, the folder's group. False (with the reason in errorText) when it cannot.
bool FitFileToFolder(const QString& fileName, QString* errorText = nullptr);

// While alive, files and folders the process creates get the permissions fitting
// folder (for files made by code that takes no permissions, such as the engine). The
// program has one thread, so the process-wide mask is safe to change.
class TDataFileCreation {
 public:
  explicit TDataFileCreation(const QString& folder);
  ~TDataFileCreation();
  TDataFileCreation(const TDataFileCreation&) = delete;
  TDataFileCreation& operator=(const TDataFileCreation&) = delete;

 private:
  unsigned FPrevious = 0;
};
