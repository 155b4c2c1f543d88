#pragma once
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QComboBox;
class TAmountEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TLookupList;
class TService;

// The service dialog (form name "ServiceEditForm"): adds a service (no ID) or changes
// one. OK refuses a name another live service holds; otherwise it stores the service
// with SaveService and closes, a new service then carrying its ID. When the service
// cannot be stored the dialog stays open and the service is as it was. Cancel leaves
// the service untouched.
class TServiceEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TServiceEditForm)

 public:
  // service must outlive the dialog.
  explicit TServiceEditForm(TService& service, QWidget* parent = nullptr);
  ~TServiceEditForm() override;

  // Runs the dialog modally; true when the service was stored.
  static bool Execute(TService& service, QWidget* parent);

 private:
  void ApplyCaptions();
  void UpdateOKButton();
  void ServiceTypeClick();
  void OKClick();

  TService& FService;
  std::unique_ptr<TLookupList> FServiceTypes;

  QWidget* pnlFields;
  QLabel* lblName;
  QLineEdit* edtName;
  QLabel* lblCode;
  QLineEdit* edtCode;
  QLabel* lblServiceType;
  QComboBox* cbbServiceType;
  QPushButton* btnServiceType;
  QLabel* lblRate;
  TAmountEdit* edtRate;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
