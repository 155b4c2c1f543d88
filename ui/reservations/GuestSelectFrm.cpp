/*
 * A modal guest picker that lets the clerk filter the live guest list by name, e-mail and phone,
 * then return one guest. Every filter change restarts a one-shot timer, and its timeout runs
 * Search. Search refills FList through FrameManager, and FDataSource shows FList in the grid.
 * UpdateButtons runs after each search, model reset and selection change, so OK and Edit are
 * enabled only while a listed guest is selected. OK, Add and Edit all end by copying a guest into
 * FAnswer and accepting, and Execute then copies FAnswer to the caller.
 */
#include "ui/reservations/GuestSelectFrm.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "data/FrameManagerClasses.h"
#include "model/GuestDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/PickerUtils.h"
#include "ui/guests/GuestEditFrm.h"

namespace {
// Buttons are not auto-default, so Enter in a filter or the grid always reaches btnOK, the one
// default button, and not whichever button last had focus.
QPushButton* Button(const char* name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  button->setMinimumWidth(88);
  return button;
}
}  // namespace

TGuestSelectForm::TGuestSelectForm(const QString& nameFilter, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("GuestSelectForm"), parent),
      FList(std::make_unique<TGuestList>()),
      FAnswer(std::make_unique<TGuest>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 10);
  layout->setSpacing(10);

  grpOption = new QGroupBox(this);
  grpOption->setObjectName(QStringLiteral("grpOption"));
  QHBoxLayout* filters = PickerOptionRow(grpOption);
  // Each filter edit is built and then handed to AddPickerField, which adds it to the option row
  // and returns the label that the lblName, lblEmail and lblPhone members keep.
  auto addFilter = [&](QLabel** label, const char* labelName, QLineEdit** edit, const char* editName) {
    *edit = new QLineEdit(grpOption);
    (*edit)->setObjectName(QLatin1String(editName));
    LimitTextField((*edit));
    (*edit)->setMinimumWidth(150);
    *label = AddPickerField(filters, labelName, *edit, 1);
  };
  addFilter(&lblName, "lblName", &edtName, "edtName");
  addFilter(&lblEmail, "lblEmail", &edtEmail, "edtEmail");
  addFilter(&lblPhone, "lblPhone", &edtPhone, "edtPhone");
  layout->addWidget(grpOption);

  grdGuest = new QTableView(this);
  grdGuest->setObjectName(QStringLiteral("grdGuest"));
  SetupPickerGrid(grdGuest);
  EnableColumnSorting(grdGuest);
  grdGuest->setMinimumSize(900, 300);
  // The model reads FList, which the dialog owns, so FList must outlive it; the destructor deletes
  // the model first.
  FDataSource = new TGuestDataSource(FList.get(), this);
  grdGuest->setModel(FDataSource);
  layout->addWidget(grdGuest, 1);

  SearchAction = AddShortcutAction(this, "SearchAction", Qt::Key_F5);
  ResetAction = AddShortcutAction(this, "ResetAction", Qt::Key_F6);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  btnAdd = Button("btnAdd", this);
  btnEdit = Button("btnEdit", this);
  btnReset = Button("btnReset", this);
  btnOK = Button("btnOK", this);
  btnOK->setDefault(true);
  btnCancel = Button("btnCancel", this);
  for (QPushButton* button : {btnAdd, btnEdit, btnReset}) buttons->addWidget(button);
  buttons->addStretch(1);
  for (QPushButton* button : {btnOK, btnCancel}) buttons->addWidget(button);
  layout->addLayout(buttons);

  // ApplyCaptions sets the column captions through FDataSource, so it can only run once the model
  // exists.
  ApplyCaptions();
  // The name filter is set before textChanged is connected below, so it starts no timer of its
  // own; the explicit start at the end of the constructor runs the first search.
  edtName->setText(nameFilter);
  LoadPickerGridLayout(FormName(), grdGuest, {150, 60, 60, 160, 80, 95, 95, 85, 95});
  UpdateButtons();

  FSearchTimer = NewSearchTimer(this);
  connect(FSearchTimer, &QTimer::timeout, this, &TGuestSelectForm::Search);
  for (QLineEdit* edit : {edtName, edtEmail, edtPhone}) {
    ForwardArrowKeys(edit, grdGuest);
    // Each keystroke restarts the running timer, so typing "Smith" runs one search after the
    // pause, not five. qOverload picks the argument-free start().
    connect(edit, &QLineEdit::textChanged, FSearchTimer, qOverload<>(&QTimer::start));
  }
  // The selection model exists only once setModel has run, and a later setModel would replace it
  // and drop this connection.
  connect(grdGuest->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TGuestSelectForm::UpdateButtons);
  connect(FDataSource, &QAbstractItemModel::modelReset, this, &TGuestSelectForm::UpdateButtons);
  connect(grdGuest, &QTableView::doubleClicked, this, &TGuestSelectForm::OKClick);
  connect(SearchAction, &QAction::triggered, this, &TGuestSelectForm::Search);
  connect(ResetAction, &QAction::triggered, this, &TGuestSelectForm::ResetExecute);
  connect(btnReset, &QPushButton::clicked, this, &TGuestSelectForm::ResetExecute);
  connect(btnAdd, &QPushButton::clicked, this, &TGuestSelectForm::AddClick);
  connect(btnEdit, &QPushButton::clicked, this, &TGuestSelectForm::EditClick);
  connect(btnOK, &QPushButton::clicked, this, &TGuestSelectForm::OKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The first search is delayed rather than run here, so the dialog can show before the guests are
  // read.
  FSearchTimer->start();
  SetResizable();  // it holds a list: the clerk may want it larger
  FixSizeAndCentre();
}

TGuestSelectForm::~TGuestSelectForm() {
  DetachFieldSlots(this);
  SaveGridLayout(FormName(), grdGuest);
  // The model detaches from the list when it goes, so it goes first.
  grdGuest->setModel(nullptr);
  delete FDataSource;
}

bool TGuestSelectForm::Execute(TGuest& guest, const QString& nameFilter, QWidget* parent) {
  TGuestSelectForm form(nameFilter, parent);
  if (form.exec() != QDialog::Accepted) return false;
  // The answer is copied out before the stack-held form, and FAnswer with it, is destroyed.
  guest.Assign(form.Answer());
  return true;
}

void TGuestSelectForm::ApplyCaptions() {
  setWindowTitle(GetCaption(QStringLiteral("Caption"), QStringLiteral("Select a guest")));
  grpOption->setTitle(GetControlCaption(grpOption, QStringLiteral("Search")));
  const std::pair<QLabel*, const char*> labels[] = {{lblName, "&Name"}, {lblEmail, "E&mail"}, {lblPhone, "&Phone"}};
  for (const auto& [label, def] : labels) label->setText(GetControlCaption(label, QLatin1String(def)));
  const std::pair<QPushButton*, const char*> buttons[] = {{btnOK, "&OK"},       {btnCancel, "&Cancel"},
                                                          {btnReset, "&Reset"}, {btnAdd, "&Add..."},
                                                          {btnEdit, "&Edit..."}};
  for (const auto& [button, def] : buttons) button->setText(GetControlCaption(button, QLatin1String(def)));
  std::vector<QString> captions;
  const std::pair<const char*, const char*> columns[] = {
      {"colName", "Name"},       {"colGender", "Gender"},   {"colCode", "Code"},
      {"colEmail", "Email"},     {"colDear", "Dear"},       {"colPhone1", "Phone 1"},
      {"colPhone2", "Phone 2"}, {"colIdentifier", "Identifier"}, {"colGuestType", "Guest Type"},
      {"colNationality", "Nationality"}, {"colBirthDate", "Date of Birth"}, {"colIDType", "Document Type"},
      {"colIDNumber", "Document Number"}, {"colIDCountry", "Issuing Country"}, {"colIDExpiry", "Document Expiry"}};
  for (const auto& [name, def] : columns) captions.push_back(GetCaption(QLatin1String(name), QLatin1String(def)));
  FDataSource->SetColumnCaptions(captions);
  FitLabelWidths(this);
}

const TGuest* TGuestSelectForm::SelectedGuest() const {
  const int row = SelectedGridRow(grdGuest);
  // A row outside the list, or no selection (-1), gives nullptr, so callers need only a null
  // check.
  return row < 0 || row >= FList->Count() ? nullptr : FList->Items(row);
}

void TGuestSelectForm::Search() {
  // Stopping the timer first means OKClick no longer sees a pending search once these rows are in.
  FSearchTimer->stop();
  const TResult read = FrameManager->SearchGuests(FList.get(), edtName->text(), edtEmail->text(), edtPhone->text());
  // After each search the first row is focused, so OK can take the top match at once.
  FocusGridRow(grdGuest, 0);
  UpdateButtons();
  SayIfNotRead(read, this);
}

// These are the guest section's rights, not this dialog's, because adding and editing store guests
// as that section would.
bool TGuestSelectForm::MayAdd() { return UserHasRight(QStringLiteral("GuestSectionForm"), QStringLiteral("AddAction")); }

bool TGuestSelectForm::MayEdit() {
  return UserHasRight(QStringLiteral("GuestSectionForm"), QStringLiteral("EditAction"));
}

void TGuestSelectForm::UpdateButtons() {
  const bool selected = SelectedGuest() != nullptr;
  btnOK->setEnabled(selected);
  // The guest book's own rights: picking a guest needs none, changing it does.
  btnAdd->setEnabled(MayAdd());
  btnEdit->setEnabled(selected && MayEdit());
}

void TGuestSelectForm::OKClick() {
  // For example, the clerk types "Ann" and presses Enter within the delay. This runs the search
  // and keeps the dialog open, and a second OK then takes a row of the new result.
  if (FSearchTimer->isActive()) {
    // The rows shown are those of the filters before the last change.
    Search();
    return;
  }
  const TGuest* guest = SelectedGuest();
  if (!guest) return;
  FAnswer->Assign(*guest);
  accept();
}

void TGuestSelectForm::AddClick() {
  // The right is checked again here because it may have been withdrawn since UpdateButtons enabled
  // the button. On refusal the buttons are refreshed so that Add shows as disabled.
  if (!RightStillHeld(QStringLiteral("GuestSectionForm"), QStringLiteral("AddAction"), this)) {
    UpdateButtons();
    return;
  }
  // The guest searched for and not found is the one to add: the name typed carries over.
  TGuest guest;
  guest.SetName(edtName->text().trimmed());
  // The acting-right object lives until the function returns, so it spans the whole guest dialog.
  TActingRight acting(QStringLiteral("GuestSectionForm"), QStringLiteral("AddAction"));
  if (!TGuestEditForm::Execute(guest, this)) return;
  // The new guest is the answer even when it does not match the filters.
  FAnswer->Assign(guest);
  accept();
}

void TGuestSelectForm::EditClick() {
  const TGuest* selected = SelectedGuest();
  // The button may be clicked between a search and the button update, so a missing selection is
  // checked again here.
  if (!selected) return;
  if (!RightStillHeld(QStringLiteral("GuestSectionForm"), QStringLiteral("EditAction"), this)) {
    UpdateButtons();
    return;
  }
  // The stored guest as it is now; the listed copy if it can no longer be read.
  TGuest guest;
  guest.Assign(*selected);
  // A failed load is not reported: the guest keeps the values copied from the list just above.
  static_cast<void>(FrameManager->LoadGuest(selected->ID(), &guest));
  TActingRight acting(QStringLiteral("GuestSectionForm"), QStringLiteral("EditAction"));
  if (!TGuestEditForm::Execute(guest, this)) return;
  FAnswer->Assign(guest);
  accept();
}

void TGuestSelectForm::ResetExecute() {
  // Clears the three filters and lists every guest at once.
  for (QLineEdit* edit : {edtName, edtEmail, edtPhone}) edit->clear();
  // Clearing the edits restarted the timer through textChanged, and Search stops it again, so only
  // this one search runs.
  Search();
}
