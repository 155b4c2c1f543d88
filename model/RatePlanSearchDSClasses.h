#pragma once
#include <QString>
#include <QStringList>

#include "model/ListClasses.h"
#include "model/RecordField.h"

// One room rate whose plan prices every night of a searched stay: the working record
// of the availability search. Rates holds one amount per night, first night first,
// each written with FloatToSQL ("85.50").
class TRatePlanSearch {
  VM_FIELD(QString, RoomRateID)
  VM_FIELD(QString, RoomRate)
  VM_FIELD(QString, RoomTypeID)
  VM_FIELD(QStringList, Rates)

 public:
  void Assign(const TRatePlanSearch& source);
  void AddRate(const QString& amount) { FRates.append(amount); }
};

class TRatePlanSearchList : public TOwningList<TRatePlanSearch> {
 public:
  // Clears target, then appends a copy of every search of the room type, in list
  // order; target owns the copies.
  void CopyByRoomType(TRatePlanSearchList* target, const QString& roomTypeID) const;
};
