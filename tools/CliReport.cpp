// velmora-cli report: one of the seven reports, with the screens' rows and writers,
// to standard output or to a file (for example a cron job mailing last month's sales).
#include <QDate>
#include <QFileInfo>
#include <cstdio>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "documents/ExportUtils.h"
#include "model/ReportDSClasses.h"
#include "tools/CliCommon.h"

namespace {

// Parses only the yyyy-MM-dd form, so a text such as a 30th of February gives an invalid date and
// false. On failure *date is left invalid and the reason, naming the option and the text, has
// already been said, so the caller only returns 1: a bad date counts as a failure here, not as
// wrong usage.
bool ParseDay(const QString& option, const QString& text, QDate* date) {
  *date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (date->isValid()) return true;
  CliErr(QStringLiteral("Bad date for %1: %2 (expected YYYY-MM-DD)").arg(option, text));
  return false;
}

// The command names of ReportDefs in their table order. They are used only to list the choices
// when the given name matches no report.
QStringList ReportNames() {
  QStringList names;
  for (const TReportDef& def : ReportDefs()) names << QLatin1String(def.CommandName);
  return names;
}

}  // namespace

// Options are taken out of args first, then the name, format and dates are checked. All of this
// happens before the data module is built, so an error in the arguments never touches the
// database.
int CliReport(QStringList args) {
  QString dateText, fromText, toText, formatText = QStringLiteral("txt"), outFile;
  // Each call takes its option and value out of args, and a false result means a malformed option,
  // which is wrong usage (2). formatText starts as txt, so text is written unless --format sets
  // another format.
  if (!CliTakeOption(args, QStringLiteral("--date"), &dateText) ||
      !CliTakeOption(args, QStringLiteral("--from"), &fromText) ||
      !CliTakeOption(args, QStringLiteral("--to"), &toText) ||
      !CliTakeOption(args, QStringLiteral("--format"), &formatText) ||
      !CliTakeOption(args, QStringLiteral("--out"), &outFile))
    return 2;
  if (args.size() != 1) return CliUsageError(QStringLiteral("report takes one report name"));
  const TReportDef* def = FindReportDef(args[0]);
  if (!def) {
    CliErr(QStringLiteral("Unknown report: %1 (one of %2)").arg(args[0], ReportNames().join(QStringLiteral(", "))));
    return 1;
  }
  TExportFormat format;
  if (!ExportFormatFromName(formatText, &format)) {
    CliErr(QStringLiteral("Unknown format: %1 (one of txt, csv, html, xls, xlsx)").arg(formatText));
    return 1;
  }
  // Without a file, CliWriteTable writes only HTML, CSV or text to standard output, so a workbook
  // format would come out as text. It is refused here instead.
  if ((format == TExportFormat::XLS || format == TExportFormat::XLSX) && outFile.isEmpty()) {
    return CliUsageError(QStringLiteral("--format %1 writes a workbook: give --out FILE").arg(formatText));
  }

  // One date, or a period; a period report also takes --date for a single day.
  QDate from, to;
  const bool hasDate = !dateText.isEmpty();
  const bool hasPeriod = !fromText.isEmpty() || !toText.isEmpty();
  // hasDate == hasPeriod refuses both cases: no dates at all, and both kinds given. The second
  // test refuses a period with only one end, e.g. --from without --to.
  if (hasDate == hasPeriod || (hasPeriod && (fromText.isEmpty() || toText.isEmpty()))) {
    return CliUsageError(QStringLiteral("give either --date YYYY-MM-DD or both --from and --to"));
  }
  // A one-day report refuses even a period whose two ends are the same day. --date on a period
  // report is allowed and gives from == to.
  if (hasPeriod && !def->ByPeriod) {
    return CliUsageError(QStringLiteral("%1 is a report of one day: give --date").arg(args[0]));
  }
  if (hasDate) {
    if (!ParseDay(QStringLiteral("--date"), dateText, &from)) return 1;
    to = from;
  } else {
    if (!ParseDay(QStringLiteral("--from"), fromText, &from) || !ParseDay(QStringLiteral("--to"), toText, &to))
      return 1;
    // Equal ends are allowed and make a one-day period.
    if (to < from) {
      CliErr(QStringLiteral("--to %1 is before --from %2").arg(toText, fromText));
      return 1;
    }
  }

  TMainDataModule dataModule;
  TFrameManager manager(&dataModule);
  if (!dataModule.MainConnection.Connected()) {
    CliErr(dataModule.LastError());
    return 1;
  }
  try {
    manager.InitCaches();
  } catch (const EDatabaseError& e) {
    CliErr(QString::fromStdString(e.what()));
    return 1;
  }
  // Report code reaches the frame manager through the global FrameManager. It therefore points at
  // this local manager while the report is read and built, and every return after this point must
  // put the previous value back before manager is destroyed.
  TFrameManager* previous = FrameManager;
  FrameManager = &manager;
  TReportList list;
  TReportDataSource model(&list, def->Kind);
  model.ApplyCaptions();
  // RunReport fills list for the period from..to. The model built just above reads its rows from
  // that list.
  if (const TResult read = RunReport(def->Kind, &list, from, to); !read) {
    // A report that could not be read whole is no report: nothing is written.
    FrameManager = previous;
    CliErr(QStringLiteral("The report could not be read (") + read.Why() +
           QStringLiteral("); nothing was written"));
    return 1;
  }
  // Every column of the model goes into the export, in the model's order.
  std::vector<int> columns;
  for (int column = 0; column < model.columnCount(); ++column) columns.push_back(column);
  const TExportTable table = BuildExportTable(model, columns, ReportFooterTexts(model, ReportCountCaption(*def)),
                                              ReportTitle(*def), ReportSubtitle(*def, from, to));
  FrameManager = previous;

  return CliWriteTable(table, format, outFile);
}

// Without a file, HTML and CSV are written as such and any other format as text. The result is 1
// when stdout cannot be flushed (a full disk, a closed pipe). With a file, ExportTable writes it,
// and its error text is said on failure.
int CliWriteTable(const TExportTable& table, TExportFormat format, const QString& outFile) {
  if (outFile.isEmpty()) {
    const QByteArray bytes = format == TExportFormat::HTML  ? ExportToHTMLBytes(table)
                             : format == TExportFormat::CSV ? ExportToCSVBytes(table)
                                                            : ExportToTextBytes(table);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  QString error;
  if (!ExportTable(table, format, outFile, &error)) {
    CliErr(QStringLiteral("Cannot write %1: %2").arg(outFile, error));
    return 1;
  }
  return 0;
}
