#pragma once
#include <QString>

// Why a write did not happen, in the words the user reads after the screen's own
// "could not be saved" message: the cause and what to do about it. Texts come from the
// captions (section "Failure") when the frame manager is there, English otherwise.

// The cause of a failed file write, from the system's error number (errno).
QString FileFailureCause(int systemError);

// Failure codes of the server engine (TConnection::LastFailureCode on PostgreSQL), apart
// from the embedded engine's result codes, which stay below 0x10000.
enum TServerFailure : int {
  kServerFailureBase = 0x100000,
  kServerUnreachable,   // the server could not be reached (down, wrong address)
  kServerLost,          // the connection broke during the change
  kServerLocked,        // another desk held the write lock past the time-out
  kServerLoginRefused,  // the server refused the user or its password
  kServerNoDatabase,    // the database named in the connection does not exist
  kServerNoPermission,  // the user may not make that change
  kServerDiskFull,      // the server's disk is full
  kServerKeyTaken,      // a unique rule refused the row (see the constraint's name)
  kServerRefused,       // any other refusal
  kHotelReplaced,      // a restore or a copy replaced the hotel under this desk
  kServerReadOnly       // a standby (read-only) server, or a primary become one
};

// The cause of a failed database statement, from the engine's (extended) result code
// and the system error number the engine saw. Empty for code 0 (no engine failure).
QString DatabaseFailureCause(int resultCode, int systemError);

// The same for a statement that only read: the causes that name a change (a refusal,
// a connection lost during a change) are said of the read.
QString DatabaseReadFailureCause(int resultCode, int systemError);
// A message and its cause as one text; the cause on a line of its own, or the message
// alone when there is no cause.
QString WithCause(const QString& message, const QString& cause);
