#pragma once
#include <QLoggingCategory>
#include <QString>

// The program's log, through Qt's logging categories. Warnings and errors go to
// standard error and to LogFileName(); information (work done: a backup, a
// compaction) to the file only; debug output is off unless QT_LOGGING_RULES turns it
// on (for example QT_LOGGING_RULES="velmora.*.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcEngine)    // engine errors, each with its statement
Q_DECLARE_LOGGING_CATEGORY(lcFiles)     // files that could not be written, backups
Q_DECLARE_LOGGING_CATEGORY(lcStartup)   // start-up problems
Q_DECLARE_LOGGING_CATEGORY(lcCompress)  // what the compaction did

// The log file is set aside as velmora.log.1 (the older one as .2) when it reaches
// this size; three files are kept in all.
inline constexpr qint64 kLogRotateBytes = 1024 * 1024;
inline constexpr int kLogFilesKept = 3;

// $XDG_STATE_HOME/velmora/velmora.log, with ~/.local/state when the variable is unset.
QString LogFileName();

// Sends every message to standard error and appends it to the log file (made with the
// folder when missing, readable by the user only). A log file that cannot be written
// leaves standard error alone. Call once the application object exists.
void InstallLog();
// Appends one line to the log file, setting full files aside first (what the handler
// does with every message after printing it).
void AppendLogLine(const QString& line);
// Gives messages back to Qt's own handler (tests).
void UninstallLog();

// The statement as it may be logged: every quoted text is replaced by '?', so no
// name, password digest or card number reaches the log; numbers, dates and the
// statement's shape stay. Long statements are cut.
QString StatementForLog(const QString& statement);

// Logs an engine error with the statement it came from.
void LogEngineError(const char* message, const QString& statement);

// text with every password a connection text may hold replaced by "***": the value of
// a password key (password=secret, password='se cret') and the password of an address
// (postgres://user:secret@host, ?password=secret). Whatever the program shows or logs
// of a connection goes through it; the log itself applies it to every line.
QString HideSecrets(const QString& text);
