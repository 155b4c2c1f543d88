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

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {


// The right number that grants key ("RoomRateSectionForm.AddAction").
int RightOf(const QString& key) {
  for (int right = 1; right <= kRightCount; ++right)
    if (RightKeys(right).contains(key)) return right;
  return 0;
}

QString Rights(const QStringList& keys) {
  QStringList rights;
  for (const QString& key : keys) rights << QString::number(RightOf(key));
  return rights.join('|');
}


// The plan rows of a rate as "yyyy-mm-dd=rate" in date order.
QStringList PlanRows(const QString& rateID) {
  QStringList rows;
  EXPECT_TRUE(FrameManager->OpenQuery(
      QStringLiteral("Select RateDate, Rate From RatePlan Where RoomRateID = '%1' Order By RateDate").arg(rateID)));
  TQuery* q = FrameManager->MainQuery();
  for (q->First(); !q->Eof(); q->Next())
    rows << DateToStr(q->FieldByName("RateDate").AsDateTime().date()) + "=" + FloatToSQL(q->FieldByName("Rate").AsFloat());
  return rows;
}

// 2030-01-06 is a Sunday.
const QDate kSunday(2030, 1, 6);

class RateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Db.AddStaff("Clerk", "pw", AllRights());
    ASSERT_FALSE(FrameManager->Login("Clerk", "pw").isEmpty());
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm ? ConfirmAnswer : true;
    });
  }
  void TearDown() override {
    SetMessageHook({});
    TRoomTypeSectionForm::SetRatePlanEditor({});
    DropUnusedAnswers();
  }
  // A live room type; its rack rate's ID goes to rackRateID.
  QString AddType(const QString& name, QString* rackRateID = nullptr) {
    TRoomType type;
    type.SetName(name);
    EXPECT_TRUE(FrameManager->SaveRoomType(&type, rackRateID));
    return type.ID();
  }
  QString AddRate(const QString& typeID, const QString& name) {
    TRoomRate rate;
    rate.SetRoomTypeID(typeID);
    rate.SetName(name);
    rate.SetStatus(1);
    EXPECT_TRUE(FrameManager->SaveRoomRate(&rate));
    return rate.ID();
  }
  bool Write(const QString& rateID, const QDate& begin, const QDate& end, const int (&days)[7], double rate) {
    return FrameManager
        ->UpdateRatePlan(rateID, begin, end, days[0], days[1], days[2], days[3], days[4], days[5], days[6], rate)
        .IsOk();
  }

  TTestDatabase Db;
  QStringList Messages;
  bool ConfirmAnswer = true;
};

// ---------------------------------------------------------------- records

TEST(RatePlanCell, DisplayTextPutsTheAmountOnTheThirdLine) {
  SetMoneyFormat(BuildMoneyFormat("$"));
  const struct {
    QDate Date;
    double Rate;
    QString Text;
  } cases[] = {
      {QDate(), 0.0, "\r\r"},
      {QDate(), 85.0, "\r\r"},  // no date: no amount either
      {QDate(2030, 1, 6), 0.0, "2030-01-06\r\r"},
      {QDate(2030, 1, 6), 1234.5, "2030-01-06\r\r" + FormatMoneyValue(1234.5)},
  };
  for (const auto& c : cases) {
    TRatePlanCell cell;
    cell.SetRateDate(c.Date);
    cell.SetRate(c.Rate);
    EXPECT_EQ(cell.DisplayText(), c.Text);
  }
  EXPECT_TRUE(FormatMoneyValue(1234.5).contains("1,234.50"));
}

TEST(RoomRateList, CopyByRoomTypeCopiesOnlyThatTypeInOrder) {
  TRoomRateList list;
  for (const auto& [id, type] : {std::pair{"r1", "A"}, {"r2", "B"}, {"r3", "A"}}) {
    auto* rate = new TRoomRate;
    rate->SetID(id);
    rate->SetRoomTypeID(type);
    list.Add(rate);
  }
  TRoomRateList target;
  target.Add(new TRoomRate);  // cleared first
  list.CopyByRoomType(&target, "A");
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target[0]->ID(), "r1");
  EXPECT_EQ(target[1]->ID(), "r3");
  EXPECT_NE(target[0], list[0]);  // copies, not shared
  EXPECT_EQ(list.FindByID("r2"), list[1]);
  EXPECT_EQ(list.FindByID("R2"), nullptr);
}

// ---------------------------------------------------------------- store

TEST_F(RateTest, SaveRenamesThePlanRowsAndDeleteRemovesThePlan) {
  const QString typeID = AddType("Double");
  TRoomRate rate;
  rate.SetRoomTypeID(typeID);
  rate.SetRoomType("Double");
  rate.SetName("Weekend");
  rate.SetStatus(1);
  ASSERT_TRUE(FrameManager->SaveRoomRate(&rate));
  ASSERT_FALSE(rate.ID().isEmpty());
  ASSERT_TRUE(Write(rate.ID(), kSunday, kSunday.addDays(6), {1, 1, 1, 1, 1, 1, 1}, 90));
  EXPECT_EQ(Scalar(QString("Select Count(*) From RatePlan Where RoomRate = 'Weekend' And RoomTypeID = '%1'").arg(typeID)), "7");

  rate.SetName("Week'end");
  ASSERT_TRUE(FrameManager->SaveRoomRate(&rate));
  EXPECT_EQ(Scalar(QString("Select Count(*) From RatePlan Where RoomRate = 'Week''end'")), "7");
  TRoomRateList rates;
  EXPECT_TRUE(FrameManager->GetRoomRates(&rates));
  ASSERT_NE(rates.FindByID(rate.ID()), nullptr);
  EXPECT_EQ(rates.FindByID(rate.ID())->Name(), "Week'end");

  ASSERT_TRUE(FrameManager->DeleteRoomRate(rate.ID()));
  EXPECT_EQ(Scalar(QString("Select IsDelete From RoomRate Where ID = '%1'").arg(rate.ID())), "1");
  EXPECT_TRUE(PlanRows(rate.ID()).isEmpty());
  EXPECT_TRUE(FrameManager->GetRoomRates(&rates));
  EXPECT_EQ(rates.FindByID(rate.ID()), nullptr);
  EXPECT_TRUE(PlanRows(AddRate(typeID, "Week'end")).isEmpty());  // same name, fresh plan
}

TEST_F(RateTest, UpdateRatePlanWritesOnlyTheChosenWeekdaysOfTheRange) {
  const struct {
    const char* Name;
    QDate Begin;
    QDate End;
    int Days[7];
    QStringList Written;
  } cases[] = {
      {"only Saturdays", kSunday, kSunday.addDays(13), {0, 0, 0, 0, 0, 0, 1}, {"2030-01-12", "2030-01-19"}},
      {"only Sundays", kSunday, kSunday.addDays(13), {1, 0, 0, 0, 0, 0, 0}, {"2030-01-06", "2030-01-13"}},
      {"mid-week start", kSunday.addDays(3), kSunday.addDays(5), {1, 1, 1, 1, 1, 1, 1},
       {"2030-01-09", "2030-01-10", "2030-01-11"}},
      {"one day", kSunday.addDays(1), kSunday.addDays(1), {0, 1, 0, 0, 0, 0, 0}, {"2030-01-07"}},
      {"begin after end", kSunday.addDays(5), kSunday, {1, 1, 1, 1, 1, 1, 1}, {}},
      {"no weekday", kSunday, kSunday.addDays(13), {0, 0, 0, 0, 0, 0, 0}, {}},
  };
  const QString typeID = AddType("Double");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString rateID = AddRate(typeID, c.Name);
    EXPECT_TRUE(Write(rateID, c.Begin, c.End, c.Days, 85.5));
    QStringList expected;
    for (const QString& day : c.Written) expected << day + "=85.50";
    EXPECT_EQ(PlanRows(rateID), expected);
  }
}

TEST_F(RateTest, RewritingOverwritesChosenDaysAndKeepsOneRowPerDay) {
  const QString rateID = AddRate(AddType("Double"), "Rack");
  ASSERT_TRUE(Write(rateID, kSunday, kSunday.addDays(6), {1, 1, 1, 1, 1, 1, 1}, 100));
  ASSERT_TRUE(Write(rateID, kSunday, kSunday.addDays(6), {0, 0, 0, 0, 0, 1, 1}, 150));
  ASSERT_TRUE(Write(rateID, kSunday.addDays(6), kSunday.addDays(6), {0, 0, 0, 0, 0, 0, 1}, 160));
  EXPECT_EQ(PlanRows(rateID), QStringList({"2030-01-06=100.00", "2030-01-07=100.00", "2030-01-08=100.00",
                                           "2030-01-09=100.00", "2030-01-10=100.00", "2030-01-11=150.00",
                                           "2030-01-12=160.00"}));
}

TEST_F(RateTest, AFailedRangeWriteLeavesTheOldPlanWhole) {
  const QString rateID = AddRate(AddType("Double"), "Rack");
  ASSERT_TRUE(Write(rateID, kSunday, kSunday.addDays(2), {1, 1, 1, 1, 1, 1, 1}, 100));
  const QStringList before = PlanRows(rateID);
  // The fifth day cannot be stored: the days before it must not stay half-written.
  ASSERT_TRUE(FrameManager->ExecQuery(
      "CREATE TRIGGER FailOneDay BEFORE INSERT ON RatePlan WHEN NEW.RateDate LIKE '2030-01-10%' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  EXPECT_FALSE(Write(rateID, kSunday, kSunday.addDays(6), {1, 1, 1, 1, 1, 1, 1}, 120));
  EXPECT_EQ(PlanRows(rateID), before);
}

TEST_F(RateTest, GetRatePlanIsACalendarFromTodayFor1000Days) {
  const QDate today = QDate::currentDate();
  const QString rateID = AddRate(AddType("Double"), "Rack");
  ASSERT_TRUE(Write(rateID, today.addDays(-3), today.addDays(2), {1, 1, 1, 1, 1, 1, 1}, 80));
  ASSERT_TRUE(Write(rateID, today.addDays(1), today.addDays(1), {1, 1, 1, 1, 1, 1, 1}, 0));
  ASSERT_TRUE(Write(rateID, today.addDays(1000), today.addDays(1001), {1, 1, 1, 1, 1, 1, 1}, 95));
  TRatePlanRecordList plan;
  EXPECT_TRUE(FrameManager->GetRatePlan(&plan, rateID));

  const int first = WeekdayIndex(today);
  const QDate last = today.addDays(1000);
  const int lastWeek = (first + 1000) / 7;
  ASSERT_EQ(plan.Count(), lastWeek + (WeekdayIndex(last) == 6 ? 2 : 1));
  for (int c = 0; c < first; ++c) EXPECT_FALSE(plan[0]->Cells(c).RateDate().isValid()) << c;
  EXPECT_EQ(plan[0]->Cells(first).RateDate(), today);
  EXPECT_EQ(plan[0]->Cells(first).Rate(), 80.0);
  const TRatePlanCell& tomorrow = plan[(first + 1) / 7]->Cells((first + 1) % 7);
  EXPECT_EQ(tomorrow.RateDate(), today.addDays(1));
  EXPECT_EQ(tomorrow.DisplayText(), DateToStr(today.addDays(1)) + "\r\r");  // a stored 0 shows no amount
  EXPECT_EQ(plan[(first + 2) / 7]->Cells((first + 2) % 7).Rate(), 80.0);
  EXPECT_EQ(plan[(first + 3) / 7]->Cells((first + 3) % 7).Rate(), 0.0);
  EXPECT_EQ(plan[lastWeek]->Cells(WeekdayIndex(last)).RateDate(), last);
  EXPECT_EQ(plan[lastWeek]->Cells(WeekdayIndex(last)).Rate(), 95.0);
  if (WeekdayIndex(last) < 6) {
    EXPECT_FALSE(plan[lastWeek]->Cells(6).RateDate().isValid());
  }
}

// ---------------------------------------------------------------- section

TEST(RoomRateSection, SelectionRangeGivesTheDialogDates) {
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
  EXPECT_FALSE(TRoomRateSectionForm::SelectionRange(wednesday, wednesday, -1, -1, -1, -1, &begin, &end));
}

QTreeWidget* Tree(TRoomRateSectionForm& form) { return Child<QTreeWidget>(&form, "tvRoomRate"); }

TEST_F(RateTest, TreeListsLiveTypesWithTheirRatesAndFollowsRoomTypeChanges) {
  QString rackID;
  const QString doubleID = AddType("Double", &rackID);
  const QString deadID = AddType("Gone");
  AddRate(doubleID, "Weekend");
  EXPECT_TRUE(FrameManager->DeleteRoomType(deadID));
  TRoomRateSectionForm form;
  QTreeWidget* tree = Tree(form);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* typeNode = tree->topLevelItem(0);
  EXPECT_EQ(typeNode->text(0), RtfGroupNodeText("Double"));
  EXPECT_EQ(typeNode->data(0, TRoomRateSectionForm::kIDRole).toString(), doubleID);
  EXPECT_EQ(typeNode->data(0, TRoomRateSectionForm::kRoomTypeIDRole).toString(), "");
  ASSERT_EQ(typeNode->childCount(), 2);
  EXPECT_EQ(typeNode->child(0)->text(0), RtfItemNodeText("Rack Rate", -1, false));
  EXPECT_EQ(typeNode->child(0)->data(0, TRoomRateSectionForm::kIDRole).toString(), rackID);
  EXPECT_EQ(typeNode->child(1)->data(0, TRoomRateSectionForm::kNameRole).toString(), "Weekend");
  EXPECT_EQ(typeNode->child(1)->data(0, TRoomRateSectionForm::kRoomTypeIDRole).toString(), doubleID);
  EXPECT_TRUE(typeNode->isExpanded());

  // A type added elsewhere appears on the notice, with its rack rate.
  TRoomTypeSectionForm types;
  types.SetRoomTypeListener(&form);
  AddType("Suite");
  form.RoomTypesChanged();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(1)->data(0, TRoomRateSectionForm::kNameRole).toString(), "Suite");
  EXPECT_EQ(tree->topLevelItem(1)->childCount(), 1);
  EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
  types.SetRoomTypeListener(nullptr);
}

TEST_F(RateTest, ActionsFollowTheFocusedNodeAndTheRights) {
  AddType("Double");
  const QString add = "RoomRateSectionForm.AddAction";
  const QString edit = "RoomRateSectionForm.EditAction";
  const QString del = "RoomRateSectionForm.DeleteAction";
  const QString update = "RoomRateSectionForm.UpdateAction";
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
    const QString user = QString("U%1").arg(c.Keys.size()) + QString::number(c.OnRate);
    Db.AddStaff(user, "pw", Rights(c.Keys + QStringList{"RoomRateSectionForm.SearchAction"}));
    ASSERT_FALSE(FrameManager->Login(user, "pw").isEmpty());
    TRoomRateSectionForm form;
    for (const char* name : {"AddAction", "EditAction", "DeleteAction", "UpdateAction"})
      EXPECT_FALSE(Child<QAction>(&form, name)->isEnabled()) << name << " before any focus";
    QTreeWidgetItem* typeNode = Tree(form)->topLevelItem(0);
    Tree(form)->setCurrentItem(c.OnRate ? typeNode->child(0) : typeNode);
    EXPECT_EQ(Child<QAction>(&form, "AddAction")->isEnabled(), c.Add);
    EXPECT_EQ(Child<QAction>(&form, "EditAction")->isEnabled(), c.Edit);
    EXPECT_EQ(Child<QAction>(&form, "DeleteAction")->isEnabled(), c.Delete);
    EXPECT_EQ(Child<QAction>(&form, "UpdateAction")->isEnabled(), c.Update);
    EXPECT_EQ(Child<QTableView>(&form, "grdRatePlan")->model()->rowCount() > 100, c.OnRate);
  }
}

TEST_F(RateTest, AddEditDeleteThroughTheSection) {
  const QString typeID = AddType("Double");
  TRoomRateSectionForm form;
  QTreeWidget* tree = Tree(form);
  tree->setCurrentItem(tree->topLevelItem(0));

  WhenModalOpens("RoomRateEditForm", [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Add Room Rate");
    EXPECT_EQ(Child<QComboBox>(dialog, "cbbRoomType")->currentText(), "Double");
    auto* ok = Child<QPushButton>(dialog, "btnOK");
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), "Corporate");
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  Child<QAction>(&form, "AddAction")->trigger();
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
  QTreeWidgetItem* node = tree->topLevelItem(0)->child(1);
  EXPECT_EQ(node->text(0), RtfItemNodeText("Corporate", -1, false));
  const QString id = node->data(0, TRoomRateSectionForm::kIDRole).toString();
  EXPECT_EQ(Scalar(QString("Select RoomTypeID From RoomRate Where ID = '%1'").arg(id)), typeID);

  tree->setCurrentItem(node);
  WhenModalOpens("RoomRateEditForm", [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Edit Room Rate");
    auto* name = Child<QLineEdit>(dialog, "edtName");
    name->clear();
    QTest::keyClicks(name, "Business");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Child<QAction>(&form, "EditAction")->trigger();
  EXPECT_EQ(node->text(0), RtfItemNodeText("Business", -1, false));
  EXPECT_EQ(Scalar(QString("Select Name From RoomRate Where ID = '%1'").arg(id)), "Business");

  ConfirmAnswer = false;
  Child<QAction>(&form, "DeleteAction")->trigger();
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
  ConfirmAnswer = true;
  Child<QAction>(&form, "DeleteAction")->trigger();
  EXPECT_EQ(Messages.last(), "Are you sure you want to delete this rate?");
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(Scalar(QString("Select IsDelete From RoomRate Where ID = '%1'").arg(id)), "1");
}

// ---------------------------------------------------------------- dialogs

TEST_F(RateTest, AfterWritingAPlanTheGridShowsTheFirstWeekAgain) {
  const QString typeID = AddType("Double");
  AddRate(typeID, "Corporate");
  TRoomRateSectionForm form;
  form.resize(900, 600);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTreeWidget* tree = Tree(form);
  tree->setCurrentItem(tree->topLevelItem(0)->child(tree->topLevelItem(0)->childCount() - 1));
  auto* grid = Child<QTableView>(&form, "grdRatePlan");
  // Far down the calendar, as a user picks days years ahead.
  ASSERT_GT(grid->model()->rowCount(), 100);
  QCoreApplication::processEvents();  // the grid lays out its rows
  const QModelIndex late = grid->model()->index(grid->model()->rowCount() - 1, 3);
  grid->scrollTo(late);
  grid->selectionModel()->select(late, QItemSelectionModel::ClearAndSelect);
  ASSERT_GT(grid->verticalScrollBar()->value(), 0);
  WhenModalOpens("RatePlanEditForm", [](QWidget* dialog) {
    Child<TAmountEdit>(dialog, "edtRate")->setValue(80);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(&form, "btnUpdate"), Qt::LeftButton);
  EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
}

TEST_F(RateTest, RateDialogStoresTheNameAsTypedAndSaysWhenItCannot) {
  const QString typeID = AddType("Double");
  AddRate(typeID, "Corporate");
  TRoomRate rate;
  rate.SetRoomTypeID(typeID);
  TRoomRateEditForm form(rate);
  auto* name = Child<QLineEdit>(&form, "edtName");
  auto* ok = Child<QPushButton>(&form, "btnOK");
  name->setText("  ");
  EXPECT_TRUE(ok->isEnabled());  // blanks are a name
  name->setText(" Corporate ");  // no duplicate check, and the blanks stay
  QTest::mouseClick(ok, Qt::LeftButton);
  ASSERT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Scalar(QString("Select Name From RoomRate Where ID = '%1'").arg(rate.ID())), " Corporate ");
  EXPECT_TRUE(Messages.isEmpty());

  ASSERT_TRUE(FrameManager->ExecQuery(
      "Create Trigger NoRateWrites Before Insert On RoomRate Begin Select Raise(Abort, 'disk full'); End"));
  TRoomRate refused;
  refused.SetRoomTypeID(typeID);
  TRoomRateEditForm failing(refused);
  Child<QLineEdit>(&failing, "edtName")->setText("Weekend");
  QTest::mouseClick(Child<QPushButton>(&failing, "btnOK"), Qt::LeftButton);
  EXPECT_NE(failing.result(), QDialog::Accepted);
  EXPECT_TRUE(refused.ID().isEmpty());
  EXPECT_EQ(Messages, QStringList({"The room rate could not be saved, please try again.\n"
                                   "The database refused the change (constraint failed)."}));
  EXPECT_EQ(Child<QLineEdit>(&failing, "edtName")->text(), "Weekend");
}

TEST_F(RateTest, RatePlanDialogDefaultsAndWritesTheTickedDays) {
  const QString rateID = AddRate(AddType("Double"), "Rack");
  const QDate today = QDate::currentDate();
  {
    TRatePlanEditForm form(rateID, 2, 4, QDate(), QDate());
    EXPECT_EQ(Child<TDateField>(&form, "edtBeginDate")->Date(), today);
    EXPECT_EQ(Child<TDateField>(&form, "edtEndDate")->Date(), today.addDays(365));
    const char* boxes[] = {"chkSun", "chkMon", "chkTue", "chkWed", "chkThu", "chkFri", "chkSat"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Child<QCheckBox>(&form, boxes[i])->isChecked(), i >= 2 && i <= 4) << i;
  }
  TRatePlanEditForm form(rateID, 0, 6, kSunday.addDays(13), kSunday);
  Child<QCheckBox>(&form, "chkSun")->setChecked(false);
  Child<QCheckBox>(&form, "chkMon")->setChecked(false);
  Child<QCheckBox>(&form, "chkTue")->setChecked(false);
  Child<QCheckBox>(&form, "chkWed")->setChecked(false);
  Child<QCheckBox>(&form, "chkThu")->setChecked(false);
  Child<TAmountEdit>(&form, "edtRate")->setValue(120.25);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(PlanRows(rateID), QStringList({"2030-01-11=120.25", "2030-01-12=120.25", "2030-01-18=120.25",
                                           "2030-01-19=120.25"}));
}

TEST_F(RateTest, RatePlanDialogRefusesARateThatIsNoAmountAndSaysWhenItCannotWrite) {
  const QString rateID = AddRate(AddType("Double"), "Rack");
  TRatePlanEditForm form(rateID, 0, 6, kSunday.addDays(1), kSunday);
  QTest::keyClicks(Child<TAmountEdit>(&form, "edtRate"), "-");
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(Messages, QStringList({"Please enter the rate as an amount, for example 12.50."}));
  EXPECT_TRUE(PlanRows(rateID).isEmpty());

  Messages.clear();
  Child<TAmountEdit>(&form, "edtRate")->setText("99.995");
  ASSERT_TRUE(FrameManager->ExecQuery("Drop Table RatePlan"));
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(Messages, QStringList({"The rate plan could not be saved, please try again.\n"
                                   "The database refused the change (SQL logic error)."}));
}

// A type added in the room type section: its rack rate is priced in this dialog over
// twelve calendar months, and the rate section's tree shows the new type.
TEST_F(RateTest, NewRoomTypePricesItsRackRateAndReachesTheRateTree) {
  RegisterRatePlanEditor();
  TRoomRateSectionForm rates;
  TRoomTypeSectionForm types;
  types.SetRoomTypeListener(&rates);
  const QDate today = QDate::currentDate();
  WhenModalOpens("RoomTypeEditForm", [](QWidget* dialog) {
    Child<QLineEdit>(dialog, "edtName")->setText("Suite");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  WhenModalOpens("RatePlanEditForm", [today](QWidget* dialog) {
    EXPECT_EQ(Child<TDateField>(dialog, "edtBeginDate")->Date(), today);
    EXPECT_EQ(Child<TDateField>(dialog, "edtEndDate")->Date(), today.addMonths(12));
    Child<TAmountEdit>(dialog, "edtRate")->setValue(99);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Child<QAction>(&types, "AddAction")->trigger();
  types.SetRoomTypeListener(nullptr);
  const QString rackID = Scalar("Select ID From RoomRate Where Name = 'Rack Rate'");
  EXPECT_EQ(PlanRows(rackID).size(), today.daysTo(today.addMonths(12)) + 1);
  ASSERT_EQ(Tree(rates)->topLevelItemCount(), 1);
  EXPECT_EQ(Tree(rates)->topLevelItem(0)->child(0)->data(0, TRoomRateSectionForm::kIDRole).toString(), rackID);
}

// ---------------------------------------------------------------- Spanish



TEST_F(RateTest, SpanishTranslatesEveryCaptionOfTheThreeScreens) {
  const QString typeID = AddType("Double");
  TRoomRate newRate;
  newRate.SetRoomTypeID(typeID);
  TRoomRate storedRate;
  storedRate.SetRoomTypeID(typeID);
  storedRate.SetName("Weekend");
  EXPECT_TRUE(FrameManager->SaveRoomRate(&storedRate));
  const std::vector<TScreenCase> screens = {
      {"RoomRateSectionForm", [] { return std::make_unique<TRoomRateSectionForm>(); }},
      {"RoomRateEditForm (add)", [&] { return std::make_unique<TRoomRateEditForm>(newRate); }},
      {"RoomRateEditForm (edit)", [&] { return std::make_unique<TRoomRateEditForm>(storedRate); }},
      {"RatePlanEditForm", [&] { return std::make_unique<TRatePlanEditForm>(storedRate.ID(), 0, 6, QDate(), QDate()); }},
  };
  ExpectBothLanguages(screens, {.Marks = QStringLiteral("&*`")});
  EXPECT_NE(FrameManager->GetCaption("RoomRateSectionForm", "RoomRateDelete", "\x01"), "\x01");
  EXPECT_NE(FrameManager->GetCaption("RoomRateEditForm", "SaveFailed", "\x01"), "\x01");
  SetLanguage(kLangEnglish);
}

}  // namespace
