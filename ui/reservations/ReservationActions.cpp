/*
 * Carries out reservation actions that need the clerk's confirmation or a document: check-in and
 * check-out with their warnings, stay changes (early or late check-out, no-show, undo check-in,
 * move to another room), and saving, printing or previewing invoices, receipts and registration
 * cards. State changes go through FrameManager with the status or row version the screen showed. A
 * refusal because another desk changed or deleted the reservation is explained by
 * ShowChangedElsewhere or SayStayRefusal and reported through changedElsewhere, so the caller can
 * reload. Stay changes call FrameManager->ChangeStay twice: first to plan and preview for the
 * question, then to store against the previewed row version. Two process-wide hooks can replace
 * the edit form and the document writer.
 */
#include "ui/reservations/ReservationActions.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QFileDialog>
#include <QInputDialog>
#include <QStandardPaths>
#include <QtMath>

#include "data/ConfigUtils.h"
#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/Captions.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "ui/reservations/PDFConfirmFrm.h"
#include "documents/DayDocuments.h"
#include "documents/PDFUtils.h"
#include "model/GuestDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/reservations/ReservationEditFrm.h"
#include "ui/reservations/ReservationOfferFrm.h"

namespace {

// The list's texts serve both screens.
const QString kFormName = QStringLiteral("ReservationSectionForm");

// A function-local static shared by the whole process; an empty function means the real edit form
// is used.
TReservationEditor& EditorHook() {
  static TReservationEditor editor;
  return editor;
}

// Empty means documents are built by the PDF builders in WriteDocument.
TReservationDocumentWriter& WriterHook() {
  static TReservationDocumentWriter writer;
  return writer;
}

// The hook when one is set, else the invoice or receipt of the document builders,
// which tell in warning what they left out, and in reason why a file was not written.
bool WriteDocument(TReservationDocument kind, const QString& fileName, const TReservation& reservation,
                   const TReservationServiceList& services, QString* warning, QString* reason) {
  // A hook answers only written or not, so warning and reason keep what the caller set, which is
  // empty in PrintReservationDocument.
  if (WriterHook()) return WriterHook()(kind, fileName, reservation, services);
  // The builder is taken as an rvalue reference, so the temporary made in the call below lives
  // until Generate has run and its warning and reason have been read.
  const auto write = [&](TPDFReservationDocument&& document) {
    const bool written = document.Generate();
    *warning = document.Warning();
    *reason = document.FailureReason();
    return written;
  };
  if (kind == TReservationDocument::Invoice) return write(TPDFInvoice(fileName, services, reservation));
  return write(TPDFReceipt(fileName, services, reservation));
}

// The same document drawn on a printer's pages.
bool PrintDocument(TReservationDocument kind, QPrinter* printer, const TReservation& reservation,
                   const TReservationServiceList& services) {
  auto draw = [&](TPDFReservationDocument&& document) {
    // The writer made for the printer takes the place of file output, which is why the builders
    // below get an empty file name.
    document.SetWriter(CreatePageWriter(printer));
    return document.Generate();
  };
  if (kind == TReservationDocument::Invoice) return draw(TPDFInvoice(QString(), services, reservation));
  return draw(TPDFReceipt(QString(), services, reservation));
}

}  // namespace

// When a hook is set it replaces the edit form, and its answer is the result.
bool EditReservation(TReservation& reservation, QWidget* parent) {
  if (EditorHook()) return EditorHook()(reservation, parent);
  return TReservationEditForm::Execute(reservation, parent);
}

void SetReservationEditor(TReservationEditor editor) { EditorHook() = std::move(editor); }

void SetReservationDocumentWriter(TReservationDocumentWriter writer) { WriterHook() = std::move(writer); }

bool ConfirmCheckOut(const TReservation& reservation, QWidget* parent) {
  // Below half a cent the amounts are settled.
  if (qAbs(RoundMoney(reservation.Balance())) < 0.005) return true;
  const QString question =
      Caption(kFormName, QStringLiteral("CheckOutBalance"),
              QStringLiteral("Reservation %1 still has a balance of %2. Check the guest out anyway?"))
          .arg(ReservationDescription(reservation), FormatMoneyValue(reservation.Balance()));
  // Only an open balance needs the clerk's word; the dialog's answer is the result.
  return ConfirmDialog(question, parent);
}

bool ConfirmCheckIn(const TReservation& reservation, QWidget* parent) {
  // Only the first ten characters, the yyyy-MM-dd part, are parsed, so a time after the date is
  // ignored; an unparsable date skips this question instead of blocking the check-in.
  const QDate arrival = QDate::fromString(reservation.CheckInDate().left(10), Qt::ISODate);
  if (arrival.isValid() && arrival != QDate::currentDate()) {
    const QString question =
        Caption(kFormName, QStringLiteral("CheckInNotToday"),
                QStringLiteral("Reservation %1 arrives on %2, not today. Check the guest in anyway?"))
            .arg(ReservationDescription(reservation), DateToStr(arrival));
    if (!ConfirmDialog(question, parent)) return false;
  }
  // Without a room, or without FrameManager, there is nothing to check the room against.
  if (reservation.RoomID().isEmpty() || !FrameManager) return true;
  // The guests checked in to the same room by other reservations, whenever they came.
  TReservationList inRoom;
  // The date range covers any stay the search can hold, so a guest checked in long ago and never
  // checked out is still found.
  if (const TResult read = FrameManager->SearchReservations(&inRoom, QString(), reservation.Room(), QDate(1900, 1, 1),
                                                             QDate(2999, 12, 31));
      !read) {
    ShowInfo(WithCause(Caption(kFormName, QStringLiteral("CheckInNotChecked"),
                               QStringLiteral("Whether the room is still taken could not be read, so the guest was "
                                              "not checked in. Please try again.")),
                       read.Why()),
             parent);
    // When the room cannot be read the check-in is refused rather than risking two checked-in
    // guests in one room.
    return false;
  }
  for (int i = 0; i < inRoom.Count(); ++i) {
    const TReservation* other = inRoom.Items(i);
    // The search is by room name, so the room ID is compared again; the reservation itself and
    // stays that are not checked in are skipped.
    if (other->ID() == reservation.ID() || other->RoomID() != reservation.RoomID() || other->Status() != rsCheckIn)
      continue;
    const QString question =
        Caption(kFormName, QStringLiteral("CheckInRoomTaken"),
                QStringLiteral("Room %1 still holds %2, who has not checked out. Check the guest in anyway?"))
            .arg(reservation.Room(), other->GuestName());
    // The first occupant found decides: the clerk is asked once, and that answer is the result.
    return ConfirmDialog(question, parent);
  }
  return true;
}

bool ShowChangedElsewhere(const TStoreRefusal& refusal, QWidget* parent) {
  // The parent's object name picks the caption section and whether the texts speak of the chart or
  // the list; parent is dereferenced, so it must be given.
  const QString section = parent->objectName();
  const bool chart = section == QStringLiteral("RoomSearchCenterSectionForm");
  if (refusal.Kind == TStoreRefusal::StatusChanged)
    ShowInfo(Caption(section, QStringLiteral("StatusChanged"),
                     chart ? QStringLiteral("This reservation was changed at another desk: its status is now %1. "
                                            "Nothing was done; the chart is shown again.")
                           : QStringLiteral("This reservation was changed at another desk: its status is now %1. "
                                            "Nothing was done; the list is shown again."))
                 .arg(TFrameManager::GetStatusName(refusal.Status)),
             parent);
  else if (refusal.Kind == TStoreRefusal::NotFound)
    ShowInfo(Caption(section, QStringLiteral("ReservationGone"),
                     chart ? QStringLiteral("This reservation was deleted at another desk. The chart is shown again.")
                           : QStringLiteral("This reservation was deleted at another desk. The list is shown again.")),
             parent);
  else
    return false;
  // True only for the two refusals explained here; any other refusal is left to the caller's own
  // message.
  return true;
}

namespace {

// One step of the guest's stay, refused or failed as the step's own words say.
bool ChangeStay(bool checkIn, const QString& reservationID, int shownStatus, QWidget* parent, bool* changedElsewhere) {
  TStoreRefusal refusal;
  const TResult result = checkIn ? FrameManager->CheckInReservation(reservationID, shownStatus, &refusal)
                                 : FrameManager->CheckOutReservation(reservationID, shownStatus, &refusal);
  const bool done = result.IsOk();
  // ShowChangedElsewhere is reached only when the step failed, so a success shows nothing.
  const bool elsewhere = !done && ShowChangedElsewhere(refusal, parent);
  if (changedElsewhere) *changedElsewhere = elsewhere;
  // A success, or a refusal already explained, returns without the generic failure message.
  if (done || elsewhere) return done;
  ShowInfo(WithCause(checkIn ? Caption(kFormName, QStringLiteral("CheckInFailed"),
                                       QStringLiteral("The guest was not checked in: the reservation could not be "
                                                      "changed. Please try again."))
                             : Caption(kFormName, QStringLiteral("CheckOutFailed"),
                                       QStringLiteral("The guest was not checked out: the reservation could not be "
                                                      "changed. Please try again.")),
                     result.Why()),
           parent);
  return false;
}

}  // namespace

bool CheckInGuest(const QString& reservationID, int shownStatus, QWidget* parent, bool* changedElsewhere) {
  return ChangeStay(true, reservationID, shownStatus, parent, changedElsewhere);
}

bool CheckOutGuest(const QString& reservationID, int shownStatus, QWidget* parent, bool* changedElsewhere) {
  return ChangeStay(false, reservationID, shownStatus, parent, changedElsewhere);
}

namespace {

// The PDF file a document is saved to, asked with name proposed in the folder used last
// time (else the user's documents); empty when the clerk cancels.
QString AskDocumentFile(const QString& name, QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SaveDocumentDialog"));
  // The Qt dialog is used instead of the platform's, so the object name and start folder set here
  // belong to the dialog actually shown.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("PDF Files (*.pdf)"));
  // The suffix is added when the clerk types a name without one.
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  const QString last = ReadDocumentFolder();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // A remembered folder that has since been removed gives way to Documents; when neither exists,
  // the dialog keeps its own start folder.
  if (!last.isEmpty() && QDir(last).exists())
    dialog.setDirectory(last);
  else if (!documents.isEmpty() && QDir(documents).exists())
    dialog.setDirectory(documents);
  dialog.selectFile(name);
  // Save mode with AnyFile yields the one chosen path; an empty list is treated like a cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void PrintReservationDocument(TReservationDocument kind, const TReservation& reservation,
                              const TReservationServiceList& services, QWidget* parent) {
  const bool invoice = kind == TReservationDocument::Invoice;
  // The proposed name is INV or REC followed by the reservation code, e.g. code R12 gives INVR12.
  const QString fileName = AskDocumentFile((invoice ? QStringLiteral("INV") : QStringLiteral("REC")) + reservation.Code(), parent);
  if (fileName.isEmpty()) return;
  QString warning;  // what a written document had to leave out
  QString reason;   // why it could not be written
  const bool written = WriteDocument(kind, fileName, reservation, services, &warning, &reason);
  // A warning is shown even when writing failed, and before the failure message.
  if (!warning.isEmpty()) ShowInfo(warning, parent);
  if (!written) {
    const QString ident = invoice ? QStringLiteral("InvoiceFailed") : QStringLiteral("ReceiptFailed");
    const QString def = invoice ? QStringLiteral("The invoice could not be written to %1.")
                                : QStringLiteral("The receipt could not be written to %1.");
    ShowInfo(WithCause(Caption(kFormName, ident, def).arg(QDir::toNativeSeparators(fileName)), reason), parent);
    return;
  }
  // Only a folder that took a whole document is worth proposing again; not keeping it
  // costs the clerk nothing but a click next time, so it is not said.
  WriteDocumentFolder(QFileInfo(fileName).absolutePath());
  // The drawing function captures kind, reservation and services by reference; Execute is modal,
  // so the function is used only inside this call.
  TPDFConfirmForm::Execute(invoice ? Caption(QStringLiteral("PDFConfirmForm"), QStringLiteral("Invoice"), QStringLiteral("invoice"))
                                   : Caption(QStringLiteral("PDFConfirmForm"), QStringLiteral("Receipt"), QStringLiteral("receipt")),
                           fileName, parent,
                           [&](QPrinter* printer) { return PrintDocument(kind, printer, reservation, services); });
}

void OfferInvoice(const TReservation& reservation, const TReservationServiceList& services, QWidget* parent) {
  const QString form = QStringLiteral("ReservationOfferForm");
  const QString question = Caption(form, QStringLiteral("CheckOutOffer"),
                                   QStringLiteral("%1 is checked out. Print the invoice now?"))
                               .arg(ReservationDescription(reservation));
  // Execute answers with the object name of the chosen button; any answer other than the three
  // action buttons ends here, as Not now does.
  const QString choice = TReservationOfferForm::Execute(question,
                                                        {{QStringLiteral("btnPrint"), QStringLiteral("&Print...")},
                                                         {QStringLiteral("btnPreview"), QStringLiteral("Pre&view...")},
                                                         {QStringLiteral("btnSavePDF"), QStringLiteral("&Save PDF...")},
                                                         {QStringLiteral("btnNotNow"), QStringLiteral("&Not now")}},
                                                        parent);
  // Save PDF takes the same path as the menu's invoice action: the file dialog first, then the
  // confirm dialog.
  if (choice == QStringLiteral("btnSavePDF")) {
    PrintReservationDocument(TReservationDocument::Invoice, reservation, services, parent);
    return;
  }
  const bool print = choice == QStringLiteral("btnPrint");
  if (!print && choice != QStringLiteral("btnPreview")) return;
  const auto draw = [&](QPrinter* printer) {
    return PrintDocument(TReservationDocument::Invoice, printer, reservation, services);
  };
  const QString docName = QStringLiteral("INV") + reservation.Code();
  // Print goes straight to the print dialog, Preview to the preview window; a cancelled dialog is
  // not reported.
  const bool drawn = print ? TPDFConfirmForm::Print(draw, docName, parent)
                           : TPDFConfirmForm::Preview(draw, docName, parent);
  if (!drawn)
    ShowInfo(Caption(form, QStringLiteral("InvoiceNotPrinted"),
                     QStringLiteral("The invoice could not be drawn for printing. It can be saved as a PDF file "
                                    "with Print Invoice.")),
             parent);
}

bool OfferCheckIn(TReservation& reservation, QWidget* parent) {
  const int status = reservation.Status();
  // Only a stored reservation that has not yet been checked in is offered a check-in.
  if (reservation.ID().isEmpty() || (status != rsNew && status != rsConfirmed && status != rsModify)) return false;
  // A stay booked for tonight usually has its guest standing at the desk.
  if (reservation.CheckInDate().left(10) != DateToStr(QDate::currentDate())) return false;
  const QString question =
      Caption(QStringLiteral("ReservationOfferForm"), QStringLiteral("CheckInOffer"),
              QStringLiteral("%1 is booked. The stay starts today: check the guest in now?"))
          .arg(ReservationDescription(reservation));
  // Enter answers Not now: a stay booked by phone for tonight is not checked in by a
  // reflex, and a check-in cannot be taken back.
  const QString choice = TReservationOfferForm::Execute(
      question, {{QStringLiteral("btnCheckIn"), QStringLiteral("&Check In")},
                 {QStringLiteral("btnNotNow"), QStringLiteral("&Not now")}},
      parent, 1);
  // Nothing changes unless the clerk chose Check In and the store took it; a refusal has already
  // been explained by CheckInGuest.
  if (choice != QStringLiteral("btnCheckIn") || !CheckInGuest(reservation.ID(), status, parent)) return false;
  // The local copy is set to the stored check-in, with its row version raised by one, so the
  // caller's screen shows it without a reload.
  reservation.SetStatus(rsCheckIn);
  reservation.SetRowVersion(reservation.RowVersion() + 1);
  // The guest standing at the desk signs the registration card now.
  OfferRegistrationCard(reservation, FrameManager->HasRight(kFormName, QStringLiteral("RegistrationCardAction")),
                        parent);
  return true;
}

QString ReservationDescription(const TReservation& reservation) {
  QStringList about;
  if (!reservation.GuestName().isEmpty()) about << reservation.GuestName();
  const QString in = reservation.CheckInDate().left(10), out = reservation.CheckOutDate().left(10);
  if (!in.isEmpty() && !out.isEmpty())
    about << Caption(kFormName, QStringLiteral("StayDates"), QStringLiteral("%1 to %2")).arg(in, out);
  // Gives the code, followed in brackets by the guest name and the stay's dates, each only when
  // present; with neither, just the bare code.
  return about.isEmpty() ? reservation.Code()
                         : reservation.Code() + QStringLiteral(" (") + about.join(QStringLiteral(", ")) +
                               QLatin1Char(')');
}

namespace {

// Says why a stay change was refused or failed; true when another desk changed it.
bool SayStayRefusal(const TResult& result, const TStoreRefusal& refusal, QWidget* parent) {
  // The two refusals ShowChangedElsewhere explains come first; a plain Changed refusal is another
  // desk's edit as well.
  if (ShowChangedElsewhere(refusal, parent)) return true;
  if (refusal.Kind == TStoreRefusal::Changed) {
    ShowInfo(Caption(kFormName, QStringLiteral("StayChangedElsewhere"),
                     QStringLiteral("This reservation was changed at another desk meanwhile. Nothing was done.")),
             parent);
    return true;
  }
  // A failure gets the generic text with its cause; any other refusal, such as a taken room, shows
  // the refusal's own words from Why.
  ShowInfo(result.IsFailed() ? WithCause(Caption(kFormName, QStringLiteral("StayChangeFailed"),
                                                 QStringLiteral("The reservation could not be changed. Please try "
                                                                "again.")),
                                         result.Why())
                             : result.Why(),
           parent);
  return false;
}

// The card's guest: the stored one, else the reservation's own name.
TGuest CardGuest(const TReservation& reservation) {
  TGuest guest;
  // A guest that cannot be read is named as the reservation names it.
  if (FrameManager && !reservation.GuestID().isEmpty())
    static_cast<void>(FrameManager->LoadGuest(reservation.GuestID(), &guest));
  // A guest loaded without a name also gets the reservation's name.
  if (guest.Name().isEmpty()) guest.SetName(reservation.GuestName());
  return guest;
}

bool DrawCard(QPrinter* printer, const TReservation& reservation, const TGuest& guest) {
  // The writer lives until DrawRegistrationCard returns.
  auto writer = CreatePageWriter(printer);
  return DrawRegistrationCard(writer.get(), reservation, guest);
}

QString CardName() {
  return Caption(QStringLiteral("PDFConfirmForm"), QStringLiteral("RegistrationCard"), QStringLiteral("registration card"));
}

}  // namespace

bool ChangeStayAsked(const TStayChange& asked, const QString& question, QWidget* parent, bool* changedElsewhere) {
  // Cleared first, so every return leaves it false unless a refusal from another desk is reported.
  if (changedElsewhere) *changedElsewhere = false;
  TStayChange change = asked;
  TStayChangeOutcome preview;
  TStoreRefusal refusal;
  // Worked out first, so that the question shows what it will do; stored only while
  // the reservation is still as it was then.
  const TResult planned = FrameManager->ChangeStay(change, &preview, false, &refusal);
  // A refusal at the planning stage is reported as one at storing would be, and no question is
  // asked.
  if (!planned) {
    const bool elsewhere = SayStayRefusal(planned, refusal, parent);
    if (changedElsewhere) *changedElsewhere = elsewhere;
    return false;
  }
  // A scratch reservation holding the preview's before-values lets ReservationDescription word the
  // question the way the other dialogs do.
  TReservation about;
  about.SetCode(preview.Code);
  about.SetGuestName(preview.GuestName);
  about.SetCheckInDate(preview.CheckInBefore);
  about.SetCheckOutDate(preview.CheckOutBefore);
  // The placeholders are replaced by hand rather than with arg, so a question may use any of %1 to
  // %4 in any order and may leave some out. For example, ReleaseNights puts %4 first and
  // ExtendToToday has no %4. An empty question skips confirmation.
  if (!question.isEmpty() &&
      !ConfirmDialog(QString(question)
                         .replace(QStringLiteral("%1"), ReservationDescription(about))
                         .replace(QStringLiteral("%2"), FormatMoneyValue(preview.TotalBefore))
                         .replace(QStringLiteral("%3"), FormatMoneyValue(preview.TotalAfter))
                         .replace(QStringLiteral("%4"), QString::number(preview.UnusedNights)),
                     parent))
    return false;
  // The change is stored against the row version the plan was made from, so an edit at another
  // desk between the question and the answer is refused.
  change.ShownVersion = preview.RowVersion;
  const TResult done = FrameManager->ChangeStay(change, nullptr, true, &refusal);
  if (done) return true;
  const bool elsewhere = SayStayRefusal(done, refusal, parent);
  if (changedElsewhere) *changedElsewhere = elsewhere;
  return false;
}

bool CheckOutEarlyOrLate(const TReservation& reservation, QWidget* parent, bool* handled, bool* changedElsewhere) {
  *handled = false;
  const QDate today = QDate::currentDate();
  const QDate in = QDate::fromString(reservation.CheckInDate().left(10), Qt::ISODate);
  const QDate out = QDate::fromString(reservation.CheckOutDate().left(10), Qt::ISODate);
  // Applies only to a checked-in stay that began before today and is booked to end on some other
  // day than today; everything else is the ordinary check-out.
  if (reservation.Status() != rsCheckIn || !in.isValid() || !out.isValid() || out == today || in >= today) return false;
  TStayChange change;
  change.Kind = TStayChange::CheckOut;
  change.ReservationID = reservation.ID();
  change.ReleaseUnused = true;
  if (out < today) {
    // Late: the stay is extended to today when its room is free and priced for those
    // nights; when not, the guest is checked out as booked (the clerk may extend by
    // hand first).
    TStoreRefusal refusal;
    // A planning call, not stored, run only to see whether extending to today is possible.
    const TResult possible = FrameManager->ChangeStay(change, nullptr, false, &refusal);
    // A taken room or a wrong status falls back to the ordinary check-out. Any other refusal still
    // goes on to ChangeStayAsked, which plans again and reports it.
    if (possible.IsRefused() && (refusal.Kind == TStoreRefusal::RoomTaken || refusal.Kind == TStoreRefusal::WrongStatus))
      return false;
  }
  *handled = true;
  // out after today means an early leave that releases nights; otherwise out is before today and
  // the stay is extended.
  const QString question =
      out > today ? Caption(kFormName, QStringLiteral("ReleaseNights"),
                            QStringLiteral("%4 nights booked after today: release them?\n\nReservation %1 then ends "
                                           "today. Total %2 \u2192 %3."))
                  : Caption(kFormName, QStringLiteral("ExtendToToday"),
                            QStringLiteral("Reservation %1 was booked to end before today: extend the stay to today "
                                           "and check the guest out?\n\nTotal %2 \u2192 %3."));
  // ShownVersion is not set here; ChangeStayAsked fills it from the plan before storing.
  return ChangeStayAsked(change, question, parent, changedElsewhere);
}

bool MarkNoShow(const TReservation& reservation, QWidget* parent, bool* changedElsewhere) {
  // The no-show is confirmed before the fee is asked; declining the fee still records the no-show,
  // only without the fee.
  if (!ConfirmDialog(Caption(kFormName, QStringLiteral("NoShowQuestion"),
                             QStringLiteral("Record reservation %1 as a no-show? Its nights free the room."))
                         .arg(ReservationDescription(reservation)),
                     parent))
    return false;
  TStayChange change;
  change.Kind = TStayChange::NoShow;
  change.ReservationID = reservation.ID();
  // The screen's version goes with the planning call; storing uses the version the plan returned.
  change.ShownVersion = reservation.RowVersion();
  change.WithFee = ConfirmDialog(Caption(kFormName, QStringLiteral("NoShowFeeQuestion"),
                                         QStringLiteral("Charge the no-show fee?")),
                                 parent);
  // An empty question skips the second confirmation, because the clerk has already answered both
  // questions above.
  return ChangeStayAsked(change, QString(), parent, changedElsewhere);
}

bool UndoCheckIn(const TReservation& reservation, QWidget* parent, bool* changedElsewhere) {
  TStayChange change;
  change.Kind = TStayChange::UndoCheckIn;
  change.ReservationID = reservation.ID();
  change.ShownVersion = reservation.RowVersion();
  return ChangeStayAsked(change,
                         Caption(kFormName, QStringLiteral("UndoCheckInQuestion"),
                                 QStringLiteral("Undo the check-in of reservation %1? It goes back to Confirmed.")),
                         parent, changedElsewhere);
}

void PrintRegistrationCard(const TReservation& reservation, QWidget* parent) {
  const TGuest guest = CardGuest(reservation);
  const QString fileName = AskDocumentFile(QStringLiteral("REG") + reservation.Code(), parent);
  if (fileName.isEmpty()) return;
  QString reason;
  // WriteRegistrationCard fills reason when it fails.
  if (!WriteRegistrationCard(fileName, reservation, guest, &reason)) {
    ShowInfo(WithCause(Caption(kFormName, QStringLiteral("CardFailed"),
                               QStringLiteral("The registration card could not be written to %1."))
                           .arg(QDir::toNativeSeparators(fileName)),
                       reason),
             parent);
    return;
  }
  // Only a folder that took a whole card is remembered, as for invoices and receipts.
  WriteDocumentFolder(QFileInfo(fileName).absolutePath());
  TPDFConfirmForm::Execute(CardName(), fileName, parent,
                           [reservation, guest](QPrinter* printer) { return DrawCard(printer, reservation, guest); });
}

void OfferRegistrationCard(const TReservation& reservation, bool printCard, QWidget* parent) {
  const QString form = QStringLiteral("ReservationOfferForm");
  const TGuest guest = CardGuest(reservation);
  // The missing fields are worked out whether or not the card is offered, so the clerk hears of
  // them at every check-in.
  const QStringList missing = MissingIdentityFields(guest);
  const QString lacking =
      missing.isEmpty() ? QString()
                        : Caption(form, QStringLiteral("IdentityMissing"),
                                  QStringLiteral("The guest's identity lacks: %1. The card leaves them blank."))
                              .arg(missing.join(QStringLiteral(", ")));
  // Without the right to print, only the missing fields are shown, and nothing at all when none
  // are missing.
  if (!printCard) {
    if (!lacking.isEmpty()) ShowInfo(lacking, parent);
    return;
  }
  QString question = Caption(form, QStringLiteral("CardOffer"),
                             QStringLiteral("%1 is checked in. Print the registration card for the guest to sign?"))
                         .arg(ReservationDescription(reservation));
  if (!lacking.isEmpty()) question += QStringLiteral("\n\n") + lacking;
  const QString choice = TReservationOfferForm::Execute(question,
                                                        {{QStringLiteral("btnPrint"), QStringLiteral("&Print...")},
                                                         {QStringLiteral("btnPreview"), QStringLiteral("Pre&view...")},
                                                         {QStringLiteral("btnSavePDF"), QStringLiteral("&Save PDF...")},
                                                         {QStringLiteral("btnNotNow"), QStringLiteral("&Not now")}},
                                                        parent);
  if (choice == QStringLiteral("btnSavePDF")) {
    PrintRegistrationCard(reservation, parent);
    return;
  }
  const bool print = choice == QStringLiteral("btnPrint");
  if (!print && choice != QStringLiteral("btnPreview")) return;
  const auto draw = [&](QPrinter* printer) { return DrawCard(printer, reservation, guest); };
  const QString docName = QStringLiteral("REG") + reservation.Code();
  // Print goes straight to the print dialog, Preview to the preview window; a cancelled dialog is
  // not reported.
  const bool drawn = print ? TPDFConfirmForm::Print(draw, docName, parent) : TPDFConfirmForm::Preview(draw, docName, parent);
  if (!drawn)
    ShowInfo(Caption(form, QStringLiteral("CardNotPrinted"),
                     QStringLiteral("The registration card could not be drawn for printing. It can be saved as a PDF "
                                    "file from the reservation list's menu.")),
             parent);
}

bool AskMoveStay(const TReservation& reservation, const QStringList& names, const QStringList& ids,
                 const QDate& from, const QString& formName, QWidget* parent, TStayChange* change) {
  // An empty list means no other room is free; the clerk is told and nothing changes.
  if (names.isEmpty()) {
    ShowInfo(Caption(formName, QStringLiteral("NoRoomFree"), QStringLiteral("No other room is free for those nights.")),
             parent);
    return false;
  }
  QInputDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("MoveRoomDialog"));
  dialog.setWindowTitle(Caption(formName, QStringLiteral("MoveRoomTitle"), QStringLiteral("Move to Another Room")));
  dialog.setLabelText(
      Caption(formName, QStringLiteral("MoveRoomLabel"), QStringLiteral("Move the nights from %1 to room:"))
          .arg(DateToStr(from)));
  dialog.setComboBoxItems(names);
  dialog.setComboBoxEditable(false);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The chosen name is mapped back by its position, so names and ids must be in the same order;
  // with duplicate names the first match wins, and an ids list shorter than names refuses the
  // move.
  const int chosen = static_cast<int>(names.indexOf(dialog.textValue()));
  if (chosen < 0 || chosen >= ids.size()) return false;
  // Only the fields a move needs are filled; ShownVersion is the row version of the screen's copy,
  // and From is the first night that moves.
  change->Kind = TStayChange::Move;
  change->ReservationID = reservation.ID();
  change->ShownVersion = reservation.RowVersion();
  change->RoomID = ids[chosen];
  change->From = from;
  return true;
}
