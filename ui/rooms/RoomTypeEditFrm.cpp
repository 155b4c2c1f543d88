/*
 * Dialog that adds a room type or changes a stored one, the two told apart by an empty ID. The
 * constructor lays out the fields, loads the bed-type lookup list, and fills the fields either
 * from the type or with defaults. OKClick checks the acting right and the name, writes the fields
 * into the bound TRoomType and stores it with SaveRoomType, which also yields a rack rate ID. On
 * failure the type is restored and the dialog stays open. Execute runs the dialog modally and
 * returns that ID only when the type was stored.
 */
#include "ui/rooms/RoomTypeEditFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <iterator>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/LookupDSClasses.h"
#include "model/RoomTypeDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/settings/LookupUtils.h"

namespace {
// Lookup kind of the bed types. Loading, naming and editing the list all pass this same value, so
// they work on one list.
constexpr int kBedType = 4;
// Upper bound of each person-count field.
constexpr int kMaxPersons = 1000;

// The minimum differs per field: 1 for adults, 0 for children and infants.
QSpinBox* NumberField(const char* name, int minimum, QWidget* parent) {
  auto* field = new QSpinBox(parent);
  field->setObjectName(QLatin1String(name));
  field->setRange(minimum, kMaxPersons);
  field->setAlignment(Qt::AlignRight);
  field->setMinimumWidth(90);
  return field;
}
}  // namespace

TRoomTypeEditForm::TRoomTypeEditForm(TRoomType& roomType, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("RoomTypeEditForm"), parent),
      FRoomType(roomType),
      FBedTypes(std::make_unique<TLookupList>()) {
  QVBoxLayout* layout = nullptr;
  QGridLayout* grid = CreateFieldPanel(&layout, &pnlFields);
  auto label = [grid](const char* name, QWidget* buddy, int row) { return AddFieldLabel(grid, name, buddy, row); };
  edtName = new QLineEdit(pnlFields);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setMinimumWidth(260);
  edtCode = new QLineEdit(pnlFields);
  edtCode->setObjectName(QStringLiteral("edtCode"));
  cbbBedType = new QComboBox(pnlFields);
  cbbBedType->setObjectName(QStringLiteral("cbbBedType"));
  btnBedType = new QPushButton(QStringLiteral("..."), pnlFields);
  btnBedType->setObjectName(QStringLiteral("btnBedType"));
  // Sized to its three dots plus padding. autoDefault is off so the button does not become the
  // default when focused, and Enter does not open the bed type editor.
  btnBedType->setFixedWidth(btnBedType->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
  btnBedType->setAutoDefault(false);
  edtAdultNum = NumberField("edtAdultNum", 1, pnlFields);
  edtChildNum = NumberField("edtChildNum", 0, pnlFields);
  edtInfantNum = NumberField("edtInfantNum", 0, pnlFields);
  edtCanSmoking = new QCheckBox(pnlFields);
  edtCanSmoking->setObjectName(QStringLiteral("edtCanSmoking"));
  lblName = label("lblName", edtName, 0);
  lblCode = label("lblCode", edtCode, 1);
  lblBedType = label("lblBedType", cbbBedType, 2);
  lblAdultNum = label("lblAdultNum", edtAdultNum, 3);
  lblChildNum = label("lblChildNum", edtChildNum, 4);
  lblInfantNum = label("lblInfantNum", edtInfantNum, 5);
  lblCanSmoking = label("lblCanSmoking", edtCanSmoking, 6);
  grid->addWidget(edtName, 0, 1);
  grid->addWidget(edtCode, 1, 1);
  auto* typeRow = new QHBoxLayout;
  typeRow->setSpacing(4);
  typeRow->addWidget(cbbBedType, 1);
  typeRow->addWidget(btnBedType);
  grid->addLayout(typeRow, 2, 1);
  grid->addWidget(edtAdultNum, 3, 1, Qt::AlignLeft);
  grid->addWidget(edtChildNum, 4, 1, Qt::AlignLeft);
  grid->addWidget(edtInfantNum, 5, 1, Qt::AlignLeft);
  grid->addWidget(edtCanSmoking, 6, 1);
  layout->addWidget(pnlFields);

  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  QWidget* const tabOrder[] = {edtName,     edtCode,      cbbBedType,    btnBedType, edtAdultNum,
                               edtChildNum, edtInfantNum, edtCanSmoking, btnOK,      btnCancel};
  // Links the array pairwise, so Tab moves through the ten widgets in the listed order.
  for (size_t i = 1; i < std::size(tabOrder); ++i)
    setTabOrder(tabOrder[i - 1], tabOrder[i]);

  ApplyCaptions();
  BoldRequiredLabels(pnlFields);
  LimitTextLength(pnlFields);
  // A failed lookup read is reported, and the dialog still opens with whatever the list holds.
  SayIfNotRead(FrameManager->LoadLookupList(FBedTypes.get(), kBedType), this);
  if (FRoomType.ID().isEmpty()) {
    FillLookupComboBox(FBedTypes.get(), cbbBedType);
    // New types start with one adult, which is also the adult field's minimum.
    edtAdultNum->setValue(1);
  } else {
    edtName->setText(FRoomType.Name());
    edtCode->setText(FRoomType.Code());
    // By ID: a renamed entry shows its current name, a deleted one the empty choice.
    FillLookupComboBox(FBedTypes.get(), cbbBedType, FRoomType.BedTypeID());
    edtAdultNum->setValue(FRoomType.AdultNum());
    edtChildNum->setValue(FRoomType.ChildNum());
    edtInfantNum->setValue(FRoomType.InfantNum());
    // Only the stored value 1 checks the box.
    edtCanSmoking->setChecked(FRoomType.CanSmoking() == 1);
  }
  // The name text was set before textChanged was connected, so the OK button state is set here
  // once by hand.
  UpdateOKButton();

  connect(edtName, &QLineEdit::textChanged, this, &TRoomTypeEditForm::UpdateOKButton);
  connect(btnBedType, &QPushButton::clicked, this, &TRoomTypeEditForm::BedTypeClick);
  connect(btnOK, &QPushButton::clicked, this, &TRoomTypeEditForm::OKClick);
  // Esc reaches QDialog::reject as well.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

TRoomTypeEditForm::~TRoomTypeEditForm() = default;

bool TRoomTypeEditForm::Execute(TRoomType& roomType, QWidget* parent, QString* rackRateID) {
  TRoomTypeEditForm form(roomType, parent);
  const bool stored = form.exec() == QDialog::Accepted;
  // The rack rate ID is cleared unless the type was stored, so callers never receive a stale
  // value.
  if (rackRateID) *rackRateID = stored ? form.RackRateID() : QString();
  return stored;
}

void TRoomTypeEditForm::ApplyCaptions() {
  setWindowTitle(FRoomType.ID().isEmpty()
                     ? GetCaption(QStringLiteral("RoomTypeAdd"), QStringLiteral("Add RoomType"))
                     : GetCaption(QStringLiteral("RoomTypeEdit"), QStringLiteral("Edit RoomType")));
  lblName->setText(GetControlCaption(lblName, QStringLiteral("&Name *")));
  lblCode->setText(GetControlCaption(lblCode, QStringLiteral("Co&de")));
  lblBedType->setText(GetControlCaption(lblBedType, QStringLiteral("&Bed Type")));
  lblAdultNum->setText(GetControlCaption(lblAdultNum, QStringLiteral("Max &Adult No.")));
  lblChildNum->setText(GetControlCaption(lblChildNum, QStringLiteral("Max C&hild No.")));
  lblInfantNum->setText(GetControlCaption(lblInfantNum, QStringLiteral("Max &Infant No.")));
  lblCanSmoking->setText(GetControlCaption(lblCanSmoking, QStringLiteral("Can &Smoking")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

// The name is checked and stored as typed: blanks count.
void TRoomTypeEditForm::UpdateOKButton() { btnOK->setEnabled(!edtName->text().isEmpty()); }

void TRoomTypeEditForm::BedTypeClick() {
  const QString typeName = FrameManager->LookupTypeName(kBedType);
  ShowLookupEditor(kBedType, typeName, typeName, this);
  ReloadLookupComboBox(FBedTypes.get(), kBedType, cbbBedType);
}

void TRoomTypeEditForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  const QString name = edtName->text();
  // Checked here as well as through the button state.
  if (name.isEmpty()) return;
  // The name check is given the type's own ID. When RefuseName refuses, the dialog stays open with
  // nothing changed.
  if (RefuseName(FrameManager->RoomTypeNameExists(FRoomType.ID(), name),
                 GetCaption(QStringLiteral("RoomTypeExist"), QStringLiteral("This roomtype exists")), edtName, this))
    return;
  // The copy lets a failed store put every field of the bound type back.
  TRoomType before;
  before.Assign(FRoomType);
  FRoomType.SetName(name);
  FRoomType.SetCode(edtCode->text());
  FRoomType.SetBedType(cbbBedType->currentText());
  // The bed type is stored both as the shown text and as the ID found for that text in the loaded
  // list.
  FRoomType.SetBedTypeID(GetLookupID(FBedTypes.get(), cbbBedType->currentText()));
  // A half-typed number counts as what the field shows, kept within its range.
  for (QSpinBox* field : {edtAdultNum, edtChildNum, edtInfantNum}) ClampSpinValue(field);
  FRoomType.SetAdultNum(edtAdultNum->value());
  FRoomType.SetChildNum(edtChildNum->value());
  FRoomType.SetInfantNum(edtInfantNum->value());
  FRoomType.SetCanSmoking(edtCanSmoking->isChecked() ? 1 : 0);
  // SaveRoomType also writes FRackRateID, which Execute hands back once the dialog is accepted.
  if (SayIfNotStored(FrameManager->SaveRoomType(&FRoomType, &FRackRateID),
                     GetCaption(QStringLiteral("SaveFailed"),
                                QStringLiteral("The room type could not be saved, please try again.")),
                     this)) {
    // Not stored: the caller must not take the type for saved.
    FRoomType.Assign(before);
    return;
  }
  // The dialog is accepted only after a successful store, which is what Execute reports as true.
  accept();
}
