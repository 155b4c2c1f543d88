#pragma once
#include <QDate>
#include <QString>
#include <vector>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"


// One room-night of a reservation (table RoomOccupation): the night starting on
// OccupationDate and its rate. The store fills ReservationID, ReservationStatus, the
// guest copy and IsDelete; IsDelete is 1 while the stay no longer holds the room.
class TRoomOccupation {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, RoomID)
  VM_FIELD(QString, RoomTypeID)
  VM_FIELD(QString, ReservationID)
  VM_FIELD(int, ReservationStatus)
  VM_FIELD(QString, GuestID)
  VM_FIELD(QString, GuestName)
  VM_FIELD(QString, OccupationDate)
  VM_FIELD(double, Rate)
  VM_FIELD(int, IsDelete)

 public:
};

class TRoomOccupationList : public TOwningList<TRoomOccupation> {};

// Grid model of room-nights: the night and its rate.
class TRoomOccupationDataSource : public TListDataSource<TRoomOccupation> {
 public:
  explicit TRoomOccupationDataSource(TRoomOccupationList* list, QObject* parent = nullptr);
};

// Replaces the content of list with one room-night per night from checkIn up to, not
// including, checkOut (none when checkOut is not after checkIn): night i is dated
// checkIn + i and priced nightlyRates[i] (0 when the rates run short).
void BuildRoomNights(const QDate& checkIn, const QDate& checkOut, const QString& roomID,
                     const QString& roomTypeID, const std::vector<double>& nightlyRates,
                     TRoomOccupationList* list);
