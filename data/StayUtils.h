#pragma once
#include <QString>
#include <vector>

class QDate;
class QDateTime;
class TFrameManager;
class TReservation;
class TRoomOccupationList;
class TReservationServiceList;
class TReservationPaymentList;
class TRoomSelect;
class TRoomSelectList;
class TTaxRatioList;

// How a new stay is put together, the same for the reservation editor, velmora-cli
// book and the demo hotel: its code and defaults, the tax ratio, the room's cheapest
// rate as the room picker offers it, its nights and its totals.

// Puts offers in the room picker's order: rooms in the search's order, each room's
// rates from the cheapest stay up (equal stays keep the search's order).
void OrderOffersCheapestFirst(TRoomSelectList* offers);
// In offers so ordered, the first offer of the room (by ID when roomID is given, else
// by name, letter case ignored) whose rate is rateName (any rate when empty): the
// room's cheapest rate unless one is named. nullptr when there is none; *roomOffered
// (when given) tells whether the room was offered at all.
const TRoomSelect* FindOffer(const TRoomSelectList& offers, const QString& roomID, const QString& roomName,
                             const QString& rateName, bool* roomOffered = nullptr);

// Starts a new reservation as the editor does: the next code of the "Reservation"
// counter in the hotel's code mask (dated buildTime's day), status New, build time
// buildTime, builder the logged-in member. False, with the reservation untouched, when
// no number could be drawn.
bool StartReservation(TFrameManager* manager, TReservation* reservation, const QDateTime& buildTime);

// The index in ratios of the ratio a new reservation starts with (the hotel's default,
// else the first); -1 when there is none.
int DefaultTaxRatioIndex(TFrameManager* manager, const TTaxRatioList& ratios);

// The stay in room at the nightly rates given: check-in and check-out (one night per
// rate from checkIn), the party and the room into the reservation, and its nights
// (replacing what nights held).
void PlaceStay(TReservation* reservation, const QDate& checkIn, int adults, int children, int infants,
               const QString& roomID, const QString& roomName, const QString& roomTypeID,
               const std::vector<double>& rates, TRoomOccupationList* nights);
// The same at an offer's rates.
void PlaceStay(TReservation* reservation, const TRoomSelect& offer, int adults, int children, int infants,
               TRoomOccupationList* nights);

// The reservation's totals from its lines, its discount and its tax ratio (counted
// when hasTaxRatio).
void SetStayTotals(TReservation* reservation, const TRoomOccupationList& nights,
                   const TReservationServiceList& services, const TReservationPaymentList& payments,
                   bool hasTaxRatio);

// What BookStay is asked for.
struct TStayRequest {
  QString RoomName;  // the room, by name (letter case ignored)
  QString RateName;  // empty: the room's cheapest rate for the stay
  int Adults = 1;
  int Children = 0;
  int Infants = 0;
  QString GuestName;
};
// Why BookStay put nothing together.
enum class TStayProblem { None, NotRead, RoomNotOffered, RateNotOffered, NoNumber };

// A new reservation for the stay from checkIn to checkOut, put together as the editor
// would (StartReservation, the default tax ratio, the room at its cheapest rate or
// the named one, its nights, its totals), ready for SaveReservation. Not stored.
TStayProblem PutStayTogether(TFrameManager* manager, const TStayRequest& request, const QDate& checkIn,
                             const QDate& checkOut, TReservation* reservation, TRoomOccupationList* nights);
