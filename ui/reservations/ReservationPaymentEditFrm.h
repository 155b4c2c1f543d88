#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class TAmountEdit;
class TDateField;
class TLookupList;
class TReservationPayment;

// The fixed pay kinds: their PayTypeID and the English name stored as PayType.
inline const QString kCashPayTypeID = QStringLiteral("{500AC95C-EF06-4EF0-8E78-8734CF60419D}");
inline const QString kChequePayTypeID = QStringLiteral("{AF16EC92-761E-4A67-A638-4DECB0F316FB}");
inline const QString kCreditCardPayTypeID = QStringLiteral("{071B000D-99E9-48CB-BD12-59CFE4B2D5E2}");
inline const QString kPayPalPayTypeID = QStringLiteral("{0CEEDFE4-B19D-4AE6-93F2-CB085E30FE9D}");

// The payment dialog (form name "ReservationPaymentEditForm"): adds a payment line (no
// ID; its amount starts at the line's Total when that is above 0) or changes one, in memory only: pay kind (cash, cheque, credit card, PayPal or
// another entry of the Pay Type list), amount, time, reference and card details. OK
// needs an amount above 0 that the amount field can read; with a totals check it also
// refuses a payment that would take the reservation's paid total or balance out of
// their range, saying so.
class TReservationPaymentEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TReservationPaymentEditForm)

 public:
  // payment must outlive the dialog.
  explicit TReservationPaymentEditForm(TReservationPayment& payment, QWidget* parent = nullptr);
  ~TReservationPaymentEditForm() override;

  // Runs the dialog modally. On OK the payment holds the edited values (a new one gets
  // its ID) and the answer is true; on Cancel it is untouched. Nothing is stored in the
  // database.
  // Whether the reservation's totals stay within range with the payment at this amount.
  using TTotalsCheck = std::function<bool(double amount)>;
  static bool Execute(TReservationPayment& payment, QWidget* parent, const TTotalsCheck& totalsCheck = {});
  void SetTotalsCheck(const TTotalsCheck& check) { FTotalsCheck = check; }

  // The expiry years offered after the empty entry: 2011 up to ten years past the
  // current year (at least up to 2021), so that entry i is the year 2010 + i.
  static int LastExpiryYear();

 protected:
  void showEvent(QShowEvent* event) override;
  // Esc, Cancel and the close box ask first when something was typed.
  void reject() override;

 private:
  bool FShown = false;
  QString FFieldsAtOpen;
  void ApplyCaptions();
  void FillChoices();
  void LoadFields();
  void PayKindChanged();
  void UpdateOKButton();
  static bool MayEditLists();
  void EditLookups(int lookupType, TLookupList* list, QComboBox* comboBox);
  void OKClick();

  TReservationPayment& FPayment;
  bool FAdding;
  TTotalsCheck FTotalsCheck;
  std::unique_ptr<TLookupList> FPayTypes;
  std::unique_ptr<TLookupList> FCreditCardTypes;

  QGroupBox *grpPayType, *grpPayInfo, *grpPayDetails, *grpCreditCardInfo;
  QRadioButton *edtCash, *edtCheque, *edtCreditCard, *edtPayPal, *edtOther;
  QComboBox* cbbPayType;
  QPushButton* btnPayType;
  QLabel *lblTotal, *lblPayTime, *lblRefNo, *lblCreditCardType, *lblCreditCardNo, *lblExpireDate, *lblNameOnCard;
  TAmountEdit* edtTotal;
  TDateField* edtPayDate;
  QTimeEdit* edtPayTime;
  QLineEdit *edtRefNo, *edtCreditCardNo, *edtNameOnCard;
  QComboBox *cbbCreditCardType, *cbbExpireMonth, *cbbExpireYear;
  QPushButton* btnCreditCardType;
  QPushButton *btnOK, *btnCancel;
};
