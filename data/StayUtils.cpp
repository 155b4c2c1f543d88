/*
 * Puts a new stay together the way the editor does: offers from the room search are ordered by
 * room and then by stay total, one is picked by room and rate, the reservation is started with a
 * drawn number, and its stay, nights and totals are filled in. PutStayTogether runs these steps in
 * that order. The search and the tax ratios are read first and the offer is found before any
 * number is drawn, so a missing room or rate draws no number. Results go into the caller's
 * reservation and nights; nothing is stored.
 */
#include "data/StayUtils.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <algorithm>

#include "data/FrameManagerClasses.h"
#include "data/SQLUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/RoomSelectDSClasses.h"
#include "model/TaxRatioDSClasses.h"

namespace {

// The stay's price is the sum of its nightly rates, e.g. 80, 80 and 95 give 255; an offer with no
// rates totals 0.
double StayTotal(const TRoomSelect& offer) {
  double sum = 0;
  for (double rate : offer.NightlyRates()) sum += rate;
  return sum;
}

}  // namespace

// Offers A(200), B(150), A(180) get places 0, 1, 0 and totals 200, 150, 180; sorting yields
// indices 2, 0, 1, i.e. A180, A200, B150. Stable sort keeps equal totals of one room in search
// order.
void OrderOffersCheapestFirst(TRoomSelectList* offers) {
  // Each room keeps the place of its first offer in the search.
  QHash<QString, int> roomPlace;
  std::vector<double> totals;
  std::vector<int> places;
  for (const auto& offer : *offers) {
    const auto found = roomPlace.constFind(offer->RoomID());
    // A room not seen yet takes the next place, the count of distinct rooms so far.
    const int place = found != roomPlace.constEnd() ? *found : static_cast<int>(roomPlace.size());
    if (found == roomPlace.constEnd()) roomPlace.insert(offer->RoomID(), place);
    places.push_back(place);
    totals.push_back(StayTotal(*offer));
  }
  // Indices are sorted instead of the offers, so places and totals stay indexed by each offer's
  // position in the search.
  std::vector<int> order(places.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (places[a] != places[b]) return places[a] < places[b];
    return totals[a] < totals[b];
  });
  offers->Reorder(order);
}

const TRoomSelect* FindOffer(const TRoomSelectList& offers, const QString& roomID, const QString& roomName,
                             const QString& rateName, bool* roomOffered) {
  // Cleared first, so false is left when no offer matches the room.
  if (roomOffered) *roomOffered = false;
  for (const auto& offer : offers) {
    const bool room = !roomID.isEmpty() ? offer->RoomID() == roomID
                                        : offer->RoomName().compare(roomName, Qt::CaseInsensitive) == 0;
    if (!room) continue;
    if (roomOffered) *roomOffered = true;
    // Offers are ordered cheapest first per room, so with an empty rateName the first match is the
    // room's cheapest stay. When the room matches but no rate does, the loop ends with nullptr and
    // *roomOffered true.
    if (rateName.isEmpty() || offer->RoomRate().compare(rateName, Qt::CaseInsensitive) == 0) return offer.get();
  }
  return nullptr;
}

bool StartReservation(TFrameManager* manager, TReservation* reservation, const QDateTime& buildTime) {
  const int number = manager->GetBillNo(QStringLiteral("Reservation"));
  // Zero means no number was drawn; returning here leaves the reservation untouched.
  if (number == 0) return false;
  const int mask = manager->GetConfigInt(QStringLiteral("Config"), QStringLiteral("ReservationCode"), 0);
  reservation->SetCode(TFrameManager::FormatReservationCode(mask, number, buildTime.date()));
  reservation->SetStatus(rsNew);
  reservation->SetBuildTime(DateTimeToStr(buildTime));
  // Without a logged-in member the builder fields keep whatever they held.
  if (const TStaff* staff = manager->GetCurrentStaff()) {
    reservation->SetBuilderID(staff->ID());
    reservation->SetBuilder(staff->Name());
  }
  return true;
}

int DefaultTaxRatioIndex(TFrameManager* manager, const TTaxRatioList& ratios) {
  return ratios.DefaultIndex(
      manager->GetConfigStr(QStringLiteral("Config"), QLatin1String(kDefaultTaxRatioIdent), QString()));
}

void PlaceStay(TReservation* reservation, const QDate& checkIn, int adults, int children, int infants,
               const QString& roomID, const QString& roomName, const QString& roomTypeID,
               const std::vector<double>& rates, TRoomOccupationList* nights) {
  // Check-out is one day per rate after check-in: three rates give checkIn plus 3 days; no rates
  // gives check-out on the check-in day.
  const QDate checkOut = checkIn.addDays(static_cast<qint64>(rates.size()));
  reservation->SetCheckInDate(DateToStr(checkIn));
  reservation->SetCheckOutDate(DateToStr(checkOut));
  reservation->SetAdultNum(adults);
  reservation->SetChildNum(children);
  reservation->SetInfantNum(infants);
  reservation->SetRoomID(roomID);
  reservation->SetRoom(roomName);
  BuildRoomNights(checkIn, checkOut, roomID, roomTypeID, rates, nights);
}

void PlaceStay(TReservation* reservation, const TRoomSelect& offer, int adults, int children, int infants,
               TRoomOccupationList* nights) {
  PlaceStay(reservation, offer.CheckIn(), adults, children, infants, offer.RoomID(), offer.RoomName(),
            offer.RoomTypeID(), offer.NightlyRates(), nights);
}

void SetStayTotals(TReservation* reservation, const TRoomOccupationList& nights,
                   const TReservationServiceList& services, const TReservationPaymentList& payments,
                   bool hasTaxRatio) {
  // Without a ratio 0 is passed, so a ratio still held by the reservation does not count.
  reservation->SetTotals(RecalculateTotals(nights, services, payments, reservation->Discount(), hasTaxRatio,
                                           hasTaxRatio ? reservation->TaxRatio() : 0.0));
}

TStayProblem PutStayTogether(TFrameManager* manager, const TStayRequest& request, const QDate& checkIn,
                             const QDate& checkOut, TReservation* reservation, TRoomOccupationList* nights) {
  // The room and rate as the room picker offers them: free on every night, holding the
  // party, priced for every night, the cheapest first.
  TRoomSelectList offers;
  const TResult offered = manager->SearchAvailableRooms(offers, request.Adults, request.Children, request.Infants,
                                                        checkIn, checkOut, QString());
  TTaxRatioList ratios;
  // NotRead: the caller tells ReadFailureCause.
  if (!offered || !manager->GetTaxRatios(&ratios)) return TStayProblem::NotRead;
  OrderOffersCheapestFirst(&offers);
  bool roomOffered = false;
  const TRoomSelect* offer = FindOffer(offers, QString(), request.RoomName, request.RateName, &roomOffered);
  // roomOffered tells a known room with no such rate apart from a room not offered for the stay.
  if (!offer) return roomOffered ? TStayProblem::RateNotOffered : TStayProblem::RoomNotOffered;
  if (!StartReservation(manager, reservation, QDateTime::currentDateTime())) return TStayProblem::NoNumber;
  const int ratio = DefaultTaxRatioIndex(manager, ratios);
  // Index -1 (no ratio at all) leaves the tax ratio at 0, and totals below skip it.
  reservation->SetTaxRatio(ratio >= 0 ? ratios.GetTaxRatio(ratio) : 0.0);
  // checkOut served only the search; the stored check-out comes from the offer's number of nightly
  // rates.
  PlaceStay(reservation, checkIn, request.Adults, request.Children, request.Infants, offer->RoomID(),
            offer->RoomName(), offer->RoomTypeID(), offer->NightlyRates(), nights);
  reservation->SetGuestName(request.GuestName);
  TReservationServiceList services;
  TReservationPaymentList payments;
  // No services or payments yet, so the totals come from the nights, discount and tax ratio alone.
  SetStayTotals(reservation, *nights, services, payments, ratio >= 0);
  return TStayProblem::None;
}
