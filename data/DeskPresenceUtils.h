#pragma once
#include <QString>

// Which programs have a database file open. Every desk (the program, velmora-cli)
// holds a shared lock on a small file beside the database while connected; the
// compaction run at close takes it exclusively, and so runs only when no desk is
// left that its rewrite of the whole file would stall.

// The lock file of a database file: its name with "-desks" appended.
QString DeskPresenceFileName(const QString& databaseFile);

class TDeskPresence {
 public:
  TDeskPresence() = default;
  ~TDeskPresence() { Leave(); }
  TDeskPresence(const TDeskPresence&) = delete;
  TDeskPresence& operator=(const TDeskPresence&) = delete;

  // Marks this process as a desk on the file (quietly nothing when the lock file
  // cannot be made: the mark only spares others a stall).
  void Enter(const QString& databaseFile);
  // Takes the file for this process alone; false, holding nothing, when another
  // desk has it open.
  bool EnterAlone(const QString& databaseFile);
  void Leave();
  bool Held() const { return FHandle >= 0; }

 private:
  bool Lock(const QString& databaseFile, bool alone);
  int FHandle = -1;
};
