#pragma once
#include <QString>
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TReservationService;
class TService;

// The service-line dialog (form name "ReservationServiceEditForm"): adds a service line
// (no ID) or changes one, in memory only. The service is chosen with the service
// picker; rate and quantity give the subtotal. OK needs a service.
class TReservationServiceEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TReservationServiceEditForm)

 public:
  // line must outlive the dialog.
  explicit TReservationServiceEditForm(TReservationService& line, QWidget* parent = nullptr);
  ~TReservationServiceEditForm() override;

  // Runs the dialog modally. On OK the line holds the edited values (a new line gets
  // its ID and the time the dialog was opened as its service time) and the answer is
  // true; on Cancel the line is untouched. Nothing is stored in the database.
  static bool Execute(TReservationService& line, QWidget* parent);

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

  QWidget* pnlFields;
  QLabel *lblServiceName, *lblServiceCode, *lblServiceType, *lblRate, *lblQuantity, *lblSubtotal;
  QLineEdit *edtServiceName, *edtServiceCode, *edtServiceType;
  QPushButton* btnServiceName;
  QDoubleSpinBox* edtRate;
  QSpinBox* edtQuantity;
  QDoubleSpinBox* edtSubtotal;
  QPushButton *btnOK, *btnCancel;
};
