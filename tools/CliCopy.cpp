// velmora-cli copy: a whole hotel from one database to another (a data folder's file or
// a database server), refused while the target's rules would reject rows of it.
#include <QElapsedTimer>
#include <QFileInfo>
#include <memory>

#include "data/AuditUtils.h"
#include "data/DatabaseSetup.h"
#include "data/engine/FailureUtils.h"
#include "data/HotelCopy.h"
#include "data/LogUtils.h"
#include "data/engine/MainDM.h"
#include "data/PrivateFileUtils.h"
#include "tools/CliCommon.h"

namespace {

// Said once on standard error; the log keeps it as an audit line.
int Fail(const QString& message) {
  // Audited before it is said, and answers 1 so a caller can return it directly.
  Audit(QStringLiteral("copy: ") + message);
  CliErr(message);
  return 1;
}

bool OpenServer(const TCopyEnd& end, TConnection* connection, QString* reason) {
  // A server end needs a connection string; without one it is refused before any connection is
  // tried.
  if (end.Connection.isEmpty()) {
    *reason = QStringLiteral("%1Config.ini chooses Engine=postgres but gives no Connection in [Database]").arg(end.Folder);
    return false;
  }
  try {
    connection->OpenServer(end.Connection);
  } catch (const EDatabaseError& error) {
    *reason = WithCause(QStringLiteral("Cannot open %1: %2").arg(end.Connection, QString::fromUtf8(error.what())),
                        DatabaseFailureCause(connection->LastFailureCode(), 0));
    return false;
  }
  return true;
}

// Opens the source hotel; false with the reason when it cannot be read.
bool OpenSource(const TCopyEnd& from, TConnection* connection, QString* reason) {
  if (from.Server) return OpenServer(from, connection, reason);
  // isFile, so a folder or a missing path is refused before Open.
  if (!QFileInfo(from.File).isFile()) {
    *reason = QStringLiteral("There is no database %1").arg(from.File);
    return false;
  }
  try {
    connection->Open(from.File);
    // A file source is checked for the program's tables here already; a server source is checked
    // only by HoldsHotel.
    if (!HasProgramTables(connection)) {
      *reason = QStringLiteral("%1 is not a hotel of this program (its tables are missing or have other columns)").arg(from.File);
      return false;
    }
  } catch (const EDatabaseError& error) {
    *reason = QStringLiteral("Cannot open %1: %2").arg(from.File, QString::fromUtf8(error.what()));
    return false;
  }
  return true;
}

// The source's tables must be there, on a server too.
bool HoldsHotel(const TCopyEnd& from, TConnection* connection, QString* reason) {
  try {
    // A read failure is reported as such, apart from the answer that the tables are missing.
    if (HasProgramTables(connection)) return true;
  } catch (const EDatabaseError& error) {
    *reason = QStringLiteral("Cannot read %1: %2").arg(from.Describe(), QString::fromUtf8(error.what()));
    return false;
  }
  *reason = QStringLiteral("%1 holds no hotel (its tables are missing)").arg(from.Describe());
  return false;
}

void PrintFigures(const TCopyReport& report) {
  TCliRows rows;
  // One line per table: its name, the target's row count, then a "name=sum" cell per money sum
  // with two decimals, e.g. a sum named Amount of 1234.5 gives "Amount=1234.50".
  for (const TCopyFigures& figures : report.Tables) {
    rows.BeginCell()->append(figures.Table.toUtf8());
    rows.EndCell();
    rows.BeginCell()->append(QByteArray::number(figures.TargetRows));
    rows.EndCell();
    for (const auto& sum : figures.TargetSums) {
      rows.BeginCell()->append((sum.first + QLatin1Char('=') + QString::number(sum.second, 'f', 2)).toUtf8());
      rows.EndCell();
    }
    rows.EndLine();
  }
  rows.Finish();
}

}  // namespace

int CliCopy(QStringList args) {
  QString fromText, toText;
  // CliTakeOption has already stored the usage reason, so only the status is answered.
  if (!CliTakeOption(args, QStringLiteral("--from"), &fromText)) return 2;
  if (!CliTakeOption(args, QStringLiteral("--to"), &toText)) return 2;
  const bool replace = CliTakeFlag(args, QStringLiteral("--replace"));
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("copy takes no argument ") + args[0]);
  if (fromText.isEmpty()) return CliUsageError(QStringLiteral("--from (a data folder or a server) is required"));
  if (toText.isEmpty()) return CliUsageError(QStringLiteral("--to (a data folder or a server) is required"));
  const TCopyEnd from = CopyEndFromArgument(fromText);
  const TCopyEnd to = CopyEndFromArgument(toText);
  // Two file ends are compared by absolute path, so "a" and "./a" in the same folder count as one
  // file and are refused.
  if (!from.Server && !to.Server &&
      QFileInfo(from.File).absoluteFilePath() == QFileInfo(to.File).absoluteFilePath())
    return Fail(QStringLiteral("Not copied: %1 is both the source and the target").arg(from.File));

  TConnection source;
  QString reason;
  // HoldsHotel runs only when OpenSource succeeded; both fill the same reason.
  if (!OpenSource(from, &source, &reason) || !HoldsHotel(from, &source, &reason)) return Fail(reason);

  QElapsedTimer clock;
  clock.start();
  TCopyReport report;
  // Progress goes to standard error, so standard output holds only the figure rows.
  const auto progress = [](const QString& step) { CliErr(step); };
  bool done = false;
  if (to.Server) {
    TConnection server;
    if (!OpenServer(to, &server, &reason)) return Fail(reason);
    done = CopyHotelToServer(&source, &server, replace, &report, progress);
    // The --replace hint is added only when the server's error says a hotel is already there.
    if (!done && report.Error.contains(QStringLiteral("holds a hotel already")))
      report.Error += QStringLiteral(" (use --replace to overwrite it)");
  } else {
    // The target folder is created before the copy writes its file.
    if (!CreateDataFolder(to.Folder, &reason))
      return Fail(QStringLiteral("Cannot create the data folder %1: %2").arg(to.Folder, reason));
    done = CopyHotelToFile(&source, to.File, replace, &report, progress);
    // The hint goes with a failure where no row conflicted and the target file already exists
    // without --replace.
    if (!done && report.Conflicts.isEmpty() && QFileInfo::exists(to.File) && !replace)
      report.Error += QStringLiteral(" (use --replace to overwrite it)");
  }
  // Conflicts are looked at before done, so a refusal by the target's rules lists every offending
  // row instead of a single error; the audit keeps only their count.
  if (!report.Conflicts.isEmpty()) {
    CliErr(QStringLiteral("Not copied: the target would refuse these rows of %1; mend them first "
                          "(velmora-cli check lists the nights claimed twice):")
               .arg(from.Describe()));
    for (const QString& line : report.Conflicts) CliErr(QStringLiteral("  ") + line);
    Audit(QStringLiteral("copy from %1 to %2 refused: %3 rows named")
              .arg(from.Describe(), to.Describe(), QString::number(report.Conflicts.size())));
    return 1;
  }
  if (!done) return Fail(QStringLiteral("Not copied to %1: %2").arg(to.Describe(), report.Error));
  // The figures are printed only after a complete copy.
  PrintFigures(report);
  // One substitution: an address may hold "%2F" of its own.
  const QString summary = QStringLiteral("Copied %1 rows from %2 to %3 in %4 s; rows and money sums match")
                              .arg(QString::number(report.Rows), from.Describe(), to.Describe(),
                                   QString::number(double(clock.elapsed()) / 1000.0, 'f', 1));
  Audit(summary);
  CliErr(summary);
  return 0;
}
