#pragma once
#include "ui/framework/DialogBaseFrm.h"

class TAmountEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TTaxRatio;

// The tax ratio dialog (form name "TaxRatioEditForm"): adds a ratio (no ID) or changes
// one. OK stores name and percentage with SaveTaxRatio and closes; when the ratio
// cannot be stored the user is told, the dialog stays open and the ratio is as it was.
// Cancel leaves the ratio untouched.
class TTaxRatioEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TTaxRatioEditForm)

 public:
  // ratio must outlive the dialog.
  explicit TTaxRatioEditForm(TTaxRatio& ratio, QWidget* parent = nullptr);

  // Runs the dialog modally; true when the ratio was stored.
  static bool Execute(TTaxRatio& ratio, QWidget* parent);

 private:
  void ApplyCaptions();
  void OKClick();

  TTaxRatio& FRatio;

  QWidget* pnlFields;
  QLabel* lblName;
  QLineEdit* edtName;
  QLabel* lblRatio;
  TAmountEdit* edtRatio;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
