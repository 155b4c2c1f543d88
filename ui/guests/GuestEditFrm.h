#pragma once
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QAction;
class QComboBox;
class QLabel;
class TDateField;
class QLineEdit;
class QPushButton;
class TGuest;
class TLookupList;

// The guest dialog (form name "GuestEditForm"): adds a guest (no ID; its fields start
// empty but for the name, which starts as the guest's Name) or changes one.
// On OK it stores the guest with SaveGuest and closes; a new guest then carries its
// ID. When the guest cannot be stored the dialog stays open and the guest is as it
// was. Cancel leaves the guest untouched.
class TGuestEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TGuestEditForm)

 public:
  // guest must outlive the dialog.
  explicit TGuestEditForm(TGuest& guest, QWidget* parent = nullptr);
  ~TGuestEditForm() override;

  // Runs the dialog modally; true when the guest was stored.
  static bool Execute(TGuest& guest, QWidget* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Esc, Cancel and the close box ask first when something was typed.
  void reject() override;

 private:
  void ApplyCaptions();
  void FillChoices();
  void LoadFields();
  void NameChanged();
  void UpdateOKAction();
  void EditLookups(int lookupType, TLookupList* list, QComboBox* comboBox);
  void OKExecute();

  TGuest& FGuest;
  std::unique_ptr<TLookupList> FCreditCardTypes;
  std::unique_ptr<TLookupList> FGuestTypes;
  // In add mode Dear repeats Name until the user types into Dear.
  bool FDearFollowsName = false;
  bool FShown = false;
  QString FFieldsAtOpen;

  QWidget* pnlFields;
  QLabel *lblName, *lblCode, *lblDear, *lblEmail, *lblGender, *lblPhone1, *lblIdentifier, *lblPhone2;
  QLabel *lblAddress, *lblCreditCardType, *lblCity, *lblCreditCardNo, *lblState, *lblExpireDate;
  QLabel *lblCountry, *lblNameONCard, *lblPostCode, *lblGuestType;
  QLineEdit *edtName, *edtCode, *edtDear, *edtEmail, *edtPhone1, *edtIdentifier, *edtPhone2;
  QLineEdit *edtAddress, *edtCity, *edtCreditCardNo, *edtState, *edtCountry, *edtNameOnCard, *edtPostCode;
  QComboBox *cbbGender, *cbbCreditCardType, *cbbExpireMonth, *cbbExpireYear, *cbbGuestType;
  // The identity a registration card asks for.
  QLabel *lblNationality, *lblBirthDate, *lblIDType, *lblIDNumber, *lblIDCountry, *lblIDExpiry;
  QComboBox *cbbNationality, *cbbIDType, *cbbIDCountry;
  QLineEdit* edtIDNumber;
  TDateField *edtBirthDate, *edtIDExpiry;
  QPushButton *btnCreditCardType, *btnGuestType;
  QAction* OKAction;
  QAction* CancelAction;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
