// The seven reports over a small hotel whose figures are worked out by hand, their grid
// models, the export writers read back by other programs, the report sections with
// their charts, the export dialog, and the window's F5.
#include <map>
#include <gtest/gtest.h>

#include <QAction>
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChartView>
#include <QMenu>
#include <QTimer>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/MainFrm.h"
#include "app/RibbonBar.h"
#include "tests/TestSupport.h"
#include "ui/reports/ReportSectionFrm.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "model/MoneyUtils.h"
#include "model/ListDataSource.h"
#include "data/SQLUtils.h"
#include "documents/ExportUtils.h"
#include "model/GuestDSClasses.h"
#include "model/ReportDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/ServiceDSClasses.h"
#include "tests/SmallDisk.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/reports/DailyOccupancyReportSectionFrm.h"
#include "ui/reports/DailySaleReportSectionFrm.h"
#include "ui/reports/ExportFrm.h"
#include "ui/reports/GuestReportSectionFrm.h"
#include "ui/reports/OccupancyRatioReportSectionFrm.h"

using namespace Qt::StringLiterals;

// Google Test looks for a PrintTo next to a type when it prints values in a failed expectation.
// This overload shows a QString as its text in double quotes, so a failing comparison of rows
// names the cells that differ.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using Rows = QList<QStringList>;

// Flattens a report list into its rows of cell texts, in list order, so a whole report compares
// with one EXPECT_EQ against a table written by hand.
Rows ListRows(const TReportList& list) {
  Rows rows;
  for (const auto& report : list) rows << report->CellList();
  return rows;
}

// Reads an ISO day such as "2009-05-15". Text in any other shape gives an invalid QDate.
QDate Day(const char* text) { return QDate::fromString(QLatin1String(text), u"yyyy-MM-dd"_s); }

// The hotel: live rooms "9" (Single), "102" and "110" (Double), and a deleted room
// "103"; four guests (Bea deleted after booking); three services (Minibar deleted
// after use). Reservations (built, status, guest, room, stay, total/paid/balance):
//   R1 05-01 09:00  New        Ann    9    05-15..05-17  300.00/100.00/200.00
//   R2 05-01 17:30  No-show    O'Hara 102  05-12..05-15  450.50/450.50/0
//   R3 05-31 18:00  Confirmed  Bea    110  05-14..05-18  1000/250/750
//   R4 04-30 23:59:59 Cancelled Carl  102  05-15..05-16  80/0/80
//   R6 05-20        New        Ann    102  05-10..05-20  500/0/500, then deleted
//      (in the one room free over its stay: a room is sold once a night)
//   R7 05-02 10:00  New        O'Hara 103  05-15..05-16  200/0/200
//   R9 06-01 00:00  Checked in Carl   102  05-20..05-20  60/60/0 (a day's use)
// all in 2009. Service lines: R1 Breakfast 2x10 and Minibar 1x7.50 on 05-16; R3
// Breakfast 3x10 at 05-31 23:30 and Laundry 1x25 on 06-01; R4 Minibar 2x7.50 on
// 05-15; R6 Laundry 4x25 on 05-19.
// On each engine: the reports' statements (Format, [Right], Now) are rewritten for the
// server, and money must add up to the cent on both.
class ReportTest : public ::testing::TestWithParam<TTestEngine> {
 protected:
  // Each test runs as a clerk given every right, so no report is refused for want of one. The test
  // stops unless Login returns a non-empty result.
  void SetUp() override {
    Db.AddStaff(u"Clerk"_s, u"pw"_s, AllRights());
    ASSERT_FALSE(FrameManager->Login(u"Clerk"_s, u"pw"_s).isEmpty());
    // Every message shown is kept in Messages for the checks. The hook hands back the confirm flag
    // it was called with, so each confirmation question is answered yes.
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm;
    });
  }
  // Both hooks are reset so that no later test calls a lambda capturing this fixture, then
  // DropUnusedAnswers runs.
  void TearDown() override {
    SetMessageHook({});
    SetSaveFileHook({});
    DropUnusedAnswers();
  }

  // Rooms go in by plain SQL with fixed identifiers, so the reservations below can name them. Room
  // "103" is stored with IsDelete 1 from the start.
  void BuildHotel() {
    for (const auto& [id, name, type, deleted] :
         {std::tuple{"{RM9}", "9", "Single", 0}, std::tuple{"{RM102}", "102", "Double", 0},
          std::tuple{"{RM110}", "110", "Double", 0}, std::tuple{"{RM103}", "103", "Double", 1}})
      ASSERT_TRUE(FrameManager->ExecQuery(
          FormatSQL("Insert Into Room(ID, Name, RoomType, IsDelete) Values(%s, %s, %s, %d)",
                    {QuotedStr(QString::fromUtf8(id)), QuotedStr(QString::fromUtf8(name)), QuotedStr(QString::fromUtf8(type)), deleted})));
    // The second guest's name holds markup, an apostrophe and an ampersand, so every grid, writer
    // and statement must carry it through as plain text.
    Ann = AddGuest("Ann Lee", "VIP", "ann@x.com", "555-1", "", "Ireland");
    OHara = AddGuest("<b>O'Hara & Co</b>", "Corporate", "oh@x.com", "555-2", "555-3", "Ireland");
    Bea = AddGuest("Bea Ruiz", "", "bea@x.es", "", "", "Spain");
    Carl = AddGuest("Carl Roy", "", "", "", "", "France");
    Breakfast = AddService("Breakfast", "Food");
    Laundry = AddService("Laundry", "Housekeeping");
    Minibar = AddService("Minibar", "Food");

    // Each call passes build time, status, guest, room, stay, total and paid in the order of the
    // table above. The service lines' times decide which period a service report counts them in.
    AddReservation("2009-05-01 09:00:00", 1, Ann, "Ann Lee", "{RM9}", "9", "2009-05-15", "2009-05-17", 300, 100,
                   {{Breakfast, 10, 2, "2009-05-16 08:00:00"}, {Minibar, 7.5, 1, "2009-05-16 22:00:00"}});
    AddReservation("2009-05-01 17:30:00", 6, OHara, "<b>O'Hara & Co</b>", "{RM102}", "102", "2009-05-12",
                   "2009-05-15", 450.5, 450.5, {});
    AddReservation("2009-05-31 18:00:00", 7, Bea, "Bea Ruiz", "{RM110}", "110", "2009-05-14", "2009-05-18", 1000, 250,
                   {{Breakfast, 10, 3, "2009-05-31 23:30:00"}, {Laundry, 25, 1, "2009-06-01 09:00:00"}});
    AddReservation("2009-04-30 23:59:59", 5, Carl, "Carl Roy", "{RM102}", "102", "2009-05-15", "2009-05-16", 80, 0,
                   {{Minibar, 7.5, 2, "2009-05-15 12:00:00"}});
    // R6 is saved with its nights and a Laundry line and then deleted, so every report must leave
    // out its booking, its nights and its line.
    const QString r6 = AddReservation("2009-05-20 08:00:00", 1, Ann, "Ann Lee", "{RM102}", "102", "2009-05-10",
                                      "2009-05-20", 500, 0, {{Laundry, 25, 4, "2009-05-19 10:00:00"}});
    // The deletion must succeed, or the cases that count on R6's absence would test nothing.
    ASSERT_TRUE(FrameManager->DeleteReservation(r6));
    AddReservation("2009-05-02 10:00:00", 1, OHara, "<b>O'Hara & Co</b>", "{RM103}", "103", "2009-05-15",
                   "2009-05-16", 200, 0, {});
    // R9 checks in and out on 05-20. AddReservation's night loop runs only while the night is
    // before check-out, so this stay stores no night.
    AddReservation("2009-06-01 00:00:00", 3, Carl, "Carl Roy", "{RM102}", "102", "2009-05-20", "2009-05-20", 60, 60,
                   {});
    // Bea and Minibar are deleted only after their bookings and lines were saved, so reports over
    // those periods must still list them.
    ASSERT_TRUE(FrameManager->DeleteGuest(Bea));
    ASSERT_TRUE(FrameManager->DeleteService(Minibar));
  }

  // Saves a guest through FrameManager and returns the identifier the object holds afterwards. A
  // failed save is recorded as a test failure, but the test goes on.
  QString AddGuest(const char* name, const char* type, const char* email, const char* phone1, const char* phone2,
                   const char* country) {
    TGuest guest;
    guest.SetName(QString::fromUtf8(name));
    guest.SetGuestType(QString::fromUtf8(type));
    guest.SetEmail(QString::fromUtf8(email));
    guest.SetPhone1(QString::fromUtf8(phone1));
    guest.SetPhone2(QString::fromUtf8(phone2));
    guest.SetCountry(QString::fromUtf8(country));
    EXPECT_TRUE(FrameManager->SaveGuest(&guest));
    return guest.ID();
  }
  // Saves a service the same way and returns its identifier for the service lines.
  QString AddService(const char* name, const char* type) {
    TService service;
    service.SetName(QString::fromUtf8(name));
    service.SetServiceType(QString::fromUtf8(type));
    EXPECT_TRUE(FrameManager->SaveService(&service));
    return service.ID();
  }
  // One service line to attach: the service, its unit rate, its quantity and its time as text.
  struct TLine {
    QString ServiceID;
    double Rate;
    int Quantity;
    const char* Time;
  };
  // Builds a reservation, one occupied night per day of its stay, and its service lines, then
  // saves them together with an empty payment list. The returned identifier is what
  // DeleteReservation takes.
  QString AddReservation(const char* built, int status, const QString& guestID, const char* guest, const char* roomID,
                         const char* room, const char* checkIn, const char* checkOut, double total, double paid,
                         const std::vector<TLine>& lines) {
    TReservation r;
    // Codes run "C1", "C2" and so on in call order, so they are unique within one test.
    r.SetCode(QStringLiteral("C%1").arg(++FCount));
    r.SetStatus(status);
    r.SetBuildTime(QString::fromUtf8(built));
    r.SetGuestID(guestID);
    r.SetGuestName(QString::fromUtf8(guest));
    r.SetRoomID(QString::fromUtf8(roomID));
    r.SetRoom(QString::fromUtf8(room));
    r.SetCheckInDate(QString::fromUtf8(checkIn));
    r.SetCheckOutDate(QString::fromUtf8(checkOut));
    r.SetTotal(total);
    r.SetPaid(paid);
    // The balance is set here rather than left to the save. For example, R1 gets 300 − 100 = 200,
    // the figure the daily occupancy rows show.
    r.SetBalance(total - paid);
    TRoomOccupationList nights;
    // Nights run from check-in up to the day before check-out: 05-15..05-17 stores 05-15 and
    // 05-16. Each night's rate is half the total, whatever the stay's length.
    for (QDate night = Day(checkIn); night < Day(checkOut); night = night.addDays(1)) {
      auto* n = new TRoomOccupation;
      n->SetRoomID(QString::fromUtf8(roomID));
      n->SetOccupationDate(DateToStr(night));
      n->SetRate(total / 2);
      nights.Add(n);
    }
    TReservationServiceList services;
    for (const TLine& line : lines) {
      auto* s = new TReservationService;
      s->SetServiceID(line.ServiceID);
      s->SetServiceTime(QString::fromUtf8(line.Time));
      s->SetRate(line.Rate);
      s->SetQuantity(line.Quantity);
      // The subtotal is rate × quantity, for example 10 × 3 = 30 for R3's breakfasts.
      s->SetSubtotal(line.Rate * line.Quantity);
      services.Add(s);
    }
    TReservationPaymentList payments;
    // The reservation, its nights, its empty payments and its service lines go in one
    // SaveReservation call.
    EXPECT_TRUE(FrameManager->SaveReservation(&r, &nights, &payments, &services));
    return r.ID();
  }

  // Each test gets its own database on the engine the test parameter names.
  TTestDatabase Db{GetParam()};
  QStringList Messages;
  QString Ann, OHara, Bea, Carl, Breakfast, Laundry, Minibar;

 private:
  // Counter behind the reservation codes. It is private, so only AddReservation advances it.
  int FCount = 0;
};
// Each TEST_P of ReportTest below is instantiated through this macro, once per engine it names.
VELMORA_ON_BOTH_ENGINES(ReportTest);

// ---------------------------------------------------------------- the reports

TEST_P(ReportTest, EachReportGivesTheRowsWorkedOutByHand) {
  // Worked for the first case: there are three live rooms. On 05-15 room 9 holds R1's first night
  // and 110 holds R3's second, while 102 has no live night. Occupancy is 2 of 3 = 66.67 and
  // vacancy 1 of 3 = 33.33.
  BuildHotel();
  const QString ohara = u"<b>O'Hara & Co</b>"_s;
  // May's sums worked by hand. Breakfast is R1's 2 plus R3's 3 = 5, for 50.00. Minibar is R1's 1
  // plus R4's 2 = 3, for 22.50. O'Hara's R2 and R7 give 450.50 + 200 = 650.50. Ireland adds Ann's
  // 300 to reach 950.50 over 3 bookings. Daily sale on 05-01 is 300 + 450.50 = 750.50, and May as
  // a month is 750.50 + 200 + 1000 = 1950.50 over 4 bookings.
  const struct {
    TReportKind Kind;
    const char* From;
    const char* To;
    Rows Expected;
  } cases[] = {
      // Room 9's and room 110's nights are live; 102's no-show nights end the day before
      // and the cancelled night is off; the deleted room 103 does not count.
      {TReportKind::OccupancyRatio, "2009-05-15", "", {{u"Occupancy"_s, u"2"_s, u"66.67"_s}, {u"Vacancy"_s, u"1"_s, u"33.33"_s}}},
      {TReportKind::OccupancyRatio, "2009-07-01", "", {{u"Occupancy"_s, u"0"_s, u"0.00"_s}, {u"Vacancy"_s, u"3"_s, u"100.00"_s}}},
      // The no-show's nights in 102 are stored deleted, as are the deleted
      // reservation's: neither holds the room.
      {TReportKind::OccupancyRatio, "2009-05-13", "", {{u"Occupancy"_s, u"0"_s, u"0.00"_s}, {u"Vacancy"_s, u"3"_s, u"100.00"_s}}},
      {TReportKind::OccupancyRatio, "2009-05-10", "", {{u"Occupancy"_s, u"0"_s, u"0.00"_s}, {u"Vacancy"_s, u"3"_s, u"100.00"_s}}},
      // In natural room order; the no-show is listed, the cancelled, the deleted and the
      // one in a deleted room are not.
      {TReportKind::DailyOccupancy, "2009-05-15", "",
       {{u"9"_s, u"Single"_s, u"Ann Lee"_s, u"300.00"_s, u"100.00"_s, u"200.00"_s, u"Check In"_s},
        {u"102"_s, u"Double"_s, ohara, u"450.50"_s, u"450.50"_s, u"0.00"_s, u"Check Out"_s},
        {u"110"_s, u"Double"_s, u"Bea Ruiz"_s, u"1000.00"_s, u"250.00"_s, u"750.00"_s, u""_s}}},
      {TReportKind::DailyOccupancy, "2009-05-18", "", {{u"110"_s, u"Double"_s, u"Bea Ruiz"_s, u"1000.00"_s, u"250.00"_s, u"750.00"_s, u"Check Out"_s}}},
      // Checking in and out on the same day reads as a check-in.
      {TReportKind::DailyOccupancy, "2009-05-20", "", {{u"102"_s, u"Double"_s, u"Carl Roy"_s, u"60.00"_s, u"60.00"_s, u"0.00"_s, u"Check In"_s}}},
      {TReportKind::DailyOccupancy, "2009-07-01", "", {}},
      // Minibar was deleted since and counts its cancelled reservation's line; the
      // line at 23:30 on the last day is in; the deleted reservation's is not.
      {TReportKind::Service, "2009-05-01", "2009-05-31", {{u"Breakfast"_s, u"Food"_s, u"5"_s, u"50.00"_s}, {u"Minibar"_s, u"Food"_s, u"3"_s, u"22.50"_s}}},
      {TReportKind::Service, "2009-06-01", "2009-06-01", {{u"Laundry"_s, u"Housekeeping"_s, u"1"_s, u"25.00"_s}}},
      // Bea was deleted after booking and is still listed; the 18:00 booking on the
      // last day counts.
      {TReportKind::Guest, "2009-05-01", "2009-05-31",
       {{u"Bea Ruiz"_s, u""_s, u"bea@x.es"_s, u""_s, u""_s, u"1"_s, u"1000.00"_s, u"250.00"_s, u"750.00"_s},
        {ohara, u"Corporate"_s, u"oh@x.com"_s, u"555-2"_s, u"555-3"_s, u"2"_s, u"650.50"_s, u"450.50"_s, u"200.00"_s},
        {u"Ann Lee"_s, u"VIP"_s, u"ann@x.com"_s, u"555-1"_s, u""_s, u"1"_s, u"300.00"_s, u"100.00"_s, u"200.00"_s}}},
      // Every state counts: the cancelled one built on the last second of April.
      {TReportKind::Guest, "2009-04-30", "2009-04-30", {{u"Carl Roy"_s, u""_s, u""_s, u""_s, u""_s, u"1"_s, u"80.00"_s, u"0.00"_s, u"80.00"_s}}},
      {TReportKind::Country, "2009-05-01", "2009-05-31",
       {{u"Spain"_s, u"1"_s, u"1000.00"_s, u"250.00"_s, u"750.00"_s}, {u"Ireland"_s, u"3"_s, u"950.50"_s, u"550.50"_s, u"400.00"_s}}},
      {TReportKind::DailySale, "2009-05-01", "2009-05-31",
       {{u"2009-05-01"_s, u"2"_s, u"750.50"_s}, {u"2009-05-02"_s, u"1"_s, u"200.00"_s}, {u"2009-05-31"_s, u"1"_s, u"1000.00"_s}}},
      {TReportKind::DailySale, "2009-06-01", "2009-06-30", {{u"2009-06-01"_s, u"1"_s, u"60.00"_s}}},
      {TReportKind::DailySale, "2009-08-01", "2009-08-31", {}},
      {TReportKind::MonthlySale, "2009-01-01", "2009-12-31",
       {{u"2009-04"_s, u"1"_s, u"80.00"_s}, {u"2009-05"_s, u"4"_s, u"1950.50"_s}, {u"2009-06"_s, u"1"_s, u"60.00"_s}}},
  };
  // Each run starts from a list holding a leftover "stale" row, so a report must replace its rows,
  // not append to them. An empty To runs the report over the single From day.
  for (const auto& c : cases) {
    // The trace names the report and its period, so a failing case in the table can be told apart.
    SCOPED_TRACE(std::string(ReportDef(c.Kind).CommandName) + " " + c.From + " " + c.To);
    TReportList list;
    list.AddRow({u"stale"_s});
    // RunReport must answer success for every case, including the ones with no rows.
    EXPECT_TRUE(RunReport(c.Kind, &list, Day(c.From), *c.To ? Day(c.To) : Day(c.From)));
    EXPECT_EQ(ListRows(list), c.Expected);
  }
}

// Rows a report's order leaves equal come in one order, the same on both engines:
// rooms whose names differ only in letter case, a room left and taken on one day,
// equal totals of services, guests and countries.
TEST_P(ReportTest, EqualRowsComeInOneOrderOnEitherEngine) {
  // Three rooms whose identifiers sort {RM-7}, {RM-A}, {RM-B}. "A1" and "a1" differ only in letter
  // case, and "A1" has the lower identifier.
  for (const auto& [id, name] : {std::pair{"{RM-B}", "a1"}, std::pair{"{RM-A}", "A1"}, std::pair{"{RM-7}", "7"}})
    ASSERT_TRUE(FrameManager->ExecQuery(FormatSQL("Insert Into Room(ID, Name, RoomType, IsDelete) Values(%s, %s, 'Double', 0)",
                                                  {QuotedStr(QString::fromUtf8(id)), QuotedStr(QString::fromUtf8(name))})));
  // Named against their identifiers' order, so that neither order by name passes.
  const auto guest = [this](const char* id, const char* name, const char* country) {
    TGuest g;
    g.SetID(QString::fromUtf8(id));
    g.SetName(QString::fromUtf8(name));
    g.SetCountry(QString::fromUtf8(country));
    EXPECT_TRUE(FrameManager->SaveGuest(&g));
    return g.ID();
  };
  // Zed gets {G-A} and Abe gets {G-B}, so by identifier Zed comes first, against the alphabet.
  // Each ends with 150.00 booked, 100 plus 50, so totals tie.
  const QString zed = guest("{G-A}", "Zed", "spain"), abe = guest("{G-B}", "Abe", "Chile");
  // Zeta gets {S-A} and Alpha gets {S-B}. One line of 10 each below makes their totals equal.
  TService zeta, alpha;
  zeta.SetID(u"{S-A}"_s);
  zeta.SetName(u"Zeta"_s);
  alpha.SetID(u"{S-B}"_s);
  alpha.SetName(u"Alpha"_s);
  ASSERT_TRUE(FrameManager->SaveService(&zeta));
  ASSERT_TRUE(FrameManager->SaveService(&alpha));
  AddReservation("2011-03-01 10:00:00", 1, abe, "Abe", "{RM-B}", "a1", "2011-03-09", "2011-03-12", 100, 0,
                 {{alpha.ID(), 10, 1, "2011-03-10 09:00:00"}});
  AddReservation("2011-03-01 11:00:00", 1, zed, "Zed", "{RM-A}", "A1", "2011-03-09", "2011-03-12", 100, 0,
                 {{zeta.ID(), 10, 1, "2011-03-10 09:00:00"}});
  // Room 7 is left by one booking and taken by another on 03-10: "Leaving" stays 03-08..03-10 and
  // "Arriving" stays 03-10..03-12.
  AddReservation("2011-03-02 10:00:00", 1, abe, "Arriving", "{RM-7}", "7", "2011-03-10", "2011-03-12", 50, 0, {});
  AddReservation("2011-03-02 11:00:00", 1, zed, "Leaving", "{RM-7}", "7", "2011-03-08", "2011-03-10", 50, 0, {});
  const struct {
    TReportKind Kind;
    std::vector<QString> FirstCells;
  } cases[] = {
      {TReportKind::DailyOccupancy, {u"7 Leaving"_s, u"7 Arriving"_s, u"A1 Zed"_s, u"a1 Abe"_s}},
      {TReportKind::Service, {u"Zeta"_s, u"Alpha"_s}},
      {TReportKind::Guest, {u"Zed"_s, u"Abe"_s}},
      {TReportKind::Country, {u"Chile"_s, u"spain"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ReportDef(c.Kind).CommandName);
    TReportList list;
    // Daily occupancy takes the single day 03-10, when all four bookings hold or leave a room. The
    // other reports take March from its first day.
    const bool daily = c.Kind == TReportKind::DailyOccupancy;
    EXPECT_TRUE(RunReport(c.Kind, &list, Day(daily ? "2011-03-10" : "2011-03-01"), Day("2011-03-31")));
    std::vector<QString> cells;
    // For daily occupancy the room and the booking's guest name (cells 0 and 2) tell rows apart,
    // since room 7 appears twice. The other reports are told apart by their first cell.
    for (const QStringList& row : ListRows(list)) cells.push_back(daily ? row[0] + QLatin1Char(' ') + row[2] : row[0]);
    EXPECT_EQ(cells, c.FirstCells);
  }
}

// The guest report writes its amounts itself; each guest here has a country of its
// own, so the country report (which writes them the common way) must show the same
// texts: halves of a cent rounded away from zero, no "-0.00".
TEST_P(ReportTest, GuestReportAmountsReadAsTheCountryReportsDo) {
  // One room serves every booking. The stays never overlap, since the day advances by two each
  // time.
  EXPECT_TRUE(FrameManager->ExecQuery(u"Insert Into Room(ID, Name, RoomType, IsDelete) Values('{RM1}', '1', 'Single', 0)"_s));
  // Totals and payments sit on or near half cents, so rounding matters. Case F pays 0.001 on a
  // total of 0, a balance of −0.001, which by the rule above must read 0.00 and not -0.00. Case G
  // checks a total beyond 1e12.
  const struct {
    const char* Country;
    double Total, Paid;
  } cases[] = {{"A", 0.125, 0}, {"B", 0.375, 0.625}, {"C", 2.675, 0.001}, {"D", 1234.565, 1234.57},
               {"E", 0.005, 0.0}, {"F", 0, 0.001},    {"G", 1e12 + 0.5, 0.5}};
  int day = 1;
  for (const auto& c : cases) {
    // The guest is named after its country, so each guest row finds its country row by the first
    // cell.
    const QString guest = AddGuest(c.Country, "", "", "", "", c.Country);
    // Case n stays from day d to day d + 1 and is booked at 10:00 on its check-in day. For
    // example, the first stays 05-01..05-02 and the second 05-03..05-04.
    const QString in = QStringLiteral("2009-05-%1").arg(day, 2, 10, QLatin1Char('0'));
    const QString out = QStringLiteral("2009-05-%1").arg(day + 1, 2, 10, QLatin1Char('0'));
    AddReservation(qPrintable(in + u" 10:00:00"_s), 1, guest, c.Country, "{RM1}", "1", qPrintable(in), qPrintable(out),
                   c.Total, c.Paid, {});
    day += 2;
  }
  TReportList guests, countries;
  EXPECT_TRUE(FrameManager->GetGuestReport(&guests, Day("2009-05-01"), Day("2009-05-31")));
  EXPECT_TRUE(FrameManager->GetCountryReport(&countries, Day("2009-05-01"), Day("2009-05-31")));
  // One row per guest, since each case has its own guest.
  ASSERT_EQ(guests.Count(), static_cast<int>(std::size(cases)));
  std::map<QString, QStringList> byCountry;
  // Country rows keep their cells from index 2 on (total, paid and balance), keyed by country,
  // which here equals the guest's name.
  for (const auto& row : countries) byCountry[row->Cells(0)] = row->CellList().mid(2);
  for (const auto& row : guests) {
    SCOPED_TRACE(row->Cells(0).toStdString());
    // Guest cells 6 to 8 are total, paid and balance, and must equal the country row's texts.
    EXPECT_EQ(row->CellList().mid(6), byCountry[row->Cells(0)]);
    // No amount may read "-0.00", which case F's tiny negative balance would give without the
    // rule.
    for (int cell = 6; cell < 9; ++cell) EXPECT_NE(row->Cells(cell), u"-0.00"_s);
  }
}

// The guest and country reports read the period's sums first and then their guests;
// their rows are those of the statements that read every guest first, over bookings
// of several years, guests with none in the period, a deleted booking and a deleted
// guest, equal totals, and sums of several bookings per guest and per country.
TEST_P(ReportTest, GuestAndCountryReportsGiveTheRowsOfTheStatementsOverEveryGuest) {
  BuildHotel();
  // Dan's and Eve's bookings below are built from 2008-12-31 to 2010-02-01, so the periods cut
  // through them at different places.
  const QString dan = AddGuest("Dan Moe", "", "", "", "", "Ireland");
  const QString eve = AddGuest("Eve Tan", "VIP", "eve@x.com", "", "", "Spain");
  AddGuest("Fay Never", "", "", "", "", "Chile");  // no booking at all
  // Dan's first booking is built one second before 2009 and his second at 2009's first instant, so
  // the 2009 period must take the second and not the first.
  AddReservation("2008-12-31 23:59:59", 1, dan, "Dan Moe", "{RM9}", "9", "2009-01-05", "2009-01-06", 90.1, 0, {});
  AddReservation("2009-01-01 00:00:00", 1, dan, "Dan Moe", "{RM9}", "9", "2009-01-07", "2009-01-08", 0.1, 0.05, {});
  AddReservation("2009-07-14 12:00:00", 1, dan, "Dan Moe", "{RM9}", "9", "2009-07-20", "2009-07-21", 0.2, 0, {});
  AddReservation("2009-09-01 12:00:00", 1, eve, "Eve Tan", "{RM110}", "110", "2009-09-02", "2009-09-03", 0.3, 0.3, {});
  AddReservation("2010-01-01 00:00:00", 1, eve, "Eve Tan", "{RM110}", "110", "2010-01-02", "2010-01-03", 500, 0, {});
  AddReservation("2010-02-01 09:00:00", 1, Ann, "Ann Lee", "{RM9}", "9", "2010-02-02", "2010-02-03", 75, 75, {});

  // The amounts compared as numbers to the cent: the reports write them as text.
  const auto cents = [](const QString& text) { return QString::number(text.toDouble(), 'f', 2); };
  // Runs a statement and reads its first texts columns as strings and the rest as floats. The
  // floats are printed with 17 significant digits before cutting to cents, so no digits are lost
  // on the way.
  const auto read = [&](const QString& statement, int texts, int columns) {
    std::vector<QStringList> rows;
    EXPECT_TRUE(FrameManager->OpenQuery(statement));
    for (TQuery* q = FrameManager->MainQuery(); !q->Eof(); q->Next()) {
      QStringList row;
      for (int c = 0; c < columns; ++c)
        row << (c < texts ? q->Fields(c).AsString() : cents(QString::number(q->Fields(c).AsFloat(), 'g', 17)));
      rows.push_back(row);
    }
    return rows;
  };
  // Takes a report's rows with cells from index texts on cut to cents the same way.
  const auto reported = [&](const TReportList& list, int texts) {
    std::vector<QStringList> rows;
    for (const auto& report : list) {
      QStringList row = report->CellList();
      for (int c = texts; c < row.size(); ++c) row[c] = cents(row[c]);
      rows.push_back(row);
    }
    return rows;
  };
  const struct {
    const char *From, *To;
  } periods[] = {{"2009-01-01", "2009-12-31"}, {"2008-01-01", "2010-12-31"}, {"2009-05-01", "2009-05-31"},
                 {"2010-01-01", "2010-01-01"}, {"2011-01-01", "2011-12-31"}};
  for (const auto& period : periods) {
    SCOPED_TRACE(period.From);
    // The statements take the period as text, from 00:00:00 on the first day to 23:59:59 on the
    // last, the span BuildTime Between must cover.
    const QStringList range{QString::fromLatin1(period.From) + QStringLiteral(" 00:00:00"),
                            QString::fromLatin1(period.To) + QStringLiteral(" 23:59:59")};
    // Reference for guests: sums per guest over live bookings built in the period, joined to
    // guests, ordered by total falling and then by guest identifier.
    const QString guestStatement = FormatSQL(
        "Select G.Name, G.GuestType, G.Email, G.Phone1, G.Phone2, RS.SumQty, RS.SumTotal, RS.SumPaid, RS.SumBalance "
        "From Guest As G Cross Join (Select GuestID, Count(ID) As SumQty, Sum(Total) As SumTotal, Sum(Paid) As "
        "SumPaid, Sum(Balance) As SumBalance From Reservation Where IsDelete = 0 And BuildTime Between %s And %s "
        "Group By GuestID) As RS Where RS.GuestID = G.ID Order By SumTotal Desc, G.ID ",
        {QuotedStr(range[0]), QuotedStr(range[1])});
    // Reference for countries: the same per-guest sums grouped by country, ordered by total
    // falling and then by country name.
    const QString countryStatement = FormatSQL(
        "Select * From (Select G.Country, Sum(RS.SumQty) As CSQty, Sum(RS.SumTotal) As CSTotal, Sum(RS.SumPaid) As "
        "CSPaid, Sum(RS.SumBalance) As CSBalance From (Select GuestID, Count(ID) As SumQty, Sum(Total) As SumTotal, "
        "Sum(Paid) As SumPaid, Sum(Balance) As SumBalance From Reservation Where IsDelete = 0 And BuildTime Between "
        "%s And %s Group By GuestID) As RS, Guest As G Where RS.GuestID = G.ID Group By G.Country) As CR "
        "Order By CSTotal Desc, Country ",
        {QuotedStr(range[0]), QuotedStr(range[1])});
    TReportList guests, countries;
    // The results are not checked here. The row comparisons below carry the test.
    FrameManager->GetGuestReport(&guests, Day(period.From), Day(period.To));
    FrameManager->GetCountryReport(&countries, Day(period.From), Day(period.To));
    // The first 6 guest cells and the first 2 country cells are texts, compared as they stand. The
    // rest are compared as cents.
    EXPECT_EQ(reported(guests, 6), read(guestStatement, 6, 9));
    EXPECT_EQ(reported(countries, 2), read(countryStatement, 2, 5));
  }
  TReportList year;
  FrameManager->GetGuestReport(&year, Day("2009-01-01"), Day("2009-12-31"));
  // Guards that the 2009 comparison was not between two empty lists.
  EXPECT_GT(year.Count(), 3);
}

TEST_P(ReportTest, OccupancyRatioWithoutLiveRoomsIsTwoZeroRows) {
  // The only room is deleted, so there is no live room to divide by. The expected cells are "0",
  // not "0.00".
  EXPECT_TRUE(FrameManager->ExecQuery(u"Insert Into Room(ID, Name, IsDelete) Values('{X}', 'Gone', 1)"_s));
  TReportList list;
  EXPECT_TRUE(FrameManager->GetOccupancyRatioReport(&list, Day("2009-05-15")));
  EXPECT_EQ(ListRows(list), Rows({{u"Occupancy"_s, u"0"_s, u"0"_s}, {u"Vacancy"_s, u"0"_s, u"0"_s}}));
}

TEST_P(ReportTest, DailyOccupancyIgnoresDatesBeforeTheFirstReportDay) {
  BuildHotel();
  const struct {
    QDate Date;
    bool Runs;
  } cases[] = {{QDate(), false}, {Day("1899-12-30"), false}, {Day("1927-05-17"), false}, {Day("1927-05-18"), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Date.toString(Qt::ISODate).toStdString());
    TReportList list;
    // Before each case the list is filled with 05-18's single row (R3 checking out), so a case
    // that does not run shows by the row it leaves.
    EXPECT_TRUE(FrameManager->GetDailyOccupancyReport(&list, Day("2009-05-18")));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(FrameManager->GetDailyOccupancyReport(&list, c.Date));
    // Even a date that does not run must answer success.
    EXPECT_EQ(list.Count(), c.Runs ? 0 : 1);
  }
}

TEST_P(ReportTest, AFailingStatementGivesAnEmptyReport) {
  BuildHotel();
  TReportList list;
  EXPECT_TRUE(FrameManager->GetGuestReport(&list, Day("2009-05-01"), Day("2009-05-31")));
  ASSERT_EQ(list.Count(), 3);
  // With the Guest table gone, the statement cannot run. The report must answer Failed with a
  // reason and leave no rows, not the 3 it held.
  EXPECT_TRUE(FrameManager->ExecQuery(u"Drop Table Guest"_s));
  const TResult read = FrameManager->GetGuestReport(&list, Day("2009-05-01"), Day("2009-05-31"));
  EXPECT_TRUE(read.IsFailed());
  EXPECT_FALSE(read.Why().isEmpty());
  EXPECT_EQ(list.Count(), 0);
}

// Every report of the report table answers Failed, with the engine's cause and no
// rows, when its statement cannot run: never an empty day or period.
TEST_P(ReportTest, EveryReportThatCannotReadAnswersFailedWithTheCause) {
  BuildHotel();
  for (const TReportDef& def : ReportDefs()) {
    SCOPED_TRACE(def.CommandName);
    TReportList list;
    // A row from before shows whether a failed report left the list as it was.
    list.AddRow({QStringLiteral("from before")});
    // The hook is asked per statement and row. Answering true for row 0 makes the first row's read
    // fail, whatever the statement.
    TConnection::SetReadFaultHook([](const QString&, int row) { return row == 0; });
    const TResult read = RunReport(def, &list, Day("2009-05-01"), Day("2009-05-31"));
    // The hook is cleared before the checks, so the second run below reads normally and must
    // succeed, showing the fault did not stick.
    TConnection::SetReadFaultHook({});
    EXPECT_TRUE(read.IsFailed());
    EXPECT_FALSE(read.Why().isEmpty());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(RunReport(def, &list, Day("2009-05-01"), Day("2009-05-31")));
  }
}

TEST(ReportModel, CellsAreConvertedByTheirColumnsKindAndShownInTheirFormat) {
  // Money shows with "$" here. Quantities show with thousands separators and no symbol.
  SetMoneyFormat(BuildMoneyFormat(u"$"_s));
  TReportList list;
  TGuestReportDataSource guests(&list);
  // Column 5 is the quantity, read as an int; columns 6 to 8 are amounts, read as doubles; the
  // rest stay text. "oops" reads as 0.0, and −12 shows as $-12.00, with the sign after the symbol.
  list.AddRow({u"Ann"_s, u"VIP"_s, u"a@x"_s, u"1"_s, u"2"_s, u"1234"_s, u"1234.5"_s, u"oops"_s, u"-12"_s});
  list.AddRow({u"Bob"_s, u""_s, u""_s, u""_s, u""_s, u"x7"_s, u""_s, u""_s, u""_s});
  // Cells beyond plain digits read as the general number reading reads them.
  list.AddRow({u"Cy"_s, u""_s, u""_s, u""_s, u""_s, u" 12 "_s, u"1e3"_s, u"1.2.3"_s, u"-"_s});
  // "99999999999" does not fit an int and reads as 0. "inf" reads as 0.0, and "+5" reads as 5.0.
  list.AddRow({u"Di"_s, u""_s, u""_s, u""_s, u""_s, u"99999999999"_s, u"+5"_s, u"inf"_s, u"-0.5"_s});
  const struct {
    int Row, Column;
    QVariant Value;
    QString Shown;
  } cases[] = {
      {0, 0, QString(u"Ann"_s), u"Ann"_s},      {0, 3, QString(u"1"_s), u"1"_s},  // phones stay texts
      {0, 5, 1234, u"1,234"_s},              {0, 6, 1234.5, u"$1,234.50"_s},
      {0, 7, 0.0, u"$0.00"_s},               {0, 8, -12.0, u"$-12.00"_s},
      {1, 5, 0, u"0"_s},                     {1, 6, 0.0, u"$0.00"_s},
      {2, 5, 12, u"12"_s},                   {2, 6, 1000.0, u"$1,000.00"_s},
      {2, 7, 0.0, u"$0.00"_s},               {2, 8, 0.0, u"$0.00"_s},
      {3, 5, 0, u"0"_s},                     {3, 6, 5.0, u"$5.00"_s},
      {3, 7, 0.0, u"$0.00"_s},               {3, 8, -0.5, u"$-0.50"_s},
  };
  // Each cell is checked three ways: its raw value and that value's type under kRawValueRole (1234
  // stays an int, 1234.5 a double), and the text shown.
  for (const auto& c : cases) {
    // Row × 10 + column names the cell in the trace; for example, 36 is row 3, column 6.
    SCOPED_TRACE(c.Row * 10 + c.Column);
    const QModelIndex index = guests.index(c.Row, c.Column);
    EXPECT_EQ(index.data(kRawValueRole), c.Value);
    EXPECT_EQ(index.data(kRawValueRole).typeId(), c.Value.typeId());
    EXPECT_EQ(index.data().toString(), c.Shown);
  }
  // The ratio column shows its stored text with a percent sign after it. Headers give the caption
  // under the display role and the column's name under kColumnNameRole.
  TReportList ratios;
  TOccupancyRatioReportDataSource ratio(&ratios);
  ratios.AddRow({u"Occupancy"_s, u"2"_s, u"66.67"_s});
  EXPECT_EQ(ratio.index(0, 2).data().toString(), u"66.67%"_s);
  EXPECT_EQ(ratio.headerData(1, Qt::Horizontal).toString(), u"Room(s)"_s);
  EXPECT_EQ(ratio.headerData(2, Qt::Horizontal, kColumnNameRole).toString(), u"colRatio"_s);
}

// ---------------------------------------------------------------- writers

QJsonObject ReadBack(const char* kind, const QString& file) {
  // Runs the Python reader on the written file with the format's name. It must finish within 30
  // seconds and exit 0, and its standard output is read as one JSON object. On failure, its error
  // output is shown.
  QProcess python;
  python.start(QStringLiteral(VELMORA_PYTHON), {QStringLiteral(VELMORA_READ_EXPORT), QLatin1String(kind), file});
  EXPECT_TRUE(python.waitForFinished(30000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// A guest report of two rows with texts that need care in every format.
TExportTable SampleTable() {
  // Amounts show with "€" for the writers below. The list and model are static locals, so they
  // live past the call. Each call clears the rows first, so repeated calls give the same two.
  SetMoneyFormat(BuildMoneyFormat(u"€"_s));
  static TReportList list;
  static TGuestReportDataSource model(&list);
  list.Clear();
  // The first row holds markup, an apostrophe, an ampersand, double quotes and a comma. The second
  // holds characters outside ASCII, two of them wide.
  list.AddRow({u"<b>O'Hara & Co</b>"_s, u"Año \"VIP\""_s, u"a,b@x.com"_s, u"555"_s, u""_s, u"2"_s, u"1234.5"_s, u"100"_s, u"1134.5"_s});
  list.AddRow({u"Zoë 日本"_s, u""_s, u""_s, u""_s, u""_s, u"1"_s, u"0.5"_s, u"0"_s, u"0.5"_s});
  std::vector<int> columns;
  for (int c = 0; c < model.columnCount(); ++c) columns.push_back(c);
  // Every column is exported. The footer texts are the model's sums (quantity 2 + 1 = 3, total
  // 1234.5 + 0.5 = 1235), under the given title and period.
  return BuildExportTable(model, columns, ReportFooterTexts(model, u"Record(s)"_s), u"Guest Report"_s,
                          u"2009-05-01 – 2009-05-31"_s);
}

TEST(ExportWriters, XLSStoresNumbersAsNumbersAndTextsAsTexts) {
  QTemporaryDir dir;
  const QString file = dir.filePath(u"r.xls"_s);
  QString error;
  // The .xls file is written once before the loop. The loop writes the .xlsx itself, then reads
  // both back the same way.
  ASSERT_TRUE(ExportTable(SampleTable(), TExportFormat::XLS, file, &error)) << error.toStdString();
  for (const char* kind : {"xls", "xlsx"}) {
    SCOPED_TRACE(kind);
    const QString path = dir.filePath(QStringLiteral("r.") + QString::fromUtf8(kind));
    if (QLatin1String(kind) == QLatin1String("xlsx")) {
      ASSERT_TRUE(ExportTable(SampleTable(), TExportFormat::XLSX, path, &error)) << error.toStdString();
    }
    const QJsonObject book = ReadBack(kind, path);
    EXPECT_EQ(book[u"title"_s].toString(), u"Guest Report"_s);
    const QJsonArray all = book[u"rows"_s].toArray();
    // The sheet says what it holds: the report's name and period above the table.
    ASSERT_EQ(all.size(), 7);  // title, period, blank; header, two rows, footer
    EXPECT_EQ(all[0].toArray()[0].toObject()[u"value"_s].toString(), u"Guest Report"_s);
    EXPECT_TRUE(all[0].toArray()[0].toObject()[u"bold"_s].toBool());
    EXPECT_EQ(all[1].toArray()[0].toObject()[u"value"_s].toString(), u"2009-05-01 – 2009-05-31"_s);
    EXPECT_EQ(all[2].toArray()[0].toObject()[u"type"_s].toString(), u"empty"_s);
    // cell(r, c) skips the three rows above the table: r = 0 is the header, 1 and 2 are the data
    // rows, and 3 is the footer.
    auto cell = [&](int r, int c) { return all[r + 3].toArray()[c].toObject(); };
    EXPECT_EQ(cell(0, 0)[u"value"_s].toString(), u"Guest Name"_s);
    EXPECT_TRUE(cell(0, 0)[u"bold"_s].toBool());
    EXPECT_EQ(cell(1, 0)[u"type"_s].toString(), u"text"_s);
    EXPECT_EQ(cell(1, 0)[u"value"_s].toString(), u"<b>O'Hara & Co</b>"_s);
    EXPECT_EQ(cell(1, 1)[u"value"_s].toString(), u"Año \"VIP\""_s);
    EXPECT_EQ(cell(2, 0)[u"value"_s].toString(), u"Zoë 日本"_s);
    EXPECT_EQ(cell(1, 3)[u"type"_s].toString(), u"text"_s);  // a phone number stays text
    EXPECT_EQ(cell(1, 5)[u"type"_s].toString(), u"number"_s);
    EXPECT_EQ(cell(1, 5)[u"value"_s].toDouble(), 2);
    // Quantities carry an integer format with thousands. Amounts carry a two-part format whose
    // second part shows negatives with the minus after the symbol.
    EXPECT_EQ(cell(1, 5)[u"format"_s].toString(), u"#,##0"_s);
    EXPECT_EQ(cell(1, 6)[u"value"_s].toDouble(), 1234.5);
    EXPECT_EQ(cell(1, 6)[u"format"_s].toString(), u"\"€\"#,##0.00;\"€-\"#,##0.00"_s);
    EXPECT_FALSE(cell(1, 6)[u"bold"_s].toBool());
    // The footer's sums are numbers too, in bold.
    EXPECT_EQ(cell(3, 6)[u"type"_s].toString(), u"number"_s);
    // The footer total is 1234.5 + 0.5 = 1235, stored as a number.
    EXPECT_EQ(cell(3, 6)[u"value"_s].toDouble(), 1235);
    EXPECT_TRUE(cell(3, 6)[u"bold"_s].toBool());
    // The footer's first cell, under the guest names, is empty.
    EXPECT_EQ(cell(3, 0)[u"type"_s].toString(), u"empty"_s);
  }
}

TEST(ExportWriters, XLSPercentsKeepTheirValueAndSheetNamesAreCleaned) {
  TReportList list;
  TOccupancyRatioReportDataSource model(&list);
  list.AddRow({u"Occupancy"_s, u"2"_s, u"66.67"_s});
  // Only columns 0 and 2 are taken, with no footer. The title is longer than a sheet name may be
  // and holds characters a sheet name may not.
  TExportTable table = BuildExportTable(model, {0, 2}, {}, u"Ratio: a/b [x]*? and a very long title indeed"_s);
  QTemporaryDir dir;
  QString error;
  ASSERT_TRUE(ExportTable(table, TExportFormat::XLS, dir.filePath(u"p.xls"_s), &error));
  const QJsonObject book = ReadBack("xls", dir.filePath(u"p.xls"_s));
  // The sheet name is cut to 31 characters and loses every [ ] : * ? / \.
  EXPECT_EQ(book[u"title"_s].toString().size(), 31);
  EXPECT_FALSE(book[u"title"_s].toString().contains(QRegularExpression(u"[\\[\\]:*?/\\\\]"_s)));
  // No period: the title and a blank row above the table.
  const QJsonObject ratio = book[u"rows"_s].toArray()[3].toArray()[1].toObject();
  EXPECT_EQ(ratio[u"value"_s].toDouble(), 66.67);  // "%" is a sign here, not a scale
  EXPECT_EQ(ratio[u"format"_s].toString(), u"#,##0.00\"%\""_s);
}

TEST(ExportWriters, XLSHoldsManyLongStringsAcrossContinueRecords) {
  // Enough distinct text to split the shared string table several times, with
  // strings broken across records.
  TExportTable table;
  table.Title = u"Many"_s;
  table.Columns = {{u"Text"_s, u""_s, false}, {u"N"_s, u",0"_s, true}};
  // 900 rows, each a numbered text followed by 20 to 56 copies of one of five non-ASCII letters,
  // so the strings are long and all distinct.
  for (int i = 0; i < 900; ++i)
    table.Rows.push_back({{QStringLiteral("row %1 ").arg(i) + QString(20 + i % 37, QChar(0x00E9 + i % 5)), {}},
                          {QString::number(i), i}});
  // The text column's value is set to its text, so the writer stores each one as a string.
  for (auto& row : table.Rows) row[0].Value = row[0].Text;
  QTemporaryDir dir;
  QString error;
  ASSERT_TRUE(ExportTable(table, TExportFormat::XLS, dir.filePath(u"m.xls"_s), &error));
  const QJsonArray rows = ReadBack("xls", dir.filePath(u"m.xls"_s))[u"rows"_s].toArray();
  // The 900 rows plus the title, blank and header rows above them.
  ASSERT_EQ(rows.size(), 903);
  // Every 97th row from 0 to 873, ten in all, is checked for its full text and its number.
  for (int i = 0; i < 900; i += 97) {
    EXPECT_EQ(rows[i + 3].toArray()[0].toObject()[u"value"_s].toString(), table.Rows[size_t(i)][0].Text);
    EXPECT_EQ(rows[i + 3].toArray()[1].toObject()[u"value"_s].toDouble(), i);
  }
}

TEST(ExportWriters, HTMLIsOnePageWithEveryTextEscaped) {
  QTemporaryDir dir;
  QString error;
  ASSERT_TRUE(ExportTable(SampleTable(), TExportFormat::HTML, dir.filePath(u"r.html"_s), &error));
  QFile file(dir.filePath(u"r.html"_s));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("<!DOCTYPE html>"));
  EXPECT_TRUE(bytes.contains("<meta charset=\"utf-8\">"));
  // The markup in the guest's name may appear only escaped, never as a tag.
  EXPECT_FALSE(bytes.contains("<b>O"));  // only as escaped text
  EXPECT_FALSE(bytes.contains("src=")) << "self-contained";
  const QJsonObject page = ReadBack("html", dir.filePath(u"r.html"_s));
  EXPECT_EQ(page[u"title"_s].toString(), u"Guest Report"_s);
  EXPECT_EQ(page[u"heading"_s].toString(), u"Guest Report"_s);
  const QJsonArray rows = page[u"rows"_s].toArray();
  // The reader returns four table rows: header, two data rows and footer.
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0].toArray()[0].toString(), u"Guest Name"_s);
  EXPECT_EQ(rows[1].toArray()[0].toString(), u"<b>O'Hara & Co</b>"_s);
  EXPECT_EQ(rows[1].toArray()[1].toString(), u"Año \"VIP\""_s);
  // Amounts keep their shown text, symbol and thousands separator included. rows[3] is the footer,
  // whose quantity sum is 2 + 1 = 3.
  EXPECT_EQ(rows[1].toArray()[6].toString(), u"€1,234.50"_s);
  EXPECT_EQ(rows[3].toArray()[5].toString(), u"3"_s);
  EXPECT_EQ(rows[3].toArray()[6].toString(), u"€1,235.00"_s);
}

TEST(ExportWriters, CSVFollowsRFC4180WithPlainNumbers) {
  QTemporaryDir dir;
  QString error;
  ASSERT_TRUE(ExportTable(SampleTable(), TExportFormat::CSV, dir.filePath(u"r.csv"_s), &error));
  QFile file(dir.filePath(u"r.csv"_s));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // A field holding a comma or a double quote is wrapped in quotes, and each inner quote is
  // doubled.
  EXPECT_TRUE(bytes.contains("\"Año \"\"VIP\"\"\",\"a,b@x.com\""));
  // Three line ends, each a carriage return and line feed: the header and two rows, with the
  // footer left out.
  EXPECT_EQ(bytes.count("\r\n"), 3);
  const QJsonArray rows = ReadBack("csv", dir.filePath(u"r.csv"_s))[u"rows"_s].toArray();
  ASSERT_EQ(rows.size(), 3);  // the footer is left out
  EXPECT_EQ(rows[1].toArray()[0].toString(), u"<b>O'Hara & Co</b>"_s);
  EXPECT_EQ(rows[1].toArray()[2].toString(), u"a,b@x.com"_s);
  EXPECT_EQ(rows[1].toArray()[5].toString(), u"2"_s);
  // Amounts are written plain, with two decimals and no symbol or separator.
  EXPECT_EQ(rows[1].toArray()[6].toString(), u"1234.50"_s);
  EXPECT_EQ(rows[2].toArray()[0].toString(), u"Zoë 日本"_s);
}

TEST(ExportWriters, TextAlignsColumnsByTheirShownWidth) {
  const QString text = QString::fromUtf8(ExportToTextBytes(SampleTable()));
  const QStringList lines = text.split(u'\n');
  // At least title, period, blank, header, rule, two rows, rule and footer: nine lines, indexed 0
  // to 8.
  ASSERT_GE(lines.size(), 9);
  EXPECT_EQ(lines[0], u"Guest Report"_s);
  EXPECT_EQ(lines[1], u"2009-05-01 – 2009-05-31"_s);
  // Header, rule, two rows, rule, footer; the wide characters take two places, so
  // every line's columns start at the same place.
  const QString header = lines[3];
  // Quantity is right-aligned under its caption, so in the all-ASCII header its column ends at
  // character quantity + 8.
  const int quantity = header.indexOf(u"Quantity"_s);
  ASSERT_GT(quantity, 0);
  EXPECT_TRUE(lines[4].startsWith(u"------------------"_s));
  auto endOfQuantity = [&](const QString& line) {
    int width = 0;
    // Counts the places the first quantity + 8 characters take: two for each character from U+3000
    // to U+9FFF, where the sample's two wide characters fall, and one for the rest.
    for (QChar c : line.left(quantity + 8)) width += (c.unicode() >= 0x3000 && c.unicode() < 0xA000) ? 2 : 1;
    return width;
  };
  EXPECT_TRUE(lines[5].left(quantity + 8).endsWith(u"2"_s));
  // In the second data row the two wide characters take one place more each. If the columns line
  // up, the first quantity + 8 characters reach two places past the column's end.
  EXPECT_EQ(endOfQuantity(lines[6]), quantity + 8 + 2);  // two wide characters in the row
  EXPECT_TRUE(lines[6].contains(u"Zoë 日本"_s));
  EXPECT_TRUE(lines[8].contains(u"€1,235.00"_s));
  EXPECT_FALSE(text.contains(u" \n"_s)) << "no trailing blanks";
}

// Sums of amounts carry binary noise; a spreadsheet gets the amount the grid shows.
TEST(ExportWriters, AmountsAreWrittenAsShownNotWithTheirBinaryNoise) {
  // Two rows in one column. The header carries the money format under kColumnFormatRole.
  QStandardItemModel model(2, 1);
  model.setHeaderData(0, Qt::Horizontal, QStringLiteral("Total"));
  model.setHeaderData(0, Qt::Horizontal, QStringLiteral("$,0.00;$-,0.00"), kColumnFormatRole);
  const double noisy = 0.1 + 0.2;  // 0.30000000000000004
  for (int row = 0; row < 2; ++row) {
    // Each cell shows the formatted text of the noisy sum and keeps the noisy double as its raw
    // value.
    model.setData(model.index(row, 0), FormatFloat(QStringLiteral("$,0.00;$-,0.00"), noisy), Qt::DisplayRole);
    model.setData(model.index(row, 0), noisy, kRawValueRole);
  }
  // The footer is given only as the text "$0.60", so its value must come from that text.
  const TExportTable table = BuildExportTable(model, {0}, {QStringLiteral("$0.60")}, QStringLiteral("Sale"));
  ASSERT_EQ(table.Rows.size(), 2u);
  // The exported value is the shown 0.3, not the raw 0.30000000000000004.
  EXPECT_EQ(table.Rows[0][0].Value.toDouble(), 0.3);
  ASSERT_EQ(table.Footer.size(), 1u);
  EXPECT_EQ(table.Footer[0].Value.toDouble(), 0.6);
}

TEST(ExportWriters, AFileThatCannotBeWrittenIsReportedNotClaimed) {
  for (TExportFormat format :
       {TExportFormat::XLS, TExportFormat::XLSX, TExportFormat::HTML, TExportFormat::Text, TExportFormat::CSV}) {
    QString error;
    // Each format writes to a folder that does not exist. Each must answer false and fill in the
    // error.
    EXPECT_FALSE(ExportTable(SampleTable(), format, u"/nonexistent-folder/r.out"_s, &error));
    EXPECT_FALSE(error.isEmpty());
  }
}

// The number written is the stored number, whatever the currency symbol holds; the
// symbol enters a workbook's format as quoted text, and the screen shows it as it is.
TEST(ExportWriters, AmountsKeepTheirCentsWhateverTheSymbol) {
  // The symbols contain dots, spaces, letters, a double quote, and characters such as # and 0 that
  // a number format would otherwise read as placeholders.
  const char* symbols[] = {"$", "€", "kr.", "Fr.", "S/.", "R$", "Rs.", "CHF ", "R\"$", "E#0"};
  TReportList list;
  TGuestReportDataSource model(&list);
  list.AddRow({u"Ann"_s, u""_s, u""_s, u""_s, u""_s, u"1"_s, u"229001.47"_s, u"229013.97"_s, u"-12.5"_s});
  list.AddRow({u"Bob"_s, u""_s, u""_s, u""_s, u""_s, u"1"_s, u"0.53"_s, u"0"_s, u"0.53"_s});
  std::vector<int> columns;
  for (int c = 0; c < model.columnCount(); ++c) columns.push_back(c);
  QTemporaryDir dir;
  for (const char* raw : symbols) {
    const QString symbol = QString::fromUtf8(raw);
    SCOPED_TRACE(raw);
    SetMoneyFormat(BuildMoneyFormat(symbol));
    // On screen the symbol comes first and the minus follows it.
    EXPECT_EQ(FormatFloat(MoneyFormat(), 229001.47), symbol + u"229,001.47"_s);
    EXPECT_EQ(FormatFloat(MoneyFormat(), -12.5), symbol + u"-12.50"_s);
    const TExportTable table =
        BuildExportTable(model, columns, ReportFooterTexts(model, u"Record(s)"_s), u"Guest Report"_s, u"2009-05"_s);
    // In a workbook's format the symbol is text in double quotes; a double quote in
    // it is escaped.
    const QString quoted = symbol.contains(u'"') ? QString(u"\"R\"\\\"\"$"_s) : u'"' + symbol;
    const QString excelFormat = quoted + u"\"#,##0.00;"_s + quoted + u"-\"#,##0.00"_s;
    for (const char* kind : {"csv", "xls", "xlsx"}) {
      SCOPED_TRACE(kind);
      TExportFormat format;
      ASSERT_TRUE(ExportFormatFromName(QString::fromUtf8(kind), &format));
      const QString path = dir.filePath(QStringLiteral("amounts.") + QString::fromUtf8(kind));
      QString error;
      ASSERT_TRUE(ExportTable(table, format, path, &error)) << error.toStdString();
      const QJsonArray rows = ReadBack(kind, path)[u"rows"_s].toArray();
      if (QLatin1String(kind) == QLatin1String("csv")) {
        // CSV gives the header and two rows. Amounts are plain numbers with two decimals, whatever
        // the symbol.
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[1].toArray()[6].toString(), u"229001.47"_s);
        EXPECT_EQ(rows[1].toArray()[8].toString(), u"-12.50"_s);
        EXPECT_EQ(rows[2].toArray()[6].toString(), u"0.53"_s);
        continue;
      }
      ASSERT_EQ(rows.size(), 7);
      auto cell = [&](int r, int c) { return rows[r + 3].toArray()[c].toObject(); };
      EXPECT_EQ(cell(1, 6)[u"type"_s].toString(), u"number"_s);
      EXPECT_DOUBLE_EQ(cell(1, 6)[u"value"_s].toDouble(), 229001.47);
      EXPECT_DOUBLE_EQ(cell(1, 8)[u"value"_s].toDouble(), -12.5);
      EXPECT_EQ(cell(1, 8)[u"format"_s].toString(), excelFormat);
      // The footer's sums stay numbers.
      EXPECT_EQ(cell(3, 6)[u"type"_s].toString(), u"number"_s);
      // Footer sums: total 229001.47 + 0.53 = 229002.00 and balance −12.5 + 0.53 = −11.97, each
      // kept as a number with the same format.
      EXPECT_DOUBLE_EQ(cell(3, 6)[u"value"_s].toDouble(), 229002.0);
      EXPECT_EQ(cell(3, 6)[u"format"_s].toString(), excelFormat);
      EXPECT_DOUBLE_EQ(cell(3, 8)[u"value"_s].toDouble(), -11.97);
    }
  }
  // The default "$" is restored for the tests that follow.
  SetMoneyFormat(BuildMoneyFormat(u"$"_s));
}

// A guest named "=2+3" must not become 5 in a spreadsheet: in CSV such texts begin
// with a quote, in workbooks every text is a text cell; numbers stay numbers.
TEST(ExportWriters, TextThatLooksLikeAFormulaStaysText) {
  SetMoneyFormat(BuildMoneyFormat(u"$"_s));
  const struct {
    const char* Name;
    const char* InCSV;
  } cases[] = {
      {"=2+3", "'=2+3"},   {"+34 600 000", "'+34 600 000"}, {"-x", "'-x"},      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTab", "'\tTab"}, {"\rCR", "'\rCR"},               {"Ann = 1", "Ann = 1"}, {"O'Hara", "O'Hara"},
  };
  TReportList list;
  TGuestReportDataSource model(&list);
  // Each guest has the same amounts, with a negative total and balance, so a number's leading
  // minus is seen too.
  for (const auto& c : cases) list.AddRow({QString::fromUtf8(c.Name), u""_s, u""_s, u""_s, u""_s, u"1"_s, u"-12.5"_s, u"0"_s, u"-12.5"_s});
  std::vector<int> columns;
  for (int c = 0; c < model.columnCount(); ++c) columns.push_back(c);
  // No footer and no period: workbooks hold title, blank and header rows above the data, and CSV
  // only the header.
  const TExportTable table = BuildExportTable(model, columns, {}, u"Guests"_s);
  QTemporaryDir dir;
  for (const char* kind : {"csv", "xls", "xlsx"}) {
    SCOPED_TRACE(kind);
    TExportFormat format;
    ASSERT_TRUE(ExportFormatFromName(QString::fromUtf8(kind), &format));
    const QString path = dir.filePath(QStringLiteral("guests.") + QString::fromUtf8(kind));
    QString error;
    ASSERT_TRUE(ExportTable(table, format, path, &error)) << error.toStdString();
    const QJsonArray rows = ReadBack(kind, path)[u"rows"_s].toArray();
    const bool csv = QLatin1String(kind) == QLatin1String("csv");
    const int top = csv ? 1 : 3;
    ASSERT_EQ(rows.size(), top + int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(cases[i].Name);
      const QJsonArray row = rows[top + int(i)].toArray();
      if (csv) {
        // The CSV text is compared with its apostrophe, as the reader returns it.
        EXPECT_EQ(row[0].toString(), QString::fromUtf8(cases[i].InCSV));
        EXPECT_EQ(row[6].toString(), u"-12.50"_s);  // a number's minus is no formula
      } else {
        EXPECT_EQ(row[0].toObject()[u"type"_s].toString(), u"text"_s);
        // The XLSX format stores a carriage return as "_x000D_", which openpyxl leaves.
        EXPECT_EQ(row[0].toObject()[u"value"_s].toString().replace(u"_x000D_"_s, u"\r"_s), QString::fromUtf8(cases[i].Name));
        EXPECT_EQ(row[6].toObject()[u"type"_s].toString(), u"number"_s);
      }
    }
  }
}

// On a full disk no format claims a file: small files (which the system buffers and
// used to come out empty) and large ones alike, and the file that was there stays.
TEST(ExportWriters, AFullDiskIsReportedAndTheOldFileKept) {
  TSmallDisk disk;
  REQUIRE_SMALL_DISK(disk);
  TExportTable large;
  large.Title = u"Large"_s;
  large.Columns = {{u"Text"_s, u""_s, false}};
  // 3000 rows make a file much larger than the sample, so both a small and a large write meet the
  // full disk.
  for (int i = 0; i < 3000; ++i) large.Rows.push_back({{QStringLiteral("row %1").arg(i), QStringLiteral("row")}});
  const QString old = disk.Folder() + u"report.out"_s;
  {
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("last month's report");
  }
  // The disk is filled after the old file is written, so only the exports meet it.
  disk.Fill();
  // The listing, hidden files included, is taken first, so any file an export leaves behind shows
  // as a difference.
  const QStringList before = QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden);
  for (TExportFormat format :
       {TExportFormat::XLS, TExportFormat::XLSX, TExportFormat::HTML, TExportFormat::Text, TExportFormat::CSV}) {
    for (const TExportTable& table : {SampleTable(), large}) {
      SCOPED_TRACE(ExportFormatSuffix(format).toStdString() + " " + table.Title.toStdString());
      QString error;
      EXPECT_FALSE(ExportTable(table, format, old, &error));
      // Each attempt must fail with the disk-full message and leave the old file's bytes and the
      // folder's listing as they were.
      EXPECT_TRUE(error.contains(u"The disk is full"_s)) << error.toStdString();
      QFile file(old);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), "last month's report");
      EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden), before);
    }
  }
}

// ---------------------------------------------------------------- sections

class ReportSectionTest : public ReportTest {
 protected:
  template <class T>
  std::unique_ptr<T> Open() {
    // Each form is shown at a fixed size, so checks that depend on layout, such as the header
    // click below, land in a known place.
    auto form = std::make_unique<T>();
    form->resize(1000, 640);
    form->show();
    return form;
  }
  // Reads the grid's model by display role, the texts a user sees, such as "$750.50".
  static Rows GridRows(QTableView* grid) {
    Rows rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
      QStringList row;
      for (int c = 0; c < grid->model()->columnCount(); ++c) row << grid->model()->index(r, c).data().toString();
      rows << row;
    }
    return rows;
  }
  // Types a date and moves on, which finishes the entry.
  static void TypeDate(QWidget* field, const char* date) {
    // The field is taken as a QLineEdit. selectAll makes the typed date replace the old one, and
    // the focus-out event finishes the entry as leaving the field would.
    auto* edit = qobject_cast<QLineEdit*>(field);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(date));
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &left);
  }
};
// The screens on the embedded file (the statements under them run on both engines above).
INSTANTIATE_TEST_SUITE_P(File, ReportSectionTest, ::testing::Values(TTestEngine::SQLite), TTestEngineName());

// A report whose read fails says so, rather than showing a period without sales.
TEST_P(ReportSectionTest, AReportThatCouldNotReadSaysSo) {
  BuildHotel();
  auto form = Open<TDailySaleReportSectionForm>();
  TypeDate(Child<QWidget>(form.get(), "edtFrom"), "2009-05-01");
  TypeDate(Child<QWidget>(form.get(), "edtTo"), "2009-05-31");
  Messages.clear();
  // Renaming the table makes the search's statement fail. It is renamed back below.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table Reservation Rename To ReservationAway"_s));
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnSearch"), Qt::LeftButton);
  // The grid shows no rows rather than an empty period, and exactly one message explains the read
  // failure.
  EXPECT_EQ(form->Grid()->model()->rowCount(), 0);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(u"The data could not be read from the database"_s)) << Messages[0].toStdString();

  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table ReservationAway Rename To Reservation"_s));
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnSearch"), Qt::LeftButton);
  // Back in place, the same search finds May's three sale days.
  EXPECT_EQ(form->Grid()->model()->rowCount(), 3);
  // The successful search adds no message.
  EXPECT_EQ(Messages.size(), 1);
}

TEST_P(ReportSectionTest, PeriodSectionStartsOnTodayAndSearchesOnlyWhenAsked) {
  BuildHotel();
  auto form = Open<TDailySaleReportSectionForm>();
  auto* period = Child<QComboBox>(form.get(), "cbbPeriod");
  // Before any search the period is Today, both dates are today, and the grid is empty.
  EXPECT_EQ(period->currentText(), u"Today"_s);
  EXPECT_EQ(Child<TDateField>(form.get(), "edtFrom")->Date(), QDate::currentDate());
  EXPECT_EQ(Child<TDateField>(form.get(), "edtTo")->Date(), QDate::currentDate());
  EXPECT_EQ(form->Grid()->model()->rowCount(), 0);

  TypeDate(Child<QWidget>(form.get(), "edtFrom"), "2009-05-01");
  TypeDate(Child<QWidget>(form.get(), "edtTo"), "2009-05-31");
  // Typing a date by hand turns the period to Custom.
  EXPECT_EQ(period->currentText(), u"Custom"_s);
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnSearch"), Qt::LeftButton);
  EXPECT_EQ(GridRows(form->Grid()),
            Rows({{u"2009-05-01"_s, u"2"_s, u"$750.50"_s}, {u"2009-05-02"_s, u"1"_s, u"$200.00"_s}, {u"2009-05-31"_s, u"1"_s, u"$1,000.00"_s}}));
  // The first row becomes current after the search.
  EXPECT_EQ(form->Grid()->currentIndex().row(), 0);
  TGridFooter* footer = GridFooter(form->Grid());
  ASSERT_NE(footer, nullptr);
  // Footer: quantity 2 + 1 + 1 = 4 and total 750.50 + 200 + 1000 = 1950.50. The date column has no
  // sum.
  EXPECT_EQ(footer->ItemText(u"colQuantity"_s), u"4"_s);
  EXPECT_EQ(footer->ItemText(u"colTotal"_s), u"$1,950.50"_s);
  EXPECT_EQ(footer->ItemText(u"colDate"_s), u""_s);
  // The chart draws the same totals, and follows the next search.
  ASSERT_NE(form->Chart(), nullptr);
  EXPECT_EQ(form->Chart()->Labels(), QStringList({u"2009-05-01"_s, u"2009-05-02"_s, u"2009-05-31"_s}));
  EXPECT_EQ(form->Chart()->Values(), QList<double>({750.5, 200, 1000}));
  TypeDate(Child<QWidget>(form.get(), "edtFrom"), "2009-06-01");
  TypeDate(Child<QWidget>(form.get(), "edtTo"), "2009-06-30");
  // RefreshSection runs the search again over June, where only R9's 60 falls.
  form->RefreshSection();
  EXPECT_EQ(form->Chart()->Values(), QList<double>({60}));
}

TEST_P(ReportSectionTest, DailyOccupancyWithAnEmptyDateKeepsItsRows) {
  BuildHotel();
  auto form = Open<TDailyOccupancyReportSectionForm>();
  auto* date = Child<TDateField>(form.get(), "edtOccupancyDate");
  EXPECT_EQ(date->Date(), QDate::currentDate());
  TypeDate(date, "2009-05-15");
  // On 05-15 rooms 9, 102 and 110 each have a row. Row 1 is 102 on R2's check-out day.
  form->Search();
  ASSERT_EQ(form->Grid()->model()->rowCount(), 3);
  EXPECT_EQ(GridRows(form->Grid())[1], QStringList({u"102"_s, u"Double"_s, u"<b>O'Hara & Co</b>"_s, u"$450.50"_s, u"$450.50"_s,
                                                    u"$0.00"_s, u"Check Out"_s}));
  EXPECT_EQ(GridFooter(form->Grid())->ItemText(u"colRoom"_s), u"3 Room(s)"_s);
  // The balance sum is 200 + 0 + 750 = 950.
  EXPECT_EQ(GridFooter(form->Grid())->ItemText(u"colBalance"_s), u"$950.00"_s);
  // With the date cleared, a search keeps the three rows instead of clearing the grid.
  date->Clear();
  form->Search();
  EXPECT_EQ(form->Grid()->model()->rowCount(), 3);
}

TEST_P(ReportSectionTest, OccupancyRatioShowsPercentsAndAPieInTheUsersLanguage) {
  BuildHotel();
  auto form = Open<TOccupancyRatioReportSectionForm>();
  TypeDate(Child<QWidget>(form.get(), "edtOccupancyDate"), "2009-05-15");
  form->Search();
  EXPECT_EQ(GridRows(form->Grid()), Rows({{u"Occupancy"_s, u"2"_s, u"66.67%"_s}, {u"Vacancy"_s, u"1"_s, u"33.33%"_s}}));
  EXPECT_EQ(GridFooter(form->Grid()), nullptr);  // this report has no footer
  // Pie labels carry the row's name, its room count and its percent.
  EXPECT_EQ(form->Chart()->Labels(), QStringList({u"Occupancy: 2 (66.67%)"_s, u"Vacancy: 1 (33.33%)"_s}));

  // The language index changes and captions are reloaded, then the form is told. The group, the
  // chart's title and the pie's labels must follow in Spanish.
  FrameManager->SetConfigInt(u"Config"_s, u"LangIndex"_s, 2);
  EXPECT_TRUE(FrameManager->ReloadCaptions());
  form->LanguageChanged();
  EXPECT_EQ(Child<QGroupBox>(form.get(), "grpGroups")->title(), u"Índice de ocupación"_s);
  EXPECT_EQ(form->Chart()->chart()->title(), u"Índice de ocupación"_s);
  EXPECT_EQ(form->Chart()->Labels(), QStringList({u"Ocupación: 2 (66.67%)"_s, u"Disponibilidad: 1 (33.33%)"_s}));
  // The rows keep the fixed words.
  EXPECT_EQ(GridRows(form->Grid())[0][0], u"Occupancy"_s);
  // The column header follows the language even though the row words do not.
  EXPECT_EQ(form->Grid()->model()->headerData(1, Qt::Horizontal).toString(), u"Habitación(es)"_s);
}

TEST_P(ReportSectionTest, SpanishCoversEveryReportCaption) {
  // The test checks Spanish captions only, with no form open.
  FrameManager->SetConfigInt(u"Config"_s, u"LangIndex"_s, 2);
  EXPECT_TRUE(FrameManager->ReloadCaptions());
  const char* const common[] = {"grpGroups", "SearchAction", "ExportExcelAction", "DataPage"};
  for (const TReportDef& def : ReportDefs()) {
    SCOPED_TRACE(def.FormName);
    const QString form = QLatin1String(def.FormName);
    // "\x01" is passed as the fallback, so any other answer means the caption exists.
    for (const char* ident : common) EXPECT_NE(FrameManager->GetCaption(form, QString::fromUtf8(ident), u"\x01"_s), u"\x01"_s) << ident;
    // Reports by period need the period label and both date labels. The others need only the
    // occupancy date label.
    for (const char* ident : def.ByPeriod ? std::vector<const char*>{"lblPeriod", "lblFrom", "lblTo"}
                                           : std::vector<const char*>{"lblOccupancyDate"})
      EXPECT_NE(FrameManager->GetCaption(form, QString::fromUtf8(ident), u"\x01"_s), u"\x01"_s) << ident;
    for (const TReportColumnDef& column : def.Columns)
      EXPECT_NE(FrameManager->GetCaption(form, QString::fromUtf8(column.Name), u"\x01"_s), u"\x01"_s) << column.Name;
    // Only reports that have a count caption need one.
    if (def.CountIdent) {
      EXPECT_NE(FrameManager->GetCaption(form, QString::fromUtf8(def.CountIdent), u"\x01"_s), u"\x01"_s);
    }
  }
  // The export dialog's own captions and file filters, checked once.
  for (const char* ident : {"Caption", "grpExportFormat", "edtExcel", "edtHTML", "edtPlainText", "edtCSV", "edtXLSX",
                            "btnExport", "btnCancel", "ExportFail", "ExcelFilter", "HTMLFilter", "TextFilter",
                            "CSVFilter", "XLSXFilter"})
    EXPECT_NE(FrameManager->GetCaption(u"ExportForm"_s, QString::fromUtf8(ident), u"\x01"_s), u"\x01"_s) << ident;
}

TEST_P(ReportSectionTest, ContextMenuExportKeepsTheDialogOpenUntilAFileIsWritten) {
  BuildHotel();
  auto form = Open<TGuestReportSectionForm>();
  TypeDate(Child<QWidget>(form.get(), "edtFrom"), "2009-05-01");
  TypeDate(Child<QWidget>(form.get(), "edtTo"), "2009-05-31");
  form->Search();
  // The grid's context menu holds the export.
  EXPECT_EQ(form->Grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
  ASSERT_EQ(form->Grid()->actions().size(), 1);
  QAction* exportAction = form->Grid()->actions().first();
  EXPECT_EQ(exportAction->objectName(), u"ExportExcelAction"_s);
  EXPECT_EQ(exportAction->text(), u"&Export..."_s);

  QTemporaryDir dir;
  // Three answers in order: an empty name (the file dialog cancelled), a path in a missing folder
  // (the write fails), and a bare name in a real folder.
  QStringList answers = {QString(), u"/nonexistent-folder/guests.html"_s, dir.filePath(u"guests"_s)};
  QStringList asked;
  // Each ask is recorded with its filter and suffix, and takes the next answer.
  SetSaveFileHook([&](const QString& filter, const QString& suffix) {
    asked << filter + u" "_s + suffix;
    return answers.takeFirst();
  });
  bool closedAfterWriting = false;
  // Runs inside the modal dialog. Excel is chosen at first, HTML is picked, and Export is pressed
  // three times. The dialog must stay open after the first two presses.
  WhenModalOpens(u"ExportForm"_s, [&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), u"Export File Formats"_s);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "edtExcel")->isChecked());
    Child<QRadioButton>(dialog, "edtHTML")->setChecked(true);
    auto* exportButton = Child<QPushButton>(dialog, "btnExport");
    QTest::mouseClick(exportButton, Qt::LeftButton);  // file dialog cancelled
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(exportButton, Qt::LeftButton);  // a folder that does not exist
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(exportButton, Qt::LeftButton);
    closedAfterWriting = !dialog->isVisible();
  });
  // trigger returns once the dialog has closed.
  exportAction->trigger();
  EXPECT_TRUE(closedAfterWriting);
  // All three asks were for HTML, with the suffix "html".
  EXPECT_EQ(asked, QStringList(3, u"HTML Files(*.html)|*.html html"_s));
  // Only the failed write produced a message. Cancelling the file dialog produced none.
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(u"The file could not be written:"_s)) << Messages[0].toStdString();
  // The suffix is added to a bare name, and the page holds every row and the footer.
  const QJsonObject page = ReadBack("html", dir.filePath(u"guests.html"_s));
  EXPECT_EQ(page[u"title"_s].toString(), u"Guest Report"_s);
  const QJsonArray rows = page[u"rows"_s].toArray();
  // Header, three guest rows and footer. The footer total is 1000 + 650.50 + 300 = 1950.50.
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[2].toArray()[0].toString(), u"<b>O'Hara & Co</b>"_s);
  EXPECT_EQ(rows[4].toArray()[6].toString(), u"$1,950.50"_s);

  // Cancel closes without asking for a file.
  WhenModalOpens(u"ExportForm"_s, [](QWidget* dialog) { QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton); });
  exportAction->trigger();
  // All three answers were taken, so any further ask would find none. The list is still empty, so
  // the file hook was not called.
  EXPECT_TRUE(answers.isEmpty());
}

TEST_P(ReportSectionTest, ExportFollowsTheGridsColumnsAsTheUserArrangedThem) {
  BuildHotel();
  auto form = Open<TGuestReportSectionForm>();
  TypeDate(Child<QWidget>(form.get(), "edtFrom"), "2009-05-01");
  TypeDate(Child<QWidget>(form.get(), "edtTo"), "2009-05-31");
  form->Search();
  // Email is hidden and Total moved to the front. The export must follow what is shown, in the
  // order shown.
  form->Grid()->setColumnHidden(2, true);                   // Email
  form->Grid()->horizontalHeader()->moveSection(6, 0);      // Total first
  const TExportTable table = GridExportTable(form->Grid(), u"Guest Report"_s);
  // Nine columns, less the hidden one.
  ASSERT_EQ(table.Columns.size(), 8u);
  EXPECT_EQ(table.Columns[0].Caption, u"Total"_s);
  EXPECT_EQ(table.Columns[1].Caption, u"Guest Name"_s);
  EXPECT_EQ(table.Rows.size(), 3u);
  // The first row is Bea's 1000, carried both as shown text and as a double. The footer total is
  // 1950.50.
  EXPECT_EQ(table.Rows[0][0].Text, u"$1,000.00"_s);
  EXPECT_EQ(table.Rows[0][0].Value, QVariant(1000.0));
  EXPECT_EQ(table.Footer[0].Text, u"$1,950.50"_s);
  EXPECT_EQ(table.Footer[0].Value, QVariant(1950.5));
}

TEST_P(ReportSectionTest, WithoutTheReportsRightNothingRuns) {
  BuildHotel();
  // The staff member logged in here is expected by this test to lack the report's right. Search,
  // refresh and export must then do nothing.
  Db.AddStaff(u"Porter"_s, u"pw"_s, u"3"_s);
  ASSERT_FALSE(FrameManager->Login(u"Porter"_s, u"pw"_s).isEmpty());
  auto form = Open<TDailySaleReportSectionForm>();
  TypeDate(Child<QWidget>(form.get(), "edtFrom"), "2009-05-01");
  TypeDate(Child<QWidget>(form.get(), "edtTo"), "2009-05-31");
  form->Search();
  form->RefreshSection();
  // After both the search and the refresh, the grid is still empty.
  EXPECT_EQ(form->Grid()->model()->rowCount(), 0);
  form->Export();  // no dialog opens
}

TEST_P(ReportSectionTest, TheWindowsF5SearchesTheCurrentReport) {
  BuildHotel();
  Db.AddStaff(u"Manager"_s, u"pw"_s, u"56"_s);  // the daily sale report only
  ASSERT_FALSE(FrameManager->Login(u"Manager"_s, u"pw"_s).isEmpty());
  TMainForm window(Db.DataModule());
  window.SetShutdownOnClose(false);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* section = window.findChild<TReportSectionForm*>(QStringLiteral("DailySaleReportSectionForm"));
  ASSERT_NE(section, nullptr);
  EXPECT_TRUE(section->isVisible());
  // No action in the section holds a shortcut, so F5 can only reach the window's own handling.
  for (QAction* action : section->findChildren<QAction*>()) EXPECT_TRUE(action->shortcut().isEmpty()) << action->objectName().toStdString();
  auto* from = Child<TDateField>(section, "edtFrom");
  // SetDate sets the dates without running a search.
  from->SetDate(Day("2009-05-01"));
  Child<TDateField>(section, "edtTo")->SetDate(Day("2009-05-31"));
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  from->setFocus();
  // F5 pressed in the date field must search May: three days of sales.
  QTest::keyClick(from, Qt::Key_F5);
  EXPECT_EQ(section->Grid()->model()->rowCount(), 3);
}

// Every report of the report table is reached from its row alone: its ribbon button
// opens its section, velmora-cli knows its name, and both languages title it.
TEST_P(ReportSectionTest, EveryReportOfTheTableIsOnTheRibbonInTheCommandLineAndInBothLanguages) {
  BuildHotel();
  ASSERT_FALSE(FrameManager->Login(QStringLiteral("Admin"), QString()).isEmpty());
  TMainForm window(Db.DataModule());
  window.SetShutdownOnClose(false);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // velmora-cli names its reports when asked for one it does not have.
  QProcess cli;
  // Asked for an unknown report, the command-line program exits with 1 and lists its reports'
  // names on its error output.
  cli.start(QStringLiteral(VELMORA_CLI), {QStringLiteral("report"), QStringLiteral("no-such-report"),
                                          QStringLiteral("--date"), QStringLiteral("2009-05-01")});
  ASSERT_TRUE(cli.waitForFinished(30000));
  EXPECT_EQ(cli.exitCode(), 1);
  const QString named = QString::fromUtf8(cli.readAllStandardError());
  for (const TReportDef& def : ReportDefs()) {
    SCOPED_TRACE(def.CommandName);
    EXPECT_TRUE(named.contains(QLatin1String(def.CommandName))) << named.toStdString();
    // In English, a report's title is the one in its table row.
    EXPECT_EQ(ReportTitle(def), QLatin1String(def.Title));
    if (!def.OnRibbon) continue;
    const QString action = ReportActionName(def);
    // The ribbon button's name is "bar" followed by the report's action name without its last six
    // characters.
    TRibbonButton* button = window.Ribbon()->Button(QStringLiteral("bar") + action.chopped(6));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(window.Ribbon()->Caption(button->objectName()), QLatin1String(def.Title));
    // Clicking the button must make that report's section current and visible.
    button->click();
    auto* section = qobject_cast<TReportSectionForm*>(window.CurrentSection());
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->FormName(), QLatin1String(def.FormName));
    // The section holds the very row of the report table, compared by address.
    EXPECT_EQ(&section->Def(), &def);
    EXPECT_TRUE(section->isVisible());
    // The grid has one column per column the report's row defines.
    EXPECT_EQ(section->Grid()->model()->columnCount(), static_cast<int>(def.Columns.size()));
  }
  // In Spanish every title differs from the English one, on the ribbon too. English is restored
  // afterwards.
  SetLanguage(kLangSpanish);
  window.ApplyCaptions();
  for (const TReportDef& def : ReportDefs()) {
    SCOPED_TRACE(def.CommandName);
    const QString title = ReportTitle(def);
    EXPECT_FALSE(title.isEmpty());
    EXPECT_NE(title, QLatin1String(def.Title));
    if (def.OnRibbon)
      EXPECT_NE(window.Ribbon()->Caption(QStringLiteral("bar") + ReportActionName(def).chopped(6)),
                QLatin1String(def.Title));
  }
  SetLanguage(kLangEnglish);
}

// A chart is made when its section first shows (most sections never show in a
// session), and then draws what a search found before.
TEST_P(ReportSectionTest, TheChartIsMadeWhenTheSectionFirstShows) {
  BuildHotel();
  auto form = std::make_unique<TDailySaleReportSectionForm>();
  // Before the first show there is no chart, and the search runs before one exists.
  EXPECT_EQ(form->Chart(), nullptr);
  Child<TDateField>(form.get(), "edtFrom")->SetDate(Day("2009-05-01"));
  Child<TDateField>(form.get(), "edtTo")->SetDate(Day("2009-05-31"));
  form->Search();
  form->resize(1000, 640);
  form->show();
  // Showing the form makes the chart, which draws what the earlier search found: 750.5, 200 and
  // 1000.
  ASSERT_NE(form->Chart(), nullptr);
  EXPECT_EQ(form->Chart()->Values(), QList<double>({750.5, 200, 1000}));
  EXPECT_EQ(form->Chart()->chart()->title(), u"Daily Sale Report"_s);
  EXPECT_EQ(form->findChildren<TReportChartView*>().size(), 1);
  // Hiding and showing again must not make a second chart.
  form->hide();
  form->show();
  EXPECT_EQ(form->findChildren<TReportChartView*>().size(), 1);  // made once
}

// The sales chart marks its amounts as the lists show them, each mark once, also on an
// empty period; sorting the grid by a column leaves the chart in date order.
TEST_P(ReportSectionTest, SalesChartMarksAmountsOnceAndTheGridSortsApartFromIt) {
  BuildHotel();
  auto form = Open<TDailySaleReportSectionForm>();
  auto* chart = form->findChild<QChartView*>(u"chtReport"_s);
  ASSERT_NE(chart, nullptr);
  // Reads an axis's labels, whether it is a category axis or a bar category axis. Any other axis
  // gives no labels.
  const auto axisLabels = [chart](Qt::Orientation orientation) {
    const QList<QAbstractAxis*> axes = chart->chart()->axes(orientation);
    if (auto* category = qobject_cast<QCategoryAxis*>(axes.value(0))) return category->categoriesLabels();
    if (auto* bars = qobject_cast<QBarCategoryAxis*>(axes.value(0))) return bars->categories();
    return QStringList();
  };
  // Types both dates and presses Search, as a user would.
  const auto search = [&](const char* from, const char* to) {
    TypeDate(Child<QWidget>(form.get(), "edtFrom"), from);
    TypeDate(Child<QWidget>(form.get(), "edtTo"), to);
    QTest::mouseClick(Child<QPushButton>(form.get(), "btnSearch"), Qt::LeftButton);
  };
  search("2009-05-01", "2009-05-31");
  // Vertical marks run in steps of $250 from $0 to $1,250, each mark once. Horizontal marks are
  // the days of the month of each sale.
  EXPECT_EQ(axisLabels(Qt::Vertical), QStringList({u"$0"_s, u"$250"_s, u"$500"_s, u"$750"_s, u"$1,000"_s, u"$1,250"_s}));
  EXPECT_EQ(axisLabels(Qt::Horizontal), QStringList({u"01"_s, u"02"_s, u"31"_s}));

  QTableView* grid = form->Grid();
  const int total = 2;
  // Column 2 is the total. The click lands in the middle of its header section and sorts by it.
  ASSERT_EQ(grid->model()->headerData(total, Qt::Horizontal, kColumnNameRole).toString(), u"colTotal"_s);
  QHeaderView* header = grid->horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(total) + header->sectionSize(total) / 2, header->height() / 2));
  // Sorted by total, rising: 200, 750.50, 1000. The chart's days stay 01, 02, 31, and the footer
  // sum does not change.
  EXPECT_EQ(GridRows(grid),
            Rows({{u"2009-05-02"_s, u"1"_s, u"$200.00"_s}, {u"2009-05-01"_s, u"2"_s, u"$750.50"_s}, {u"2009-05-31"_s, u"1"_s, u"$1,000.00"_s}}));
  EXPECT_EQ(axisLabels(Qt::Horizontal), QStringList({u"01"_s, u"02"_s, u"31"_s}));
  EXPECT_EQ(GridFooter(grid)->ItemText(u"colTotal"_s), u"$1,950.50"_s);

  search("1999-01-01", "1999-01-01");  // nothing sold
  // With no sales the vertical axis still has two marks, $0 and $1.
  EXPECT_EQ(axisLabels(Qt::Vertical), QStringList({u"$0"_s, u"$1"_s}));
}

// Export is reached from the keyboard: Shift+F10 on the report grid opens its menu.
TEST_P(ReportSectionTest, ShiftF10OnTheGridOffersExport) {
  // Installs the context-menu keys on the application before the form is made.
  InstallContextMenuKeys(qApp);
  BuildHotel();
  auto form = Open<TDailySaleReportSectionForm>();
  QApplication::setActiveWindow(form.get());
  form->Grid()->setFocus();
  QStringList offered;
  // After 50 ms the timer reads the names of the open popup menu's actions and closes it. If no
  // popup is open, it records nothing.
  QTimer::singleShot(50, [&offered] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions()) offered << action->objectName();
    menu->close();
  });
  QTest::keyClick(form->Grid(), Qt::Key_F10, Qt::ShiftModifier);
  // The menu must offer export and nothing else.
  EXPECT_EQ(offered, QStringList({u"ExportExcelAction"_s}));
}

}  // namespace

// A report searched again for the same period shows the rows it read, without reading,
// while nothing was stored since; a change stored here or at another desk, another
// period or a read that failed makes it read. On both engines.
class ReportAgainTest : public ReportSectionTest {};
VELMORA_ON_BOTH_ENGINES(ReportAgainTest);

TEST_P(ReportAgainTest, ASearchAgainReadsOnlyWhenSomethingWasStoredOrTheQuestionChanged) {
  BuildHotel();
  int reads = 0;
  bool failNext = false;
  // Counts only first-row reads of statements that contain "From Reservation". When failNext is
  // set, it makes one of them fail and clears the flag.
  TConnection::SetReadFaultHook([&](const QString& statement, int row) {
    if (row != 0 || !statement.contains(QLatin1String("From Reservation"))) return false;
    ++reads;
    const bool fail = failNext;
    failNext = false;
    return fail;
  });
  auto form = Open<TDailySaleReportSectionForm>();
  TypeDate(Child<QWidget>(form.get(), "edtFrom"), "2009-05-01");
  TypeDate(Child<QWidget>(form.get(), "edtTo"), "2009-05-31");
  form->Search();
  // The first search reads once and shows May's three sale days.
  ASSERT_EQ(reads, 1);
  ASSERT_EQ(form->Grid()->model()->rowCount(), 3);

  // A second connection to the same database moves R7's build time from 05-02 to 05-03, as another
  // desk would, outside this FrameManager.
  const auto storeElsewhere = [&] {
    TConnection other;
    other.Open(Db.Location());
    TQuery query(&other);
    query.SetSQL(QStringLiteral("Update Reservation Set BuildTime = '2009-05-03 10:00:00' "
                                "Where BuildTime = '2009-05-02 10:00:00'"));
    query.ExecSQL();
  };
  struct TCase {
    const char* Name;
    std::function<void()> Before;
    int Reads;
    QStringList Days;
  };
  // Cases run in order, each from the grid the one before left. The other desk's change turns
  // 05-02 into 05-03. Narrowing To to 05-30 drops 05-31. This desk's change moves 05-03 to 05-04.
  // After the failed read, a search reads again though nothing was stored.
  const TCase cases[] = {
      {"nothing stored", [] {}, 0, {u"2009-05-01"_s, u"2009-05-02"_s, u"2009-05-31"_s}},
      {"another desk stored a change", storeElsewhere, 1, {u"2009-05-01"_s, u"2009-05-03"_s, u"2009-05-31"_s}},
      {"nothing stored since", [] {}, 0, {u"2009-05-01"_s, u"2009-05-03"_s, u"2009-05-31"_s}},
      {"another period", [&] { TypeDate(Child<QWidget>(form.get(), "edtTo"), "2009-05-30"); }, 1,
       {u"2009-05-01"_s, u"2009-05-03"_s}},
      {"this desk stored a change",
       [&] {
         ASSERT_TRUE(FrameManager->ExecQuery(QStringLiteral(
             "Update Reservation Set BuildTime = '2009-05-04 10:00:00' Where BuildTime = '2009-05-03 10:00:00'")));
       },
       1, {u"2009-05-01"_s, u"2009-05-04"_s}},
      {"the read fails",
       [&] {
         // An update that changes no value still counts as stored, so the next search reads. That
         // read is made to fail, and the grid empties.
         ASSERT_TRUE(FrameManager->ExecQuery(QStringLiteral("Update Room Set Name = Name")));
         failNext = true;
       },
       1, {}},
      {"after a failed read", [] {}, 1, {u"2009-05-01"_s, u"2009-05-04"_s}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Before();
    // reads and Messages are reset after the case's step, so only the search itself is counted.
    reads = 0;
    Messages.clear();
    form->Search();
    EXPECT_EQ(reads, c.Reads);
    QStringList days;
    // Each row is named by its first cell, the sale day.
    for (const QStringList& row : GridRows(form->Grid())) days << row.first();
    EXPECT_EQ(days, c.Days);
  }
  // The hook captures this test's locals, so it is cleared before they go.
  TConnection::SetReadFaultHook({});
}
