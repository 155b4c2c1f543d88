// The desk's day: the Today board's three lists and housekeeping (cleaning states,
// the hotel's out-of-order periods, check-out and stay-overs leaving rooms Dirty), on
// both engines; the two sections driven as a clerk drives them; the housekeeping list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "data/ChannelFeeds.h"
#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/FrontDeskDay.h"
#include "data/SQLUtils.h"
#include "data/engine/MainDM.h"
#include "data/engine/ServerEngine.h"
#include "documents/HousekeepingPDF.h"
#include "documents/PDFUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/RoomSearchDSClasses.h"
#include "model/RoomSelectDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/chart/RoomSearchCenterSectionFrm.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/reservations/ReservationActions.h"
#include "ui/rooms/HousekeepingSectionFrm.h"
#include "ui/rooms/OutOfOrderEditFrm.h"
#include "ui/today/TodaySectionFrm.h"

// Tests the front desk's working day against a small fixture hotel: the Today board's arrivals,
// in-house and departure lists, the housekeeping states, the hotel's out-of-order periods, and how
// check-out, saves and the day close leave rooms Dirty. The DeskDay fixture builds four priced
// rooms, and its Book helper saves each stay and then walks it to its status through the same
// check-in, check-out and cancel calls the desk makes. Those tests run once per engine.
// DeskDayScreens drives the Today, Housekeeping, out-of-order and chart screens with mouse and key
// events and collects every message shown through a hook. The PrintTo overload lets gtest print
// QString values as quoted text in failure output.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// "A B C" as a list of texts.
QStringList Words(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }
// "101=clean 102=dirty" as a map.
QMap<QString, QString> Pairs(const char* text) {
  QMap<QString, QString> map;
  // Each word splits at its first '='. The part before it is the key and everything after is the
  // value, so "101=clean" maps 101 to clean, and a word with no '=' maps to an empty value. A
  // repeated key keeps its last value.
  for (const QString& pair : Words(text)) map[pair.section(QLatin1Char('='), 0, 0)] = pair.section(QLatin1Char('='), 1);
  return map;
}

// One stay of the fixture hotel: its room, nights as days from today, the status it
// ends in and what was paid of its 100 a night.
struct TStay {
  const char* Code;
  const char* Room;
  // Days count from today, and To is the check-out day, so the nights run from From to To minus
  // one. For example {-3, 0} covers nights -3, -2 and -1, which is three nights, or 300.
  int From, To;
  // Book handles New, Confirmed, CheckIn, CheckOut and Cancel. Any other value is left as New.
  int Status;
  // The balance Book stores is 100 times the nights, less this. A stay that paid nothing owes its
  // whole total.
  double Paid = 0;
};

// Rooms 101, 102 (first floor, Double) and 201, 202 (second floor, Single), priced 100.
class DeskDay : public ::testing::TestWithParam<TTestEngine> {
 protected:
  void SetUp() override {
    // Logging in comes first: later checks expect each state change to be stamped with Admin as
    // its author.
    ASSERT_EQ(Fm->Login(QStringLiteral("Admin"), QString()), QStringLiteral("Admin"));
    // The fixed type IDs {T-D} and {T-S} are the keys that the rooms, rates and night rows below
    // refer to.
    Exec(QStringLiteral("Insert Into RoomType(ID, Name, Code, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, "
                        "CanSmoking, IsDelete) Values('{T-D}', 'Double', '', 2, 0, 0, '', '', 0, 0), "
                        "('{T-S}', 'Single', '', 1, 0, 0, '', '', 0, 0)"));
    for (const char* room : {"101", "102", "201", "202"}) {
      // The first digit picks the type. Rooms starting with 2 (201, 202) are Single, and the
      // others (101, 102) are Double.
      const bool single = room[0] == '2';
      Exec(FormatSQL("Insert Into Room(ID, Name, Code, RoomNo, RoomTypeID, RoomType, AdultNum, ChildNum, InfantNum, "
                     "BedTypeID, BedType, CanSmoking, IsDelete) Values(%s, %s, '', %s, %s, %s, 1, 0, 0, '', '', 0, 0)",
                     {QuotedStr(RoomID(room)), QuotedStr(QString::fromLatin1(room)), QuotedStr(QString::fromLatin1(room)),
                      QuotedStr(single ? QStringLiteral("{T-S}") : QStringLiteral("{T-D}")),
                      QuotedStr(single ? QStringLiteral("Single") : QStringLiteral("Double"))}));
    }
    Exec(QStringLiteral("Insert Into RoomRate(ID, RoomTypeID, RoomType, Name, RateTypeID, RateType, Status, IsDelete) "
                        "Values('{R-D}', '{T-D}', 'Double', 'Rack', '', '', 1, 0), "
                        "('{R-S}', '{T-S}', 'Single', 'Rack', '', '', 1, 0)"));
    // Each rate is priced at 100 from 30 days back to 60 ahead. That window covers the stays,
    // periods and searches these tests use, from day -5 to day 9, so availability and prices never
    // fall outside it.
    for (const char* rate : {"{R-D}", "{R-S}"})
      ASSERT_TRUE(Fm->UpdateRatePlan(QString::fromLatin1(rate), Today.addDays(-30), Today.addDays(60), 1, 1, 1, 1, 1,
                                     1, 1, 100.0));
  }
  // This gives "{ROOM-101}" for "101", the same ID that the raw insert in the booking-site test
  // writes by hand.
  static QString RoomID(const char* room) { return QStringLiteral("{ROOM-%1}").arg(QLatin1String(room)); }
  QString D(int day) const { return DateToStr(Today.addDays(day)); }
  // The statement text goes into the failure message, so a failed insert shows the SQL that
  // failed.
  void Exec(const QString& statement) { ASSERT_TRUE(Fm->ExecQuery(statement)) << statement.toStdString(); }

  // Books the stay (status New), then brings it to its status as the desk would.
  void Book(const TStay& s) {
    TReservation r;
    TRoomOccupationList nights;
    TReservationPaymentList payments;
    TReservationServiceList services;
    r.SetCode(QString::fromLatin1(s.Code));
    // Only Confirmed is saved as it stands. Every other status starts as New and is reached by the
    // calls below, in the same order a clerk would make them.
    r.SetStatus(s.Status == rsConfirmed ? rsConfirmed : rsNew);
    r.SetGuestName(QStringLiteral("Guest ") + QString::fromLatin1(s.Code));
    r.SetRoomID(RoomID(s.Room));
    r.SetRoom(QString::fromLatin1(s.Room));
    r.SetCheckInDate(D(s.From));
    r.SetCheckOutDate(D(s.To));
    r.SetAdultNum(1);
    // One night row per night, at 100, carries the room's type. When From is not below To, no
    // nights are written.
    for (int day = s.From; day < s.To; ++day) {
      auto night = std::make_unique<TRoomOccupation>();
      night->SetRoomID(r.RoomID());
      night->SetRoomTypeID(s.Room[0] == '2' ? QStringLiteral("{T-S}") : QStringLiteral("{T-D}"));
      night->SetOccupationDate(D(day));
      night->SetRate(100.0);
      nights.Add(std::move(night));
    }
    // For example, STAYING {-2, 2, paid 50} gets a total of 400 and a balance of 350, the figures
    // the first test reads back.
    const double total = 100.0 * (s.To - s.From);
    r.SetRoomTotal(total);
    r.SetTotal(total);
    r.SetPaid(s.Paid);
    r.SetBalance(total - s.Paid);
    ASSERT_TRUE(Fm->SaveReservation(&r, &nights, &payments, &services)) << s.Code;
    // Check-out needs a checked-in stay, so a CheckOut stay is checked in first and then checked
    // out.
    if (s.Status == rsCheckIn || s.Status == rsCheckOut) {
      ASSERT_TRUE(Fm->CheckInReservation(r.ID())) << s.Code;
    }
    if (s.Status == rsCheckOut) {
      ASSERT_TRUE(Fm->CheckOutReservation(r.ID())) << s.Code;
    }
    if (s.Status == rsCancel) {
      ASSERT_TRUE(Fm->CancelReservation(r.ID())) << s.Code;
    }
    // Each stay's ID is stored under its code, so tests can act on a stay later, as when LEAVING
    // is checked out.
    Ids[QString::fromLatin1(s.Code)] = r.ID();
  }

  // The codes keep the rows' order, so comparing against Words checks the order of the list as
  // well as its members.
  static QStringList Codes(const std::vector<TTodayRow>& rows) {
    QStringList codes;
    for (const TTodayRow& row : rows) codes << row.Code;
    return codes;
  }
  // EXPECT rather than ASSERT: if the read fails, the map comes back empty and the caller's
  // comparison fails instead of the helper returning early.
  QMap<QString, QString> States(const QDate& day) {
    std::vector<TRoomStateRow> rows;
    EXPECT_TRUE(Fm->GetRoomStates(day, &rows));
    QMap<QString, QString> states;
    for (const TRoomStateRow& row : rows) states[row.Name] = RoomStateWord(row.State);
    return states;
  }
  // A room can appear in several offers, so it is kept only once. The result is sorted so that
  // comparisons do not depend on the order the search returns.
  QStringList OfferedRooms(int from, int to) {
    TRoomSelectList offers;
    EXPECT_TRUE(Fm->SearchAvailableRooms(offers, 1, 0, 0, Today.addDays(from), Today.addDays(to), QString()));
    QStringList rooms;
    for (int i = 0; i < offers.Count(); ++i)
      if (!rooms.contains(offers.Items(i)->RoomName())) rooms << offers.Items(i)->RoomName();
    rooms.sort();
    return rooms;
  }

  // Members are set up in declaration order, so Db must stay above Fm, which reads its manager
  // from Db. Today is taken once, and every day offset is counted from it.
  TTestDatabase Db{GetParam()};
  TFrameManager* Fm = Db.Manager();
  QDate Today = QDate::currentDate();
  QMap<QString, QString> Ids;
};

// A day's stays in every status: who arrives, who is in house, who is due out.
const TStay kDayStays[] = {
    {"ARRIVE", "101", 0, 2, rsNew},               // arrives today
    {"CONFIRMED", "201", 0, 1, rsConfirmed},      // arrives today, confirmed
    {"LATE", "202", -1, 2, rsNew},                // due yesterday, not come yet, nights left
    {"FUTURE", "102", 3, 5, rsNew},               // not today
    {"STAYING", "102", -2, 2, rsCheckIn, 50},     // in house, two nights left
    {"LEAVING", "101", -3, 0, rsCheckIn, 300},    // in house, due out today, paid up
    {"OVERDUE", "201", -4, -1, rsCheckIn},        // should have left yesterday
    {"GONE", "202", -5, -1, rsCheckOut},          // left
    {"CANCELLED", "201", 1, 2, rsCancel},         // cancelled: on no list
};

TEST_P(DeskDay, TheDaysListsHoldArrivalsNotCheckedInGuestsInHouseAndThoseDueOut) {
  // None of the fixture stays share a night in the same room (for example, 101 holds nights -3..-1
  // for LEAVING and 0..1 for ARRIVE), so each save is accepted.
  for (const TStay& s : kDayStays) ASSERT_NO_FATAL_FAILURE(Book(s));
  struct TDayCase {
    int Day;
    const char *Arrivals, *InHouse, *Departures;
  };
  // Each list is in room order. At day 3 only FUTURE arrives, and LATE has dropped out because its
  // check-out day 2 has passed. STAYING joins the departures because its check-out day 2 is
  // behind. At day -3, STAYING, which begins at -2, is not yet in house.
  const TDayCase cases[] = {
      {0, "ARRIVE CONFIRMED LATE", "LEAVING STAYING OVERDUE", "LEAVING OVERDUE"},
      {1, "ARRIVE LATE", "LEAVING STAYING OVERDUE", "LEAVING OVERDUE"},
      {3, "FUTURE", "LEAVING STAYING OVERDUE", "LEAVING STAYING OVERDUE"},
      {-3, "", "LEAVING OVERDUE", ""},
  };
  for (const TDayCase& c : cases) {
    SCOPED_TRACE(c.Day);
    TTodayLists lists;
    ASSERT_TRUE(Fm->GetTodayLists(Today.addDays(c.Day), &lists));
    EXPECT_EQ(Codes(lists.Arrivals), Words(c.Arrivals));
    EXPECT_EQ(Codes(lists.InHouse), Words(c.InHouse));
    EXPECT_EQ(Codes(lists.Departures), Words(c.Departures));
  }
  TTodayLists lists;
  ASSERT_TRUE(Fm->GetTodayLists(Today, &lists));
  ASSERT_EQ(lists.InHouse.size(), 3u);
  // With room order, index 1 of the in-house list is STAYING in 102. Its nights left come from
  // check-out day 2 less today, which is 2.
  const TTodayRow& staying = lists.InHouse[1];
  EXPECT_EQ(staying.Room, QStringLiteral("102"));
  EXPECT_EQ(staying.NightsLeft, 2);
  EXPECT_DOUBLE_EQ(staying.Total, 400.0);
  EXPECT_DOUBLE_EQ(staying.Balance, 350.0);
  EXPECT_EQ(lists.InHouse[0].NightsLeft, 0);  // due out today
  // LEAVING paid its full 300, so it owes 0. OVERDUE's three unpaid nights leave 300.
  EXPECT_DOUBLE_EQ(lists.Departures[0].Balance, 0.0);
  EXPECT_DOUBLE_EQ(lists.Departures[1].Balance, 300.0);
}

TEST_P(DeskDay, CheckOutLeavesTheRoomDirtyAndTheDayCloseMarksStayOvers) {
  for (const TStay& s : kDayStays) ASSERT_NO_FATAL_FAILURE(Book(s));
  // GONE checked out of 202 when booked; nothing else is dirty yet.
  EXPECT_EQ(States(Today), Pairs("101=clean 102=clean 201=clean 202=dirty"));
  // Checking out through the manager marks the room Dirty straight away.
  ASSERT_TRUE(Fm->CheckOutReservation(Ids[QStringLiteral("LEAVING")]));
  EXPECT_EQ(States(Today)[QStringLiteral("101")], QStringLiteral("dirty"));
  // Checked out in the reservation editor (a save with status CheckOut): the same.
  ASSERT_TRUE(Fm->SetRoomState(RoomID("201"), TRoomState::Clean));
  {
    TReservation overdue;
    ASSERT_TRUE(Fm->LoadReservationByCode(&overdue, QStringLiteral("OVERDUE")));
    TRoomOccupationList nights;
    TReservationPaymentList payments;
    TReservationServiceList services;
    // The stay's nights are loaded so the save keeps them. The empty payment and service lists are
    // passed only because the save takes all four.
    ASSERT_TRUE(Fm->LoadRoomOccupations(&nights, overdue.ID()));
    overdue.SetStatus(rsCheckOut);
    ASSERT_TRUE(Fm->SaveReservation(&overdue, &nights, &payments, &services));
  }
  EXPECT_EQ(States(Today)[QStringLiteral("201")], QStringLiteral("dirty"));
  // 201 is put back to Clean so the day close below is judged only on the room it marks.
  ASSERT_TRUE(Fm->SetRoomState(RoomID("201"), TRoomState::Clean));
  // The housekeeper cleans, the supervisor inspects; each step is kept with who made it.
  ASSERT_TRUE(Fm->SetRoomState(RoomID("101"), TRoomState::Clean));
  ASSERT_TRUE(Fm->SetRoomState(RoomID("202"), TRoomState::Inspected));
  std::vector<TRoomStateRow> rows;
  ASSERT_TRUE(Fm->GetRoomStates(Today, &rows));
  // The rows are in room order 101, 102, 201, 202, so index 3 is 202 and index 1 is 102, where
  // STAYING is in house.
  EXPECT_EQ(rows[3].Name, QStringLiteral("202"));
  EXPECT_EQ(rows[3].ChangedBy, QStringLiteral("Admin"));
  EXPECT_EQ(rows[1].Guest, QStringLiteral("Guest STAYING"));
  // The day close: the rooms a checked-in guest holds tonight (STAYING in 102); OVERDUE's
  // stay has no night tonight, LEAVING is gone.
  int marked = -1;
  // The marked count is 1. 101's LEAVING has checked out, and ARRIVE has not checked in. OVERDUE
  // was checked out by the save, and CONFIRMED and LATE are not checked in.
  ASSERT_TRUE(Fm->MarkStayOversDirty(Today, &marked));
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(States(Today), Pairs("101=clean 102=dirty 201=clean 202=inspected"));
  // Out of order is a period, not a state set like the others; an unknown room is refused.
  EXPECT_TRUE(Fm->SetRoomState(RoomID("101"), TRoomState::OutOfOrder).IsRefused());
  EXPECT_TRUE(Fm->SetRoomState(QStringLiteral("{NO-ROOM}"), TRoomState::Dirty).IsRefused());
}

TEST_P(DeskDay, AnOutOfOrderRoomIsNeverOfferedForItsNightsAndIsDrawnSoOnTheChart) {
  // BOOKED holds 102 for nights 5 and 6, so its check-out day is 7.
  ASSERT_NO_FATAL_FAILURE(Book({"BOOKED", "102", 5, 7, rsConfirmed}));
  struct TPeriodCase {
    const char* Name;
    const char* Room;
    int From, To;
    bool Stored;
  };
  // Periods run from From up to To, as stays do. 3..3 has no night, and 4..2 is backwards. 6..9
  // meets BOOKED's night 6, while 7..8 begins on BOOKED's check-out day and so is free.
  const TPeriodCase periods[] = {
      {"no night", "101", 3, 3, false},
      {"ends before it begins", "101", 4, 2, false},
      {"a stay holds the room on a night of it", "102", 6, 9, false},
      {"free nights", "101", 1, 4, true},
      {"the night after a stay", "102", 7, 8, true},
  };
  for (const TPeriodCase& p : periods) {
    SCOPED_TRACE(p.Name);
    TStoreRefusal refusal;
    const TResult stored =
        Fm->SetRoomOutOfOrder(RoomID(p.Room), Today.addDays(p.From), Today.addDays(p.To), QStringLiteral("Leak"), &refusal);
    // The result's Why text goes into the failure message, so an unexpected refusal shows its
    // reason.
    EXPECT_EQ(bool(stored), p.Stored) << stored.Why().toStdString();
    if (!p.Stored) {
      EXPECT_TRUE(stored.IsRefused());
    }
  }
  TStoreRefusal refusal;
  (void)Fm->SetRoomOutOfOrder(RoomID("102"), Today.addDays(6), Today.addDays(9), QString(), &refusal);
  EXPECT_EQ(refusal.Kind, TStoreRefusal::RoomTaken);
  // Night holds the first night that clashes, day 6 here, in the same text form D gives.
  EXPECT_EQ(refusal.Night, D(6));
  // Availability and the room picker: nights 1..3 of 101 and night 7 of 102 are closed.
  struct TOfferCase {
    int From, To;
    const char* Doubles;
  };
  // Take 5..8 as an example: 102 is booked on nights 5 and 6 and closed on night 7, so only 101 is
  // offered. For 0..2, 101 is closed on night 1. For 4..5, 101 is open again, because its period
  // ended after night 3.
  const TOfferCase offers[] = {{0, 1, "101 102"}, {0, 2, "102"}, {3, 4, "102"}, {4, 5, "101 102"},
                               {5, 8, "101"},     {7, 8, "101"}, {8, 9, "101 102"}};
  for (const TOfferCase& o : offers) {
    SCOPED_TRACE(QStringLiteral("nights %1..%2").arg(o.From).arg(o.To).toStdString());
    QStringList got = OfferedRooms(o.From, o.To);
    // The Single rooms are removed, because these cases are only about the two Doubles.
    got.removeAll(QStringLiteral("201"));
    got.removeAll(QStringLiteral("202"));
    EXPECT_EQ(got, Words(o.Doubles));
  }
  // A new period of the hotel's replaces one it overlaps.
  ASSERT_TRUE(Fm->SetRoomOutOfOrder(RoomID("101"), Today.addDays(2), Today.addDays(3), QStringLiteral("Paint")));
  EXPECT_EQ(OfferedRooms(1, 2).contains(QStringLiteral("101")), true);
  EXPECT_EQ(OfferedRooms(2, 3).contains(QStringLiteral("101")), false);
  // The chart: the closed night with its reason, and each room's state in its column.
  TRoomSearchList chart;
  // The chart is asked with day 3 first and day 1 second. Its first cell is empty and its second
  // carries the Paint period, which matches night 1 being free and night 2 closed after the
  // replacement.
  EXPECT_TRUE(Fm->GetRoomOccupancy(&chart, QString(), Today.addDays(3), Today.addDays(1)));
  ASSERT_EQ(chart.Count(), 4);
  EXPECT_TRUE(chart.Items(0)->Cells().Text(0).isEmpty());
  EXPECT_EQ(chart.Items(0)->Cells().Text(1), QStringLiteral("Paint\rOut of order"));
  EXPECT_EQ(chart.Items(0)->HousekeepingState(), int(TRoomState::Clean));
  // The booking sites are told too: the hotel's closed nights go out in the room's feed.
  {
    QTemporaryDir out;
    TFeedExportResult exported;
    // One calendar file is written per room into the temporary folder. A failed export puts its
    // reason into the message.
    ASSERT_TRUE(ChannelFeeds::ExportFeeds(Fm, out.path(), Today, &exported)) << exported.Failure.toStdString();
    QFile feed(out.filePath(QStringLiteral("room-101.ics")));
    ASSERT_TRUE(feed.open(QIODevice::ReadOnly));
    const QByteArray text = feed.readAll();
    // The Paint period starts on day 2, written as an all-day yyyyMMdd date, so that is the start
    // the feed for 101 must contain.
    EXPECT_TRUE(text.contains("DTSTART;VALUE=DATE:" + Today.addDays(2).toString(QStringLiteral("yyyyMMdd")).toLatin1()))
        << text.constData();
  }
  // Out of order today: the state the housekeeping list and the chart's column show.
  ASSERT_TRUE(Fm->SetRoomOutOfOrder(RoomID("201"), Today, Today.addDays(2), QStringLiteral("Broken window")));
  // The same argument order as above, now for today and tomorrow. Row 2 is 201, which is closed
  // from today.
  EXPECT_TRUE(Fm->GetRoomOccupancy(&chart, QString(), Today.addDays(1), Today));
  EXPECT_EQ(chart.Items(2)->HousekeepingState(), int(TRoomState::OutOfOrder));
  std::vector<TRoomStateRow> rows;
  ASSERT_TRUE(Fm->GetRoomStates(Today, &rows));
  EXPECT_EQ(rows[2].State, TRoomState::OutOfOrder);
  EXPECT_EQ(rows[2].OutReason, QStringLiteral("Broken window"));
  // OutTo is the period's To day, day 2, so the list shows when the room returns.
  EXPECT_EQ(rows[2].OutTo, Today.addDays(2));
  // Cleaned: back in service from today, so sold tonight again.
  ASSERT_TRUE(Fm->SetRoomState(RoomID("201"), TRoomState::Clean));
  EXPECT_EQ(States(Today)[QStringLiteral("201")], QStringLiteral("clean"));
  // Nights 0 and 1 were inside the Broken window period. Once the room is set Clean, both can be
  // sold again.
  EXPECT_TRUE(OfferedRooms(0, 2).contains(QStringLiteral("201")));
}

TEST_P(DeskDay, ABookingSitesClosedNightsAreNotTheHotelsOutOfOrder) {
  // A period with a Source and a UID stands for a booking site's closed nights, covering nights 0
  // and 1.
  Exec(QStringLiteral("Insert Into RoomOutOfOrder (ID, RoomID, FromDate, ToDate, Reason, Source, UID, IsDelete) "
                      "Values ('{SITE-1}', '{ROOM-101}', '%1', '%2', 'CLOSED', 'Airbnb', 'X1', 0)")
           .arg(D(0), D(2)));
  // Such a period closes the room's nights but leaves its state Clean. Only the hotel's own
  // periods show as out of order.
  EXPECT_EQ(States(Today)[QStringLiteral("101")], QStringLiteral("clean"));
  EXPECT_FALSE(OfferedRooms(0, 1).contains(QStringLiteral("101")));
  // Setting a state leaves the site's closed nights alone.
  ASSERT_TRUE(Fm->SetRoomState(RoomID("101"), TRoomState::Clean));
  // Unlike the 201 case above, setting Clean does not lift these nights, and the room is still not
  // offered.
  EXPECT_FALSE(OfferedRooms(0, 1).contains(QStringLiteral("101")));
}

TEST_P(DeskDay, AnOlderDatabaseGetsTheHousekeepingTableAndTheRightsWhenOpened) {
  TConnection& connection = Db.DataModule()->MainConnection;
  const QString admin = QStringLiteral("{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}");
  // The script drops the housekeeping table, deletes rights 59 and 60, and strips them from the
  // role's right string. With the version set to 7 below, the next open must rebuild all of this.
  const QString older = QStringLiteral(
      "DROP TABLE RoomHousekeeping; DELETE FROM \"right\" WHERE ID = 59 Or ID = 60; UPDATE Role SET RightStr = "
      "replace(replace(RightStr, '|59', ''), '|60', '') WHERE ID = '%1';")
                            .arg(admin);
  if (Db.IsServer())
    connection.Server()->Exec(QString(older).replace(QStringLiteral("replace(RightStr,"),
                                                     QStringLiteral("replace(RightStr COLLATE \"C\",")) +
                              QStringLiteral(" UPDATE vm_meta SET Value = 7 WHERE Name = 'SchemaVersion';"));
  else
    connection.ExecScript(QString(older).replace(QStringLiteral("\"right\""), QStringLiteral("[Right]")) +
                          QStringLiteral(" PRAGMA user_version = 7;"));
  // Each pass puts the version back to 7 at its end, so the second open runs the upgrade again
  // over a database that already has the table and the rights.
  for (int open = 0; open < 2; ++open) {  // the upgrade may run twice: a second open finds all in place
    SCOPED_TRACE(open);
    TMainDataModule module;
    // A second data module and manager open the same location, and that open is what runs the
    // upgrade.
    TFrameManager desk(&module, Db.Location());
    ASSERT_TRUE(module.MainConnection.Connected()) << module.LastError().toStdString();
    desk.InitCaches();
    EXPECT_EQ(SchemaVersion(&module.MainConnection), kSchemaVersion);
    ASSERT_EQ(desk.Login(QStringLiteral("Admin"), QString()), QStringLiteral("Admin"));
    EXPECT_TRUE(desk.HasRight(QStringLiteral("TodaySectionForm"), QStringLiteral("SearchAction")));
    EXPECT_TRUE(desk.HasRight(QStringLiteral("HousekeepingSectionForm"), QStringLiteral("StateAction")));
    // Storing a state proves the rebuilt table works, and row 1 is 102 in room order.
    ASSERT_TRUE(desk.SetRoomState(RoomID("102"), TRoomState::Dirty));
    std::vector<TRoomStateRow> rows;
    ASSERT_TRUE(desk.GetRoomStates(Today, &rows));
    EXPECT_EQ(rows[1].State, TRoomState::Dirty);
    if (Db.IsServer()) connection.Server()->Exec(QStringLiteral("UPDATE vm_meta SET Value = 7 WHERE Name = 'SchemaVersion';"));
    else connection.ExecScript(QStringLiteral("PRAGMA user_version = 7;"));
  }
}

TEST_P(DeskDay, TheHousekeepingListIsWrittenWholeOrNotAtAll) {
  ASSERT_NO_FATAL_FAILURE(Book({"STAYING", "102", -1, 2, rsCheckIn}));
  // With one guest in house and one room out of order, the list carries both kinds of rows.
  ASSERT_TRUE(Fm->SetRoomOutOfOrder(RoomID("201"), Today, Today.addDays(2), QStringLiteral("Broken window")));
  std::vector<TRoomStateRow> rows;
  ASSERT_TRUE(Fm->GetRoomStates(Today, &rows));
  QTemporaryDir dir;
  for (THousekeepingGrouping grouping : {THousekeepingGrouping::Floor, THousekeepingGrouping::RoomType}) {
    // One file is written for each grouping, named from the enum's value so the two files do not
    // overwrite each other.
    const QString file = dir.filePath(QStringLiteral("list%1.pdf").arg(int(grouping)));
    QString reason;
    ASSERT_TRUE(WriteHousekeepingList(file, rows, Today, grouping, &reason)) << reason.toStdString();
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF")) << int(grouping);
    // Trailing whitespace is trimmed first, so the check is on the last PDF marker, not the last
    // byte.
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF")) << int(grouping);
  }
  // A folder that does not exist: said, and nothing left behind.
  const QString missing = dir.filePath(QStringLiteral("no/such/folder/list.pdf"));
  QString reason;
  EXPECT_FALSE(WriteHousekeepingList(missing, rows, Today, THousekeepingGrouping::Floor, &reason));
  EXPECT_FALSE(reason.isEmpty());
  // A write that fails leaves a reason and no partial file behind.
  EXPECT_FALSE(QFile::exists(missing));
}

TEST(RoomFloor, IsTheRoomNumberLessItsLastTwoDigits) {
  const struct {
    const char* RoomNo;
    const char* Name;
    const char* Floor;
  } cases[] = {{"101", "", "1"}, {"1204", "", "12"}, {"12", "", "0"}, {"", "305", "3"},
               {"B12", "Suite", ""}, {"0107", "", "1"}, {" 210 ", "", "2"}};
  for (const auto& c : cases)
    EXPECT_EQ(RoomFloor(QString::fromLatin1(c.RoomNo), QString::fromLatin1(c.Name)), QLatin1String(c.Floor))
        << c.RoomNo << "/" << c.Name;
}

VELMORA_ON_BOTH_ENGINES(DeskDay);

// ---------------------------------------------------------------- screens

class DeskDayScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Fm->Login(QStringLiteral("Admin"), QString()), QStringLiteral("Admin"));
    // Each message a screen shows is collected instead of shown, so tests can check that there was
    // none or read the refusal text.
    SetMessageHook([this](bool, const QString& message) {
      Messages << message;
      return true;
    });
    Exec(QStringLiteral("Insert Into RoomType(ID, Name, Code, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, "
                        "CanSmoking, IsDelete) Values('{T-D}', 'Double', '', 2, 0, 0, '', '', 0, 0)"));
    for (const char* room : {"101", "102", "103"})
      Exec(FormatSQL("Insert Into Room(ID, Name, Code, RoomNo, RoomTypeID, RoomType, AdultNum, ChildNum, InfantNum, "
                     "BedTypeID, BedType, CanSmoking, IsDelete) Values(%s, %s, '', %s, '{T-D}', 'Double', 2, 0, 0, "
                     "'', '', 0, 0)",
                     {QuotedStr(QStringLiteral("{ROOM-%1}").arg(QLatin1String(room))), QuotedStr(QString::fromLatin1(room)),
                      QuotedStr(QString::fromLatin1(room))}));
    // ARRIVE is due today and not checked in. STAYING is checked in and due out today. OVER is
    // checked in and still holds 103 tonight and tomorrow.
    Book(Fm, "ARRIVE", "101", 0, 2, false);
    Book(Fm, "STAYING", "102", -2, 0, true);
    Book(Fm, "OVER", "103", -1, 2, true);
  }
  void TearDown() override {
    // The hooks capture this test's state and locals, so they are cleared before the next test.
    DropUnusedAnswers();
    SetMessageHook({});
    SetReservationEditor({});
  }
  void Exec(const QString& statement) { ASSERT_TRUE(Fm->ExecQuery(statement)) << statement.toStdString(); }
  // Every stay here starts Confirmed at 90 a night. Only the stays marked checkIn are checked in.
  void Book(TFrameManager* fm, const char* code, const char* room, int from, int to, bool checkIn) {
    TReservation r;
    TRoomOccupationList nights;
    TReservationPaymentList payments;
    TReservationServiceList services;
    r.SetCode(QString::fromLatin1(code));
    r.SetStatus(rsConfirmed);
    r.SetGuestName(QStringLiteral("Guest ") + QString::fromLatin1(code));
    r.SetRoomID(QStringLiteral("{ROOM-%1}").arg(QLatin1String(room)));
    r.SetRoom(QString::fromLatin1(room));
    r.SetCheckInDate(DateToStr(Today.addDays(from)));
    r.SetCheckOutDate(DateToStr(Today.addDays(to)));
    for (int day = from; day < to; ++day) {
      auto night = std::make_unique<TRoomOccupation>();
      night->SetRoomID(r.RoomID());
      night->SetRoomTypeID(QStringLiteral("{T-D}"));
      night->SetOccupationDate(DateToStr(Today.addDays(day)));
      night->SetRate(90.0);
      nights.Add(std::move(night));
    }
    ASSERT_TRUE(fm->SaveReservation(&r, &nights, &payments, &services));
    if (checkIn) {
      ASSERT_TRUE(fm->CheckInReservation(r.ID()));
    }
  }
  static QString Cell(QTableView* grid, int row, int column) {
    // This reads the cell's display text, which is what the clerk sees.
    return grid->model()->index(row, column).data().toString();
  }
  static void ClickRow(QTableView* grid, int row) {
    // visualRect is in viewport coordinates, so the click goes to the viewport. Clicking the first
    // column selects the row that the buttons act on.
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }
  void Shoot(QWidget* screen, const QString& name) {
    // A fixed size, then processing events so layout is finished before the grab. The saved
    // picture is only for looking at, and nothing asserts on it.
    screen->resize(1000, 520);
    screen->show();
    QApplication::processEvents();
    screen->grab().save(QStringLiteral("/tmp/today_shots/%1.png").arg(name));
  }

  // Default construction uses one engine only: these screen tests are not run once per engine.
  TTestDatabase Db;
  TFrameManager* Fm = Db.Manager();
  QDate Today = QDate::currentDate();
  QStringList Messages;
};

TEST_F(DeskDayScreens, TodayChecksTheArrivalInAndTheDepartureOutAsAClerkClicks) {
  TTodaySectionForm today;
  today.SectionShown();
  Shoot(&today, QStringLiteral("today-en"));
  QTabWidget* tabs = today.Pages();
  // The counts follow the fixture: ARRIVE arrives, STAYING and OVER are in house, and STAYING is
  // due out. The & marks each tab's access key.
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("&Arrivals (1)"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("In &house (2)"));
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("D&epartures (1)"));
  QTableView* arrivals = today.Grid(TTodaySectionForm::Arrivals);
  EXPECT_EQ(Cell(arrivals, 0, 0), QStringLiteral("101"));
  EXPECT_EQ(Cell(arrivals, 0, 1), QStringLiteral("Guest ARRIVE"));
  // Check In on the arrival: the guest moves to In house.
  ClickRow(arrivals, 0);
  auto* checkIn = today.findChild<QPushButton*>(QStringLiteral("btnCheckIn"));
  auto* checkOut = today.findChild<QPushButton*>(QStringLiteral("btnCheckOut"));
  ASSERT_TRUE(checkIn && checkOut);
  EXPECT_TRUE(checkIn->isEnabled());
  // With an arrival selected, Check In is enabled and Check Out is not.
  EXPECT_FALSE(checkOut->isEnabled());
  // The registration card is offered to the guest at the desk.
  bool cardOffered = false;
  // The offer dialog is modal and blocks the click, so its handler is registered before the click.
  // The handler notes whether a PDF button is offered and then dismisses it.
  WhenModalOpens(QStringLiteral("ReservationOfferForm"), [&cardOffered](QWidget* offer) {
    cardOffered = offer->findChild<QPushButton*>(QStringLiteral("btnSavePDF")) != nullptr;
    QTest::mouseClick(offer->findChild<QPushButton*>(QStringLiteral("btnNotNow")), Qt::LeftButton);
  });
  QTest::mouseClick(checkIn, Qt::LeftButton);
  EXPECT_TRUE(cardOffered);
  QApplication::setActiveWindow(&today);  // back from the offer, as the window manager does
  EXPECT_EQ(tabs->currentIndex(), int(TTodaySectionForm::InHouse));
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("&Arrivals (0)"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("In &house (3)"));
  // Departures by its access key, then Check Out: the room goes Dirty.
  QTest::keyClick(&today, Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(tabs->currentIndex(), int(TTodaySectionForm::Departures));
  QTableView* departures = today.Grid(TTodaySectionForm::Departures);
  ClickRow(departures, 0);
  // STAYING in 102 is the only departure.
  EXPECT_EQ(Cell(departures, 0, 0), QStringLiteral("102"));
  EXPECT_TRUE(checkOut->isEnabled());
  WhenModalOpens(QStringLiteral("ReservationOfferForm"), [](QWidget* offer) {
    QTest::mouseClick(offer->findChild<QPushButton*>(QStringLiteral("btnNotNow")), Qt::LeftButton);
  });
  QTest::mouseClick(checkOut, Qt::LeftButton);
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("D&epartures (0)"));
  std::vector<TRoomStateRow> rows;
  ASSERT_TRUE(Fm->GetRoomStates(Today, &rows));
  // Row 1 is 102, which STAYING has just left.
  EXPECT_EQ(rows[1].State, TRoomState::Dirty);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DeskDayScreens, TodayOpensTheReservationOnADoubleClickAndFollowsOtherDesks) {
  TTodaySectionForm today;
  today.SectionShown();
  Shoot(&today, QStringLiteral("today-open"));
  QString opened;
  // The hook stands in for the editor and only records which reservation would open.
  SetReservationEditor([&](TReservation& reservation, QWidget*) {
    opened = reservation.Code();
    return false;
  });
  QTableView* arrivals = today.Grid(TTodaySectionForm::Arrivals);
  const QRect cell = arrivals->visualRect(arrivals->model()->index(0, 1));
  // As the mouse does it: the first click's press, then the double click.
  QTest::mouseClick(arrivals->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(arrivals->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(opened, QStringLiteral("ARRIVE"));
  // Another desk books an arrival: shown when the section is shown again.
  TMainDataModule module;
  TFrameManager other(&module, Db.Location());
  ASSERT_TRUE(module.MainConnection.Connected());
  other.InitCaches();
  ASSERT_EQ(other.Login(QStringLiteral("Admin"), QString()), QStringLiteral("Admin"));
  // 102 is free from today, because STAYING's check-out day is 0, so the other desk's walk-in does
  // not clash.
  Book(&other, "WALKIN", "102", 0, 1, false);
  // Hiding and showing the section again reloads the lists, which is when another desk's booking
  // appears.
  today.SectionHidden();
  today.SectionShown();
  EXPECT_EQ(today.Pages()->tabText(0), QStringLiteral("&Arrivals (2)"));
  // Another day: the field and Enter.
  auto* day = today.findChild<QLineEdit*>(QStringLiteral("edtDay"));
  day->setFocus();
  day->selectAll();
  QTest::keyClicks(day, DateToStr(Today.addDays(-2)));
  QTest::keyClick(day, Qt::Key_Return);
  // On day -2 nothing arrives, and only STAYING, checked in from -2, is in house. OVER begins at
  // -1.
  EXPECT_EQ(today.Pages()->tabText(0), QStringLiteral("&Arrivals (0)"));
  EXPECT_EQ(today.Pages()->tabText(1), QStringLiteral("In &house (1)"));
  QTest::mouseClick(today.findChild<QPushButton*>(QStringLiteral("btnToday")), Qt::LeftButton);
  EXPECT_EQ(today.Pages()->tabText(0), QStringLiteral("&Arrivals (2)"));
}

TEST_F(DeskDayScreens, HousekeepingChangesAStateWithOneKeyAndTakesARoomOutOfOrder) {
  THousekeepingSectionForm housekeeping;
  housekeeping.SectionShown();
  Shoot(&housekeeping, QStringLiteral("housekeeping-en"));
  QTableView* grid = housekeeping.Grid();
  ASSERT_EQ(grid->model()->rowCount(), 3);
  // Column 4 is the guest. OVER is in 103 tonight.
  EXPECT_EQ(Cell(grid, 2, 4), QStringLiteral("Guest OVER"));
  EXPECT_EQ(Cell(grid, 1, 4), QString());  // left this morning
  const struct {
    Qt::Key Key;
    int Row;
    const char* State;
  } keys[] = {{Qt::Key_D, 0, "Dirty"}, {Qt::Key_I, 0, "Inspected"}, {Qt::Key_C, 0, "Clean"}, {Qt::Key_D, 2, "Dirty"}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.State);
    ClickRow(grid, k.Row);
    QTest::keyClick(grid, k.Key);
    EXPECT_EQ(Cell(grid, k.Row, 3), QLatin1String(k.State));
    EXPECT_EQ(Cell(grid, k.Row, 6), QStringLiteral("Admin"));
  }
  // The keys are shown, as the buttons' letters give them.
  EXPECT_TRUE(housekeeping.findChild<QLabel*>(QStringLiteral("lblKeys"))->text().contains(QStringLiteral("C Clean")));
  // Out of order: the dialog's dates and reason; a stay on the room is refused, said.
  ClickRow(grid, 2);
  // OK is refused because OVER holds 103, so Cancel follows to close the dialog after the refused
  // store.
  WhenModalOpens(QStringLiteral("OutOfOrderEditForm"), [](QWidget* dialog) {
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edtReason")), QStringLiteral("Leak"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
  });
  QTest::keyClick(grid, Qt::Key_O);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("is booked on the night of"))) << Messages[0].toStdString();
  // The refused period left 103's state unchanged.
  EXPECT_EQ(Cell(grid, 2, 3), QStringLiteral("Dirty"));  // as it was
  ClickRow(grid, 1);
  WhenModalOpens(QStringLiteral("OutOfOrderEditForm"), [](QWidget* dialog) {
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edtReason")), QStringLiteral("New carpet"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
  });
  QTest::keyClick(grid, Qt::Key_O);
  EXPECT_EQ(Cell(grid, 1, 3), QStringLiteral("Out of order"));
  // 102 has no stay tonight, so the period is stored, and column 5 ends with its reason.
  EXPECT_TRUE(Cell(grid, 1, 5).endsWith(QStringLiteral("New carpet")));
  // The filter shows one state.
  auto* filter = housekeeping.findChild<QComboBox*>(QStringLiteral("cbbState"));
  // Filter entry 4 leaves only the out-of-order room. activated is emitted by hand, because
  // setting the index in code does not send it.
  filter->setCurrentIndex(4);
  emit filter->activated(4);
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(Cell(grid, 0, 0), QStringLiteral("102"));
  // A room offered to no stay on those nights.
  TRoomSelectList offers;
  EXPECT_TRUE(Fm->SearchAvailableRooms(offers, 1, 0, 0, Today, Today.addDays(1), QString()));
  for (int i = 0; i < offers.Count(); ++i) EXPECT_NE(offers.Items(i)->RoomName(), QStringLiteral("102"));
}

TEST_F(DeskDayScreens, TheChartsRoomColumnTellsEachRoomsState) {
  // 101 is Dirty, 102 is out of order from today, and 103 stays Clean, so each room's tooltip can
  // be told apart.
  ASSERT_TRUE(Fm->SetRoomState(QStringLiteral("{ROOM-101}"), TRoomState::Dirty));
  ASSERT_TRUE(Fm->SetRoomOutOfOrder(QStringLiteral("{ROOM-102}"), Today, Today.addDays(3), QStringLiteral("Leak")));
  TRoomSearchCenterSectionForm chart;
  chart.Search();
  Shoot(&chart, QStringLiteral("chart-en"));
  QTableView* rooms = chart.findChild<QTableView*>(QStringLiteral("grdData"));
  ASSERT_TRUE(rooms);
  QAbstractItemModel* model = rooms->model();
  ASSERT_EQ(model->rowCount(), 3);
  const char* const states[] = {"Dirty", "Out of order", "Clean"};
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(model->index(row, 0).data(Qt::ToolTipRole).toString(), QLatin1String(states[row])) << row;
}

TEST_F(DeskDayScreens, BothScreensReadInBothLanguagesWithUniqueAccessKeys) {
  // Each factory builds a fresh screen for each language. SameInBoth lists the texts that may read
  // the same in both. Marks and UniqueAccessKeys check each screen's & keys.
  ExpectBothLanguages({{"TodaySectionForm", [] { return std::make_unique<TTodaySectionForm>(); }},
                       {"HousekeepingSectionForm", [] { return std::make_unique<THousekeepingSectionForm>(); }},
                       {"OutOfOrderEditForm",
                        [] { return std::make_unique<TOutOfOrderEditForm>(QStringLiteral("{ROOM-103}"), QStringLiteral("103")); }}},
                      {.SameInBoth = {QStringLiteral("Total"), QStringLiteral("101"), QStringLiteral("102"),
                                      QStringLiteral("103"), QStringLiteral("Double"), QStringLiteral("Admin")},
                       .Fixed = {},
                       .Marks = QStringLiteral("&*"),
                       .UniqueAccessKeys = true,
                       .IsWords = {}});
  // In Spanish now: how they look, for the eyes.
  TTodaySectionForm today;
  today.SectionShown();
  Shoot(&today, QStringLiteral("today-es"));
  THousekeepingSectionForm housekeeping;
  housekeeping.SectionShown();
  Shoot(&housekeeping, QStringLiteral("housekeeping-es"));
  TOutOfOrderEditForm dialog(QStringLiteral("{ROOM-103}"), QStringLiteral("103"));
  dialog.show();
  QApplication::processEvents();
  dialog.grab().save(QStringLiteral("/tmp/today_shots/outoforder-es.png"));
  // The language is put back to English and the captions reloaded, so the English texts other
  // tests expect are in place again.
  Fm->SetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"), kLangEnglish);
  EXPECT_TRUE(Fm->ReloadCaptions());
}

}  // namespace
