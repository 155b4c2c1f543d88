/*
 * Adds or edits one room rate, writing into the TRoomRate the caller passes. The constructor loads
 * the live room types and the rate type lookup list and preselects the rate's room type. For a
 * stored rate it also locks that type and fills in the name, rate type and availability. The
 * button beside the rate type opens the lookup editor and then reloads the list. OKClick checks
 * the acting right, fills the rate from the fields and saves it, restoring the earlier values when
 * the save fails.
 */
#include "ui/rooms/RoomRateEditFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/LookupDSClasses.h"
#include "model/RoomRateDSClasses.h"
#include "model/RoomTypeDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/settings/LookupUtils.h"

namespace {
// The lookup list number used for rate types, both to load the choices and to open their editor.
constexpr int kRoomRateType = 9;
}  // namespace

TRoomRateEditForm::TRoomRateEditForm(TRoomRate& roomRate, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("RoomRateEditForm"), parent),
      FRoomRate(roomRate),
      FRoomTypes(std::make_unique<TRoomTypeList>()),
      FRateTypes(std::make_unique<TLookupList>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(12);

  pnlFields = new QWidget(this);
  pnlFields->setObjectName(QStringLiteral("pnlFields"));
  auto* grid = new QGridLayout(pnlFields);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  // Column 1, which holds the fields, takes all spare width when the dialog grows.
  grid->setColumnStretch(1, 1);
  auto label = [&](const char* name, QWidget* buddy, int row) {
    auto* result = new QLabel(pnlFields);
    result->setObjectName(QLatin1String(name));
    result->setBuddy(buddy);
    grid->addWidget(result, row, 0);
    return result;
  };
  cbbRoomType = new QComboBox(pnlFields);
  cbbRoomType->setObjectName(QStringLiteral("cbbRoomType"));
  cbbRoomType->setMinimumWidth(260);
  edtName = new QLineEdit(pnlFields);
  edtName->setObjectName(QStringLiteral("edtName"));
  cbbRateType = new QComboBox(pnlFields);
  cbbRateType->setObjectName(QStringLiteral("cbbRateType"));
  btnRateType = new QPushButton(QStringLiteral("..."), pnlFields);
  btnRateType->setObjectName(QStringLiteral("btnRateType"));
  // The width is the text width of the three dots plus 18 pixels, so the button stays narrow
  // beside the rate type list.
  btnRateType->setFixedWidth(btnRateType->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
  // With autoDefault off, the button does not become the default when it has focus, so Enter still
  // goes to the dialog's default button.
  btnRateType->setAutoDefault(false);
  chkStatus = new QCheckBox(pnlFields);
  chkStatus->setObjectName(QStringLiteral("chkStatus"));
  lblRoomType = label("lblRoomType", cbbRoomType, 0);
  lblName = label("lblName", edtName, 1);
  lblRateType = label("lblRateType", cbbRateType, 2);
  grid->addWidget(cbbRoomType, 0, 1);
  grid->addWidget(edtName, 1, 1);
  auto* typeRow = new QHBoxLayout;
  typeRow->setSpacing(4);
  typeRow->addWidget(cbbRateType, 1);
  typeRow->addWidget(btnRateType);
  grid->addLayout(typeRow, 2, 1);
  grid->addWidget(chkStatus, 3, 1);
  layout->addWidget(pnlFields);

  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  ApplyCaptions();
  BoldRequiredLabels(pnlFields);
  LimitTextLength(pnlFields);

  TResult read = FrameManager->SearchRoomTypes(FRoomTypes.get(), QString());
  for (int i = 0; i < FRoomTypes->Count(); ++i) cbbRoomType->addItem(FRoomTypes->Items(i)->Name());
  read &= FrameManager->LoadLookupList(FRateTypes.get(), kRoomRateType);
  SayIfNotRead(read, this);
  // A new rate starts available; for a stored rate this is replaced by its Status below.
  chkStatus->setChecked(true);
  // The room type's current name; none selected when the type is gone.
  cbbRoomType->setCurrentIndex(cbbRoomType->findText(FRoomTypes->GetNameByID(FRoomRate.RoomTypeID())));
  // A new rate may still choose its room type. A stored rate shows its type read-only, and OKClick
  // never changes that type either.
  if (FRoomRate.ID().isEmpty()) {
    FillLookupComboBox(FRateTypes.get(), cbbRateType);
  } else {
    SetFieldReadOnly(cbbRoomType, true);
    edtName->setText(FRoomRate.Name());
    FillLookupComboBox(FRateTypes.get(), cbbRateType, FRoomRate.RateTypeID());
    // Only a Status of 1 counts as available.
    chkStatus->setChecked(FRoomRate.Status() == 1);
  }
  UpdateOKButton();

  connect(edtName, &QLineEdit::textChanged, this, &TRoomRateEditForm::UpdateOKButton);
  // Watches the text rather than the index, because UpdateOKButton tests currentText.
  connect(cbbRoomType, &QComboBox::currentTextChanged, this, &TRoomRateEditForm::UpdateOKButton);
  connect(btnRateType, &QPushButton::clicked, this, &TRoomRateEditForm::RateTypeClick);
  connect(btnOK, &QPushButton::clicked, this, &TRoomRateEditForm::OKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

TRoomRateEditForm::~TRoomRateEditForm() = default;

bool TRoomRateEditForm::Execute(TRoomRate& roomRate, QWidget* parent) {
  TRoomRateEditForm form(roomRate, parent);
  return form.exec() == QDialog::Accepted;
}

void TRoomRateEditForm::ApplyCaptions() {
  setWindowTitle(FRoomRate.ID().isEmpty()
                     ? GetCaption(QStringLiteral("RoomRateAdd"), QStringLiteral("Add Room Rate"))
                     : GetCaption(QStringLiteral("RoomRateEdit"), QStringLiteral("Edit Room Rate")));
  lblRoomType->setText(GetControlCaption(lblRoomType, QStringLiteral("Room Type *")));
  lblName->setText(GetControlCaption(lblName, QStringLiteral("Rate Name *")));
  lblRateType->setText(GetControlCaption(lblRateType, QStringLiteral("Rate Type")));
  chkStatus->setText(GetControlCaption(chkStatus, QStringLiteral("&Available")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

// The name is stored as typed: blanks count.
void TRoomRateEditForm::UpdateOKButton() {
  btnOK->setEnabled(!edtName->text().isEmpty() && !cbbRoomType->currentText().isEmpty());
}

void TRoomRateEditForm::RateTypeClick() {
  const QString typeName = FrameManager->LookupTypeName(kRoomRateType);
  ShowLookupEditor(kRoomRateType, typeName, typeName, this);
  // The reload after the editor makes rate types changed there appear in the list.
  ReloadLookupComboBox(FRateTypes.get(), kRoomRateType, cbbRateType);
}

void TRoomRateEditForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  const QString name = edtName->text();
  // The room type ID is looked up from the shown name. When that gives an empty ID, or the name is
  // empty, nothing is stored.
  const QString roomTypeID = FRoomTypes->GetIDByName(cbbRoomType->currentText());
  if (name.isEmpty() || roomTypeID.isEmpty()) return;
  TRoomRate before;
  before.Assign(FRoomRate);
  // A stored rate keeps its room type: its plan rows carry that type.
  if (FRoomRate.ID().isEmpty()) FRoomRate.SetRoomTypeID(roomTypeID);
  // The type name is taken fresh from the loaded list by ID, so a stored rate carries its type's
  // current name even though its ID does not change.
  FRoomRate.SetRoomType(FRoomTypes->GetNameByID(FRoomRate.RoomTypeID()));
  FRoomRate.SetName(name);
  FRoomRate.SetRateType(cbbRateType->currentText());
  FRoomRate.SetRateTypeID(GetLookupID(FRateTypes.get(), cbbRateType->currentText()));
  // Status is stored as 1 for available and 0 otherwise.
  FRoomRate.SetStatus(chkStatus->isChecked() ? 1 : 0);
  if (SayIfNotStored(FrameManager->SaveRoomRate(&FRoomRate),
                     GetCaption(QStringLiteral("SaveFailed"),
                                QStringLiteral("The room rate could not be saved, please try again.")),
                     this)) {
    // Restores every field set above, so the caller's rate is as it was before OK.
    FRoomRate.Assign(before);
    return;
  }
  accept();
}
