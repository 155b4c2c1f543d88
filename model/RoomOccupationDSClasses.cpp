/*
 * Builds the room-night grid model, and fills a room-night list for a stay with one record per
 * night and its rate, which the store then completes.
 */
#include "model/RoomOccupationDSClasses.h"

#include "model/TableGrid.h"
#include "model/Tables.h"
#include "model/ValueUtils.h"


TRoomOccupationDataSource::TRoomOccupationDataSource(TRoomOccupationList* list,
                                                     QObject* parent)
    : TListDataSource<TRoomOccupation>(list, GridColumns(RoomOccupationTable()), parent) {}

void BuildRoomNights(const QDate& checkIn, const QDate& checkOut, const QString& roomID,
                     const QString& roomTypeID, const std::vector<double>& nightlyRates,
                     TRoomOccupationList* list) {
  list->Clear();
  // daysTo is negative when checkOut precedes checkIn, so the loop adds nothing; a check-in on the
  // 1st and check-out on the 4th gives 3 nights.
  const qint64 nights = checkIn.daysTo(checkOut);
  for (qint64 i = 0; i < nights; ++i) {
    auto night = std::make_unique<TRoomOccupation>();
    night->SetRoomID(roomID);
    night->SetRoomTypeID(roomTypeID);
    night->SetOccupationDate(DateToStr(checkIn.addDays(i)));
    if (static_cast<size_t>(i) < nightlyRates.size()) night->SetRate(nightlyRates[i]);
    list->Add(std::move(night));
  }
}
