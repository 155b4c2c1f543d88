/*
 * Modal dialog that edits one TGuest in place. The constructor lays the fields out in a
 * five-column grid, applies captions, fills the choice lists, copies the guest into the fields and
 * wires the signals. OKExecute writes every field back into the guest and saves it through
 * FrameManager; when the save fails, the guest is restored from a copy and the dialog stays open.
 * The Dear field copies the name until a key is pressed in it, and reject asks before discarding
 * when the fields differ from their state at first show.
 */
#include "ui/guests/GuestEditFrm.h"

#include <QShowEvent>
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/SQLUtils.h"
#include "model/GuestDSClasses.h"
#include "model/LookupDSClasses.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/settings/LookupUtils.h"

namespace {

// Lookup type numbers passed to LoadLookupList, ShowLookupEditor and ReloadLookupComboBox for the
// two lookup lists.
constexpr int kCreditCardType = 2;
constexpr int kGuestType = 3;
constexpr int kExpiryYears = 11;  // this year and the ten after it

// Shows value's text in a fixed choice list: 0 is the empty first item; a value the
// list does not offer (a past year, say) is added, so that it is saved back unchanged.
void SelectNumber(QComboBox* comboBox, int value) {
  // Value 0 selects the empty first item.
  if (value == 0) {
    comboBox->setCurrentIndex(0);
    return;
  }
  const QString text = QString::number(value);
  int index = comboBox->findText(text);
  // In a list "", "5", "6", value 3 is inserted at index 1 and value 9 at the end, so a smaller
  // number lands right after the empty item.
  if (index < 0) {
    const bool before = comboBox->count() > 1 && value < comboBox->itemText(1).toInt();
    index = before ? 1 : comboBox->count();
    comboBox->insertItem(index, text);
  }
  comboBox->setCurrentIndex(index);
}

}  // namespace

// The guest is held by reference, so OK writes into the caller's object.
TGuestEditForm::TGuestEditForm(TGuest& guest, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("GuestEditForm"), parent),
      FGuest(guest),
      FCreditCardTypes(std::make_unique<TLookupList>()),
      FGuestTypes(std::make_unique<TLookupList>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(12);

  pnlFields = new QWidget(this);
  pnlFields->setObjectName(QStringLiteral("pnlFields"));
  auto* grid = new QGridLayout(pnlFields);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(7);
  // Column 2 is a gap of at least 16 px between the left block (columns 0 and 1) and the right
  // block (columns 3 and 4); only the field columns stretch.
  grid->setColumnMinimumWidth(2, 16);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);

  auto edit = [this](const char* name) {
    auto* result = new QLineEdit(pnlFields);
    result->setObjectName(QLatin1String(name));
    result->setMinimumWidth(190);
    return result;
  };
  auto combo = [this](const char* name) {
    auto* result = new QComboBox(pnlFields);
    result->setObjectName(QLatin1String(name));
    result->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    result->setMinimumContentsLength(6);
    return result;
  };
  auto lookupButton = [this](const char* name) {
    auto* result = new QPushButton(QStringLiteral("..."), pnlFields);
    result->setObjectName(QLatin1String(name));
    result->setFixedWidth(result->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
    // Not auto-default, so Enter in the dialog does not open the lookup editor.
    result->setAutoDefault(false);
    return result;
  };
  // A label in column 0 (left block) or 3 (right block), with the field as buddy.
  auto label = [&](const char* name, QWidget* buddy, int row, int column) {
    auto* result = new QLabel(pnlFields);
    result->setObjectName(QLatin1String(name));
    result->setBuddy(buddy);
    grid->addWidget(result, row, column);
    return result;
  };
  auto place = [&](QWidget* field, int row, int column) { grid->addWidget(field, row, column); };
  // Two widgets share one grid cell. With stretch 1 both grow equally; any other value goes to the
  // first widget only, and the second gets 0.
  auto pair = [&](QWidget* first, QWidget* second, int row, int column, int stretch) {
    auto* box = new QHBoxLayout;
    box->setSpacing(4);
    box->addWidget(first, stretch);
    box->addWidget(second, stretch == 1 ? 1 : 0);
    grid->addLayout(box, row, column);
  };
  auto rule = [&](int row) {
    auto* line = new QFrame(pnlFields);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The line spans all five columns.
    grid->addWidget(line, row, 0, 1, 5);
  };

  // Personal data.
  edtName = edit("edtName");
  edtCode = edit("edtCode");
  edtDear = edit("edtDear");
  edtEmail = edit("edtEmail");
  cbbGender = combo("cbbGender");
  edtPhone1 = edit("edtPhone1");
  edtIdentifier = edit("edtIdentifier");
  edtPhone2 = edit("edtPhone2");
  // What the desk asks for first (name, e-mail, phones) in the first rows, tabbed row by
  // row as it reads.
  lblName = label("lblName", edtName, 0, 0);
  place(edtName, 0, 1);
  lblEmail = label("lblEmail", edtEmail, 0, 3);
  place(edtEmail, 0, 4);
  lblPhone1 = label("lblPhone1", edtPhone1, 1, 0);
  place(edtPhone1, 1, 1);
  lblPhone2 = label("lblPhone2", edtPhone2, 1, 3);
  place(edtPhone2, 1, 4);
  lblDear = label("lblDear", edtDear, 2, 0);
  place(edtDear, 2, 1);
  lblGender = label("lblGender", cbbGender, 2, 3);
  place(cbbGender, 2, 4);
  lblIdentifier = label("lblIdentifier", edtIdentifier, 3, 0);
  place(edtIdentifier, 3, 1);
  lblCode = label("lblCode", edtCode, 3, 3);
  place(edtCode, 3, 4);
  rule(4);

  // Address (left) and payment card (right).
  edtAddress = edit("edtAddress");
  cbbCreditCardType = combo("cbbCreditCardType");
  btnCreditCardType = lookupButton("btnCreditCardType");
  edtCity = edit("edtCity");
  edtCreditCardNo = edit("edtCreditCardNo");
  edtState = edit("edtState");
  cbbExpireMonth = combo("cbbExpireMonth");
  cbbExpireYear = combo("cbbExpireYear");
  edtCountry = edit("edtCountry");
  edtNameOnCard = edit("edtNameOnCard");
  edtPostCode = edit("edtPostCode");
  lblAddress = label("lblAddress", edtAddress, 5, 0);
  place(edtAddress, 5, 1);
  lblCreditCardType = label("lblCreditCardType", cbbCreditCardType, 5, 3);
  pair(cbbCreditCardType, btnCreditCardType, 5, 4, 1);
  OpenFromField(cbbCreditCardType, btnCreditCardType);
  lblCity = label("lblCity", edtCity, 6, 0);
  place(edtCity, 6, 1);
  lblCreditCardNo = label("lblCreditCardNo", edtCreditCardNo, 6, 3);
  place(edtCreditCardNo, 6, 4);
  lblState = label("lblState", edtState, 7, 0);
  place(edtState, 7, 1);
  lblExpireDate = label("lblExpireDate", cbbExpireMonth, 7, 3);
  pair(cbbExpireMonth, cbbExpireYear, 7, 4, 1);
  lblCountry = label("lblCountry", edtCountry, 8, 0);
  place(edtCountry, 8, 1);
  lblNameONCard = label("lblNameONCard", edtNameOnCard, 8, 3);
  place(edtNameOnCard, 8, 4);
  lblPostCode = label("lblPostCode", edtPostCode, 9, 0);
  place(edtPostCode, 9, 1);
  rule(10);

  cbbGuestType = combo("cbbGuestType");
  btnGuestType = lookupButton("btnGuestType");
  lblGuestType = label("lblGuestType", cbbGuestType, 11, 0);
  pair(cbbGuestType, btnGuestType, 11, 1, 1);
  OpenFromField(cbbGuestType, btnGuestType);
  rule(12);

  // The identity a registration card asks for.
  auto countryCombo = [&](const char* name) {
    QComboBox* result = combo(name);
    result->setEditable(true);
    result->setInsertPolicy(QComboBox::NoInsert);
    return result;
  };
  auto dateField = [this](const char* name) {
    auto* result = new TDateField(pnlFields);
    result->setObjectName(QLatin1String(name));
    result->SetInvalidBecomesToday(false);
    result->SetTodayButtonVisible(false);
    return result;
  };
  cbbNationality = countryCombo("cbbNationality");
  edtBirthDate = dateField("edtBirthDate");
  cbbIDType = countryCombo("cbbIDType");
  edtIDNumber = edit("edtIDNumber");
  cbbIDCountry = countryCombo("cbbIDCountry");
  edtIDExpiry = dateField("edtIDExpiry");
  lblNationality = label("lblNationality", cbbNationality, 13, 0);
  place(cbbNationality, 13, 1);
  lblBirthDate = label("lblBirthDate", edtBirthDate, 13, 3);
  place(edtBirthDate, 13, 4);
  lblIDType = label("lblIDType", cbbIDType, 14, 0);
  place(cbbIDType, 14, 1);
  lblIDNumber = label("lblIDNumber", edtIDNumber, 14, 3);
  place(edtIDNumber, 14, 4);
  lblIDCountry = label("lblIDCountry", cbbIDCountry, 15, 0);
  place(cbbIDCountry, 15, 1);
  lblIDExpiry = label("lblIDExpiry", edtIDExpiry, 15, 3);
  place(edtIDExpiry, 15, 4);
  layout->addWidget(pnlFields);

  OKAction = new QAction(this);
  OKAction->setObjectName(QStringLiteral("OKAction"));
  // Ctrl with either the main Return key or the keypad Enter key triggers OK anywhere in the
  // window.
  OKAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  OKAction->setShortcutContext(Qt::WindowShortcut);
  CancelAction = new QAction(this);
  CancelAction->setObjectName(QStringLiteral("CancelAction"));
  addActions({OKAction, CancelAction});  // Esc reaches QDialog::reject on its own
  AddOKCancelButtons(layout, &btnOK, &btnCancel, OKAction, CancelAction);

  // The address is typed down its own column, then the card down its own.
  QWidget* const tabOrder[] = {edtName, edtEmail, edtPhone1, edtPhone2, edtDear, cbbGender, edtIdentifier, edtCode,
                               edtAddress, edtCity, edtState, edtCountry, edtPostCode, cbbCreditCardType,
                               btnCreditCardType, edtCreditCardNo, cbbExpireMonth, cbbExpireYear, edtNameOnCard,
                               cbbGuestType, btnGuestType, cbbNationality, edtBirthDate, cbbIDType, edtIDNumber,
                               cbbIDCountry, edtIDExpiry, btnOK, btnCancel};
  // Chains each widget to the next in the array, so the array's order is the Tab order.
  for (size_t i = 1; i < std::size(tabOrder); ++i)
    setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // Captions come before BoldRequiredLabels, and FillChoices runs before LoadFields, which selects
  // among the choices. UpdateOKAction then reflects the loaded name.
  ApplyCaptions();
  BoldRequiredLabels(pnlFields);
  LimitTextLength(pnlFields);
  FillChoices();
  LoadFields();
  UpdateOKAction();

  // Watches Dear for the key press that stops it from copying the name.
  edtDear->installEventFilter(this);
  connect(edtName, &QLineEdit::textChanged, this, &TGuestEditForm::NameChanged);
  connect(edtName, &QLineEdit::editingFinished, this, &TGuestEditForm::NameChanged);
  connect(btnCreditCardType, &QPushButton::clicked, this,
          [this] { EditLookups(kCreditCardType, FCreditCardTypes.get(), cbbCreditCardType); });
  connect(btnGuestType, &QPushButton::clicked, this,
          [this] { EditLookups(kGuestType, FGuestTypes.get(), cbbGuestType); });
  connect(OKAction, &QAction::triggered, this, &TGuestEditForm::OKExecute);
  connect(CancelAction, &QAction::triggered, this, &QDialog::reject);
  FixSizeAndCentre();
}

TGuestEditForm::~TGuestEditForm() {
  // ~QDialog hides the dialog, which finishes the name being typed: NameChanged must
  // not run on what is left of this object then.
  DetachFieldSlots(this);
}

// True only after OK stored the guest; Cancel and Esc leave the guest as it was.
bool TGuestEditForm::Execute(TGuest& guest, QWidget* parent) {
  TGuestEditForm form(guest, parent);
  return form.exec() == QDialog::Accepted;
}

void TGuestEditForm::ApplyCaptions() {
  // An empty ID means a new guest, so the title says Add.
  setWindowTitle(FGuest.ID().isEmpty() ? GetCaption(QStringLiteral("GuestAdd"), QStringLiteral("Add Guest"))
                                       : GetCaption(QStringLiteral("GuestEdit"), QStringLiteral("Edit Guest")));
  const std::pair<QLabel*, const char*> labels[] = {
      {lblName, "&Name *"},          {lblCode, "Member Co&de"},
      {lblDear, "De&ar"},            {lblEmail, "Emai&l"},
      {lblGender, "&Gender"},        {lblPhone1, "Phone&1"},
      {lblIdentifier, "&Identifier"}, {lblPhone2, "Phone&2"},
      {lblAddress, "Address"},       {lblCreditCardType, "Credit Card Ty&pe"},
      {lblCity, "City"},             {lblCreditCardNo, "Ca&rd No"},
      {lblState, "State"},           {lblExpireDate, "&Expire Date"},
      {lblCountry, "Country"},       {lblNameONCard, "Na&me On Card"},
      {lblPostCode, "Post Code"},    {lblGuestType, "Guest T&ype"},
      {lblNationality, "Na&tionality"}, {lblBirthDate, "Date o&f Birth"},
      {lblIDType, "Doc&ument Type"}, {lblIDNumber, "Document Num&ber"},
      {lblIDCountry, "I&ssuing Country"}, {lblIDExpiry, "Document E&xpiry"}};
  // Each label's caption is looked up by its object name, with the text here as the default: "&"
  // marks the mnemonic and " *" the required field.
  for (const auto& [label, def] : labels) label->setText(GetControlCaption(label, QLatin1String(def)));
  OKAction->setText(GetControlCaption(OKAction, QStringLiteral("&OK")));
  CancelAction->setText(GetControlCaption(CancelAction, QStringLiteral("&Cancel")));
}

void TGuestEditForm::FillChoices() {
  // Index 0 is Male and index 1 Female; LoadFields and OKExecute map a Gender of 0 and any
  // non-zero Gender to these.
  cbbGender->addItems({GetCaption(QStringLiteral("Male"), QStringLiteral("Male")),
                       GetCaption(QStringLiteral("Female"), QStringLiteral("Female"))});
  cbbGender->setCurrentIndex(0);
  // The empty first item lets a month or year of 0 show as nothing.
  cbbExpireMonth->addItem(QString());
  for (int month = 1; month <= 12; ++month) cbbExpireMonth->addItem(QString::number(month));
  cbbExpireYear->addItem(QString());
  const int year = QDate::currentDate().year();
  // The current year and the ten after it, so the list moves on each year; SelectNumber adds older
  // stored years.
  for (int offset = 0; offset < kExpiryYears; ++offset) cbbExpireYear->addItem(QString::number(year + offset));
  // Both loads are joined with &=, so a single message reports either failure.
  TResult read = FrameManager->LoadLookupList(FCreditCardTypes.get(), kCreditCardType);
  FillLookupComboBox(FCreditCardTypes.get(), cbbCreditCardType);
  read &= FrameManager->LoadLookupList(FGuestTypes.get(), kGuestType);
  SayIfNotRead(read, this);
  FillLookupComboBox(FGuestTypes.get(), cbbGuestType);
  // Countries by their English names, as the guest book's Country is mostly typed; any
  // other name may be typed.
  QStringList countries;
  // Every territory after AnyTerritory; a name Qt gives more than once is kept once.
  for (int territory = QLocale::AnyTerritory + 1; territory <= QLocale::LastTerritory; ++territory) {
    const QString name = QLocale::territoryToString(static_cast<QLocale::Territory>(territory));
    if (!name.isEmpty() && !countries.contains(name)) countries << name;
  }
  countries.sort(Qt::CaseInsensitive);
  for (QComboBox* box : {cbbNationality, cbbIDCountry}) {
    box->addItem(QString());
    box->addItems(countries);
  }
  // An empty choice first, then the four captioned types; the box is editable, so any other type
  // may be typed.
  cbbIDType->addItems({QString(), GetCaption(QStringLiteral("Passport"), QStringLiteral("Passport")),
                       GetCaption(QStringLiteral("IdentityCard"), QStringLiteral("Identity card")),
                       GetCaption(QStringLiteral("DrivingLicence"), QStringLiteral("Driving licence")),
                       GetCaption(QStringLiteral("ResidencePermit"), QStringLiteral("Residence permit"))});
}

void TGuestEditForm::LoadFields() {
  // For a new guest, only the name and Dear are set; every other field keeps its empty or first
  // choice.
  if (FGuest.ID().isEmpty()) {
    // A new guest may come with a name already (what was searched for in the picker).
    FDearFollowsName = true;
    edtName->setText(FGuest.Name());
    edtDear->setText(FGuest.Name());
    return;
  }
  edtName->setText(FGuest.Name());
  edtCode->setText(FGuest.Code());
  edtDear->setText(FGuest.Dear());
  edtEmail->setText(FGuest.Email());
  // Any non-zero Gender shows as the second item.
  cbbGender->setCurrentIndex(FGuest.Gender() != 0 ? 1 : 0);
  edtPhone1->setText(FGuest.Phone1());
  edtIdentifier->setText(FGuest.Identifier());
  edtPhone2->setText(FGuest.Phone2());
  edtAddress->setText(FGuest.Address());
  edtCity->setText(FGuest.City());
  edtCreditCardNo->setText(FGuest.CreditCardNo());
  edtState->setText(FGuest.State());
  SelectNumber(cbbExpireMonth, FGuest.ExpireMonth());
  SelectNumber(cbbExpireYear, FGuest.ExpireYear());
  edtCountry->setText(FGuest.Country());
  edtNameOnCard->setText(FGuest.NameOnCard());
  edtPostCode->setText(FGuest.PostCode());
  // On an editable combo this shows the stored text even when the list does not hold it.
  cbbNationality->setCurrentText(FGuest.Nationality());
  // An empty or malformed stored date gives an invalid QDate.
  edtBirthDate->SetDate(QDate::fromString(FGuest.BirthDate(), Qt::ISODate));
  cbbIDType->setCurrentText(FGuest.IDType());
  edtIDNumber->setText(FGuest.IDNumber());
  cbbIDCountry->setCurrentText(FGuest.IDCountry());
  edtIDExpiry->SetDate(QDate::fromString(FGuest.IDExpiry(), Qt::ISODate));
  // By ID: a renamed entry shows its current name, a deleted one the empty choice.
  FillLookupComboBox(FCreditCardTypes.get(), cbbCreditCardType, FGuest.CreditCardTypeID());
  FillLookupComboBox(FGuestTypes.get(), cbbGuestType, FGuest.GuestTypeID());
}

bool TGuestEditForm::eventFilter(QObject* watched, QEvent* event) {
  // Any key press, even one that changes nothing, stops Dear from following the name.
  if (watched == edtDear && event->type() == QEvent::KeyPress) FDearFollowsName = false;
  return TDialogBaseForm::eventFilter(watched, event);
}

void TGuestEditForm::NameChanged() {
  // Dear copies the name only while no key has been pressed in it.
  if (FDearFollowsName) edtDear->setText(edtName->text());
  UpdateOKAction();
}

// Any name will do, blanks included: the name is stored as typed.
void TGuestEditForm::UpdateOKAction() { OKAction->setEnabled(!edtName->text().isEmpty()); }

void TGuestEditForm::EditLookups(int lookupType, TLookupList* list, QComboBox* comboBox) {
  // The type's name is passed as both caption arguments of the editor.
  const QString typeName = FrameManager->LookupTypeName(lookupType);
  ShowLookupEditor(lookupType, typeName, typeName, this);
  // The entry chosen before stays chosen, under its new name if it was renamed.
  ReloadLookupComboBox(list, lookupType, comboBox);
}

void TGuestEditForm::OKExecute() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  // The name may be empty when the slot runs, so nothing is saved then.
  if (!OKAction->isEnabled()) return;
  TGuest before;
  // The copy lets a failed save undo every assignment below.
  before.Assign(FGuest);
  FGuest.SetName(edtName->text());
  FGuest.SetGender(cbbGender->currentIndex() > 0 ? 1 : 0);
  FGuest.SetCode(edtCode->text());
  FGuest.SetEmail(edtEmail->text());
  FGuest.SetDear(edtDear->text());
  FGuest.SetPhone1(edtPhone1->text());
  FGuest.SetPhone2(edtPhone2->text());
  FGuest.SetIdentifier(edtIdentifier->text());
  FGuest.SetGuestType(cbbGuestType->currentText());
  FGuest.SetGuestTypeID(GetLookupID(FGuestTypes.get(), cbbGuestType->currentText()));
  FGuest.SetCreditCardType(cbbCreditCardType->currentText());
  FGuest.SetCreditCardTypeID(GetLookupID(FCreditCardTypes.get(), cbbCreditCardType->currentText()));
  FGuest.SetCreditCardNo(edtCreditCardNo->text());
  FGuest.SetExpireMonth(StrToIntSafe(cbbExpireMonth->currentText()));
  FGuest.SetExpireYear(StrToIntSafe(cbbExpireYear->currentText()));
  FGuest.SetNameOnCard(edtNameOnCard->text());
  FGuest.SetAddress(edtAddress->text());
  FGuest.SetCity(edtCity->text());
  FGuest.SetState(edtState->text());
  FGuest.SetCountry(edtCountry->text());
  FGuest.SetPostCode(edtPostCode->text());
  // Only the identity fields are trimmed; the others are stored as typed.
  FGuest.SetNationality(cbbNationality->currentText().trimmed());
  // An invalid date is stored as an empty string and a valid one as yyyy-MM-dd.
  FGuest.SetBirthDate(edtBirthDate->Date().isValid() ? edtBirthDate->Date().toString(Qt::ISODate) : QString());
  FGuest.SetIDType(cbbIDType->currentText().trimmed());
  FGuest.SetIDNumber(edtIDNumber->text().trimmed());
  FGuest.SetIDCountry(cbbIDCountry->currentText().trimmed());
  FGuest.SetIDExpiry(edtIDExpiry->Date().isValid() ? edtIDExpiry->Date().toString(Qt::ISODate) : QString());
  if (SayIfNotStored(
          FrameManager->SaveGuest(&FGuest),
          GetCaption(QStringLiteral("SaveFailed"), QStringLiteral("The guest could not be saved, please try again.")),
          this)) {
    // Not stored: the caller must not take the guest for saved, so it goes back to
    // what it was and the dialog stays open with what the user typed.
    FGuest.Assign(before);
    return;
  }
  accept();
}

void TGuestEditForm::showEvent(QShowEvent* event) {
  TDialogBaseForm::showEvent(event);
  // The snapshot is taken only at the first show, so reject compares against the fields as they
  // were loaded.
  if (!FShown) FFieldsAtOpen = FieldsState(this);
  FShown = true;
}

void TGuestEditForm::reject() {
  // Esc, Cancel and closing the window all come through here; before the first show there is
  // nothing to compare.
  if (FShown && FieldsState(this) != FFieldsAtOpen &&
      !ConfirmDiscard(GetCaption(QStringLiteral("DiscardChanges"),
                                 QStringLiteral("This guest has changes that are not saved. Close it and lose them?")),
                      this))
    return;
  TDialogBaseForm::reject();
}
