// The demo hotel: a small one is built once and read back to check that it is a hotel
// the program could have made: no room sold twice for a night, statuses that fit the
// dates, room-nights priced by the rate plans, totals that add up, and the same hotel
// again from the same seed.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <map>
#include <memory>

#include "data/DatabaseCheck.h"
#include "data/DemoHotel.h"
#include "data/FrameManagerClasses.h"
#include "data/FrameManagerRows.h"
#include "data/engine/MainDM.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "model/GuestDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "tests/TestDatabase.h"

namespace {

// Every hotel built from SmallHotel and every date rule below share this fixed day, so the checks
// give the same result whatever day the suite runs; only the DemoHotelNow test uses the real date.
const QDate kToday(2024, 3, 15);

// The 12 rooms and 150 guests set here are checked exactly in the master data test, so changing
// them means changing those counts too; tests that build several hotels start from this and lower
// Rooms and Guests.
TDemoHotelOptions SmallHotel(quint64 seed) {
  TDemoHotelOptions options;
  options.Rooms = 12;
  options.Years = 1;
  options.Guests = 150;
  options.Seed = seed;
  options.Today = kToday;
  return options;
}

// Logs in as Admin with an empty password before building; an empty string back from Login counts
// as a failed login and is reported through error without calling BuildDemoHotel. error must point
// to a string.
bool Build(TTestDatabase& db, const TDemoHotelOptions& options, QString* error) {
  if (db.Manager()->Login(QStringLiteral("Admin"), QString()).isEmpty()) {
    *error = QStringLiteral("admin cannot log in");
    return false;
  }
  return BuildDemoHotel(db.Manager(), db.DataModule(), options, error);
}

// A failed query ends this helper, not the calling test: gtest records the failure and the caller
// goes on with whatever the list already held.
template <typename TList>
void LoadAll(TFrameManager* manager, const char* statement, TList* list) {
  ASSERT_TRUE(manager->OpenQuery(QLatin1String(statement))) << statement;
  AppendRows(manager->MainQuery(), list);
}

// Returns the first column of the first row as an integer, or -1 if the query fails, so a broken
// statement never passes as zero; callers also use it for a single value that is not a count, such
// as BillSN.
int Count(TFrameManager* manager, const QString& statement) {
  if (!manager->OpenQuery(statement)) return -1;
  manager->MainQuery()->First();
  return manager->MainQuery()->Fields(0).AsInteger();
}

// What a user sees of the hotel, without the identifiers and times of storing.
QString Listing(TFrameManager* manager) {
  // Ordered by Code so two builds of the same hotel give the same text line for line.
  TReservationList reservations;
  EXPECT_TRUE(manager->OpenQuery(QStringLiteral("Select * From Reservation Order By Code ")));
  AppendRows(manager->MainQuery(), &reservations);
  QStringList lines;
  // The first arg call fills %1 to %6 from six strings; the next fills the lowest placeholder
  // left, %7, with the integer status, and the last fills %8 with the total written by FloatToSQL.
  for (const auto& r : reservations)
    lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                 .arg(r->Code(), r->GuestName(), r->Room(), r->CheckInDate(), r->CheckOutDate(), r->BuildTime())
                 .arg(r->Status())
                 .arg(FloatToSQL(r->Total()));
  return lines.join(QLatin1Char('\n'));
}

// The hotel is built once for the whole suite with seed 7, and every TEST_F reads the same
// database through the static members; FManager belongs to FDatabase and is valid only until
// TearDownTestSuite deletes it.
class DemoHotelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FDatabase = new TTestDatabase;
    QString error;
    // The error is kept in a static so each test, not only the first, can report why the build
    // failed.
    FBuilt = Build(*FDatabase, SmallHotel(7), &error);
    FError = error;
    FManager = FDatabase->Manager();
  }
  static void TearDownTestSuite() {
    delete FDatabase;
    FDatabase = nullptr;
  }
  // Stops each test with the build error instead of letting it read an empty or half-built hotel.
  void SetUp() override { ASSERT_TRUE(FBuilt) << FError.toStdString(); }

  static TTestDatabase* FDatabase;
  static TFrameManager* FManager;
  static bool FBuilt;
  static QString FError;
};

// Static members need one definition outside the class.
TTestDatabase* DemoHotelTest::FDatabase = nullptr;
TFrameManager* DemoHotelTest::FManager = nullptr;
bool DemoHotelTest::FBuilt = false;
QString DemoHotelTest::FError;

// The demo hotel is one a nightly check finds sound: what it builds keeps every rule.
TEST_F(DemoHotelTest, PassesTheDatabaseCheck) {
  // Comparing with an empty QStringList makes gtest print every problem found when the check
  // fails.
  EXPECT_EQ(FindDatabaseProblems(&FDatabase->DataModule()->MainConnection), QStringList());
}

TEST_F(DemoHotelTest, NoRoomIsSoldTwiceForANight) {
  // Groups live night rows by room and date; any group of more than one row is a room sold twice,
  // and the count of such groups must be zero.
  EXPECT_EQ(Count(FManager, QStringLiteral("Select Count(*) From (Select RoomID, OccupationDate From RoomOccupation "
                                           "Where IsDelete = 0 Group By RoomID, OccupationDate "
                                           "Having Count(*) > 1) As Twice ")),
            0);
  // Also judged from the reservations themselves: two stays that hold a room (any
  // status but cancelled and no-show) never overlap in it.
  TReservationList reservations;
  // Sorted by room, then arrival, so each stay need only be compared with the previous live stay
  // in the same room.
  LoadAll(FManager, "Select * From Reservation Where IsDelete = 0 Order By RoomID, CheckInDate ", &reservations);
  // The check-out day is free again, so an arrival on it passes: out 2024-03-10 allows in
  // 2024-03-10, but in 2024-03-09 fails.
  std::map<QString, QDate> freeFrom;  // room -> first night not yet taken
  int live = 0;
  for (const auto& r : reservations) {
    if (r->Status() == rsCancel || r->Status() == rsNoShow) continue;
    ++live;
    const QDate in = QDate::fromString(r->CheckInDate(), Qt::ISODate);
    const auto taken = freeFrom.find(r->RoomID());
    if (taken != freeFrom.end()) {
      EXPECT_GE(in, taken->second) << r->Code().toStdString() << " in " << r->Room().toStdString();
    }
    freeFrom[r->RoomID()] = QDate::fromString(r->CheckOutDate(), Qt::ISODate);
  }
  // More than 100 live stays keeps the overlap check from passing on an almost empty hotel.
  EXPECT_GT(live, 100);
}

TEST_F(DemoHotelTest, StatusesFitTheDates) {
  struct TRule {
    int Status;
    const char* Meaning;
    bool (*Holds)(const QDate& in, const QDate& out);
  };
  // The lambdas capture nothing, since kToday is a namespace constant, so they convert to the
  // plain function pointer Holds; a guest leaving today still counts as in the house.
  const TRule rules[] = {
      {rsNew, "arrives today or later", [](const QDate& in, const QDate&) { return in >= kToday; }},
      {rsConfirmed, "arrives today or later", [](const QDate& in, const QDate&) { return in >= kToday; }},
      {rsModify, "arrives later", [](const QDate& in, const QDate&) { return in > kToday; }},
      {rsCheckIn, "in the house today",
       [](const QDate& in, const QDate& out) { return in <= kToday && out >= kToday; }},
      {rsCheckOut, "left by today", [](const QDate&, const QDate& out) { return out <= kToday; }},
      {rsNoShow, "was due before today", [](const QDate& in, const QDate&) { return in < kToday; }},
      {rsCancel, "any time", [](const QDate&, const QDate&) { return true; }},
  };
  TReservationList reservations;
  // Deleted reservations are read too, so cancelled and no-show stays are held to their rules.
  LoadAll(FManager, "Select * From Reservation ", &reservations);
  std::map<int, int> seen;
  for (const auto& r : reservations) {
    const QDate in = QDate::fromString(r->CheckInDate(), Qt::ISODate);
    const QDate out = QDate::fromString(r->CheckOutDate(), Qt::ISODate);
    // ASSERT ends the test at the first bad date range, since the rules below need valid dates.
    ASSERT_TRUE(in.isValid() && out > in) << r->Code().toStdString();
    // BuildTime starts with a yyyy-MM-dd date; it may be no later than arrival nor than today, so
    // a stay arriving 2024-04-01 must be booked by 2024-03-15.
    EXPECT_LE(QDate::fromString(r->BuildTime().left(10), Qt::ISODate), std::min(in, kToday))
        << "booked after arrival or in the future: " << r->Code().toStdString();
    ++seen[r->Status()];
    // known stays false for a status no rule covers, which is reported as a failure.
    bool known = false;
    for (const TRule& rule : rules) {
      if (rule.Status != r->Status()) continue;
      known = true;
      EXPECT_TRUE(rule.Holds(in, out)) << r->Code().toStdString() << " " << ReservationStatusName(r->Status()).toStdString()
                                       << " should be " << rule.Meaning << ": " << r->CheckInDate().toStdString()
                                       << " to " << r->CheckOutDate().toStdString();
    }
    EXPECT_TRUE(known) << "status " << r->Status();
  }
  // map operator[] gives 0 for a status never seen, so each status must appear at least once.
  for (const TRule& rule : rules) EXPECT_GT(seen[rule.Status], 0) << "no reservation of status " << rule.Status;
}

TEST_F(DemoHotelTest, RoomNightsFollowTheStayAndItsStatus) {
  TReservationList reservations;
  LoadAll(FManager, "Select * From Reservation ", &reservations);
  TRoomOccupationList nights;
  LoadAll(FManager, "Select * From RoomOccupation ", &nights);
  std::map<QString, std::vector<const TRoomOccupation*>> byReservation;
  for (const auto& n : nights) byReservation[n->ReservationID()].push_back(n.get());
  for (const auto& r : reservations) {
    // operator[] yields an empty vector for a reservation with no nights, which then fails the
    // count check; a stay from 03-10 to 03-13 needs exactly 3 night rows.
    const auto& own = byReservation[r->ID()];
    const QDate in = QDate::fromString(r->CheckInDate(), Qt::ISODate);
    ASSERT_EQ(static_cast<qint64>(own.size()), in.daysTo(QDate::fromString(r->CheckOutDate(), Qt::ISODate)))
        << r->Code().toStdString();
    // With the row count equal to the number of nights and each expected date present in the set,
    // no night can be missing or repeated.
    QSet<QString> dates;
    double roomTotal = 0;
    // Cancelled and no-show stays keep their night rows but marked deleted, so the double-sale
    // query above ignores them.
    const int isDelete = r->Status() == rsCancel || r->Status() == rsNoShow ? 1 : 0;
    for (const TRoomOccupation* n : own) {
      dates.insert(n->OccupationDate());
      roomTotal += n->Rate();
      EXPECT_EQ(n->RoomID(), r->RoomID());
      EXPECT_EQ(n->ReservationStatus(), r->Status());
      EXPECT_EQ(n->IsDelete(), isDelete) << r->Code().toStdString();
      EXPECT_GT(n->Rate(), 0);
    }
    for (qint64 i = 0; i < static_cast<qint64>(own.size()); ++i)
      EXPECT_TRUE(dates.contains(DateToStr(in.addDays(i)))) << r->Code().toStdString() << " night " << i;
    // Both sides are rounded because summing floating rates can differ from the stored total by a
    // fraction of a cent.
    EXPECT_DOUBLE_EQ(RoundMoney(roomTotal), RoundMoney(r->RoomTotal())) << r->Code().toStdString();
  }
}

TEST_F(DemoHotelTest, EveryNightIsPricedByARateOfItsRoomType) {
  // A night's rate is what one of the type's rate plans asks for that date, so the
  // availability search offers the demo's stays at the prices they were sold for.
  EXPECT_EQ(Count(FManager, QStringLiteral("Select Count(*) From RoomOccupation O Where Not Exists (Select * From "
                                           "RatePlan P Where P.RoomTypeID = O.RoomTypeID And "
                                           "P.RateDate = O.OccupationDate And P.Rate = O.Rate) ")),
            0);
  // Each rate is priced on every day of the period, weekends and seasons included.
  ASSERT_TRUE(FManager->OpenQuery(QStringLiteral(
      "Select RoomRateID, Count(*) As Days, Min(RateDate) As First, Max(RateDate) As Last, "
      "Count(Distinct Rate) As Prices From RatePlan Group By RoomRateID ")));
  TQuery* q = FManager->MainQuery();
  int rates = 0;
  // rates is raised in the loop's step, so it ends as the number of grouped rate rows.
  for (q->First(); !q->Eof(); q->Next(), ++rates) {
    const QDate first = q->FieldByName("First").AsDateTime().date();
    const QDate last = q->FieldByName("Last").AsDateTime().date();
    // The row count must equal the span in days plus one: first 03-01 and last 03-31 need 31 rows.
    EXPECT_EQ(q->FieldByName("Days").AsInteger(), first.daysTo(last) + 1);
    // The period must reach at least six months either side of today, from 2023-09-15 or earlier
    // to 2024-09-15 or later.
    EXPECT_LE(first, kToday.addMonths(-6));
    EXPECT_GE(last, kToday.addMonths(6));
    EXPECT_GE(q->FieldByName("Prices").AsInteger(), 4) << "no weekend or seasonal prices";
  }
  // As many rates are priced as there are live RoomRate rows.
  EXPECT_EQ(rates, Count(FManager, QStringLiteral("Select Count(*) From RoomRate Where IsDelete = 0 ")));
  EXPECT_GT(rates, 0);
}

TEST_F(DemoHotelTest, TotalsAddUpAndCodesAreTheRunningNumbers) {
  TReservationList reservations;
  LoadAll(FManager, "Select * From Reservation Order By BuildTime ", &reservations);
  TReservationPaymentList payments;
  LoadAll(FManager, "Select * From ReservationPayment ", &payments);
  std::map<QString, double> paid;
  // Payments are summed per reservation; a reservation with none reads 0 from the map.
  for (const auto& p : payments) paid[p->ReservationID()] += p->Total();
  QSet<QString> codes;
  for (const auto& r : reservations) {
    const std::string code = r->Code().toStdString();
    // Tax is the ratio applied after discount: room 300, services 50, discount 20, ratio 10 give
    // tax 33 and total 363.
    EXPECT_DOUBLE_EQ(r->Total(), RoundMoney(r->RoomTotal() + r->ServiceTotal() - r->Discount() + r->Tax())) << code;
    EXPECT_DOUBLE_EQ(r->Tax(), RoundMoney(r->TaxRatio() * (r->RoomTotal() + r->ServiceTotal() - r->Discount()) / 100))
        << code;
    EXPECT_DOUBLE_EQ(RoundMoney(r->Paid()), RoundMoney(paid[r->ID()])) << code;
    EXPECT_DOUBLE_EQ(r->Balance(), RoundMoney(r->Total() - r->Paid())) << code;
    // A guest who has checked out must leave a zero balance.
    if (r->Status() == rsCheckOut) {
      EXPECT_DOUBLE_EQ(r->Balance(), 0.0) << code << " left without paying";
    }
    // Mask 0: the day it was booked, then its running number.
    EXPECT_EQ(r->Code().left(6), QDate::fromString(r->BuildTime().left(10), Qt::ISODate).toString(QStringLiteral("yyMMdd")));
    EXPECT_FALSE(codes.contains(r->Code())) << code << " twice";
    codes.insert(r->Code());
  }
  // The Reservation counter in BillNo must equal the number of reservations made.
  EXPECT_EQ(Count(FManager, QStringLiteral("Select BillSN From BillNo Where BillName = 'Reservation' ")),
            reservations.Count());
  EXPECT_GT(Count(FManager, QStringLiteral("Select Count(*) From ReservationService ")), 0);
}

TEST_F(DemoHotelTest, MasterDataIsFilledAndGuestsComeFromManyCountries) {
  // Lookup types are numbered from 1 to kLookupTypeCount, and each needs at least four live
  // entries.
  for (int type = 1; type <= kLookupTypeCount; ++type)
    EXPECT_GE(Count(FManager, QStringLiteral("Select Count(*) From Lookup Where IsDelete = 0 And LookupTypeID = %1 ").arg(type)), 4)
        << "lookup type " << type;
  EXPECT_EQ(Count(FManager, QStringLiteral("Select Count(*) From Room Where IsDelete = 0 ")), 12);
  EXPECT_EQ(Count(FManager, QStringLiteral("Select Count(*) From Guest Where IsDelete = 0 ")), 150);
  EXPECT_GE(Count(FManager, QStringLiteral("Select Count(*) From TaxRatio Where IsDelete = 0 ")), 2);
  EXPECT_GE(Count(FManager, QStringLiteral("Select Count(*) From Service Where IsDelete = 0 ")), 10);
  EXPECT_GE(Count(FManager, QStringLiteral("Select Count(Distinct Country) From Guest ")), 6);

  // Names a careless quoting or encoding would break are among them, and are found.
  TGuestList guests;
  // A search on a single apostrophe must run without error and find guests.
  EXPECT_TRUE(FManager->SearchGuests(&guests, QStringLiteral("'"), QString(), QString()));
  EXPECT_GT(guests.Count(), 0) << "no name with an apostrophe";
  LoadAll(FManager, "Select * From Guest ", &guests);
  bool accented = false;
  for (const auto& g : guests) {
    // At least one name must hold a character outside ASCII, while every email stays plain ASCII.
    for (QChar c : g->Name()) accented = accented || c.unicode() > 127;
    EXPECT_FALSE(g->Email().isEmpty());
    for (QChar c : g->Email()) EXPECT_LT(c.unicode(), 128) << g->Email().toStdString();
  }
  EXPECT_TRUE(accented);
}

// Every moment the hotel records lies before the moment it stands at.
void ExpectNothingLaterThan(TFrameManager* manager, const QString& now) {
  const struct {
    const char* Table;
    const char* Column;
  } stamps[] = {{"Reservation", "BuildTime"}, {"ReservationPayment", "PayTime"}, {"ReservationService", "ServiceTime"}};
  for (const auto& s : stamps) {
    ASSERT_TRUE(manager->OpenQuery(QStringLiteral("Select Max(%1) From %2 ").arg(QLatin1String(s.Column), QLatin1String(s.Table))));
    manager->MainQuery()->First();
    const QString latest = manager->MainQuery()->Fields(0).AsString();
    EXPECT_FALSE(latest.isEmpty()) << s.Table;
    EXPECT_LE(latest, now) << s.Table << "." << s.Column << " in the future";
  }
}

// The stays ahead were booked over the months before, as a hotel fills: the daily sale
// report shows no spike of bookings made today.
TEST_F(DemoHotelTest, BookingsAheadSpreadOverThePast) {
  // Counts reservations by the date they were booked.
  std::map<QDate, int> bookedOn;
  int ahead = 0, aheadBookedBefore = 0;
  TReservationList reservations;
  LoadAll(FManager, "Select * From Reservation ", &reservations);
  for (const auto& r : reservations) {
    const QDate booked = QDate::fromString(r->BuildTime().left(10), Qt::ISODate);
    ++bookedOn[booked];
    if (QDate::fromString(r->CheckInDate(), Qt::ISODate) > kToday) {
      ++ahead;
      if (booked < kToday) ++aheadBookedBefore;
    }
  }
  int before = 0;
  // Averages the bookings of the 60 days before today: 180 bookings give 3 a day, so today may
  // hold at most max(12, 12) = 12.
  for (int d = 1; d <= 60; ++d) before += bookedOn[kToday.addDays(-d)];
  const double perDay = before / 60.0;
  EXPECT_GT(ahead, 50);
  // Integer arithmetic: with 80 stays ahead, more than 72 must have been booked before today.
  EXPECT_GT(aheadBookedBefore, ahead * 9 / 10);
  EXPECT_LE(bookedOn[kToday], std::max(12.0, 4 * perDay)) << "a day of " << perDay << " bookings on average";
  // The last second of the fixed day stands for now.
  ExpectNothingLaterThan(FManager, QStringLiteral("2024-03-15 23:59:59"));
}

TEST_F(DemoHotelTest, AHotelIsNotBuiltTwice) {
  // A built hotel is named as a conflict through its reservations, while a fresh database gives an
  // empty string.
  EXPECT_TRUE(DemoHotelConflict(FManager).contains(QStringLiteral("reservations")));
  TTestDatabase fresh;
  EXPECT_EQ(DemoHotelConflict(fresh.Manager()), QString());
}

// Every table the demo fills counts: a run stopped after its services must not let the
// next run add a second set beside them.
TEST(DemoHotelRefusal, AnyLiveRowOfWhatTheDemoMakesIsRefused) {
  // Each case pairs a table with the message one live row in it must produce.
  const struct {
    const char* Table;
    const char* Said;
  } cases[] = {{"Reservation", "1 reservations"}, {"Room", "1 rooms"},       {"RoomType", "1 room types"},
               {"RoomRate", "1 room rates"},      {"Guest", "1 guests"},     {"Service", "1 services"},
               {"TaxRatio", "1 tax ratios"}};
  for (const auto& c : cases) {
    // A new database each time, so only the case's table holds a row.
    TTestDatabase db;
    // insert.arg(table, name) fills %1 and %2, and the next arg fills %3 with IsDelete.
    const QString insert = QStringLiteral("Insert Into %1(ID, IsDelete) Values('{%2}', %3) ");
    ASSERT_TRUE(db.Manager()->ExecQuery(insert.arg(QLatin1String(c.Table), QStringLiteral("gone")).arg(1)));
    EXPECT_EQ(DemoHotelConflict(db.Manager()), QString()) << c.Table << ": a deleted row is no hotel";
    ASSERT_TRUE(db.Manager()->ExecQuery(insert.arg(QLatin1String(c.Table), QStringLiteral("live")).arg(0)));
    EXPECT_EQ(DemoHotelConflict(db.Manager()), QLatin1String(c.Said)) << c.Table;
  }
}

// The rooms, rates and services go in as one change: a run that fails among them
// leaves nothing of them, and the next run makes one set.
TEST(DemoHotelInterrupted, AFailedRunLeavesNoHalfHotel) {
  TTestDatabase db;
  TConnection& connection = db.DataModule()->MainConnection;
  // The trigger aborts any insert into Room, so the build fails partway through its master data.
  connection.ExecScript(QStringLiteral(
      "Create Trigger StopAtRooms Before Insert On Room Begin Select Raise(Abort, 'stopped'); End"));
  TDemoHotelOptions options = SmallHotel(3);
  options.Rooms = 3;
  options.Guests = 10;
  QString error;
  EXPECT_FALSE(Build(db, options, &error));
  EXPECT_FALSE(error.isEmpty());
  // Not even deleted rows may remain in these tables, so the services and rates written before the
  // rooms were undone with them.
  for (const char* table : {"Service", "TaxRatio", "RoomType", "RoomRate", "RatePlan", "Room"})
    EXPECT_EQ(Count(db.Manager(), QStringLiteral("Select Count(*) From ") + QLatin1String(table)), 0) << table;
  EXPECT_EQ(DemoHotelConflict(db.Manager()), QString());

  // The second build runs in the same database once the trigger is gone.
  connection.ExecScript(QStringLiteral("Drop Trigger StopAtRooms"));
  ASSERT_TRUE(Build(db, options, &error)) << error.toStdString();
  // As many services as distinct names means the failed run left no second set.
  EXPECT_EQ(Count(db.Manager(), QStringLiteral("Select Count(*) From Service Where IsDelete = 0 ")),
            Count(db.Manager(), QStringLiteral("Select Count(Distinct Name) From Service Where IsDelete = 0 ")));
  EXPECT_EQ(Count(db.Manager(), QStringLiteral("Select Count(*) From TaxRatio Where IsDelete = 0 ")), 4);
}

// Made today, the hotel holds nothing later than the moment it was made: bookings and
// payments of today fall in the part of the day that has passed.
TEST(DemoHotelNow, NothingIsBookedOrPaidAfterTheRun) {
  TTestDatabase db;
  TDemoHotelOptions options = SmallHotel(5);
  options.Rooms = 5;
  options.Guests = 40;
  options.Today = QDate::currentDate();
  QString error;
  ASSERT_TRUE(Build(db, options, &error)) << error.toStdString();
  // The time taken after the build is the latest any stored moment may be.
  ExpectNothingLaterThan(db.Manager(), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

TEST(DemoHotelSeed, TheSameSeedMakesTheSameHotel) {
  TDemoHotelOptions options = SmallHotel(11);
  options.Rooms = 5;
  options.Guests = 40;
  QString listings[3];
  const quint64 seeds[3] = {11, 11, 12};
  for (int i = 0; i < 3; ++i) {
    // Each build gets a fresh database, destroyed at the end of its turn.
    TTestDatabase db;
    options.Seed = seeds[i];
    QString error;
    ASSERT_TRUE(Build(db, options, &error)) << error.toStdString();
    listings[i] = Listing(db.Manager());
  }
  EXPECT_FALSE(listings[0].isEmpty());
  // The same seed must give the same listing, and the different seed 12 a different one.
  EXPECT_EQ(listings[0], listings[1]);
  EXPECT_NE(listings[0], listings[2]);
}

}  // namespace
