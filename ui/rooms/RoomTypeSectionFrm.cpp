/*
 * Lists room types through the generic record section, filtered by the name field, and sends
 * adding, changing and deleting to the room type dialog and FrameManager. Each add, change or
 * delete that succeeds ends in NotifyListener, which tells the one registered listener. Adding a
 * type can go on to the rate plan editor. That editor is a function-local static shared by every
 * section, and it stays empty until SetRatePlanEditor fills it.
 */
#include "ui/rooms/RoomTypeSectionFrm.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>

#include "data/FrameManagerClasses.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/rooms/RoomTypeEditFrm.h"

namespace {
// These are the texts the generic list section shows for room types. The last entry holds the
// seven column titles.
TListSectionTexts RoomTypeTexts() {
  return {QStringLiteral("Room Types"),
          QStringLiteral("Room Types"),
          QStringLiteral("&Delete"),
          QStringLiteral("RoomTypeTotal"),
          QStringLiteral("RoomTypeDelete"),
          QStringLiteral("Are you sure you want to delete this roomtype?"),
          {QStringLiteral("Name"), QStringLiteral("Code"), QStringLiteral("Max Adult No."),
           QStringLiteral("Max Child No."), QStringLiteral("Max Infant No."), QStringLiteral("Bed Type"),
           QStringLiteral("Can Smoking")}};
}

// Created on first use and shared by every room type section. As a std::function it tests false
// until SetRatePlanEditor assigns one.
TRatePlanEditor& RatePlanEditor() {
  static TRatePlanEditor editor;
  return editor;
}
}  // namespace

TRoomTypeSectionForm::TRoomTypeSectionForm(QWidget* parent)
    : TRecordSectionForm(QStringLiteral("RoomTypeSectionForm"), RoomTypeTexts(), parent) {
  // SearchRecords reads this filter field, so it is added before Initialize.
  edtName = AddFilterField(QStringLiteral("lblName"), QStringLiteral("edtName"));
  Initialize();
}

// Replaces the editor for every section at once. Assigning an empty function turns the rack rate
// offer off again.
void TRoomTypeSectionForm::SetRatePlanEditor(TRatePlanEditor editor) { RatePlanEditor() = std::move(editor); }

void TRoomTypeSectionForm::ApplyCaptions() {
  TListSectionForm::ApplyCaptions();
  FilterLabel(QStringLiteral("lblName"))->setText(GetCaption(QStringLiteral("lblName"), QStringLiteral("&Room Types")));
}

TResult TRoomTypeSectionForm::SearchRecords() { return FrameManager->SearchRoomTypes(List(), edtName->text()); }

QString TRoomTypeSectionForm::AddRecord() {
  TRoomType roomType;
  QString rackRateID;
  // The new type has no ID until Execute stores it and fills rackRateID. An empty return tells the
  // base that nothing was added.
  if (!TRoomTypeEditForm::Execute(roomType, this, &rackRateID)) return {};
  // This question has no caption of its own: it is shown in English in every language.
  // It is asked only where the rate plan dialog can follow it.
  if (RatePlanEditor() && !rackRateID.isEmpty() &&
      ConfirmDialog(QStringLiteral("Do you want to setup the RACK rate of this room type now?"), this)) {
    const QDate today = QDate::currentDate();
    // The rate is offered from today to the same day twelve months later.
    RatePlanEditor()(rackRateID, today, today.addMonths(12), this);
  }
  // The type is already stored here, so the listener is told even when the rate plan offer was
  // declined.
  NotifyListener();
  return roomType.ID();
}

QString TRoomTypeSectionForm::EditRecord(int row) {
  const QString id = TRecordSectionForm::EditRecord(row);
  // The base runs the dialog through ExecuteEditor. An empty ID is treated as no change, so the
  // listener is not told.
  if (!id.isEmpty()) NotifyListener();
  return id;
}

bool TRoomTypeSectionForm::ExecuteEditor(TRoomType& roomType) { return TRoomTypeEditForm::Execute(roomType, this); }

TResult TRoomTypeSectionForm::DeleteRecord(const QString& id) {
  TResult deleted = FrameManager->DeleteRoomType(id);
  // The listener is told only when the delete succeeded. The result goes back to the base as it
  // came.
  if (deleted) NotifyListener();
  return deleted;
}

QString TRoomTypeSectionForm::LoadDescription(const QString& id) { return FrameManager->GetRoomTypeDescription(id); }

TResult TRoomTypeSectionForm::SaveDescription(const QString& id, const QString& text) {
  return FrameManager->SaveRoomTypeDescription(id, text);
}

void TRoomTypeSectionForm::NotifyListener() {
  if (FListener) FListener->RoomTypesChanged();
}
