// Booking pickers: the availability search over a small hotel, the room picker, the
// service and payment line dialogs, the service picker and the guest picker.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QCheckBox>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QPointer>
#include <QDateTime>
#include <functional>
#include <memory>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/ListDataSource.h"
#include "model/RatePlanSearchDSClasses.h"
#include "model/RoomSelectDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/framework/GridUtils.h"
#include "model/GuestDSClasses.h"
#include "model/LookupDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/ServiceDSClasses.h"
#include "model/MoneyUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/TaxRatioDSClasses.h"
#include "ui/guests/ServiceEditFrm.h"
#include "ui/reservations/GuestSelectFrm.h"
#include "ui/reservations/ReservationEditFrm.h"
#include "ui/rooms/RatePlanEditFrm.h"
#include "ui/settings/TaxRatioEditFrm.h"
#include "ui/reservations/ReservationPaymentEditFrm.h"
#include "ui/reservations/ReservationServiceEditFrm.h"
#include "ui/reservations/RoomSelectFrm.h"
#include "ui/reservations/ServiceSelectFrm.h"

using namespace Qt::StringLiterals;

// gtest picks these overloads up when it prints a QString or QStringList in a failed EXPECT_EQ, so
// the message shows the text in quotes rather than the object's bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// The entries are joined with " | " because the lines compared here are tab-separated, and a tab
// inside an entry would otherwise blur where one entry ends and the next starts.
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace {

// The first night every case counts from.
const QDate kDay0(2030, 3, 10);
// n may be negative or run past the month: Day(-1) is the night before check-in in the case of a
// stay that ends on check-in.
QDate Day(int n) { return kDay0.addDays(n); }


// Fires a one-shot timer's timeout now, as the event loop would once it ran out.
void Fire(QTimer* timer) {
  // ASSERT in a void helper returns only from Fire, not from the test. A stopped timer here means
  // the search already ran or was never started, and the case would then test nothing.
  ASSERT_TRUE(timer->isActive());
  // Emitting the signal by name runs the connected slots synchronously, so the search has finished
  // when Fire returns, without waiting out the interval.
  QMetaObject::invokeMethod(timer, "timeout");
}

// Answers a modal dialog the code under test opens with steps; a dialog the steps
// left open is a failure and is closed, so that a broken answer cannot hang the run.
void Answer(const char* formName, std::function<void(QWidget*)> steps) {
  // The steps must be registered before the code under test calls exec, because exec blocks the
  // test until the dialog closes. The dialog is recognised by the object name passed in.
  WhenModalOpens(QString::fromLatin1(formName), [steps](QWidget* dialog) {
    dialog->activateWindow();
    // EXPECT rather than ASSERT, so that the steps still run, and the dialog still gets closed,
    // when activation times out.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    steps(dialog);
    // A widget that is not a QDialog casts to null and skips the check. A hidden dialog has
    // already been answered by the steps.
    if (auto* open = qobject_cast<QDialog*>(dialog); open && open->isVisible()) {
      ADD_FAILURE() << "the dialog was left open";
      // reject ends the nested exec loop, so the call that opened the dialog returns false and the
      // test goes on.
      open->reject();
    }
  });
}

// Shows a dialog made by a test and waits (a bounded while) until it is the active
// window, so that its shortcuts and focus work as for a user.
void ShowActive(QWidget* form) {
  // The order matters: the window must be shown before it can be activated, and the wait is
  // bounded, so a window manager that refuses focus fails the expectation rather than hanging the
  // run.
  form->show();
  form->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(form));
}

// In a picker opened by the code under test: runs the waiting search now, as the
// timer would (it may already have run out on a slow machine).
void SearchNow(QWidget* picker) {
  // Dialogs opened through Execute give the test no pointer to the form, only the widget passed to
  // the answer, so the timer is found by its object name.
  auto* timer = picker->findChild<QTimer*>(QStringLiteral("SearchTimer"));
  ASSERT_NE(timer, nullptr);
  // An inactive timer has already run out and its search has been done. Nothing is triggered
  // twice.
  if (timer->isActive()) QMetaObject::invokeMethod(timer, "timeout");
}

// Clicks the centre of the row's first cell. The row must lie inside the viewport, since
// visualRect of a scrolled-out row gives a point the click would miss.
void ClickRow(QTableView* grid, int row, bool twice = false) {
  const QRect cell = grid->visualRect(grid->model()->index(row, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  // With twice, the single click selects the row first and the double click then chooses it, as a
  // user's double click would.
  if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// ---------------------------------------------------------------- the hotel

struct TNight {
  // Room and RoomType hold the IDs stored on the occupation row. The type may differ from the
  // room's current type, as one case needs.
  const char* Room;
  const char* RoomType;
  const char* Reservation;
  // Day counts nights from kDay0 through Day(), so -1 is the night before the first one.
  int Day;
  // 1 marks the occupation deleted. The cases expect such a night not to block the room.
  int IsDelete = 0;
};

// A small hotel: doubles 101 and 102 (type holds 2 adults, 1 child, 1 infant; the
// rooms' own copies of the capacities deliberately disagree with it), a suite 201
// (4/2/1), a deleted double 103 and room 301 of a deleted type. Rates over days 0..9:
// the doubles' "Early" 70.50 and "Rack" 80.00 (100.00 on day 1, stored as 99.999), a
// "Closed" rate marked not available, the suite's "Suite Rack" 150.00 without day 2,
// and the deleted type's rate.
// On each engine: the availability statements are rewritten for the server.
class HotelTest : public ::testing::TestWithParam<TTestEngine> {
 protected:
  // Types are added before rooms because AddRoom copies the type's name with a subselect. Rack
  // ("{R-B}") is inserted before Early ("{R-A}"), so the Early-first order of the expected offers
  // cannot come from insertion order.
  void SetUp() override {
    AddType("{T-D}", "Double", 2, 1, 1);
    AddType("{T-S}", "Suite", 4, 2, 1);
    // The deleted type holds 9 of everyone, so only its deletion keeps room 301 out of every
    // search, even for the largest party.
    AddType("{T-X}", "Old", 9, 9, 9, 1);
    // Room 101's own adult count of 9 is more than its type's 2: the three-adult case offers no
    // double, so the type's limit is the one applied. Above 2 adults, AddRoom also stores King
    // beds, which the picker shows.
    AddRoom("{ROOM-101}", "101", "{T-D}", 9);
    AddRoom("{ROOM-102}", "102", "{T-D}", 1);
    // Deleted, with an own count that fits two adults, so only the IsDelete flag keeps 103 out of
    // the free-hotel case.
    AddRoom("{ROOM-103}", "103", "{T-D}", 2, 1);
    AddRoom("{ROOM-201}", "201", "{T-S}", 4);
    AddRoom("{ROOM-301}", "301", "{T-X}", 9);
    // Night 1 is stored as 99.999. Every search over it expects 100.00, so the amount is rounded
    // to the cent when offered.
    AddRate("{R-B}", "{T-D}", "Rack", 1, 80.0, {{1, 99.999}});
    AddRate("{R-A}", "{T-D}", "Early", 1, 70.5);
    // Status 0 is the rate the cases expect never to be offered, though its plan covers every
    // night.
    AddRate("{R-D}", "{T-D}", "Closed", 0, 10.0);
    // skipDay 2 leaves the suite without a plan row for night 2, so any stay covering that night
    // drops the suite. In the case of days 1..4, nights 1, 2 and 3, only the doubles remain.
    AddRate("{R-C}", "{T-S}", "Suite Rack", 1, 150.0, {}, 2);
    AddRate("{R-X}", "{T-X}", "Old Rack", 1, 5.0);
  }

  // The failing statement is printed. ASSERT returns only from Exec, so the calling helper goes on
  // with the next insert.
  void Exec(const QString& statement) { ASSERT_TRUE(FrameManager->ExecQuery(statement)) << statement.toStdString(); }
  void AddType(const char* id, const char* name, int adults, int children, int infants, int isDelete = 0) {
    Exec(FormatSQL("Insert Into RoomType(ID, Name, Code, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, "
                   "CanSmoking, IsDelete) Values(%s, %s, '', %d, %d, %d, '', '', 0, %d)",
                   {QuotedStr(QString::fromUtf8(id)), QuotedStr(QString::fromUtf8(name)), adults, children, infants, isDelete}));
  }
  // The room's name is also stored as RoomNo, and its child and infant counts are 0. The
  // two-children case still offers the suite, so these zeros do not limit the search.
  void AddRoom(const char* id, const char* name, const char* typeID, int ownAdults, int isDelete = 0) {
    Exec(FormatSQL("Insert Into Room(ID, Name, Code, RoomNo, RoomTypeID, RoomType, AdultNum, ChildNum, InfantNum, "
                   "BedTypeID, BedType, CanSmoking, IsDelete) Values(%s, %s, '', %s, %s, "
                   "(Select Name From RoomType Where ID = %s), %d, 0, 0, '', %s, 0, %d)",
                   {QuotedStr(QString::fromUtf8(id)), QuotedStr(QString::fromUtf8(name)), QuotedStr(QString::fromUtf8(name)), QuotedStr(QString::fromUtf8(typeID)), QuotedStr(QString::fromUtf8(typeID)), ownAdults,
                    QuotedStr(ownAdults > 2 ? u"King"_s : u"Twin"_s), isDelete}));
  }
  // A rate priced amount on days 0..9, except the days in other and without skipDay.
  void AddRate(const char* id, const char* typeID, const char* name, int status, double amount,
               std::vector<std::pair<int, double>> other = {}, int skipDay = -1) {
    // One RoomRate row, then one RatePlan row per night. Plan rows repeat the type ID and rate
    // name.
    Exec(FormatSQL("Insert Into RoomRate(ID, RoomTypeID, RoomType, Name, RateTypeID, RateType, Status, IsDelete) "
                   "Values(%s, %s, '', %s, '', '', %d, 0)",
                   {QuotedStr(QString::fromUtf8(id)), QuotedStr(QString::fromUtf8(typeID)), QuotedStr(QString::fromUtf8(name)), status}));
    // Days 0..9 inclusive give ten plan rows per rate, less the skipped day. A stay needing night
    // 10 or later finds no plan, as the case for days 8..12 expects.
    for (int day = 0; day <= 9; ++day) {
      if (day == skipDay) continue;
      // The loop keeps the last matching entry of other, so a later override of the same day wins.
      // For {1, 99.999}: day 1 gets 99.999, every other day amount.
      double rate = amount;
      for (const auto& [otherDay, otherRate] : other)
        if (otherDay == day) rate = otherRate;
      // Written with full precision, as an old plan row might hold it.
      Exec(FormatSQL("Insert Into RatePlan(RoomRateID, RateDate, Rate, RoomTypeID, RoomRate) Values(%s, %s, %s, %s, %s)",
                     {QuotedStr(QString::fromUtf8(id)), QuotedStr(DateToStr(Day(day))), QString::number(rate, 'f', 3), QuotedStr(QString::fromUtf8(typeID)),
                      QuotedStr(QString::fromUtf8(name))}));
    }
  }
  // IDs run "{N-1}", "{N-2}" and so on. The counter is never reset, so the IDs stay distinct
  // across the cases of one test even though each case deletes the table first.
  void AddNight(const TNight& night) {
    Exec(FormatSQL("Insert Into RoomOccupation(ID, RoomID, RoomTypeID, ReservationID, ReservationStatus, GuestID, "
                   "GuestName, OccupationDate, Rate, IsDelete) Values(%s, %s, %s, %s, 1, '', '', %s, 80.00, %d)",
                   {QuotedStr(QStringLiteral("{N-%1}").arg(++FNights)), QuotedStr(QString::fromUtf8(night.Room)), QuotedStr(QString::fromUtf8(night.RoomType)),
                    QuotedStr(QString::fromUtf8(night.Reservation)), QuotedStr(DateToStr(Day(night.Day))), night.IsDelete}));
  }

  // Built in the fixture's constructor from the engine parameter, before SetUp inserts anything,
  // and destroyed with the fixture after each test.
  TTestDatabase Db{GetParam()};

 private:
  // Counts the nights added so far by AddNight.
  int FNights = 0;
};
VELMORA_ON_BOTH_ENGINES(HotelTest);

// One line per offer: room, rate and the nightly amounts, tab-separated.
QStringList Lines(const TRoomSelectList& list) {
  // Rates() gives each night's amount already as text with two decimals, so the lines can be
  // compared as strings.
  QStringList lines;
  for (const auto& offer : list)
    lines << (QStringList{offer->RoomName(), offer->RoomRate()} + offer->Rates()).join(u'\t');
  return lines;
}

QStringList Offers(std::initializer_list<const char*> lines) {
  QStringList result;
  for (const char* line : lines) result << QString::fromUtf8(line);
  return result;
}

// ---------------------------------------------------------------- availability

TEST_P(HotelTest, AvailabilitySearchOffersFreeRoomsWithTheRatesCoveringEveryNight) {
  // Five offers of two nights each, for check-in day 0 and check-out day 2. The second amount of
  // each Rack is night 1's stored 99.999.
  const QStringList allFree = Offers({"101\tEarly\t70.50\t70.50", "101\tRack\t80.00\t100.00",
                                      "102\tEarly\t70.50\t70.50", "102\tRack\t80.00\t100.00",
                                      "201\tSuite Rack\t150.00\t150.00"});
  // mid(2) drops the first two entries, which are room 101's two offers.
  const QStringList without101 = allFree.mid(2);
  const struct {
    const char* Name;
    int In, Out, Adults, Children, Infants;
    const char* Reservation;
    std::vector<TNight> Nights;
    QStringList Expected;
  } cases[] = {
      // Also: not the deleted room, not the deleted type's room, not the rate marked
      // not available; 99.999 is offered as 100.00; a room's rates by rate ID.
      {"free hotel, two adults", 0, 2, 2, 0, 0, "", {}, allFree},
      {"three adults: the type's limits count, not the room's own copy", 0, 2, 3, 0, 0, "", {},
       Offers({"201\tSuite Rack\t150.00\t150.00"})},
      {"two children", 0, 2, 1, 2, 0, "", {}, Offers({"201\tSuite Rack\t150.00\t150.00"})},
      {"two infants: no type holds them", 0, 2, 1, 0, 2, "", {}, {}},
      {"more adults than any type holds", 0, 2, 5, 0, 0, "", {}, {}},
      {"a plan lacking one night is not offered", 1, 4, 2, 0, 0, "", {},
       Offers({"101\tEarly\t70.50\t70.50\t70.50", "101\tRack\t100.00\t80.00\t80.00",
               "102\tEarly\t70.50\t70.50\t70.50", "102\tRack\t100.00\t80.00\t80.00"})},
      {"nights beyond every plan", 8, 12, 1, 0, 0, "", {}, {}},
      {"check-out on check-in: no night", 2, 2, 1, 0, 0, "", {}, {}},
      {"check-out before check-in", 3, 1, 1, 0, 0, "", {}, {}},
      {"booked on the check-in night", 0, 2, 2, 0, 0, "", {{"{ROOM-101}", "{T-D}", "{RES-1}", 0}}, without101},
      {"booked on the last night", 0, 2, 2, 0, 0, "", {{"{ROOM-101}", "{T-D}", "{RES-1}", 1}}, without101},
      {"other stays end on check-in and start on check-out", 0, 2, 2, 0, 0, "",
       {{"{ROOM-101}", "{T-D}", "{RES-1}", -1}, {"{ROOM-101}", "{T-D}", "{RES-2}", 2}}, allFree},
      {"cancelled, no-show and deleted nights do not block", 0, 2, 2, 0, 0, "",
       {{"{ROOM-101}", "{T-D}", "{RES-1}", 0, 1}, {"{ROOM-101}", "{T-D}", "{RES-2}", 1, 1}}, allFree},
      {"the edited reservation's own nights do not block its room", 0, 2, 2, 0, 0, "{RES-1}",
       {{"{ROOM-101}", "{T-D}", "{RES-1}", 0}, {"{ROOM-101}", "{T-D}", "{RES-1}", 1}}, allFree},
      {"another reservation's nights still block while one is edited", 0, 2, 2, 0, 0, "{RES-2}",
       {{"{ROOM-101}", "{T-D}", "{RES-1}", 1}}, without101},
      {"a night stored under the room's former type still blocks it", 0, 2, 2, 0, 0, "",
       {{"{ROOM-101}", "{T-X}", "{RES-1}", 1}}, without101},
      {"a night stored under a type that does not hold the party still blocks", 0, 2, 3, 0, 0, "",
       {{"{ROOM-201}", "{T-D}", "{RES-1}", 0}}, {}},
  };
  // The rooms and rates from SetUp stay for every case. Only the occupations change between cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clearing the occupations first keeps one case's booked nights from blocking the rooms of the
    // next.
    Exec(u"Delete From RoomOccupation"_s);
    for (const TNight& night : c.Nights) AddNight(night);
    TRoomSelectList list;
    // If the search only appended its results, this default row would show up in Lines(list) and
    // fail the comparison.
    list.Add(new TRoomSelect);  // a stale row that the search must clear
    // Check-out is exclusive, so In 0 and Out 2 search nights 0 and 1. With In equal to or after
    // Out, no night is searched and the list comes back empty, yet the call still returns true.
    EXPECT_TRUE(FrameManager->SearchAvailableRooms(list, c.Adults, c.Children, c.Infants, Day(c.In), Day(c.Out),
                                                   QString::fromUtf8(c.Reservation)));
    // For "booked on the last night", night 1 of 101 is occupied, so the expected list is
    // without101. A night on Day(-1) or Day(2) lies outside nights 0 and 1 and blocks nothing.
    EXPECT_EQ(Lines(list), c.Expected);
  }
}

TEST_P(HotelTest, AnOfferCarriesTheRoomTheStayAndThePartySearchedFor) {
  // One adult, one child and one infant fits both the doubles (2/1/1) and the suite.
  TRoomSelectList list;
  EXPECT_TRUE(FrameManager->SearchAvailableRooms(list, 1, 1, 1, Day(0), Day(2), QString()));
  ASSERT_EQ(list.Count(), 5);
  // Offers come in the order of allFree, so index 1 is room 101 at Rack.
  const TRoomSelect& offer = *list[1];
  EXPECT_EQ(offer.RoomID(), u"{ROOM-101}"_s);
  EXPECT_EQ(offer.RoomTypeID(), u"{T-D}"_s);
  EXPECT_EQ(offer.CheckIn(), Day(0));
  EXPECT_EQ(offer.CheckOut(), Day(2));
  EXPECT_EQ(offer.AdultNum(), 1);
  EXPECT_EQ(offer.ChildNum(), 1);
  EXPECT_EQ(offer.InfantNum(), 1);
  // Nightly amounts as numbers: night 1's 99.999 comes back as 100.0, matching the rounded text.
  EXPECT_EQ(offer.NightlyRates(), (std::vector<double>{80.0, 100.0}));
  // A copy owns its own nights.
  TRoomSelect copy;
  // After Clear the list no longer holds the offer. Reading the copy's rates afterwards checks
  // that Assign gave the copy nights of its own rather than a reference into the offer.
  copy.Assign(offer);
  list.Clear();
  EXPECT_EQ(copy.Rates(), QStringList({u"80.00"_s, u"100.00"_s}));
}

TEST(RatePlanSearchList, CopyByRoomTypeReplacesTheTargetWithCopiesInOrder) {
  TRatePlanSearchList searches;
  // Rates A and C have type T1 and B has T2, so copying T1 should yield A then C, in the source's
  // order.
  for (const auto& [rate, type] : {std::pair{"A", "T1"}, {"B", "T2"}, {"C", "T1"}}) {
    auto* search = new TRatePlanSearch;
    search->SetRoomRateID(QString::fromUtf8(rate));
    search->SetRoomTypeID(QString::fromUtf8(type));
    search->AddRate(u"1.00"_s);
    searches.Add(search);
  }
  TRatePlanSearchList target;
  // A default row put in first: a count of 2 rather than 3 shows the copy replaced the target's
  // rows.
  target.Add(new TRatePlanSearch);
  searches.CopyByRoomType(&target, u"T1"_s);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target[0]->RoomRateID(), u"A"_s);
  EXPECT_EQ(target[1]->RoomRateID(), u"C"_s);
  // Adding a rate to the copy must leave the source's one rate alone, which shows the copies are
  // separate objects.
  target[0]->AddRate(u"2.00"_s);
  EXPECT_EQ(searches[0]->Rates().size(), 1);
}

TEST(RoomSelectModel, NightColumnsShowTheAmountsAsMoneyAndNothingPastTheRowsNights) {
  // The night cells are formatted with this money format: 1234.50 shows as "$1,234.50", with the
  // thousands grouping.
  SetMoneyFormat(BuildMoneyFormat(u"$"_s));
  TRoomSelectList list;
  auto* offer = new TRoomSelect;
  offer->SetRoomName(u"101"_s);
  offer->SetRoomType(u"Double"_s);
  offer->SetBedType(u"Queen"_s);
  offer->SetRoomRate(u"Rack"_s);
  offer->SetRates({u"1234.50"_s, u"80.00"_s});
  list.Add(offer);
  TRoomSelectDataSource model(&list);
  // Without nights the model has four fixed columns: room, type, beds and rate.
  EXPECT_EQ(model.columnCount(), 4);
  // Three night columns follow at 4, 5 and 6, headed by their dates. The offer holds only two
  // rates, so the third night's cell has no data.
  model.SetNights(kDay0, 3);
  ASSERT_EQ(model.columnCount(), 7);
  EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), u"2030-03-10"_s);
  EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), u"2030-03-12"_s);
  const char* cells[] = {"101", "Double", "Queen", "Rack", "$1,234.50", "$80.00"};
  for (int column = 0; column < 6; ++column) EXPECT_EQ(model.index(0, column).data().toString(), QString::fromUtf8(cells[column]));
  EXPECT_FALSE(model.index(0, 6).data().isValid());
  EXPECT_EQ(model.index(0, 4).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
  // A negative night count is taken as no nights, back to the four fixed columns.
  model.SetNights(kDay0, -2);
  EXPECT_EQ(model.columnCount(), 4);
}

// ---------------------------------------------------------------- room picker

class RoomPickerTest : public HotelTest {
 protected:
  void TearDown() override { DropUnusedAnswers(); }
  // The grid is found by its object name "grdRoom".
  static QTableView* Grid(QWidget* form) { return Child<QTableView>(form, "grdRoom"); }
  // Reads the display text of every cell in column order, night columns included, so amounts come
  // back formatted with the money sign.
  static QStringList Rows(QWidget* form) {
    QStringList rows;
    const QAbstractItemModel* model = Grid(form)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < model->columnCount(); ++column) cells << model->index(row, column).data().toString();
      rows << cells.join(u'\t');
    }
    return rows;
  }
  // -1 when no row is selected, otherwise the first selected row.
  static int SelectedRow(QWidget* form) {
    const QModelIndexList rows = Grid(form)->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
  }
};
// The picker on the embedded file (its statements run on both engines above).
INSTANTIATE_TEST_SUITE_P(File, RoomPickerTest, ::testing::Values(TTestEngine::SQLite), TTestEngineName());

TEST_P(RoomPickerTest, SearchesWhenTheWaitRunsOutWithAColumnPerNight) {
  // Arguments in order: adults, children, the reservation being edited, infants, check-out and
  // check-in. This opens two adults for nights 0 and 1.
  TRoomSelectForm form(2, 0, QString(), 0, Day(2), Day(0));
  ShowActive(&form);
  EXPECT_EQ(form.windowTitle(), u"Select a room"_s);
  EXPECT_EQ(Child<TDateField>(&form, "edtCheckIn")->Date(), Day(0));
  EXPECT_EQ(Child<TDateField>(&form, "edtCheckOut")->Date(), Day(2));
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNum")->value(), 2);
  QTimer* timer = form.SearchTimer();
  // Opening starts a single-shot wait of 600 ms. Until it runs out the grid is empty and OK stays
  // off.
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(timer->interval(), 600);
  EXPECT_EQ(Grid(&form)->model()->rowCount(), 0);
  EXPECT_FALSE(Child<QPushButton>(&form, "btnOK")->isEnabled());

  // Fire runs the search synchronously, so the rows and the selection below are already there.
  Fire(timer);
  EXPECT_FALSE(timer->isActive());
  // Each room with its type and beds, from the room's own record.
  EXPECT_EQ(Rows(&form), Offers({"101\tDouble\tKing\tEarly\t$70.50\t$70.50",
                                 "101\tDouble\tKing\tRack\t$80.00\t$100.00",
                                 "102\tDouble\tTwin\tEarly\t$70.50\t$70.50",
                                 "102\tDouble\tTwin\tRack\t$80.00\t$100.00",
                                 "201\tSuite\tKing\tSuite Rack\t$150.00\t$150.00"}));
  const QAbstractItemModel* model = Grid(&form)->model();
  const char* captions[] = {"Room", "Room Type", "Beds", "Rate", "2030-03-10", "2030-03-11"};
  for (int column = 0; column < 6; ++column)
    EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), QString::fromUtf8(captions[column]));
  // The search selects the first row, which is what turns OK on. The footer counts the rows shown.
  EXPECT_EQ(SelectedRow(&form), 0);
  EXPECT_TRUE(Child<QPushButton>(&form, "btnOK")->isEnabled());
  EXPECT_EQ(GridFooter(Grid(&form))->ItemText(0), u"5 Record(s)"_s);

  // A longer stay grows the night columns, a stay without nights shows none and
  // offers nothing, so OK is off.
  Child<TDateField>(&form, "edtCheckOut")->SetDate(Day(5));
  // F5 searches at once, without waiting out the timer restarted by the new date. Days 0..5 are
  // five nights, so 4 + 5 = 9 columns, and only the four double offers remain, since the suite has
  // no plan for night 2.
  QTest::keyClick(&form, Qt::Key_F5);
  EXPECT_EQ(model->columnCount(), 9);
  EXPECT_EQ(model->headerData(8, Qt::Horizontal).toString(), u"2030-03-14"_s);
  EXPECT_EQ(model->rowCount(), 4);
  // Check-out on the check-in day gives zero nights: no night columns and no offers.
  Child<TDateField>(&form, "edtCheckOut")->SetDate(Day(0));
  form.Search();
  EXPECT_EQ(model->columnCount(), 4);
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_EQ(GridFooter(Grid(&form))->ItemText(0), u"0 Record(s)"_s);
  EXPECT_FALSE(Child<QPushButton>(&form, "btnOK")->isEnabled());
  EXPECT_EQ(form.SelectedRoom(), nullptr);
}

// One row per room: each room once at its cheapest stay, "+" and "-" step through its
// other rates in place, and OK takes the rate shown.
TEST_P(RoomPickerTest, OneRowPerRoomShowsTheCheapestRateAndTheOthersOneKeyAway) {
  // Web's ID "{R-Z}" sorts after the others, so putting it first can only come from its amount.
  AddRate("{R-Z}", "{T-D}", "Web", 1, 60.0);  // cheapest, though searched last
  TRoomSelectForm form(2, 0, QString(), 0, Day(2), Day(0));
  ShowActive(&form);
  Fire(form.SearchTimer());
  auto* oneRow = Child<QCheckBox>(&form, "chkOneRow");
  // Clicking six pixels from the left edge hits the check box's indicator.
  QTest::mouseClick(oneRow, Qt::LeftButton, {}, QPoint(6, oneRow->height() / 2));
  ASSERT_TRUE(oneRow->isChecked());
  // Each room once, at its cheapest stay: Web for the doubles. The suite has only Suite Rack.
  EXPECT_EQ(Rows(&form), QStringList({u"101\tDouble\tKing\tWeb\t$60.00\t$60.00"_s,
                                      u"102\tDouble\tTwin\tWeb\t$60.00\t$60.00"_s,
                                      u"201\tSuite\tKing\tSuite Rack\t$150.00\t$150.00"_s}));
  QTableView* grid = Grid(&form);
  // Each step clicks the row, presses the key and expects the rate then shown. Plus runs Web,
  // Early, Rack and back to Web; minus steps back to Rack.
  const struct {
    int Row;
    Qt::Key Key;
    const char* Rate;  // shown in the row afterwards
  } steps[] = {
      {1, Qt::Key_Plus, "Early"},  {1, Qt::Key_Plus, "Rack"},       {1, Qt::Key_Plus, "Web"},  // round again
      {1, Qt::Key_Minus, "Rack"},  {2, Qt::Key_Plus, "Suite Rack"},  // a room with one rate stays
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Rate);
    // The click selects the row first, so the key acts on that row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(step.Row, 0)).center());
    QTest::keyClick(grid, step.Key);
    EXPECT_EQ(grid->model()->index(step.Row, 3).data().toString(), QString::fromUtf8(step.Rate));
    EXPECT_EQ(SelectedRow(&form), step.Row) << "the row keeps the focus";
  }
  // Stepping through the rates replaces the row in place and never adds a row.
  EXPECT_EQ(grid->model()->rowCount(), 3);
  // OK hands over the rate shown on the selected row.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
  ASSERT_NE(form.SelectedRoom(), nullptr);
  EXPECT_EQ(form.SelectedRoom()->RoomName(), u"102"_s);
  EXPECT_EQ(form.SelectedRoom()->RoomRate(), u"Rack"_s);
  EXPECT_EQ(form.SelectedRoom()->Rates(), QStringList({u"80.00"_s, u"100.00"_s}));
  // Unticked, every offer is listed again.
  QTest::mouseClick(oneRow, Qt::LeftButton, {}, QPoint(6, oneRow->height() / 2));
  EXPECT_EQ(grid->model()->rowCount(), 7);
}

// Every rate listed: the rooms keep the search's order and each room's rates run from
// the cheapest stay up, so the first row, which Enter takes at once, is the first free
// room at its cheapest rate, whatever the rates' identifiers.
TEST_P(RoomPickerTest, EachRoomsCheapestRateComesFirstAndEnterTakesIt) {
  AddRate("{R-Z}", "{T-D}", "Web", 1, 60.0);  // cheapest, though searched last
  TRoomSelectForm form(2, 0, QString(), 0, Day(2), Day(0));
  ShowActive(&form);
  Fire(form.SearchTimer());
  // Each room's rates in order of the stay's total: Web 120.00, Early 141.00, Rack 180.00, with
  // the rooms in the search's order.
  EXPECT_EQ(Rows(&form), QStringList({u"101\tDouble\tKing\tWeb\t$60.00\t$60.00"_s,
                                      u"101\tDouble\tKing\tEarly\t$70.50\t$70.50"_s,
                                      u"101\tDouble\tKing\tRack\t$80.00\t$100.00"_s,
                                      u"102\tDouble\tTwin\tWeb\t$60.00\t$60.00"_s,
                                      u"102\tDouble\tTwin\tEarly\t$70.50\t$70.50"_s,
                                      u"102\tDouble\tTwin\tRack\t$80.00\t$100.00"_s,
                                      u"201\tSuite\tKing\tSuite Rack\t$150.00\t$150.00"_s}));
  // Return on the form takes the selected first row and accepts.
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  ASSERT_NE(form.SelectedRoom(), nullptr);
  EXPECT_EQ(form.SelectedRoom()->RoomName(), u"101"_s);
  EXPECT_EQ(form.SelectedRoom()->RoomRate(), u"Web"_s);
}

// Typing a room's name in the grid jumps to its first offer, as many Down presses would.
TEST_P(RoomPickerTest, TypingARoomNameInTheGridJumpsToIt) {
  TRoomSelectForm form(2, 0, QString(), 0, Day(2), Day(0));
  ShowActive(&form);
  Fire(form.SearchTimer());
  QTableView* grid = Grid(&form);
  // The grid needs the focus, since typed keys go to its keyboard search.
  grid->setFocus();
  // "201" selects row 4, the suite's only offer and the last of five rows.
  QTest::keyClicks(grid, u"201"_s);
  EXPECT_EQ(SelectedRow(&form), 4);
  // The grid's keyboard search joins keys typed close together, so "102" right after "201" must
  // start a new search.
  StartTypingAfresh();
  QTest::keyClicks(grid, u"102"_s);
  // Row 2 is room 102's first offer, after 101's two.
  EXPECT_EQ(SelectedRow(&form), 2);
  EXPECT_EQ(form.SelectedRoom() ? form.SelectedRoom()->RoomName() : QString(), u"102"_s);
}

TEST_P(RoomPickerTest, EveryChangeOfTheStayOrPartyRestartsTheWait) {
  // One adult, so typing "3" into the adults field below must end at 3.
  TRoomSelectForm form(1, 0, QString(), 0, Day(2), Day(0));
  ShowActive(&form);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"check-in", [&] { Child<TDateField>(&form, "edtCheckIn")->SetDate(Day(1)); }},
      {"check-out", [&] { Child<TDateField>(&form, "edtCheckOut")->SetDate(Day(4)); }},
      {"adults typed",
       [&] {
         auto* field = Child<QSpinBox>(&form, "edtAdultNum");
         // With the text selected, the typed "3" replaces the 1 rather than being appended to it.
         field->selectAll();
         QTest::keyClicks(field, u"3"_s);
       }},
      {"children", [&] { Child<QSpinBox>(&form, "edtChildNum")->setValue(1); }},
      {"infants", [&] { Child<QSpinBox>(&form, "edtInfantNum")->setValue(1); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    // The timer is stopped first, so an active timer afterwards shows that this change itself
    // restarted it.
    form.SearchTimer()->stop();
    change();
    EXPECT_TRUE(form.SearchTimer()->isActive());
  }
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNum")->value(), 3);
}

TEST_P(RoomPickerTest, CheckInOnOrAfterCheckOutPushesCheckOutToTheNextDay) {
  // Not shown: the rule acts on SetDate directly, without the window or focus.
  TRoomSelectForm form(1, 0, QString(), 0, Day(2), Day(0));
  auto* checkIn = Child<TDateField>(&form, "edtCheckIn");
  auto* checkOut = Child<TDateField>(&form, "edtCheckOut");
  const struct {
    int CheckIn, ExpectedCheckOut;
  } steps[] = {{1, 2}, {2, 3}, {7, 8}, {4, 8}};
  for (const auto& step : steps) {
    checkIn->SetDate(Day(step.CheckIn));
    EXPECT_EQ(checkOut->Date(), Day(step.ExpectedCheckOut)) << step.CheckIn;
  }
}

TEST_P(RoomPickerTest, ArrowKeysInTheFieldsMoveTheGridRowAndKeepTheirOwnEffect) {
  TRoomSelectForm form(2, 0, QString(), 0, Day(2), Day(0));
  ShowActive(&form);
  // Searching at once gives five rows with row 0 selected.
  form.Search();
  auto* checkIn = Child<TDateField>(&form, "edtCheckIn");
  // Down in the date field moves the grid from row 0 to row 1 and leaves the date as it was, as
  // the last check shows.
  QTest::keyClick(checkIn, Qt::Key_Down);
  EXPECT_EQ(SelectedRow(&form), 1);
  QTest::keyClick(checkIn, Qt::Key_Down);
  QTest::keyClick(checkIn, Qt::Key_Up);
  EXPECT_EQ(SelectedRow(&form), 1);
  // Six more downs from row 1 stop on the last row, 4: the move stops at the grid's end and does
  // not wrap.
  for (int i = 0; i < 6; ++i) QTest::keyClick(checkIn, Qt::Key_Down);
  EXPECT_EQ(SelectedRow(&form), 4);
  // In a number field the key also steps the number (and so restarts the wait).
  auto* children = Child<QSpinBox>(&form, "edtChildNum");
  // Stopped so the restart caused by the key can be seen.
  form.SearchTimer()->stop();
  // Up in the children field moves the grid from row 4 to row 3 and also steps the children from 0
  // to 1.
  QTest::keyClick(children, Qt::Key_Up);
  EXPECT_EQ(SelectedRow(&form), 3);
  EXPECT_EQ(children->value(), 1);
  EXPECT_TRUE(form.SearchTimer()->isActive());
  EXPECT_EQ(checkIn->Date(), Day(0));
}

TEST_P(RoomPickerTest, OKHandsTheClickedRowToTheCaller) {
  TRoomSelect answer;
  // Registered before Execute, which blocks in the dialog until it closes.
  Answer("RoomSelectForm", [](QWidget* dialog) {
    SearchNow(dialog);
    // Row 3 is 102 at Rack: 101 Early, 101 Rack, 102 Early, 102 Rack, 201.
    ClickRow(Grid(dialog), 3);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  // The answer carries the party and stay the dialog was opened with, one infant included, along
  // with the chosen room and rate.
  ASSERT_TRUE(TRoomSelectForm::Execute(2, 0, u"{RES-1}"_s, 1, Day(2), Day(0), answer, nullptr));
  EXPECT_EQ(answer.RoomID(), u"{ROOM-102}"_s);
  EXPECT_EQ(answer.RoomName(), u"102"_s);
  EXPECT_EQ(answer.RoomTypeID(), u"{T-D}"_s);
  EXPECT_EQ(answer.RoomRate(), u"Rack"_s);
  EXPECT_EQ(answer.CheckIn(), Day(0));
  EXPECT_EQ(answer.CheckOut(), Day(2));
  EXPECT_EQ(answer.AdultNum(), 2);
  EXPECT_EQ(answer.ChildNum(), 0);
  EXPECT_EQ(answer.InfantNum(), 1);
  EXPECT_EQ(answer.Rates(), QStringList({u"80.00"_s, u"100.00"_s}));

  // Double click chooses too; Cancel leaves the answer alone.
  Answer("RoomSelectForm", [](QWidget* dialog) {
    SearchNow(dialog);
    // Three adults fit only the suite, so row 0 is 201, for the one night searched.
    ClickRow(Grid(dialog), 0, true);
  });
  ASSERT_TRUE(TRoomSelectForm::Execute(3, 0, QString(), 0, Day(1), Day(0), answer, nullptr));
  EXPECT_EQ(answer.RoomName(), u"201"_s);
  EXPECT_EQ(answer.Rates(), QStringList({u"150.00"_s}));
  Answer("RoomSelectForm", [](QWidget* dialog) {
    SearchNow(dialog);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  // Cancel returns false, and the answer still holds room 201 from the run before.
  EXPECT_FALSE(TRoomSelectForm::Execute(2, 0, QString(), 0, Day(2), Day(0), answer, nullptr));
  EXPECT_EQ(answer.RoomName(), u"201"_s);
}

TEST_P(RoomPickerTest, WithoutAnOfferOKDoesNothing) {
  // Nine adults fit no type that is not deleted, so the search offers nothing.
  TRoomSelectForm form(9, 0, QString(), 0, Day(2), Day(0));
  ShowActive(&form);
  form.Search();
  auto* ok = Child<QPushButton>(&form, "btnOK");
  EXPECT_FALSE(ok->isEnabled());
  // Return with OK disabled neither closes the dialog nor sets a result, which stays 0.
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.result(), 0);
}

TEST_P(RoomPickerTest, ResetPutsBackTheOpeningStayAndSearches) {
  // Opened for reservation "{RES-1}".
  TRoomSelectForm form(2, 0, u"{RES-1}"_s, 0, Day(2), Day(0));
  ShowActive(&form);
  // The night is booked after opening, under the same reservation. Reset searches again for
  // "{RES-1}", so room 101 is still offered and five rows are expected.
  AddNight({"{ROOM-101}", "{T-D}", "{RES-1}", 0});
  Child<TDateField>(&form, "edtCheckIn")->SetDate(Day(4));
  Child<QSpinBox>(&form, "edtAdultNum")->setValue(4);
  Child<QSpinBox>(&form, "edtInfantNum")->setValue(1);
  // F6 puts back the opening stay and party and searches at once, so no wait is left running.
  QTest::keyClick(&form, Qt::Key_F6);
  EXPECT_EQ(Child<TDateField>(&form, "edtCheckIn")->Date(), Day(0));
  EXPECT_EQ(Child<TDateField>(&form, "edtCheckOut")->Date(), Day(2));
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNum")->value(), 2);
  EXPECT_EQ(Child<QSpinBox>(&form, "edtInfantNum")->value(), 0);
  EXPECT_FALSE(form.SearchTimer()->isActive());
  // Searched for the reservation it was opened for: its own room is offered.
  EXPECT_EQ(Grid(&form)->model()->rowCount(), 5);
}

// OK, Enter or a double click while the re-search still waits runs it first, and the
// row then taken is one of the stay and party typed: never a row of the search before.
TEST_P(RoomPickerTest, TakingARowWhileTheSearchWaitsSearchesTheStayTypedFirst) {
  // Ctrl+A selects the date's text, then the date is typed as digits only, with the dashes
  // removed. Check-out on day 2 makes two nights.
  auto typeCheckOut = [](QWidget* dialog) {
    auto* field = Child<TDateField>(dialog, "edtCheckOut");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, DateToStr(Day(2)).remove(u'-'));
  };
  auto typeAdults = [](QWidget* dialog) {
    auto* field = Child<QSpinBox>(dialog, "edtAdultNum");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, u"3"_s);
  };
  // Return goes to whichever widget has the focus, the field just typed in.
  auto enter = [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
  auto clickOK = [](QWidget* dialog) { QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton); };
  auto doubleClick = [](QWidget* dialog) { ClickRow(Grid(dialog), 0, true); };
  // Nights and Adults are the stay and party the taken row must carry, and Room is its room: 101
  // is first for one adult over two nights, and only the suite holds three.
  const struct {
    const char* Name;
    std::function<void(QWidget*)> Change, Take;
    int Nights, Adults;
    const char* Room;
  } cases[] = {
      {"check-out typed, Enter", typeCheckOut, enter, 2, 1, "101"},
      {"check-out typed, OK clicked", typeCheckOut, clickOK, 2, 1, "101"},
      {"check-out typed, row double-clicked", typeCheckOut, doubleClick, 2, 1, "101"},
      {"adults typed, Enter", typeAdults, enter, 1, 3, "201"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TRoomSelect answer;
    Answer("RoomSelectForm", [&c](QWidget* dialog) {
      // The first search gives the grid rows of the old stay, which a wrong Take would pick.
      SearchNow(dialog);  // the stay it opened with: one night for one adult
      c.Change(dialog);
      c.Take(dialog);
      // The first Take must only run the waiting search. A closed dialog means a row of the
      // one-night search was taken.
      ASSERT_TRUE(dialog->isVisible()) << "a row of the search before was taken";
      EXPECT_FALSE(dialog->findChild<QTimer*>(u"SearchTimer"_s)->isActive());
      // The column count shows that the grid now holds the stay typed: four fixed columns plus one
      // per night.
      EXPECT_EQ(Grid(dialog)->model()->columnCount(), TRoomSelectDataSource::kFixedColumns + c.Nights);
      c.Take(dialog);  // now on the rows of the stay typed
    });
    // Opened for one night and one adult, so both the typed check-out and the typed adults differ
    // from the rows first shown.
    ASSERT_TRUE(TRoomSelectForm::Execute(1, 0, QString(), 0, Day(1), Day(0), answer, nullptr));
    EXPECT_EQ(answer.RoomName(), QString::fromUtf8(c.Room));
    EXPECT_EQ(answer.CheckOut(), Day(c.Nights));
    EXPECT_EQ(answer.Rates().size(), c.Nights);
    EXPECT_EQ(answer.AdultNum(), c.Adults);
  }
}

// Overtyping a date digit by digit passes through other valid dates (2030-12-10 on
// the way from 2030-03-10 to 2031-01-15): the check-out rule acts on the date finished.
TEST_P(RoomPickerTest, CheckInRuleActsOnTheFinishedDateNotOnTheTextOnTheWay) {
  const struct {
    const char* Name;
    std::function<void(TDateField*)> Finish;
  } finishes[] = {
      {"Tab", [](TDateField* field) { QTest::keyClick(field, Qt::Key_Tab); }},
      {"Enter", [](TDateField* field) { QTest::keyClick(field, Qt::Key_Return); }},
  };
  for (const auto& finish : finishes) {
    SCOPED_TRACE(finish.Name);
    // Opened for nights 0..1, so check-out starts on day 1.
    TRoomSelectForm form(1, 0, QString(), 0, Day(1), Day(0));
    ShowActive(&form);
    form.Search();
    auto* checkIn = Child<TDateField>(&form, "edtCheckIn");
    auto* checkOut = Child<TDateField>(&form, "edtCheckOut");
    QTest::mouseClick(checkIn, Qt::LeftButton);
    // Home puts the cursor at the start, so each digit overtypes the date in place and passes
    // through other valid dates.
    QTest::keyClick(checkIn, Qt::Key_Home);
    for (const QChar digit : QStringLiteral("20310115")) {
      QTest::keyClick(checkIn, digit.toLatin1());
      // Check-out must not move while the date is still being typed.
      EXPECT_EQ(checkOut->Date(), Day(1)) << "moved while typing, at " << checkIn->text().toStdString();
    }
    finish.Finish(checkIn);
    EXPECT_EQ(checkIn->Date(), QDate(2031, 1, 15));
    // Once finished, check-in lies past check-out, so check-out moves to the day after it.
    EXPECT_EQ(checkOut->Date(), QDate(2031, 1, 16));
    EXPECT_TRUE(form.isVisible());
  }
}

// ---------------------------------------------------------------- line dialogs

constexpr int kCardType = 2;
constexpr int kPayType = 5;

// A fresh database with a logged-in clerk, a few services and guests.
class LineTest : public ::testing::Test {
 protected:
  // Every test of this fixture runs logged in as a clerk with all rights. A non-empty result of
  // Login is taken as success.
  void SetUp() override {
    Db.AddStaff(u"Clerk"_s, u"pw"_s, AllRights());
    ASSERT_FALSE(FrameManager->Login(u"Clerk"_s, u"pw"_s).isEmpty());
    AddService(u"Breakfast"_s, u"BRK"_s, 12.5);
    AddService(u"Laundry"_s, u"LND"_s, 8.0);
    AddService(u"Late checkout"_s, u"LCO"_s, 19.99);
  }
  void TearDown() override { DropUnusedAnswers(); }

  // Saves a service of type "Extras" and returns the ID the save gave it.
  QString AddService(const QString& name, const QString& code, double rate) {
    TService service;
    service.SetName(name);
    service.SetCode(code);
    service.SetServiceType(u"Extras"_s);
    service.SetRate(rate);
    EXPECT_TRUE(FrameManager->SaveService(&service));
    return service.ID();
  }
  QString AddGuest(const QString& name, const QString& email = {}, const QString& phone1 = {},
                   const QString& phone2 = {}) {
    TGuest guest;
    guest.SetName(name);
    guest.SetEmail(email);
    guest.SetPhone1(phone1);
    guest.SetPhone2(phone2);
    EXPECT_TRUE(FrameManager->SaveGuest(&guest));
    return guest.ID();
  }
  // Saves an entry of the given lookup type and returns its new ID.
  QString AddLookup(int type, const QString& name) {
    TLookup entry;
    entry.SetLookupTypeID(type);
    entry.SetLookupName(name);
    EXPECT_TRUE(FrameManager->SaveLookup(&entry));
    return entry.ID();
  }
  // Replaces the text of a field as a user would: select all, type.
  static void Type(QWidget* field, const QString& text) {
    field->setFocus();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
    else QTest::keyClicks(field, text);
  }

  // Built with the fixture, before SetUp adds the clerk.
  TTestDatabase Db;
};

// Picks the named service in the service picker the dialog opens.
void ChooseServiceFrom(QWidget* lineDialog, const char* name) {
  // The answer must exist before the button is clicked, because the click opens the picker
  // modally.
  Answer("ServiceSelectForm", [name](QWidget* picker) {
    QTest::keyClicks(Child<QLineEdit>(picker, "edtName"), QString::fromUtf8(name));
    // Typing the filter restarted the wait, so the search is run at once before OK.
    SearchNow(picker);
    QTest::mouseClick(Child<QPushButton>(picker, "btnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(lineDialog, "btnServiceName"), Qt::LeftButton);
}

TEST_F(LineTest, ServiceLineNeedsAServiceAndGetsItsIDAndTimeOnlyOnOK) {
  TReservationService line;
  TReservationServiceEditForm form(line);
  ShowActive(&form);
  EXPECT_EQ(form.windowTitle(), u"Add Service"_s);
  auto* ok = Child<QPushButton>(&form, "btnOK");
  // A new line has no service yet, so OK is off.
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_TRUE(Child<QLineEdit>(&form, "edtServiceName")->isReadOnly());
  EXPECT_TRUE(Child<QLabel>(&form, "lblServiceName")->font().bold());
  EXPECT_EQ(Child<QSpinBox>(&form, "edtQuantity")->value(), 1);
  EXPECT_TRUE(line.ID().isEmpty());

  // One second earlier, so that a time stored to whole seconds still compares as not before this
  // instant.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  ChooseServiceFrom(&form, "Late");
  EXPECT_EQ(Child<QLineEdit>(&form, "edtServiceName")->text(), u"Late checkout"_s);
  EXPECT_EQ(Child<QLineEdit>(&form, "edtServiceCode")->text(), u"LCO"_s);
  EXPECT_EQ(Child<QLineEdit>(&form, "edtServiceType")->text(), u"Extras"_s);
  EXPECT_DOUBLE_EQ(Child<TAmountEdit>(&form, "edtRate")->value(), 19.99);
  ASSERT_TRUE(ok->isEnabled());
  EXPECT_TRUE(line.ServiceName().isEmpty());  // nothing reaches the line before OK
  // The quantity was never entered: one of the service, charged at its rate.
  EXPECT_DOUBLE_EQ(Child<TAmountEdit>(&form, "edtSubtotal")->value(), 19.99);
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // 38 characters, the length of a braced UUID string. The ID is given only when OK is pressed.
  EXPECT_EQ(line.ID().size(), 38);
  EXPECT_GE(StrToDateTimeSafe(line.ServiceTime()), before);
  EXPECT_LE(StrToDateTimeSafe(line.ServiceTime()), QDateTime::currentDateTime());
  EXPECT_EQ(line.ServiceName(), u"Late checkout"_s);
  EXPECT_EQ(line.ServiceCode(), u"LCO"_s);
  EXPECT_EQ(line.ServiceType(), u"Extras"_s);
  EXPECT_FALSE(line.ServiceID().isEmpty());
  EXPECT_DOUBLE_EQ(line.Rate(), 19.99);
  EXPECT_EQ(line.Quantity(), 1);
  EXPECT_DOUBLE_EQ(line.Subtotal(), 19.99);
}

TEST_F(LineTest, ServiceLineSubtotalFollowsRateAndQuantity) {
  // 19.99 × 3 = 59.97 and 0.10 × 3 = 0.30. An empty quantity charges nothing, as does a rate of 0.
  const struct {
    const char* Rate;
    const char* Quantity;
    double Subtotal;
  } cases[] = {{"19.99", "3", 59.97}, {"0.10", "3", 0.30}, {"1234.56", "1000", 1234560.0}, {"12.50", "", 0.0},
               {"0", "7", 0.0}};
  TReservationService line;
  TReservationServiceEditForm form(line);
  ShowActive(&form);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rate + std::string(" x ") + c.Quantity);
    Type(Child<TAmountEdit>(&form, "edtRate"), QString::fromUtf8(c.Rate));
    Type(Child<QSpinBox>(&form, "edtQuantity"), QString::fromUtf8(c.Quantity));
    EXPECT_DOUBLE_EQ(Child<TAmountEdit>(&form, "edtSubtotal")->value(), c.Subtotal);
  }
  // An amount with a third decimal is charged rounded to the cent.
  TReservationService old;
  old.SetID(u"{LINE}"_s);
  old.SetServiceName(u"Tea"_s);
  old.SetRate(0.125);
  old.SetQuantity(1);
  old.SetSubtotal(0.13);
  TReservationServiceEditForm edit(old);
  Child<QSpinBox>(&edit, "edtQuantity")->setValue(2);
  Child<QSpinBox>(&edit, "edtQuantity")->setValue(1);
  EXPECT_DOUBLE_EQ(Child<TAmountEdit>(&edit, "edtSubtotal")->value(), 0.13);
}

TEST_F(LineTest, LeavingTheQuantityFieldKeepsItWithinOneToOneBillion) {
  TReservationService line;
  TReservationServiceEditForm form(line);
  ShowActive(&form);
  auto* quantity = Child<QSpinBox>(&form, "edtQuantity");
  // An empty field or 0 is raised to 1 on leaving; 25 and one billion are kept.
  const struct {
    const char* Typed;
    int Kept;
  } cases[] = {{"", 1}, {"0", 1}, {"25", 25}, {"1000000000", 1000000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    Type(quantity, QString::fromUtf8(c.Typed));
    // Tab leaves the field, which is when the range is applied.
    QTest::keyClick(quantity, Qt::Key_Tab);
    EXPECT_EQ(quantity->value(), c.Kept);
  }
}

TEST_F(LineTest, EditingAServiceLineKeepsItsTimeAndCancelLeavesItAlone) {
  TReservationService line;
  line.SetID(u"{LINE}"_s);
  line.SetServiceTime(u"2030-03-10 08:15:00"_s);
  line.SetServiceID(u"{OLD}"_s);
  line.SetServiceName(u"Breakfast"_s);
  line.SetServiceCode(u"BRK"_s);
  line.SetServiceType(u"Food"_s);
  line.SetRate(12.5);
  line.SetQuantity(2);
  line.SetSubtotal(25.0);
  {
    TReservationServiceEditForm form(line);
    ShowActive(&form);
    EXPECT_EQ(form.windowTitle(), u"Edit Service"_s);
    EXPECT_EQ(Child<QSpinBox>(&form, "edtQuantity")->value(), 2);
    EXPECT_DOUBLE_EQ(Child<TAmountEdit>(&form, "edtSubtotal")->value(), 25.0);
    ChooseServiceFrom(&form, "Laundry");
    // Cancel drops the service chosen in the picker, so the line keeps Breakfast at 12.50.
    QTest::mouseClick(Child<QPushButton>(&form, "btnCancel"), Qt::LeftButton);
  }
  EXPECT_EQ(line.ServiceName(), u"Breakfast"_s);
  EXPECT_DOUBLE_EQ(line.Rate(), 12.5);

  TReservationServiceEditForm form(line);
  ShowActive(&form);
  // Choosing again replaces the service and its rate.
  ChooseServiceFrom(&form, "Laundry");
  // Laundry at 8.00 times the stored quantity 2 is 16.00.
  EXPECT_DOUBLE_EQ(Child<TAmountEdit>(&form, "edtSubtotal")->value(), 16.0);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  // The ID and the time of service are kept. The service type comes from the newly chosen service,
  // Extras, replacing the stored Food.
  EXPECT_EQ(line.ID(), u"{LINE}"_s);
  EXPECT_EQ(line.ServiceTime(), u"2030-03-10 08:15:00"_s);
  EXPECT_EQ(line.ServiceName(), u"Laundry"_s);
  EXPECT_EQ(line.ServiceType(), u"Extras"_s);
  EXPECT_NE(line.ServiceID(), u"{OLD}"_s);
  EXPECT_DOUBLE_EQ(line.Rate(), 8.0);
  EXPECT_EQ(line.Quantity(), 2);
  EXPECT_DOUBLE_EQ(line.Subtotal(), 16.0);
}

// ---------------------------------------------------------------- payment dialog

TEST_F(LineTest, NewPaymentStartsAsCashNowAndNeedsAnAmount) {
  TReservationPayment payment;
  TReservationPaymentEditForm form(payment);
  ShowActive(&form);
  EXPECT_EQ(form.windowTitle(), u"Add Payment"_s);
  EXPECT_TRUE(Child<QRadioButton>(&form, "edtCash")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(&form, "edtCash")->font().bold());
  EXPECT_FALSE(Child<QRadioButton>(&form, "edtCheque")->font().bold());
  EXPECT_FALSE(Child<QComboBox>(&form, "cbbPayType")->isEnabled());
  EXPECT_EQ(Child<TDateField>(&form, "edtPayDate")->Date(), QDate::currentDate());
  EXPECT_EQ(QApplication::focusWidget(), Child<TAmountEdit>(&form, "edtTotal"));
  EXPECT_TRUE(Child<QLabel>(&form, "lblTotal")->font().bold());
  auto* ok = Child<QPushButton>(&form, "btnOK");
  EXPECT_FALSE(ok->isEnabled());
  // Return with no amount does not accept: the payment is left without an ID.
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_TRUE(payment.ID().isEmpty());
  QTest::keyClicks(Child<TAmountEdit>(&form, "edtTotal"), u"150.25"_s);
  EXPECT_TRUE(ok->isEnabled());
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(payment.ID().size(), 38);
  EXPECT_EQ(payment.PayTypeID(), kCashPayTypeID);
  EXPECT_EQ(payment.PayType(), u"Cash"_s);
  EXPECT_DOUBLE_EQ(payment.Total(), 150.25);
  EXPECT_EQ(StrToDateTimeSafe(payment.PayTime()).date(), QDate::currentDate());
  // No expiry chosen: month 0 and the year of the empty entry, 2010.
  EXPECT_EQ(payment.ExpireMonth(), 0);
  EXPECT_EQ(payment.ExpireYear(), 2010);
}

TEST_F(LineTest, PayKindsStoreTheirFixedIdentifiersOrTheChosenPayTypeEntry) {
  // Four kinds store fixed IDs. Other stores the chosen entry's ID, or nothing when no entry is
  // chosen.
  const QString voucher = AddLookup(kPayType, u"Voucher"_s);
  const struct {
    const char* Button;
    const char* Entry;
    QString ID;
    const char* Name;
  } cases[] = {{"edtCash", "", kCashPayTypeID, "Cash"},
               {"edtCheque", "", kChequePayTypeID, "Cheque"},
               {"edtCreditCard", "", kCreditCardPayTypeID, "Credit Card"},
               {"edtPayPal", "", kPayPalPayTypeID, "PayPal"},
               {"edtOther", "Voucher", voucher, "Voucher"},
               {"edtOther", "", u""_s, ""}};
  // In Spanish the captions change, but the stored pay type names must stay English.
  SetLanguage(kLangSpanish);  // the stored names stay English
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Button) + " " + c.Entry);
    TReservationPayment payment;
    payment.SetID(u"{PAY}"_s);
    // Every case starts from a PayPal payment, so the stored kind is the one clicked, never a
    // leftover.
    payment.SetPayTypeID(kPayPalPayTypeID);
    payment.SetTotal(10.0);
    TReservationPaymentEditForm form(payment);
    ShowActive(&form);
    // Clicking at (6, 6) hits the radio button's indicator.
    QTest::mouseClick(Child<QRadioButton>(&form, c.Button), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(Child<QComboBox>(&form, "cbbPayType")->isEnabled(), std::string(c.Button) == "edtOther");
    EXPECT_TRUE(Child<QRadioButton>(&form, c.Button)->font().bold());
    // setCurrentText picks the entry whose text matches.
    if (*c.Entry) Child<QComboBox>(&form, "cbbPayType")->setCurrentText(QString::fromUtf8(c.Entry));
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(payment.PayTypeID(), c.ID);
    EXPECT_EQ(payment.PayType(), QString::fromUtf8(c.Name));
  }
  // Restored so later tests run in English.
  SetLanguage(kLangEnglish);
}

TEST_F(LineTest, StoredPaymentReopensWithItsKindTimeCardAndExpiry) {
  const QString visa = AddLookup(kCardType, u"Visa"_s);
  const QString voucher = AddLookup(kPayType, u"Voucher"_s);
  const QString gone = AddLookup(kPayType, u"Coupon"_s);
  // The deleted entry lets the reopen loop below show how a payment whose pay type was deleted
  // opens.
  EXPECT_TRUE(FrameManager->DeleteLookup(gone));
  TReservationPayment payment;
  payment.SetID(u"{PAY}"_s);
  payment.SetPayTypeID(kPayPalPayTypeID);
  payment.SetPayType(u"PayPal"_s);
  payment.SetTotal(99.5);
  payment.SetPayTime(u"2030-03-10 09:30:00"_s);
  payment.SetRefNo(u"R-17"_s);
  payment.SetCreditCardTypeID(visa);
  payment.SetCreditCardType(u"Visa"_s);
  payment.SetCreditCardNo(u"4111"_s);
  payment.SetExpireMonth(4);
  payment.SetExpireYear(2031);
  payment.SetNameOnCard(u"ANN SMITH"_s);
  {
    TReservationPaymentEditForm form(payment);
    EXPECT_EQ(form.windowTitle(), u"Edit Payment"_s);
    EXPECT_TRUE(Child<QRadioButton>(&form, "edtPayPal")->isChecked());
    EXPECT_FALSE(Child<QComboBox>(&form, "cbbPayType")->isEnabled());
    EXPECT_EQ(Child<TDateField>(&form, "edtPayDate")->Date(), QDate(2030, 3, 10));
    EXPECT_EQ(Child<QTimeEdit>(&form, "edtPayTime")->time(), QTime(9, 30, 0));
    EXPECT_EQ(Child<QComboBox>(&form, "cbbCreditCardType")->currentText(), u"Visa"_s);
    EXPECT_EQ(Child<QComboBox>(&form, "cbbExpireMonth")->currentText(), u"4"_s);
    EXPECT_EQ(Child<QComboBox>(&form, "cbbExpireYear")->currentText(), u"2031"_s);
    // OK with nothing changed must store every field back as it was loaded.
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  }
  EXPECT_EQ(payment.PayTime(), u"2030-03-10 09:30:00"_s);
  EXPECT_EQ(payment.RefNo(), u"R-17"_s);
  EXPECT_EQ(payment.CreditCardTypeID(), visa);
  EXPECT_EQ(payment.CreditCardType(), u"Visa"_s);
  EXPECT_EQ(payment.CreditCardNo(), u"4111"_s);
  EXPECT_EQ(payment.ExpireMonth(), 4);
  EXPECT_EQ(payment.ExpireYear(), 2031);
  EXPECT_EQ(payment.NameOnCard(), u"ANN SMITH"_s);
  EXPECT_DOUBLE_EQ(payment.Total(), 99.5);

  // Another entry of the list opens as Other with its name; a deleted one as Other
  // with no name, and is then stored without a pay type.
  for (const auto& [id, shown] : {std::pair{voucher, "Voucher"}, {gone, ""}}) {
    // An entry of the list that is not one of the fixed kinds opens the payment as Other.
    payment.SetPayTypeID(id);
    TReservationPaymentEditForm form(payment);
    EXPECT_TRUE(Child<QRadioButton>(&form, "edtOther")->isChecked());
    EXPECT_TRUE(Child<QComboBox>(&form, "cbbPayType")->isEnabled());
    EXPECT_EQ(Child<QComboBox>(&form, "cbbPayType")->currentText(), QString::fromUtf8(shown));
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    // shown[0] is 0 for the empty string, so the deleted entry's case expects an empty pay type
    // ID.
    EXPECT_EQ(payment.PayTypeID(), shown[0] ? id : QString());
    EXPECT_EQ(payment.PayType(), QString::fromUtf8(shown));
  }
}

TEST_F(LineTest, ExpiryYearsReachTenYearsAheadAndKeepEveryStoredYear) {
  // The year list must reach at least ten years past the current one.
  const int last = QDate::currentDate().year() + 10;
  {
    TReservationPayment payment;
    TReservationPaymentEditForm form(payment);
    auto* years = Child<QComboBox>(&form, "cbbExpireYear");
    EXPECT_EQ(years->itemText(0), u""_s);
    // Item 0 is the empty entry, and item i is year 2010 + i, so the first real year is 2011.
    for (int i = 1; i < years->count(); ++i) EXPECT_EQ(years->itemText(i), QString::number(2010 + i));
    EXPECT_GE(years->itemText(years->count() - 1).toInt(), last);
    // Thirteen months: the empty entry and 1 to 12.
    EXPECT_EQ(Child<QComboBox>(&form, "cbbExpireMonth")->count(), 13);
  }
  const struct {
    int StoredMonth, StoredYear;
    const char* ShownMonth;
    const char* ShownYear;
    int SavedMonth, SavedYear;
  } cases[] = {{0, 0, "", "", 0, 2010},          {0, 2010, "", "", 0, 2010},
               {1, 2011, "1", "2011", 1, 2011}, {12, last, "12", "", 12, last},
               {3, 2005, "3", "2005", 3, 2005}, {3, 2099, "3", "2099", 3, 2099},
               {13, 2030, "", "2030", 0, 2030}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.StoredMonth) + "/" + std::to_string(c.StoredYear));
    TReservationPayment payment;
    payment.SetID(u"{PAY}"_s);
    payment.SetTotal(1.0);
    payment.SetExpireMonth(c.StoredMonth);
    payment.SetExpireYear(c.StoredYear);
    TReservationPaymentEditForm form(payment);
    EXPECT_EQ(Child<QComboBox>(&form, "cbbExpireMonth")->currentText(), QString::fromUtf8(c.ShownMonth));
    const QString year = Child<QComboBox>(&form, "cbbExpireYear")->currentText();
    // With no expected text in the case, the shown year is empty when 2010 is saved and otherwise
    // the last year of the list, as for the stored year "last".
    EXPECT_EQ(year, *c.ShownYear ? QString::fromUtf8(c.ShownYear) : c.SavedYear == 2010 ? QString() : QString::number(last));
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(payment.ExpireMonth(), c.SavedMonth);
    EXPECT_EQ(payment.ExpireYear(), c.SavedYear);
  }
}

// ---------------------------------------------------------------- service picker

TEST_F(LineTest, ServicePickerSearchesAfterTheWaitAndNeverTakesAnOutdatedRow) {
  TServiceSelectForm form;
  ShowActive(&form);
  auto* grid = Child<QTableView>(&form, "grdService");
  auto* filter = Child<QLineEdit>(&form, "edtName");
  auto* ok = Child<QPushButton>(&form, "btnOK");
  EXPECT_EQ(form.windowTitle(), u"Select a Service"_s);
  // The service picker waits the same 600 ms before searching.
  EXPECT_EQ(form.SearchTimer()->interval(), 600);
  EXPECT_EQ(grid->model()->rowCount(), 0);
  EXPECT_FALSE(ok->isEnabled());
  Fire(form.SearchTimer());
  // All three services are listed, and the rate column shows money text.
  EXPECT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->model()->index(2, 3).data().toString(), u"$19.99"_s);
  // Down in the filter field moves the grid's selection, two rows here, as in the room picker.
  QTest::keyClick(filter, Qt::Key_Down);
  QTest::keyClick(filter, Qt::Key_Down);
  EXPECT_EQ(form.SelectedService()->Name(), u"Late checkout"_s);
  QTest::keyClick(filter, Qt::Key_Up);
  EXPECT_EQ(form.SelectedService()->Name(), u"Laundry"_s);

  // Typing restarts the wait; OK before it ran out searches rather than take a row
  // of the old list.
  QTest::keyClicks(filter, u"break"_s);
  EXPECT_TRUE(form.SearchTimer()->isActive());
  // The first OK only runs the search, which leaves Breakfast alone and selected. The second OK
  // accepts.
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(form.SelectedService()->Name(), u"Breakfast"_s);
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);

  TService service;
  Answer("ServiceSelectForm", [](QWidget* picker) {
    SearchNow(picker);
    auto* grid = Child<QTableView>(picker, "grdService");
    // A double click on row 1 chooses Laundry and closes the picker.
    ClickRow(grid, 1, true);
  });
  ASSERT_TRUE(TServiceSelectForm::Execute(service, nullptr));
  EXPECT_EQ(service.Name(), u"Laundry"_s);
  EXPECT_DOUBLE_EQ(service.Rate(), 8.0);
}

// A click on a column header sorts the picker's rows; the row then clicked is the
// service taken.
TEST_F(LineTest, ServicePickerSortsByAHeaderClickAndTakesTheRowClicked) {
  TService service;
  QStringList shown;
  Answer("ServiceSelectForm", [&shown](QWidget* picker) {
    SearchNow(picker);
    auto* grid = Child<QTableView>(picker, "grdService");
    QHeaderView* header = grid->horizontalHeader();
    // Clicks the middle of the section in the header's viewport.
    const auto clickHeader = [grid, header](int column) {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                               header->height() / 2));
    };
    // Two clicks on the same header reverse the sort, so the second leaves the rates in descending
    // order.
    clickHeader(3);  // the rate, twice: dearest first
    clickHeader(3);
    for (int row = 0; row < grid->model()->rowCount(); ++row)
      shown << grid->model()->index(row, 3).data().toString();
    // Row 0 after the sort is the dearest, Late checkout at 19.99.
    ClickRow(grid, 0, true);
  });
  ASSERT_TRUE(TServiceSelectForm::Execute(service, nullptr));
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown.first(), u"$19.99"_s);
  EXPECT_EQ(service.Name(), u"Late checkout"_s);
  EXPECT_DOUBLE_EQ(service.Rate(), 19.99);
}

// ---------------------------------------------------------------- guest picker

TEST_F(LineTest, GuestPickerFiltersCombineAndStartWithTheCallersName) {
  AddGuest(u"Ann Smith"_s, u"ann@mail.com"_s, u"555-1000"_s);
  AddGuest(u"Bob Smith"_s, u"bob@work.org"_s, u""_s, u"555-2000"_s);
  AddGuest(u"Carla Diaz"_s, u"carla@mail.com"_s, u"777-3000"_s, u"555-3001"_s);
  // Opened with "smith" already in the name filter, which matches both Smiths.
  TGuestSelectForm form(u"smith"_s);
  ShowActive(&form);
  auto* grid = Child<QTableView>(&form, "grdGuest");
  EXPECT_EQ(Child<QLineEdit>(&form, "edtName")->text(), u"smith"_s);
  EXPECT_EQ(form.SearchTimer()->interval(), 600);
  Fire(form.SearchTimer());
  const auto names = [grid] {
    QStringList result;
    for (int row = 0; row < grid->model()->rowCount(); ++row) result << grid->model()->index(row, 0).data().toString();
    return result;
  };
  EXPECT_EQ(names(), QStringList({u"Ann Smith"_s, u"Bob Smith"_s}));
  const struct {
    const char* Name;
    const char* Email;
    const char* Phone;
    QStringList Expected;
  } cases[] = {
      {"", "", "555", {u"Ann Smith"_s, u"Bob Smith"_s, u"Carla Diaz"_s}},  // first or second phone
      {"smith", "", "555-2", {u"Bob Smith"_s}},
      {"", "mail.com", "777", {u"Carla Diaz"_s}},
      {"diaz", "work", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + "/" + c.Email + "/" + c.Phone);
    Child<QLineEdit>(&form, "edtName")->setText(QString::fromUtf8(c.Name));
    Child<QLineEdit>(&form, "edtEmail")->setText(QString::fromUtf8(c.Email));
    // Stopped before the last change, so Fire's check that the timer is running shows the phone
    // change restarted the wait.
    form.SearchTimer()->stop();
    Child<QLineEdit>(&form, "edtPhone")->setText(QString::fromUtf8(c.Phone));
    Fire(form.SearchTimer());
    EXPECT_EQ(names(), c.Expected);
    // With no rows there is nothing to choose or edit, so both buttons are off.
    EXPECT_EQ(Child<QPushButton>(&form, "btnOK")->isEnabled(), !c.Expected.isEmpty());
    EXPECT_EQ(Child<QPushButton>(&form, "btnEdit")->isEnabled(), !c.Expected.isEmpty());
  }
  // Reset empties the filters and lists everyone at once.
  QTest::keyClick(&form, Qt::Key_F6);
  EXPECT_EQ(names().size(), 3);
  EXPECT_TRUE(Child<QLineEdit>(&form, "edtName")->text().isEmpty());
  // Down from the email field moves the grid to row 1, Bob.
  QTest::keyClick(Child<QLineEdit>(&form, "edtEmail"), Qt::Key_Down);
  EXPECT_EQ(form.SelectedGuest()->Name(), u"Bob Smith"_s);
}

TEST_F(LineTest, GuestPickerAnswersWithTheChosenTheChangedOrTheNewGuest) {
  const QString ann = AddGuest(u"Ann Smith"_s, u"ann@mail.com"_s);
  AddGuest(u"Bob Smith"_s);
  TGuest guest;
  Answer("GuestSelectForm", [](QWidget* picker) {
    SearchNow(picker);
    // Row 1 of the "smith" search is Bob.
    ClickRow(Child<QTableView>(picker, "grdGuest"), 1);
    QTest::mouseClick(Child<QPushButton>(picker, "btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(TGuestSelectForm::Execute(guest, u"smith"_s, nullptr));
  EXPECT_EQ(guest.Name(), u"Bob Smith"_s);

  // Edit: the stored guest is changed through the guest dialog and is the answer.
  Answer("GuestSelectForm", [](QWidget* picker) {
    SearchNow(picker);
    // Registered inside the picker's steps, before Edit is clicked, because Edit opens the guest
    // dialog modally from within the picker.
    Answer("GuestEditForm", [](QWidget* dialog) {
      auto* name = Child<QLineEdit>(dialog, "edtName");
      name->selectAll();
      QTest::keyClicks(name, u"Ann Jones"_s);
      QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(picker, "btnEdit"), Qt::LeftButton);
  });
  ASSERT_TRUE(TGuestSelectForm::Execute(guest, u"ann"_s, nullptr));
  // The same stored guest, renamed, with its other fields kept.
  EXPECT_EQ(guest.ID(), ann);
  EXPECT_EQ(guest.Name(), u"Ann Jones"_s);
  EXPECT_EQ(guest.Email(), u"ann@mail.com"_s);

  // Add: the new guest starts with the name searched for and answers at once, though
  // the filter does not match it.
  Answer("GuestSelectForm", [](QWidget* picker) {
    SearchNow(picker);
    // The guest dialog opens with the filter text as the name, and "Zoe " is typed in front of it.
    Answer("GuestEditForm", [](QWidget* dialog) {
      auto* name = Child<QLineEdit>(dialog, "edtName");
      EXPECT_EQ(name->text(), u"New"_s);
      QTest::keyClick(name, Qt::Key_Home);
      QTest::keyClicks(name, u"Zoe "_s);
      QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(picker, "btnAdd"), Qt::LeftButton);
  });
  TGuest added;
  ASSERT_TRUE(TGuestSelectForm::Execute(added, u"New"_s, nullptr));
  EXPECT_EQ(added.Name(), u"Zoe New"_s);
  EXPECT_EQ(added.ID().size(), 38);
  TGuest stored;
  // The new guest was stored, not just handed back.
  EXPECT_TRUE(FrameManager->LoadGuest(added.ID(), &stored));
  EXPECT_EQ(stored.Name(), u"Zoe New"_s);

  // Cancelling the guest dialog keeps the picker open; Cancel there leaves the answer.
  Answer("GuestSelectForm", [](QWidget* picker) {
    // No SearchNow: the picker's search does not matter when only Add and Cancel are clicked.
    Answer("GuestEditForm", [](QWidget* dialog) {
      QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(picker, "btnAdd"), Qt::LeftButton);
    EXPECT_TRUE(picker->isVisible());
    QTest::mouseClick(Child<QPushButton>(picker, "btnCancel"), Qt::LeftButton);
  });
  // Cancel in the picker returns false and leaves the answer as it was.
  EXPECT_FALSE(TGuestSelectForm::Execute(added, u""_s, nullptr));
  EXPECT_EQ(added.Name(), u"Zoe New"_s);
}

// The name filter as typed in the picker (without the blanks around it) is where the
// new guest's name and Dear start; with no name typed the dialog starts empty and
// cannot be taken as it is.
TEST_F(LineTest, GuestAddedFromThePickerStartsWithTheNameTyped) {
  const struct {
    const char* Typed;
    const char* Name;
  } cases[] = {
      {"  ller ", "ller"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    QString name, dear;
    // Starts true, so a guest dialog that never opened fails the last check.
    bool okEnabled = true;
    const QString typed = QString::fromUtf8(c.Typed);
    Answer("GuestSelectForm", [&](QWidget* picker) {
      QTest::keyClicks(Child<QLineEdit>(picker, "edtName"), typed);
      Answer("GuestEditForm", [&](QWidget* dialog) {
        name = Child<QLineEdit>(dialog, "edtName")->text();
        dear = Child<QLineEdit>(dialog, "edtDear")->text();
        okEnabled = Child<QPushButton>(dialog, "btnOK")->isEnabled();
        QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
      });
      QTest::mouseClick(Child<QPushButton>(picker, "btnAdd"), Qt::LeftButton);
      QTest::mouseClick(Child<QPushButton>(picker, "btnCancel"), Qt::LeftButton);
    });
    TGuest guest;
    // The filter is typed inside the picker rather than passed in, so the trimming tested is the
    // picker's own.
    EXPECT_FALSE(TGuestSelectForm::Execute(guest, QString(), nullptr));
    EXPECT_EQ(name, QString::fromUtf8(c.Name));
    EXPECT_EQ(dear, QString::fromUtf8(c.Name));
    EXPECT_EQ(okEnabled, !name.isEmpty());
  }
  TGuestList stored;  // cancelled: nothing stored
  // Empty filters list every guest, as the reset case shows, so a count of 0 means the cancelled
  // dialogs stored nothing.
  EXPECT_TRUE(FrameManager->SearchGuests(&stored, QString(), QString(), QString()));
  EXPECT_EQ(stored.Count(), 0);
}

// ---------------------------------------------------------------- amounts

// Every amount field of the program reads what is typed with the same rule in both
// languages: the separators the grids write ("." decimals, "," thousands), a lone ","
// before other than three digits as decimals, the last mark as decimals when both
// occur, rounding half away from zero; what it cannot read stays as typed, in red,
// and is never taken as 0 or capped.
TEST_F(LineTest, EveryAmountFieldReadsTheSameInBothLanguages) {
  const struct {
    const char* Typed;
    bool Readable;
    double Value;
  } inputs[] = {
      {"12.50", true, 12.5},     {"12,50", true, 12.5},   {"7.126", true, 7.13}, {"8.125", true, 8.13},
      {"1.234,5", true, 1234.5}, {"-", false, 0},         {"abc", false, 0},     {"1e3", false, 0},
      {"1,000,000,000", true, 1e9},  // past the range of every field
  };
  TReservationPayment payment;
  TReservationService line;
  TService service;
  TTaxRatio ratio;
  TReservation reservation;
  // Maximum is the largest amount the field takes, checked against each input below.
  struct TField {
    const char* Form;
    const char* Field;
    double Maximum;
    std::function<std::unique_ptr<QWidget>()> Make;
  };
  const TField fields[] = {
      {"payment", "edtTotal", 99999999.99, [&] { return std::make_unique<TReservationPaymentEditForm>(payment); }},
      {"service line", "edtRate", 99999999.99, [&] { return std::make_unique<TReservationServiceEditForm>(line); }},
      {"editor", "edtDiscount", 999999999.99, [&] { return std::make_unique<TReservationEditForm>(reservation); }},
      {"editor", "edtTax", 999999999.99, [&] { return std::make_unique<TReservationEditForm>(reservation); }},
      {"service", "edtRate", 99999999.99, [&] { return std::make_unique<TServiceEditForm>(service); }},
      {"rate plan", "edtRate", 99999999.99,
       [] { return std::make_unique<TRatePlanEditForm>(u"{RATE}"_s, 0, 6, Day(30), Day(0)); }},
      {"tax ratio", "edtRatio", 100, [&] { return std::make_unique<TTaxRatioEditForm>(ratio); }},
  };
  // The default locale is saved so it can be restored after the test sets it per language.
  const QLocale before;
  for (const int language : {kLangEnglish, kLangSpanish}) {
    SetLanguage(language);
    // As the program sets it when the language is switched.
    QLocale::setDefault(language == kLangSpanish ? QLocale(QLocale::Spanish, QLocale::Spain)
                                                 : QLocale(QLocale::English, QLocale::UnitedStates));
    for (const TField& f : fields) {
      // A fresh form for each field and language, destroyed at the end of the pass by the
      // unique_ptr.
      const std::unique_ptr<QWidget> form = f.Make();
      ShowActive(form.get());
      auto* field = Child<TAmountEdit>(form.get(), f.Field);
      ASSERT_NE(field, nullptr);
      for (const auto& input : inputs) {
        SCOPED_TRACE(std::string(f.Form) + " " + f.Field + (language == kLangSpanish ? " es " : " en ") + input.Typed);
        Type(field, QString::fromUtf8(input.Typed));
        QTest::keyClick(field, Qt::Key_Tab);  // leaving the field finishes the entry
        // Taken when readable and within the maximum. One billion passes every field's range, and
        // 1234.5 passes the tax ratio's 100.
        const bool taken = input.Readable && input.Value <= f.Maximum;
        double value = -1;
        EXPECT_EQ(field->Entry(&value), taken);
        // A refused entry shows in red, a taken one does not.
        EXPECT_EQ(field->palette().color(QPalette::Text) == QColor(Qt::red), !taken);
        if (taken) {
          EXPECT_DOUBLE_EQ(value, input.Value);
          // Shown as the grids show it, and that text reads back as the same amount.
          EXPECT_TRUE(field->text().contains(FormatFloat(u",0.00"_s, input.Value))) << field->text().toStdString();
          EXPECT_TRUE(field->Entry(&value));
          EXPECT_DOUBLE_EQ(value, input.Value);
        } else {
          EXPECT_DOUBLE_EQ(value, -1);  // never 0 in place of a refusal
          EXPECT_EQ(field->text(), QString::fromUtf8(input.Typed)) << "kept as typed, for the clerk to mend";
        }
      }
    }
  }
  QLocale::setDefault(before);
  // Both settings go back to English once every field has been tried in both languages.
  SetLanguage(kLangEnglish);
}

// The rule on inputs that tell its branches apart.
TEST(AmountRule, ReadsGroupsAndDecimalsAndRefusesTheRest) {
  const struct {
    const char* Text;
    bool Read;
    double Value;
  } cases[] = {
      {"1,234", true, 1234},         {"1,234.5", true, 1234.5},  {"1.234.567", true, 1234567},
      {"1,234,567.891", true, 1234567.89}, {"0,500", true, 0.5}, {",5", true, 0.5},
      {"1.005", true, 1.01},          // a typed half goes up, whatever the binary fraction
      {"-8.125", true, -8.13},        // away from zero below it too
      {"+3", true, 3},                {" 42 ", true, 42},        {"5.", true, 5},
      {"1,23,4", false, 0},           {"1.2.3", false, 0},       {"12,345,67", false, 0},
      {"1,234.5.6", false, 0},        {"1.234,5,6", false, 0},   {"--5", false, 0},
      {"", false, 0},                 {".", false, 0},           {"1 234", false, 0},
      {"0x10", false, 0},             {"1234567890123456", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // Starting at -1 shows that a refused text leaves the output untouched.
    double value = -1;
    EXPECT_EQ(TAmountEdit::ReadAmount(QString::fromUtf8(c.Text), &value), c.Read);
    EXPECT_DOUBLE_EQ(value, c.Read ? c.Value : -1);
  }
}

// OK with an amount the field cannot read, or past its range, says so and keeps the
// dialog open with the line untouched.
TEST_F(LineTest, LineDialogsRefuseAnAmountTheyCannotTakeWithAMessage) {
  QStringList messages;
  // The hook collects each message so the test can read it and no message box is shown. The lambda
  // refers to this test's local list.
  SetMessageHook([&](bool, const QString& message) {
    messages << message;
    return true;
  });
  const struct {
    const char* Typed;
    const char* Said;
  } cases[] = {{"abc", "\"abc\" is not an amount"}, {"1e3", "\"1e3\" is not an amount"},
               {"-", "\"-\" is not an amount"},     {"123,456,789", "from 0.00 to 99,999,999.99"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    TReservationPayment payment;
    TReservationPaymentEditForm paymentForm(payment);
    ShowActive(&paymentForm);
    Type(Child<TAmountEdit>(&paymentForm, "edtTotal"), QString::fromUtf8(c.Typed));
    QTest::mouseClick(Child<QPushButton>(&paymentForm, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(paymentForm.isVisible());
    EXPECT_TRUE(payment.ID().isEmpty());
    // One refused OK gives exactly one message. takeFirst empties the list for the next dialog.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.takeFirst().contains(QString::fromUtf8(c.Said)));

    TReservationService line;
    TReservationServiceEditForm lineForm(line);
    ShowActive(&lineForm);
    // A service is chosen first, so OK is enabled and the refusal comes from the rate alone.
    ChooseServiceFrom(&lineForm, "Laundry");
    Type(Child<TAmountEdit>(&lineForm, "edtRate"), QString::fromUtf8(c.Typed));
    QTest::mouseClick(Child<QPushButton>(&lineForm, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(lineForm.isVisible());
    EXPECT_TRUE(line.ID().isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.takeFirst().contains(QString::fromUtf8(c.Said)));
    EXPECT_EQ(lineForm.focusWidget(), Child<TAmountEdit>(&lineForm, "edtRate")) << "back in the field to mend it";
  }
  // Cleared before the messages list the hook refers to goes out of scope.
  SetMessageHook({});
}

// A line is refused, with a message, when its own subtotal or the reservation's totals
// with it would pass 999,999,999.99; nothing is capped to fit.
TEST_F(LineTest, ServiceLinePastTheMoneyRangeIsRefusedNotCapped) {
  QStringList messages;
  SetMessageHook([&](bool, const QString& message) {
    messages << message;
    return true;
  });
  const struct {
    const char* Name;
    const char* Rate;
    const char* Quantity;
    bool TotalsFit;
    bool Taken;
    double Subtotal;
    const char* Said;
  } cases[] = {
      {"the largest subtotal", "99,999,999.99", "10", true, true, 999999999.90, ""},
      {"subtotal past the range", "99,999,999.99", "20", true, false, 0, "more than a line can hold"},
      {"huge quantity", "1.00", "1000000000", true, false, 0, "more than a line can hold"},
      {"totals past the range", "5,000", "2", false, false, 0, "reservation's totals would pass $999,999,999.99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TReservationService line;
    double checked = -1;
    TReservationServiceEditForm form(line);
    // The dialog asks this check about the line's subtotal and takes the line only when it returns
    // true. checked records the subtotal asked about.
    form.SetTotalsCheck([&](double subtotal) {
      checked = subtotal;
      return c.TotalsFit;
    });
    ShowActive(&form);
    ChooseServiceFrom(&form, "Laundry");
    Type(Child<TAmountEdit>(&form, "edtRate"), QString::fromUtf8(c.Rate));
    Type(Child<QSpinBox>(&form, "edtQuantity"), QString::fromUtf8(c.Quantity));
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(form.result() == QDialog::Accepted, c.Taken);
    if (c.Taken) {
      EXPECT_TRUE(messages.isEmpty());
      EXPECT_DOUBLE_EQ(line.Subtotal(), c.Subtotal);
      EXPECT_DOUBLE_EQ(checked, c.Subtotal) << "the reservation's totals are asked about the true subtotal";
    } else {
      EXPECT_TRUE(form.isVisible());
      EXPECT_TRUE(line.ID().isEmpty());
      // A refused line is never written, so its subtotal is still 0.
      EXPECT_DOUBLE_EQ(line.Subtotal(), 0);
      ASSERT_EQ(messages.size(), 1);
      EXPECT_TRUE(messages.takeFirst().contains(QString::fromUtf8(c.Said)));
    }
    // Emptied so a leftover message cannot count toward the next case.
    messages.clear();
  }
  SetMessageHook({});
}

// Closing a dialog while a field it checks on leaving still has the focus runs none of
// its handlers on the half-destroyed dialog (~QDialog hides it, which finishes the
// entry): the field the handler would change is watched while the dialog goes.
TEST_F(LineTest, DialogsClosedWithAFieldBeingTypedRunNoHandlerWhileGoing) {
  TReservationService line;
  TReservation reservation;
  const struct {
    const char* Name;
    std::function<QWidget*()> Make;
    const char* Field;
    const char* Typed;
    const char* Watched;
  } cases[] = {
      // Leaving the quantity at 0 would make it 1.
      {"service line", [&] { return new TReservationServiceEditForm(line); }, "edtQuantity", "0", "edtQuantity"},
      // A check-in typed past check-out would move check-out.
      {"room picker", [] { return new TRoomSelectForm(1, 0, QString(), 0, Day(1), Day(0)); }, "edtCheckIn",
       "20300320", "edtCheckOut"},
      {"editor", [&] { return new TReservationEditForm(reservation); }, "edtCheckIn", "20300320", "edtCheckOut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The QPointer becomes null once the widget is destroyed, which the check after delete relies
    // on.
    QPointer<QWidget> form(c.Make());
    ShowActive(form);
    auto* field = Child<QWidget>(form, c.Field);
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
    // Typed but never finished: the field still has the focus when the dialog is deleted.
    QTest::keyClicks(field, QString::fromUtf8(c.Typed));
    int changes = 0;
    QWidget* watched = Child<QWidget>(form, c.Watched);
    // The counters connect only after typing, so changes made during the typing itself are not
    // counted. The watched widget is the connection's context, so the connection goes with it.
    if (auto* spin = qobject_cast<QSpinBox*>(watched))
      QObject::connect(spin, &QSpinBox::valueChanged, spin, [&changes] { ++changes; });
    if (auto* date = qobject_cast<TDateField*>(watched))
      QObject::connect(date, &TDateField::DateChanged, date, [&changes] { ++changes; });
    // Deleted directly rather than closed, so the destructor runs with the half-typed field still
    // focused.
    delete form.data();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(changes, 0) << "a handler of the dialog ran while it was being destroyed";
  }
}

// ---------------------------------------------------------------- rights

// Inside the pickers and the line dialogs the clerk reaches the guest book and the
// hotel-wide lists only with the rights of the sections that keep them.
TEST_F(LineTest, GuestPickerAddAndEditNeedTheGuestSectionsRights) {
  AddGuest(u"Ann Smith"_s);
  const struct {
    const char* Rights;
    bool Add, Edit;
  } cases[] = {{"1|3|16|17", false, false}, {"1|3|16|17|22", true, false}, {"1|3|16|17|23", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rights);
    // A distinct clerk per case, named from the rights with the bars removed: "1|3|16|17" gives
    // "Clerk131617".
    const QString name = QStringLiteral("Clerk%1").arg(QString::fromUtf8(c.Rights)).remove(u'|');
    Db.AddStaff(name, u"pw"_s, QString::fromUtf8(c.Rights));
    // Each case logs in as its own clerk in the same database, so the form below sees that clerk's
    // rights.
    ASSERT_FALSE(FrameManager->Login(name, u"pw"_s).isEmpty());
    TGuestSelectForm form(u"ann"_s);
    ShowActive(&form);
    // Searched at once so a row can be selected and OK checked.
    form.Search();
    ClickRow(Child<QTableView>(&form, "grdGuest"), 0);
    EXPECT_TRUE(Child<QPushButton>(&form, "btnOK")->isEnabled()) << "choosing a guest needs no right";
    auto* add = Child<QPushButton>(&form, "btnAdd");
    auto* edit = Child<QPushButton>(&form, "btnEdit");
    EXPECT_EQ(add->isEnabled(), c.Add);
    EXPECT_EQ(edit->isEnabled(), c.Edit);
    // Neither the button nor its mnemonic opens the guest dialog without the right.
    // (An enabled button would open the guest dialog and wait for an answer.)
    if (!c.Add) {
      ASSERT_FALSE(add->isEnabled());
      QTest::mouseClick(add, Qt::LeftButton);
      // Alt+A and Alt+E are the buttons' mnemonics. They must not open the dialog either while the
      // button is off.
      QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier);
    }
    if (!c.Edit) {
      ASSERT_FALSE(edit->isEnabled());
      QTest::mouseClick(edit, Qt::LeftButton);
      QTest::keyClick(&form, Qt::Key_E, Qt::AltModifier);
    }
    // Handles pending events so that a guest dialog, had one opened, would be the active modal
    // widget by now.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), &form) << "a guest dialog opened";
    EXPECT_TRUE(form.isVisible());
  }
}

TEST_F(LineTest, PaymentListsChangeOnlyWithTheSettingsRight) {
  // The case with "10" in its rights may change the lists, and the case without it may not.
  for (const auto& [rights, allowed] : {std::pair{"1|16|17", false}, std::pair{"1|10|16|17", true}}) {
    SCOPED_TRACE(rights);
    const QString name = QStringLiteral("Clerk%1").arg(QString::fromUtf8(rights)).remove(u'|');
    Db.AddStaff(name, u"pw"_s, QString::fromUtf8(rights));
    ASSERT_FALSE(FrameManager->Login(name, u"pw"_s).isEmpty());
    TReservationPayment payment;
    TReservationPaymentEditForm form(payment);
    ShowActive(&form);
    // Other is chosen so the pay type list itself is enabled, apart from the buttons that change
    // the lists.
    QTest::mouseClick(Child<QRadioButton>(&form, "edtOther"), Qt::LeftButton);
    EXPECT_EQ(Child<QPushButton>(&form, "btnPayType")->isEnabled(), allowed);
    EXPECT_EQ(Child<QPushButton>(&form, "btnCreditCardType")->isEnabled(), allowed);
    EXPECT_TRUE(Child<QComboBox>(&form, "cbbPayType")->isEnabled()) << "choosing from the list needs no right";
  }
}

// ---------------------------------------------------------------- Spanish

TEST_F(LineTest, SpanishHasEveryCaptionOfTheFivePickersAndDialogs) {
  // Spanish, so each caption must come from the Spanish texts.
  SetLanguage(kLangSpanish);
  TReservationService newLine;
  TReservationPayment newPayment;
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> screens = {
      {"RoomSelectForm", [] { return std::make_unique<TRoomSelectForm>(1, 0, QString(), 0, Day(1), Day(0)); }},
      {"ServiceSelectForm", [] { return std::make_unique<TServiceSelectForm>(); }},
      {"GuestSelectForm", [] { return std::make_unique<TGuestSelectForm>(QString()); }},
      {"ReservationServiceEditForm", [&] { return std::make_unique<TReservationServiceEditForm>(newLine); }},
      {"ReservationPaymentEditForm", [&] { return std::make_unique<TReservationPaymentEditForm>(newPayment); }},
  };
  // The fallback passed to GetCaption. A caption equal to it means none was found for that name.
  const QString missing = QStringLiteral("\x01");
  for (const auto& [formName, make] : screens) {
    SCOPED_TRACE(formName);
    const std::unique_ptr<QWidget> form = make();
    QStringList names;
    // The names checked: labels with a buddy, named buttons other than the "..." ones, group
    // boxes, and each grid column's name read through kColumnNameRole.
    for (QLabel* label : form->findChildren<QLabel*>())
      if (label->buddy()) names << label->objectName();
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
      if (!button->objectName().isEmpty() && button->text() != u"..."_s) names << button->objectName();
    for (QGroupBox* group : form->findChildren<QGroupBox*>()) names << group->objectName();
    for (QTableView* grid : form->findChildren<QTableView*>())
      for (int column = 0; column < grid->model()->columnCount(); ++column)
        names << grid->model()->headerData(column, Qt::Horizontal, kColumnNameRole).toString();
    // A form with nothing found would pass the loop below without checking anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names)
      EXPECT_NE(FrameManager->GetCaption(QString::fromUtf8(formName), name, missing), missing) << name.toStdString();
  }
  // Messages and titles the forms show are checked by their section and name, since no widget
  // carries them.
  const std::pair<const char*, const char*> messages[] = {
      {"RoomSelectForm", "Caption"},           {"RoomSelectForm", "RoomSelectTotal"},
      {"ServiceSelectForm", "Caption"},        {"GuestSelectForm", "Caption"},
      {"ReservationServiceEditForm", "ServiceAdd"}, {"ReservationServiceEditForm", "ServiceEdit"},
      {"ReservationPaymentEditForm", "AddCaption"}, {"ReservationPaymentEditForm", "EditCaption"},
      {"ReservationServiceEditForm", "SubtotalTooLarge"}, {"ReservationServiceEditForm", "TotalsTooLarge"},
      {"ReservationPaymentEditForm", "TotalsTooLarge"},   {"AmountEdit", "AmountInvalid"},
      {"AmountEdit", "AmountRange"}};
  for (const auto& [section, ident] : messages)
    EXPECT_NE(FrameManager->GetCaption(QString::fromUtf8(section), QString::fromUtf8(ident), missing), missing) << section << "_" << ident;
  // English restored for the tests after this one.
  SetLanguage(kLangEnglish);
}

}  // namespace
