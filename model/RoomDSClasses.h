#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"


// One sellable room (table Room). ID is empty until it is stored. RoomType, the three
// capacities, the bed type and the smoking flag are copies of its type's values, kept
// equal to them by the frame manager's saves.
class TRoom {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, Name)
  VM_FIELD(QString, Code)
  VM_FIELD(QString, RoomNo)
  VM_FIELD(QString, RoomTypeID)
  VM_FIELD(QString, RoomType)
  VM_FIELD(int, AdultNum)
  VM_FIELD(int, ChildNum)
  VM_FIELD(int, InfantNum)
  VM_FIELD(QString, BedTypeID)
  VM_FIELD(QString, BedType)
  VM_FIELD(int, CanSmoking)  // 1 allowed, 0 not
  VM_FIELD(int, IsDelete)

 public:
  void Assign(const TRoom& source);
};

class TRoomList : public TOwningList<TRoom> {};

// Grid model of the rooms: colName, colCode, colRoomNo, colRoomType, colAdultNum,
// colChildrenNum, colInfantNum, colBedType, colCanSmoking (a tick box).
class TRoomDataSource : public TListDataSource<TRoom> {
 public:
  explicit TRoomDataSource(TRoomList* list, QObject* parent = nullptr);
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
