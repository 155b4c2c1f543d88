/*
 * Collects an out-of-order period for one room and stores it through FrameManager. The constructor
 * builds the From, To and Reason fields and ties From and To together so that OK is enabled only
 * for a period of at least one night. OKClick commits any typed dates and checks the acting right.
 * It then calls SetRoomOutOfOrder and either closes the dialog or explains the refusal while the
 * dialog stays open.
 */
#include "ui/rooms/OutOfOrderEditFrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/FrameManagerClasses.h"
#include "data/engine/FailureUtils.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"

TOutOfOrderEditForm::TOutOfOrderEditForm(const QString& roomID, const QString& roomName, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("OutOfOrderEditForm"), parent), FRoomID(roomID), FRoomName(roomName) {
  QVBoxLayout* layout = nullptr;
  QGridLayout* grid = CreateFieldPanel(&layout, &pnlFields);
  edtFrom = new TDateField(pnlFields);
  edtFrom->setObjectName(QStringLiteral("edtFrom"));
  // The defaults make a one-night period, out today and back in service tomorrow, so OK starts
  // enabled.
  edtFrom->SetDate(QDate::currentDate());
  edtTo = new TDateField(pnlFields);
  edtTo->setObjectName(QStringLiteral("edtTo"));
  edtTo->SetDate(QDate::currentDate().addDays(1));
  edtReason = new QLineEdit(pnlFields);
  edtReason->setObjectName(QStringLiteral("edtReason"));
  edtReason->setMinimumWidth(260);
  lblFrom = AddFieldLabel(grid, "lblFrom", edtFrom, 0);
  grid->addWidget(edtFrom, 0, 1);
  lblTo = AddFieldLabel(grid, "lblTo", edtTo, 1);
  grid->addWidget(edtTo, 1, 1);
  lblReason = AddFieldLabel(grid, "lblReason", edtReason, 2);
  grid->addWidget(edtReason, 2, 1);
  layout->addWidget(pnlFields);
  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  setTabOrder(edtFrom, edtTo);
  setTabOrder(edtTo, edtReason);
  setTabOrder(edtReason, btnOK);
  setTabOrder(btnOK, btnCancel);

  ApplyCaptions();
  BoldRequiredLabels(pnlFields);
  LimitTextLength(pnlFields);
  // Moving From pushes To forward rather than disabling OK. With To on the 9th, choosing From the
  // 12th sets To to the 13th; an invalid From changes nothing.
  connect(edtFrom, &TDateField::DateChanged, this, [this](const QDate& from) {
    // The period keeps at least one night.
    if (from.isValid() && (!edtTo->Date().isValid() || edtTo->Date() <= from)) edtTo->SetDate(from.addDays(1));
    UpdateOK();
  });
  // To is not corrected when it is edited: a To on or before From only disables OK.
  connect(edtTo, &TDateField::DateChanged, this, &TOutOfOrderEditForm::UpdateOK);
  connect(btnOK, &QPushButton::clicked, this, &TOutOfOrderEditForm::OKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  UpdateOK();
  FixSizeAndCentre();
}

bool TOutOfOrderEditForm::Execute(const QString& roomID, const QString& roomName, QWidget* parent) {
  TOutOfOrderEditForm form(roomID, roomName, parent);
  return form.exec() == QDialog::Accepted;
}

void TOutOfOrderEditForm::ApplyCaptions() {
  setWindowTitle(GetCaption(QStringLiteral("Title"), QStringLiteral("Room %1 out of order")).arg(FRoomName));
  lblFrom->setText(GetControlCaption(lblFrom, QStringLiteral("&From *")));
  lblTo->setText(GetControlCaption(lblTo, QStringLiteral("Back in &service on *")));
  lblReason->setText(GetControlCaption(lblReason, QStringLiteral("&Reason")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

void TOutOfOrderEditForm::UpdateOK() {
  btnOK->setEnabled(edtFrom->Date().isValid() && edtTo->Date().isValid() && edtTo->Date() > edtFrom->Date());
}

void TOutOfOrderEditForm::OKClick() {
  // Commits text still being typed, so the dates that are checked and stored are the ones on
  // screen. Committing may change the dates and, through the connections in the constructor, OK's
  // state.
  edtFrom->FinishEntry();
  edtTo->FinishEntry();
  // OK's enabled state serves as the period check after the commit above. The acting right is
  // checked here because it may have been withdrawn since the dialog opened.
  if (!btnOK->isEnabled() || !ActingRightHeld(this)) return;
  TStoreRefusal refusal;
  const TResult stored =
      FrameManager->SetRoomOutOfOrder(FRoomID, edtFrom->Date(), edtTo->Date(), edtReason->text(), &refusal);
  if (stored) {
    accept();
    return;
  }
  // When a stay holds the room, the message names that room and night so the user knows which stay
  // to move. Any other failure shows the generic message together with the cause carried by the
  // result.
  if (refusal.Kind == TStoreRefusal::RoomTaken)
    ShowInfo(GetCaption(QStringLiteral("RoomBooked"),
                        QStringLiteral("Room %1 is booked on the night of %2: move that stay to another room first."))
                 .arg(refusal.Room, refusal.Night),
             this);
  else
    ShowInfo(WithCause(GetCaption(QStringLiteral("NotSaved"), QStringLiteral("The period could not be saved.")),
                       stored.Why()),
             this);
}
