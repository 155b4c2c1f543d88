// Booking pickers: the availability search over a small hotel, the room picker, the
// service and payment line dialogs, the service picker and the guest picker.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <functional>
#include <memory>

#include "data/FrameManagerClasses.h"
#include "data/MainDM.h"
#include "data/SQLUtils.h"
#include "model/ListDataSource.h"
#include "model/RatePlanSearchDSClasses.h"
#include "model/RoomSelectDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/reservations/RoomSelectFrm.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace {

// The first night every case counts from.
const QDate kDay0(2030, 3, 10);
QDate Day(int n) { return kDay0.addDays(n); }

QString AllRights() {
  QStringList rights;
  for (int right = 1; right <= 57; ++right) rights.append(QString::number(right));
  return rights.join('|');
}

// Fires a one-shot timer's timeout now, as the event loop would once it ran out.
void Fire(QTimer* timer) {
  ASSERT_TRUE(timer->isActive());
  QMetaObject::invokeMethod(timer, "timeout");
}

// Answers a modal dialog the code under test opens with steps; a dialog the steps
// left open is a failure and is closed, so that a broken answer cannot hang the run.
void Answer(const char* formName, std::function<void(QWidget*)> steps) {
  WhenModalOpens(QString::fromLatin1(formName), [steps](QWidget* dialog) {
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    steps(dialog);
    if (auto* open = qobject_cast<QDialog*>(dialog); open && open->isVisible()) {
      ADD_FAILURE() << "the dialog was left open";
      open->reject();
    }
  });
}

// Shows a dialog made by a test and waits (a bounded while) until it is the active
// window, so that its shortcuts and focus work as for a user.
void ShowActive(QWidget* form) {
  form->show();
  form->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(form));
}

void ClickRow(QTableView* grid, int row, bool twice = false) {
  const QRect cell = grid->visualRect(grid->model()->index(row, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// ---------------------------------------------------------------- the hotel

struct TNight {
  const char* Room;
  const char* RoomType;
  const char* Reservation;
  int Day;
  int IsDelete = 0;
};

// A small hotel: doubles 101 and 102 (type holds 2 adults, 1 child, 1 infant; the
// rooms' own copies of the capacities deliberately disagree with it), a suite 201
// (4/2/1), a deleted double 103 and room 301 of a deleted type. Rates over days 0..9:
// the doubles' "Early" 70.50 and "Rack" 80.00 (100.00 on day 1, stored as 99.999), a
// "Closed" rate marked not available, the suite's "Suite Rack" 150.00 without day 2,
// and the deleted type's rate.
class HotelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddType("{T-D}", "Double", 2, 1, 1);
    AddType("{T-S}", "Suite", 4, 2, 1);
    AddType("{T-X}", "Old", 9, 9, 9, 1);
    AddRoom("{ROOM-101}", "101", "{T-D}", 9);
    AddRoom("{ROOM-102}", "102", "{T-D}", 1);
    AddRoom("{ROOM-103}", "103", "{T-D}", 2, 1);
    AddRoom("{ROOM-201}", "201", "{T-S}", 4);
    AddRoom("{ROOM-301}", "301", "{T-X}", 9);
    AddRate("{R-B}", "{T-D}", "Rack", 1, 80.0, {{1, 99.999}});
    AddRate("{R-A}", "{T-D}", "Early", 1, 70.5);
    AddRate("{R-D}", "{T-D}", "Closed", 0, 10.0);
    AddRate("{R-C}", "{T-S}", "Suite Rack", 1, 150.0, {}, 2);
    AddRate("{R-X}", "{T-X}", "Old Rack", 1, 5.0);
  }

  void Exec(const QString& statement) { ASSERT_TRUE(FrameManager->ExecQuery(statement)) << statement.toStdString(); }
  void AddType(const char* id, const char* name, int adults, int children, int infants, int isDelete = 0) {
    Exec(FormatSQL("Insert Into RoomType(ID, Name, Code, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, "
                   "CanSmoking, IsDelete) Values(%s, %s, '', %d, %d, %d, '', '', 0, %d)",
                   {QuotedStr(id), QuotedStr(name), adults, children, infants, isDelete}));
  }
  void AddRoom(const char* id, const char* name, const char* typeID, int ownAdults, int isDelete = 0) {
    Exec(FormatSQL("Insert Into Room(ID, Name, Code, RoomNo, RoomTypeID, RoomType, AdultNum, ChildNum, InfantNum, "
                   "BedTypeID, BedType, CanSmoking, IsDelete) Values(%s, %s, '', %s, %s, '', %d, 0, 0, '', '', 0, %d)",
                   {QuotedStr(id), QuotedStr(name), QuotedStr(name), QuotedStr(typeID), ownAdults, isDelete}));
  }
  // A rate priced amount on days 0..9, except the days in other and without skipDay.
  void AddRate(const char* id, const char* typeID, const char* name, int status, double amount,
               std::vector<std::pair<int, double>> other = {}, int skipDay = -1) {
    Exec(FormatSQL("Insert Into RoomRate(ID, RoomTypeID, RoomType, Name, RateTypeID, RateType, Status, IsDelete) "
                   "Values(%s, %s, '', %s, '', '', %d, 0)",
                   {QuotedStr(id), QuotedStr(typeID), QuotedStr(name), status}));
    for (int day = 0; day <= 9; ++day) {
      if (day == skipDay) continue;
      double rate = amount;
      for (const auto& [otherDay, otherRate] : other)
        if (otherDay == day) rate = otherRate;
      // Written with full precision, as an old plan row might hold it.
      Exec(FormatSQL("Insert Into RatePlan(RoomRateID, RateDate, Rate, RoomTypeID, RoomRate) Values(%s, %s, %s, %s, %s)",
                     {QuotedStr(id), QuotedStr(DateToStr(Day(day))), QString::number(rate, 'f', 3), QuotedStr(typeID),
                      QuotedStr(name)}));
    }
  }
  void AddNight(const TNight& night) {
    Exec(FormatSQL("Insert Into RoomOccupation(ID, RoomID, RoomTypeID, ReservationID, ReservationStatus, GuestID, "
                   "GuestName, OccupationDate, Rate, IsDelete) Values(%s, %s, %s, %s, 1, '', '', %s, 80.00, %d)",
                   {QuotedStr(QStringLiteral("{N-%1}").arg(++FNights)), QuotedStr(night.Room), QuotedStr(night.RoomType),
                    QuotedStr(night.Reservation), QuotedStr(DateToStr(Day(night.Day))), night.IsDelete}));
  }

  TTestDatabase Db;

 private:
  int FNights = 0;
};

// One line per offer: room, rate and the nightly amounts, tab-separated.
QStringList Lines(const TRoomSelectList& list) {
  QStringList lines;
  for (const auto& offer : list)
    lines << (QStringList{offer->RoomName(), offer->RoomRate()} + offer->Rates()).join('\t');
  return lines;
}

QStringList Offers(std::initializer_list<const char*> lines) {
  QStringList result;
  for (const char* line : lines) result << QString::fromUtf8(line);
  return result;
}

// ---------------------------------------------------------------- availability

TEST_F(HotelTest, AvailabilitySearchOffersFreeRoomsWithTheRatesCoveringEveryNight) {
  const QStringList allFree = Offers({"101\tEarly\t70.50\t70.50", "101\tRack\t80.00\t100.00",
                                      "102\tEarly\t70.50\t70.50", "102\tRack\t80.00\t100.00",
                                      "201\tSuite Rack\t150.00\t150.00"});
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Exec("Delete From RoomOccupation");
    for (const TNight& night : c.Nights) AddNight(night);
    TRoomSelectList list;
    list.Add(new TRoomSelect);  // a stale row that the search must clear
    FrameManager->SearchAvailableRooms(list, c.Adults, c.Children, c.Infants, Day(c.In), Day(c.Out),
                                       QString::fromUtf8(c.Reservation));
    EXPECT_EQ(Lines(list), c.Expected);
  }
}

TEST_F(HotelTest, AnOfferCarriesTheRoomTheStayAndThePartySearchedFor) {
  TRoomSelectList list;
  FrameManager->SearchAvailableRooms(list, 1, 1, 1, Day(0), Day(2), QString());
  ASSERT_EQ(list.Count(), 5);
  const TRoomSelect& offer = *list[1];
  EXPECT_EQ(offer.RoomID(), "{ROOM-101}");
  EXPECT_EQ(offer.RoomTypeID(), "{T-D}");
  EXPECT_EQ(offer.CheckIn(), Day(0));
  EXPECT_EQ(offer.CheckOut(), Day(2));
  EXPECT_EQ(offer.AdultNum(), 1);
  EXPECT_EQ(offer.ChildNum(), 1);
  EXPECT_EQ(offer.InfantNum(), 1);
  EXPECT_EQ(offer.NightlyRates(), (std::vector<double>{80.0, 100.0}));
  // A copy owns its own nights.
  TRoomSelect copy;
  copy.Assign(offer);
  list.Clear();
  EXPECT_EQ(copy.Rates(), QStringList({"80.00", "100.00"}));
}

TEST(RatePlanSearchList, CopyByRoomTypeReplacesTheTargetWithCopiesInOrder) {
  TRatePlanSearchList searches;
  for (const auto& [rate, type] : {std::pair{"A", "T1"}, {"B", "T2"}, {"C", "T1"}}) {
    auto* search = new TRatePlanSearch;
    search->SetRoomRateID(rate);
    search->SetRoomTypeID(type);
    search->AddRate("1.00");
    searches.Add(search);
  }
  TRatePlanSearchList target;
  target.Add(new TRatePlanSearch);
  searches.CopyByRoomType(&target, "T1");
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target[0]->RoomRateID(), "A");
  EXPECT_EQ(target[1]->RoomRateID(), "C");
  target[0]->AddRate("2.00");
  EXPECT_EQ(searches[0]->Rates().size(), 1);
}

TEST(RoomSelectModel, NightColumnsShowTheAmountsAsMoneyAndNothingPastTheRowsNights) {
  SetMoneyFormat(BuildMoneyFormat("$"));
  TRoomSelectList list;
  auto* offer = new TRoomSelect;
  offer->SetRoomName("101");
  offer->SetRoomRate("Rack");
  offer->SetRates({"1234.50", "80.00"});
  list.Add(offer);
  TRoomSelectDataSource model(&list);
  EXPECT_EQ(model.columnCount(), 2);
  model.SetNights(kDay0, 3);
  ASSERT_EQ(model.columnCount(), 5);
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "2030-03-10");
  EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), "2030-03-12");
  EXPECT_EQ(model.index(0, 0).data().toString(), "101");
  EXPECT_EQ(model.index(0, 1).data().toString(), "Rack");
  EXPECT_EQ(model.index(0, 2).data().toString(), "$1,234.50");
  EXPECT_EQ(model.index(0, 3).data().toString(), "$80.00");
  EXPECT_FALSE(model.index(0, 4).data().isValid());
  EXPECT_EQ(model.index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
  model.SetNights(kDay0, -2);
  EXPECT_EQ(model.columnCount(), 2);
}

// ---------------------------------------------------------------- room picker

class RoomPickerTest : public HotelTest {
 protected:
  void TearDown() override { DropUnusedAnswers(); }
  static QTableView* Grid(QWidget* form) { return Child<QTableView>(form, "grdRoom"); }
  static QStringList Rows(QWidget* form) {
    QStringList rows;
    const QAbstractItemModel* model = Grid(form)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < model->columnCount(); ++column) cells << model->index(row, column).data().toString();
      rows << cells.join('\t');
    }
    return rows;
  }
  static int SelectedRow(QWidget* form) {
    const QModelIndexList rows = Grid(form)->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
  }
};

TEST_F(RoomPickerTest, SearchesWhenTheWaitRunsOutWithAColumnPerNight) {
  TRoomSelectForm form(2, 0, QString(), 0, Day(2), Day(0));
  ShowActive(&form);
  EXPECT_EQ(form.windowTitle(), "Select a room");
  EXPECT_EQ(Child<TDateField>(&form, "edtCheckIn")->Date(), Day(0));
  EXPECT_EQ(Child<TDateField>(&form, "edtCheckOut")->Date(), Day(2));
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNum")->value(), 2);
  QTimer* timer = form.SearchTimer();
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(timer->interval(), 600);
  EXPECT_EQ(Grid(&form)->model()->rowCount(), 0);
  EXPECT_FALSE(Child<QPushButton>(&form, "btnOK")->isEnabled());

  Fire(timer);
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(Rows(&form), Offers({"101\tEarly\t$70.50\t$70.50", "101\tRack\t$80.00\t$100.00",
                                 "102\tEarly\t$70.50\t$70.50", "102\tRack\t$80.00\t$100.00",
                                 "201\tSuite Rack\t$150.00\t$150.00"}));
  const QAbstractItemModel* model = Grid(&form)->model();
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Room");
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Rate");
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "2030-03-10");
  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "2030-03-11");
  EXPECT_EQ(SelectedRow(&form), 0);
  EXPECT_TRUE(Child<QPushButton>(&form, "btnOK")->isEnabled());
  EXPECT_EQ(GridFooter(Grid(&form))->ItemText(0), "5 Record(s)");

  // A longer stay grows the night columns, a stay without nights shows none and
  // offers nothing, so OK is off.
  Child<TDateField>(&form, "edtCheckOut")->SetDate(Day(5));
  QTest::keyClick(&form, Qt::Key_F5);
  EXPECT_EQ(model->columnCount(), 7);
  EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), "2030-03-14");
  EXPECT_EQ(model->rowCount(), 4);
  Child<TDateField>(&form, "edtCheckOut")->SetDate(Day(0));
  form.Search();
  EXPECT_EQ(model->columnCount(), 2);
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_EQ(GridFooter(Grid(&form))->ItemText(0), "0 Record(s)");
  EXPECT_FALSE(Child<QPushButton>(&form, "btnOK")->isEnabled());
  EXPECT_EQ(form.SelectedRoom(), nullptr);
}

TEST_F(RoomPickerTest, EveryChangeOfTheStayOrPartyRestartsTheWait) {
  TRoomSelectForm form(1, 0, QString(), 0, Day(2), Day(0));
  ShowActive(&form);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"check-in", [&] { Child<TDateField>(&form, "edtCheckIn")->SetDate(Day(1)); }},
      {"check-out", [&] { Child<TDateField>(&form, "edtCheckOut")->SetDate(Day(4)); }},
      {"adults typed",
       [&] {
         auto* field = Child<QSpinBox>(&form, "edtAdultNum");
         field->selectAll();
         QTest::keyClicks(field, "3");
       }},
      {"children", [&] { Child<QSpinBox>(&form, "edtChildNum")->setValue(1); }},
      {"infants", [&] { Child<QSpinBox>(&form, "edtInfantNum")->setValue(1); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    form.SearchTimer()->stop();
    change();
    EXPECT_TRUE(form.SearchTimer()->isActive());
  }
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNum")->value(), 3);
}

TEST_F(RoomPickerTest, CheckInOnOrAfterCheckOutPushesCheckOutToTheNextDay) {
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

TEST_F(RoomPickerTest, ArrowKeysInTheFieldsMoveTheGridRowAndKeepTheirOwnEffect) {
  TRoomSelectForm form(2, 0, QString(), 0, Day(2), Day(0));
  ShowActive(&form);
  form.Search();
  auto* checkIn = Child<TDateField>(&form, "edtCheckIn");
  QTest::keyClick(checkIn, Qt::Key_Down);
  EXPECT_EQ(SelectedRow(&form), 1);
  QTest::keyClick(checkIn, Qt::Key_Down);
  QTest::keyClick(checkIn, Qt::Key_Up);
  EXPECT_EQ(SelectedRow(&form), 1);
  for (int i = 0; i < 6; ++i) QTest::keyClick(checkIn, Qt::Key_Down);
  EXPECT_EQ(SelectedRow(&form), 4);
  // In a number field the key also steps the number (and so restarts the wait).
  auto* children = Child<QSpinBox>(&form, "edtChildNum");
  form.SearchTimer()->stop();
  QTest::keyClick(children, Qt::Key_Up);
  EXPECT_EQ(SelectedRow(&form), 3);
  EXPECT_EQ(children->value(), 1);
  EXPECT_TRUE(form.SearchTimer()->isActive());
  EXPECT_EQ(checkIn->Date(), Day(0));
}

TEST_F(RoomPickerTest, OKHandsTheClickedRowToTheCaller) {
  TRoomSelect answer;
  Answer("RoomSelectForm", [](QWidget* dialog) {
    QTest::keyClick(dialog, Qt::Key_F5);
    ClickRow(Grid(dialog), 3);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(TRoomSelectForm::Execute(2, 0, "{RES-1}", 1, Day(2), Day(0), answer, nullptr));
  EXPECT_EQ(answer.RoomID(), "{ROOM-102}");
  EXPECT_EQ(answer.RoomName(), "102");
  EXPECT_EQ(answer.RoomTypeID(), "{T-D}");
  EXPECT_EQ(answer.RoomRate(), "Rack");
  EXPECT_EQ(answer.CheckIn(), Day(0));
  EXPECT_EQ(answer.CheckOut(), Day(2));
  EXPECT_EQ(answer.AdultNum(), 2);
  EXPECT_EQ(answer.ChildNum(), 0);
  EXPECT_EQ(answer.InfantNum(), 1);
  EXPECT_EQ(answer.Rates(), QStringList({"80.00", "100.00"}));

  // Double click chooses too; Cancel leaves the answer alone.
  Answer("RoomSelectForm", [](QWidget* dialog) {
    QTest::keyClick(dialog, Qt::Key_F5);
    ClickRow(Grid(dialog), 0, true);
  });
  ASSERT_TRUE(TRoomSelectForm::Execute(3, 0, QString(), 0, Day(1), Day(0), answer, nullptr));
  EXPECT_EQ(answer.RoomName(), "201");
  EXPECT_EQ(answer.Rates(), QStringList({"150.00"}));
  Answer("RoomSelectForm", [](QWidget* dialog) {
    QTest::keyClick(dialog, Qt::Key_F5);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  EXPECT_FALSE(TRoomSelectForm::Execute(2, 0, QString(), 0, Day(2), Day(0), answer, nullptr));
  EXPECT_EQ(answer.RoomName(), "201");
}

TEST_F(RoomPickerTest, WithoutAnOfferOKDoesNothing) {
  TRoomSelectForm form(9, 0, QString(), 0, Day(2), Day(0));
  ShowActive(&form);
  form.Search();
  auto* ok = Child<QPushButton>(&form, "btnOK");
  EXPECT_FALSE(ok->isEnabled());
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.result(), 0);
}

TEST_F(RoomPickerTest, ResetPutsBackTheOpeningStayAndSearches) {
  TRoomSelectForm form(2, 0, "{RES-1}", 0, Day(2), Day(0));
  ShowActive(&form);
  AddNight({"{ROOM-101}", "{T-D}", "{RES-1}", 0});
  Child<TDateField>(&form, "edtCheckIn")->SetDate(Day(4));
  Child<QSpinBox>(&form, "edtAdultNum")->setValue(4);
  Child<QSpinBox>(&form, "edtInfantNum")->setValue(1);
  QTest::keyClick(&form, Qt::Key_F6);
  EXPECT_EQ(Child<TDateField>(&form, "edtCheckIn")->Date(), Day(0));
  EXPECT_EQ(Child<TDateField>(&form, "edtCheckOut")->Date(), Day(2));
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNum")->value(), 2);
  EXPECT_EQ(Child<QSpinBox>(&form, "edtInfantNum")->value(), 0);
  EXPECT_FALSE(form.SearchTimer()->isActive());
  // Searched for the reservation it was opened for: its own room is offered.
  EXPECT_EQ(Grid(&form)->model()->rowCount(), 5);
}

}  // namespace
