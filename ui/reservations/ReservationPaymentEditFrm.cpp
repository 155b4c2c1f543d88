/*
 * Edits one payment line of a reservation in a modal dialog: a kind picked by radio button (or a
 * lookup entry for Other), the amount, the pay time, a reference and card details. The constructor
 * builds the controls, fills the lookup and expiry lists and loads the payment into the fields.
 * Only then does it connect the slots, so loading runs none of them. The payment is written only
 * in OKClick, after the amount and the caller's totals check both pass; Cancel or closing leaves
 * it untouched. A payment with an empty ID is treated as new and gets a fresh GUID on OK.
 */
#include "ui/reservations/ReservationPaymentEditFrm.h"

#include <QShowEvent>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <iterator>

#include "data/FrameManagerClasses.h"
#include "data/GUIDUtils.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "model/LookupDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/framework/PickerUtils.h"
#include "ui/settings/LookupUtils.h"

namespace {

// Lookup type numbers passed to the frame manager, here for the card type list and, below, the pay
// type list.
constexpr int kCreditCardType = 2;
constexpr int kPayType = 5;
constexpr int kFirstExpiryYear = 2011;
constexpr int kNoExpiryYear = 2010;  // what the empty year entry is stored as
constexpr int kExpiryYearsAhead = 10;
constexpr double kMaxTotal = kMaxAmount;  // the amount rule's limit, as the command line's

// A narrow "..." button: as wide as its text plus 18 pixels. It is not auto-default, so gaining
// focus never makes it the button Enter presses.
QPushButton* LookupButton(const char* name, QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("..."), parent);
  button->setObjectName(QLatin1String(name));
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
  button->setAutoDefault(false);
  return button;
}

// The label gets its text later from ApplyCaptions; its buddy receives focus through the label's
// mnemonic.
QLabel* FieldLabel(const char* name, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setBuddy(buddy);
  return label;
}

// Two-column grid for a group box; column 1, the field column, takes all extra width.
QGridLayout* GroupGrid(QGroupBox* group) {
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(10, 8, 10, 10);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  grid->setColumnStretch(1, 1);
  return grid;
}

}  // namespace

// Ten years past the current year, but never before 2021. For example, in 2025 the year list runs
// from 2011 to 2035.
int TReservationPaymentEditForm::LastExpiryYear() {
  return qMax(2021, QDate::currentDate().year() + kExpiryYearsAhead);
}

// The payment is edited in place and must outlive the dialog. An empty ID marks it as new
// (FAdding), which chooses the window title and the defaults LoadFields uses.
TReservationPaymentEditForm::TReservationPaymentEditForm(TReservationPayment& payment, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("ReservationPaymentEditForm"), parent),
      FPayment(payment),
      FAdding(payment.ID().isEmpty()),
      FPayTypes(std::make_unique<TLookupList>()),
      FCreditCardTypes(std::make_unique<TLookupList>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(10);
  auto group = [this](const char* name) {
    auto* box = new QGroupBox(this);
    box->setObjectName(QLatin1String(name));
    return box;
  };

  // Pay kind.
  grpPayType = group("grpPayType");
  auto* kinds = new QVBoxLayout(grpPayType);
  kinds->setContentsMargins(10, 8, 10, 10);
  kinds->setSpacing(6);
  auto* kindRow = new QHBoxLayout;
  kindRow->setSpacing(14);
  // An exclusive button group: checking one kind unchecks the others, so after LoadFields exactly
  // one stays checked. OKClick relies on this.
  auto* kindGroup = new QButtonGroup(this);
  auto radio = [&](const char* name) {
    auto* button = new QRadioButton(grpPayType);
    button->setObjectName(QLatin1String(name));
    kindGroup->addButton(button);
    kindRow->addWidget(button);
    return button;
  };
  edtCash = radio("edtCash");
  edtCheque = radio("edtCheque");
  edtCreditCard = radio("edtCreditCard");
  edtPayPal = radio("edtPayPal");
  edtOther = radio("edtOther");
  kindRow->addStretch(1);
  kinds->addLayout(kindRow);
  auto* otherRow = new QHBoxLayout;
  otherRow->setSpacing(4);
  cbbPayType = new QComboBox(grpPayType);
  cbbPayType->setObjectName(QStringLiteral("cbbPayType"));
  btnPayType = LookupButton("btnPayType", grpPayType);
  otherRow->addWidget(cbbPayType, 1);
  otherRow->addWidget(btnPayType);
  OpenFromField(cbbPayType, btnPayType);
  kinds->addLayout(otherRow);
  layout->addWidget(grpPayType);

  // Amount and time.
  grpPayInfo = group("grpPayInfo");
  QGridLayout* info = GroupGrid(grpPayInfo);
  edtTotal = new TAmountEdit(grpPayInfo);
  edtTotal->setObjectName(QStringLiteral("edtTotal"));
  // Amounts above kMaxTotal cannot be entered; zero fits the range but is refused by OK.
  edtTotal->setRange(0.0, kMaxTotal);
  edtTotal->setPrefix(FrameManager->CurrencySymbol());
  edtPayDate = new TDateField(grpPayInfo);
  edtPayDate->setObjectName(QStringLiteral("edtPayDate"));
  edtPayDate->SetClearButtonVisible(false);
  edtPayDate->SetInvalidBecomesToday(true);
  edtPayTime = new QTimeEdit(grpPayInfo);
  edtPayTime->setObjectName(QStringLiteral("edtPayTime"));
  // Whole seconds are shown, matching the hh:mm:ss text OKClick stores.
  edtPayTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  lblTotal = FieldLabel("lblTotal", edtTotal, grpPayInfo);
  lblPayTime = FieldLabel("lblPayTime", edtPayDate, grpPayInfo);
  info->addWidget(lblTotal, 0, 0);
  info->addWidget(edtTotal, 0, 1);
  info->addWidget(lblPayTime, 1, 0);
  auto* timeRow = new QHBoxLayout;
  timeRow->setSpacing(4);
  timeRow->addWidget(edtPayDate, 1);
  timeRow->addWidget(edtPayTime);
  info->addLayout(timeRow, 1, 1);
  layout->addWidget(grpPayInfo);

  // Reference.
  grpPayDetails = group("grpPayDetails");
  QGridLayout* details = GroupGrid(grpPayDetails);
  edtRefNo = new QLineEdit(grpPayDetails);
  edtRefNo->setObjectName(QStringLiteral("edtRefNo"));
  lblRefNo = FieldLabel("lblRefNo", edtRefNo, grpPayDetails);
  details->addWidget(lblRefNo, 0, 0);
  details->addWidget(edtRefNo, 0, 1);
  layout->addWidget(grpPayDetails);

  // Card.
  grpCreditCardInfo = group("grpCreditCardInfo");
  QGridLayout* card = GroupGrid(grpCreditCardInfo);
  cbbCreditCardType = new QComboBox(grpCreditCardInfo);
  cbbCreditCardType->setObjectName(QStringLiteral("cbbCreditCardType"));
  btnCreditCardType = LookupButton("btnCreditCardType", grpCreditCardInfo);
  OpenFromField(cbbCreditCardType, btnCreditCardType);
  edtCreditCardNo = new QLineEdit(grpCreditCardInfo);
  edtCreditCardNo->setObjectName(QStringLiteral("edtCreditCardNo"));
  cbbExpireMonth = new QComboBox(grpCreditCardInfo);
  cbbExpireMonth->setObjectName(QStringLiteral("cbbExpireMonth"));
  cbbExpireYear = new QComboBox(grpCreditCardInfo);
  cbbExpireYear->setObjectName(QStringLiteral("cbbExpireYear"));
  edtNameOnCard = new QLineEdit(grpCreditCardInfo);
  edtNameOnCard->setObjectName(QStringLiteral("edtNameOnCard"));
  lblCreditCardType = FieldLabel("lblCreditCardType", cbbCreditCardType, grpCreditCardInfo);
  lblCreditCardNo = FieldLabel("lblCreditCardNo", edtCreditCardNo, grpCreditCardInfo);
  lblExpireDate = FieldLabel("lblExpireDate", cbbExpireMonth, grpCreditCardInfo);
  lblNameOnCard = FieldLabel("lblNameOnCard", edtNameOnCard, grpCreditCardInfo);
  auto* typeRow = new QHBoxLayout;
  typeRow->setSpacing(4);
  typeRow->addWidget(cbbCreditCardType, 1);
  typeRow->addWidget(btnCreditCardType);
  auto* expiryRow = new QHBoxLayout;
  expiryRow->setSpacing(4);
  expiryRow->addWidget(cbbExpireMonth, 1);
  expiryRow->addWidget(cbbExpireYear, 1);
  card->addWidget(lblCreditCardType, 0, 0);
  card->addLayout(typeRow, 0, 1);
  card->addWidget(lblCreditCardNo, 1, 0);
  card->addWidget(edtCreditCardNo, 1, 1);
  card->addWidget(lblExpireDate, 2, 0);
  card->addLayout(expiryRow, 2, 1);
  card->addWidget(lblNameOnCard, 3, 0);
  card->addWidget(edtNameOnCard, 3, 1);
  layout->addWidget(grpCreditCardInfo);

  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  // The loop links each widget to the next in this list, e.g. edtCash to cbbPayType, giving a
  // top-to-bottom tab order.
  QWidget* const tabOrder[] = {edtCash, cbbPayType, btnPayType, edtTotal, edtPayDate, edtPayTime, edtRefNo,
                               cbbCreditCardType, btnCreditCardType, edtCreditCardNo, cbbExpireMonth, cbbExpireYear,
                               edtNameOnCard, btnOK, btnCancel};
  for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // Captions are set before the required labels are made bold. Label widths are then fitted once
  // more, since bold text is wider.
  ApplyCaptions();
  for (QGroupBox* box : {grpPayType, grpPayInfo, grpPayDetails, grpCreditCardInfo}) {
    BoldRequiredLabels(box);
    LimitTextLength(box);
  }
  FitLabelWidths(this);  // again, now that required labels are bold
  // Must come before LoadFields, which selects entries in the lookup and expiry combo boxes and
  // needs them filled.
  FillChoices();
  LoadFields();
  // Called directly because the toggled slots are not connected yet; bolds the loaded kind and
  // enables the pay-type list only for Other.
  PayKindChanged();
  UpdateOKButton();
  btnCreditCardType->setEnabled(MayEditLists());

  // Connected after loading, so setting the fields in LoadFields runs no slot. A kind switch
  // unchecks one button and checks another, so PayKindChanged runs twice; it reads every button
  // each time, so the result is the same.
  for (QRadioButton* button : {edtCash, edtCheque, edtCreditCard, edtPayPal, edtOther})
    connect(button, &QRadioButton::toggled, this, &TReservationPaymentEditForm::PayKindChanged);
  connect(edtTotal, &QLineEdit::textChanged, this, &TReservationPaymentEditForm::UpdateOKButton);
  connect(btnPayType, &QPushButton::clicked, this,
          [this] { EditLookups(kPayType, FPayTypes.get(), cbbPayType); });
  connect(btnCreditCardType, &QPushButton::clicked, this,
          [this] { EditLookups(kCreditCardType, FCreditCardTypes.get(), cbbCreditCardType); });
  connect(btnOK, &QPushButton::clicked, this, &TReservationPaymentEditForm::OKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

TReservationPaymentEditForm::~TReservationPaymentEditForm() {
  // ~QDialog hides the dialog, which finishes the entry being typed; no slot of this
  // half-destroyed object may run then.
  DetachFieldSlots(this);
}

// The totals check lets the caller refuse an amount that would push the reservation's totals out
// of range. Returns true only when OKClick wrote the fields into payment and accepted.
bool TReservationPaymentEditForm::Execute(TReservationPayment& payment, QWidget* parent,
                                          const TTotalsCheck& totalsCheck) {
  TReservationPaymentEditForm form(payment, parent);
  form.SetTotalsCheck(totalsCheck);
  return form.exec() == QDialog::Accepted;
}

// Each caption is looked up by its identifier, with the English text as the default; "&" marks the
// mnemonic letter.
void TReservationPaymentEditForm::ApplyCaptions() {
  setWindowTitle(FAdding ? GetCaption(QStringLiteral("AddCaption"), QStringLiteral("Add Payment"))
                         : GetCaption(QStringLiteral("EditCaption"), QStringLiteral("Edit Payment")));
  const std::pair<QGroupBox*, const char*> groups[] = {{grpPayType, "Pay Type"},
                                                       {grpPayInfo, "Pay Information"},
                                                       {grpPayDetails, "Pay Details"},
                                                       {grpCreditCardInfo, "Credit Card Details"}};
  for (const auto& [box, def] : groups) box->setTitle(GetControlCaption(box, QLatin1String(def)));
  const std::pair<QRadioButton*, const char*> kinds[] = {{edtCash, "C&ash"},
                                                         {edtCheque, "C&heque"},
                                                         {edtCreditCard, "Cre&dit Card"},
                                                         {edtPayPal, "&PayPal"},
                                                         {edtOther, "O&ther"}};
  for (const auto& [button, def] : kinds) button->setText(GetControlCaption(button, QLatin1String(def)));
  const std::pair<QLabel*, const char*> labels[] = {
      {lblTotal, "Tota&l *"},        {lblPayTime, "Pay Ti&me"},         {lblRefNo, "&Ref #"},
      {lblCreditCardType, "Credit Card Type"}, {lblCreditCardNo, "Card No."}, {lblExpireDate, "Expire Date"},
      {lblNameOnCard, "Name On Card"}};
  for (const auto& [label, def] : labels) label->setText(GetControlCaption(label, QLatin1String(def)));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
  FitLabelWidths(this);
}

// Both lookup lists are read before a single SayIfNotRead reports a failure of either. The combo
// boxes are filled even when a read failed.
void TReservationPaymentEditForm::FillChoices() {
  TResult read = FrameManager->LoadLookupList(FPayTypes.get(), kPayType);
  FillLookupComboBox(FPayTypes.get(), cbbPayType);
  read &= FrameManager->LoadLookupList(FCreditCardTypes.get(), kCreditCardType);
  SayIfNotRead(read, this);
  FillLookupComboBox(FCreditCardTypes.get(), cbbCreditCardType);
  // Both expiry lists start with an empty entry, so a month's index equals its number (index 3
  // holds "3"). OKClick stores currentIndex as the month.
  cbbExpireMonth->addItem(QString());
  for (int month = 1; month <= 12; ++month) cbbExpireMonth->addItem(QString::number(month));
  cbbExpireYear->addItem(QString());
  // The years run from kFirstExpiryYear to LastExpiryYear, inclusive.
  for (int year = kFirstExpiryYear; year <= LastExpiryYear(); ++year) cbbExpireYear->addItem(QString::number(year));
}

void TReservationPaymentEditForm::LoadFields() {
  // A new payment starts as cash, paid now. A total handed in by the caller is shown only when it
  // is above zero.
  if (FAdding) {
    const QDateTime now = QDateTime::currentDateTime();
    edtPayDate->SetDate(now.date());
    // Milliseconds are dropped, so the time matches the whole-second display.
    edtPayTime->setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    edtCash->setChecked(true);
    if (FPayment.Total() > 0) edtTotal->setValue(FPayment.Total());
    return;
  }
  const QString& kind = FPayment.PayTypeID();
  // The four fixed kinds are matched by their ID constants; any other ID, an empty one included,
  // selects Other.
  QRadioButton* chosen = kind == kCashPayTypeID         ? edtCash
                         : kind == kChequePayTypeID     ? edtCheque
                         : kind == kCreditCardPayTypeID ? edtCreditCard
                         : kind == kPayPalPayTypeID     ? edtPayPal
                                                        : edtOther;
  chosen->setChecked(true);
  // By ID: a renamed entry shows its current name, a deleted one the empty choice.
  if (chosen == edtOther) FillLookupComboBox(FPayTypes.get(), cbbPayType, kind);
  edtRefNo->setText(FPayment.RefNo());
  edtTotal->setValue(FPayment.Total());
  const QDateTime paid = StrToDateTimeSafe(FPayment.PayTime());
  edtPayDate->SetDate(paid.date());
  edtPayTime->setTime(paid.time());
  FillLookupComboBox(FCreditCardTypes.get(), cbbCreditCardType, FPayment.CreditCardTypeID());
  edtCreditCardNo->setText(FPayment.CreditCardNo());
  // An ExpireMonth of 0, or any value not in the list, finds no entry and shows the empty choice.
  const int month = cbbExpireMonth->findText(QString::number(FPayment.ExpireMonth()));
  cbbExpireMonth->setCurrentIndex(month < 0 ? 0 : month);
  const int year = FPayment.ExpireYear();
  // Both 0 and kNoExpiryYear mean no year and show the empty entry; OKClick writes the empty entry
  // back as kNoExpiryYear.
  if (year == 0 || year == kNoExpiryYear) {
    cbbExpireYear->setCurrentIndex(0);
  } else {
    // A year the list does not offer (an old card, or one far ahead) is shown in its
    // place in the order, so that saving keeps it unchanged.
    int index = cbbExpireYear->findText(QString::number(year));
    if (index < 0) {
      // Every year from kFirstExpiryYear to LastExpiryYear is already listed. A missing year is
      // therefore either older, inserted at index 1 just after the empty entry (e.g. 2008), or
      // later, appended at the end.
      index = year < kFirstExpiryYear ? 1 : cbbExpireYear->count();
      cbbExpireYear->insertItem(index, QString::number(year));
    }
    cbbExpireYear->setCurrentIndex(index);
  }
  edtNameOnCard->setText(FPayment.NameOnCard());
}

// The fields are captured on the first show only, after the constructor loaded them, so reject
// compares against what the dialog opened with. Every show puts focus on the amount with its text
// selected.
void TReservationPaymentEditForm::showEvent(QShowEvent* event) {
  TDialogBaseForm::showEvent(event);
  if (!FShown) FFieldsAtOpen = FieldsState(this);
  FShown = true;
  edtTotal->setFocus();
  edtTotal->selectAll();
}

// Cancel, Esc and the close box all come here and ask before changes are lost. Before the first
// show there is no snapshot, so the dialog closes at once.
void TReservationPaymentEditForm::reject() {
  if (FShown && FieldsState(this) != FFieldsAtOpen &&
      !ConfirmDiscard(GetCaption(QStringLiteral("DiscardChanges"),
                                 QStringLiteral("This payment has changes that are not saved. Close it and lose them?")),
                      this))
    return;
  TDialogBaseForm::reject();
}

// The checked kind is shown in bold. The pay-type list is enabled only for Other, and its lookup
// button also needs the list-editing right.
void TReservationPaymentEditForm::PayKindChanged() {
  for (QRadioButton* button : {edtCash, edtCheque, edtCreditCard, edtPayPal, edtOther}) {
    QFont font = button->font();
    font.setBold(button->isChecked());
    button->setFont(font);
  }
  const bool other = edtOther->isChecked();
  cbbPayType->setEnabled(other);
  btnPayType->setEnabled(other && MayEditLists());
}

void TReservationPaymentEditForm::UpdateOKButton() {
  // Text the field cannot read leaves OK enabled, so that OK can say what is wrong
  // with it; a readable amount of 0 or less keeps it disabled.
  double amount = 0;
  // For example, empty text keeps OK disabled, "0" keeps it disabled, and "12.50" enables it.
  btnOK->setEnabled(!edtTotal->IsEmpty() && (!edtTotal->Entry(&amount) || amount > 0));
}

bool TReservationPaymentEditForm::MayEditLists() {
  // Hotel-wide lists with no section of their own: the settings right stands for them.
  return UserHasRight(QLatin1String(kSettingsForm), QLatin1String(kSettingsAction));
}

// The right is checked again here, not only through the button's enabled state. After the editor
// closes, the list is reloaded into the combo box so that changes made there show at once.
void TReservationPaymentEditForm::EditLookups(int lookupType, TLookupList* list, QComboBox* comboBox) {
  if (!MayEditLists()) return;
  const QString typeName = FrameManager->LookupTypeName(lookupType);
  ShowLookupEditor(lookupType, typeName, typeName, this);
  // The entry chosen before stays chosen, under its new name if it was renamed.
  ReloadLookupComboBox(list, lookupType, comboBox);
}

// Any refusal returns with the dialog still open and the payment untouched, since nothing is
// written before both checks pass.
void TReservationPaymentEditForm::OKClick() {
  double amount = 0;
  if (!TakeAmount(edtTotal, &amount) || amount <= 0) return;
  // FTotalsCheck may be empty; then any amount within the field's range passes.
  if (FTotalsCheck && !FTotalsCheck(amount)) {
    ShowInfo(GetCaption(QStringLiteral("TotalsTooLarge"),
                        QStringLiteral("With this payment the reservation's totals would pass %1, the most it can "
                                       "hold. Please enter a smaller amount."))
                 .arg(FormatMoneyValue(999999999.99)),
             this);
    edtTotal->setFocus();
    edtTotal->selectAll();
    return;
  }
  // A new payment gets its GUID only here, so a cancelled add leaves its ID empty.
  if (FAdding) FPayment.SetID(NewGUID());
  if (edtOther->isChecked()) {
    // For Other, the ID is found from the shown name in the pay-type list, and the stored name is
    // then taken back from that ID.
    const QString id = GetLookupID(FPayTypes.get(), cbbPayType->currentText());
    FPayment.SetPayTypeID(id);
    FPayment.SetPayType(GetLookupName(FPayTypes.get(), id));
  } else {
    // Fixed kinds store their ID constant and an English name. The exclusive group leaves one
    // button checked, so exactly one pair is written.
    const std::pair<QRadioButton*, std::pair<QString, const char*>> fixed[] = {
        {edtCash, {kCashPayTypeID, "Cash"}},
        {edtCheque, {kChequePayTypeID, "Cheque"}},
        {edtCreditCard, {kCreditCardPayTypeID, "Credit Card"}},
        {edtPayPal, {kPayPalPayTypeID, "PayPal"}}};
    for (const auto& [button, kind] : fixed) {
      if (!button->isChecked()) continue;
      FPayment.SetPayTypeID(kind.first);
      FPayment.SetPayType(QLatin1String(kind.second));
    }
  }
  FPayment.SetRefNo(edtRefNo->text());
  FPayment.SetTotal(amount);
  // An invalid date falls back to today. Date and time are joined as the date text, a space, then
  // hh:mm:ss, e.g. "… 09:05:00".
  const QDate day = edtPayDate->Date().isValid() ? edtPayDate->Date() : QDate::currentDate();
  FPayment.SetPayTime(DateToStr(day) + QLatin1Char(' ') + edtPayTime->time().toString(QStringLiteral("hh:mm:ss")));
  // The card fields are stored for every kind, exactly as the fields hold them.
  const QString cardTypeID = GetLookupID(FCreditCardTypes.get(), cbbCreditCardType->currentText());
  FPayment.SetCreditCardTypeID(cardTypeID);
  FPayment.SetCreditCardType(GetLookupName(FCreditCardTypes.get(), cardTypeID));
  FPayment.SetCreditCardNo(edtCreditCardNo->text());
  // The month is the list index (see FillChoices), so the empty entry, index 0, stores 0.
  FPayment.SetExpireMonth(cbbExpireMonth->currentIndex() < 0 ? 0 : cbbExpireMonth->currentIndex());
  const QString year = cbbExpireYear->currentText();
  // The empty year stores kNoExpiryYear, which LoadFields shows as empty again. Any other year,
  // including one inserted by LoadFields, stores its number unchanged.
  FPayment.SetExpireYear(year.isEmpty() ? kNoExpiryYear : year.toInt());
  FPayment.SetNameOnCard(edtNameOnCard->text());
  accept();
}
