#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"


// One room type (table RoomType): the party a room of the kind holds, its bed type and
// whether smoking is allowed. ID is empty until it is stored; BedType is the lookup
// entry's name as it was when the type was saved.
class TRoomType {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, Name)
  VM_FIELD(QString, Code)
  VM_FIELD(int, AdultNum)
  VM_FIELD(int, ChildNum)
  VM_FIELD(int, InfantNum)
  VM_FIELD(QString, BedTypeID)
  VM_FIELD(QString, BedType)
  VM_FIELD(int, CanSmoking)  // 1 allowed, 0 not
  VM_FIELD(int, IsDelete)

 public:
  void Assign(const TRoomType& source);
};

// The look-ups scan in list order and compare exactly (case-sensitive).
class TRoomTypeList : public TOwningList<TRoomType> {
 public:
  // Name of the first type with that ID, or empty.
  QString GetNameByID(const QString& id) const;
  // ID of the first type with that name, or empty.
  QString GetIDByName(const QString& name) const;
  // The first type with that name (owned by the list), or nullptr.
  TRoomType* FindByName(const QString& name) const;
};

// Grid model of the room types: colName, colCode, colAdultNum, colChildrenNum,
// colInfantNum, colBedType (the stored name), colCanSmoking (a tick box).
class TRoomTypeDataSource : public TListDataSource<TRoomType> {
 public:
  explicit TRoomTypeDataSource(TRoomTypeList* list, QObject* parent = nullptr);
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
