#pragma once
#include <QString>

class TConnection;

// True when the text holds a second statement after the first, read the way the engine
// reads it (in the program's dialect, with quotes, bracketed names and comments
// respected); blanks, comments and stray semicolons after the first do not count.
// False when the first statement itself does not compile: running it reports that.
// Raises EDatabaseError when the connection is not open.
bool HoldsSeveralStatements(TConnection* connection, const QString& text);
