#pragma once
#include <QString>

// Why a write did not happen, in the words the user reads after the screen's own
// "could not be saved" message: the cause and what to do about it. Texts come from the
// captions (section "Failure") when the frame manager is there, English otherwise.

// The cause of a failed file write, from the system's error number (errno).
QString FileFailureCause(int systemError);

// The cause of a failed database statement, from the engine's (extended) result code
// and the system error number the engine saw. Empty for code 0 (no engine failure).
QString DatabaseFailureCause(int resultCode, int systemError);

// A message and its cause as one text; the cause on a line of its own, or the message
// alone when there is no cause.
QString WithCause(const QString& message, const QString& cause);
