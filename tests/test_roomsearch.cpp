// Room chart: the cells read from the room-nights (the read of the whole period against
// the statement-per-day reference, on hand-made rows and on a small demo hotel), the
// chart's model, and the section driven as a user drives it: period and filter, the
// columns, clicks, the context menu's enable rules by status and right, and its actions.
#include <gtest/gtest.h>

#include <QInputDialog>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "data/DemoHotel.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/RoomSearchDSClasses.h"
#include "model/RoomTypeDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/chart/RoomSearchCenterSectionFrm.h"

using namespace Qt::StringLiterals;

// Lets gtest print a QString in a failed expectation as quoted UTF-8 text. It sits at global scope
// so that argument-dependent lookup on QString can find it.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Right numbers of the chart's actions.
constexpr int kNewRight = 16, kEditRight = 17, kInvoiceRight = 19, kReceiptRight = 20, kRoomRight = 35;

// Builds the rights string a clerk is stored with: every right from 1 to 57 joined by '|', leaving
// out the missing ones. For example, Rights({16}) gives "1|2|…|15|17|…|57", which holds 56
// numbers, and Rights() holds all 57.
QString Rights(std::initializer_list<int> missing = {}) {
  QStringList rights;
  for (int right = 1; right <= 57; ++right)
    if (std::find(missing.begin(), missing.end(), right) == missing.end()) rights.append(QString::number(right));
  // The '|' separator is the form AddStaff is handed here; every login in these tests goes through
  // this string.
  return rights.join(u'|');
}

// A room as the tests read it: its name and one word per day, "." for an empty cell,
// else guest/status.
QStringList Chart(const TRoomSearchList& list) {
  // One string per room, with one word per cell. A nameless cell that still holds a reservation
  // prints as "/1" (empty name, status 1), so it stays apart from a free ".".
  QStringList rows;
  for (const auto& room : list) {
    QStringList words;
    for (const auto& cell : room->Cells())
      words << (cell->ReservationID().isEmpty() ? QStringLiteral(".")
                                                : cell->GuestName() + u'/' + QString::number(cell->ReservationStatus()));
    rows << room->Name() + u": "_s + words.join(u' ');
  }
  return rows;
}

// Everything the chart holds, to compare two reads.
QStringList FullChart(const TRoomSearchList& list) {
  // Unlike Chart, this also carries the room ID and each cell's reservation ID. Two reads can then
  // differ in which reservation fills a nameless cell or which room a row belongs to, and the
  // comparison still catches it.
  QStringList rows;
  for (const auto& room : list) {
    QStringList cells;
    for (const auto& cell : room->Cells())
      cells << cell->GuestName() + u'|' + cell->ReservationID() + u'|' + QString::number(cell->ReservationStatus());
    rows << room->ID() + u' ' + room->Name() + u": "_s + cells.join(u' ');
  }
  return rows;
}

using TChartRead = TResult (TFrameManager::*)(TRoomSearchList*, const QString&, const QDate&, const QDate&);
// Each pair is a SCOPED_TRACE label and a member pointer, so a test can run the same expectations
// against both ways of reading the period.
const std::pair<const char*, TChartRead> kReads[] = {{"one statement", &TFrameManager::GetRoomOccupancy},
                                                     {"a statement per day", &TFrameManager::GetRoomOccupancyPerDay}};

// A fresh hotel (SQLite unless told) with one room type and a logged-in clerk; messages
// are collected.
template <typename Base>
class TChartFixture : public Base {
 protected:
  // Db is built from the engine before SetUp runs, so each test logs in on its own store;
  // ChartEngineTest passes GetParam() here to pick the engine.
  explicit TChartFixture(TTestEngine engine = TTestEngine::SQLite) : Db(engine) {}
  // Every test starts with a clerk who holds all 57 rights; tests that need fewer call LoginWith
  // again with a shorter list.
  void SetUp() override { LoginWith(Rights()); }
  // The message hook, the reservation editor and the document writer are reset here because a test
  // replaces them. Without this, one test's stubs would run in the next test. Answers queued for
  // modal dialogs that never opened are dropped for the same reason.
  void TearDown() override {
    SetMessageHook({});
    TRoomSearchCenterSectionForm::SetReservationEditor({});
    TRoomSearchCenterSectionForm::SetDocumentWriter({});
    DropUnusedAnswers();
  }
  // A new staff name comes from the counter on each call ("Clerk1", "Clerk2", …), so a test can
  // log in again with other rights without reusing a name. The hook records every message and
  // answers true, which is how the check-in test gets past its "not today" question.
  void LoginWith(const QString& rights) {
    const QString name = QStringLiteral("Clerk%1").arg(++FStaffCount);
    Db.AddStaff(name, u"pw"_s, rights);
    ASSERT_FALSE(FrameManager->Login(name, u"pw"_s).isEmpty());
    SetMessageHook([this](bool, const QString& message) {
      Messages << message;
      return true;
    });
  }
  // The room type is created once per test on first use and then cached. Every room and every stay
  // the fixture makes shares this one type.
  QString TypeID() {
    if (FTypeID.isEmpty()) {
      TRoomType type;
      type.SetName(u"Double"_s);
      type.SetAdultNum(2);
      EXPECT_TRUE(FrameManager->SaveRoomType(&type));
      FTypeID = type.ID();
    }
    return FTypeID;
  }
  // The returned ID is the one SaveRoom assigned; a failed save is reported but not fatal, so the
  // test goes on with an empty ID.
  QString AddRoom(const QString& name) {
    TRoom room;
    room.SetName(name);
    room.SetRoomTypeID(TypeID());
    EXPECT_TRUE(FrameManager->SaveRoom(&room));
    return room.ID();
  }
  // A stay of nights nights from checkIn, stored as the store stores it.
  QString AddStay(const QString& roomID, const QString& guest, int status, const QDate& checkIn, int nights) {
    // Reservation codes run R001, R002, … in the order stays are added, so the first stay of a
    // test is always R001. The invoice, receipt and check-out tests rely on that code.
    TReservation reservation;
    reservation.SetCode(QStringLiteral("R%1").arg(++FStayCount, 3, 10, QChar(u'0')));
    reservation.SetStatus(status);
    reservation.SetRoomID(roomID);
    reservation.SetGuestName(guest);
    reservation.SetCheckInDate(DateToStr(checkIn));
    // The check-out is checkIn plus nights. With checkIn kDay-2 and 3 nights it is kDay+1, and the
    // stored nights are kDay-2, kDay-1 and kDay; the check-out day itself holds no night.
    reservation.SetCheckOutDate(DateToStr(checkIn.addDays(nights)));
    TRoomOccupationList roomNights;
    // The room nights are built over the same half-open span as the reservation dates and saved
    // with it, as one reservation plus its nights. This is the data both chart reads work from.
    BuildRoomNights(checkIn, checkIn.addDays(nights), roomID, TypeID(), {}, &roomNights);
    TReservationPaymentList payments;
    TReservationServiceList services;
    EXPECT_TRUE(FrameManager->SaveReservation(&reservation, &roomNights, &payments, &services));
    return reservation.ID();
  }
  // The read is called with the period's last day before its first, in the argument order the
  // reads take.
  QStringList Read(TChartRead read, const QDate& first, const QDate& last, const QString& guest = {}) {
    TRoomSearchList list;
    // A failed read is reported and an empty chart is returned, so the expectation on its rows
    // fails too.
    EXPECT_TRUE((FrameManager->*read)(&list, guest, last, first));
    return Chart(list);
  }
  // Both reads give the same cells; the chart they give.
  QStringList ReadBoth(const QDate& first, const QDate& last, const QString& guest = {}) {
    // Both reads are run and compared on FullChart, not Chart, so room IDs and reservation IDs
    // must match as well as the visible words.
    TRoomSearchList one, perDay;
    EXPECT_TRUE(FrameManager->GetRoomOccupancy(&one, guest, last, first));
    EXPECT_TRUE(FrameManager->GetRoomOccupancyPerDay(&perDay, guest, last, first));
    // The period and filter go into the failure message, because this helper is called in loops
    // where the failing case would otherwise not be named.
    EXPECT_EQ(FullChart(one), FullChart(perDay)) << DateToStr(first).toStdString() << ".." << DateToStr(last).toStdString()
                                                 << " guest " << guest.toStdString();
    return Chart(one);
  }

  // Db is the test's store; its FileName lets a second frame manager open the same file, acting as
  // another desk.
  TTestDatabase Db;
  // Every message the code under test raised, in order; tests clear it between steps to see only
  // the messages of the next action.
  QStringList Messages;

 private:
  // The cached room type ID; it stays empty until TypeID is first called.
  QString FTypeID;
  // This counts the logins of one test so that each staff name is new.
  int FStaffCount = 0;
  // This numbers the stays of one test for their R-codes.
  int FStayCount = 0;
};

class ChartTest : public TChartFixture<::testing::Test> {};

// kDay is the fixed reference day for every period that does not depend on today. Columns and
// offsets in the tests are counted from this Monday.
const QDate kDay(2024, 5, 6);  // a Monday

// ---------------------------------------------------------------- reading the chart

// Rooms out of name order, stays in several statuses, and a deleted room.
class ChartReadTest : public ChartTest {
 protected:
  // Rooms are added B, A, C to check that the chart sorts by name rather than by creation.
  void SetUp() override {
    ChartTest::SetUp();
    Room2 = AddRoom(u"B-202"_s);
    Room1 = AddRoom(u"A-101"_s);
    Room3 = AddRoom(u"C-303"_s);
    const QString gone = AddRoom(u"D-404"_s);
    // Ann Lee's three nights are kDay-2, kDay-1 and kDay, so only kDay falls in a period that
    // starts at kDay. Bob's nights are kDay+1 and kDay+2.
    AddStay(Room1, u"Ann Lee"_s, rsCheckOut, kDay.addDays(-2), 3);
    AddStay(Room1, u"Bob Ray"_s, rsConfirmed, kDay.addDays(1), 2);
    // Cyd's cancelled stay covers kDay to kDay+2 and Noe's no-show covers kDay+3. Both leave B-202
    // free on those days, leaving the nameless new stay on kDay+2 as the only mark in that row.
    AddStay(Room2, u"Cyd Cox"_s, rsCancel, kDay, 3);
    AddStay(Room2, u"Noe NoShow"_s, rsNoShow, kDay.addDays(3), 1);
    Nameless = AddStay(Room2, u""_s, rsNew, kDay.addDays(2), 1);
    AddStay(Room3, u"Dee O'Hara"_s, rsCheckIn, kDay, 1);
    AddStay(gone, u"Eve Ash"_s, rsNew, kDay, 2);
    // D-404 is deleted after its stay was stored, so Eve's live nights point at a room the chart
    // must not list.
    ASSERT_TRUE(FrameManager->DeleteRoom(gone));
  }
  // Room1 to Room3 are A-101, B-202 and C-303. Nameless is the reservation stored without a guest
  // name, checked later by ID.
  QString Room1, Room2, Room3, Nameless;
};

// The same rows are expected from each read in kReads, so a difference between the two shows up
// under that read's trace label.
TEST_F(ChartReadTest, EachLiveRoomGetsOneCellPerDayFromItsLiveRoomNights) {
  for (const auto& [name, read] : kReads) {
    SCOPED_TRACE(name);
    // A checked-out stay still shows; cancelled and no-show stays free the room.
    EXPECT_EQ(Read(read, kDay, kDay.addDays(3)), QStringList({u"A-101: Ann Lee/4 Bob Ray/7 Bob Ray/7 ."_s,
                                                              u"B-202: . . /1 ."_s, u"C-303: Dee O'Hara/3 . . ."_s}));
  }
  // A reservation without guest name shows nothing but still holds the cell.
  TRoomSearchList list;
  // The period here is kDay..kDay+3, the same as the loop above, read with no guest filter.
  EXPECT_TRUE(FrameManager->GetRoomOccupancy(&list, {}, kDay.addDays(3), kDay));
  // Items(1) is B-202, the second room in name order, and cell 2 is kDay+2, the night of the
  // nameless stay.
  const TSearchCell* nameless = list.Items(1)->Cells().Items(2);
  EXPECT_EQ(nameless->ReservationID(), Nameless);
  // The cell's text is empty even though its reservation ID is set. The model and the menu tests
  // depend on this pair: nothing drawn, yet the cell is still the reservation's.
  EXPECT_EQ(RoomSearchCellText(*nameless), u""_s);
}

TEST_F(ChartReadTest, PeriodEdges) {
  // Each case pairs a period with the rows ReadBoth must give. An empty list means no room at all,
  // not rooms with no cells.
  const struct {
    const char* Name;
    QDate First, Last;
    QStringList Expected;
  } cases[] = {
      {"one day", kDay, kDay, {u"A-101: Ann Lee/4"_s, u"B-202: ."_s, u"C-303: Dee O'Hara/3"_s}},
      {"last day before first", kDay, kDay.addDays(-1), {}},
      {"no day given", QDate(), QDate(), {}},
      {"across a month end", QDate(2024, 4, 30), QDate(2024, 5, 1), {u"A-101: . ."_s, u"B-202: . ."_s, u"C-303: . ."_s}},
  };
  // The two edge cases with a last day before the first, or no dates at all, give an empty list
  // rather than rows without cells.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ReadBoth(c.First, c.Last), c.Expected);
  }
}

// Each case sets a filter and the period's first day.
TEST_F(ChartReadTest, GuestFilterKeepsTheRoomsOfMatchingGuestsWithAllTheirDays) {
  const struct {
    const char* Filter;
    QDate First;
    QStringList Expected;
  } cases[] = {
      {"ann", kDay, {u"A-101: Ann Lee/4 Bob Ray/7 Bob Ray/7 ."_s}},
      {"RAY", kDay, {u"A-101: Ann Lee/4 Bob Ray/7 Bob Ray/7 ."_s}},
      {"O'Hara", kDay, {u"C-303: Dee O'Hara/3 . . ."_s}},
      {"e", kDay, {u"A-101: Ann Lee/4 Bob Ray/7 Bob Ray/7 ."_s, u"C-303: Dee O'Hara/3 . . ."_s}},
      {"nobody", kDay, {}},
      {"Cyd", kDay, {}},        // cancelled
      {"Eve", kDay, {}},        // in a deleted room
      {"Bob", kDay.addDays(-5), {}},  // stays after the period
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Filter);
    // Only the Bob case starts at kDay-5, and its period ends at kDay-2. Ann's first night on
    // kDay-2 lies in it, but the filter is Bob, whose nights start at kDay+1, so nothing matches.
    // The filter counts only the guest's nights that fall inside the period.
    const QDate last = c.First == kDay ? kDay.addDays(3) : kDay.addDays(-2);
    // Matching ignores case ("RAY" finds Bob Ray) and keeps the whole row, other guests' days
    // included. "e" leaves out B-202 even though Noe NoShow contains an e, because no-show nights
    // are not live.
    EXPECT_EQ(ReadBoth(c.First, last, QString::fromUtf8(c.Filter)), c.Expected);
  }
}

TEST_F(ChartReadTest, OddRowsGiveTheSameCellsInBothReads) {
  // A room held twice on one day, a night whose date carries a time, and a night whose
  // room ID differs from the room's only in letter case.
  // The room held twice is written directly, with the rule that forbids it dropped,
  // as a database from before the rule may hold it.
  EXPECT_TRUE(FrameManager->ExecQuery(QStringLiteral("Drop Index UX_RoomOccupation_LiveNight")));
  // Two nights of one reservation, {TWICE}, go on C-303 for kDay and kDay+1. Dee O'Hara already
  // holds kDay there, so that day has two live nights.
  for (int night = 0; night < 2; ++night)
    EXPECT_TRUE(FrameManager->ExecQuery(FormatSQL(
        "Insert Into RoomOccupation(ID, RoomID, RoomTypeID, ReservationID, ReservationStatus, GuestName, "
        "OccupationDate, IsDelete) Values(%s, %s, %s, '{TWICE}', 1, 'Abe Twice', %s, 0) ",
        {QuotedStr(QStringLiteral("{T%1}").arg(night)), QuotedStr(Room3), QuotedStr(TypeID()),
         QuotedStr(DateToStr(kDay.addDays(night)))})));
  // The OccupationDate carries a time of day; both reads must still place this night on kDay+2 of
  // C-303, or both must leave it out.
  EXPECT_TRUE(FrameManager->ExecQuery(FormatSQL(
      "Insert Into RoomOccupation(ID, RoomID, ReservationID, ReservationStatus, GuestName, OccupationDate, IsDelete) "
      "Values('{N1}', %s, '{X}', 1, 'Timed', '2024-05-08 10:00:00', 0) ",
      {QuotedStr(Room3)})));
  // Room2's ID is lowercased before the insert, so this night's room ID differs from B-202's
  // stored ID only in letter case.
  EXPECT_TRUE(FrameManager->ExecQuery(FormatSQL(
      "Insert Into RoomOccupation(ID, RoomID, ReservationID, ReservationStatus, GuestName, OccupationDate, IsDelete) "
      "Values('{N2}', %s, '{Y}', 1, 'Cased', '2024-05-09', 0) ",
      {QuotedStr(Room2.toLower())})));
  // Nights in a row of one room that look alike but differ in one thing each: the
  // status, the reservation (only in letter case), the guest name; each night keeps its own.
  const struct {
    // These are the fields of each hand-written night: reservation ID, guest name and status.
    const char *Reservation, *Guest;
    int Status;
  } alike[] = {{"{S}", "Sam", 1},       {"{S}", "Sam", 3},       {"{s}", "Sam", 3},
               {"{s}", "Samuel", 3},    {"{s}", "Samuel", 3},    {"{s}", "Sámuel", 3},
               {"{s}", "Sámuel", 3},    {"{s}", "Sámuelo", 3}};
  // The eight nights land on A-101 from kDay+10 to kDay+17, one per row of alike, all after Bob's
  // stay.
  for (int night = 0; night < int(std::size(alike)); ++night)
    EXPECT_TRUE(FrameManager->ExecQuery(FormatSQL(
        "Insert Into RoomOccupation(ID, RoomID, ReservationID, ReservationStatus, GuestName, OccupationDate, IsDelete) "
        "Values(%s, %s, %s, %d, %s, %s, 0) ",
        {QuotedStr(QStringLiteral("{A%1}").arg(night)), QuotedStr(Room1), QuotedStr(QString::fromUtf8(alike[night].Reservation)),
         alike[night].Status, QuotedStr(QString::fromUtf8(alike[night].Guest)), QuotedStr(DateToStr(kDay.addDays(10 + night)))})));
  // Only the two reads' agreement is checked here, through ReadBoth, for each filter and each
  // period length. The charts it returns are dropped.
  for (const QString& filter : {QString(), QStringLiteral("Twice"), QStringLiteral("Timed"), QStringLiteral("Cased"),
                                QStringLiteral("Sam")})
    for (int days : {1, 3, 10, 16, 19}) ReadBoth(kDay, kDay.addDays(days - 1), filter);
  TRoomSearchList list;
  // Read over kDay+10..kDay+17, the row of A-101, Items(0), must list the eight nights in order
  // without merging any two that differ only in status, letter case or accents.
  EXPECT_TRUE(FrameManager->GetRoomOccupancy(&list, {}, kDay.addDays(17), kDay.addDays(10)));
  QStringList nights;
  for (const auto& cell : list.Items(0)->Cells())
    nights << cell->ReservationID() + u' ' + cell->GuestName() + u' ' + QString::number(cell->ReservationStatus());
  EXPECT_EQ(nights, QStringList({u"{S} Sam 1"_s, u"{S} Sam 3"_s, u"{s} Sam 3"_s, u"{s} Samuel 3"_s, u"{s} Samuel 3"_s,
                                 u"{s} Sámuel 3"_s, u"{s} Sámuel 3"_s, u"{s} Sámuelo 3"_s}));
  // The model is given the first day, 8 days and "today" kDay. Column 0 is the room, so column c
  // shows day c-1.
  TRoomSearchDataSource model(&list);
  model.SetPeriod(kDay.addDays(10), 8, kDay);
  // Column 6 is day 5, alike[5]: "Sámuel" with status 3, shown as CheckIn. The accented name comes
  // through the model unchanged.
  EXPECT_EQ(model.data(model.index(0, 6)).toString(), u"Sámuel\rCheckIn"_s);
  // The room held twice gets both nights on that day.
  const QStringList chart = ReadBoth(kDay, kDay.addDays(1));
  // chart[2] is C-303 over kDay and kDay+1. Its three slashes are Dee's and Abe's nights on kDay
  // plus Abe's on kDay+1, so neither of the double nights on kDay is lost.
  EXPECT_EQ(chart[2].count(u'/'), 3) << chart[2].toStdString();
}

// The read of the period on both engines: nights of a stay in a row, the same guest's
// next stay, a gap, a nameless and a cancelled stay, names beyond ASCII.
class ChartEngineTest : public TChartFixture<::testing::TestWithParam<TTestEngine>> {
 protected:
  // The engine comes from the test parameter, so every test of this fixture runs once per engine
  // it is instantiated with.
  ChartEngineTest() : TChartFixture(GetParam()) {}
};

TEST_P(ChartEngineTest, RunsOfNightsGapsAndAccentedNames) {
  // A-101 holds Zoë for five nights across two stays, kDay..kDay+2 checked in and kDay+3..kDay+4
  // confirmed. B-202 holds a nameless night on kDay+1, a cancelled stay on kDay+2..kDay+3 and José
  // on kDay+4.
  const QString a = AddRoom(u"A-101"_s), b = AddRoom(u"B-202"_s);
  AddStay(a, u"Zoë Ørsted"_s, rsCheckIn, kDay, 3);
  AddStay(a, u"Zoë Ørsted"_s, rsConfirmed, kDay.addDays(3), 2);
  AddStay(b, u""_s, rsNew, kDay.addDays(1), 1);
  AddStay(b, u"Ann Lee"_s, rsCancel, kDay.addDays(2), 2);
  AddStay(b, u"José"_s, rsNew, kDay.addDays(4), 1);
  // The period kDay-1..kDay+5 gives seven cells per room. The first and last cells are free, and
  // the cancelled nights show as "." between B-202's nameless cell and José.
  EXPECT_EQ(ReadBoth(kDay.addDays(-1), kDay.addDays(5)),
            QStringList({u"A-101: . Zoë Ørsted/3 Zoë Ørsted/3 Zoë Ørsted/3 Zoë Ørsted/7 Zoë Ørsted/7 ."_s,
                         u"B-202: . . /1 . . José/1 ."_s}));
  // The guest filter finds a name without its accents and case, as the guest book does.
  EXPECT_EQ(ReadBoth(kDay.addDays(-1), kDay.addDays(5), u"zoe"_s),
            QStringList({u"A-101: . Zoë Ørsted/3 Zoë Ørsted/3 Zoë Ørsted/3 Zoë Ørsted/7 Zoë Ørsted/7 ."_s}));
  // "JOSE" finds "José", the accent and case folded as for "zoe" above.
  EXPECT_EQ(ReadBoth(kDay.addDays(-1), kDay.addDays(5), u"JOSE"_s), QStringList({u"B-202: . . /1 . . José/1 ."_s}));
  TRoomSearchList list;
  EXPECT_TRUE(FrameManager->GetRoomOccupancy(&list, {}, kDay.addDays(5), kDay.addDays(-1)));
  TRoomSearchDataSource model(&list);
  // Column 2 is kDay, the first checked-in night; column 5 is kDay+3, where the second stay starts
  // as Confirmed.
  model.SetPeriod(kDay.addDays(-1), 7, kDay);
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), u"Zoë Ørsted\rCheckIn"_s);
  EXPECT_EQ(model.data(model.index(0, 5)).toString(), u"Zoë Ørsted\rConfirmed"_s);
  // Row 1, column 3 is kDay+1, the nameless night: the model gives an empty string for it.
  EXPECT_EQ(model.data(model.index(1, 3)).toString(), u""_s);
  EXPECT_EQ(model.data(model.index(1, 6)).toString(), u"José\rNew"_s);
}

// Instantiates ChartEngineTest over the engines the macro names.
VELMORA_ON_BOTH_ENGINES(ChartEngineTest);

TEST(ChartDemoHotel, BothReadsGiveTheSameCells) {
  // This test uses its own TTestDatabase instead of the fixture, and logs in as Admin with an
  // empty password before building the demo hotel.
  TTestDatabase db;
  ASSERT_FALSE(FrameManager->Login(u"Admin"_s, u""_s).isEmpty());
  TDemoHotelOptions options;
  options.Rooms = 12;
  options.Years = 1;
  options.Guests = 150;
  // Today is fixed so the generated stays, and with them the cases below, do not depend on the day
  // the test runs.
  options.Today = QDate(2024, 3, 15);
  QString error;
  ASSERT_TRUE(BuildDemoHotel(FrameManager, db.DataModule(), options, &error)) << error.toStdString();

  const struct {
    QDate First, Last;
    const char* Guest;
  } cases[] = {
      {QDate(2023, 9, 1), QDate(2024, 9, 30), ""},  // the whole hotel
      {QDate(2024, 1, 1), QDate(2024, 12, 31), ""},
      {QDate(2024, 3, 11), QDate(2024, 3, 17), ""},
      {QDate(2024, 3, 15), QDate(2024, 3, 15), ""},
      {QDate(2024, 1, 1), QDate(2024, 12, 31), "a"},
      {QDate(2024, 2, 1), QDate(2024, 2, 29), "son"},
  };
  // taken sums the occupied cells across every case, not per case.
  int taken = 0;
  for (const auto& c : cases) {
    TRoomSearchList one, perDay;
    EXPECT_TRUE(FrameManager->GetRoomOccupancy(&one, QString::fromUtf8(c.Guest), c.Last, c.First));
    EXPECT_TRUE(FrameManager->GetRoomOccupancyPerDay(&perDay, QString::fromUtf8(c.Guest), c.Last, c.First));
    EXPECT_EQ(FullChart(one), FullChart(perDay)) << DateToStr(c.First).toStdString() << " " << c.Guest;
    for (const auto& room : one) {
      // Every room has exactly one cell per day of the period; for 2024-03-11..2024-03-17 that is
      // 7.
      EXPECT_EQ(room->Cells().Count(), c.First.daysTo(c.Last) + 1);
      for (const auto& cell : room->Cells()) taken += cell->ReservationID().isEmpty() ? 0 : 1;
    }
  }
  // This guards against the comparison passing only because both reads were empty.
  EXPECT_GT(taken, 1000);  // the comparison saw a busy hotel
}

// ---------------------------------------------------------------- the chart's model

TEST(ChartModel, StatusWordsAndTheirColours) {
  // Status 0 and status 8 lie outside the named statuses and both show as New. Cancel and NoShow
  // share New's blue.
  const struct {
    int Status;
    const char* Word;
    QColor Color;
  } cases[] = {
      {0, "New", QColor(0, 0, 255)},         {1, "New", QColor(0, 0, 255)},
      {2, "Modify", QColor(255, 128, 0)},    {3, "CheckIn", QColor(0, 128, 0)},
      {4, "CheckOut", QColor(0, 128, 128)},  {5, "Cancel", QColor(0, 0, 255)},
      {6, "NoShow", QColor(0, 0, 255)},      {7, "Confirmed", QColor(128, 0, 64)},
      {8, "New", QColor(0, 0, 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Status);
    TSearchCell cell;
    cell.SetGuestName(u"Ann"_s);
    cell.SetReservationStatus(c.Status);
    EXPECT_EQ(RoomSearchStatusWord(c.Status), QString::fromUtf8(c.Word));
    EXPECT_EQ(RoomSearchCellText(cell), QString(u"Ann\r"_s) + QString::fromUtf8(c.Word));
    // The colour is worked out from the cell text, not from the status number, so the word alone
    // decides it.
    EXPECT_EQ(RoomSearchTextColor(RoomSearchCellText(cell)), c.Color);
  }
}

TEST(ChartModel, DaysAlikeShareACellAndEachDayKeepsItsOwn) {
  // Each day as added: guest, reservation, status; "" / 0 for a free day.
  const struct {
    const char *Guest, *Reservation;
    int Status;
    bool Free;
  } days[] = {
      {"", "", 0, true},           {"Ann", "{A}", rsCheckIn, false}, {"Ann", "{A}", rsCheckIn, false},
      {"Ann", "{A}", rsCheckOut, false}, {"Ann", "{B}", rsCheckOut, false}, {"Anna", "{B}", rsCheckOut, false},
      {"", "{N}", rsNew, false},   {"", "", 0, true},                {"", "", 0, true},
      {"Zoë", "{Z}", rsConfirmed, false},
  };
  TSearchCellList cells;
  // The pointer each day gave right after it was added; the loop below checks that later additions
  // neither moved nor replaced it.
  std::vector<const TSearchCell*> asked;  // cells asked for while days were still added
  for (const auto& day : days) {
    if (day.Free) {
      cells.AddFree();
    } else if (day.Status == rsCheckOut) {  // both ways of adding
      TSearchCell cell;
      cell.SetGuestName(QString::fromUtf8(day.Guest));
      cell.SetReservationID(QString::fromUtf8(day.Reservation));
      cell.SetReservationStatus(day.Status);
      cells.Add(cell);
    } else {
      cells.AddUtf8(day.Guest, day.Reservation, day.Status);
    }
    // The cell of the day just added is recorded at once, before the next day is appended.
    asked.push_back(cells.Items(cells.Count() - 1));
  }
  ASSERT_EQ(cells.Count(), int(std::size(days)));
  for (int i = 0; i < cells.Count(); ++i) {
    SCOPED_TRACE(i);
    const TSearchCell* cell = cells.Items(i);
    // The same pointer as recorded, so no later Add invalidated an earlier cell.
    EXPECT_EQ(cell, asked[size_t(i)]);  // still the same cell
    EXPECT_EQ(cell->GuestName(), QString::fromUtf8(days[i].Guest));
    EXPECT_EQ(cell->ReservationID(), QString::fromUtf8(days[i].Reservation));
    EXPECT_EQ(cell->ReservationStatus(), days[i].Status);
    EXPECT_EQ(cells.Text(i), RoomSearchCellText(*cell));
  }
  // Days 1 and 2 are alike in guest, reservation and status, so they share one cell object. Free
  // days 7 and 8 share one too. Days 2 and 3 differ only in status and stay apart.
  EXPECT_EQ(cells.Items(1), cells.Items(2));
  EXPECT_EQ(cells.Items(7), cells.Items(8));
  EXPECT_NE(cells.Items(2), cells.Items(3));
  EXPECT_EQ(cells.Text(9), QString::fromUtf8("Zoë\rConfirmed"));
  // After Clear the list is empty and can be filled again from index 0.
  cells.Clear();
  EXPECT_EQ(cells.Count(), 0);
  cells.AddUtf8("Bea", "{C}", rsNew);
  EXPECT_EQ(cells.Items(0)->GuestName(), u"Bea"_s);
}

TEST_F(ChartTest, CellsAreLetteredForTheWidthAndFontTheyAreDrawnIn) {
  // The delegate keeps each text's elided lines: a narrower column, or another font,
  // must not be lettered with what was worked out for the last one.
  TRoomSearchList list;
  // A long room name and a long guest name make sure both columns need eliding at 70 pixels.
  auto room = std::make_unique<TRoomSearch>();
  room->SetName(u"Garden Suite with Terrace"_s);
  room->Cells().AddUtf8("Maximiliana Fernández-Oyarzábal", "{R}", rsCheckIn);
  list.Add(std::move(room));
  TRoomSearchDataSource model(&list);
  // One day with today on it: column 0 is the room name and column 1 the guest cell.
  model.SetPeriod(kDay, 1, kDay);
  // Paints a single index into a fresh white image of the given width and font, so two delegates
  // can be compared pixel for pixel.
  const auto paint = [](const TRoomSearchCellDelegate& delegate, const QModelIndex& index, int width,
                        const QFont& font) {
    QImage image(width, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, 50);
    option.font = font;
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled;
    delegate.paint(&painter, option, index);
    return image;
  };
  QFont large = QApplication::font();
  large.setPointSize(large.pointSize() + 4);
  // kept is reused for every width and font in turn, while fresh is new each time. Equal images
  // mean the kept delegate never reused lettering worked out for another width or font; the switch
  // 300, 70, 300, 70 large, 70 exercises each change.
  TRoomSearchCellDelegate kept;
  for (const QModelIndex& index : {model.index(0, 0), model.index(0, 1)})
    for (const auto& [width, font] : {std::pair{300, QApplication::font()}, {70, QApplication::font()},
                                      {300, QApplication::font()}, {70, large}, {70, QApplication::font()}}) {
      SCOPED_TRACE(testing::Message() << index.column() << " " << width << " " << font.pointSize());
      const TRoomSearchCellDelegate fresh;
      EXPECT_EQ(paint(kept, index, width, font), paint(fresh, index, width, font));
    }
  // And the lettering is there: the wide and the narrow cell differ.
  EXPECT_NE(paint(kept, model.index(0, 1), 300, QApplication::font()).copy(0, 0, 70, 50),
            paint(kept, model.index(0, 1), 70, QApplication::font()));
}

TEST(ChartModel, KeptLetteringLooksAsDrawTextLettersIt) {
  // The delegate keeps each text's layout; what it paints must be, pixel for pixel, what
  // QPainter::drawText paints for the same elided lines, the first time and from its store.
  const struct {
    // Each case gives the text, the rect's width, the point size (0 keeps the application's), the
    // alignment flags and bold.
    const char* Text;
    int Width, PointSize, Flags;
    bool Bold;
  } cases[] = {
      {"Ann Lee\rCheckIn", 91, 0, Qt::AlignCenter, false},
      {"Maximiliana Fernández-Oyarzábal\rConfirmed", 91, 0, Qt::AlignCenter, false},
      {"Garden Suite with Terrace", 111, 0, Qt::AlignLeft | Qt::AlignVCenter, true},
      {"Zoë Ørsted\rNoShow", 40, 0, Qt::AlignCenter, false},
      {"Ann Lee\rCheckIn", 91, 24, Qt::AlignCenter, false},  // taller than the cell: clipped
      {"Tom & Jerry\rNew", 91, 0, Qt::AlignCenter, false},
      {"Ann Lee \rNew", 91, 0, Qt::AlignCenter, false},
      {"\u05D3\u05D5\u05D3 \u05DC\u05D5\u05D9\rNew", 91, 0, Qt::AlignCenter, false},
      {"Ann\tLee\rNew", 91, 0, Qt::AlignCenter, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    QFont font = QApplication::font();
    if (c.PointSize) font.setPointSize(c.PointSize);
    font.setBold(c.Bold);
    const QString text = QString::fromUtf8(c.Text);
    // The rect sits 40 pixels in from the left and 35 from the top of a 200×120 green canvas.
    // Anything drawn outside it would change pixels that the expected image leaves green.
    const QRect area(40, 35, c.Width, 45);  // room round it for what a missing clip would spill
    const auto canvas = [] {
      QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
      image.fill(QColor(0, 128, 0));
      return image;
    };
    QImage expected = canvas();
    {
      QPainter painter(&expected);
      painter.setFont(font);
      painter.setPen(Qt::white);
      const QFontMetrics metrics(font);
      // The cell text separates name and status with a carriage return (13). Each part is elided
      // to the rect's width and they are rejoined with '\n', which is how drawText takes line
      // breaks.
      QStringList lines = text.split(QChar(13));
      for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, area.width());
      painter.drawText(area, c.Flags, lines.join(u'\n'));
    }
    const TRoomSearchCellDelegate delegate;
    // The first paint works out and stores the layout; the second is drawn from the store. Both
    // must match drawText.
    for (int paint = 0; paint < 2; ++paint) {
      QImage painted = canvas();
      QPainter painter(&painted);
      painter.setFont(font);
      painter.setPen(Qt::white);
      delegate.DrawText(&painter, area, c.Flags, text, font);
      painter.end();
      EXPECT_EQ(painted, expected) << "paint " << paint;
    }
  }
}

TEST_F(ChartTest, ModelShowsNamesCellTextsAndDayHeaders) {
  TRoomSearchList list;
  // The room is built by hand with two cells, one named and one nameless, both on reservation {R}.
  auto room = std::make_unique<TRoomSearch>();
  room->SetName(u"101"_s);
  for (const auto& [guest, status] : {std::pair{"Ann", rsCheckIn}, {"", rsNew}}) {
    auto cell = std::make_unique<TSearchCell>();
    cell->SetGuestName(QString::fromUtf8(guest));
    cell->SetReservationID(u"{R}"_s);
    cell->SetReservationStatus(status);
    room->Cells().Add(std::move(cell));
  }
  list.Add(std::move(room));
  TRoomSearchDataSource model(&list);
  // Three days from kDay with today kDay+1, so only column 2 has a bold header; column 3 has no
  // cell behind it.
  model.SetPeriod(kDay, 3, kDay.addDays(1));
  ASSERT_EQ(model.rowCount(), 1);
  ASSERT_EQ(model.columnCount(), 4);
  const QModelIndex day1 = model.index(0, 1);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), u"101"_s);
  EXPECT_EQ(model.data(day1).toString(), u"Ann\rCheckIn"_s);
  EXPECT_EQ(model.data(day1, Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), u""_s);  // nameless
  EXPECT_FALSE(model.data(model.index(0, 2), Qt::ForegroundRole).isValid());
  // The room holds only two cells, so the third day's column reads as empty rather than failing.
  EXPECT_EQ(model.data(model.index(0, 3)).toString(), u""_s);  // past the room's cells
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"Room/Bed"_s);
  // The header breaks its line with '\n', while RoomSearchDayCaption uses '\r'; the two forms
  // differ only in that character.
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), u"2024-05-06\nMon"_s);
  EXPECT_EQ(RoomSearchDayCaption(kDay), u"2024-05-06\rMon"_s);
  for (int column = 1; column <= 3; ++column)
    EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), column == 2) << column;
  // With today kDay+3, outside the three days shown, no header is bold.
  model.SetPeriod(kDay, 3, kDay.addDays(3));  // today after the period
  for (int column = 1; column <= 3; ++column)
    EXPECT_FALSE(model.headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().bold()) << column;

  // Switching to Spanish and reloading captions changes the weekday names only once the model is
  // asked to refresh them.
  FrameManager->SetConfigInt(u"Config"_s, u"LangIndex"_s, kLangSpanish);
  EXPECT_TRUE(FrameManager->ReloadCaptions());
  model.RefreshDayCaptions();
  // Column 7 - 6 is column 1, kDay, whose weekday is now the Spanish one.
  EXPECT_EQ(model.headerData(7 - 6, Qt::Horizontal).toString(), u"2024-05-06\nLun"_s);
  EXPECT_EQ(RoomSearchStatusWord(rsCheckIn), u"CheckIn"_s);  // never translated
  // English is restored so that later tests find English captions.
  FrameManager->SetConfigInt(u"Config"_s, u"LangIndex"_s, kLangEnglish);
  EXPECT_TRUE(FrameManager->ReloadCaptions());
}

// ---------------------------------------------------------------- the section

class ChartSectionTest : public ChartTest {
 protected:
  // A fixed 1400×900 size gives every test the same visible cells, so visualRect centres land on
  // real cells.
  std::unique_ptr<TRoomSearchCenterSectionForm> Open() {
    auto form = std::make_unique<TRoomSearchCenterSectionForm>();
    form->resize(1400, 900);
    form->show();
    return form;
  }
  // Searches the form over first..last as a user would: typed dates, then Enter.
  void SearchPeriod(TRoomSearchCenterSectionForm* form, const QDate& first, const QDate& last) {
    // selectAll before typing makes the typed date replace the field's contents instead of adding
    // to them.
    for (const auto& [name, date] : {std::pair{"edtFrom", first}, {"edtTo", last}}) {
      auto* field = Child<TDateField>(form, name);
      field->selectAll();
      QTest::keyClicks(field, DateToStr(date));
    }
    // Enter on the To field is what starts the search; typing dates alone does not.
    QTest::keyClick(Child<TDateField>(form, "edtTo"), Qt::Key_Return);
  }
  static QTableView* Grid(QWidget* form) { return Child<QTableView>(form, "grdData"); }
  // The view the user meets at a column: the room column lies over the grid.
  static QTableView* ViewAt(QWidget* form, int column) {
    // Column 0 lies in the separate room view drawn over the grid, so clicks and menus there must
    // go to that view, not to the grid under it.
    return column == 0 ? Child<QTableView>(form, "grdRooms") : Grid(form);
  }
  static void Click(QWidget* form, int row, int column, Qt::KeyboardModifiers modifiers = {}) {
    QTableView* grid = ViewAt(form, column);
    const QModelIndex index = grid->model()->index(row, column);
    // The click goes to the centre of the cell's rect on the viewport, the place where a user's
    // click would land.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(index).center());
  }
  // Right-clicks the cell; the chart's menu, open.
  static QMenu* RightClick(QWidget* form, int row, int column) {
    QTableView* grid = ViewAt(form, column);
    // A context-menu event is sent straight to the viewport at the cell's centre, with its global
    // position, instead of a real right mouse press.
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    auto* menu = Child<QMenu>(form, "pmChart");
    // The menu must already be visible when sendEvent returns, so it opens without blocking and
    // the test can read and close it.
    EXPECT_TRUE(menu->isVisible());
    return menu;
  }
  // Answers the question that follows a check-out or a booking for today with button.
  static void AnswerOffer(const char* button) {
    // The answer is queued before the action that opens the offer, because the offer is modal and
    // the test would otherwise wait on it.
    WhenModalOpens(QStringLiteral("ReservationOfferForm"), [button](QWidget* offer) {
      QTest::mouseClick(Child<QPushButton>(offer, button), Qt::LeftButton);
    });
  }
  static QStringList EnabledItems(QMenu* menu) {
    QStringList names;
    // Object names of the enabled items, in the menu's own order, which the expected lists follow.
    for (QAction* action : menu->actions())
      if (action->isEnabled()) names << action->objectName();
    return names;
  }
  static void ChooseItem(QMenu* menu, const char* action) {
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
      if (a->objectName() == QLatin1String(action)) item = a;
    ASSERT_NE(item, nullptr) << action;
    // The item is clicked where the menu draws it. A disabled item then does nothing, which is how
    // the room-column case below chooses Edit Reservation with no effect.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  }
  static QString CellText(QWidget* form, int row, int column) {
    return Grid(form)->model()->index(row, column).data().toString();
  }
  // The point is column then row, so QPoint(3, 1) means column 3 of row 1.
  static QPoint Current(QWidget* form) {
    const QModelIndex current = Grid(form)->currentIndex();
    return {current.column(), current.row()};
  }
  QString Status(const QString& id) {
    // Reads the stored status straight from the Reservation table, as text, so the checks see what
    // was saved rather than what the chart shows.
    EXPECT_TRUE(FrameManager->OpenQuery(FormatSQL("Select Status From Reservation Where ID = %s ", {QuotedStr(id)})));
    FrameManager->MainQuery()->First();
    return FrameManager->MainQuery()->Fields(0).AsString();
  }
};

TEST_F(ChartSectionTest, ShownAgainTheChartIsReadOnlyWhenSomethingWasStoredOrTheFiltersChanged) {
  const QString room = AddRoom(u"101"_s);
  AddRoom(u"102"_s);
  auto form = Open();
  form->SectionShown();
  ASSERT_EQ(Grid(form.get())->model()->rowCount(), 2);
  // Row 1, column 3 is the cell that must survive hiding and showing again.
  Click(form.get(), 1, 3);
  ASSERT_EQ(Current(form.get()), QPoint(3, 1));

  // Nothing stored meanwhile: the chart is as it was left, the clicked cell too.
  form->SectionHidden();
  // Nothing was stored and the filters did not change, so showing the section again keeps the
  // current cell.
  form->SectionShown();
  EXPECT_EQ(Current(form.get()), QPoint(3, 1));

  // Another desk renames a room: shown again, the chart is read and shows it.
  {
    TMainDataModule dataModule;
    // A second frame manager on the same file writes the rename outside this desk's own calls.
    TFrameManager other(&dataModule, Db.FileName());
    ASSERT_TRUE(other.ExecQuery(FormatSQL("Update Room Set Name = '101A' Where ID = %s ", {QuotedStr(room)})));
  }
  form->SectionHidden();
  form->SectionShown();
  EXPECT_EQ(CellText(form.get(), 0, 0), u"101A"_s);
  // After a re-read the current cell goes back to the first row, on the room column.
  EXPECT_EQ(Current(form.get()), QPoint(0, 0));

  // A stay booked at this desk counts as well.
  const QDate today = QDate::currentDate();
  AddStay(room, u"Ann Lee"_s, rsCheckIn, today, 1);
  form->SectionHidden();
  form->SectionShown();
  const auto* source = static_cast<const TRoomSearchDataSource*>(Grid(form.get())->model());
  int todayColumn = 1;
  while (source->ColumnDate(todayColumn) != today) ++todayColumn;
  EXPECT_EQ(CellText(form.get(), 0, todayColumn), u"Ann Lee\rCheckIn"_s);

  // A guest typed but not searched yet is searched when the chart is shown again.
  QTest::keyClicks(Child<QLineEdit>(form.get(), "edtGuest"), u"nobody"_s);
  form->SectionHidden();
  form->SectionShown();
  EXPECT_FALSE(CellText(form.get(), 0, todayColumn).contains(u"Ann Lee"_s));
}

// A big chart left hidden a while gives its rows back and is read again when shown;
// a small one, or a quick look elsewhere, keeps them.
TEST_F(ChartSectionTest, AChartLeftHiddenAWhileIsReadAgainWhenShown) {
  // Two rooms over the default week make a chart of 2 × days cells. MinimumSize is compared
  // against that count.
  const QString room = AddRoom(u"101"_s);
  AddRoom(u"102"_s);
  AddStay(room, u"Ann Lee"_s, rsCheckIn, QDate::currentDate(), 1);
  auto form = Open();
  form->SectionShown();
  const int days = Grid(form.get())->model()->columnCount() - 1;
  ASSERT_EQ(form->List()->Count(), 2);
  const QString before = CellText(form.get(), 0, 1);
  // Both settings are statics shared by every form; they are saved here and put back at the end so
  // other tests keep their values.
  const int delay = THiddenRelease::Delay(), size = THiddenRelease::MinimumSize();
  const struct {
    const char* Name;
    int Delay, MinimumSize, RoomsWhileHidden;
  } cases[] = {{"a quick look elsewhere", 60000, 1, 2}, {"a small chart", 0, 2 * days + 1, 2}, {"left a while", 0, 2 * days, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    THiddenRelease::Delay() = c.Delay;
    THiddenRelease::MinimumSize() = c.MinimumSize;
    form->SectionHidden();
    // Two rounds of event processing give the posted release time to run before the count is read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->List()->Count(), c.RoomsWhileHidden);
    form->SectionShown();
    // Shown again, the chart has both rooms and the same first cell whether it was kept or read
    // afresh.
    EXPECT_EQ(form->List()->Count(), 2);
    EXPECT_EQ(CellText(form.get(), 0, 0), QStringLiteral("101"));
    EXPECT_EQ(CellText(form.get(), 0, 1), before);
  }
  THiddenRelease::Delay() = delay;
  THiddenRelease::MinimumSize() = size;
}

TEST_F(ChartSectionTest, StartsOnThisWeekAndSearchesWhenShown) {
  AddRoom(u"101"_s);
  const QDate today = QDate::currentDate();
  AddStay(AddRoom(u"102"_s), u"Ann Lee"_s, rsCheckIn, today, 1);
  auto form = Open();
  QDate monday, sunday;
  // PeriodRange gives the Monday and Sunday of today's week; the form must start on those days.
  PeriodRange(TPeriod::ThisWeek, today, &monday, &sunday);
  EXPECT_EQ(Child<QComboBox>(form.get(), "cbbPeriod")->currentText(), u"This week"_s);
  EXPECT_EQ(Child<TDateField>(form.get(), "edtFrom")->Date(), monday);
  EXPECT_EQ(Child<TDateField>(form.get(), "edtTo")->Date(), sunday);
  QTableView* grid = Grid(form.get());
  // The form does not search on creation, only when the section is shown.
  EXPECT_EQ(grid->model()->rowCount(), 0);  // not searched on creation

  form->SectionShown();
  ASSERT_EQ(grid->model()->rowCount(), 2);
  // Eight columns: the room column plus seven days.
  ASSERT_EQ(grid->model()->columnCount(), 8);
  // Today's column is its offset from Monday plus one for the room column, so on a Wednesday it is
  // column 3.
  const int todayColumn = static_cast<int>(monday.daysTo(today)) + 1;
  EXPECT_EQ(CellText(form.get(), 1, todayColumn), u"Ann Lee\rCheckIn"_s);
  EXPECT_EQ(grid->horizontalHeader()->height(), 36);
  EXPECT_EQ(grid->rowHeight(1), 50);
  EXPECT_EQ(grid->columnWidth(3), 100);
  for (int column = 1; column < 8; ++column)
    EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(),
              column == todayColumn);
  // On the room column no cell is chosen, so SelectedCell is null.
  EXPECT_EQ(Current(form.get()), QPoint(0, 0));  // the first row, on the room column
  EXPECT_EQ(form->SelectedCell(), nullptr);

  // The main window's F5 is the search: the section has no F5 of its own.
  for (QAction* action : form->findChildren<QAction*>()) EXPECT_TRUE(action->shortcut().isEmpty());
}

TEST_F(ChartSectionTest, PeriodFieldsAndFilterDriveTheSearch) {
  const QString room = AddRoom(u"101"_s);
  AddRoom(u"102"_s);
  AddStay(room, u"Ann Lee"_s, rsNew, kDay, 2);
  auto form = Open();
  auto* period = Child<QComboBox>(form.get(), "cbbPeriod");
  // Choosing Today fills both dates at once, but the grid changes only after Enter below.
  period->setCurrentIndex(period->findText(u"Today"_s));
  EXPECT_EQ(Child<TDateField>(form.get(), "edtFrom")->Date(), QDate::currentDate());
  EXPECT_EQ(Child<TDateField>(form.get(), "edtTo")->Date(), QDate::currentDate());
  QTest::keyClick(period, Qt::Key_Return);
  EXPECT_EQ(Grid(form.get())->model()->columnCount(), 2);

  SearchPeriod(form.get(), kDay, kDay.addDays(2));
  // Editing the dates by hand turns the period to Custom.
  EXPECT_EQ(period->currentText(), u"Custom"_s);
  EXPECT_EQ(Grid(form.get())->model()->columnCount(), 4);
  EXPECT_EQ(Grid(form.get())->model()->headerData(3, Qt::Horizontal).toString(), u"2024-05-08\nWed"_s);
  auto* guest = Child<QLineEdit>(form.get(), "edtGuest");
  // The spaces around "ann" do not stop the match: one row is left, 101.
  QTest::keyClicks(guest, u"  ann "_s);
  QTest::keyClick(guest, Qt::Key_Return);
  ASSERT_EQ(Grid(form.get())->model()->rowCount(), 1);
  EXPECT_EQ(CellText(form.get(), 0, 0), u"101"_s);

  // To before From: no day column and no row.
  guest->clear();
  // To before From gives only the room column and no rows, and nothing is selected.
  SearchPeriod(form.get(), kDay, kDay.addDays(-1));
  EXPECT_EQ(Grid(form.get())->model()->columnCount(), 1);
  EXPECT_EQ(Grid(form.get())->model()->rowCount(), 0);
  EXPECT_EQ(form->SelectedRoom(), nullptr);
}

TEST_F(ChartSectionTest, ClicksChooseTheCellAndItsDayAndShiftSelectsABlock) {
  const QString room = AddRoom(u"101"_s);
  AddRoom(u"102"_s);
  const QString stay = AddStay(room, u"Ann Lee"_s, rsNew, kDay.addDays(1), 2);
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay.addDays(4));
  // Column 3 is kDay+2, the second night of the stay from kDay+1, so the cell, its day and its
  // room are all set.
  Click(form.get(), 0, 3);
  ASSERT_NE(form->SelectedCell(), nullptr);
  EXPECT_EQ(form->SelectedCell()->ReservationID(), stay);
  EXPECT_EQ(form->SelectedDate(), kDay.addDays(2));
  EXPECT_EQ(form->SelectedRoom()->Name(), u"101"_s);
  // Shift-click from (row 0, column 3) to (row 1, column 5) selects two rows by three days, six
  // cells. The chosen day follows the new current column, kDay+4.
  Click(form.get(), 1, 5, Qt::ShiftModifier);
  EXPECT_EQ(Grid(form.get())->selectionModel()->selectedIndexes().size(), 6);
  EXPECT_EQ(form->SelectedDate(), kDay.addDays(4));
  // On the room column the cell and the day are cleared, while the room is still the clicked
  // row's.
  Click(form.get(), 1, 0);
  EXPECT_EQ(form->SelectedCell(), nullptr);
  EXPECT_FALSE(form->SelectedDate().isValid());
  EXPECT_EQ(form->SelectedRoom()->Name(), u"102"_s);
}

TEST_F(ChartSectionTest, RoomNamesStayInViewWhileTheYearScrolls) {
  AddRoom(u"101"_s);
  AddStay(AddRoom(u"102"_s), u"Ann Lee"_s, rsNew, QDate(2024, 1, 2), 1);
  auto form = Open();
  // 2024 is a leap year: 366 day columns plus the room column make 367.
  SearchPeriod(form.get(), QDate(2024, 1, 1), QDate(2024, 12, 31));
  QTableView* grid = Grid(form.get());
  QTableView* rooms = Child<QTableView>(form.get(), "grdRooms");
  ASSERT_EQ(grid->model()->columnCount(), 367);
  grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
  EXPECT_TRUE(rooms->isVisible());
  // Scrolled to the end, the room view still covers the grid's first column at the same width and
  // starts at the left edge.
  EXPECT_EQ(rooms->width(), grid->columnWidth(0));
  EXPECT_EQ(rooms->visualRect(rooms->model()->index(1, 0)).left(), 0);
  EXPECT_EQ(rooms->horizontalHeader()->height(), 36);

  // Coming back to a day brings it out from under the room names.
  Click(form.get(), 1, 0);
  // Edit Reservation is disabled on the room column, so choosing it only closes the menu.
  ChooseItem(RightClick(form.get(), 1, 0), "ReservationEditAction");  // disabled: nothing
  grid->selectionModel()->setCurrentIndex(grid->model()->index(1, 2), QItemSelectionModel::ClearAndSelect);
  // Setting the current cell to column 2 scrolls the grid until that day lies right of the room
  // view, not under it.
  EXPECT_GE(grid->visualRect(grid->model()->index(1, 2)).left(), grid->columnWidth(0));
  EXPECT_EQ(form->SelectedCell()->GuestName(), u"Ann Lee"_s);
}

// The menu on a cell of each kind, with every right.
TEST_F(ChartSectionTest, MenuItemsFollowTheCellsStatus) {
  const struct {
    // Each case stores one stay, named by its label, in its own room on kDay, and lists what that
    // cell's menu enables.
    const char* Guest;
    int Status;
    QStringList Enabled;
  } cases[] = {
      {"New", rsNew, {u"ReservationAction"_s, u"ReservationEditAction"_s, u"RoomEditAction"_s, u"PrintInvoiceAction"_s,
                      u"PrintReceiptAction"_s, u"CheckInAction"_s, u"ExtendAction"_s, u"ShortenAction"_s, u"MoveAction"_s}},
      {"Confirmed", rsConfirmed, {u"ReservationAction"_s, u"ReservationEditAction"_s, u"RoomEditAction"_s,
                                  u"PrintInvoiceAction"_s, u"PrintReceiptAction"_s, u"CheckInAction"_s, u"ExtendAction"_s, u"ShortenAction"_s, u"MoveAction"_s}},
      {"Modify", rsModify, {u"ReservationAction"_s, u"ReservationEditAction"_s, u"RoomEditAction"_s, u"PrintInvoiceAction"_s,
                            u"PrintReceiptAction"_s, u"CheckInAction"_s, u"ExtendAction"_s, u"ShortenAction"_s, u"MoveAction"_s}},
      {"In", rsCheckIn, {u"ReservationAction"_s, u"ReservationEditAction"_s, u"RoomEditAction"_s, u"PrintInvoiceAction"_s,
                         u"PrintReceiptAction"_s, u"CheckOutAction"_s, u"ExtendAction"_s, u"ShortenAction"_s, u"MoveAction"_s}},
      {"Out", rsCheckOut, {u"ReservationAction"_s, u"ReservationEditAction"_s, u"RoomEditAction"_s, u"PrintInvoiceAction"_s,
                           u"PrintReceiptAction"_s}},
      {"", rsConfirmed, {u"ReservationAction"_s, u"ReservationEditAction"_s, u"RoomEditAction"_s, u"PrintInvoiceAction"_s,
                         u"PrintReceiptAction"_s, u"CheckInAction"_s, u"ExtendAction"_s, u"ShortenAction"_s, u"MoveAction"_s}},  // no guest name: still the reservation's
      {"Cancelled", rsCancel, {u"ReservationAction"_s, u"RoomEditAction"_s}},  // a free day
  };
  int row = 0;
  // Rooms R0..R6 follow case order, so row n of the chart is case n.
  for (const auto& c : cases) AddStay(AddRoom(QStringLiteral("R%1").arg(row++)), QString::fromUtf8(c.Guest), c.Status, kDay, 1);
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay);
  row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Guest);
    QMenu* menu = RightClick(form.get(), row++, 1);
    EXPECT_EQ(EnabledItems(menu), c.Enabled);
    menu->close();
  }
  // On the room column no cell is chosen.
  QMenu* menu = RightClick(form.get(), 0, 0);
  // On the room column only New Reservation and Edit Room are enabled, as for a free day.
  EXPECT_EQ(EnabledItems(menu), QStringList({u"ReservationAction"_s, u"RoomEditAction"_s}));
  menu->close();
  // The menu holds ten items. No status enables both Check In and Check Out, which is why every
  // list above has at most nine.
  EXPECT_EQ(menu->actions().size(), 10);
}

TEST_F(ChartSectionTest, MenuItemsNeedTheirRights) {
  const struct {
    const char* Name;
    int Missing;
    QStringList Disabled;
  } cases[] = {
      {"new reservation", kNewRight, {u"ReservationAction"_s}},
      {"edit reservation", kEditRight,
       {u"ReservationEditAction"_s, u"CheckInAction"_s, u"ExtendAction"_s, u"ShortenAction"_s, u"MoveAction"_s}},
      {"room", kRoomRight, {u"RoomEditAction"_s}},
      {"invoice", kInvoiceRight, {u"PrintInvoiceAction"_s}},
      {"receipt", kReceiptRight, {u"PrintReceiptAction"_s}},
  };
  AddStay(AddRoom(u"101"_s), u"Ann Lee"_s, rsNew, kDay, 1);
  // The nine items a New stay enables with every right; each case removes the ones its missing
  // right turns off.
  const QStringList all = {u"ReservationAction"_s,  u"ReservationEditAction"_s, u"RoomEditAction"_s, u"PrintInvoiceAction"_s,
                           u"PrintReceiptAction"_s, u"CheckInAction"_s,  u"ExtendAction"_s,          u"ShortenAction"_s,
                           u"MoveAction"_s};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new login per case. The edit right gates Check In, Extend, Shorten and Move as well as
    // Edit Reservation.
    LoginWith(Rights({c.Missing}));
    auto form = Open();
    SearchPeriod(form.get(), kDay, kDay);
    QMenu* menu = RightClick(form.get(), 0, 1);
    QStringList expected = all;
    for (const QString& name : c.Disabled) expected.removeAll(name);
    EXPECT_EQ(EnabledItems(menu), expected);
    menu->close();
  }
}

TEST_F(ChartSectionTest, RightClickInsideABlockKeepsItOutsideMovesToTheCell) {
  const QString room = AddRoom(u"101"_s);
  AddRoom(u"102"_s);
  AddStay(room, u"Ann Lee"_s, rsCheckIn, kDay, 3);
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay.addDays(3));
  // A block over rows 0–1 and days 1–3 is selected first.
  Click(form.get(), 0, 1);
  Click(form.get(), 1, 3, Qt::ShiftModifier);
  // Inside the block the selection stays at six cells and only the current cell moves to (2, 0).
  RightClick(form.get(), 0, 2)->close();
  EXPECT_EQ(Grid(form.get())->selectionModel()->selectedIndexes().size(), 6);
  EXPECT_EQ(Current(form.get()), QPoint(2, 0));
  // Outside the block the selection collapses to the clicked cell.
  RightClick(form.get(), 1, 4)->close();
  EXPECT_EQ(Grid(form.get())->selectionModel()->selectedIndexes().size(), 1);
  EXPECT_EQ(Current(form.get()), QPoint(4, 1));
}

TEST_F(ChartSectionTest, CheckInAndOutFromTheMenuAndAFailureIsSaid) {
  const QString stay = AddStay(AddRoom(u"101"_s), u"Ann Lee"_s, rsConfirmed, kDay, 2);
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay.addDays(1));
  // Chosen on column 2, kDay+1, the stay's second night. Check-in still works on the reservation
  // the cell belongs to.
  ChooseItem(RightClick(form.get(), 0, 2), "CheckInAction");
  // The stay began on kDay, not today: asked first, and said yes to. Checked in, the
  // guest's missing identity is said (this clerk may not print the card).
  ASSERT_EQ(Messages.size(), 2);
  EXPECT_TRUE(Messages.first().contains(u"not today"_s)) << Messages.first().toStdString();
  EXPECT_TRUE(Messages.last().startsWith(u"The guest's identity lacks: Nationality"_s)) << Messages.last().toStdString();
  Messages.clear();
  EXPECT_EQ(Status(stay), u"3"_s);
  // After the check-in the chart is searched again, so column 1 shows CheckIn too.
  EXPECT_EQ(CellText(form.get(), 0, 1), u"Ann Lee\rCheckIn"_s);  // searched again
  // The check-out offer that follows is answered Not now, so no print dialog opens.
  AnswerOffer("btnNotNow");
  ChooseItem(RightClick(form.get(), 0, 1), "CheckOutAction");
  EXPECT_EQ(Status(stay), u"4"_s);
  EXPECT_EQ(CellText(form.get(), 0, 2), u"Ann Lee\rCheckOut"_s);
  EXPECT_TRUE(Messages.isEmpty());

  const QString other = AddStay(AddRoom(u"102"_s), u"Bob Ray"_s, rsNew, kDay, 1);
  // The search action reads the chart again so Bob's new room and stay appear as row 1.
  Child<QAction>(form.get(), "SearchAction")->trigger();
  // With the Reservation table renamed, the check-in cannot store its change; the table is renamed
  // back right after so later steps and Status work.
  EXPECT_TRUE(FrameManager->ExecQuery(u"Alter Table Reservation Rename To Reservation2"_s));
  ChooseItem(RightClick(form.get(), 1, 1), "CheckInAction");
  EXPECT_TRUE(FrameManager->ExecQuery(u"Alter Table Reservation2 Rename To Reservation"_s));
  EXPECT_EQ(Messages, QStringList({u"The guest was not checked in: the reservation could not be changed. Please try "
                                   "again.\nThe database refused the change (SQL logic error)."_s}));
  // The failed check-in leaves Bob's stay at status 1.
  EXPECT_EQ(Status(other), u"1"_s);
}

TEST_F(ChartSectionTest, ActionsAskForTheirRightWhenTheyRun) {
  const QString stay = AddStay(AddRoom(u"101"_s), u"Ann Lee"_s, rsNew, kDay, 1);
  // The rights are dropped after the stay was stored and before the form opens.
  LoginWith(Rights({kEditRight, kNewRight}));
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay);
  Click(form.get(), 0, 1);
  bool editorOpened = false;
  TRoomSearchCenterSectionForm::SetReservationEditor([&](TReservation&, QWidget*) { return editorOpened = true; });
  for (const char* name : {"CheckInAction", "ReservationEditAction", "ReservationAction"}) {
    QAction* action = Child<QAction>(form.get(), name);
    // Each action is forced enabled and triggered directly, bypassing the menu's enable rules. The
    // unchanged status and the editor never opening show that each action checks its own right
    // when it runs.
    action->setEnabled(true);
    action->trigger();
  }
  EXPECT_EQ(Status(stay), u"1"_s);
  EXPECT_FALSE(editorOpened);
}

TEST_F(ChartSectionTest, NewReservationIsFocusedOnItsFirstNightOrItsRowsLastDay) {
  AddRoom(u"101"_s);
  const QString room = AddRoom(u"102"_s);
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay.addDays(6));
  const struct {
    const char* Name;
    QDate CheckIn;
    QPoint Focus;
  } cases[] = {
      {"inside the period", kDay.addDays(2), QPoint(3, 1)},
      {"after the period", kDay.addDays(20), QPoint(7, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The stub stands in for the editor: it stores a stay for room 102 and hands back its ID and
    // room, as if the user had saved.
    TRoomSearchCenterSectionForm::SetReservationEditor([&](TReservation& reservation, QWidget*) {
      EXPECT_TRUE(reservation.ID().isEmpty());
      reservation.SetID(AddStay(room, u"Cat Day"_s, rsNew, c.CheckIn, 2));
      reservation.SetRoomID(room);
      return true;
    });
    // Chosen from row 0, room 101, while the stay lands in 102. Focus follows the stored stay, not
    // the clicked row.
    ChooseItem(RightClick(form.get(), 0, 1), "ReservationAction");
    // Inside the period the first night kDay+2 is column 3 of row 1. A check-in after the period
    // focuses that row's last day, column 7.
    EXPECT_EQ(Current(form.get()), c.Focus);
  }
  EXPECT_EQ(CellText(form.get(), 1, 3), u"Cat Day\rNew"_s);
  // Cancel changes nothing.
  TRoomSearchCenterSectionForm::SetReservationEditor([](TReservation&, QWidget*) { return false; });
  // An editor that returns false leaves the current cell where it was right-clicked.
  ChooseItem(RightClick(form.get(), 0, 5), "ReservationAction");
  EXPECT_EQ(Current(form.get()), QPoint(5, 0));
}

// New Reservation from a free night hands the editor that room and night; from the
// room column it hands nothing, as from the menu bar.
TEST_F(ChartSectionTest, NewReservationFromAFreeNightStartsWithThatRoomAndNight) {
  AddRoom(u"101"_s);
  const QString room = AddRoom(u"102"_s);
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay.addDays(6));
  const struct {
    const char* Name;
    int Row, Column;
    // What the editor must be handed for each case; empty strings stand for nothing preset.
    QString RoomID, Room, CheckIn, CheckOut;
  } cases[] = {
      {"a free night", 1, 3, room, u"102"_s, DateToStr(kDay.addDays(2)), DateToStr(kDay.addDays(3))},
      {"the room column", 1, 0, u""_s, u""_s, u""_s, u""_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TReservation handed;
    TRoomSearchCenterSectionForm::SetReservationEditor([&](TReservation& reservation, QWidget*) {
      // The handed reservation is copied before the stub returns false, so nothing is saved and
      // the next case starts alike.
      handed.Assign(reservation);
      return false;
    });
    ChooseItem(RightClick(form.get(), c.Row, c.Column), "ReservationAction");
    EXPECT_TRUE(handed.ID().isEmpty());
    EXPECT_EQ(handed.RoomID(), c.RoomID);
    EXPECT_EQ(handed.Room(), c.Room);
    EXPECT_EQ(handed.CheckInDate(), c.CheckIn);
    EXPECT_EQ(handed.CheckOutDate(), c.CheckOut);
  }
}

TEST_F(ChartSectionTest, EditReservationOpensTheCellsReservation) {
  const QString room = AddRoom(u"101"_s);
  const QString stay = AddStay(room, u"Ann Lee"_s, rsNew, kDay.addDays(1), 2);
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay.addDays(4));
  // The stub checks it was handed the cell's stored reservation, then saves it with the guest
  // renamed and its nights moved to kDay+2..kDay+3.
  TRoomSearchCenterSectionForm::SetReservationEditor([&](TReservation& reservation, QWidget*) {
    EXPECT_EQ(reservation.ID(), stay);
    EXPECT_EQ(reservation.GuestName(), u"Ann Lee"_s);
    TRoomOccupationList nights;
    BuildRoomNights(kDay.addDays(2), kDay.addDays(4), room, TypeID(), {}, &nights);
    reservation.SetGuestName(u"Ann Moss"_s);
    TReservationPaymentList payments;
    TReservationServiceList services;
    return FrameManager->SaveReservation(&reservation, &nights, &payments, &services).IsOk();
  });
  ChooseItem(RightClick(form.get(), 0, 3), "ReservationEditAction");
  EXPECT_EQ(CellText(form.get(), 0, 3), u"Ann Moss\rNew"_s);
  // Column 2, kDay+1, was the stay's first night before the edit and is now free.
  EXPECT_EQ(CellText(form.get(), 0, 2), u""_s);
  // Focus goes to the edited stay's new first night, column 3.
  EXPECT_EQ(Current(form.get()), QPoint(3, 0));  // its first night

  // Gone since the chart was read: said, and the editor does not open on a blank.
  EXPECT_TRUE(FrameManager->DeleteReservation(stay));
  // The reservation is gone, so this editor must never be called.
  TRoomSearchCenterSectionForm::SetReservationEditor([](TReservation&, QWidget*) {
    ADD_FAILURE() << "the editor opened";
    return false;
  });
  ChooseItem(RightClick(form.get(), 0, 4), "ReservationEditAction");
  EXPECT_EQ(Messages, QStringList({u"This reservation could not be loaded. The chart is read again."_s}));
  // After the message the chart is read again, and the deleted stay's cell is empty.
  EXPECT_EQ(CellText(form.get(), 0, 4), u""_s);
}

TEST_F(ChartSectionTest, EditRoomOpensTheRoomDialogAndSearchesAfterOK) {
  const QString room = AddRoom(u"101"_s);
  AddRoom(u"102"_s);
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay);
  // The queued answer checks the dialog opened on room 102, the right-clicked row, then renames it
  // and presses OK.
  WhenModalOpens(u"RoomEditForm"_s, [](QWidget* dialog) {
    auto* name = Child<QLineEdit>(dialog, "edtName");
    EXPECT_EQ(name->text(), u"102"_s);
    name->setText(u"202"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  ChooseItem(RightClick(form.get(), 1, 1), "RoomEditAction");
  // After OK the chart is searched again and row 1's name reads 202.
  EXPECT_EQ(CellText(form.get(), 1, 0), u"202"_s);

  // Deleting the Room row directly makes room 101 impossible to load.
  EXPECT_TRUE(FrameManager->ExecQuery(FormatSQL("Delete From Room Where ID = %s ", {QuotedStr(room)})));
  ChooseItem(RightClick(form.get(), 0, 0), "RoomEditAction");
  EXPECT_EQ(Messages, QStringList({u"This room could not be loaded. The chart is read again."_s}));
  // The re-read after the message leaves only the renamed room.
  EXPECT_EQ(Grid(form.get())->model()->rowCount(), 1);
}

TEST_F(ChartSectionTest, InvoiceAndReceiptAreWrittenToTheChosenFileThenConfirmedOrTheFailureSaid) {
  const QString stay = AddStay(AddRoom(u"101"_s), u"Ann Lee"_s, rsCheckIn, kDay, 1);
  // One service row with a subtotal of 20 is attached to the stay; the writer below counts it.
  EXPECT_TRUE(FrameManager->ExecQuery(FormatSQL(
      "Insert Into ReservationService(ID, ReservationID, ServiceName, Rate, Quantity, Subtotal, IsDelete) "
      "Values('{S1}', %s, 'Breakfast', 10, 2, 20, 0) ",
      {QuotedStr(stay)})));
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay);
  QTemporaryDir folder;
  // When true, a confirmation after the file is written is expected and dismissed; it is turned
  // off once the writer stub replaces real writing.
  bool confirmed = true;
  const auto answerWith = [&](const QString& proposed, const QString& chosen) {
    // The save dialog must propose the document's prefix plus the reservation code with ".pdf". An
    // empty choice rejects the dialog; otherwise the chosen name is typed and confirmed with
    // Enter.
    WhenModalOpens(u"SaveDocumentDialog"_s, [=](QWidget* widget) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      ASSERT_NE(dialog, nullptr);
      // The code after the prefix, with the default extension.
      EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), proposed + u".pdf"_s);
      if (chosen.isEmpty()) {
        dialog->reject();
      } else {
        auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        ASSERT_NE(name, nullptr);
        name->setText(chosen);
        // A written file is confirmed as the reservation list confirms it.
        if (confirmed) WhenModalOpens(u"PDFConfirmForm"_s, [](QWidget* confirm) { qobject_cast<QDialog*>(confirm)->reject(); });
        QTest::keyClick(name, Qt::Key_Return);
      }
    });
  };
  const auto isPDF = [](const QString& file) {
    QFile pdf(file);
    // A written document is recognised by the "%PDF-" bytes at its start.
    return pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-";
  };

  answerWith(u"INVR001"_s, folder.filePath(u"invoice.pdf"_s));
  ChooseItem(RightClick(form.get(), 0, 1), "PrintInvoiceAction");
  EXPECT_TRUE(isPDF(folder.filePath(u"invoice.pdf"_s)));
  // The receipt name is chosen without an extension and is written as receipt.pdf.
  answerWith(u"RECR001"_s, folder.filePath(u"receipt"_s));
  ChooseItem(RightClick(form.get(), 0, 1), "PrintReceiptAction");
  EXPECT_TRUE(isPDF(folder.filePath(u"receipt.pdf"_s)));
  answerWith(u"INVR001"_s, QString());  // cancelled: nothing written
  ChooseItem(RightClick(form.get(), 0, 1), "PrintInvoiceAction");
  // The cancelled invoice added no file: two files, invoice.pdf and receipt.pdf.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
  EXPECT_TRUE(Messages.isEmpty());

  // What the document is given, and a file that could not be written.
  struct TWritten {
    TChartDocument Kind;
    QString File, Reservation;
    int Services;
  };
  std::vector<TWritten> written;
  confirmed = false;
  // The stub records what it is handed and returns false, so writing fails without touching the
  // disk.
  TRoomSearchCenterSectionForm::SetDocumentWriter(
      [&](TChartDocument kind, const QString& file, const TReservation& reservation,
          const TReservationServiceList& services) {
        written.push_back({kind, file, reservation.ID(), services.Count()});
        return false;
      });
  answerWith(u"RECR001"_s, folder.filePath(u"locked.pdf"_s));
  ChooseItem(RightClick(form.get(), 0, 1), "PrintReceiptAction");
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].Kind, TChartDocument::Receipt);
  EXPECT_EQ(written[0].File, folder.filePath(u"locked.pdf"_s));
  EXPECT_EQ(written[0].Reservation, stay);
  // The stored reservation and its one service row reach the writer.
  EXPECT_EQ(written[0].Services, 1);
  // The failure message names the file in the platform's native separators.
  EXPECT_EQ(Messages, QStringList({u"The receipt could not be written to "_s +
                                   QDir::toNativeSeparators(folder.filePath(u"locked.pdf"_s)) + u"."_s}));
}

TEST_F(ChartSectionTest, SpanishTranslatesTheSectionButNotTheStatusWords) {
  AddStay(AddRoom(u"101"_s), u"Ann Lee"_s, rsCheckIn, kDay, 1);
  // Opens a fresh form and gathers every visible caption: labels, group, button, tab, headers, a
  // period item and each menu item. The last entry is a guest cell's text.
  const auto texts = [this] {
    auto form = Open();
    SearchPeriod(form.get(), kDay, kDay);
    QStringList all;
    for (QLabel* label : form->findChildren<QLabel*>()) all << label->text();
    all << Child<QGroupBox>(form.get(), "grpGroups")->title() << Child<QPushButton>(form.get(), "btnSearch")->text()
        << Child<QTabWidget>(form.get(), "pgcData")->tabText(0)
        << Grid(form.get())->model()->headerData(0, Qt::Horizontal).toString()
        << Grid(form.get())->model()->headerData(1, Qt::Horizontal).toString()
        << Child<QComboBox>(form.get(), "cbbPeriod")->itemText(2);
    for (QAction* action : Child<QMenu>(form.get(), "pmChart")->actions()) all << action->text();
    all << CellText(form.get(), 0, 1);
    return all;
  };
  const QStringList english = texts();
  FrameManager->SetConfigInt(u"Config"_s, u"LangIndex"_s, kLangSpanish);
  EXPECT_TRUE(FrameManager->ReloadCaptions());
  const QStringList spanish = texts();
  // Messages are looked up when shown: each has its Spanish row (the check-in, check-out
  // and document messages are the reservation list's).
  for (const char* message : {"ReservationNotFound", "RoomNotFound"})
    EXPECT_NE(FrameManager->GetCaption(u"RoomSearchCenterSectionForm"_s, QString::fromUtf8(message), u"\x01"_s), u"\x01"_s) << message;
  // English is restored before the comparisons, so a failure below does not leave Spanish for
  // later tests.
  FrameManager->SetConfigInt(u"Config"_s, u"LangIndex"_s, kLangEnglish);
  EXPECT_TRUE(FrameManager->ReloadCaptions());
  ASSERT_EQ(english.size(), spanish.size());
  // Every entry but the last, the cell, must change. An entry with a '&' mnemonic in English must
  // keep one in Spanish, and one without must not gain one.
  for (int i = 0; i < english.size() - 1; ++i) {
    EXPECT_NE(spanish[i], english[i]);
    EXPECT_EQ(english[i].contains(u'&'), spanish[i].contains(u'&')) << spanish[i].toStdString();
  }
  // The cell's status word stays English, as RoomSearchStatusWord never translates.
  EXPECT_EQ(spanish.last(), u"Ann Lee\rCheckIn"_s);
}

// ---------------------------------------------------------------- front desk

// The engine orders names as text (1009 before 101); the chart lists them as the
// clerk counts, in both reads.
TEST_F(ChartTest, RoomsAreListedInNaturalOrder) {
  // Created as 1010, 101, 1009, 705, A2, A10. The chart orders digit runs by value, so 101 comes
  // before 705 and 1009, and A2 before A10.
  for (const char* name : {"1010", "101", "1009", "705", "A2", "A10"}) AddRoom(QString::fromUtf8(name));
  for (const auto& [name, read] : kReads) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Read(read, kDay, kDay), QStringList({u"101: ."_s, u"705: ."_s, u"1009: ."_s, u"1010: ."_s, u"A2: ."_s, u"A10: ."_s}));
  }
}

// Check-out from the chart asks first when the stored reservation still owes money,
// naming it and the balance; a "No" leaves the guest checked in.
TEST_F(ChartSectionTest, CheckOutOfAnUnpaidStayAsksFirst) {
  const QString stay = AddStay(AddRoom(u"101"_s), u"Ann Lee"_s, rsCheckIn, kDay, 2);
  // The balance is set directly in the table, so the check-out asks from the stored value rather
  // than anything the chart read.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Update Reservation Set Balance = 836.26 Where ID = "_s + QuotedStr(stay)));
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay.addDays(1));
  bool answer = false;
  // The hook answers with answer, which starts as false, so the first check-out is refused.
  SetMessageHook([&](bool, const QString& message) {
    Messages << message;
    return answer;
  });
  ChooseItem(RightClick(form.get(), 0, 1), "CheckOutAction");
  ASSERT_EQ(Messages.size(), 1);
  // The question names the reservation's code and its balance as money.
  EXPECT_TRUE(Messages[0].contains(u"R001"_s)) << Messages[0].toStdString();
  EXPECT_TRUE(Messages[0].contains(u"$836.26"_s)) << Messages[0].toStdString();
  // After the "No", the stored status is still 3, checked in.
  EXPECT_EQ(Status(stay), u"3"_s);
  answer = true;
  // The second check-out is answered yes, then the offer after it Not now.
  AnswerOffer("btnNotNow");
  ChooseItem(RightClick(form.get(), 0, 1), "CheckOutAction");
  EXPECT_EQ(Status(stay), u"4"_s);
}

// From the chart as from the list: after a check-out the invoice is offered, printed
// through the print dialog with the stored stay and its services.
TEST_F(ChartSectionTest, CheckOutOffersTheInvoiceToPrint) {
  const QString stay = AddStay(AddRoom(u"101"_s), u"Ann Lee"_s, rsCheckIn, kDay, 2);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath(u"R001.pdf"_s);
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay.addDays(1));
  QString offered, cellBehind;
  // The offer is read while open, together with the cell behind it, so the test sees what the
  // chart already shows at that moment. Its Print button then opens the print dialog, which is
  // queued to print to a PDF file.
  WhenModalOpens(u"ReservationOfferForm"_s, [&](QWidget* offer) {
    offered = Child<QLabel>(offer, "lblMessage")->text();
    cellBehind = CellText(form.get(), 0, 1);
    WhenModalOpens(u"PrintDialog"_s, [&](QWidget* dialog) {
      auto* print = static_cast<QPrintDialog*>(dialog);
      print->printer()->setOutputFormat(QPrinter::PdfFormat);
      print->printer()->setOutputFileName(file);
      print->done(QDialog::Accepted);
    });
    QTest::mouseClick(Child<QPushButton>(offer, "btnPrint"), Qt::LeftButton);
  });
  ChooseItem(RightClick(form.get(), 0, 1), "CheckOutAction");
  // Any queued answer that was never used is dropped here, before the checks, so it does not
  // linger.
  DropUnusedAnswers();
  EXPECT_EQ(Status(stay), u"4"_s);
  EXPECT_TRUE(offered.contains(u"R001"_s) && offered.contains(u"Ann Lee"_s)) << offered.toStdString();
  // The chart already shows CheckOut behind the offer, so it was read again before the offer
  // opened.
  EXPECT_EQ(cellBehind, u"Ann Lee\rCheckOut"_s);
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

// A walk-in from the chart: New Reservation on tonight's free cell of a room, and once
// the editor stored the stay, checking in is offered; the chart then shows CheckIn.
TEST_F(ChartSectionTest, NewReservationForTonightOffersTheCheckIn) {
  const QDate today = QDate::currentDate();
  const QString room = AddRoom(u"101"_s);
  auto form = Open();
  // The period starts today, so column 1 is tonight's free cell of room 101.
  SearchPeriod(form.get(), today, today.addDays(2));
  QString stay;
  TRoomSearchCenterSectionForm::SetReservationEditor([&](TReservation& reservation, QWidget*) {
    EXPECT_EQ(reservation.CheckInDate(), DateToStr(today));
    stay = AddStay(room, u"Walk In"_s, rsNew, today, 1);
    // The stub stores the walk-in stay and loads it back into the reservation it was handed, as
    // the editor would on saving.
    EXPECT_TRUE(FrameManager->LoadReservationAt(&reservation, room, today));
    return true;
  });
  // The offer after the booking is answered Check In.
  AnswerOffer("btnCheckIn");
  ChooseItem(RightClick(form.get(), 0, 1), "ReservationAction");
  DropUnusedAnswers();
  EXPECT_EQ(Status(stay), u"3"_s);
  EXPECT_EQ(CellText(form.get(), 0, 1), u"Walk In\rCheckIn"_s);
  // A clerk who may not print the registration card is told what the guest's identity
  // lacks, and the check-in stands.
  ASSERT_EQ(Messages.size(), 1) << Messages.join(u'\n').toStdString();
  EXPECT_TRUE(Messages[0].contains(u"identity lacks"_s)) << Messages[0].toStdString();
}

// Shift+F10 and the Menu key open the chart's menu for the focused cell.
TEST_F(ChartSectionTest, ContextMenuKeysOpenTheMenuOfTheFocusedCell) {
  // The key handling is installed on the application, so Shift+F10 and the Menu key reach the grid
  // like any other key.
  InstallContextMenuKeys(qApp);
  AddStay(AddRoom(u"101"_s), u"Ann Lee"_s, rsConfirmed, kDay, 2);
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay.addDays(1));
  auto* menu = Child<QMenu>(form.get(), "pmChart");
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                       std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
    SCOPED_TRACE(key);
    // Each round clicks column 2 first, so the menu must open for that focused cell; the current
    // cell stays (2, 0).
    Click(form.get(), 0, 2);
    QTableView* grid = Grid(form.get());
    grid->setFocus();
    QTest::keyClick(grid, key, modifiers);
    ASSERT_TRUE(menu->isVisible());
    // Check In is enabled only when the menu belongs to the confirmed stay under focus.
    EXPECT_TRUE(Child<QAction>(form.get(), "CheckInAction")->isEnabled()) << "the menu of the focused stay";
    EXPECT_EQ(Current(form.get()), QPoint(2, 0));
    menu->close();
  }
}

// ---------------------------------------------------------------- the stay by hand

class ChartStayTest : public ChartSectionTest {
 protected:
  void SetUp() override {
    ChartSectionTest::SetUp();
    A = AddRoom(QStringLiteral("A-101"));
    B = AddRoom(QStringLiteral("B-202"));
    // Looks up the rate of the shared room type, then sets 100 a night on each weekday from kDay-5
    // to kDay+30, so every night used below has a price.
    const QString rate = Scalar(FormatSQL("Select ID From RoomRate Where RoomTypeID = %s", {QuotedStr(TypeID())}));
    ASSERT_TRUE(FrameManager->UpdateRatePlan(rate, kDay.addDays(-5), kDay.addDays(30), 1, 1, 1, 1, 1, 1, 1, 100));
  }
  // Presses on the cell, moves and lets go over the other, as a hand drags.
  void Drag(QWidget* form, int fromRow, int fromColumn, int toRow, int toColumn) {
    // Press, move and release are sent as separate events at the two cells' centres, then pending
    // events are processed, so the drop is handled before the test reads the chart.
    QTableView* grid = Grid(form);
    const QPoint from = grid->visualRect(grid->model()->index(fromRow, fromColumn)).center();
    const QPoint to = grid->visualRect(grid->model()->index(toRow, toColumn)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(grid->viewport(), to);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
  }
  // Each row as a string of one character per day: "x" for a cell with text, "." for an empty one.
  // Nameless stays therefore show as ".".
  QStringList Rows(QWidget* form) {
    QStringList rows;
    QAbstractItemModel* model = Grid(form)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      QStringList cells;
      for (int column = 1; column < model->columnCount(); ++column)
        cells << (model->index(row, column).data().toString().isEmpty() ? QStringLiteral(".") : QStringLiteral("x"));
      rows << cells.join(QString());
    }
    return rows;
  }
  QString A, B;
};

TEST_F(ChartStayTest, DraggingAStayMovesItsEndOrItsNightsAndAsksWithTheTotals) {
  AddStay(A, QStringLiteral("Ann Lee"), rsConfirmed, kDay, 2);
  AddStay(B, QStringLiteral("Bob Ray"), rsConfirmed, kDay.addDays(5), 1);
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay.addDays(6));
  // A holds kDay and kDay+1; B holds Bob on kDay+5.
  ASSERT_EQ(Rows(form.get()), (QStringList{QStringLiteral("xx....."), QStringLiteral(".....x.")}));

  // Its end dragged two nights on: asked with the totals, then longer.
  Messages.clear();
  // Dragging the last night, column 2, to column 4 stretches the stay to four nights after one
  // question that names the guest and the totals.
  Drag(form.get(), 0, 2, 0, 4);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("Ann Lee")));
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("$0.00 \u2192 $200.00")));
  EXPECT_EQ(Rows(form.get()), (QStringList{QStringLiteral("xxxx..."), QStringLiteral(".....x.")}));

  // Its nights from the third on dragged to B's row: A keeps the first two.
  Messages.clear();
  // Dragging from the third night, column 3, to row 1 moves that night and the one after it to B,
  // while A keeps its first two.
  Drag(form.get(), 0, 3, 1, 3);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Rows(form.get()), (QStringList{QStringLiteral("xx....."), QStringLiteral("..xx.x.")}));

  // Into Bob's night: refused on the spot, nothing asked, nothing changed.
  Messages.clear();
  // Dragging B's nights on to column 6 would cover kDay+5, Bob's night. The drop is refused with
  // one message naming the room and the night, and the rows stay as they were.
  Drag(form.get(), 1, 4, 1, 6);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0], QStringLiteral("Room B-202 is taken on the night of %1").arg(DateToStr(kDay.addDays(5))));
  EXPECT_EQ(Rows(form.get()), (QStringList{QStringLiteral("xx....."), QStringLiteral("..xx.x.")}));
}

TEST_F(ChartStayTest, TheMenuExtendsShortensAndMovesForTheKeyboard) {
  AddStay(A, QStringLiteral("Ann Lee"), rsConfirmed, kDay, 2);
  auto form = Open();
  SearchPeriod(form.get(), kDay, kDay.addDays(6));
  // Extend adds one night at the end, and Shorten removes it again, without dragging.
  ChooseItem(RightClick(form.get(), 0, 1), "ExtendAction");
  EXPECT_EQ(Rows(form.get()), (QStringList{QStringLiteral("xxx...."), QStringLiteral(".......")}));
  ChooseItem(RightClick(form.get(), 0, 1), "ShortenAction");
  EXPECT_EQ(Rows(form.get()), (QStringList{QStringLiteral("xx....."), QStringLiteral(".......")}));
  // The room is chosen from those free for the nights moved.
  WhenModalOpens(QStringLiteral("MoveRoomDialog"), [](QWidget* dialog) {
    auto* input = static_cast<QInputDialog*>(dialog);
    EXPECT_EQ(input->comboBoxItems(), QStringList{QStringLiteral("B-202")});
    input->setTextValue(QStringLiteral("B-202"));
    input->accept();
  });
  // Move is chosen on column 2, the second night, so that night goes to B and A keeps kDay.
  ChooseItem(RightClick(form.get(), 0, 2), "MoveAction");
  EXPECT_EQ(Rows(form.get()), (QStringList{QStringLiteral("x......"), QStringLiteral(".x.....")}));
}

}  // namespace
