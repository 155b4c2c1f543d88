/*
 * Rooms list section built on TRecordSectionForm. This file supplies the captions, one name filter
 * field, the room dialog as editor, and the FrameManager calls the base uses to search rooms,
 * delete them and load or save their descriptions.
 */
#include "ui/rooms/RoomSectionFrm.h"

#include <QLabel>
#include <QLineEdit>

#include "data/FrameManagerClasses.h"
#include "ui/rooms/RoomEditFrm.h"

namespace {
// The texts are positional: the strings fill TListSectionTexts in order, ending with the nine list
// column captions.
TListSectionTexts RoomTexts() {
  return {QStringLiteral("Room/Bed"),
          QStringLiteral("Room/Bed"),
          QStringLiteral("&Delete"),
          QStringLiteral("RoomTotal"),
          QStringLiteral("RoomDelete"),
          QStringLiteral("Are you sure you want to delete this room?"),
          {QStringLiteral("Name"), QStringLiteral("Code"), QStringLiteral("Room No."), QStringLiteral("Room Type"),
           QStringLiteral("Max Adult No."), QStringLiteral("Max Child No."), QStringLiteral("Max Infant No."),
           QStringLiteral("Bed Type"), QStringLiteral("Can Smoking")}};
}
}  // namespace

TRoomSectionForm::TRoomSectionForm(QWidget* parent)
    : TRecordSectionForm(QStringLiteral("RoomSectionForm"), RoomTexts(), parent) {
  // The filter field is added before Initialize runs.
  edtName = AddFilterField(QStringLiteral("lblName"), QStringLiteral("edtName"));
  Initialize();
}

void TRoomSectionForm::ApplyCaptions() {
  TListSectionForm::ApplyCaptions();
  FilterLabel(QStringLiteral("lblName"))->setText(GetCaption(QStringLiteral("lblName"), QStringLiteral("&Room/Bed")));
}

// The filter text goes to SearchRooms exactly as typed.
TResult TRoomSectionForm::SearchRecords() { return FrameManager->SearchRooms(List(), edtName->text()); }

bool TRoomSectionForm::ExecuteEditor(TRoom& room) { return TRoomEditForm::Execute(room, this); }

TResult TRoomSectionForm::DeleteRecord(const QString& id) { return FrameManager->DeleteRoom(id); }

QString TRoomSectionForm::LoadDescription(const QString& id) { return FrameManager->GetRoomDescription(id); }

TResult TRoomSectionForm::SaveDescription(const QString& id, const QString& text) {
  return FrameManager->SaveRoomDescription(id, text);
}
