#pragma once
#include <memory>

#include "model/ReservationDSClasses.h"
#include "ui/reservations/ReservationActions.h"
#include "ui/framework/HiddenRelease.h"
#include "ui/framework/ListSectionFrm.h"

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;
class TDateField;
class TReservationPaymentDataSource;
class TReservationPaymentList;
class TReservationServiceDataSource;
class TReservationServiceList;
struct TStoreRefusal;


// The Reservations section (form name "ReservationSectionForm"): the live reservations
// of a period (by booking, check-in or check-out date) filtered by guest, room and status,
// with the selected one's service lines, payment lines and note; adding and changing
// through the reservation editor, one-step check-in and check-out, and the invoice and
// receipt documents.
class TReservationSectionForm
    : public TRecordSectionForm<TReservation, TReservationList, TReservationDataSource> {
  Q_DISABLE_COPY(TReservationSectionForm)

 public:
  explicit TReservationSectionForm(QWidget* parent = nullptr);
  ~TReservationSectionForm() override;

  void ApplyCaptions() override;
  // Shown again: searched unless nothing changed since the last search (or the rows
  // went while it was hidden: then read again, on the reservation chosen before).
  void SectionShown() override;
  // Hidden: a year of reservations gives its memory back if it stays hidden a while.
  void SectionHidden() override;

  // The period type (0 booking time, 1 check-in, 2 check-out), as the menu chose it.
  int PeriodType() const { return FPeriodType; }
  // Chooses a period type as its menu item does: writes it to Config.ini and shows
  // its caption and hint on the period button. Does not search.
  void ChoosePeriodType(int periodType);

  // The status the list is filtered by (a status code), 0 for every status. Setting it
  // does not search.
  int StatusFilter() const;
  void SetStatusFilter(int status);

  // The lines of the selected reservation shown on the lower pages (owned here).
  TReservationServiceList* Services() const { return FServices.get(); }
  TReservationPaymentList* Payments() const { return FPayments.get(); }

 protected:
  TResult SearchRecords() override;
  QString EditRecord(int row) override;
  bool ExecuteEditor(TReservation& reservation) override;
  TResult DeleteRecord(const QString& id) override;
  QString LoadDescription(const QString& id, TResult* read) override;
  TResult SaveDescription(const QString& id, const QString& text) override;
  void UpdateSectionActions(bool selected) override;
  void ShowRecordDetails(int row) override;
  bool FocusLastRowWhenMissing() const override { return true; }
  bool FitsColumnsToWidth() const override { return false; }
  QString DeleteQuestion(int row) const override;
  QString SearchKey() const override;

 private:
  // The selected reservation made whole from its stored row, read now: the list reads
  // only what its grid shows, and what an action stores or prints must never take the
  // columns it did not read for blanks. Nullptr, said, when the row cannot be read.
  TReservation* WholeSelected();
  void CreatePeriodControls();
  void CreateStatusFilter();
  void CreateDetailPages();
  void CreateActions();
  void ApplyPeriodCaption();
  void ChangeStatus(int status);
  void Print(TReservationDocument kind);
  // The chosen reservation's registration card, as a PDF file to print.
  void PrintCard();

  std::unique_ptr<TReservationServiceList> FServices;
  std::unique_ptr<TReservationPaymentList> FPayments;
  TReservationServiceDataSource* FServiceSource = nullptr;
  TReservationPaymentDataSource* FPaymentSource = nullptr;
  int FPeriodType = 0;
  THiddenRelease FRelease;
  QString FReleasedID;  // the reservation chosen when the rows went

  QToolButton* btnPeriod;
  QAction *barBookTime, *barCheckIn, *barCheckOut;
  QComboBox* cbbBookTime;
  TDateField* edtFrom;
  TDateField* edtTo;
  QLineEdit* edtGuest;
  QLineEdit* edtRoom;
  QComboBox* cbbStatus;
  QWidget* ServiceTab;
  QWidget* PaymentTab;
  QTableView* ServiceTable;
  QTableView* PaymentTable;
  QAction *InvoiceAction, *ReceiptAction, *CheckInAction, *CheckOutAction;
  // The stay as it really happens: a guest who never came, a check-in undone.
  QAction *NoShowAction = nullptr, *UndoCheckInAction = nullptr;
  // A stay a night longer or shorter, at its kept prices (asked with the totals).
  QAction *ExtendAction = nullptr, *ShortenAction = nullptr;
  // The stay's nights (from tonight for a guest in house) to a room free for them.
  QAction* MoveAction = nullptr;
  void MoveRoom();
  void ChangeEnd(int nights);
  void ChangeStayOfSelected(bool (*change)(const TReservation&, QWidget*, bool*));
  QAction* RegistrationCardAction;
};
