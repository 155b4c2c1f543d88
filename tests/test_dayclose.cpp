// Closing the day: the day's stays still to deal with, the end-of-day figures against a
// hand count on both engines, the stored close that reads the same after the data
// changes, the right to close; the guest's identity and the registration card read
// back from its PDF; the day-close screen as the clerk works it, in both languages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "data/DatabaseSetup.h"
#include "data/DayCloseUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/FrontDeskDay.h"
#include "data/SQLUtils.h"
#include "data/engine/MainDM.h"
#include "data/engine/ServerEngine.h"
#include "documents/DayDocuments.h"
#include "model/GuestDSClasses.h"
#include "model/ReportDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/guests/GuestEditFrm.h"
#include "ui/reports/DayCloseSectionFrm.h"

using namespace Qt::StringLiterals;

// Lets googletest print a QString in a failed expectation as quoted UTF-8 text. It sits outside
// the anonymous namespace so that googletest's lookup of PrintTo by argument type can find it.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using Rows = std::vector<QStringList>;

// Parses only the ISO form yyyy-MM-dd. Any other text gives an invalid QDate rather than a
// failure.
QDate Day(const char* text) { return QDate::fromString(QLatin1String(text), u"yyyy-MM-dd"_s); }

// The business day the fixture is built around. Every figure in the hand count refers to it.
const QDate kDay = Day("2026-03-10");

// Keeps only the first cells cells of each report row, so a comparison ignores any trailing
// columns. If a row is shorter than cells, mid returns the whole row.
Rows ListRows(const TReportList& list, int cells) {
  Rows rows;
  for (const auto& report : list) rows.push_back(report->CellList().mid(0, cells));
  return rows;
}

// Runs the external pdftotext tool with "-" as its output, so the text comes back on standard
// output. If the tool does not finish within 30 seconds or exits with a nonzero code, the result
// is an empty string. The callers' contains checks then fail and print the text, instead of the
// run stopping.
QString PdfText(const QString& file) {
  QProcess tool;
  tool.start(u"pdftotext"_s, {file, u"-"_s});
  if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// The hotel of 2026-03-10: live rooms 101 to 104 and a deleted 105 (4 to sell).
//   A  checked in  Ann   101  03-09..03-12  100 a night   in house that night
//   B  checked in  Bob   102  03-08..03-10   80 a night   due out, not checked out
//   C  new         Cleo  103  03-10..03-11  120 a night   arriving, not checked in
//   D  cancelled   Dan   104  03-10..03-11   90 a night
//   E  no-show     Eve   104  03-09..03-11   70 a night
//   F  checked out Fay   104  03-07..03-09   60 a night
// Payments: A cash 100 (03-10 10:00), B card 150 (03-10 11:00), C cash 50.25
// (03-10 23:59), D cash 30 (03-10 09:00: money taken counts whatever became of the
// stay), F card 20 (03-09). Services: A breakfast 2 x 10 (03-10), D minibar 1 x 5
// (03-10, a cancelled stay's), B laundry 1 x 15 (03-09).
// By hand for 03-10: cash 3 payments 180.25, card 1 payment 150.00 (330.25 in all);
// room revenue A 100 + C 120 = 220.00 over 2 rooms sold; services 20.00; occupancy
// 2 / 4 = 50 %, ADR 220 / 2 = 110.00, RevPAR 220 / 4 = 55.00.
class DayCloseTest : public ::testing::TestWithParam<TTestEngine> {
 protected:
  // Logs in a staff member with every right before each run, because a close records the logged-in
  // user as ClosedBy (hence "Clerk" in the expected messages).
  void SetUp() override {
    Db.AddStaff(u"Clerk"_s, u"pw"_s, AllRights());
    ASSERT_FALSE(FrameManager->Login(u"Clerk"_s, u"pw"_s).isEmpty());
    // Records every message the code under test shows. A confirming question is answered with
    // Confirm, and a plain message (confirm false) always gets false. Setting Confirm to false is
    // how a run answers No.
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm && Confirm;
    });
  }
  // Removes the hook so no later message is written into the Messages of a fixture that no longer
  // exists.
  void TearDown() override {
    SetMessageHook({});
    DropUnusedAnswers();
  }

  // Rooms go in by plain SQL. Room 105 is stored with IsDelete 1, so only 101 to 104 count as
  // rooms to sell (4). Stays go in through Add, and the IDs of A, B and C are kept for the runs
  // that change them later.
  void BuildHotel() {
    // An ASSERT inside this void helper returns only from BuildHotel. The calling run goes on with
    // whatever rooms were inserted before the failure.
    for (const auto& [id, name, deleted] : {std::tuple{"{R101}", "101", 0}, std::tuple{"{R102}", "102", 0},
                                            std::tuple{"{R103}", "103", 0}, std::tuple{"{R104}", "104", 0},
                                            std::tuple{"{R105}", "105", 1}})
      ASSERT_TRUE(FrameManager->ExecQuery(FormatSQL("Insert Into Room(ID, Name, RoomType, IsDelete) Values(%s, %s, %s, %d)",
                                                    {QuotedStr(QLatin1String(id)), QuotedStr(QLatin1String(name)),
                                                     QuotedStr(u"Double"_s), deleted})));
    // A has nights 03-09, 03-10 and 03-11 at 100, plus breakfast 2 x 10. Its balance is 300 + 20 -
    // 100 = 220, the last cell of the in-house rows.
    A = Add("A", rsCheckIn, "Ann", "{R101}", "101", "2026-03-09", "2026-03-12", 100,
            {{"Cash", 100, "2026-03-10 10:00:00"}}, {{"Breakfast", 10, 2, "2026-03-10 08:00:00"}});
    // B has nights 03-08 and 03-09 at 80, plus laundry 15. Its balance is 160 + 15 - 150 = 25. B
    // has no night of 03-10, because the check-out date is not a night.
    B = Add("B", rsCheckIn, "Bob", "{R102}", "102", "2026-03-08", "2026-03-10", 80,
            {{"Card", 150, "2026-03-10 11:00:00"}}, {{"Laundry", 15, 1, "2026-03-09 18:00:00"}});
    // C has one night of 120 less 50.25 paid, a balance of 69.75. The payment at 23:59 still falls
    // on 03-10.
    C = Add("C", rsNew, "Cleo", "{R103}", "103", "2026-03-10", "2026-03-11", 120, {{"Cash", 50.25, "2026-03-10 23:59:00"}},
            {});
    // D shares room 104 with E and F. D's cash 30 is counted in the day's payments, but its night
    // and its minibar are not counted as revenue.
    Add("D", rsCancel, "Dan", "{R104}", "104", "2026-03-10", "2026-03-11", 90, {{"Cash", 30, "2026-03-10 09:00:00"}},
        {{"Minibar", 5, 1, "2026-03-10 20:00:00"}});
    // E has no payments or services. As a no-show, its nights are left out of rooms sold.
    Add("E", rsNoShow, "Eve", "{R104}", "104", "2026-03-09", "2026-03-11", 70, {}, {});
    // F's nights are 03-07 and 03-08, so F is sold only on those days. Its card payment falls on
    // 03-09 and is outside the 03-10 totals.
    Add("F", rsCheckOut, "Fay", "{R104}", "104", "2026-03-07", "2026-03-09", 60, {{"Card", 20, "2026-03-09 12:00:00"}},
        {});
  }

  // One payment to attach to a stay. Time is "yyyy-MM-dd HH:mm:ss" text, and the day part decides
  // which day's payments it joins.
  struct TPay {
    const char* Type;
    double Total;
    const char* Time;
  };
  // One service line. Its subtotal is Rate x Quantity, for example breakfast 10 x 2 = 20.
  struct TLine {
    const char* Name;
    double Rate;
    int Quantity;
    const char* Time;
  };
  // Builds and saves a stay with one occupation row for each night from check-in up to, but not
  // including, check-out. Total is the nights plus the service subtotals, Paid is the sum of the
  // payments, and Balance is Total - Paid. The stay's ID is returned so later code can refer to
  // it.
  QString Add(const char* code, int status, const char* guest, const char* roomID, const char* room, const char* in,
              const char* out, double rate, const std::vector<TPay>& pays, const std::vector<TLine>& lines) {
    TReservation r;
    r.SetCode(QLatin1String(code));
    r.SetStatus(status);
    r.SetBuildTime(u"2026-03-01 09:00:00"_s);
    r.SetGuestName(QLatin1String(guest));
    r.SetRoomID(QLatin1String(roomID));
    r.SetRoom(QLatin1String(room));
    r.SetCheckInDate(QLatin1String(in));
    r.SetCheckOutDate(QLatin1String(out));
    TRoomOccupationList nights;
    double total = 0, paid = 0;
    // A half-open range: 03-10..03-11 yields the single night 03-10. A check-out on or before
    // check-in yields no nights at all.
    for (QDate night = Day(in); night < Day(out); night = night.addDays(1)) {
      auto* n = new TRoomOccupation;
      n->SetRoomID(QLatin1String(roomID));
      n->SetOccupationDate(DateToStr(night));
      n->SetRate(rate);
      nights.Add(n);
      total += rate;
    }
    TReservationPaymentList payments;
    for (const TPay& pay : pays) {
      auto* p = new TReservationPayment;
      p->SetPayType(QLatin1String(pay.Type));
      p->SetTotal(pay.Total);
      p->SetPayTime(QLatin1String(pay.Time));
      payments.Add(p);
      paid += pay.Total;
    }
    TReservationServiceList services;
    for (const TLine& line : lines) {
      auto* s = new TReservationService;
      s->SetServiceName(QLatin1String(line.Name));
      s->SetServiceTime(QLatin1String(line.Time));
      s->SetRate(line.Rate);
      s->SetQuantity(line.Quantity);
      // The subtotal is stored already multiplied, and the same product is added to the stay's
      // total two lines below.
      s->SetSubtotal(line.Rate * line.Quantity);
      services.Add(s);
      total += line.Rate * line.Quantity;
    }
    r.SetTotal(total);
    r.SetPaid(paid);
    r.SetBalance(total - paid);
    // This is EXPECT and not ASSERT, because googletest's ASSERT macros can only be used in
    // functions that return void.
    EXPECT_TRUE(FrameManager->SaveReservation(&r, &nights, &payments, &services));
    return r.ID();
  }

  // One fresh database per run, on the engine given as the test parameter.
  TTestDatabase Db{GetParam()};
  // Every message text the hook has seen, in the order shown. Runs clear it before the step they
  // check.
  QStringList Messages;
  // The answer the hook gives to confirming questions.
  bool Confirm = true;
  // IDs of stays A, B and C, filled by BuildHotel.
  QString A, B, C;
};
VELMORA_ON_BOTH_ENGINES(DayCloseTest);

// The report's rows as a hand count of the fixture gives them.
const Rows kHandCount = {
    {u"Payments"_s, u"Card"_s, u"1"_s, u"150.00"_s, u""_s},
    {u"Payments"_s, u"Cash"_s, u"3"_s, u"180.25"_s, u""_s},
    {u"Payments"_s, u"Total"_s, u"4"_s, u"330.25"_s, u""_s},
    {u"Room revenue"_s, u"A \u00b7 101 \u00b7 Ann"_s, u"1"_s, u"100.00"_s, u""_s},
    {u"Room revenue"_s, u"C \u00b7 103 \u00b7 Cleo"_s, u"1"_s, u"120.00"_s, u""_s},
    {u"Room revenue"_s, u"Total"_s, u"2"_s, u"220.00"_s, u""_s},
    {u"Services"_s, u"Breakfast"_s, u"2"_s, u"20.00"_s, u""_s},
    {u"Services"_s, u"Total"_s, u"2"_s, u"20.00"_s, u""_s},
    {u"Figures"_s, u"Rooms available"_s, u"4"_s, u""_s, u""_s},
    {u"Figures"_s, u"Rooms sold"_s, u"2"_s, u""_s, u""_s},
    {u"Figures"_s, u"Occupancy"_s, u"2"_s, u""_s, u"50.00"_s},
    {u"Figures"_s, u"Average daily rate (ADR)"_s, u""_s, u"110.00"_s, u""_s},
    {u"Figures"_s, u"Revenue per available room (RevPAR)"_s, u""_s, u"55.00"_s, u""_s},
};

TEST_P(DayCloseTest, EndOfDayFiguresMatchAHandCount) {
  BuildHotel();
  TDayClose close;
  ASSERT_TRUE(FrameManager->ReadEndOfDay(kDay, &close));
  // ReadEndOfDay computes the figures of now without storing anything, so the result is not marked
  // closed.
  EXPECT_FALSE(close.Closed);
  EXPECT_EQ(close.RoomsAvailable, 4);
  EXPECT_EQ(close.RoomsSold, 2);
  EXPECT_DOUBLE_EQ(close.RoomRevenue, 220.0);
  EXPECT_DOUBLE_EQ(close.ServiceRevenue, 20.0);
  EXPECT_DOUBLE_EQ(close.Payments, 330.25);
  // Occupancy is rooms sold over rooms available in percent: 2 / 4 x 100 = 50.
  EXPECT_DOUBLE_EQ(close.Occupancy(), 50.0);
  EXPECT_DOUBLE_EQ(close.AverageDailyRate(), 110.0);
  EXPECT_DOUBLE_EQ(close.RevPAR(), 55.0);
  // The rows give the section, the item, the count, the amount and the percent, and each section
  // ends with its Total row. Payment types come out Card before Cash.
  EXPECT_EQ(close.Rows, kHandCount);
  // The report section's operation gives the same rows.
  TReportList list;
  // The same report run through the generic report path, from kDay to kDay, must match the rows of
  // ReadEndOfDay.
  EXPECT_TRUE(RunReport(TReportKind::EndOfDay, &list, kDay, kDay));
  EXPECT_EQ(ListRows(list, 5), kHandCount);
}

TEST_P(DayCloseTest, ADayWithoutStaysOrRoomsGivesZerosNotFaults) {
  // No rooms at all: no division by zero, every total there and nought.
  TDayClose close;
  ASSERT_TRUE(FrameManager->ReadEndOfDay(kDay, &close));
  // With no data, each of the three sections still yields its Total row, and all five figures are
  // present.
  EXPECT_EQ(close.Rows.size(), 8u);  // three totals and five figures
  // With 0 rooms available, the ratios come out as 0 rather than the result of a division by zero.
  EXPECT_DOUBLE_EQ(close.Occupancy(), 0.0);
  EXPECT_DOUBLE_EQ(close.AverageDailyRate(), 0.0);
  EXPECT_DOUBLE_EQ(close.RevPAR(), 0.0);
  BuildHotel();
  // The day before: E's no-show night and the cancelled stay do not count, F's last
  // night and B's and A's do.
  ASSERT_TRUE(FrameManager->ReadEndOfDay(Day("2026-03-08"), &close));
  // On 03-08 the sold nights are B's at 80 and F's at 60, which gives the 140 checked on the next
  // line.
  EXPECT_EQ(close.RoomsSold, 2);  // B in 102 and F in 104
  EXPECT_DOUBLE_EQ(close.RoomRevenue, 140.0);
}

TEST_P(DayCloseTest, TheDaysStaysStillToDealWith) {
  BuildHotel();
  // Each case names a list, a day and the rows expected, cut to six cells with the balance from
  // Add last.
  const struct {
    TReportKind Kind;
    const char* Date;
    Rows Expected;
  } cases[] = {
      // Cleo has not come; Bob, due out, has not left; Ann stays the night.
      {TReportKind::DayArrivals, "2026-03-10", {{u"C"_s, u"103"_s, u"Cleo"_s, u"2026-03-10"_s, u"2026-03-11"_s, u"69.75"_s}}},
      {TReportKind::DayDepartures, "2026-03-10", {{u"B"_s, u"102"_s, u"Bob"_s, u"2026-03-08"_s, u"2026-03-10"_s, u"25.00"_s}}},
      {TReportKind::DayInHouse, "2026-03-10", {{u"A"_s, u"101"_s, u"Ann"_s, u"2026-03-09"_s, u"2026-03-12"_s, u"220.00"_s}}},
      // A departure missed the day before is still one to make.
      {TReportKind::DayDepartures, "2026-03-11", {{u"B"_s, u"102"_s, u"Bob"_s, u"2026-03-08"_s, u"2026-03-10"_s, u"25.00"_s}}},
      {TReportKind::DayArrivals, "2026-03-09", {}},
      // Bob and Ann both stayed the night of the 9th.
      {TReportKind::DayInHouse, "2026-03-09",
       {{u"A"_s, u"101"_s, u"Ann"_s, u"2026-03-09"_s, u"2026-03-12"_s, u"220.00"_s},
        {u"B"_s, u"102"_s, u"Bob"_s, u"2026-03-08"_s, u"2026-03-10"_s, u"25.00"_s}}},
  };
  for (const auto& c : cases) {
    // Labels any failure with the report's command name and the date, since all six cases run
    // inside one test.
    SCOPED_TRACE(std::string(ReportDef(c.Kind).CommandName) + " " + c.Date);
    TReportList list;
    EXPECT_TRUE(RunReport(c.Kind, &list, Day(c.Date), Day(c.Date)));
    // An empty Expected checks that the list is empty, as for the arrivals of 03-09, where A is
    // already in house and E is a no-show.
    EXPECT_EQ(ListRows(list, 6), c.Expected);
  }
}

TEST_P(DayCloseTest, ClosingTheDayLeavesTheStayOversRoomsDirty) {
  BuildHotel();
  // Maps room ID to its stored state for kDay, so the states before and after the close can be
  // compared as wholes.
  auto states = [] {
    std::vector<TRoomStateRow> rooms;
    EXPECT_TRUE(FrameManager->GetRoomStates(kDay, &rooms));
    QMap<QString, TRoomState> byRoom;
    for (const TRoomStateRow& room : rooms) byRoom.insert(room.RoomID, room.StoredState);
    return byRoom;
  };
  // Room 101 is first set to Inspected, so that its change to Dirty can only come from the close.
  ASSERT_TRUE(FrameManager->SetRoomState(u"{R101}"_s, TRoomState::Inspected));
  const QMap<QString, TRoomState> before = states();
  ASSERT_TRUE(FrameManager->CloseDay(kDay));
  // Only Ann stays on that night (room 101): her room is to be made up; the others
  // keep their state.
  QMap<QString, TRoomState> expected = before;
  expected[u"{R101}"_s] = TRoomState::Dirty;
  // Comparing the whole map also catches any other room whose state changed.
  EXPECT_EQ(states(), expected);
}

TEST_P(DayCloseTest, AClosedDayReadsTheSameAfterTheDataChanges) {
  BuildHotel();
  TDayClose closed;
  // The close fills closed with the stored result, including the name of the logged-in user and
  // the time.
  ASSERT_TRUE(FrameManager->CloseDay(kDay, &closed));
  EXPECT_TRUE(closed.Closed);
  EXPECT_EQ(closed.ClosedBy, u"Clerk"_s);
  EXPECT_FALSE(closed.ClosedTime.isEmpty());
  EXPECT_EQ(closed.Rows, kHandCount);

  // Afterwards Cleo is marked no-show, a payment is taken that day and a room is added.
  ASSERT_TRUE(FrameManager->MarkNoShow(C, rsNew));
  // G adds a sold night of 75 and cash of 10 on the closed day.
  Add("G", rsCheckIn, "Gus", "{R104}", "104", "2026-03-10", "2026-03-11", 75, {{"Cash", 10, "2026-03-10 15:00:00"}}, {});
  // The raw insert adds a live room without going through the program, which raises rooms
  // available to 5.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Insert Into Room(ID, Name, IsDelete) Values('{R106}', '106', 0)"_s));

  TReportList list;
  EXPECT_TRUE(RunReport(TReportKind::EndOfDay, &list, kDay, kDay));
  // For a closed day, the report gives the stored rows, not the figures of now.
  EXPECT_EQ(ListRows(list, 5), kHandCount);
  TDayClose stored;
  ASSERT_TRUE(FrameManager->ReadDayClose(kDay, &stored));
  EXPECT_EQ(stored.RoomsSold, 2);
  EXPECT_DOUBLE_EQ(stored.RoomRevenue, 220.0);
  EXPECT_DOUBLE_EQ(stored.Payments, 330.25);
  // The figures of now differ: Cleo's night is gone, Gus's is there, five rooms.
  TDayClose now;
  // The figures of now are 100 (A) + 75 (G) = 175 in room revenue, and 330.25 + 10 = 340.25 in
  // payments. C's 50.25 stays counted because money taken counts whatever became of the stay.
  ASSERT_TRUE(FrameManager->ReadEndOfDay(kDay, &now));
  EXPECT_EQ(now.RoomsAvailable, 5);
  EXPECT_DOUBLE_EQ(now.RoomRevenue, 175.0);
  EXPECT_DOUBLE_EQ(now.Payments, 340.25);

  // A day is closed once; the second close says by whom and gives the stored close.
  TDayClose again;
  // A second close is refused rather than overwriting the stored close. It still fills again with
  // the stored rows.
  const TResult second = FrameManager->CloseDay(kDay, &again);
  EXPECT_TRUE(second.IsRefused());
  EXPECT_TRUE(second.Why().contains(u"Clerk"_s)) << second.Why().toStdString();
  EXPECT_EQ(again.Rows, kHandCount);
  // Another day is not closed.
  EXPECT_TRUE(FrameManager->ReadDayClose(kDay.addDays(1), &again).IsRefused());
}

TEST_P(DayCloseTest, ClosingTheDayNeedsItsRight) {
  BuildHotel();
  QString rights = AllRights();
  // Takes the "|61" entry out of the full rights string, which is what withholds the close right
  // from the porter in this run.
  rights.replace(u"|61"_s, QString());
  Db.AddStaff(u"Porter"_s, u"pw"_s, rights);
  // Logging in as Porter replaces Clerk as the current user.
  ASSERT_FALSE(FrameManager->Login(u"Porter"_s, u"pw"_s).isEmpty());
  const TResult result = FrameManager->CloseDay(kDay);
  EXPECT_TRUE(result.IsRefused());
  TDayClose close;
  EXPECT_TRUE(FrameManager->ReadDayClose(kDay, &close).IsRefused());  // nothing stored
}

TEST_P(DayCloseTest, ANoShowFreesTheRoomOnlyFromTheStatusShown) {
  BuildHotel();
  TStoreRefusal refusal;
  // A screen that still shows Cleo confirmed is refused: she is stored as new.
  EXPECT_FALSE(FrameManager->MarkNoShow(C, rsConfirmed, &refusal));
  EXPECT_EQ(refusal.Kind, TStoreRefusal::StatusChanged);
  // Ann is in house: not a stay that can be a no-show.
  EXPECT_FALSE(FrameManager->MarkNoShow(A, rsCheckIn, &refusal));
  EXPECT_EQ(refusal.Kind, TStoreRefusal::WrongStatus);
  ASSERT_TRUE(FrameManager->MarkNoShow(C, rsNew, &refusal));
  TDayClose close;
  ASSERT_TRUE(FrameManager->ReadEndOfDay(kDay, &close));
  // Only A's night is left as sold. ADR is 100 / 1 = 100 and RevPAR is 100 / 4 = 25.
  EXPECT_EQ(close.RoomsSold, 1);
  EXPECT_DOUBLE_EQ(close.AverageDailyRate(), 100.0);
  EXPECT_DOUBLE_EQ(close.RevPAR(), 25.0);
  TReportList arrivals;
  EXPECT_TRUE(FrameManager->GetDayArrivals(&arrivals, kDay));
  // C now has the no-show status and no longer appears among the day's arrivals.
  EXPECT_EQ(arrivals.Count(), 0);
}

TEST_P(DayCloseTest, TheReportFollowsTheCaptionLanguageWhenRead) {
  BuildHotel();
  // Language 2 gives the Spanish captions expected below. The new index takes effect only after
  // ReloadCaptions.
  FrameManager->SetConfigInt(u"Config"_s, u"LangIndex"_s, 2);
  EXPECT_TRUE(FrameManager->ReloadCaptions());
  TDayClose close;
  ASSERT_TRUE(FrameManager->CloseDay(kDay, &close));
  // The row texts are made in the caption language in force at the moment of closing.
  EXPECT_EQ(close.Rows.front()[0], u"Cobros"_s);
  EXPECT_EQ(close.Rows.back()[1], u"Ingreso por habitación disponible (RevPAR)"_s);
  // Stored as closed: reading it in English later keeps the words of the close.
  FrameManager->SetConfigInt(u"Config"_s, u"LangIndex"_s, 1);
  EXPECT_TRUE(FrameManager->ReloadCaptions());
  TReportList list;
  EXPECT_TRUE(FrameManager->GetEndOfDayReport(&list, kDay));
  ASSERT_GT(list.Count(), 0);
  // Even after switching back to English, the stored close keeps its Spanish words.
  EXPECT_EQ(list.Items(0)->Cells(0), u"Cobros"_s);
}

// ---------------------------------------------------------------- the guest's identity

TEST_P(DayCloseTest, AGuestsIdentityIsStoredReadAndFound) {
  TGuest guest;
  guest.SetName(u"Zoë Müller"_s);
  guest.SetNationality(u"Germany"_s);
  // A leap-day date must round-trip exactly as text.
  guest.SetBirthDate(u"1980-02-29"_s);
  guest.SetIDType(u"Passport"_s);
  guest.SetIDNumber(u"C01X00T47"_s);
  guest.SetIDCountry(u"Germany"_s);
  guest.SetIDExpiry(u"2031-06-30"_s);
  // The save gives the new guest the ID used for the reads below.
  ASSERT_TRUE(FrameManager->SaveGuest(&guest));
  TGuest read;
  EXPECT_TRUE(FrameManager->LoadGuest(guest.ID(), &read));
  EXPECT_EQ(read.Nationality(), u"Germany"_s);
  EXPECT_EQ(read.BirthDate(), u"1980-02-29"_s);
  EXPECT_EQ(read.IDType(), u"Passport"_s);
  EXPECT_EQ(read.IDNumber(), u"C01X00T47"_s);
  EXPECT_EQ(read.IDCountry(), u"Germany"_s);
  EXPECT_EQ(read.IDExpiry(), u"2031-06-30"_s);
  // Changed fields are stored on update; a field emptied stays empty.
  read.SetIDNumber(u"C99"_s);
  // An emptied field must be written as empty, not left at its old value.
  read.SetBirthDate(QString());
  ASSERT_TRUE(FrameManager->SaveGuest(&read));
  TGuest again;
  EXPECT_TRUE(FrameManager->LoadGuest(guest.ID(), &again));
  EXPECT_EQ(again.IDNumber(), u"C99"_s);
  EXPECT_TRUE(again.BirthDate().isEmpty());
  // Fields not touched by the update, such as the name with its non-ASCII letters, must survive
  // it.
  EXPECT_EQ(again.Name(), u"Zoë Müller"_s);
  // The guest book's search keeps the nationality it shows.
  TGuestList list;
  EXPECT_TRUE(FrameManager->SearchGuests(&list, u"Zo"_s, QString(), QString()));
  ASSERT_EQ(list.Count(), 1);
  // The list's Nationality cell text must match what was stored.
  EXPECT_EQ(list.Text(0, TGuest::kNationality), u"Germany"_s);
  EXPECT_EQ(list.Items(0)->IDExpiry(), u"2031-06-30"_s);
}

TEST_P(DayCloseTest, AnOlderDatabaseGainsTheIdentityColumnsTheClosedDaysAndTheRights) {
  // Builds an older database in place on the test's own connection: without the DayClose table,
  // without the six identity columns of Guest, and without rights 61 and 62, both in the right
  // table and in the admin role's RightStr.
  TConnection& connection = Db.DataModule()->MainConnection;
  const QString admin = u"{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}"_s;
  QString older = u"DROP TABLE DayClose; "_s;
  for (const char* column : {"Nationality", "BirthDate", "IDType", "IDNumber", "IDCountry", "IDExpiry"})
    older += u"ALTER TABLE Guest DROP COLUMN %1; "_s.arg(QLatin1String(column));
  const QString rights = u"DELETE FROM \"right\" WHERE ID IN (61, 62); UPDATE Role SET RightStr = "
                         u"replace(replace(RightStr, '|61', ''), '|62', '') WHERE ID = '%1';"_s.arg(admin);
  if (Db.IsServer()) {
    // QString(rights) is a copy, so the replace made for one engine leaves rights itself as
    // written.
    connection.Server()->Exec(older + QString(rights).replace(u"replace(RightStr,"_s, u"replace(RightStr COLLATE \"C\","_s) +
                              u" UPDATE vm_meta SET Value = 7 WHERE Name = 'SchemaVersion';"_s);
  } else {
    connection.ExecScript(older + QString(rights).replace(u"\"right\""_s, u"[Right]"_s) + u" PRAGMA user_version = 7;"_s);
  }
  TMainDataModule module;
  // Opening a second data module on the same location is what brings the older database up to the
  // current schema.
  TFrameManager desk(&module, Db.Location());
  ASSERT_TRUE(module.MainConnection.Connected()) << module.LastError().toStdString();
  desk.InitCaches();
  // After the open, the stored version must equal kSchemaVersion.
  EXPECT_EQ(SchemaVersion(&module.MainConnection), kSchemaVersion);
  // Login returns the user's name on success. Here Admin logs in with an empty password.
  ASSERT_EQ(desk.Login(u"Admin"_s, QString()), u"Admin"_s);
  // The upgrade restores the rights for both actions and gives them back to the admin role.
  EXPECT_TRUE(desk.HasRight(u"DayCloseSectionForm"_s, u"CloseDayAction"_s));
  EXPECT_TRUE(desk.HasRight(u"ReservationSectionForm"_s, u"RegistrationCardAction"_s));
  TGuest guest;
  guest.SetName(u"Old Hotel Guest"_s);
  guest.SetIDNumber(u"X1"_s);
  ASSERT_TRUE(desk.SaveGuest(&guest));
  TGuest read;
  EXPECT_TRUE(desk.LoadGuest(guest.ID(), &read));
  EXPECT_EQ(read.IDNumber(), u"X1"_s);
  // Closing succeeds, which needs the DayClose table that was dropped above.
  EXPECT_TRUE(desk.CloseDay(kDay));
  // Brought up once: a second open changes nothing and fails on nothing.
  TMainDataModule second;
  // A second open of the upgraded database must connect, with no step of the upgrade failing when
  // run again.
  TFrameManager other(&second, Db.Location());
  ASSERT_TRUE(second.MainConnection.Connected()) << second.LastError().toStdString();
}

// ---------------------------------------------------------------- the registration card

TEST_P(DayCloseTest, MissingIdentityFieldsAreNamedInTheCardsOrder) {
  // Each case fills three of the six fields. The expected list names the missing fields in the
  // card's order: nationality, birth date, document type, number, issuing country and expiry.
  const struct {
    const char* Nationality;
    const char* IDNumber;
    const char* IDExpiry;
    QStringList Missing;
  } cases[] = {
      {"", "", "", {u"Nationality"_s, u"Date of birth"_s, u"Document type"_s, u"Document number"_s,
                    u"Issuing country"_s, u"Expiry date"_s}},
      {"France", "P1", "", {u"Date of birth"_s, u"Document type"_s, u"Issuing country"_s, u"Expiry date"_s}},
      {"  ", "P1", "2030-01-01", {u"Nationality"_s, u"Date of birth"_s, u"Document type"_s, u"Issuing country"_s}},
  };
  for (const auto& c : cases) {
    TGuest guest;
    guest.SetNationality(QLatin1String(c.Nationality));
    guest.SetIDNumber(QLatin1String(c.IDNumber));
    guest.SetIDExpiry(QLatin1String(c.IDExpiry));
    EXPECT_EQ(MissingIdentityFields(guest), c.Missing) << c.Nationality << c.IDNumber;
  }
  TGuest whole;
  // Pointers to member setters fill all six fields with "x", after which nothing may be reported
  // missing.
  for (auto setter : {&TGuest::SetNationality, &TGuest::SetBirthDate, &TGuest::SetIDType, &TGuest::SetIDNumber,
                      &TGuest::SetIDCountry, &TGuest::SetIDExpiry})
    (whole.*setter)(u"x"_s);
  EXPECT_TRUE(MissingIdentityFields(whole).isEmpty());
}

TEST_P(DayCloseTest, TheRegistrationCardReadsBackFromItsPdfInTheHotelsLanguage) {
  BuildHotel();
  // The guest is never saved. The card is written from the object as passed in.
  TGuest guest;
  guest.SetName(u"Cleo Durand"_s);
  guest.SetNationality(u"France"_s);
  guest.SetBirthDate(u"1975-07-14"_s);
  guest.SetIDType(u"Passport"_s);
  guest.SetIDNumber(u"19FR77123"_s);
  guest.SetIDCountry(u"France"_s);
  guest.SetIDExpiry(u"2030-01-31"_s);
  guest.SetCity(u"Lyon"_s);
  TReservation stay;
  // Stay C gives room 103 and the dates 03-10 and 03-11 that the card must show.
  ASSERT_TRUE(FrameManager->LoadReservationByCode(&stay, u"C"_s));
  QTemporaryDir dir;
  const struct {
    int Language;
    QStringList Words;
  } cases[] = {
      {1, {u"Registration Card"_s, u"Stay"_s, u"Identity document"_s, u"Guest's signature"_s, u"Nationality"_s}},
      {2, {u"Ficha de registro"_s, u"Estancia"_s, u"Documento de identidad"_s, u"Firma del huésped"_s,
           u"Nacionalidad"_s}},
  };
  for (const auto& c : cases) {
    // The card's fixed words follow the caption language, which is reloaded before each file is
    // written.
    FrameManager->SetConfigInt(u"Config"_s, u"LangIndex"_s, c.Language);
    EXPECT_TRUE(FrameManager->ReloadCaptions());
    // Each language is written to its own file, so a leftover file from the first round cannot
    // satisfy the second.
    const QString file = dir.filePath(u"card%1.pdf"_s.arg(c.Language));
    QString reason;
    ASSERT_TRUE(WriteRegistrationCard(file, stay, guest, &reason)) << reason.toStdString();
    const QString text = PdfText(file);
    // The words of the language are checked together with the stay's and guest's values, which
    // appear as given whatever the language.
    for (const QString& word : c.Words + QStringList{u"Cleo Durand"_s, u"19FR77123"_s, u"1975-07-14"_s,
                                                     u"2030-01-31"_s, u"103"_s, u"2026-03-10"_s, u"2026-03-11"_s,
                                                     u"Lyon"_s})
      EXPECT_TRUE(text.contains(word)) << word.toStdString() << " not in:\n" << text.toStdString();
  }
  // A file that cannot be written says so and leaves nothing.
  QString reason;
  // The folder does not exist, so the write must return false, give a reason and create no file.
  EXPECT_FALSE(WriteRegistrationCard(dir.filePath(u"missing/folder/card.pdf"_s), stay, guest, &reason));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"missing/folder/card.pdf"_s)));
}

TEST_P(DayCloseTest, TheEndOfDayPdfShowsTheFiguresAndWhoClosed) {
  BuildHotel();
  TDayClose close;
  // The PDF is written from the stored close, which carries who closed the day.
  ASSERT_TRUE(FrameManager->CloseDay(kDay, &close));
  QTemporaryDir dir;
  const QString file = dir.filePath(u"eod.pdf"_s);
  QString reason;
  ASSERT_TRUE(WriteEndOfDayReport(file, close, &reason)) << reason.toStdString();
  const QString text = PdfText(file);
  // Occupancy is expected in the PDF as "50.00%", with the percent sign the rows do not hold.
  for (const QString& word : {u"End-of-Day Report"_s, u"2026-03-10"_s, u"Closed by Clerk"_s, u"Payments"_s,
                              u"Cash"_s, u"180.25"_s, u"330.25"_s, u"C \u00b7 103 \u00b7 Cleo"_s, u"50.00%"_s,
                              u"110.00"_s, u"55.00"_s})
    EXPECT_TRUE(text.contains(word)) << word.toStdString() << " not in:\n" << text.toStdString();
}

// ---------------------------------------------------------------- the screens

class DayCloseScreenTest : public DayCloseTest {
 protected:
  // Opens the section and types the day into the date field. The focus-out event then commits the
  // date as leaving the field would. Callers press Search themselves.
  std::unique_ptr<TDayCloseSectionForm> OpenSection() {
    auto form = std::make_unique<TDayCloseSectionForm>();
    form->resize(1100, 640);
    form->show();
    auto* date = Child<QLineEdit>(form.get(), "edtOccupancyDate");
    // Selecting first makes the typed date replace the text already in the field.
    date->selectAll();
    QTest::keyClicks(date, u"2026-03-10"_s);
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(date, &left);
    return form;
  }
  // Reads the display text of one column over every row of the grid's model.
  static QStringList Column(QTableView* grid, int column) {
    QStringList cells;
    for (int r = 0; r < grid->model()->rowCount(); ++r) cells << grid->model()->index(r, column).data().toString();
    return cells;
  }
};
// The screen runs use only the SQLite engine.
INSTANTIATE_TEST_SUITE_P(File, DayCloseScreenTest, ::testing::Values(TTestEngine::SQLite), TTestEngineName());

TEST_P(DayCloseScreenTest, TheClerkMarksTheNoShowClosesTheDayAndReadsTheReport) {
  BuildHotel();
  auto form = OpenSection();
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnSearch"), Qt::LeftButton);
  EXPECT_EQ(Column(form->ArrivalsGrid(), 0), QStringList{u"C"_s});
  EXPECT_EQ(Column(form->DeparturesGrid(), 0), QStringList{u"B"_s});
  EXPECT_EQ(Column(form->InHouseGrid(), 0), QStringList{u"A"_s});
  EXPECT_EQ(Child<QLabel>(form.get(), "lblDayState")->text(), u"Not closed yet."_s);
  // Before the report the lists come first, arrivals on top.
  EXPECT_EQ(Child<QTabWidget>(form.get(), "pgcData")->currentWidget()->objectName(), u"ArrivalsPage"_s);

  // The first question is answered No: Cleo stays.
  Confirm = false;
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnNoShow"), Qt::LeftButton);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(u"Cleo"_s)) << Messages[0].toStdString();
  EXPECT_EQ(Column(form->ArrivalsGrid(), 0), QStringList{u"C"_s});
  Confirm = true;
  Messages.clear();
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnNoShow"), Qt::LeftButton);
  EXPECT_TRUE(Column(form->ArrivalsGrid(), 0).isEmpty());

  Messages.clear();
  // The close asks one question, which counts what is still open: no arrivals after C's no-show,
  // and B's departure.
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnCloseDay"), Qt::LeftButton);
  ASSERT_EQ(Messages.size(), 1);
  // What remains open is said before the figures are fixed.
  EXPECT_TRUE(Messages[0].contains(u"0 arrival(s)"_s) && Messages[0].contains(u"1 departure(s)"_s))
      << Messages[0].toStdString();
  EXPECT_TRUE(Child<QLabel>(form.get(), "lblDayState")->text().startsWith(u"Closed by Clerk"_s));
  // After the close, the report page comes to the front.
  EXPECT_EQ(Child<QTabWidget>(form.get(), "pgcData")->currentWidget(), Child<QWidget>(form.get(), "DataPage"));
  const QStringList items = Column(form->Grid(), 1);
  EXPECT_TRUE(items.contains(u"A \u00b7 101 \u00b7 Ann"_s));
  EXPECT_FALSE(items.contains(u"C \u00b7 103 \u00b7 Cleo"_s));  // the no-show's night is not revenue
  // Empty figures show as nothing, amounts in money, the occupancy in percent.
  const int occupancy = static_cast<int>(items.indexOf(u"Occupancy"_s));
  ASSERT_GE(occupancy, 0);
  EXPECT_EQ(form->Grid()->model()->index(occupancy, 3).data().toString(), QString());
  // One sold room out of 4 shows as "25.00%". The empty amount cell of the occupancy row shows as
  // nothing.
  EXPECT_EQ(form->Grid()->model()->index(occupancy, 4).data().toString(), u"25.00%"_s);

  // Closing again says who closed it; nothing changes.
  Messages.clear();
  // A second close shows one message naming who closed the day, and stores nothing new.
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnCloseDay"), Qt::LeftButton);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(u"was closed by Clerk"_s)) << Messages[0].toStdString();
}

TEST_P(DayCloseScreenTest, TheReportIsWrittenAsAPdfTheClerkNames) {
  BuildHotel();
  auto form = OpenSection();
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnSearch"), Qt::LeftButton);
  QTemporaryDir dir;
  const QString file = dir.filePath(u"EOD.pdf"_s);
  // The chooser is replaced so no file dialog opens. The suggested name is "EOD" followed by the
  // date as yyyyMMdd.
  TDayCloseSectionForm::SetFileChooser([file](const QString& suggested, QWidget*) {
    EXPECT_EQ(suggested, u"EOD20260310"_s);
    return file;
  });
  // Rejects the PDFConfirmForm dialog when it opens, so the run does not stop at a modal window.
  WhenModalOpens(u"PDFConfirmForm"_s, [](QWidget* confirm) { static_cast<QDialog*>(confirm)->reject(); });
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnPDF"), Qt::LeftButton);
  // Restores the default chooser so that later runs are not sent to this temporary path.
  TDayCloseSectionForm::SetFileChooser({});
  // Not closed yet: the figures of now, and said so.
  const QString text = PdfText(file);
  // A day not yet closed is written with the figures of now and says that it is not closed.
  EXPECT_TRUE(text.contains(u"Not closed yet"_s) && text.contains(u"330.25"_s)) << text.toStdString();
}

TEST_P(DayCloseScreenTest, WithoutTheRightTheDayCannotBeClosedFromTheScreen) {
  BuildHotel();
  QString rights = AllRights();
  rights.replace(u"|61"_s, QString());
  Db.AddStaff(u"Porter"_s, u"pw"_s, rights);
  ASSERT_FALSE(FrameManager->Login(u"Porter"_s, u"pw"_s).isEmpty());
  auto form = OpenSection();
  // Without the right, both the close button and the no-show button are disabled.
  EXPECT_FALSE(Child<QPushButton>(form.get(), "btnCloseDay")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(form.get(), "btnNoShow")->isEnabled());
  // Calling the form's CloseDay directly must still be refused, so no close is stored.
  form->CloseDay();  // as a shortcut might, behind the disabled button
  TDayClose close;
  EXPECT_TRUE(FrameManager->ReadDayClose(kDay, &close).IsRefused());
}

// Both languages: every caption there, mnemonics unique, nothing clipped. The pictures
// are kept in VELMORA_SHOTS when it is set, to be looked at.
TEST_P(DayCloseScreenTest, TheScreenReadsWholeInBothLanguages) {
  BuildHotel();
  for (int language : {1, 2}) {
    FrameManager->SetConfigInt(u"Config"_s, u"LangIndex"_s, language);
    EXPECT_TRUE(FrameManager->ReloadCaptions());
    auto form = OpenSection();
    QTest::mouseClick(Child<QPushButton>(form.get(), "btnSearch"), Qt::LeftButton);
    QStringList letters;
    // For each button, the letter after '&' is its mnemonic. The width must hold the text without
    // the '&' plus 8 pixels.
    for (const char* name : {"btnCloseDay", "btnPDF", "btnNoShow"}) {
      auto* button = Child<QPushButton>(form.get(), name);
      const QString text = button->text();
      const qsizetype amp = text.indexOf(u'&');
      ASSERT_GE(amp, 0) << name;
      letters << text.mid(amp + 1, 1).toLower();
      EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(QString(text).remove(u'&')) + 8) << name;
    }
    // section(u'&', 1) takes the text after the first '&', and its first letter is the label's
    // mnemonic.
    letters << Child<QLabel>(form.get(), "lblOccupancyDate")->text().section(u'&', 1).left(1).toLower();
    letters.removeDuplicates();
    // Three buttons and one label must give four different letters.
    EXPECT_EQ(letters.size(), 4) << letters.join(u',').toStdString();
    auto* tabs = Child<QTabWidget>(form.get(), "pgcData");
    for (int i = 0; i < tabs->count(); ++i) EXPECT_FALSE(tabs->tabText(i).isEmpty()) << i;
    if (language == 2) EXPECT_EQ(tabs->tabText(0), u"Llegadas"_s);
    auto* state = Child<QLabel>(form.get(), "lblDayState");
    // The wrapped state text must fit the label's height at its current width, with one pixel to
    // spare.
    EXPECT_LE(state->heightForWidth(state->width()), state->height() + 1);
    const QString shots = qEnvironmentVariable("VELMORA_SHOTS");
    // Screenshots of both pages are saved only when VELMORA_SHOTS names a folder.
    if (!shots.isEmpty()) {
      form->grab().save(u"%1/DayClose-%2.png"_s.arg(shots).arg(language));
      tabs->setCurrentWidget(Child<QWidget>(form.get(), "DataPage"));
      form->grab().save(u"%1/DayCloseReport-%2.png"_s.arg(shots).arg(language));
    }
  }
}

TEST_P(DayCloseScreenTest, TheGuestDialogTakesTheIdentityAsTyped) {
  TGuest guest;
  guest.SetName(u"Ann"_s);
  ASSERT_TRUE(FrameManager->SaveGuest(&guest));
  for (int language : {1, 2}) {
    FrameManager->SetConfigInt(u"Config"_s, u"LangIndex"_s, language);
    EXPECT_TRUE(FrameManager->ReloadCaptions());
    TGuestEditForm form(guest);
    form.show();
    auto* nationality = Child<QComboBox>(&form, "cbbNationality");
    // Selecting first lets the typed nationality replace any current text. The other fields rely
    // on being empty.
    nationality->lineEdit()->selectAll();
    QTest::keyClicks(nationality->lineEdit(), u"Ireland"_s);
    QTest::keyClicks(Child<QLineEdit>(&form, "edtBirthDate"), u"1990-04-01"_s);
    auto* type = Child<QComboBox>(&form, "cbbIDType");
    // Index 1 picks the second document type, which is stored in the dialog's language ("Passport"
    // or "Pasaporte").
    type->setCurrentIndex(1);
    QTest::keyClicks(Child<QLineEdit>(&form, "edtIDNumber"), u"PA%1"_s.arg(language));
    QTest::keyClicks(Child<QComboBox>(&form, "cbbIDCountry")->lineEdit(), u"Ireland"_s);
    QTest::keyClicks(Child<QLineEdit>(&form, "edtIDExpiry"), u"2033-12-31"_s);
    // Every label whole and its letter unique in the dialog.
    QStringList letters;
    // Mnemonic letters are collected from every label that has one, hidden or not. Widths are
    // checked only for visible labels.
    for (QLabel* label : form.findChildren<QLabel*>()) {
      const QString text = label->text();
      if (text.contains(u'&')) letters << text.section(u'&', 1).left(1).toLower();
      if (label->isVisible())
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(QString(text).remove(u'&'))) << text.toStdString();
    }
    QStringList unique = letters;
    unique.removeDuplicates();
    // Any repeated letter makes the list longer than its de-duplicated copy.
    EXPECT_EQ(unique.size(), letters.size()) << letters.join(u',').toStdString();
    const QString shots = qEnvironmentVariable("VELMORA_SHOTS");
    if (!shots.isEmpty()) form.grab().save(u"%1/GuestEdit-%2.png"_s.arg(shots).arg(language));
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    TGuest read;
    EXPECT_TRUE(FrameManager->LoadGuest(guest.ID(), &read));
    EXPECT_EQ(read.Nationality(), u"Ireland"_s);
    EXPECT_EQ(read.BirthDate(), u"1990-04-01"_s);
    EXPECT_EQ(read.IDType(), language == 1 ? u"Passport"_s : u"Pasaporte"_s);
    EXPECT_EQ(read.IDNumber(), u"PA%1"_s.arg(language));
    EXPECT_EQ(read.IDCountry(), u"Ireland"_s);
    EXPECT_EQ(read.IDExpiry(), u"2033-12-31"_s);
    // The typed fields are emptied and saved, because keyClicks adds to existing text, and the
    // next round types into these fields without selecting them first.
    guest = read;
    // The next round types over what is there.
    guest.SetIDNumber(QString());
    guest.SetIDCountry(QString());
    guest.SetBirthDate(QString());
    guest.SetIDExpiry(QString());
    ASSERT_TRUE(FrameManager->SaveGuest(&guest));
  }
}

}  // namespace
