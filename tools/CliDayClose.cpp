// velmora-cli close-day and registration-card: closing a day from cron, with its
// end-of-day report, and the registration card of a stay.
#include <QFileInfo>
#include <cstdio>

#include "data/DayCloseUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/FailureUtils.h"
#include "data/engine/MainDM.h"
#include "documents/DayDocuments.h"
#include "documents/ExportUtils.h"
#include "model/GuestDSClasses.h"
#include "model/ReportDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "tools/CliCommon.h"

namespace {

// The database opened and VELMORA_USER (default Admin, password VELMORA_PASSWORD)
// logged in; null, said, when either fails.
std::unique_ptr<TFrameManager> LogIn(TMainDataModule* dataModule) {
  std::unique_ptr<TFrameManager> manager = CliStartManager(dataModule);
  if (!manager) return nullptr;
  const QString user = CliUserName();
  if (manager->Login(user, qEnvironmentVariable("VELMORA_PASSWORD")).isEmpty() || manager->MustSetPassword()) {
    CliErr(QStringLiteral("Login refused for ") + user + QStringLiteral(" (set VELMORA_USER and VELMORA_PASSWORD)"));
    return nullptr;
  }
  return manager;
}

}  // namespace

int CliCloseDay(QStringList args) {
  QString formatText = QStringLiteral("txt"), outFile, pdfFile;
  if (!CliTakeOption(args, QStringLiteral("--format"), &formatText) ||
      !CliTakeOption(args, QStringLiteral("--out"), &outFile) || !CliTakeOption(args, QStringLiteral("--pdf"), &pdfFile))
    return 2;
  if (args.size() != 1) return CliUsageError(QStringLiteral("close-day takes one date, YYYY-MM-DD"));
  // Parsed strictly in the yyyy-MM-dd form, so a date with a day or month that does not exist is
  // refused here, before the database is opened.
  const QDate day = QDate::fromString(args[0], QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid()) return CliUsageError(QStringLiteral("Bad date: %1 (expected YYYY-MM-DD)").arg(args[0]));
  TExportFormat format;
  if (!ExportFormatFromName(formatText, &format)) {
    CliErr(QStringLiteral("Unknown format: %1 (one of txt, csv, html, xls, xlsx)").arg(formatText));
    return 1;
  }
  // A workbook cannot go to standard output, so an XLS or XLSX format without --out is a usage
  // error (exit 2), checked before any login.
  if ((format == TExportFormat::XLS || format == TExportFormat::XLSX) && outFile.isEmpty())
    return CliUsageError(QStringLiteral("--format %1 writes a workbook: give --out FILE").arg(formatText));

  TMainDataModule dataModule;
  std::unique_ptr<TFrameManager> manager = LogIn(&dataModule);
  if (!manager) return 1;
  TDayClose close;
  // CloseDay fills close even when it fails, and close.Closed tells a day closed earlier apart
  // from a close that did not happen.
  const TResult closed = manager->CloseDay(day, &close);
  if (!closed) {
    // Only a day that stayed open ends the command; refusals are printed as given, other failures
    // are wrapped with the day's date.
    if (!close.Closed) {
      CliErr(closed.IsRefused() ? closed.Why()
                                : WithCause(QStringLiteral("The day %1 was not closed.").arg(args[0]), closed.Why()));
      return 1;
    }
    // Closed before (a cron job run twice): its stored report is written again.
    CliErr(closed.Why());
  }

  // The stored rows become the model of the end-of-day report, so the exported table shows what
  // the close recorded.
  TReportList list;
  for (const QStringList& row : close.Rows) list.AddRow(row);
  TReportDataSource model(&list, TReportKind::EndOfDay);
  // Captions are applied before the table is built, so its headings are the report's captions
  // rather than the raw column names.
  model.ApplyCaptions();
  std::vector<int> columns;
  // Every column of the model is exported, in model order.
  for (int column = 0; column < model.columnCount(); ++column) columns.push_back(column);
  const TReportDef& def = ReportDef(TReportKind::EndOfDay);
  // The subtitle spans the single day (from and to are both day), followed by an en dash, who
  // closed it and when.
  const TExportTable table =
      BuildExportTable(model, columns, {}, ReportTitle(def),
                       ReportSubtitle(def, day, day) + QStringLiteral(" \u2013 ") +
                           QStringLiteral("%1, %2").arg(close.ClosedBy, close.ClosedTime));
  // The PDF is written before the table; if the PDF fails, the command returns 1 and no table is
  // written.
  if (!pdfFile.isEmpty()) {
    QString reason;
    if (!WriteEndOfDayReport(pdfFile, close, &reason)) {
      CliErr(WithCause(QStringLiteral("Cannot write the report to %1").arg(pdfFile), reason));
      return 1;
    }
  }
  // Once the day is closed, CliWriteTable alone decides the exit status, even after a repeated
  // close.
  return CliWriteTable(table, format, outFile);
}

int CliRegistrationCard(QStringList args) {
  if (args.size() != 2) return CliUsageError(QStringLiteral("registration-card takes a reservation code and a file"));
  TMainDataModule dataModule;
  std::unique_ptr<TFrameManager> manager = LogIn(&dataModule);
  if (!manager) return 1;
  // The right is checked after login and before any reservation is read.
  if (!manager->HasRight(QStringLiteral("ReservationSectionForm"), QStringLiteral("RegistrationCardAction"))) {
    CliErr(CliUserName() + QStringLiteral(" has no right to print registration cards"));
    return 1;
  }
  TReservation reservation;
  // IsFailed separates a database that did not answer from a code that matches no reservation.
  if (const TResult read = manager->LoadReservationByCode(&reservation, args[0]); !read) {
    CliErr(read.IsFailed() ? WithCause(QStringLiteral("The reservation could not be read"), read.Why())
                           : QStringLiteral("No reservation with code ") + args[0]);
    return 1;
  }
  TGuest guest;
  // A reservation without a guest ID keeps an empty TGuest, and the card is still written.
  if (!reservation.GuestID().isEmpty()) {
    if (const TResult read = manager->LoadGuest(reservation.GuestID(), &guest); !read) {
      CliErr(WithCause(QStringLiteral("The guest could not be read; no card was written"), read.Why()));
      return 1;
    }
  }
  // If the guest has no name, the card takes the name stored on the reservation.
  if (guest.Name().isEmpty()) guest.SetName(reservation.GuestName());
  const QStringList missing = MissingIdentityFields(guest);
  // Missing identity fields only warn: the card is still written, and the exit status stays 0.
  if (!missing.isEmpty())
    CliErr(QStringLiteral("Warning: the guest's identity lacks %1; the card leaves them blank")
               .arg(missing.join(QStringLiteral(", "))));
  QString reason;
  if (!WriteRegistrationCard(args[1], reservation, guest, &reason)) {
    CliErr(WithCause(QStringLiteral("Cannot write the registration card to %1").arg(args[1]), reason));
    return 1;
  }
  CliOut(QStringLiteral("Wrote ") + QFileInfo(args[1]).absoluteFilePath());
  return 0;
}
