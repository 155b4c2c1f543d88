// Frame manager operations of the stay as it really happens: longer or shorter, another
// room from a night on, leaving early or late, a no-show, a check-in undone; and the
// history of every change to a reservation.
#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>
#include <algorithm>
#include <cmath>
#include <map>

#include "data/AuditUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/RecordLoaders.h"
#include "data/FrameManagerRows.h"
#include "data/GUIDUtils.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "data/engine/MainDM.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"

namespace {

// Amounts in history details are written as FloatToSQL renders them.
QString Money(double amount) { return FloatToSQL(amount); }

// Renders a change as "from → to", the form of every history detail item, for example "room 101 →
// 204".
QString Arrow(const QString& from, const QString& to) { return from + QStringLiteral(" \u2192 ") + to; }

// Amounts count as equal within half a cent: 10.004 and 10.000 match, 10.006 and 10.000 do not.
bool SameAmount(double a, double b) { return std::fabs(a - b) < 0.005; }

// What the desk is: the machine and the program, as the history names it.
QString DeskName() {
  // The host name alone when the application has no name, otherwise "host (program)".
  const QString program = QCoreApplication::applicationName();
  return program.isEmpty() ? QSysInfo::machineHostName()
                           : QStringLiteral("%1 (%2)").arg(QSysInfo::machineHostName(), program);
}

// A room as a change needs it.
struct TStayRoom {
  // ID, display name and type of a room with the party sizes it holds, filled by loadRoom in
  // ChangeStay.
  QString ID, Name, TypeID;
  int Adults = 0, Children = 0, Infants = 0;
};

}  // namespace

// Appends one history row numbered one past the reservation's highest ListOrder; returns false
// when the lookup or the insert fails. It works on the control query, so the main query a caller
// has open is left alone.
bool TFrameManager::WriteReservationHistory(const QString& reservationID, const QString& action,
                                            const QString& detail) {
  if (!OpenControlQuery("Select Max(ListOrder) As Last From ReservationHistory Where ReservationID = ?1 ",
                        {reservationID}))
    return false;
  // Starts at 1 when the query yields no row.
  int order = 1;
  try {
    if (!FControlQuery->Eof()) order = FControlQuery->FieldByName("Last").AsInteger() + 1;
    FControlQuery->Close();
  } catch (const EDatabaseError&) {
    return false;
  }
  // With no one logged in, the staff ID and name are stored empty.
  const TStaff* staff = FCurrentStaff.get();
  return ExecControlQuery("Insert Into ReservationHistory(ID, ReservationID, ChangeTime, StaffID, Staff, Desk, "
                          "Action, Detail, ListOrder) Values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) ",
                          {NewGUID(), reservationID, DateTimeToStr(QDateTime::currentDateTime()),
                           staff ? staff->ID() : QString(), staff ? staff->Name() : QString(), DeskName(), action,
                           detail, order});
}

TResult TFrameManager::LoadReservationHistory(const QString& reservationID,
                                              std::vector<TReservationHistoryRow>* rows) {
  rows->clear();
  // Rows come back in ListOrder, the order WriteReservationHistory numbers them in.
  if (!OpenQuery("Select ChangeTime, Staff, Desk, Action, Detail From ReservationHistory Where ReservationID = ?1 "
                 "Order By ListOrder ",
                 {reservationID}))
    return ReadFailed();
  try {
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
      TReservationHistoryRow row;
      row.ChangeTime = FMainQuery->FieldByName("ChangeTime").AsString();
      row.Staff = FMainQuery->FieldByName("Staff").AsString();
      row.Desk = FMainQuery->FieldByName("Desk").AsString();
      row.Action = FMainQuery->FieldByName("Action").AsString();
      row.Detail = FMainQuery->FieldByName("Detail").AsString();
      rows->push_back(row);
    }
  } catch (const EDatabaseError&) {
    // A failure part-way clears what was read, so the caller gets all rows or none.
    rows->clear();
    return ReadFailed();
  }
  return TResult();
}

// A configured NoShowFee above zero wins; an empty or non-positive setting falls back to the first
// night's rate, both rounded by RoundMoney. With no setting and a first night at 80, the fee is
// 80.
double TFrameManager::NoShowFee(double firstNightRate) const {
  const double set = StrToFloatSafe(GetConfigStr(QStringLiteral("Config"), QStringLiteral("NoShowFee"), QString()));
  return set > 0 ? RoundMoney(set) : RoundMoney(firstNightRate);
}

namespace {

// Refusal texts of a stay change, in the desk's words.
QString TakenText(const QString& room, const QString& night) {
  // Desk-facing refusal naming the room and the night on which it is taken.
  return QStringLiteral("Room %1 is taken on the night of %2").arg(room, night);
}

}  // namespace

// Applies one stay change to a copy of the reservation inside one transaction: reads the
// reservation with its nights, services and payments, checks the rules of the change kind, edits
// the nights, recalculates totals and fills outcome. With store false the result is a preview and
// nothing is committed; with store true it saves through SaveReservation, writes a history row and
// commits.
TResult TFrameManager::ChangeStay(const TStayChange& change, TStayChangeOutcome* outcome, bool store,
                                  TStoreRefusal* refusal) {
  // outcome and refusal may be null; local ones take their place so the body always writes through
  // them, and both start reset.
  TStayChangeOutcome own;
  if (!outcome) outcome = &own;
  *outcome = TStayChangeOutcome();
  TStoreRefusal ownRefusal;
  if (!refusal) refusal = &ownRefusal;
  *refusal = TStoreRefusal();
  // A valid change.Today replaces the clock for every today-based rule below.
  const QDate today = change.Today.isValid() ? change.Today : QDate::currentDate();
  // Records the refusal kind and status (0 unless given); the audit line is written only when
  // storing, so previews leave no audit trail.
  const auto refuse = [&](TStoreRefusal::TKind kind, const QString& why, int status = 0) {
    refusal->Kind = kind;
    refusal->Status = status;
    if (store)
      Audit(QStringLiteral("stay change of reservation %1 at %2 refused: %3")
              .arg(outcome->Code.isEmpty() ? change.ReservationID : outcome->Code,
                   AuditPlace(FDataModule->MainConnection), why));
    return TResult::Refusal(why);
  };
  const auto failed = [&]() {
    refusal->Kind = TStoreRefusal::Failed;
    return WriteFailed();
  };

  try {
    // Everything read from here on stays as read until the commit: the write lock is
    // taken with the transaction.
    TTransaction transaction(&FDataModule->MainConnection);
    TReservation r;
    if (!OpenQuery("Select * From Reservation Where ID = ?1 ", {change.ReservationID})) return failed();
    // A missing or soft-deleted reservation is NotFound.
    if (FMainQuery->Eof() || FMainQuery->FieldByName("IsDelete").AsInteger() != 0) {
      FMainQuery->Close();
      return refuse(TStoreRefusal::NotFound, QStringLiteral("The reservation is gone (deleted at another desk)"));
    }
    LoadFromDataSet(r, *FMainQuery);
    FMainQuery->Close();
    outcome->Code = r.Code();
    outcome->GuestName = r.GuestName();
    outcome->CheckInBefore = r.CheckInDate().left(10);
    outcome->CheckOutBefore = r.CheckOutDate().left(10);
    outcome->CheckOutAfter = outcome->CheckOutBefore;
    outcome->TotalBefore = r.Total();
    outcome->RoomTotalBefore = r.RoomTotal();
    outcome->RowVersion = r.RowVersion();  // as read: a preview's answer is stored only while it holds
    // A negative ShownVersion skips the check; otherwise any difference from the version the
    // caller showed refuses, so a stale preview is never stored.
    if (change.ShownVersion >= 0 && r.RowVersion() != change.ShownVersion)
      return refuse(TStoreRefusal::Changed,
                    QStringLiteral("The reservation was changed at another desk meanwhile; nothing was changed"));

    TRoomOccupationList nights;
    TReservationServiceList services;
    TReservationPaymentList payments;
    // A read failure of any of the three lists returns before anything is edited.
    if (!LoadRoomOccupations(&nights, r.ID()) || !LoadReservationServices(&services, r.ID()) ||
        !LoadReservationPayments(&payments, r.ID()))
      return ReadFailed();
    // Nights in date order: the stay's end is its last night.
    std::vector<TRoomOccupation*> order;
    for (const auto& night : nights) order.push_back(night.get());
    // Sorted by date text, so order.front() is the first night and order.back() the last.
    std::sort(order.begin(), order.end(), [](const TRoomOccupation* a, const TRoomOccupation* b) {
      return a->OccupationDate() < b->OccupationDate();
    });

    const QDate checkIn = StrToDateTimeSafe(r.CheckInDate()).date();
    const QDate checkOut = StrToDateTimeSafe(r.CheckOutDate()).date();
    const int status = r.Status();
    const bool inHouse = status == rsCheckIn;
    // inHouse is the checked-in status and open covers new, modified and confirmed; each case
    // below admits only some of these.
    const bool open = status == rsNew || status == rsModify || status == rsConfirmed;

    // ---- shared pieces ----
    const auto loadRoom = [&](const QString& id, TStayRoom* room) -> bool {
      // Throws when the read fails; returns false, leaving room untouched, when the room is
      // missing or soft-deleted.
      if (!OpenQuery("Select ID, Name, RoomTypeID, AdultNum, ChildNum, InfantNum, IsDelete From Room Where ID = ?1 ",
                     {id}))
        throw EDatabaseError("stay change: room not readable");
      const bool found = !FMainQuery->Eof() && FMainQuery->FieldByName("IsDelete").AsInteger() == 0;
      if (found) {
        room->ID = id;
        room->Name = FMainQuery->FieldByName("Name").AsString();
        room->TypeID = FMainQuery->FieldByName("RoomTypeID").AsString();
        room->Adults = FMainQuery->FieldByName("AdultNum").AsInteger();
        room->Children = FMainQuery->FieldByName("ChildNum").AsInteger();
        room->Infants = FMainQuery->FieldByName("InfantNum").AsInteger();
      }
      FMainQuery->Close();
      return found;
    };
    // The first of the nights that another live reservation or a closing holds in
    // the room; empty when all are free.
    const auto firstTaken = [&](const QString& roomID, const std::vector<QDate>& dates) -> QString {
      for (const QDate& date : dates) {
        // A night is taken by a live occupation of another reservation on that date; this
        // reservation's own nights never block it.
        if (!OpenQuery("Select ID From RoomOccupation Where IsDelete = 0 And RoomID = ?1 And OccupationDate = ?2 "
                       "And ReservationID <> ?3 ",
                       {roomID, DateToStr(date), r.ID()}))
          throw EDatabaseError("stay change: nights not readable");
        bool taken = !FMainQuery->Eof();
        FMainQuery->Close();
        if (!taken) {
          // A closing covers FromDate up to but not including ToDate: one from the 5th to the 7th
          // blocks the 5th and 6th only.
          if (!OpenQuery("Select ID From RoomOutOfOrder Where IsDelete = 0 And RoomID = ?1 And FromDate <= ?2 "
                         "And ToDate > ?2 ",
                         {roomID, DateToStr(date)}))
            throw EDatabaseError("stay change: closings not readable");
          taken = !FMainQuery->Eof();
          FMainQuery->Close();
        }
        if (taken) return DateToStr(date);
      }
      return QString();
    };
    // The prices of dates in a room of type typeID from the stay's rate: the rate whose
    // plan gives the nights kept in that type their prices, else the cheapest rate
    // pricing every date. False, with the first date no rate prices, when none does.
    const auto priceNights = [&](const QString& typeID, const std::map<QString, double>& kept,
                                 const std::vector<QDate>& dates, std::map<QString, double>* prices,
                                 QString* unpriced) -> bool {
      // No dates to price: true, with prices untouched.
      if (dates.empty()) return true;
      // Ordered by ID so that, among several qualifying rates, the one chosen is the same on every
      // run.
      if (!OpenQuery("Select ID From RoomRate Where IsDelete = 0 And Status <> 0 And RoomTypeID = ?1 Order By ID ",
                     {typeID}))
        throw EDatabaseError("stay change: rates not readable");
      QStringList rates;
      for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next())
        rates << FMainQuery->FieldByName("ID").AsString();
      FMainQuery->Close();
      // The plan is read over the span of both the new dates and the kept nights, so the kept
      // nights can be compared too.
      QDate first = dates.front(), last = dates.back();
      for (const auto& [night, rate] : kept) {
        const QDate d = StrToDateTimeSafe(night).date();
        first = std::min(first, d);
        last = std::max(last, d);
      }
      bool matchedFound = false, coverFound = false;
      std::map<QString, double> matched, cheapest;
      double cheapestSum = 0;
      for (const QString& rateID : rates) {
        if (!OpenQuery("Select RateDate, Rate From RatePlan Where RoomRateID = ?1 And RateDate >= ?2 And "
                       "RateDate <= ?3 ",
                       {rateID, first, last}))
          throw EDatabaseError("stay change: rate plan not readable");
        std::map<QString, double> plan;
        for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next())
          plan[FMainQuery->FieldByName("RateDate").AsString().left(10)] = FMainQuery->FieldByName("Rate").AsFloat();
        FMainQuery->Close();
        std::map<QString, double> these;
        double sum = 0;
        bool covers = true;
        // A rate qualifies only when its plan has an entry for every requested date.
        for (const QDate& d : dates) {
          const auto found = plan.find(DateToStr(d));
          if (found == plan.end()) {
            covers = false;
            break;
          }
          these[found->first] = found->second;
          sum += found->second;
        }
        if (!covers) continue;
        // Matching needs at least one kept night, and each kept night's stored rate must equal the
        // plan's within half a cent; the first matching rate by ID is kept.
        bool matches = !kept.empty();
        for (const auto& [night, rate] : kept) {
          const auto found = plan.find(night);
          if (found == plan.end() || !SameAmount(found->second, rate)) {
            matches = false;
            break;
          }
        }
        if (matches && !matchedFound) {
          matched = these;
          matchedFound = true;
        }
        // Only a sum lower by more than 0.004 replaces the cheapest, so sums of 300 and 300.003
        // keep the earlier rate by ID.
        if (!coverFound || sum < cheapestSum - 0.004) {
          cheapest = these;
          cheapestSum = sum;
          coverFound = true;
        }
      }
      // A matching rate is preferred over a cheaper one, so new nights continue the price the
      // guest already has in that type.
      if (matchedFound) *prices = matched;
      else if (coverFound) *prices = cheapest;
      else {
        // The first date that no rate prices, for the reason.
        *unpriced = DateToStr(dates.front());
        return false;
      }
      return true;
    };
    // This stay's nights in roomID before the given date, keyed by date text with their rates: the
    // prices priceNights tries to continue.
    const auto nightsIn = [&](const QString& roomID, const QDate& before) {
      std::map<QString, double> kept;
      for (const TRoomOccupation* n : order)
        if (n->RoomID() == roomID && StrToDateTimeSafe(n->OccupationDate()).date() < before)
          kept[n->OccupationDate().left(10)] = n->Rate();
      return kept;
    };
    // Adds nights from the stay's end up to newOut in the room of its last night.
    const auto extendTo = [&](const QDate& newOut) -> TResult {
      if (order.empty()) return refuse(TStoreRefusal::WrongStatus, QStringLiteral("The stay has no nights to extend"));
      const TRoomOccupation* lastNight = order.back();
      TStayRoom room;
      if (!loadRoom(lastNight->RoomID(), &room))
        return refuse(TStoreRefusal::NotFound, QStringLiteral("The stay's room no longer exists"));
      std::vector<QDate> dates;
      // Dates from the old check-out up to the day before newOut: a check-out on the 10th extended
      // to the 13th adds the 10th, 11th and 12th.
      for (QDate d = checkOut; d < newOut; d = d.addDays(1)) dates.push_back(d);
      const QString taken = firstTaken(room.ID, dates);
      if (!taken.isEmpty()) {
        refusal->Room = room.Name;
        refusal->Night = taken;
        return refuse(TStoreRefusal::RoomTaken, TakenText(room.Name, taken));
      }
      std::map<QString, double> prices;
      QString unpriced;
      if (!priceNights(room.TypeID, nightsIn(room.ID, checkOut), dates, &prices, &unpriced))
        return refuse(TStoreRefusal::WrongStatus,
                      QStringLiteral("No rate of room %1 prices the night of %2").arg(room.Name, unpriced));
      for (const QDate& d : dates) {
        auto* night = new TRoomOccupation;
        night->SetRoomID(room.ID);
        // The last night's type is kept when it has one, else the room's current type.
        night->SetRoomTypeID(lastNight->RoomTypeID().isEmpty() ? room.TypeID : lastNight->RoomTypeID());
        night->SetOccupationDate(DateToStr(d));
        night->SetRate(prices[DateToStr(d)]);
        nights.Add(night);
      }
      outcome->NightsAdded = static_cast<int>(dates.size());
      return TResult();
    };
    const auto releaseFrom = [&](const QDate& newOut) {
      int released = 0;
      // Drops every night on or after newOut; with a new check-out on the 12th, the night of the
      // 12th goes and the 11th stays.
      nights.DeleteWhere([&](int index) {
        const bool drop = StrToDateTimeSafe(nights.Items(index)->OccupationDate()).date() >= newOut;
        if (drop) ++released;
        return drop;
      });
      outcome->NightsReleased = released;
    };

    QString action;
    QStringList detail;
    switch (change.Kind) {
      case TStayChange::Dates: {
        if (!open && !inHouse)
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("The dates of a reservation in status %1 cannot change")
                            .arg(ReservationStatusName(status)),
                        status);
        const QDate newOut = change.NewCheckOut;
        // The new check-out must fall after check-in: with a check-in on the 1st, the 2nd is the
        // earliest allowed.
        if (!newOut.isValid() || newOut <= checkIn)
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("The check-out must be after the check-in (%1): a stay needs a night")
                            .arg(DateToStr(checkIn)));
        if (newOut == checkOut)
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("The stay already ends on %1").arg(DateToStr(checkOut)));
        // For a guest in house the new check-out may be today but not earlier, so no past night is
        // released.
        if (inHouse && newOut < today)
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("Nights before today (%1) of a guest in house do not change")
                            .arg(DateToStr(today)));
        // A later check-out adds nights in the last night's room; an earlier one releases nights
        // from the new date on.
        if (newOut > checkOut) {
          const TResult extended = extendTo(newOut);
          if (!extended) return extended;
          action = QStringLiteral("Extended");
        } else {
          releaseFrom(newOut);
          action = QStringLiteral("Shortened");
        }
        r.SetCheckOutDate(DateToStr(newOut));
        detail << QStringLiteral("check-out ") + Arrow(DateToStr(checkOut), DateToStr(newOut));
        break;
      }
      case TStayChange::Move: {
        if (!open && !inHouse)
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("A reservation in status %1 cannot change rooms").arg(ReservationStatusName(status)),
                        status);
        QDate from = change.From;
        // With no start given, an in-house stay moves from today or its check-in if later; any
        // other stay from its check-in.
        if (!from.isValid()) from = inHouse ? std::max(today, checkIn) : checkIn;
        // The start must be one of the stay's nights: check-in included, check-out excluded.
        if (from < checkIn || from >= checkOut)
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("%1 is not a night of the stay (%2 to %3)")
                            .arg(DateToStr(from), DateToStr(checkIn), DateToStr(checkOut)));
        if (inHouse && from < today)
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("Nights before today (%1) of a guest in house stay in their room")
                            .arg(DateToStr(today)));
        TStayRoom room;
        if (!loadRoom(change.RoomID, &room))
          return refuse(TStoreRefusal::NotFound, QStringLiteral("No such room"));
        // The room must hold the party in each category separately: adults, children and infants.
        if (room.Adults < r.AdultNum() || room.Children < r.ChildNum() || room.Infants < r.InfantNum())
          return refuse(TStoreRefusal::WrongStatus, QStringLiteral("Room %1 does not hold the party").arg(room.Name));
        std::vector<TRoomOccupation*> moved;
        std::vector<QDate> dates;
        QStringList fromRooms;
        for (TRoomOccupation* n : order) {
          const QDate d = StrToDateTimeSafe(n->OccupationDate()).date();
          // Nights before the start, and nights already in the target room, stay as they are.
          if (d < from || n->RoomID() == room.ID) continue;
          moved.push_back(n);
          dates.push_back(d);
        }
        if (moved.empty())
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("The nights from %1 are in room %2 already").arg(DateToStr(from), room.Name));
        const QString taken = firstTaken(room.ID, dates);
        if (!taken.isEmpty()) {
          refusal->Room = room.Name;
          refusal->Night = taken;
          return refuse(TStoreRefusal::RoomTaken, TakenText(room.Name, taken));
        }
        std::map<QString, double> prices;
        // Without Reprice the moved nights keep their rates and change only room and type.
        if (change.Reprice) {
          QString unpriced;
          if (!priceNights(room.TypeID, nightsIn(room.ID, from), dates, &prices, &unpriced))
            return refuse(TStoreRefusal::WrongStatus,
                          QStringLiteral("No rate of room %1 prices the night of %2").arg(room.Name, unpriced));
        }
        const QString oldRoom = r.Room();
        for (TRoomOccupation* n : moved) {
          n->SetRoomID(room.ID);
          n->SetRoomTypeID(room.TypeID);
          if (change.Reprice) n->SetRate(prices[n->OccupationDate().left(10)]);
        }
        outcome->NightsMoved = static_cast<int>(moved.size());
        // The stay is in the room it ends in.
        r.SetRoomID(room.ID);
        r.SetRoom(room.Name);
        action = QStringLiteral("Moved");
        detail << QStringLiteral("room ") + Arrow(oldRoom, room.Name) +
                      QStringLiteral(" from the night of %1 (%2 nights%3)")
                          .arg(DateToStr(from))
                          .arg(moved.size())
                          .arg(change.Reprice ? QStringLiteral(", new room's rate") : QStringLiteral(", price kept"));
        break;
      }
      case TStayChange::CheckOut: {
        if (!inHouse)
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("Only a guest in house can check out (status %1)").arg(ReservationStatusName(status)),
                        status);
        // Early check-out: nights from today on count as unused and are reported even when the
        // change is refused.
        if (today < checkOut) {
          int unused = 0;
          for (const TRoomOccupation* n : order)
            if (StrToDateTimeSafe(n->OccupationDate()).date() >= today) ++unused;
          outcome->UnusedNights = unused;
          // On or before the arrival day an early check-out would leave no night, so it is
          // refused.
          if (today <= checkIn)
            return refuse(TStoreRefusal::WrongStatus,
                          QStringLiteral("The guest arrived today: a stay keeps its first night (cancel it instead)"));
          // A call without ReleaseUnused is refused with the count so the desk can ask; a repeat
          // with ReleaseUnused releases them.
          if (!change.ReleaseUnused)
            return refuse(TStoreRefusal::WrongStatus,
                          QStringLiteral("%1 nights booked after today: release them?").arg(unused));
          releaseFrom(today);
          r.SetCheckOutDate(DateToStr(today));
          action = QStringLiteral("Checked out early");
          detail << QStringLiteral("check-out ") + Arrow(DateToStr(checkOut), DateToStr(today)) +
                        QStringLiteral(", %1 nights released").arg(outcome->NightsReleased);
        } else if (today > checkOut) {
          const TResult extended = extendTo(today);
          if (!extended) return extended;
          r.SetCheckOutDate(DateToStr(today));
          action = QStringLiteral("Checked out late");
          detail << QStringLiteral("check-out ") + Arrow(DateToStr(checkOut), DateToStr(today)) +
                        QStringLiteral(", %1 nights added").arg(outcome->NightsAdded);
        } else {
          action = QStringLiteral("Checked out");
        }
        // Early, late or on the day, each path that gets here ends in checked-out status.
        r.SetStatus(rsCheckOut);
        detail << QStringLiteral("status ") + Arrow(ReservationStatusName(status), ReservationStatusName(rsCheckOut));
        break;
      }
      case TStayChange::NoShow: {
        if (!open)
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("A reservation in status %1 cannot be a no-show").arg(ReservationStatusName(status)),
                        status);
        // A no-show is accepted from the arrival day on, never before.
        if (today < checkIn)
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("A no-show can be recorded from the arrival day (%1) on").arg(DateToStr(checkIn)));
        r.SetStatus(rsNoShow);
        action = QStringLiteral("No-show");
        detail << QStringLiteral("status ") + Arrow(ReservationStatusName(status), ReservationStatusName(rsNoShow));
        if (change.WithFee) {
          // With no fee configured, the first night's rate is charged, or zero when the stay has
          // no nights.
          const double fee = NoShowFee(order.empty() ? 0 : order.front()->Rate());
          auto* line = new TReservationService;
          line->SetServiceTime(DateTimeToStr(QDateTime::currentDateTime()));
          line->SetServiceName(QStringLiteral("No-show fee"));
          line->SetServiceCode(QStringLiteral("NOSHOW"));
          line->SetRate(fee);
          line->SetQuantity(1);
          line->CalculateSubtotal();
          services.Add(line);
          outcome->Fee = fee;
          detail << QStringLiteral("no-show fee ") + Money(fee);
        }
        break;
      }
      case TStayChange::UndoCheckIn: {
        if (!inHouse)
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("Only a check-in can be undone (status %1)").arg(ReservationStatusName(status)),
                        status);
        // The right is checked only when someone is logged in.
        if (FCurrentStaff && !HasRight(QStringLiteral("ReservationSectionForm"), QStringLiteral("EditAction")))
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("Undoing a check-in needs the right to change reservations"));
        // The day of the check-in: its history row, else (a stay checked in before
        // the history was kept) the arrival date.
        QDate checkedIn = checkIn;
        // Newest "Checked in" row first, so a stay checked in more than once uses its latest
        // check-in day.
        if (!OpenQuery("Select ChangeTime From ReservationHistory Where ReservationID = ?1 And Action = ?2 "
                       "Order By ListOrder Desc ",
                       {r.ID(), QStringLiteral("Checked in")}))
          throw EDatabaseError("stay change: history not readable");
        if (!FMainQuery->Eof()) checkedIn = StrToDateTimeSafe(FMainQuery->FieldByName("ChangeTime").AsString()).date();
        FMainQuery->Close();
        // Undo is allowed only on the day of the check-in found above.
        if (checkedIn != today)
          return refuse(TStoreRefusal::WrongStatus,
                        QStringLiteral("A check-in can be undone only on its day (%1)").arg(DateToStr(checkedIn)));
        r.SetStatus(rsConfirmed);
        action = QStringLiteral("Check-in undone");
        detail << QStringLiteral("status ") + Arrow(ReservationStatusName(status), ReservationStatusName(rsConfirmed));
        break;
      }
    }

    // The stay is in the room of its last night: after nights were released or added
    // that may be another than before.
    {
      // The latest night by date text across the edited list, after nights were released or added.
      const TRoomOccupation* last = nullptr;
      for (const auto& night : nights)
        if (!last || night->OccupationDate() > last->OccupationDate()) last = night.get();
      TStayRoom room;
      // When the last night's room no longer loads, the reservation's room is left as it was.
      if (last && last->RoomID() != r.RoomID() && loadRoom(last->RoomID(), &room)) {
        r.SetRoomID(room.ID);
        r.SetRoom(room.Name);
      }
    }
    // Tax applies when TaxRatio is non-zero; the stored discount and the payments are carried into
    // the new totals.
    r.SetTotals(RecalculateTotals(nights, services, payments, r.Discount(), r.TaxRatio() != 0, r.TaxRatio()));
    outcome->CheckOutAfter = r.CheckOutDate().left(10);
    outcome->TotalAfter = r.Total();
    outcome->RoomTotalAfter = r.RoomTotal();
    // The total enters the detail only when it moves by half a cent or more.
    if (!SameAmount(outcome->TotalBefore, outcome->TotalAfter))
      detail << QStringLiteral("total ") + Arrow(Money(outcome->TotalBefore), Money(outcome->TotalAfter));
    outcome->Action = action;
    outcome->Detail = detail.join(QStringLiteral("; "));
    // Preview: the transaction is never committed, and outcome carries what storing would do.
    if (!store) return TResult();  // rolled back: nothing was written

    // Raised only while SaveReservation runs; the TReset guard lowers it when the scope ends, by
    // return or by throw.
    FStayHistoryWritten = true;
    struct TReset {
      bool* Flag;
      ~TReset() { *Flag = false; }
    } reset{&FStayHistoryWritten};
    TStoreRefusal saveRefusal;
    // A refusal from the save itself is passed on to the caller unchanged.
    const TResult saved = SaveReservation(&r, &nights, &payments, &services, &saveRefusal);
    if (!saved) {
      *refusal = saveRefusal;
      return saved;
    }
    // The history row is written inside the transaction, so if it fails none of the change is
    // committed.
    if (!WriteReservationHistory(r.ID(), action, outcome->Detail)) return failed();
    transaction.Commit();
    // The row version after the save, for the caller's next ShownVersion.
    outcome->RowVersion = r.RowVersion();
    Audit(QStringLiteral("%1 of reservation %2 at %3: %4")
              .arg(action, r.Code(), AuditPlace(FDataModule->MainConnection), outcome->Detail));
    return TResult();
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
  }
  // Reached only through the catch: the failure is reported with kind Failed.
  return failed();
}

namespace {

// The history's word for a step to status.
QString StatusAction(int status) {
  // History action word for a move to a status; a status not listed is "Changed".
  switch (status) {
    case rsCheckIn: return QStringLiteral("Checked in");
    case rsCheckOut: return QStringLiteral("Checked out");
    case rsCancel: return QStringLiteral("Cancelled");
    case rsNoShow: return QStringLiteral("No-show");
    case rsConfirmed: return QStringLiteral("Confirmed");
    default: return QStringLiteral("Changed");
  }
}

}  // namespace

// For a new reservation it records "Booked" with status, room, dates and total. For an existing
// one it compares the row as stored with r, so it must run before r's values are written, or it
// finds no differences; it returns false, writing nothing, when that row cannot be read.
bool TFrameManager::WriteSaveHistory(const TReservation& r, bool exists) {
  QStringList detail;
  QString action;
  if (!exists) {
    action = QStringLiteral("Booked");
    detail << QStringLiteral("status %1").arg(ReservationStatusName(r.Status()))
           << QStringLiteral("room %1").arg(r.Room())
           << QStringLiteral("%1 to %2").arg(r.CheckInDate().left(10), r.CheckOutDate().left(10))
           << QStringLiteral("total %1").arg(Money(r.Total()));
  } else {
    if (!OpenControlQuery("Select Status, CheckInDate, CheckOutDate, Room, AdultNum, ChildNum, InfantNum, Discount, "
                          "Total, Paid From Reservation Where ID = ?1 ",
                          {r.ID()}))
      return false;
    try {
      if (FControlQuery->Eof()) return false;
      const auto text = [this](const char* name) { return FControlQuery->FieldByName(name).AsString(); };
      const auto number = [this](const char* name) { return FControlQuery->FieldByName(name).AsFloat(); };
      const int stored = FControlQuery->FieldByName("Status").AsInteger();
      // A status change names the action after the new status; otherwise the action is "Changed".
      action = stored != r.Status() ? StatusAction(r.Status()) : QStringLiteral("Changed");
      if (stored != r.Status())
        detail << QStringLiteral("status ") + Arrow(ReservationStatusName(stored), ReservationStatusName(r.Status()));
      if (text("CheckInDate").left(10) != r.CheckInDate().left(10))
        detail << QStringLiteral("check-in ") + Arrow(text("CheckInDate").left(10), r.CheckInDate().left(10));
      if (text("CheckOutDate").left(10) != r.CheckOutDate().left(10))
        detail << QStringLiteral("check-out ") + Arrow(text("CheckOutDate").left(10), r.CheckOutDate().left(10));
      if (text("Room") != r.Room()) detail << QStringLiteral("room ") + Arrow(text("Room"), r.Room());
      // Party as adults/children/infants, so a detail reads like "party 2/1/0 → 2/2/0".
      const QString party = QStringLiteral("%1/%2/%3");
      const QString partyBefore = party.arg(FControlQuery->FieldByName("AdultNum").AsInteger())
                                      .arg(FControlQuery->FieldByName("ChildNum").AsInteger())
                                      .arg(FControlQuery->FieldByName("InfantNum").AsInteger());
      const QString partyAfter = party.arg(r.AdultNum()).arg(r.ChildNum()).arg(r.InfantNum());
      if (partyBefore != partyAfter) detail << QStringLiteral("party ") + Arrow(partyBefore, partyAfter);
      if (!SameAmount(number("Discount"), r.Discount()))
        detail << QStringLiteral("discount ") + Arrow(Money(number("Discount")), Money(r.Discount()));
      if (!SameAmount(number("Total"), r.Total()))
        detail << QStringLiteral("total ") + Arrow(Money(number("Total")), Money(r.Total()));
      if (!SameAmount(number("Paid"), r.Paid()))
        detail << QStringLiteral("paid ") + Arrow(Money(number("Paid")), Money(r.Paid()));
      FControlQuery->Close();
    } catch (const EDatabaseError&) {
      return false;
    }
  }
  // When nothing differs the detail is empty, but the row is still written.
  return WriteReservationHistory(r.ID(), action, detail.join(QStringLiteral("; ")));
}
