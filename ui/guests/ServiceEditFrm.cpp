/*
 * Builds and runs the service dialog: name, code, a service type picked from a lookup list of kind
 * kServiceType, and a rate. The constructor lays out the fields, loads the type list and, when the
 * service has an ID, fills the fields from it. OK is enabled once a name is typed. OKClick checks
 * the right, the rate and that the name is free, then writes the fields into the service and saves
 * it, restoring the old values when the save fails. The "..." button opens the lookup editor and
 * reloads the type choices.
 */
#include "ui/guests/ServiceEditFrm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/LookupDSClasses.h"
#include "model/ServiceDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/settings/LookupUtils.h"

namespace {
// The lookup kind used to load, edit and reload the service types.
constexpr int kServiceType = 8;
// The rate field's upper bound, the same as for any amount.
constexpr double kMaxRate = kMaxAmount;
}  // namespace

TServiceEditForm::TServiceEditForm(TService& service, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("ServiceEditForm"), parent),
      FService(service),
      FServiceTypes(std::make_unique<TLookupList>()) {
  QVBoxLayout* layout = nullptr;
  // CreateFieldPanel sets layout and pnlFields through the pointers, so both are usable from here
  // on.
  QGridLayout* grid = CreateFieldPanel(&layout, &pnlFields);
  // Makes the label for a row, with the field it names as its buddy.
  auto label = [grid](const char* name, QWidget* buddy, int row) { return AddFieldLabel(grid, name, buddy, row); };
  edtName = new QLineEdit(pnlFields);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setMinimumWidth(260);
  edtCode = new QLineEdit(pnlFields);
  edtCode->setObjectName(QStringLiteral("edtCode"));
  cbbServiceType = new QComboBox(pnlFields);
  cbbServiceType->setObjectName(QStringLiteral("cbbServiceType"));
  btnServiceType = new QPushButton(QStringLiteral("..."), pnlFields);
  btnServiceType->setObjectName(QStringLiteral("btnServiceType"));
  // Just wide enough for the three dots plus padding; the combo box gets the row's remaining width
  // through its stretch of 1.
  btnServiceType->setFixedWidth(btnServiceType->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
  // So Enter pressed while the button has focus does not press it instead of the dialog's default
  // button.
  btnServiceType->setAutoDefault(false);
  edtRate = new TAmountEdit(pnlFields);
  edtRate->setObjectName(QStringLiteral("edtRate"));
  // Negative rates are not accepted.
  edtRate->setRange(0.0, kMaxRate);
  // Money shown in the hotel's currency; the amount itself is what is stored.
  edtRate->setPrefix(FrameManager->CurrencySymbol());
  lblName = label("lblName", edtName, 0);
  lblCode = label("lblCode", edtCode, 1);
  lblServiceType = label("lblServiceType", cbbServiceType, 2);
  lblRate = label("lblRate", edtRate, 3);
  grid->addWidget(edtName, 0, 1);
  grid->addWidget(edtCode, 1, 1);
  auto* typeRow = new QHBoxLayout;
  typeRow->setSpacing(4);
  typeRow->addWidget(cbbServiceType, 1);
  typeRow->addWidget(btnServiceType);
  OpenFromField(cbbServiceType, btnServiceType);
  grid->addLayout(typeRow, 2, 1);
  grid->addWidget(edtRate, 3, 1);
  layout->addWidget(pnlFields);

  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  // Each widget is chained to the one before it, so Tab runs name, code, type, its button, rate,
  // OK, Cancel.
  QWidget* const tabOrder[] = {edtName, edtCode, cbbServiceType, btnServiceType, edtRate, btnOK, btnCancel};
  for (size_t i = 1; i < std::size(tabOrder); ++i)
    setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // Captions, required-field marking and length limits are applied only after every label and
  // field exists.
  ApplyCaptions();
  BoldRequiredLabels(pnlFields);
  LimitTextLength(pnlFields);
  // The dialog still opens when the type list cannot be read; SayIfNotRead tells the user.
  SayIfNotRead(FrameManager->LoadLookupList(FServiceTypes.get(), kServiceType), this);
  // Without an ID the service is new: only the type choices are filled, and name, code and rate
  // are not set from the service.
  if (FService.ID().isEmpty()) {
    FillLookupComboBox(FServiceTypes.get(), cbbServiceType);
  } else {
    edtName->setText(FService.Name());
    edtCode->setText(FService.Code());
    // By ID: a renamed entry shows its current name, a deleted one the empty choice.
    FillLookupComboBox(FServiceTypes.get(), cbbServiceType, FService.ServiceTypeID());
    edtRate->setValue(FService.Rate());
  }
  // Sets OK's state for the loaded name, so a new service starts with OK disabled.
  UpdateOKButton();

  // Connected after loading, so setting the name above does not trigger it; the call just before
  // covers the starting state.
  connect(edtName, &QLineEdit::textChanged, this, &TServiceEditForm::UpdateOKButton);
  connect(btnServiceType, &QPushButton::clicked, this, &TServiceEditForm::ServiceTypeClick);
  connect(btnOK, &QPushButton::clicked, this, &TServiceEditForm::OKClick);
  // Esc reaches QDialog::reject as well.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

TServiceEditForm::~TServiceEditForm() = default;

// The dialog lives on the stack for the modal run; in this code accept() is called only from
// OKClick after a successful save.
bool TServiceEditForm::Execute(TService& service, QWidget* parent) {
  TServiceEditForm form(service, parent);
  return form.exec() == QDialog::Accepted;
}

void TServiceEditForm::ApplyCaptions() {
  // The title says add or edit by whether the service has an ID yet.
  setWindowTitle(FService.ID().isEmpty() ? GetCaption(QStringLiteral("ServiceAdd"), QStringLiteral("Add Service"))
                                         : GetCaption(QStringLiteral("ServiceEdit"), QStringLiteral("Edit Service")));
  lblName->setText(GetControlCaption(lblName, QStringLiteral("Service Name *")));
  lblCode->setText(GetControlCaption(lblCode, QStringLiteral("Code")));
  lblServiceType->setText(GetControlCaption(lblServiceType, QStringLiteral("Type")));
  lblRate->setText(GetControlCaption(lblRate, QStringLiteral("Rate")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

// The name is checked and stored as typed: blanks count, so "Laundry " is another
// name than "Laundry".
void TServiceEditForm::UpdateOKButton() { btnOK->setEnabled(!edtName->text().isEmpty()); }

// After the lookup editor closes, the type list is read again and the combo box refilled, so
// changes made there show at once.
void TServiceEditForm::ServiceTypeClick() {
  const QString typeName = FrameManager->LookupTypeName(kServiceType);
  ShowLookupEditor(kServiceType, typeName, typeName, this);
  ReloadLookupComboBox(FServiceTypes.get(), kServiceType, cbbServiceType);
}

void TServiceEditForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  const QString name = edtName->text();
  // The same rule as UpdateOKButton: no save without a name.
  if (name.isEmpty()) return;
  double rate = 0;
  // Entry fails when the typed text is not a valid amount; the field is refused with a hint and
  // the dialog stays open.
  if (!edtRate->Entry(&rate)) {
    RefuseAmount(edtRate, GetCaption(QStringLiteral("RateInvalid"),
                                     QStringLiteral("Please enter the rate as an amount, for example 12.50.")));
    return;
  }
  // The service's own ID goes along, so keeping a service's own name is not a clash; a true result
  // from RefuseName means the name was refused and the dialog stays open.
  if (RefuseName(FrameManager->ServiceNameExists(FService.ID(), name),
                 GetCaption(QStringLiteral("ServiceExist"), QStringLiteral("This service exist")), edtName, this))
    return;
  // The old values are kept so a failed save can put the service back as it was.
  TService before;
  before.Assign(FService);
  FService.SetName(name);
  FService.SetCode(edtCode->text());
  // Both the type's text as shown and the ID looked up for that text are stored.
  FService.SetServiceType(cbbServiceType->currentText());
  FService.SetServiceTypeID(GetLookupID(FServiceTypes.get(), cbbServiceType->currentText()));
  FService.SetRate(rate);
  if (SayIfNotStored(
          FrameManager->SaveService(&FService),
          GetCaption(QStringLiteral("SaveFailed"), QStringLiteral("The service could not be saved, please try again.")),
          this)) {
    // Not stored: the caller must not take the service for saved.
    FService.Assign(before);
    return;
  }
  // Only a successful save closes the dialog as Accepted, which Execute reports as true.
  accept();
}
