// Room rates and rate plans: records and the plan model, their store operations, the
// room rate section driven through its actions, the two dialogs, and Spanish captions.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "model/MoneyUtils.h"
#include "data/RightUtils.h"
#include "data/SQLUtils.h"
#include "model/RatePlanDSClasses.h"
#include "model/RoomRateDSClasses.h"
#include "model/RoomTypeDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/framework/RtfUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/rooms/RatePlanEditFrm.h"
#include "ui/rooms/RoomRateEditFrm.h"
#include "ui/rooms/RoomRateSectionFrm.h"
#include "ui/rooms/RoomTypeSectionFrm.h"

using namespace Qt::StringLiterals;

// Lets gtest print a QString as quoted text, so a failed EXPECT_EQ on two strings shows both
// values in readable form.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {


// The right number that grants key ("RoomRateSectionForm.AddAction").
int RightOf(const QString& key) {
  // Tries every right number from 1 to kRightCount inclusive and returns the first one whose key
  // list contains key.
  for (int right = 1; right <= kRightCount; ++right)
    if (RightKeys(right).contains(key)) return right;
  // No right grants the key. Rights then writes "0" for it, which grants nothing.
  return 0;
}

// Turns action keys into the '|'-joined right numbers that AddStaff takes. For example, two keys
// held by rights 12 and 15 give "12|15".
QString Rights(const QStringList& keys) {
  QStringList rights;
  for (const QString& key : keys) rights << QString::number(RightOf(key));
  return rights.join(u'|');
}


// The plan rows of a rate as "yyyy-mm-dd=rate" in date order.
QStringList PlanRows(const QString& rateID) {
  // Reads through FrameManager's shared main query, so the rows must be collected before any other
  // OpenQuery runs. The ORDER BY makes every comparison against an expected list depend on date
  // order.
  QStringList rows;
  EXPECT_TRUE(FrameManager->OpenQuery(
      QStringLiteral("Select RateDate, Rate From RatePlan Where RoomRateID = '%1' Order By RateDate").arg(rateID)));
  TQuery* q = FrameManager->MainQuery();
  for (q->First(); !q->Eof(); q->Next())
    rows << DateToStr(q->FieldByName("RateDate").AsDateTime().date()) + u"="_s + FloatToSQL(q->FieldByName("Rate").AsFloat());
  return rows;
}

// 2030-01-06 is a Sunday.
const QDate kSunday(2030, 1, 6);

class RateTest : public ::testing::Test {
 protected:
  // Each test starts logged in as a clerk with all rights. The hook records every message; a
  // confirmation gets ConfirmAnswer and a plain notice always gets true.
  void SetUp() override {
    Db.AddStaff(u"Clerk"_s, u"pw"_s, AllRights());
    ASSERT_FALSE(FrameManager->Login(u"Clerk"_s, u"pw"_s).isEmpty());
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm ? ConfirmAnswer : true;
    });
  }
  // The hook captures this fixture, and a test may install a rate plan editor, so both are cleared
  // before the next test runs.
  void TearDown() override {
    SetMessageHook({});
    TRoomTypeSectionForm::SetRatePlanEditor({});
    DropUnusedAnswers();
  }
  // A live room type; its rack rate's ID goes to rackRateID.
  QString AddType(const QString& name, QString* rackRateID = nullptr) {
    // When rackRateID is given, SaveRoomType also reports the ID of the rack rate it creates with
    // the type. The tree tests rely on that rate being the type's first child.
    TRoomType type;
    type.SetName(name);
    EXPECT_TRUE(FrameManager->SaveRoomType(&type, rackRateID));
    return type.ID();
  }
  // Status 1 is what the tests give every rate they expect to see listed.
  QString AddRate(const QString& typeID, const QString& name) {
    TRoomRate rate;
    rate.SetRoomTypeID(typeID);
    rate.SetName(name);
    rate.SetStatus(1);
    EXPECT_TRUE(FrameManager->SaveRoomRate(&rate));
    return rate.ID();
  }
  // days[0] is Sunday and days[6] is Saturday. The call succeeds only when the store's result is
  // ok.
  bool Write(const QString& rateID, const QDate& begin, const QDate& end, const int (&days)[7], double rate) {
    return FrameManager
        ->UpdateRatePlan(rateID, begin, end, days[0], days[1], days[2], days[3], days[4], days[5], days[6], rate)
        .IsOk();
  }

  // Every test gets its own database.
  TTestDatabase Db;
  // Every message shown during the test, in order. Confirmations are included.
  QStringList Messages;
  // The answer the hook gives to confirmations. Tests set it to false to decline a delete.
  bool ConfirmAnswer = true;
};

// ---------------------------------------------------------------- records

TEST(RatePlanCell, DisplayTextPutsTheAmountOnTheThirdLine) {
  // The "$" format must be set before the cases are built, because the expected text is produced
  // by FormatMoneyValue under that format.
  SetMoneyFormat(BuildMoneyFormat(u"$"_s));
  const struct {
    QDate Date;
    double Rate;
    QString Text;
  } cases[] = {
      {QDate(), 0.0, u"\r\r"_s},
      {QDate(), 85.0, u"\r\r"_s},  // no date: no amount either
      {QDate(2030, 1, 6), 0.0, u"2030-01-06\r\r"_s},
      {QDate(2030, 1, 6), 1234.5, u"2030-01-06\r\r"_s + FormatMoneyValue(1234.5)},
  };
  // DisplayText is the date, two carriage returns, then the amount. A zero rate drops the amount,
  // and a missing date drops both the date and the amount.
  for (const auto& c : cases) {
    TRatePlanCell cell;
    cell.SetRateDate(c.Date);
    cell.SetRate(c.Rate);
    EXPECT_EQ(cell.DisplayText(), c.Text);
  }
  // Checks that the format really groups thousands and shows cents, so the last case does not pass
  // on an empty amount.
  EXPECT_TRUE(FormatMoneyValue(1234.5).contains(u"1,234.50"_s));
}

// CopyByRoomType empties the target first: its pre-existing entry is gone, leaving exactly the two
// "A" rates in source order.
TEST(RoomRateList, CopyByRoomTypeCopiesOnlyThatTypeInOrder) {
  TRoomRateList list;
  for (const auto& [id, type] : {std::pair{"r1", "A"}, {"r2", "B"}, {"r3", "A"}}) {
    auto* rate = new TRoomRate;
    rate->SetID(QString::fromUtf8(id));
    rate->SetRoomTypeID(QString::fromUtf8(type));
    list.Add(rate);
  }
  TRoomRateList target;
  target.Add(new TRoomRate);  // cleared first
  list.CopyByRoomType(&target, u"A"_s);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target[0]->ID(), u"r1"_s);
  EXPECT_EQ(target[1]->ID(), u"r3"_s);
  // Copies are new objects, so changing the target leaves the source list as it was.
  EXPECT_NE(target[0], list[0]);  // copies, not shared
  EXPECT_EQ(list.FindByID(u"r2"_s), list[1]);
  // The lookup matches IDs case-sensitively.
  EXPECT_EQ(list.FindByID(u"R2"_s), nullptr);
}

// ---------------------------------------------------------------- store

TEST_F(RateTest, SaveRenamesThePlanRowsAndDeleteRemovesThePlan) {
  // Plan rows also carry the rate's name and type ID, so a rename must update all seven rows and a
  // delete must drop them.
  const QString typeID = AddType(u"Double"_s);
  TRoomRate rate;
  rate.SetRoomTypeID(typeID);
  rate.SetRoomType(u"Double"_s);
  rate.SetName(u"Weekend"_s);
  rate.SetStatus(1);
  ASSERT_TRUE(FrameManager->SaveRoomRate(&rate));
  ASSERT_FALSE(rate.ID().isEmpty());
  ASSERT_TRUE(Write(rate.ID(), kSunday, kSunday.addDays(6), {1, 1, 1, 1, 1, 1, 1}, 90));
  // Scalar returns the first field of the query as text.
  EXPECT_EQ(Scalar(QString(u"Select Count(*) From RatePlan Where RoomRate = 'Weekend' And RoomTypeID = '%1'"_s).arg(typeID)), u"7"_s);

  // The apostrophe must survive the rename. The check query doubles it inside its SQL literal.
  rate.SetName(u"Week'end"_s);
  ASSERT_TRUE(FrameManager->SaveRoomRate(&rate));
  EXPECT_EQ(Scalar(QString(u"Select Count(*) From RatePlan Where RoomRate = 'Week''end'"_s)), u"7"_s);
  TRoomRateList rates;
  EXPECT_TRUE(FrameManager->GetRoomRates(&rates));
  ASSERT_NE(rates.FindByID(rate.ID()), nullptr);
  EXPECT_EQ(rates.FindByID(rate.ID())->Name(), u"Week'end"_s);

  // The delete is soft: the rate row stays with IsDelete 1, its plan rows go, and GetRoomRates no
  // longer lists it.
  ASSERT_TRUE(FrameManager->DeleteRoomRate(rate.ID()));
  EXPECT_EQ(Scalar(QString(u"Select IsDelete From RoomRate Where ID = '%1'"_s).arg(rate.ID())), u"1"_s);
  EXPECT_TRUE(PlanRows(rate.ID()).isEmpty());
  EXPECT_TRUE(FrameManager->GetRoomRates(&rates));
  EXPECT_EQ(rates.FindByID(rate.ID()), nullptr);
  // A new rate reusing the old name gets a new ID and does not inherit the removed plan.
  EXPECT_TRUE(PlanRows(AddRate(typeID, u"Week'end"_s)).isEmpty());  // same name, fresh plan
}

// Each case writes to its own rate, named after the case, so the plans cannot mix.
TEST_F(RateTest, UpdateRatePlanWritesOnlyTheChosenWeekdaysOfTheRange) {
  const struct {
    const char* Name;
    QDate Begin;
    QDate End;
    int Days[7];
    QStringList Written;
  } cases[] = {
      {"only Saturdays", kSunday, kSunday.addDays(13), {0, 0, 0, 0, 0, 0, 1}, {u"2030-01-12"_s, u"2030-01-19"_s}},
      {"only Sundays", kSunday, kSunday.addDays(13), {1, 0, 0, 0, 0, 0, 0}, {u"2030-01-06"_s, u"2030-01-13"_s}},
      {"mid-week start", kSunday.addDays(3), kSunday.addDays(5), {1, 1, 1, 1, 1, 1, 1},
       {u"2030-01-09"_s, u"2030-01-10"_s, u"2030-01-11"_s}},
      {"one day", kSunday.addDays(1), kSunday.addDays(1), {0, 1, 0, 0, 0, 0, 0}, {u"2030-01-07"_s}},
      {"begin after end", kSunday.addDays(5), kSunday, {1, 1, 1, 1, 1, 1, 1}, {}},
      {"no weekday", kSunday, kSunday.addDays(13), {0, 0, 0, 0, 0, 0, 0}, {}},
  };
  const QString typeID = AddType(u"Double"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString rateID = AddRate(typeID, QString::fromUtf8(c.Name));
    EXPECT_TRUE(Write(rateID, c.Begin, c.End, c.Days, 85.5));
    QStringList expected;
    // Every written day carries the same rate, and 85.5 is stored as 85.50.
    for (const QString& day : c.Written) expected << day + u"=85.50"_s;
    EXPECT_EQ(PlanRows(rateID), expected);
  }
}

// Trace of the three writes. First, 100 goes on the 6th to the 12th. Next, Friday and Saturday
// (indices 5 and 6) get 150 on the 11th and 12th. Last, Saturday the 12th alone gets 160. The
// result is still seven rows, one per day.
TEST_F(RateTest, RewritingOverwritesChosenDaysAndKeepsOneRowPerDay) {
  const QString rateID = AddRate(AddType(u"Double"_s), u"Rack"_s);
  ASSERT_TRUE(Write(rateID, kSunday, kSunday.addDays(6), {1, 1, 1, 1, 1, 1, 1}, 100));
  ASSERT_TRUE(Write(rateID, kSunday, kSunday.addDays(6), {0, 0, 0, 0, 0, 1, 1}, 150));
  ASSERT_TRUE(Write(rateID, kSunday.addDays(6), kSunday.addDays(6), {0, 0, 0, 0, 0, 0, 1}, 160));
  EXPECT_EQ(PlanRows(rateID), QStringList({u"2030-01-06=100.00"_s, u"2030-01-07=100.00"_s, u"2030-01-08=100.00"_s,
                                           u"2030-01-09=100.00"_s, u"2030-01-10=100.00"_s, u"2030-01-11=150.00"_s,
                                           u"2030-01-12=160.00"_s}));
}

// The trigger aborts only the insert for the 10th, which is the fifth day of a range starting
// Sunday the 6th. The whole write must then fail and the three old rows must stay as they were.
TEST_F(RateTest, AFailedRangeWriteLeavesTheOldPlanWhole) {
  const QString rateID = AddRate(AddType(u"Double"_s), u"Rack"_s);
  ASSERT_TRUE(Write(rateID, kSunday, kSunday.addDays(2), {1, 1, 1, 1, 1, 1, 1}, 100));
  const QStringList before = PlanRows(rateID);
  // The fifth day cannot be stored: the days before it must not stay half-written.
  ASSERT_TRUE(FrameManager->ExecQuery(
      u"CREATE TRIGGER FailOneDay BEFORE INSERT ON RatePlan WHEN NEW.RateDate LIKE '2030-01-10%' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
  EXPECT_FALSE(Write(rateID, kSunday, kSunday.addDays(6), {1, 1, 1, 1, 1, 1, 1}, 120));
  EXPECT_EQ(PlanRows(rateID), before);
}

// The plan is a calendar of week rows with Sunday..Saturday cells. Row 0 is the week holding
// today, and the last day checked is today+1000.
TEST_F(RateTest, GetRatePlanIsACalendarFromTodayFor1000Days) {
  const QDate today = QDate::currentDate();
  const QString rateID = AddRate(AddType(u"Double"_s), u"Rack"_s);
  ASSERT_TRUE(Write(rateID, today.addDays(-3), today.addDays(2), {1, 1, 1, 1, 1, 1, 1}, 80));
  // Overwrites tomorrow with 0, to check that a stored zero shows no amount.
  ASSERT_TRUE(Write(rateID, today.addDays(1), today.addDays(1), {1, 1, 1, 1, 1, 1, 1}, 0));
  ASSERT_TRUE(Write(rateID, today.addDays(1000), today.addDays(1001), {1, 1, 1, 1, 1, 1, 1}, 95));
  TRatePlanRecordList plan;
  EXPECT_TRUE(FrameManager->GetRatePlan(&plan, rateID));

  const int first = WeekdayIndex(today);
  const QDate last = today.addDays(1000);
  // Example: today a Wednesday (first 3) gives lastWeek 1003/7 = 143 and last at index 1003%7 = 2.
  // The expected count is then 144 rows. When last is a Saturday the expected count has one more
  // row.
  const int lastWeek = (first + 1000) / 7;
  ASSERT_EQ(plan.Count(), lastWeek + (WeekdayIndex(last) == 6 ? 2 : 1));
  // Cells before today in the first week have no date.
  for (int c = 0; c < first; ++c) EXPECT_FALSE(plan[0]->Cells(c).RateDate().isValid()) << c;
  EXPECT_EQ(plan[0]->Cells(first).RateDate(), today);
  EXPECT_EQ(plan[0]->Cells(first).Rate(), 80.0);
  // Day offset d sits at row (first+d)/7, cell (first+d)%7. For example, first 5 and d 2 give row
  // 1, cell 0.
  const TRatePlanCell& tomorrow = plan[(first + 1) / 7]->Cells((first + 1) % 7);
  EXPECT_EQ(tomorrow.RateDate(), today.addDays(1));
  EXPECT_EQ(tomorrow.DisplayText(), DateToStr(today.addDays(1)) + u"\r\r"_s);  // a stored 0 shows no amount
  EXPECT_EQ(plan[(first + 2) / 7]->Cells((first + 2) % 7).Rate(), 80.0);
  // Today+3 lies outside the written range (-3..+2), so it reads as 0.
  EXPECT_EQ(plan[(first + 3) / 7]->Cells((first + 3) % 7).Rate(), 0.0);
  EXPECT_EQ(plan[lastWeek]->Cells(WeekdayIndex(last)).RateDate(), last);
  EXPECT_EQ(plan[lastWeek]->Cells(WeekdayIndex(last)).Rate(), 95.0);
  // Only when last is not a Saturday does its row have a later cell, which must be empty.
  if (WeekdayIndex(last) < 6) {
    EXPECT_FALSE(plan[lastWeek]->Cells(6).RateDate().isValid());
  }
}

// ---------------------------------------------------------------- section

TEST(RoomRateSection, SelectionRangeGivesTheDialogDates) {
  // With both dates set to the Wednesday, row 0 is the week of kSunday and cell (r,c) is
  // kSunday+7r+c. For example, (1,1)-(2,3) gives the 14th to the 23rd, i.e. days 8 to 17.
  const QDate wednesday = kSunday.addDays(3);
  const struct {
    const char* Name;
    int Top, Left, Bottom, Right;
    QDate Begin, End;
  } cases[] = {
      {"one cell after today", 0, 5, 0, 5, kSunday.addDays(5), kSunday.addDays(5)},
      {"block over weeks", 1, 1, 2, 3, kSunday.addDays(8), kSunday.addDays(17)},
      {"block starting before today", 0, 0, 1, 6, wednesday, kSunday.addDays(13)},
      {"only cells before today", 0, 0, 0, 2, wednesday, kSunday.addDays(2)},  // writes nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QDate begin, end;
    ASSERT_TRUE(TRoomRateSectionForm::SelectionRange(wednesday, wednesday, c.Top, c.Left, c.Bottom, c.Right, &begin,
                                                     &end));
    EXPECT_EQ(begin, c.Begin);
    EXPECT_EQ(end, c.End);
  }
  QDate begin, end;
  // A -1 selection means no cells are selected, so no range is returned.
  EXPECT_FALSE(TRoomRateSectionForm::SelectionRange(wednesday, wednesday, -1, -1, -1, -1, &begin, &end));
}

// Finds the rate tree by its object name.
QTreeWidget* Tree(TRoomRateSectionForm& form) { return Child<QTreeWidget>(&form, "tvRoomRate"); }

TEST_F(RateTest, TreeListsLiveTypesWithTheirRatesAndFollowsRoomTypeChanges) {
  QString rackID;
  // The deleted type "Gone" must be left out, so only Double appears.
  const QString doubleID = AddType(u"Double"_s, &rackID);
  const QString deadID = AddType(u"Gone"_s);
  AddRate(doubleID, u"Weekend"_s);
  EXPECT_TRUE(FrameManager->DeleteRoomType(deadID));
  TRoomRateSectionForm form;
  QTreeWidget* tree = Tree(form);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* typeNode = tree->topLevelItem(0);
  EXPECT_EQ(typeNode->text(0), RtfGroupNodeText(u"Double"_s));
  // A type node keeps its own ID in kIDRole and an empty kRoomTypeIDRole. Rate nodes keep their
  // type's ID there, and the rack rate comes first.
  EXPECT_EQ(typeNode->data(0, TRoomRateSectionForm::kIDRole).toString(), doubleID);
  EXPECT_EQ(typeNode->data(0, TRoomRateSectionForm::kRoomTypeIDRole).toString(), u""_s);
  ASSERT_EQ(typeNode->childCount(), 2);
  EXPECT_EQ(typeNode->child(0)->text(0), RtfItemNodeText(u"Rack Rate"_s, -1, false));
  EXPECT_EQ(typeNode->child(0)->data(0, TRoomRateSectionForm::kIDRole).toString(), rackID);
  EXPECT_EQ(typeNode->child(1)->data(0, TRoomRateSectionForm::kNameRole).toString(), u"Weekend"_s);
  EXPECT_EQ(typeNode->child(1)->data(0, TRoomRateSectionForm::kRoomTypeIDRole).toString(), doubleID);
  EXPECT_TRUE(typeNode->isExpanded());

  // A type added elsewhere appears on the notice, with its rack rate.
  TRoomTypeSectionForm types;
  // The type section tells its listener about changes. The test calls RoomTypesChanged itself,
  // after adding the type straight through the store.
  types.SetRoomTypeListener(&form);
  AddType(u"Suite"_s);
  form.RoomTypesChanged();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(1)->data(0, TRoomRateSectionForm::kNameRole).toString(), u"Suite"_s);
  EXPECT_EQ(tree->topLevelItem(1)->childCount(), 1);
  EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
  // Detached here because types is destroyed before form.
  types.SetRoomTypeListener(nullptr);
}

TEST_F(RateTest, ActionsFollowTheFocusedNodeAndTheRights) {
  AddType(u"Double"_s);
  const QString add = u"RoomRateSectionForm.AddAction"_s;
  const QString edit = u"RoomRateSectionForm.EditAction"_s;
  const QString del = u"RoomRateSectionForm.DeleteAction"_s;
  const QString update = u"RoomRateSectionForm.UpdateAction"_s;
  const struct {
    const char* Name;
    QStringList Keys;
    bool OnRate;
    bool Add, Edit, Delete, Update;
  } cases[] = {
      {"all rights on a rate", {add, edit, del, update}, true, true, true, true, true},
      {"all rights on a type", {add, edit, del, update}, false, true, false, false, false},
      {"no rights on a rate", {}, true, false, false, false, false},
      {"only prices on a rate", {update}, true, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case logs in as its own user, named from the key count and the flag: U41, U40, U01 and
    // U11.
    const QString user = QString(u"U%1"_s).arg(c.Keys.size()) + QString::number(c.OnRate);
    // SearchAction is granted every time, so only the four tested rights differ between cases.
    Db.AddStaff(user, u"pw"_s, Rights(c.Keys + QStringList{u"RoomRateSectionForm.SearchAction"_s}));
    ASSERT_FALSE(FrameManager->Login(user, u"pw"_s).isEmpty());
    TRoomRateSectionForm form;
    for (const char* name : {"AddAction", "EditAction", "DeleteAction", "UpdateAction"})
      EXPECT_FALSE(Child<QAction>(&form, name)->isEnabled()) << name << " before any focus";
    QTreeWidgetItem* typeNode = Tree(form)->topLevelItem(0);
    Tree(form)->setCurrentItem(c.OnRate ? typeNode->child(0) : typeNode);
    EXPECT_EQ(Child<QAction>(&form, "AddAction")->isEnabled(), c.Add);
    EXPECT_EQ(Child<QAction>(&form, "EditAction")->isEnabled(), c.Edit);
    EXPECT_EQ(Child<QAction>(&form, "DeleteAction")->isEnabled(), c.Delete);
    EXPECT_EQ(Child<QAction>(&form, "UpdateAction")->isEnabled(), c.Update);
    // The calendar grid fills (over 100 week rows) only when a rate node has focus. A type node
    // enables Add alone.
    EXPECT_EQ(Child<QTableView>(&form, "grdRatePlan")->model()->rowCount() > 100, c.OnRate);
  }
}

TEST_F(RateTest, AddEditDeleteThroughTheSection) {
  const QString typeID = AddType(u"Double"_s);
  TRoomRateSectionForm form;
  QTreeWidget* tree = Tree(form);
  tree->setCurrentItem(tree->topLevelItem(0));

  // WhenModalOpens must be registered before the action is triggered, because the dialog blocks
  // until the handler presses OK.
  WhenModalOpens(u"RoomRateEditForm"_s, [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), u"Add Room Rate"_s);
    EXPECT_EQ(Child<QComboBox>(dialog, "cbbRoomType")->currentText(), u"Double"_s);
    auto* ok = Child<QPushButton>(dialog, "btnOK");
    // OK stays disabled while the name is empty.
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), u"Corporate"_s);
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  Child<QAction>(&form, "AddAction")->trigger();
  // The new rate is added after the rack rate, under the focused type.
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
  QTreeWidgetItem* node = tree->topLevelItem(0)->child(1);
  EXPECT_EQ(node->text(0), RtfItemNodeText(u"Corporate"_s, -1, false));
  const QString id = node->data(0, TRoomRateSectionForm::kIDRole).toString();
  EXPECT_EQ(Scalar(QString(u"Select RoomTypeID From RoomRate Where ID = '%1'"_s).arg(id)), typeID);

  tree->setCurrentItem(node);
  WhenModalOpens(u"RoomRateEditForm"_s, [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), u"Edit Room Rate"_s);
    auto* name = Child<QLineEdit>(dialog, "edtName");
    name->clear();
    QTest::keyClicks(name, u"Business"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Child<QAction>(&form, "EditAction")->trigger();
  EXPECT_EQ(node->text(0), RtfItemNodeText(u"Business"_s, -1, false));
  EXPECT_EQ(Scalar(QString(u"Select Name From RoomRate Where ID = '%1'"_s).arg(id)), u"Business"_s);

  // A declined confirmation leaves the rate in place. The accepted one then removes the node and
  // marks the row deleted.
  ConfirmAnswer = false;
  Child<QAction>(&form, "DeleteAction")->trigger();
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
  ConfirmAnswer = true;
  Child<QAction>(&form, "DeleteAction")->trigger();
  EXPECT_EQ(Messages.last(), u"Are you sure you want to delete this rate?"_s);
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(Scalar(QString(u"Select IsDelete From RoomRate Where ID = '%1'"_s).arg(id)), u"1"_s);
}

// ---------------------------------------------------------------- dialogs

TEST_F(RateTest, AfterWritingAPlanTheGridShowsTheFirstWeekAgain) {
  // The grid must be shown and scrolled before the update, because the check compares scroll
  // positions.
  const QString typeID = AddType(u"Double"_s);
  AddRate(typeID, u"Corporate"_s);
  TRoomRateSectionForm form;
  form.resize(900, 600);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTreeWidget* tree = Tree(form);
  tree->setCurrentItem(tree->topLevelItem(0)->child(tree->topLevelItem(0)->childCount() - 1));
  auto* grid = Child<QTableView>(&form, "grdRatePlan");
  // Far down the calendar, as a user picks days years ahead.
  ASSERT_GT(grid->model()->rowCount(), 100);
  // The grid needs a layout pass before scrollTo can move the scroll bar.
  QCoreApplication::processEvents();  // the grid lays out its rows
  const QModelIndex late = grid->model()->index(grid->model()->rowCount() - 1, 3);
  grid->scrollTo(late);
  grid->selectionModel()->select(late, QItemSelectionModel::ClearAndSelect);
  ASSERT_GT(grid->verticalScrollBar()->value(), 0);
  WhenModalOpens(u"RatePlanEditForm"_s, [](QWidget* dialog) {
    Child<TAmountEdit>(dialog, "edtRate")->setValue(80);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  // btnUpdate opens the plan dialog for the selected cells. Once the plan is written, the grid is
  // scrolled back to row 0.
  QTest::mouseClick(Child<QPushButton>(&form, "btnUpdate"), Qt::LeftButton);
  EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
}

TEST_F(RateTest, RateDialogStoresTheNameAsTypedAndSaysWhenItCannot) {
  const QString typeID = AddType(u"Double"_s);
  AddRate(typeID, u"Corporate"_s);
  TRoomRate rate;
  rate.SetRoomTypeID(typeID);
  TRoomRateEditForm form(rate);
  auto* name = Child<QLineEdit>(&form, "edtName");
  auto* ok = Child<QPushButton>(&form, "btnOK");
  // A name of only blanks still enables OK.
  name->setText(u"  "_s);
  EXPECT_TRUE(ok->isEnabled());  // blanks are a name
  // No duplicate check is made against "Corporate", and the surrounding blanks are stored
  // untrimmed.
  name->setText(u" Corporate "_s);  // no duplicate check, and the blanks stay
  QTest::mouseClick(ok, Qt::LeftButton);
  ASSERT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Scalar(QString(u"Select Name From RoomRate Where ID = '%1'"_s).arg(rate.ID())), u" Corporate "_s);
  EXPECT_TRUE(Messages.isEmpty());

  // The trigger makes every RoomRate insert abort, so the next save fails.
  ASSERT_TRUE(FrameManager->ExecQuery(
      u"Create Trigger NoRateWrites Before Insert On RoomRate Begin Select Raise(Abort, 'disk full'); End"_s));
  TRoomRate refused;
  refused.SetRoomTypeID(typeID);
  TRoomRateEditForm failing(refused);
  Child<QLineEdit>(&failing, "edtName")->setText(u"Weekend"_s);
  QTest::mouseClick(Child<QPushButton>(&failing, "btnOK"), Qt::LeftButton);
  // On failure the dialog stays open and the rate gets no ID. One message joins the caption with
  // the database's reason, and the typed name is kept.
  EXPECT_NE(failing.result(), QDialog::Accepted);
  EXPECT_TRUE(refused.ID().isEmpty());
  EXPECT_EQ(Messages, QStringList({u"The room rate could not be saved, please try again.\n"
                                   "The database refused the change (constraint failed)."_s}));
  EXPECT_EQ(Child<QLineEdit>(&failing, "edtName")->text(), u"Weekend"_s);
}

TEST_F(RateTest, RatePlanDialogDefaultsAndWritesTheTickedDays) {
  const QString rateID = AddRate(AddType(u"Double"_s), u"Rack"_s);
  const QDate today = QDate::currentDate();
  {
    // The 2 and 4 tick Tuesday through Thursday. The null dates default to today and today+365.
    TRatePlanEditForm form(rateID, 2, 4, QDate(), QDate());
    EXPECT_EQ(Child<TDateField>(&form, "edtBeginDate")->Date(), today);
    EXPECT_EQ(Child<TDateField>(&form, "edtEndDate")->Date(), today.addDays(365));
    const char* boxes[] = {"chkSun", "chkMon", "chkTue", "chkWed", "chkThu", "chkFri", "chkSat"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Child<QCheckBox>(&form, boxes[i])->isChecked(), i >= 2 && i <= 4) << i;
  }
  // The two dates cover 2030-01-06 to 2030-01-19. With only Friday and Saturday left ticked, the
  // two weeks give the four rows below.
  TRatePlanEditForm form(rateID, 0, 6, kSunday.addDays(13), kSunday);
  Child<QCheckBox>(&form, "chkSun")->setChecked(false);
  Child<QCheckBox>(&form, "chkMon")->setChecked(false);
  Child<QCheckBox>(&form, "chkTue")->setChecked(false);
  Child<QCheckBox>(&form, "chkWed")->setChecked(false);
  Child<QCheckBox>(&form, "chkThu")->setChecked(false);
  Child<TAmountEdit>(&form, "edtRate")->setValue(120.25);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(PlanRows(rateID), QStringList({u"2030-01-11=120.25"_s, u"2030-01-12=120.25"_s, u"2030-01-18=120.25"_s,
                                           u"2030-01-19=120.25"_s}));
}

TEST_F(RateTest, RatePlanDialogRefusesARateThatIsNoAmountAndSaysWhenItCannotWrite) {
  const QString rateID = AddRate(AddType(u"Double"_s), u"Rack"_s);
  TRatePlanEditForm form(rateID, 0, 6, kSunday.addDays(1), kSunday);
  // "-" is not an amount. The dialog stays open, shows one message and writes nothing.
  QTest::keyClicks(Child<TAmountEdit>(&form, "edtRate"), u"-"_s);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(Messages, QStringList({u"Please enter the rate as an amount, for example 12.50."_s}));
  EXPECT_TRUE(PlanRows(rateID).isEmpty());

  Messages.clear();
  Child<TAmountEdit>(&form, "edtRate")->setText(u"99.995"_s);
  // Dropping the table makes the plan write fail. The message then carries the database's reason.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Drop Table RatePlan"_s));
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(Messages, QStringList({u"The rate plan could not be saved, please try again.\n"
                                   "The database refused the change (SQL logic error)."_s}));
}

// A type added in the room type section: its rack rate is priced in this dialog over
// twelve calendar months, and the rate section's tree shows the new type.
TEST_F(RateTest, NewRoomTypePricesItsRackRateAndReachesTheRateTree) {
  // Lets the room type section open the plan dialog for a new type's rack rate. TearDown removes
  // it again.
  RegisterRatePlanEditor();
  TRoomRateSectionForm rates;
  TRoomTypeSectionForm types;
  types.SetRoomTypeListener(&rates);
  const QDate today = QDate::currentDate();
  WhenModalOpens(u"RoomTypeEditForm"_s, [](QWidget* dialog) {
    Child<QLineEdit>(dialog, "edtName")->setText(u"Suite"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  // The rack rate's default range ends twelve calendar months from today, not 365 days.
  WhenModalOpens(u"RatePlanEditForm"_s, [today](QWidget* dialog) {
    EXPECT_EQ(Child<TDateField>(dialog, "edtBeginDate")->Date(), today);
    EXPECT_EQ(Child<TDateField>(dialog, "edtEndDate")->Date(), today.addMonths(12));
    Child<TAmountEdit>(dialog, "edtRate")->setValue(99);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  // Adding the type opens the type dialog and then the plan dialog. The listener delivers the new
  // type to the rate tree without an explicit RoomTypesChanged call.
  Child<QAction>(&types, "AddAction")->trigger();
  types.SetRoomTypeListener(nullptr);
  const QString rackID = Scalar(u"Select ID From RoomRate Where Name = 'Rack Rate'"_s);
  // Both end dates count, so a range from 2030-01-06 to 2031-01-06 would give 366 rows.
  EXPECT_EQ(PlanRows(rackID).size(), today.daysTo(today.addMonths(12)) + 1);
  ASSERT_EQ(Tree(rates)->topLevelItemCount(), 1);
  EXPECT_EQ(Tree(rates)->topLevelItem(0)->child(0)->data(0, TRoomRateSectionForm::kIDRole).toString(), rackID);
}

// ---------------------------------------------------------------- Spanish



TEST_F(RateTest, SpanishTranslatesEveryCaptionOfTheThreeScreens) {
  // One unsaved rate for the add dialog and one stored rate for the edit dialog and the plan
  // dialog.
  const QString typeID = AddType(u"Double"_s);
  TRoomRate newRate;
  newRate.SetRoomTypeID(typeID);
  TRoomRate storedRate;
  storedRate.SetRoomTypeID(typeID);
  storedRate.SetName(u"Weekend"_s);
  EXPECT_TRUE(FrameManager->SaveRoomRate(&storedRate));
  // Each screen is built through its factory, so it can be checked in each language.
  const std::vector<TScreenCase> screens = {
      {"RoomRateSectionForm", [] { return std::make_unique<TRoomRateSectionForm>(); }},
      {"RoomRateEditForm (add)", [&] { return std::make_unique<TRoomRateEditForm>(newRate); }},
      {"RoomRateEditForm (edit)", [&] { return std::make_unique<TRoomRateEditForm>(storedRate); }},
      {"RatePlanEditForm", [&] { return std::make_unique<TRatePlanEditForm>(storedRate.ID(), 0, 6, QDate(), QDate()); }},
  };
  ExpectBothLanguages(screens, {.Marks = QStringLiteral("&*`")});
  // These captions appear only in messages, not on screen. A lookup that hands back the default
  // shows the caption is missing.
  EXPECT_NE(FrameManager->GetCaption(u"RoomRateSectionForm"_s, u"RoomRateDelete"_s, u"\x01"_s), u"\x01"_s);
  EXPECT_NE(FrameManager->GetCaption(u"RoomRateEditForm"_s, u"SaveFailed"_s, u"\x01"_s), u"\x01"_s);
  // Sets English for the tests that run after this one.
  SetLanguage(kLangEnglish);
}

}  // namespace
