#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TAmountEdit;
class TReservationService;
class TService;

// The service-line dialog (form name "ReservationServiceEditForm"): adds a service line
// (no ID) or changes one, in memory only. The service is chosen with the service
// picker; rate and quantity (1 for a new line) give the subtotal. OK needs a service,
// a rate it can read, and a subtotal within the money range of a reservation; with a
// totals check it also refuses a line that would take the reservation's totals out of
// that range. A refusal says why and keeps everything typed: no figure is ever capped.
class TReservationServiceEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TReservationServiceEditForm)

 public:
  // line must outlive the dialog.
  explicit TReservationServiceEditForm(TReservationService& line, QWidget* parent = nullptr);
  ~TReservationServiceEditForm() override;

  // Whether the reservation's totals stay within range with the line at this subtotal.
  using TTotalsCheck = std::function<bool(double subtotal)>;

  // The largest amount a subtotal or a reservation's total may be, either sign.
  static constexpr double kMaxAmount = 999999999.99;

  // Runs the dialog modally. On OK the line holds the edited values (a new line gets
  // its ID and the time the dialog was opened as its service time) and the answer is
  // true; on Cancel the line is untouched. Nothing is stored in the database.
  static bool Execute(TReservationService& line, QWidget* parent, const TTotalsCheck& totalsCheck = {});

  void SetTotalsCheck(const TTotalsCheck& check) { FTotalsCheck = check; }

 private:
  void ApplyCaptions();
  void UpdateOKButton();
  void UpdateSubtotal();
  void QuantityLeft();
  void ServiceNameClick();
  void OKClick();

  TReservationService& FLine;
  bool FAdding;
  QString FServiceTime;  // of a new line: when the dialog was opened
  std::unique_ptr<TService> FService;  // the service chosen here, if any
  TTotalsCheck FTotalsCheck;

  QWidget* pnlFields;
  QLabel *lblServiceName, *lblServiceCode, *lblServiceType, *lblRate, *lblQuantity, *lblSubtotal;
  QLineEdit *edtServiceName, *edtServiceCode, *edtServiceType;
  QPushButton* btnServiceName;
  TAmountEdit* edtRate;
  QSpinBox* edtQuantity;
  TAmountEdit* edtSubtotal;
  QPushButton *btnOK, *btnCancel;
};
