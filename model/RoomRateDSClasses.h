#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/RecordField.h"


// One named rate of a room type (table RoomRate). It has no price of its own: its
// prices are its rate plan. ID is empty until it is stored; RoomType and RateType are
// the names as they were when the rate was saved.
class TRoomRate {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, RoomTypeID)
  VM_FIELD(QString, RoomType)
  VM_FIELD(QString, Name)
  VM_FIELD(QString, RateTypeID)
  VM_FIELD(QString, RateType)
  VM_FIELD(int, Status)  // 1 available, 0 not
  VM_FIELD(int, IsDelete)

 public:
  void Assign(const TRoomRate& source);
};

class TRoomRateList : public TOwningList<TRoomRate> {
 public:
  // The first rate with exactly that ID (owned by the list), or nullptr.
  TRoomRate* FindByID(const QString& id) const;
  // Clears target, then appends a copy of every rate of the room type, in list order;
  // target owns the copies.
  void CopyByRoomType(TRoomRateList* target, const QString& roomTypeID) const;
};
