#pragma once
// Shared pieces of velmora-cli's commands: output and argument helpers.
#include <QString>
#include <QStringList>

void CliErr(const QString& text);
void CliOut(const QString& text);
// One line without tabs or line breaks, so that rows stay one per line.
QString CliCell(QString text);
// Removes "--name VALUE" from args; answers false (and says why) when the value is missing.
bool CliTakeOption(QStringList& args, const QString& name, QString* value);
// Removes "--name" from args and tells whether it was there.
bool CliTakeFlag(QStringList& args, const QString& name);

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
// The front desk: book prints the new code; each exits 1 with the reason when refused.
int CliBook(QStringList args);
int CliPay(QStringList args);
int CliCheckIn(QStringList args);
int CliCheckOut(QStringList args);
int CliCancel(QStringList args);
