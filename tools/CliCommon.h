#pragma once
// Shared pieces of velmora-cli's commands: output and argument helpers.
#include <QString>
#include <QStringList>

class TConnection;

void CliErr(const QString& text);
void CliOut(const QString& text);
// One line without tabs or line breaks, so that rows stay one per line.
QString CliCell(QString text);
// Removes "--name VALUE" from args; answers false (and says why) when the value is missing.
bool CliTakeOption(QStringList& args, const QString& name, QString* value);
// Removes "--name" from args and tells whether it was there.
bool CliTakeFlag(QStringList& args, const QString& name);

// Opens the configured database (data folder + DBName) on connection. False, with a
// reason that says what to do (a missing or closed data folder, no database yet,
// not one of ours), when it cannot.
// requireTables = false opens any database file (check looks at damaged ones too).
bool CliOpenDatabase(TConnection* connection, QString* reason, bool requireTables = true);

// Answered by a command that cannot open the database where its exit status for that
// differs from a failure: the program exits with 2, without the usage text.
inline constexpr int kCliCannotOpen = 102;

// What `check` finds in an open database, one line each: the engine's integrity check,
// a live night claimed twice, room-nights without a live reservation, and reservations
// whose totals differ from their lines. A check the file is too damaged to answer is
// itself a line ("integrity: cannot be read: ...").
QStringList FindDatabaseProblems(TConnection* connection);

// Commands: each takes the arguments after its name (--data already applied) and
// answers the exit status (0 done, 1 failed, 2 wrong arguments).
int CliInitDB(QStringList args);
int CliSQL(QStringList args);
int CliLogin(QStringList args);
int CliReport(QStringList args);
int CliAvailability(QStringList args);
int CliDemo(QStringList args);
int CliInvoice(QStringList args);
int CliReceipt(QStringList args);
int CliBackup(QStringList args);
int CliCheck(QStringList args);
