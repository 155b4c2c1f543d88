#pragma once
#include "model/RoomDSClasses.h"
#include "ui/framework/ListSectionFrm.h"

class QLineEdit;

// The rooms (form name "RoomSectionForm", shown as "Room/Bed"): live rooms whose name
// or room number contains the filter, added and changed in the room dialog.
class TRoomSectionForm : public TRecordSectionForm<TRoom, TRoomList, TRoomDataSource> {
 public:
  explicit TRoomSectionForm(QWidget* parent = nullptr);

  void ApplyCaptions() override;

 protected:
  TResult SearchRecords() override;
  bool ExecuteEditor(TRoom& room) override;
  TResult DeleteRecord(const QString& id) override;
  QString LoadDescription(const QString& id) override;
  TResult SaveDescription(const QString& id, const QString& text) override;

 private:
  QLineEdit* edtName;
};
