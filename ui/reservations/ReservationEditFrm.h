#pragma once
#include <QDate>
#include <QStringList>
#include <memory>
#include <vector>

#include "ui/framework/DialogBaseFrm.h"

class QAction;
class QComboBox;
class QDateTimeEdit;
class QScrollArea;
class QShowEvent;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;
class TAmountEdit;
class TDateField;
class TGuest;
class TLookupList;
class TReservation;
class TReservationPaymentDataSource;
class TReservationPaymentList;
class TReservationServiceDataSource;
class TReservationServiceList;
class TRoomOccupationDataSource;
class TRoomOccupationList;
class TTaxRatioList;
struct TReservationTotals;

// What the room picker hands back for a stay: the stay searched for, the room, and the
// nightly amounts of the chosen rate (first night first, as FloatToSQL texts).
struct TRoomChoice {
  QDate CheckIn;
  QDate CheckOut;
  int AdultNum = 0;
  int ChildNum = 0;
  int InfantNum = 0;
  QString RoomID;
  QString RoomName;
  QString RoomTypeID;
  QStringList Rates;
};

// The reservation editor (form name "ReservationEditForm"): creates a reservation (no
// ID) or changes one, with its room-nights, service lines and payment lines, which
// live only in the dialog until OK. On OK it stores everything with SaveReservation and
// closes; a new reservation then carries its ID. When the store fails the dialog stays
// open with everything typed, says the reservation was not saved, and the record is as
// it was. Cancel stores nothing (a new reservation's running number stays used).
class TReservationEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TReservationEditForm)

 public:
  // reservation must outlive the dialog. A new reservation takes its running number
  // here; see NumberingFailed. A new one that carries a room ID and check-in and
  // check-out dates starts with those dates and that room at its cheapest rate for the
  // stay, or with the dates alone when the room cannot be had then.
  explicit TReservationEditForm(TReservation& reservation, QWidget* parent = nullptr);
  ~TReservationEditForm() override;

  // Runs the dialog modally; true when the reservation was stored (its ID is then set).
  // When no running number could be had for a new reservation, or the lines of an
  // existing one could not be read, it says so and returns false without opening the
  // editor: a copy missing its nights or payments must never be stored over them.
  static bool Execute(TReservation& reservation, QWidget* parent);

  // True when a new reservation got no running number (its code field stays empty and
  // OK stays disabled: a made-up code would clash with the next booking).
  bool NumberingFailed() const { return FNumberingFailed; }
  // Why, in the user's words (a full disk, a lock, a lost server); empty when unknown.
  const QString& NumberingFailureCause() const { return FNumberingCause; }
  // True when the nights, services or payments of an existing reservation could not
  // all be read: the dialog then shows no lines and OK stays disabled.
  bool LinesUnread() const { return FLinesUnread; }

  // The room picker's answer, as the room button applies it: dates and party first
  // (each runs its change rule), then the room and one room-night per rate.
  void ApplyRoomChoice(const TRoomChoice& choice);
  // The guest picker's answer: the guest, its contact data and its address replace
  // what the fields held.
  void ApplyGuestChoice(const TGuest& guest);

  // The dialog's lines (owned by the dialog).
  TRoomOccupationList* RoomNights() const { return FRoomNights.get(); }
  TReservationServiceList* Services() const { return FServices.get(); }
  TReservationPaymentList* Payments() const { return FPayments.get(); }

 protected:
  void showEvent(QShowEvent* event) override;

 public slots:
  // Asks before closing when fields were changed since the dialog opened.
  void reject() override;

 private:
  void CreateControls();
  // The visible state of every field and the line counts, to tell typed changes.
  QString FieldsSnapshot() const;
  void ApplyCaptions();
  void FillChoices();
  void FillTaxRatios(const QString& selectedID);
  void LoadFields();
  void NewFields();
  // A new reservation handed in with a room and its dates (from the room chart) starts
  // with them; see the constructor.
  void StartWithGivenRoom();
  void ConnectChangeRules();

  void CheckInChanged();
  void StayChanged();
  // Says under the dates, as soon as they are typed, when check-out is not after
  // check-in; true when it is not.
  bool ShowStayFault();
  void ClearRoom();
  void TaxEdited();
  void RecalculateTotals();
  void UpdateOKAction();
  bool OKCondition() const;
  void UpdateLineActions();
  int SelectedRow(QTableView* grid, int count) const;
  void FocusRow(QTableView* grid, int row);
  double MoneyValue(const TAmountEdit* field) const;
  void SetMoney(TAmountEdit* field, double value);

  // Whether the totals stay within the money range with the service line at serviceRow
  // (or the payment line at paymentRow; a row equal to the count is a line added)
  // at the amount given; -1 for the kind not changed.
  bool TotalsFit(int serviceRow, double subtotal, int paymentRow, double amount) const;
  static bool TotalsInRange(const TReservationTotals& totals);
  static bool MayEditSettings();

  void RoomExecute();
  void GuestExecute();
  void EditLookups(int lookupType, TLookupList* list, QComboBox* comboBox);
  void TaxRatioExecute();
  void AddServiceExecute();
  void EditServiceExecute();
  void DeleteServiceExecute();
  void AddPaymentExecute();
  void EditPaymentExecute();
  void DeletePaymentExecute();
  void OKExecute();

  TReservation& FReservation;
  std::unique_ptr<TLookupList> FSources;
  std::unique_ptr<TLookupList> FGuarantees;
  std::unique_ptr<TTaxRatioList> FTaxRatios;
  std::unique_ptr<TRoomOccupationList> FRoomNights;
  std::unique_ptr<TReservationServiceList> FServices;
  std::unique_ptr<TReservationPaymentList> FPayments;
  TRoomOccupationDataSource* FRoomNightSource = nullptr;
  TReservationServiceDataSource* FServiceSource = nullptr;
  TReservationPaymentDataSource* FPaymentSource = nullptr;
  // Change rules wait until the fields hold the reservation.
  bool FOpening = true;
  // Totals are being written by the program, not typed.
  bool FWritingTotals = false;
  bool FNumberingFailed = false;
  QString FNumberingCause;
  bool FLinesUnread = false;

  QGroupBox *grpCommonInfo, *grpRoomInfo, *grpGuestInfo, *grpBillingAddress, *grpPaymentInfo, *grpServiceInfo;
  // The stay as it happened: every stored change, oldest first (stored reservations only).
  QGroupBox* grpHistory = nullptr;
  QTableWidget* HistoryTable = nullptr;
  void LoadHistory();
  // The nights as stored when the editor opened: the room picker's answer keeps their
  // price unless the clerk agrees to re-price them, and a guest in house keeps the
  // room and price of the nights before today.
  struct TBookedNight {
    QString Date, RoomID, RoomTypeID;
    double Rate = 0;
  };
  std::vector<TBookedNight> FBookedNights;
  // The picker's nights with the booked prices kept where the clerk says so; false
  // when the clerk cancelled the choice.
  bool KeepBookedNights(const QString& roomName);
  QWidget* pnlTotals;
  QLabel *lblCode, *lblStatus, *lblBuildTime, *lblBuilder, *lblSource, *lblGuarantee;
  QLabel *lblCheckIn, *lblCheckOut, *lblAdultNo, *lblChildNo, *lblInfantNo, *lblRoom;
  QLabel* lblStayFault = nullptr;
  QLabel *lblGuestName, *lblGuestEmail, *lblGuestPhone, *lblSpecialDemand;
  QLabel *lblAddress, *lblCity, *lblState, *lblCountry, *lblPostCode;
  QLabel *lblRoomTotal, *lblServiceTotal, *lblNetTotal, *lblDiscount, *lblTaxRatio, *lblTax, *lblTotal, *lblPaid,
      *lblBalance;
  QLineEdit *edtCode, *edtBuilder, *edtRoom, *edtGuestName, *edtGuestEmail, *edtGuestPhone;
  QLineEdit *edtAddress, *edtCity, *edtState, *edtCountry, *edtPostCode;
  QComboBox *cbbStatus, *cbbSource, *cbbGuarantee, *cbbTaxRatio;
  QDateTimeEdit* edtBuildTime;
  QScrollArea* scrFields = nullptr;
  bool FShown = false;
  QString FFieldsAtOpen;
  TDateField *edtCheckIn, *edtCheckOut;
  QSpinBox *edtAdultNo, *edtChildNo, *edtInfantNo;
  QPlainTextEdit* memSpecialRequirement;
  TAmountEdit *edtRoomTotal, *edtServiceTotal, *edtNetTotal, *edtDiscount, *edtTax, *edtTotal, *edtPaid,
      *edtBalance;
  QPushButton *btnSource, *btnGuarantee, *btnRoom, *btnGuest, *btnTaxRatio;
  QTableView *RateTable, *ServiceTable, *PaymentTable;
  QPushButton *btnAddService, *btnEditService, *btnDeleteService;
  QPushButton *btnAddPayment, *btnEditPayment, *btnDeletePayment;
  QAction *AddServiceAction, *EditServiceAction, *DeleteServiceAction;
  QAction *AddPaymentAction, *EditPaymentAction, *DeletePaymentAction;
  QAction* OKAction;
  QAction* CancelAction;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
