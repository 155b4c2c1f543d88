// Frame manager operation of the availability search: the rooms free over a stay
// together with the rates that price every night of it.
#include <QDate>
#include <QStringList>
#include <memory>

#include "data/FrameManagerClasses.h"
#include "data/FrameManagerRows.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/RatePlanSearchDSClasses.h"
#include "model/RoomDSClasses.h"
#include "model/RoomSelectDSClasses.h"

TResult TFrameManager::SearchAvailableRooms(TRoomSelectList& list, int adults, int children, int infants,
                                         const QDate& checkIn, const QDate& checkOut,
                                         const QString& reservationID) {
  TListUpdate<TRoomSelect> update(&list);
  list.Clear();
  // A stay without a night has nothing to price: no rate can cover it.
  if (!checkIn.isValid() || !checkOut.isValid() || checkIn.daysTo(checkOut) <= 0) return {};
  const int nights = static_cast<int>(checkIn.daysTo(checkOut));
  const QString inDate = DateToStr(checkIn);
  const QString outDate = DateToStr(checkOut);
  try {
    // Room types that hold the party.
    if (!OpenQuery(FormatSQL("Select ID From RoomType Where IsDelete = 0 And AdultNum >= %d And ChildNum >= %d "
                             "And InfantNum >= %d ",
                             {adults, children, infants})))
      return ReadFailed();
    QStringList typeTests;
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next())
      typeTests << FormatSQL("RoomTypeID = %s ", {QuotedStr(FMainQuery->FieldByName("ID").AsString())});
    if (typeTests.isEmpty()) return {};
    const QString typeCondition = typeTests.join(QStringLiteral("Or "));

    // Rooms taken on a night of the stay. A room-night blocks its room whatever room
    // type it was stored with: a room whose type changed after the booking is still
    // taken that night.
    const bool editing = !reservationID.isEmpty();
    const QString takenStatement =
        editing ? FormatSQL("Select Distinct RoomID From RoomOccupation Where IsDelete = 0 And OccupationDate >= #%s# "
                            "And OccupationDate < #%s# And ReservationID <> %s ",
                            {inDate, outDate, QuotedStr(reservationID)})
                : FormatSQL("Select Distinct RoomID From RoomOccupation Where IsDelete = 0 And OccupationDate >= #%s# "
                            "And OccupationDate < #%s# ",
                            {inDate, outDate});
    if (!OpenQuery(takenStatement)) return ReadFailed();
    QStringList roomTests;
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next())
      roomTests << FormatSQL("ID <> %s ", {QuotedStr(FMainQuery->FieldByName("RoomID").AsString())});
    // Rooms out of order, or closed on a booking site, on a night of the stay.
    if (!OpenQuery("Select Distinct RoomID From RoomOutOfOrder Where IsDelete = 0 And FromDate < ?1 And ToDate > ?2 ",
                   {outDate, inDate}))
      return ReadFailed();
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next())
      roomTests << FormatSQL("ID <> %s ", {QuotedStr(FMainQuery->FieldByName("RoomID").AsString())});

    // Free rooms, of every type: pairing drops those without a covering rate.
    TRoomList rooms;
    const QString roomStatement =
        roomTests.isEmpty() ? QStringLiteral("Select * From Room Where IsDelete = 0 ")
                            : FormatSQL("Select * From Room Where IsDelete = 0 And (%s) ",
                                        {roomTests.join(QStringLiteral("And "))});
    if (!OpenQuery(roomStatement)) return ReadFailed();
    AppendRows(FMainQuery, &rooms);

    // Rates whose plan prices every night. A rate marked not available (or deleted) is
    // not offered, whatever its plan holds.
    if (!OpenQuery(FormatSQL("Select RoomRateID, Count(RateDate) As DateCount From RatePlan Where RateDate >= #%s# "
                             "And RateDate < #%s# And (%s) And RoomRateID In (Select ID From RoomRate Where "
                             "IsDelete = 0 And Status <> 0) Group By RoomRateID ",
                             {inDate, outDate, typeCondition})))
      return ReadFailed();
    QStringList rateTests;
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
      if (FMainQuery->FieldByName("DateCount").AsInteger() != nights) continue;
      rateTests << FormatSQL("RoomRateID = %s ", {QuotedStr(FMainQuery->FieldByName("RoomRateID").AsString())});
    }
    if (rateTests.isEmpty()) return {};

    // Nightly amounts, one search per rate in ascending rate ID, amounts in date order.
    if (!OpenQuery(FormatSQL("Select * From RatePlan Where RateDate >= #%s# And RateDate < #%s# And (%s) "
                             "Order By RoomRateID, RateDate ",
                             {inDate, outDate, rateTests.join(QStringLiteral("Or "))})))
      return ReadFailed();
    TRatePlanSearchList searches;
    TRatePlanSearch* current = nullptr;
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
      const QString rateID = FMainQuery->FieldByName("RoomRateID").AsString();
      if (!current || current->RoomRateID() != rateID) {
        current = new TRatePlanSearch;
        current->SetRoomRateID(rateID);
        current->SetRoomRate(FMainQuery->FieldByName("RoomRate").AsString());
        current->SetRoomTypeID(FMainQuery->FieldByName("RoomTypeID").AsString());
        searches.Add(current);
      }
      current->AddRate(FloatToSQL(FMainQuery->FieldByName("Rate").AsFloat()));
    }

    // Pairing: each free room with every covering rate of its type.
    TRatePlanSearchList roomSearches;
    for (const auto& room : rooms) {
      searches.CopyByRoomType(&roomSearches, room->RoomTypeID());
      for (const auto& search : roomSearches) {
        auto offer = std::make_unique<TRoomSelect>();
        offer->SetRoomID(room->ID());
        offer->SetRoomName(room->Name());
        offer->SetRoomTypeID(room->RoomTypeID());
        offer->SetRoomType(room->RoomType());
        offer->SetBedType(room->BedType());
        offer->SetRoomRate(search->RoomRate());
        offer->SetCheckIn(checkIn);
        offer->SetCheckOut(checkOut);
        offer->SetAdultNum(adults);
        offer->SetChildNum(children);
        offer->SetInfantNum(infants);
        offer->SetRates(search->Rates());
        list.Add(std::move(offer));
      }
    }
  } catch (const EDatabaseError&) {
    // The offers appended so far stay (a part: the caller is told), the working lists go.
    return ReadFailed();
  }
  return {};
}
