/*
 * Adds or edits one room, writing into the TRoom the caller passes. The constructor builds the
 * fields and loads the live room types and the bed type lookup list. For a new room it leaves the
 * type unchosen; for an existing room it fills every field from the room. Choosing a type runs
 * RoomTypeChanged, which copies the type's capacities, bed type and smoking flag into read-only
 * fields. OKClick checks the acting right and the name, copies the fields into the room and saves
 * it, putting the room back as it was when the save fails.
 */
#include "ui/rooms/RoomEditFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <iterator>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/LookupDSClasses.h"
#include "model/RoomDSClasses.h"
#include "model/RoomTypeDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/settings/LookupUtils.h"

namespace {
// The lookup list number that the bed type choices are loaded from.
constexpr int kBedType = 4;
// Upper bound of the three capacity fields. QSpinBox clamps, so a type value above 1000 shows as
// 1000.
constexpr int kMaxPersons = 1000;

// Builds one capacity field. Its value comes from the room type, so the spin buttons are hidden
// and the number is right-aligned.
QSpinBox* NumberField(const char* name, QWidget* parent) {
  auto* field = new QSpinBox(parent);
  field->setObjectName(QLatin1String(name));
  field->setRange(0, kMaxPersons);
  field->setAlignment(Qt::AlignRight);
  field->setButtonSymbols(QAbstractSpinBox::NoButtons);
  field->setMinimumWidth(90);
  return field;
}
}  // namespace

TRoomEditForm::TRoomEditForm(TRoom& room, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("RoomEditForm"), parent),
      FRoom(room),
      FRoomTypes(std::make_unique<TRoomTypeList>()),
      FBedTypes(std::make_unique<TLookupList>()) {
  QVBoxLayout* layout = nullptr;
  QGridLayout* grid = CreateFieldPanel(&layout, &pnlFields);
  auto label = [grid](const char* name, QWidget* buddy, int row) { return AddFieldLabel(grid, name, buddy, row); };
  edtName = new QLineEdit(pnlFields);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setMinimumWidth(260);
  edtCode = new QLineEdit(pnlFields);
  edtCode->setObjectName(QStringLiteral("edtCode"));
  edtRoomNo = new QLineEdit(pnlFields);
  edtRoomNo->setObjectName(QStringLiteral("edtRoomNo"));
  cbbRoomType = new QComboBox(pnlFields);
  cbbRoomType->setObjectName(QStringLiteral("cbbRoomType"));
  cbbBedType = new QComboBox(pnlFields);
  cbbBedType->setObjectName(QStringLiteral("cbbBedType"));
  edtAdultNum = NumberField("edtAdultNum", pnlFields);
  edtChildNum = NumberField("edtChildNum", pnlFields);
  edtInfantNum = NumberField("edtInfantNum", pnlFields);
  edtCanSmoking = new QCheckBox(pnlFields);
  edtCanSmoking->setObjectName(QStringLiteral("edtCanSmoking"));
  lblName = label("lblName", edtName, 0);
  lblCode = label("lblCode", edtCode, 1);
  lblRoomNo = label("lblRoomNo", edtRoomNo, 2);
  lblRoomType = label("lblRoomType", cbbRoomType, 3);
  lblBedType = label("lblBedType", cbbBedType, 4);
  lblAdultNum = label("lblAdultNum", edtAdultNum, 5);
  lblChildNum = label("lblChildNum", edtChildNum, 6);
  lblInfantNum = label("lblInfantNum", edtInfantNum, 7);
  lblCanSmoking = label("lblCanSmoking", edtCanSmoking, 8);
  grid->addWidget(edtName, 0, 1);
  grid->addWidget(edtCode, 1, 1);
  grid->addWidget(edtRoomNo, 2, 1);
  grid->addWidget(cbbRoomType, 3, 1);
  grid->addWidget(cbbBedType, 4, 1);
  grid->addWidget(edtAdultNum, 5, 1, Qt::AlignLeft);
  grid->addWidget(edtChildNum, 6, 1, Qt::AlignLeft);
  grid->addWidget(edtInfantNum, 7, 1, Qt::AlignLeft);
  grid->addWidget(edtCanSmoking, 8, 1);
  layout->addWidget(pnlFields);

  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  // The explicit tab chain links only the editable fields and the buttons; the read-only capacity
  // fields are not in it.
  QWidget* const tabOrder[] = {edtName, edtCode, edtRoomNo, cbbRoomType, btnOK, btnCancel};
  for (size_t i = 1; i < std::size(tabOrder); ++i)
    setTabOrder(tabOrder[i - 1], tabOrder[i]);

  ApplyCaptions();
  BoldRequiredLabels(pnlFields);
  LimitTextLength(pnlFields);
  // What the type decides is shown, not edited.
  for (QWidget* field : std::initializer_list<QWidget*>{cbbBedType, edtAdultNum, edtChildNum, edtInfantNum})
    SetFieldReadOnly(field, true);
  // The smoking flag also follows the type, so it is disabled rather than left for the user to
  // tick.
  edtCanSmoking->setEnabled(false);

  // Both loads run even if the first one fails. The results are combined with &=, so SayIfNotRead
  // reports either failure once.
  TResult read = FrameManager->SearchRoomTypes(FRoomTypes.get(), QString());
  // The combo items are type names in list order, and later lookups of the chosen type go by that
  // name through FindByName and GetIDByName.
  for (const auto& type : *FRoomTypes) cbbRoomType->addItem(type->Name());
  read &= FrameManager->LoadLookupList(FBedTypes.get(), kBedType);
  SayIfNotRead(read, this);
  // A new room gets the full bed type list and no room type, so OK stays disabled until a type is
  // picked.
  if (FRoom.ID().isEmpty()) {
    FillLookupComboBox(FBedTypes.get(), cbbBedType);
    cbbRoomType->setCurrentIndex(-1);  // the type is to be chosen
  } else {
    edtName->setText(FRoom.Name());
    edtCode->setText(FRoom.Code());
    edtRoomNo->setText(FRoom.RoomNo());
    // A type deleted since leaves the choice empty, so it must be chosen again.
    cbbRoomType->setCurrentIndex(cbbRoomType->findText(FRoomTypes->GetNameByID(FRoom.RoomTypeID()),
                                                       Qt::MatchFixedString | Qt::MatchCaseSensitive));
    FillLookupComboBox(FBedTypes.get(), cbbBedType, FRoom.BedTypeID());
    edtAdultNum->setValue(FRoom.AdultNum());
    edtChildNum->setValue(FRoom.ChildNum());
    edtInfantNum->setValue(FRoom.InfantNum());
    // CanSmoking is an integer: only 1 ticks the box, and any other value leaves it clear.
    edtCanSmoking->setChecked(FRoom.CanSmoking() == 1);
  }
  UpdateOKButton();

  connect(edtName, &QLineEdit::textChanged, this, &TRoomEditForm::UpdateOKButton);
  // The connection is made after loading, so the setCurrentIndex calls above do not run
  // RoomTypeChanged. An existing room therefore shows its own stored capacities and bed type, not
  // the type's current values.
  connect(cbbRoomType, &QComboBox::currentIndexChanged, this, &TRoomEditForm::RoomTypeChanged);
  connect(btnOK, &QPushButton::clicked, this, &TRoomEditForm::OKClick);
  // Esc reaches QDialog::reject as well.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

TRoomEditForm::~TRoomEditForm() = default;

bool TRoomEditForm::Execute(TRoom& room, QWidget* parent) {
  TRoomEditForm form(room, parent);
  return form.exec() == QDialog::Accepted;
}

void TRoomEditForm::ApplyCaptions() {
  setWindowTitle(FRoom.ID().isEmpty() ? GetCaption(QStringLiteral("RoomAdd"), QStringLiteral("Add Room"))
                                      : GetCaption(QStringLiteral("RoomEdit"), QStringLiteral("Edit Room")));
  lblName->setText(GetControlCaption(lblName, QStringLiteral("&Name *")));
  lblCode->setText(GetControlCaption(lblCode, QStringLiteral("Co&de")));
  lblRoomNo->setText(GetControlCaption(lblRoomNo, QStringLiteral("&Room No.")));
  lblRoomType->setText(GetControlCaption(lblRoomType, QStringLiteral("Room &Type *")));
  lblBedType->setText(GetControlCaption(lblBedType, QStringLiteral("Bed Type")));
  lblAdultNum->setText(GetControlCaption(lblAdultNum, QStringLiteral("Max Adult No.")));
  lblChildNum->setText(GetControlCaption(lblChildNum, QStringLiteral("Max Child No.")));
  lblInfantNum->setText(GetControlCaption(lblInfantNum, QStringLiteral("Max Infant No.")));
  lblCanSmoking->setText(GetControlCaption(lblCanSmoking, QStringLiteral("Can Smoking")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

// As for room types, the name is checked and stored as typed: blanks count.
void TRoomEditForm::UpdateOKButton() {
  btnOK->setEnabled(!edtName->text().isEmpty() && !cbbRoomType->currentText().isEmpty());
}

void TRoomEditForm::RoomTypeChanged() {
  // An empty or unknown choice changes no field and leaves the last values shown. Only
  // UpdateOKButton runs in that case.
  if (const TRoomType* type = FRoomTypes->FindByName(cbbRoomType->currentText())) {
    edtAdultNum->setValue(type->AdultNum());
    edtChildNum->setValue(type->ChildNum());
    edtInfantNum->setValue(type->InfantNum());
    // When the type's bed type is not in the list, findText gives -1 and qMax falls back to index
    // 0, the first entry.
    cbbBedType->setCurrentIndex(qMax(0, cbbBedType->findText(GetLookupName(FBedTypes.get(), type->BedTypeID()),
                                                              Qt::MatchFixedString | Qt::MatchCaseSensitive)));
    edtCanSmoking->setChecked(type->CanSmoking() == 1);
  }
  UpdateOKButton();
}

void TRoomEditForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  const QString name = edtName->text();
  const QString typeName = cbbRoomType->currentText();
  // The same conditions as UpdateOKButton, tested again before anything is written.
  if (name.isEmpty() || typeName.isEmpty()) return;
  // Passes the room's own ID together with the name. When RefuseName reports a clash, the dialog
  // stays open and the room is unchanged.
  if (RefuseName(FrameManager->RoomNameExists(FRoom.ID(), name),
                 GetCaption(QStringLiteral("RoomExist"), QStringLiteral("This room exists")), edtName, this))
    return;
  // A copy of the room taken before any setter runs, so a failed save can restore every field.
  TRoom before;
  before.Assign(FRoom);
  FRoom.SetName(name);
  FRoom.SetCode(edtCode->text());
  FRoom.SetRoomNo(edtRoomNo->text());
  FRoom.SetRoomType(typeName);
  // The type is stored as both its name and its ID, and the ID is looked up from the chosen name.
  FRoom.SetRoomTypeID(FRoomTypes->GetIDByName(typeName));
  FRoom.SetBedType(cbbBedType->currentText());
  // The bed type ID is likewise found from the name shown in the lookup list.
  FRoom.SetBedTypeID(GetLookupID(FBedTypes.get(), cbbBedType->currentText()));
  FRoom.SetAdultNum(edtAdultNum->value());
  FRoom.SetChildNum(edtChildNum->value());
  FRoom.SetInfantNum(edtInfantNum->value());
  FRoom.SetCanSmoking(edtCanSmoking->isChecked() ? 1 : 0);
  if (SayIfNotStored(
          FrameManager->SaveRoom(&FRoom),
          GetCaption(QStringLiteral("SaveFailed"), QStringLiteral("The room could not be saved, please try again.")),
          this)) {
    // Not stored (its type was deleted meanwhile, or the write failed): the caller must
    // not take the room for saved.
    FRoom.Assign(before);
    return;
  }
  accept();
}
