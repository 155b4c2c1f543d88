#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TReservation;
class TReservationServiceList;
struct TStoreRefusal;
struct TStayChange;

// What the reservation list and the room chart do with one reservation, written once
// so that both behave the same: editing it, checking the guest in and out, and writing
// its invoice or receipt.

enum class TReservationDocument { Invoice, Receipt };

// Opens the reservation editor on reservation; true when it was stored (its ID set).
using TReservationEditor = std::function<bool(TReservation& reservation, QWidget* parent)>;
// Writes the invoice or receipt of reservation with its service lines into fileName;
// true only when the whole file was written.
using TReservationDocumentWriter =
    std::function<bool(TReservationDocument kind, const QString& fileName, const TReservation& reservation,
                       const TReservationServiceList& services)>;

// The reservation editor, or the one set with SetReservationEditor.
bool EditReservation(TReservation& reservation, QWidget* parent);
// Replaces the editor while set (program-wide; empty restores it). For tests.
void SetReservationEditor(TReservationEditor editor);
// Replaces the document builders while set (program-wide; empty restores them).
void SetReservationDocumentWriter(TReservationDocumentWriter writer);

// Before a check-out: when the reservation still owes (or is owed) money, asks whether
// to check the guest out all the same, showing the balance. True when the check-out
// may go on (no balance, or the clerk said OK).
bool ConfirmCheckOut(const TReservation& reservation, QWidget* parent);

// Before a check-in: asks first when today is not the arrival day, or when the room
// still holds a guest checked in by another reservation. True when the check-in may
// go on (nothing to ask, or the clerk said OK to every question).
bool ConfirmCheckIn(const TReservation& reservation, QWidget* parent);

// Asks which of the offered rooms (names, their IDs alike) reservation's nights from
// `from` move to, in the captions of the screen formName; with none offered, says that
// no other room is free. True, with change made the move, when a room was chosen.
bool AskMoveStay(const TReservation& reservation, const QStringList& names, const QStringList& ids,
                 const QDate& from, const QString& formName, QWidget* parent, TStayChange* change);

// Checks the guest of the stored reservation in / out, provided its stored status is
// still shownStatus (the one on the caller's screen). False, after saying so, when the
// store refused or could not change it; *changedElsewhere (when given) then tells
// whether another desk changed or deleted it meanwhile, so the caller shows it again.
bool CheckInGuest(const QString& reservationID, int shownStatus, QWidget* parent, bool* changedElsewhere = nullptr);
bool CheckOutGuest(const QString& reservationID, int shownStatus, QWidget* parent, bool* changedElsewhere = nullptr);

// When refusal says another desk changed or deleted the reservation, says so (in the
// words of parent's screen: the list or the chart is shown again) and answers true.
bool ShowChangedElsewhere(const TStoreRefusal& refusal, QWidget* parent);

// Asks for the file ("INV"/"REC" + code, .pdf), writes the document with the
// reservation's service lines, then shows TPDFConfirmForm, or says why the file could
// not be written. A cancelled file dialog does nothing.
void PrintReservationDocument(TReservationDocument kind, const TReservation& reservation,
                              const TReservationServiceList& services, QWidget* parent);

// After a check-out: offers the invoice of the reservation at once (question
// "ReservationOfferForm"): "Print..." opens the print dialog, "Preview..." the print
// preview, "Save PDF..." goes the way of PrintReservationDocument, "Not now" does
// nothing. The caller asks only a clerk who may print invoices.
void OfferInvoice(const TReservation& reservation, const TReservationServiceList& services, QWidget* parent);

// After a new reservation was stored: when its stay starts today and its guest can
// still be checked in, asks whether to check the guest in now, and does so (as
// CheckInGuest, the record's status following). True when the guest was checked in.
// The caller asks only a clerk who may check guests in.
bool OfferCheckIn(TReservation& reservation, QWidget* parent);

// The reservation as a question names it: code, guest and stay
// ("R0000123 (Sean O'Neill, 2026-12-13 to 2026-12-15)").
QString ReservationDescription(const TReservation& reservation);

// The stay as it really happens, shared by the list and the chart. Each asks first,
// naming the guest and the dates (and the totals before and after where they move),
// makes the change as one step at the stored version, and says why when refused.
// *changedElsewhere (when given) tells a refusal because another desk changed it.
// Before the one-step check-out: a guest leaving before the booked check-out is asked
// about the nights booked after today ("2 nights booked after today: release them?"),
// one leaving after it about extending the stay to today. *handled tells whether the
// stay was such a one (the answer then is whether the guest was checked out); when
// not, the caller checks the guest out as usual.
bool CheckOutEarlyOrLate(const TReservation& reservation, QWidget* parent, bool* handled,
                         bool* changedElsewhere = nullptr);
// The guest never came (offered from the arrival day on): asks, then whether to add
// the no-show fee. True when it was recorded.
bool MarkNoShow(const TReservation& reservation, QWidget* parent, bool* changedElsewhere = nullptr);
// A check-in made today by mistake: back to Confirmed. True when it was undone.
bool UndoCheckIn(const TReservation& reservation, QWidget* parent, bool* changedElsewhere = nullptr);
// Runs the stay change after asking question (with %1 the reservation, %2 and %3 the
// totals before and after); true when it was made.
bool ChangeStayAsked(const TStayChange& change, const QString& question, QWidget* parent,
                     bool* changedElsewhere = nullptr);
// The registration card of the stored reservation's guest: asks for the file
// ("REG" + code, .pdf), writes it, then shows TPDFConfirmForm (which prints it), or
// says why it could not be written. A cancelled file dialog does nothing.
void PrintRegistrationCard(const TReservation& reservation, QWidget* parent);

// After a check-in: offers the registration card at once ("Print...", "Preview...",
// "Save PDF...", "Not now"), naming the identity fields the guest still lacks, which
// the card then leaves blank. With printCard false (no right to print it) only says
// which fields are missing, when any are.
void OfferRegistrationCard(const TReservation& reservation, bool printCard, QWidget* parent);
