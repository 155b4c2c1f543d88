#pragma once
// Backing up the hotel and restoring a backup: one operation each, shared by the
// program's Backup and Restore and by velmora-cli backup and restore.
#include <QString>
#include <functional>

class TConnection;

// How long a backup waits for a write at another desk before it gives up.
inline constexpr int kBackupWaitMs = 60 * 1000;

// Told once when the operation starts waiting for another desk.
using TBackupNotice = std::function<void(const QString& text)>;

struct TBackupReport {
  QString Error;  // why nothing was written, in the command line's words
  QString Cause;  // the failure's cause and what to do, in the user's words (may be empty)
  bool Waited = false;
};

// Copies the hotel of the open connection into the database file target: made beside
// it under another name, checked with the engine's quick_check, made one file on its
// own (no write-ahead log), given the folder's permissions, then moved into place. An
// existing target is replaced only with replace set. On a server the hotel is copied
// into the file (CopyHotelToFile). When another desk's write keeps the file, it waits
// up to waitMs, telling waiting once. Writes one audit line either way. False, with
// report->Error, when target was left as it was.
bool BackupHotel(TConnection* connection, const QString& target, bool replace, TBackupReport* report,
                 const TBackupNotice& waiting = {}, int waitMs = kBackupWaitMs);

struct TRestoreReport {
  QString Target;  // the database file the backup now is
  QString Kept;    // where the hotel it replaced was kept; empty when there was none
  QString Note;    // something the user should know of (Config.ini changed)
  QString Error;   // why nothing was restored
  QString Cause;   // the cause in the user's words, when there is one
  int Desks = 0;   // desks that had the hotel open, when that refused the restore
};

// Puts the backup file in place of the hotel of the data folder (GetDataFolder): the
// file Config.ini names, or BDB.mdb (Config.ini reset to it, said in Note) when it
// names a copy an older restore made. The backup is checked first (readable, the
// engine's quick_check, this program's tables, a layout this program opens). Refused
// while any desk has the hotel open. What it replaces is kept beside it
// (NAME-before-restore-yyyyMMddhhmmss.mdb), the target's stale journal, log and index
// files are removed before the copy is moved in, and the copy gets a new generation
// mark, so that a desk still holding the old hotel stops writing. Writes one audit
// line either way. False, with report->Error, when the hotel was left as it was.
// Only for the file engine: on a server it is refused, naming velmora-cli copy.
bool RestoreHotel(const QString& backup, TRestoreReport* report);
