/*
 * Turns system error numbers and database result codes into messages in the user's words, each
 * looked up through Caption in the "Failure" section with English text as given. Writes and reads
 * have separate entry points: the read one first maps a few server codes to read-worded texts,
 * then sends the engine codes it shares with writes through the write mapping. Codes above
 * kServerFailureBase are the program's server codes; the others are engine result codes, sorted by
 * their low byte. WithCause joins a message and its cause.
 */
#include "data/engine/FailureUtils.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include "data/FrameManagerClasses.h"

namespace {

// ident keys the text within the "Failure" section; english is passed along with it to Caption.
QString FailureText(const char* ident, const char* english) {
  return Caption(QStringLiteral("Failure"), QLatin1String(ident), QString::fromUtf8(english));
}

QString DiskFull() {
  return FailureText("DiskFull", "The disk is full. Free some space on it and try again.");
}
QString ReadOnly() {
  return FailureText("ReadOnly",
                     "The file or its folder is read-only. Ask for write access to it, or choose another place.");
}
QString NoPermission() {
  return FailureText("NoPermission",
                     "You have no permission to write there. Ask for write access to it, or choose another place.");
}

QString DatabaseReadOnly() {
  return FailureText("DatabaseReadOnly",
                     "The database file or its folder is read-only. Ask for write access to it, then try again.");
}

QString Locked() {
  return FailureText("Locked", "Another program is writing to the database. Wait until it has finished, then try again.");
}

// Any server code not named here falls to the general "refused the change" text.
QString ServerFailureCause(int code) {
  switch (code) {
    case kServerUnreachable:
      return FailureText("ServerUnreachable",
                         "The database server cannot be reached. Check that it is running and that this computer "
                         "reaches it, then try again.");
    case kServerLost:
      return FailureText("ServerLost",
                         "The connection to the database server was lost; nothing of the change was stored. Try "
                         "again: the program connects anew.");
    case kServerLocked:
      return FailureText("ServerLocked",
                         "Another desk is saving and held the database longer than expected. Wait a moment, then "
                         "try again.");
    case kServerLoginRefused:
      return FailureText("ServerLoginRefused",
                         "The database server refused the login. Check the user in Connection of Config.ini and "
                         "the password in the password file (~/.pgpass) or the service file.");
    case kServerNoDatabase:
      return FailureText("ServerNoDatabase",
                         "The database named in Connection of Config.ini does not exist on the server. Create it "
                         "and fill it with: velmora-cli initdb");
    case kServerNoPermission:
      return FailureText("ServerNoPermission",
                         "The database server does not let this user make the change. Ask its administrator for "
                         "the rights.");
    case kServerReadOnly:
      return FailureText("ServerReadOnly",
                         "The database server takes no changes: it is a standby, and no primary answers. Try again "
                         "once the primary is back or a standby has taken over; Connection in Config.ini names the "
                         "servers (with target_session_attrs=read-write the desk finds the one that takes changes).");
    case kServerDiskFull:
      return FailureText("ServerDiskFull", "The database server's disk is full. Ask its administrator to free space.");
    case kServerKeyTaken:
      return FailureText("ServerKeyTaken",
                         "Another desk stored the same entry meanwhile. Read the list again, then try again.");
    case kHotelReplaced:
      return FailureText("HotelReplaced", "The hotel was restored at another desk; the program must restart.");
    default:
      return FailureText("ServerRefused", "The database server refused the change.");
  }
}

}  // namespace

QString FileFailureCause(int systemError) {
  switch (systemError) {
    case ENOSPC:
#ifdef EDQUOT
    // A quota exceeded reads the same as a full disk, where the platform defines EDQUOT.
    case EDQUOT:
#endif
      return DiskFull();
    case EROFS:
      return ReadOnly();
    case EACCES:
    case EPERM:
      return NoPermission();
    default:
      break;
  }
  // Any other number shows the system's own text for it; zero shows the "unknown cause" text
  // instead.
  const QString system = systemError ? QString::fromLocal8Bit(std::strerror(systemError))
                                     : FailureText("Unknown", "unknown cause");
  // %s is replaced in the looked-up text, so a translated caption can place the cause wherever it
  // holds %s.
  return FailureText("FileError", "The file could not be written (%s).").replace(QStringLiteral("%s"), system);
}

QString DatabaseFailureCause(int resultCode, int systemError) {
  // Server codes are taken before masking, since their low byte would otherwise be read as an
  // engine code.
  if (resultCode > kServerFailureBase) return ServerFailureCause(resultCode);
  // Extended result codes share their primary code's low byte, e.g. SQLITE_IOERR_WRITE is read as
  // SQLITE_IOERR.
  switch (resultCode & 0xFF) {
    case SQLITE_OK:
      // Success gives an empty cause, which WithCause leaves out.
      return QString();
    case SQLITE_FULL:
      return DiskFull();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Locked();
    case SQLITE_READONLY:
      return DatabaseReadOnly();
    // A refused permission or authorization reads as a read-only database, like SQLITE_READONLY.
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return DatabaseReadOnly();
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
      // The engine reports a full disk met while writing its journal, or a journal it
      // may not create, as an I/O error or a file it cannot open.
      if (systemError == ENOSPC) return DiskFull();
      // Write access refused by the system, not a disk fault, again reads as a read-only database.
      if (systemError == EROFS || systemError == EACCES || systemError == EPERM) return DatabaseReadOnly();
      return FailureText("IOError",
                         "The database file could not be read or written (a disk error). Check the disk, then try again.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return FailureText("Damaged", "The database file is damaged. Restore a backup.");
    default:
      // The engine's own text for the full result code, not only its low byte, fills the %s.
      return FailureText("DatabaseError", "The database refused the change (%s).")
          .replace(QStringLiteral("%s"), QString::fromUtf8(sqlite3_errstr(resultCode)));
  }
}

QString DatabaseReadFailureCause(int resultCode, int systemError) {
  // Matched on the exact code before the server range check, so these server codes get read-worded
  // texts; any other server code falls to the write texts below.
  switch (resultCode) {
    case kServerLost:
      return FailureText("ServerLostRead",
                         "The connection to the database server was lost. Search again: the program connects anew.");
    case kServerKeyTaken:
    case kServerRefused:
      return FailureText("ServerReadRefused", "The database server could not answer the read.");
    case kServerNoPermission:
      return FailureText("ServerNoPermissionRead",
                         "The database server does not let this user read that. Ask its administrator for the "
                         "rights.");
    default:
      break;
  }
  if (resultCode > kServerFailureBase) return ServerFailureCause(resultCode);
  // These engine codes read the same for a read as for a write, SQLITE_OK still giving an empty
  // cause; any other gets the read-worded engine text.
  switch (resultCode & 0xFF) {
    case SQLITE_OK:
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return DatabaseFailureCause(resultCode, systemError);
    default:
      return FailureText("DatabaseReadError", "The database could not answer the read (%s).")
          .replace(QStringLiteral("%s"), QString::fromUtf8(sqlite3_errstr(resultCode)));
  }
}

QString WithCause(const QString& message, const QString& cause) {
  // An empty cause gives the message alone; otherwise the cause follows on its own line.
  return cause.isEmpty() ? message : message + QLatin1Char('\n') + cause;
}
