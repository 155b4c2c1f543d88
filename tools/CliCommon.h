#pragma once
// Shared pieces of velmora-cli's commands: output and argument helpers.
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

#include "documents/ExportUtils.h"

class TConnection;
class TFrameManager;
class TMainDataModule;

void CliErr(const QString& text);
void CliOut(const QString& text);
// While out and err are set, CliOut and CliErr append their lines to them instead of
// writing (a batch gathers each command's words into its result line); null, null
// writes again.
void CliCapture(QStringList* out, QStringList* err);
bool CliCapturing();
// Flushes standard output: false, with the system's words in why, when anything
// written to it so far was lost (a full disk, a closed pipe). Always true while
// capturing.
bool CliOutputWritten(QString* why);
// A command that said itself what its lost output held (book names the stored code)
// marks it, so that the program does not say it again.
void CliOutputFailureSaid();
bool CliOutputFailureWasSaid();
// One line without tabs or line breaks, so that rows stay one per line.
QString CliCell(QString text);
// A usage error: remembers why (one line) and answers 2, the status of wrong arguments.
// velmora-cli prints the reason once, with a pointer to --help.
int CliUsageError(const QString& why);
// Why the last usage error was raised; empty when the command gave no reason.
QString CliUsageReason();
// Rows for standard output, gathered and written in large pieces as UTF-8, each cell
// kept to one line as CliCell does it. Every write is checked: Finish answers false
// (and says why) when any part of the output could not be written.
class TCliRows {
 public:
  TCliRows();
  // Starts a cell (after a tab unless it is the line's first) and answers the buffer
  // its text is appended to; EndCell then keeps that text to one line.
  QByteArray* BeginCell();
  void EndCell();
  void EndLine();
  bool Finish();

 private:
  void Flush();
  QByteArray FBuffer;
  qsizetype FCellStart = 0;
  bool FLineStarted = false;
  bool FFailed = false;
};
// Removes "--name VALUE" from args; answers false (a usage error saying why) when the
// value is missing.
bool CliTakeOption(QStringList& args, const QString& name, QString* value);
// Removes "--name" from args and tells whether it was there.
// A whole number of 0 or more from option name, def when the option is absent; false,
// with the usage error said, for anything else.
bool CliTakeCount(QStringList& args, const QString& name, int def, int* value);
// A required date written YYYY-MM-DD from option name; false, with the usage error
// said, when it is missing or no such date.
bool CliTakeDate(QStringList& args, const QString& name, QDate* value);
bool CliTakeFlag(QStringList& args, const QString& name);

// Opens the configured database (data folder + DBName) on connection. False, with a
// reason that says what to do (a missing or closed data folder, no database yet,
// not one of ours), when it cannot.
// requireTables = false opens any database file (check looks at damaged ones too).
bool CliOpenDatabase(TConnection* connection, QString* reason, bool requireTables = true);

// True, said, when connection holds a sound database of another program, on which a
// hotel's commands are not run. A damaged hotel whose catalogue cannot be read is let
// through, so that check and sql can look into it.
bool CliRefuseForeign(TConnection* connection);

// A frame manager over dataModule, made the program's one, with its caches read.
// Null, said, when the database is not open or cannot be read.
std::unique_ptr<TFrameManager> CliStartManager(TMainDataModule* dataModule);

// The staff member the desk commands log in as: VELMORA_USER, or Admin.
QString CliUserName();

// Answered by a command that cannot open the database where its exit status for that
// differs from a failure: the program exits with 2, without the usage text.
inline constexpr int kCliCannotOpen = 102;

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
// Puts a backup in place of the data folder's hotel (see RestoreHotel).
int CliRestore(QStringList args);
// A whole hotel from one database to another (data folder or server).
int CliCopy(QStringList args);
int CliCheck(QStringList args);
// Masks the stored card numbers after a backup.
int CliMaskCards(QStringList args);
// The front desk: book prints the new code; each exits 1 with the reason when refused.
int CliBook(QStringList args);
int CliPay(QStringList args);
int CliCheckIn(QStringList args);
int CliCheckOut(QStringList args);
int CliCancel(QStringList args);
// Desk commands one per line on standard input, under one login.
int CliBatch(QStringList args);
// Writes a report's table to outFile in format, or to standard output (HTML, CSV, else
// text) when outFile is empty; 1, said on standard error, when it cannot be written.
int CliWriteTable(const TExportTable& table, TExportFormat format, const QString& outFile);
// Booking sites' calendar feeds: export, add, list, remove, sync.
int CliFeeds(QStringList args);

// The stay as it really happens (CliStay.cpp): each exits 1 with the reason when refused.
int CliExtend(QStringList args);
int CliShorten(QStringList args);
int CliMove(QStringList args);
int CliNoShow(QStringList args);
int CliHistory(QStringList args);
// checkout of a stay whose guest leaves today: early (releasing the nights booked after
// today), or late (the stay extended to today first).
int CliCheckOutStay(const QString& code, bool early);
// The frame manager of the desk a command works at: the batch's, or one opened and
// logged in for this command alone (kept in own). Null, said, when the member lacks
// the reservation list's actionName right or the login failed.
TFrameManager* CliOpenDesk(std::shared_ptr<void>& own, const char* actionName);
// The day's board (arrivals, in house, departures) and the rooms' housekeeping.
int CliToday(QStringList args);
int CliRooms(QStringList args);
int CliRoomState(QStringList args);
// Closing a day with its end-of-day report, and a stay's registration card.
int CliCloseDay(QStringList args);
int CliRegistrationCard(QStringList args);
