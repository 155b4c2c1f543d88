// Frame manager operation of the desk's day: who arrives, who is in house and who is
// due out on one day.
#include <QDate>
#include <algorithm>

#include "data/FrameManagerClasses.h"
#include "data/FrontDeskDay.h"
#include "data/SQLUtils.h"
#include "data/engine/MainDM.h"
#include "model/ReservationDSClasses.h"
#include "model/SortUtils.h"

namespace {

// Parses the leading yyyy-mm-dd of a stored date or date-time text; anything else gives an invalid
// QDate, which the callers treat as no date.
QDate DayOf(const QString& text) { return QDate::fromString(text.left(10), Qt::ISODate); }

// Orders by NaturalCompare on Room, then by guest name ignoring case; stable, so rows still tied
// keep the order the reads gave them.
void SortByRoom(std::vector<TTodayRow>* rows) {
  std::stable_sort(rows->begin(), rows->end(), [](const TTodayRow& a, const TTodayRow& b) {
    const int room = NaturalCompare(a.Room, b.Room);
    if (room != 0) return room < 0;
    return a.GuestName.compare(b.GuestName, Qt::CaseInsensitive) < 0;
  });
}

}  // namespace

// All three lists are emptied before anything else, so a caller sees empty lists, never stale
// ones, on every failure.
TResult TFrameManager::GetTodayLists(const QDate& day, TTodayLists* lists) {
  lists->Day = day;
  lists->Arrivals.clear();
  lists->InHouse.clear();
  lists->Departures.clear();
  if (!day.isValid()) return TResult::Failure(QStringLiteral("No day given"));
  // Two reads that stay small in a hotel of many years: the guests checked in (by
  // status), and the stays not yet arrived that hold a room-night on the day (by the
  // room-nights' date).
  const QString columns = QStringLiteral(
      "Select ID, Code, Status, GuestName, Room, CheckInDate, CheckOutDate, AdultNum, ChildNum, Total, Balance "
      "From Reservation Where IsDelete = 0 ");
  // Both reads share the same eleven columns, so the loop below reads fields 0 to 10 the same way
  // for each.
  const QString statements[] = {
      columns + FormatSQL("And Status = %d And CheckInDate <= #%s# ", {rsCheckIn, DateRangeEnd(day)}),
      columns + FormatSQL("And (Status = %d Or Status = %d Or Status = %d) And ID In (Select ReservationID From "
                          "RoomOccupation Where OccupationDate >= #%s# And OccupationDate <= #%s# And IsDelete = 0 "
                          "And (ReservationStatus = %d Or ReservationStatus = %d Or ReservationStatus = %d)) ",
                          {rsNew, rsModify, rsConfirmed, DateRangeStart(day), DateRangeEnd(day), rsNew, rsModify,
                           rsConfirmed})};
  try {
    for (const QString& statement : statements) {
      // The first read may already have filled the lists, so a failed second read clears them
      // rather than hand back half a day.
      if (!OpenQuery(statement)) {
        lists->Arrivals.clear();
        lists->InHouse.clear();
        lists->Departures.clear();
        return ReadFailed();
      }
      for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
        TTodayRow row;
        row.ReservationID = FMainQuery->Fields(0).AsString();
        row.Code = FMainQuery->Fields(1).AsString();
        row.Status = FMainQuery->Fields(2).AsInteger();
        row.GuestName = FMainQuery->Fields(3).AsString();
        row.Room = FMainQuery->Fields(4).AsString();
        row.CheckIn = DayOf(FMainQuery->Fields(5).AsString());
        row.CheckOut = DayOf(FMainQuery->Fields(6).AsString());
        row.Adults = FMainQuery->Fields(7).AsInteger();
        row.Children = FMainQuery->Fields(8).AsInteger();
        row.Total = FMainQuery->Fields(9).AsFloat();
        row.Balance = FMainQuery->Fields(10).AsFloat();
        // Counted from the day and never below zero: a check-out three days after the day gives 3,
        // one on or before the day gives 0.
        row.NightsLeft = row.CheckOut.isValid() ? static_cast<int>(std::max<qint64>(0, day.daysTo(row.CheckOut))) : 0;
        // The first read selects only checked-in rows, so any other status comes from the second
        // read and is an arrival.
        if (row.Status != rsCheckIn) {
          lists->Arrivals.push_back(row);
          continue;
        }
        // A checked-in row due out goes in both Departures and InHouse, which is why the first
        // gets a copy and only the second takes the moved row.
        const bool dueOut = row.CheckOut.isValid() && row.CheckOut <= day;
        if (dueOut) lists->Departures.push_back(row);
        lists->InHouse.push_back(std::move(row));
      }
    }
    FMainQuery->Close();
  } catch (const EDatabaseError&) {
    lists->Arrivals.clear();
    lists->InHouse.clear();
    lists->Departures.clear();
    return ReadFailed();
  }
  SortByRoom(&lists->Arrivals);
  SortByRoom(&lists->InHouse);
  SortByRoom(&lists->Departures);
  return TResult();
}
