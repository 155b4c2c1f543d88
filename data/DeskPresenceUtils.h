#pragma once
#include <QString>

// Which programs have a database file open. Every desk (the program, velmora-cli)
// holds a shared lock on a small file beside the database while connected; the
// compaction run at close takes it exclusively, and so runs only when no desk is
// left that its rewrite of the whole file would stall.

// The lock file of a database file: its name with "-desks" appended. It is made like
// every file of its folder (0660 for the folder's group in a shared folder), so that
// each member of the group can take the lock.
QString DeskPresenceFileName(const QString& databaseFile);

// How many locks are held on the lock file of databaseFile (one per desk, or a
// compaction or a restore holding it alone); 0 when none is or it cannot be told.
int CountDesks(const QString& databaseFile);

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
