// The screen framework: period arithmetic and selector, date field, grid footers and
// layouts, hints, tree-cell texts, edit-field rules, message dialogs, screen bases.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "data/ConfigUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/InstallFolderUtils.h"
#include "model/MoneyUtils.h"
#include "model/OperationResult.h"
#include "model/ListDataSource.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/DialogBaseFrm.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/HintUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/framework/RtfUtils.h"
#include "ui/framework/SectionBaseFrm.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

#include "tests/WidgetTestUtils.h"

using namespace Qt::StringLiterals;

namespace {

// Parses an ISO date text such as "2009-03-31"; a mistyped text gives an invalid QDate, so a bad
// case fails its comparison instead of passing silently.
QDate D(const char* text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

// ---- period arithmetic ----

struct TPeriodCase {
  // The reference date handed to PeriodRange as "today"; From and To are the expected first and
  // last days, both inclusive.
  const char* Today;
  TPeriod Period;
  const char* From;
  const char* To;
};

// Names a failing case in gtest output by its period's display name and reference date, e.g. "Last
// month on 2009-03-31", instead of raw struct bytes.
void PrintTo(const TPeriodCase& c, std::ostream* out) {
  *out << PeriodName(c.Period).toStdString() << " on " << c.Today;
}

class PeriodRangeTest : public ::testing::TestWithParam<TPeriodCase> {};

// Each case runs PeriodRange against a fixed reference date, so the results never depend on the
// day the suite runs.
TEST_P(PeriodRangeTest, GivesTheDatesOfThePeriod) {
  const TPeriodCase& c = GetParam();
  QDate from, to;
  // ASSERT rather than EXPECT: a false return means the period was not computed, and comparing the
  // untouched dates would only add noise.
  ASSERT_TRUE(PeriodRange(c.Period, D(c.Today), &from, &to));
  EXPECT_EQ(from, D(c.From)) << qPrintable(PeriodName(c.Period)) << " on " << c.Today;
  EXPECT_EQ(to, D(c.To)) << qPrintable(PeriodName(c.Period)) << " on " << c.Today;
}

// The cases aim at the edges: month ends that do not exist in the target month, the leap February
// of 2008, Sundays closing a Monday week, weeks and 30-day spans crossing a year end.
INSTANTIATE_TEST_SUITE_P(
    Periods, PeriodRangeTest,
    ::testing::Values(
        // Month moves clamp the day: 31 March has no 31 February or 31 April.
        TPeriodCase{"2009-03-31", TPeriod::LastMonth, "2009-02-01", "2009-02-28"},
        TPeriodCase{"2009-03-31", TPeriod::NextMonth, "2009-04-01", "2009-04-30"},
        TPeriodCase{"2009-01-15", TPeriod::LastMonth, "2008-12-01", "2008-12-31"},
        TPeriodCase{"2009-12-15", TPeriod::NextMonth, "2010-01-01", "2010-01-31"},
        TPeriodCase{"2008-02-10", TPeriod::ThisMonth, "2008-02-01", "2008-02-29"},
        // Weeks run Monday to Sunday; a Sunday belongs to the week before it.
        TPeriodCase{"2009-03-29", TPeriod::ThisWeek, "2009-03-23", "2009-03-29"},
        TPeriodCase{"2009-03-29", TPeriod::LastWeek, "2009-03-16", "2009-03-22"},
        TPeriodCase{"2009-03-30", TPeriod::ThisWeek, "2009-03-30", "2009-04-05"},
        TPeriodCase{"2009-03-30", TPeriod::LastWeek, "2009-03-23", "2009-03-29"},
        TPeriodCase{"2009-12-31", TPeriod::ThisWeek, "2009-12-28", "2010-01-03"},
        TPeriodCase{"2009-12-31", TPeriod::NextWeek, "2010-01-04", "2010-01-10"},
        TPeriodCase{"2009-12-31", TPeriod::NextYear, "2010-01-01", "2010-12-31"},
        TPeriodCase{"2009-01-01", TPeriod::LastYear, "2008-01-01", "2008-12-31"},
        TPeriodCase{"2009-06-15", TPeriod::ThisYear, "2009-01-01", "2009-12-31"},
        TPeriodCase{"2009-03-01", TPeriod::Yesterday, "2009-02-28", "2009-02-28"},
        TPeriodCase{"2009-03-01", TPeriod::Today, "2009-03-01", "2009-03-01"},
        TPeriodCase{"2009-12-15", TPeriod::In30Days, "2009-12-15", "2010-01-14"}),
    [](const ::testing::TestParamInfo<TPeriodCase>& info) {
      // Builds a gtest-legal case name from the period name without spaces and the date without
      // dashes, e.g. "Last month" on 2009-03-31 gives "Lastmonth_20090331" if PeriodName returns
      // that text; two cases with the same period and date would clash.
      return PeriodName(info.param.Period).remove(u' ').toStdString() + "_" +
             QString::fromLatin1(info.param.Today).remove(u'-').toStdString();
    });

// Custom has no range of its own: PeriodRange answers false and must leave whatever dates the
// caller holds, here 2001-01-01 and 2001-01-02.
TEST(PeriodRange, CustomLeavesTheDatesAlone) {
  QDate from = D("2001-01-01"), to = D("2001-01-02");
  EXPECT_FALSE(PeriodRange(TPeriod::Custom, D("2009-03-31"), &from, &to));
  EXPECT_EQ(from, D("2001-01-01"));
  EXPECT_EQ(to, D("2001-01-02"));
}

// ---- period selector and date field ----

QStringList ItemTexts(const QComboBox& list) {
  // Collects the visible item texts in list order, so one comparison checks both the entries and
  // their order.
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.itemText(i);
  return texts;
}

// A filter row as a screen builds it: any change of a date selects "Custom".
class PeriodSelectorTest : public ::testing::Test {
 protected:
  // Fills the list with the past periods and ties both date fields' DateChanged to
  // SelectCustomPeriod; the list is the connection's context, so the link ends with it.
  void SetUp() override {
    FillPastPeriods(&List);
    for (TDateField* field : {&From, &To})
      QObject::connect(field, &TDateField::DateChanged, &List, [this] { SelectCustomPeriod(&List); });
  }
  // Finds the entry whose item data is the period's integer value; a period missing from the list
  // gives -1 and clears the selection.
  void Select(TPeriod period) { List.setCurrentIndex(List.findData(static_cast<int>(period))); }

  QComboBox List;
  TDateField From, To;
};

// The past list runs from Today back through the years, the future list from Today forward; both
// end with Custom, and the future list starts on Today.
TEST_F(PeriodSelectorTest, ListsThePeriodsInOrderEndingWithCustom) {
  EXPECT_EQ(ItemTexts(List), QStringList({u"Today"_s, u"Yesterday"_s, u"Last week"_s, u"This week"_s, u"Last month"_s,
                                          u"This month"_s, u"Last year"_s, u"This year"_s, u"Custom"_s}));
  QComboBox future;
  FillFuturePeriods(&future);
  EXPECT_EQ(ItemTexts(future), QStringList({u"Today"_s, u"In 30 Days"_s, u"This week"_s, u"Next week"_s, u"This month"_s,
                                            u"Next month"_s, u"This year"_s, u"Next year"_s, u"Custom"_s}));
  EXPECT_EQ(SelectedPeriod(&future), TPeriod::Today);
}

// Applying This month on 2009-03-31 sets both fields, which fires DateChanged and therefore the
// Custom link, yet the list must still read "This month" afterwards.
TEST_F(PeriodSelectorTest, ApplyingAPeriodKeepsItSelectedAndTypingSwitchesToCustom) {
  Select(TPeriod::ThisMonth);
  ApplyPeriod(&From, &To, &List, D("2009-03-31"));
  EXPECT_EQ(From.Date(), D("2009-03-01"));
  EXPECT_EQ(To.Date(), D("2009-03-31"));
  EXPECT_EQ(List.currentText(), u"This month"_s);

  // Today's date through the public entry point as well.
  Select(TPeriod::Today);
  // ApplyPastPeriod takes no date and uses the clock, so it is compared with QDate::currentDate().
  ApplyPastPeriod(&From, &To, &List);
  EXPECT_EQ(From.Date(), QDate::currentDate());
  EXPECT_EQ(List.currentText(), u"Today"_s);

  // Typing replaces the whole text; the eight digits are read as 2009-03-15, but the switch to
  // Custom waits for Return.
  From.setFocus();
  From.selectAll();
  QTest::keyClicks(&From, u"20090315"_s);
  EXPECT_EQ(List.currentText(), u"Today"_s) << "not before the entry is finished";
  QTest::keyClick(&From, Qt::Key_Return);
  EXPECT_EQ(From.Date(), D("2009-03-15"));
  EXPECT_EQ(List.currentText(), u"Custom"_s);
}

// With Custom selected, ApplyPeriod keeps the typed dates 2009-01-05 and 2009-01-07 even when
// given a reference date.
TEST_F(PeriodSelectorTest, CustomChangesNoDate) {
  From.SetDate(D("2009-01-05"));
  To.SetDate(D("2009-01-07"));
  SelectCustomPeriod(&List);
  ApplyPeriod(&From, &To, &List, D("2009-03-31"));
  EXPECT_EQ(From.Date(), D("2009-01-05"));
  EXPECT_EQ(To.Date(), D("2009-01-07"));
}

// A typed date counts when its entry is finished (Enter, leaving the field), not at
// each text on the way that happens to be a date.
TEST(DateField, SignalsOnlyFinishedEntriesAsTheUsersDates) {
  // The field has two signals: DateChanged fires for any new date, DateEdited only for a date the
  // user finished entering.
  TDateField field;
  int changed = 0, edited = 0;
  QObject::connect(&field, &TDateField::DateChanged, [&] { ++changed; });
  QObject::connect(&field, &TDateField::DateEdited, [&] { ++edited; });
  // A date set by code shows in ISO form and counts as a change (changed 1), not as an edit
  // (edited 0).
  field.SetDate(D("2009-03-31"));
  EXPECT_EQ(field.text(), u"2009-03-31"_s);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(edited, 0);
  // A second SetDate with the same date raises no DateChanged, so listeners see real changes only.
  field.SetDate(D("2009-03-31"));
  EXPECT_EQ(changed, 1) << "setting the same date is no change";

  field.setFocus();
  field.selectAll();
  // After eight digits Date() already reads 2010-01-02, but neither signal fires until Return ends
  // the entry; then changed goes to 2 and edited to 1.
  QTest::keyClicks(&field, u"20100102"_s);
  EXPECT_EQ(field.Date(), D("2010-01-02"));  // the text is a date already...
  EXPECT_EQ(changed, 1);                     // ...but the entry is not finished
  EXPECT_EQ(edited, 0);
  QTest::keyClick(&field, Qt::Key_Return);
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(edited, 1);

  // Overtyping from the start passes through 2011-01-02: only the end counts.
  field.setCursorPosition(0);
  // Mid-way the text is a valid date, yet edited stays at 1; only the focus-out below finishes the
  // entry.
  QTest::keyClicks(&field, u"20110315"_s);
  EXPECT_EQ(edited, 1);
  // Sends the focus-out straight to the field, so the test needs no focus change between windows;
  // this finishes the entry as Return does, and both counters rise.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&field, &out);
  EXPECT_EQ(field.Date(), D("2011-03-15"));
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(edited, 2);

  // Emptying the field is an edit too, once finished.
  field.selectAll();
  // Deleting all text is not yet an edit; Return finishes it, and the field then reports empty
  // with edited at 3.
  QTest::keyClick(&field, Qt::Key_Delete);
  EXPECT_EQ(edited, 2);
  QTest::keyClick(&field, Qt::Key_Return);
  EXPECT_TRUE(field.IsEmpty());
  EXPECT_EQ(edited, 3);
}

// Leaving a field: what an empty, a half-typed and an impossible entry become.
TEST(DateField, LeavingFixesTheEntry) {
  // Posts a tab-reason FocusOut to the field, the same as the user tabbing away.
  auto leave = [](TDateField& field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&field, &out);
  };
  TDateField period;
  // SetupPeriodDateField makes the field turn an invalid entry into today; EnsureDateFilled, run
  // on FocusLeft, fills an empty one.
  SetupPeriodDateField(&period);
  QObject::connect(&period, &TDateField::FocusLeft, &period, [&] { EnsureDateFilled(&period); });
  period.SetDate(D("2009-03-31"));
  period.Clear();
  EXPECT_TRUE(period.IsEmpty());
  leave(period);
  EXPECT_EQ(period.Date(), QDate::currentDate()) << "an emptied field gets today";

  // 30 February is no date; the period field replaces it with today on leaving, not with its last
  // date of 2009-03-31.
  period.setText(u"2009-02-30"_s);
  leave(period);
  EXPECT_EQ(period.Date(), QDate::currentDate()) << "a period field turns a non-date into today";

  // Letters typed into such a field leave it showing today, not empty.
  TDateField ratePlan;
  // With SetInvalidBecomesToday on, letters that never form a date become today when the field is
  // left.
  ratePlan.SetInvalidBecomesToday(true);
  ratePlan.SetDate(D("2030-01-06"));
  ratePlan.selectAll();
  QTest::keyClicks(&ratePlan, u"next week"_s);
  leave(ratePlan);
  EXPECT_EQ(ratePlan.Date(), QDate::currentDate()) << ratePlan.text().toStdString();

  // A field with no period setup keeps its last valid date when a non-date such as month 13 is
  // left behind, and an emptied one stays empty.
  TDateField plain;
  plain.SetDate(D("2009-03-31"));
  plain.setText(u"2009-13-01"_s);
  leave(plain);
  EXPECT_EQ(plain.Date(), D("2009-03-31")) << "a plain field goes back to its last date";
  plain.Clear();
  leave(plain);
  EXPECT_TRUE(plain.IsEmpty()) << "only EnsureDateFilled fills an empty field";
}

// ---- grid: footers, list model, layout ----

struct TItem {
  // Row type for the grid tests: a name for text sorting and typing, an amount for sums and number
  // sorting.
  QString Name;
  double Amount = 0;
};

// List type the model reads; the tests hand it items made with new and never delete them
// themselves.
class TItemList : public TOwningList<TItem> {};

// Each column has a name and a getter; the names, not positions, are what footers and saved
// layouts refer to.
std::vector<TColumnDef<TItem>> ItemColumns() {
  return {{u"colName"_s, [](const TItem& i) { return QVariant(i.Name); }},
          {u"colAmount"_s, [](const TItem& i) { return QVariant(i.Amount); }, true}};
}

// Format is the footer pattern, Value the number fed in, Text the expected output.
struct TFooterFormatCase {
  const char* Format;
  double Value;
  const char* Text;
};

// ",0" groups thousands and keeps any trailing words; a ";" splits a positive and a negative
// pattern, so -1234.5 uses "$-,0.00" and gives "$-1,234.50", while 0 takes the first pattern and
// gives "$0.00".
TEST(GridFooter, FormatsCountsSumsAndMoney) {
  const TFooterFormatCase cases[] = {
      {",0 Record(s)", 1234, "1,234 Record(s)"},
      {",0 Record(s)", 0, "0 Record(s)"},
      {",0 Room(s)", 7, "7 Room(s)"},
      {",0", 1234567, "1,234,567"},
      {"$,0.00;$-,0.00", 1234.5, "$1,234.50"},
      {"$,0.00;$-,0.00", -1234.5, "$-1,234.50"},
      {"$,0.00;$-,0.00", 0, "$0.00"},
  };
  // The format and value go into the message, so a failing row is named.
  for (const auto& c : cases)
    EXPECT_EQ(FormatFooterValue(QString::fromUtf8(c.Format), c.Value), QString::fromUtf8(c.Text)) << c.Format << " " << c.Value;
}

// A section adds its footers while applying captions, before its model exists.
class GridTest : public ::testing::Test {
 protected:
  // The grid sits second in the layout, after a label, so a later test can check that the footer's
  // host takes index 1.
  void SetUp() override {
    Grid = new QTableView(&Panel);
    Grid->setObjectName("grdList");
    auto* layout = new QVBoxLayout(&Panel);
    layout->addWidget(new QLabel(u"Guests"_s, &Panel));
    layout->addWidget(Grid);
  }
  // Creating the model is separate from SetUp so a test can add footers first, in the order a
  // section uses.
  void AttachModel() {
    Model = std::make_unique<TListDataSource<TItem>>(&List, ItemColumns());
    Grid->setModel(Model.get());
  }
  // Appends straight to the list, not through the model; the model must notice the change by
  // itself.
  void Add(const QString& name, double amount) { List.Add(new TItem{name, amount}); }

  QWidget Panel;
  QTableView* Grid = nullptr;
  TItemList List;
  // Declared after List, so it is destroyed first, while the list it reads still exists.
  std::unique_ptr<TListDataSource<TItem>> Model;
};

// Each Add must show at once in both the model's row count and the view's header; deleting row 0
// moves Bob up to row 0.
TEST_F(GridTest, AppendingToTheListUpdatesTheGridAtOnce) {
  AttachModel();
  Add(u"Ann"_s, 1);
  EXPECT_EQ(Grid->model()->rowCount(), 1);
  EXPECT_EQ(Grid->verticalHeader()->count(), 1);
  Add(u"Bob"_s, 2);
  EXPECT_EQ(Grid->verticalHeader()->count(), 2);
  List.Delete(0);
  EXPECT_EQ(Grid->model()->index(0, 0).data().toString(), u"Bob"_s);
}

// The footer items are added before any model exists and must attach once one is set; they start
// at "0 Record(s)" and "$0.00".
TEST_F(GridTest, FootersFollowTheModelsChanges) {
  AddFooterCount(Grid, u",0 Record(s)"_s, 0);
  AddFooterSum(Grid, u"$,0.00;$-,0.00"_s, QStringLiteral("colAmount"));
  AttachModel();
  TGridFooter* footer = GridFooter(Grid);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->ItemText(0), u"0 Record(s)"_s);
  EXPECT_EQ(footer->ItemText(1), u"$0.00"_s);

  // 1000.25 + 234.5 = 1234.75; the sum item can be read by column name as well as by index.
  Add(u"Ann"_s, 1000.25);
  Add(u"Bob"_s, 234.5);
  EXPECT_EQ(footer->ItemText(0), u"2 Record(s)"_s);
  EXPECT_EQ(footer->ItemText(u"colAmount"_s), u"$1,234.75"_s);

  // 1232 rows of -1 give 2 + 1232 = 1234 rows and 1234.75 - 1232 = 2.75, which shows the count's
  // grouping and a sum that takes negatives.
  for (int i = 0; i < 1232; ++i) Add(u"Guest"_s, -1);
  EXPECT_EQ(footer->ItemText(0), u"1,234 Record(s)"_s);
  EXPECT_EQ(footer->ItemText(1), u"$2.75"_s);

  // Applying captions again (language switch) replaces the item, it adds no second one.
  AddFooterCount(Grid, u",0 Registro(s)"_s, 0);
  EXPECT_EQ(GridFooter(Grid), footer);
  EXPECT_EQ(footer->ItemText(0), u"1,234 Registro(s)"_s);
  List.Clear();
  EXPECT_EQ(footer->ItemText(0), u"0 Registro(s)"_s);
}

// Adding a footer puts a host widget between the panel and the grid; the footer must sit one pixel
// below the grid's bottom row, share its width, and the host must fill down to the panel's bottom
// margin.
TEST_F(GridTest, FooterSitsUnderTheGridInItsPlace) {
  AttachModel();
  AddFooterCount(Grid, u",0 Record(s)"_s, 0);
  Panel.resize(400, 300);
  Panel.show();
  QApplication::processEvents();
  TGridFooter* footer = GridFooter(Grid);
  QWidget* host = Grid->parentWidget();
  EXPECT_EQ(host->parentWidget(), &Panel);
  EXPECT_EQ(Panel.layout()->indexOf(host), 1) << "the host takes the grid's place in the layout";
  EXPECT_EQ(footer->geometry().top(), Grid->geometry().bottom() + 1);
  EXPECT_EQ(footer->width(), Grid->width());
  EXPECT_EQ(host->geometry().bottom(), Panel.height() - 1 - Panel.layout()->contentsMargins().bottom());
}

// Both folders point at a temporary directory so saved layouts never touch real settings; they are
// reset to empty at the end.
TEST_F(GridTest, LayoutIsSavedAndRestoredPerColumnName) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  SetDataFolderOverride(QDir(folder.path()).absolutePath() + u"/"_s);
  SetLookFolderOverride(QDir(folder.path()).absolutePath() + u"/"_s);
  AttachModel();
  LoadGridLayout(u"TestSectionForm"_s, Grid);
  // With nothing saved for this form, each column falls back to kDefaultColumnWidth.
  EXPECT_EQ(Grid->columnWidth(0), kDefaultColumnWidth);
  EXPECT_EQ(Grid->columnWidth(1), kDefaultColumnWidth);

  Grid->setColumnWidth(0, 150);
  Grid->setColumnWidth(1, 90);
  // Widths are stored per form name and column name, so ReadGridColumnWidth finds 150 under
  // colName and 90 under colAmount.
  SaveGridLayout(u"TestSectionForm"_s, Grid);
  EXPECT_EQ(ReadGridColumnWidth(u"TestSectionForm"_s, u"colName"_s), 150);
  EXPECT_EQ(ReadGridColumnWidth(u"TestSectionForm"_s, u"colAmount"_s), 90);

  // Widths set to 10 first, so the load below is shown to restore them rather than leave them
  // unchanged.
  Grid->setColumnWidth(0, 10);
  Grid->setColumnWidth(1, 10);
  LoadGridLayout(u"TestSectionForm"_s, Grid);
  EXPECT_EQ(Grid->columnWidth(0), 150);
  EXPECT_EQ(Grid->columnWidth(1), 90);
  SetDataFolderOverride(QString());
  SetLookFolderOverride(QString());
}

// Widths saved on a wide screen: on this one the last column, where the footer shows
// its total, must still be in view without scrolling.
TEST_F(GridTest, WidthsFromAWiderScreenAreNarrowedToFitThisOne) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  SetDataFolderOverride(QDir(folder.path()).absolutePath() + u"/"_s);
  SetLookFolderOverride(QDir(folder.path()).absolutePath() + u"/"_s);
  // Saved widths of three screens and one screen, 4 screens in total, cannot fit; loading must
  // shrink both so the amount column's right edge lies inside the viewport.
  const int screenWidth = Panel.screen()->availableGeometry().width();
  WriteGridColumnWidth(u"TestSectionForm"_s, u"colName"_s, 3 * screenWidth);
  WriteGridColumnWidth(u"TestSectionForm"_s, u"colAmount"_s, screenWidth);
  AddFooterSum(Grid, u"$,0.00;$-,0.00"_s, QStringLiteral("colAmount"));
  AttachModel();
  Add(u"Ana"_s, 10);
  LoadGridLayout(u"TestSectionForm"_s, Grid);
  Panel.resize(screenWidth, 300);
  Panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
  QHeaderView* header = Grid->horizontalHeader();
  // The last column's right edge, in viewport coordinates, must not pass the viewport width, so
  // the footer total is visible without scrolling.
  EXPECT_LE(header->sectionViewportPosition(1) + Grid->columnWidth(1), Grid->viewport()->width());
  // In proportion: the wide column stays three times the narrow one.
  EXPECT_NEAR(double(Grid->columnWidth(0)) / Grid->columnWidth(1), 3.0, 0.05);
  // The user's own widths are not rewritten until the grid saves them.
  EXPECT_EQ(ReadGridColumnWidth(u"TestSectionForm"_s, u"colName"_s), 3 * screenWidth);
  SetDataFolderOverride(QString());
  SetLookFolderOverride(QString());
}

// Widths the user widened on this very screen, past its width (the grid scrolls
// sideways), come back at the next start as they were left, not narrowed again.
TEST_F(GridTest, WidthsLeftOnThisScreenComeBackAsLeft) {
  // Unlike the previous case, these widths are set on this screen's own grid and saved from it;
  // loading must give back exactly screenWidth and screenWidth / 2, even though the two overflow
  // the viewport.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  SetDataFolderOverride(QDir(folder.path()).absolutePath() + u"/"_s);
  SetLookFolderOverride(QDir(folder.path()).absolutePath() + u"/"_s);
  const int screenWidth = Panel.screen()->availableGeometry().width();
  AttachModel();
  Add(u"26112214-0001"_s, 10);
  Panel.resize(screenWidth, 300);
  Panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
  QHeaderView* header = Grid->horizontalHeader();
  header->resizeSection(0, screenWidth);
  header->resizeSection(1, screenWidth / 2);
  SaveGridLayout(u"TestSectionForm"_s, Grid);
  // Load then save twice, to show a load-save cycle does not shrink the widths step by step.
  for (int start = 0; start < 2; ++start) {  // and again after a second start
    Grid->setColumnWidth(0, 10);
    Grid->setColumnWidth(1, 10);
    LoadGridLayout(u"TestSectionForm"_s, Grid);
    EXPECT_EQ(Grid->columnWidth(0), screenWidth);
    EXPECT_EQ(Grid->columnWidth(1), screenWidth / 2);
    SaveGridLayout(u"TestSectionForm"_s, Grid);
  }
  SetDataFolderOverride(QString());
  SetLookFolderOverride(QString());
}

// What the grid shows in a column, top to bottom.
QStringList ColumnTexts(const QTableView* grid, int column) {
  // Reads through the model rather than the list, so it shows what the grid displays.
  QStringList texts;
  for (int row = 0; row < grid->model()->rowCount(); ++row)
    texts << grid->model()->index(row, column).data().toString();
  return texts;
}

// Clicks the centre of the section in header viewport coordinates; sectionViewportPosition allows
// for horizontal scrolling.
void ClickHeader(QTableView* grid, int column) {
  QHeaderView* header = grid->horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                           header->height() / 2));
}

// Natural order compares digit runs by value: 101, 705, 1009, 1010, where plain text order would
// give 1009, 101, 1010, 705.
TEST_F(GridTest, HeaderClicksSortNamesNaturallyAndAmountsAsNumbersAndTheOrderOutlivesAReload) {
  EnableColumnSorting(Grid);
  AttachModel();
  Panel.resize(400, 300);
  Panel.show();
  for (const auto& [name, amount] : {std::pair{"1010", 5.0}, {"101", 300.0}, {"705", 20.0}, {"1009", 1000.0}})
    Add(QString::fromUtf8(name), amount);
  // Until a header is clicked the rows stay as loaded.
  EXPECT_EQ(ColumnTexts(Grid, 0), QStringList({u"1010"_s, u"101"_s, u"705"_s, u"1009"_s}));

  // Row 2 holds "705"; after sorting it sits at row 1 and must still be current.
  Grid->selectionModel()->setCurrentIndex(Grid->model()->index(2, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ClickHeader(Grid, 0);
  EXPECT_EQ(ColumnTexts(Grid, 0), QStringList({u"101"_s, u"705"_s, u"1009"_s, u"1010"_s}));
  EXPECT_EQ(List.Items(0)->Name, u"101"_s) << "the list itself is in the grid's order";
  EXPECT_EQ(Grid->currentIndex().data().toString(), u"705"_s) << "the selection stays on its record";
  // A second click on the same header reverses the order.
  ClickHeader(Grid, 0);
  EXPECT_EQ(ColumnTexts(Grid, 0), QStringList({u"1010"_s, u"1009"_s, u"705"_s, u"101"_s}));

  // Amounts 5, 300, 20 and 1000 sort as numbers, ascending: 1010, 705, 101, 1009.
  ClickHeader(Grid, 1);
  EXPECT_EQ(ColumnTexts(Grid, 0), QStringList({u"1010"_s, u"705"_s, u"101"_s, u"1009"_s}));
  // A new search reloads the list in the store's order; the chosen order holds.
  List.Clear();
  // The reload brings amounts 99.5, 100 and -3; the amount order still holds, so C (-3), B, A.
  for (const auto& [name, amount] : {std::pair{"B", 99.5}, {"A", 100.0}, {"C", -3.0}}) Add(QString::fromUtf8(name), amount);
  EXPECT_EQ(ColumnTexts(Grid, 0), QStringList({u"C"_s, u"B"_s, u"A"_s}));
}

TEST_F(GridTest, ColumnsWidenToTheirCaptionAndFooterButAreNeverNarrowed) {
  // The footer pattern carries a "Total = " prefix, so the fit must measure the formatted footer
  // text, not just the digits.
  AddFooterSum(Grid, u"Total = $,0.00;Total = $-,0.00"_s, QStringLiteral("colAmount"));
  AttachModel();
  Model->SetColumnCaptions({QStringLiteral("Teléfono del huésped"), QStringLiteral("Importe")});
  Grid->setColumnWidth(0, 30);
  Grid->setColumnWidth(1, 30);
  Panel.resize(300, 200);
  Panel.show();
  Add(u"Ann"_s, 142923.17);
  // The widening runs off queued events after the row is added, so the widths are read only after
  // processing them.
  QApplication::processEvents();  // the fit waits for the change's events
  TGridFooter* footer = GridFooter(Grid);
  const QString sum = footer->ItemText(1);
  EXPECT_EQ(sum, u"Total = $142,923.17"_s);
  // The amount column must clear the footer text's width plus 8 pixels of room, and the name
  // column its caption's width in the header's font.
  EXPECT_GE(Grid->columnWidth(1), footer->fontMetrics().horizontalAdvance(sum) + 8);
  EXPECT_GE(Grid->columnWidth(0), Grid->horizontalHeader()->fontMetrics().horizontalAdvance(u"Teléfono del huésped"_s));
  // A user width of 400 is wider than any text; FitColumnsToTexts must leave it, since the fit
  // only widens.
  Grid->setColumnWidth(0, 400);
  FitColumnsToTexts(Grid);
  EXPECT_EQ(Grid->columnWidth(0), 400);
}

// The Menu key and Shift+F10 open the focused grid's menu at its current row, as a
// right click there would.
TEST_F(GridTest, ContextMenuKeysOpenTheMenuAtTheCurrentRow) {
  // The keys are installed on the panel and must still reach a grid nested inside it.
  InstallContextMenuKeys(&Panel);
  AttachModel();
  for (const char* name : {"Ann", "Bob", "Cid"}) Add(QString::fromUtf8(name), 1);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  QList<QPoint> requests;
  QObject::connect(Grid, &QWidget::customContextMenuRequested, [&](const QPoint& at) { requests << at; });
  Panel.resize(400, 300);
  Panel.show();
  // The panel is made the active window so key clicks reach the focused grid.
  QApplication::setActiveWindow(&Panel);
  Grid->setFocus();
  Grid->setCurrentIndex(Grid->model()->index(2, 1));
  // Only the Menu key and Shift+F10 open; plain F10 and Ctrl+F10 must raise no request.
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    bool Opens;
  } cases[] = {{Qt::Key_Menu, Qt::NoModifier, true},
               {Qt::Key_F10, Qt::ShiftModifier, true},
               {Qt::Key_F10, Qt::NoModifier, false},
               {Qt::Key_F10, Qt::ControlModifier, false}};
  for (const auto& c : cases) {
    // Names the key combination, e.g. "Shift+F10", in any failure inside the loop.
    SCOPED_TRACE(QKeySequence(c.Key | c.Modifiers).toString().toStdString());
    requests.clear();
    QTest::keyClick(Grid, c.Key, c.Modifiers);
    ASSERT_EQ(requests.size(), c.Opens ? 1 : 0);
    if (c.Opens) {
      // The request's point must fall inside the current cell (row 2, column 1), where a right
      // click on that row would land.
      EXPECT_TRUE(Grid->visualRect(Grid->model()->index(2, 1)).contains(requests[0]));
    }
  }
}

// Typing in a grid finds the row whose first column starts with what was typed, from
// whichever column the focus is in.
TEST_F(GridTest, TypingARoomNameJumpsToItsRow) {
  // Searches column 0 only; the current column stays at 1 for the whole test, to show the search
  // is not tied to the focused column.
  EnableTypeToFind(Grid, 0);
  AttachModel();
  for (const char* name : {"101", "102", "705", "1009", "1010"}) Add(QString::fromUtf8(name), 1);
  Panel.resize(400, 300);
  Panel.show();
  Grid->setCurrentIndex(Grid->model()->index(0, 1));
  const struct {
    const char* Typed;
    const char* Found;
  } cases[] = {{"705", "705"}, {"101", "101"}, {"1010", "1010"}, {"10", "101"}, {"9", "101"}};  // no 9: stays
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    StartTypingAfresh();  // a new search
    QTest::keyClicks(Grid, QString::fromUtf8(c.Typed));
    EXPECT_EQ(Grid->model()->index(Grid->currentIndex().row(), 0).data().toString(), QString::fromUtf8(c.Found));
    // A match moves only the current row; the column in focus stays 1.
    EXPECT_EQ(Grid->currentIndex().column(), 1) << "the focus keeps its column";
  }
}

// ---- hints ----

struct THintCase {
  // Hint is the raw tooltip text; Title and Body are the expected parts.
  const char* Hint;
  const char* Title;
  const char* Body;
};

// Text before the first backquote is the title and text up to the next one is the body; with no
// backquote the whole text is the body and the title is empty, and anything after a second
// backquote is dropped.
TEST(Hint, SplitsTitleAndBodyAtTheFirstTwoBackQuotes) {
  const THintCase cases[] = {
      {"Search the guests", "", "Search the guests"},
      {"Guest`Search the guests", "Guest", "Search the guests"},
      {"Guest`Search the guests`ignored", "Guest", "Search the guests"},
      {"Guest`", "Guest", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const THintText hint = SplitHint(QString::fromUtf8(c.Hint));
    EXPECT_EQ(hint.Title, QString::fromUtf8(c.Title)) << c.Hint;
    EXPECT_EQ(hint.Body, QString::fromUtf8(c.Body)) << c.Hint;
  }
}

TEST(Hint, ShowsTheTitleBoldAndEscapesTheTexts) {
  // Both parts are HTML-escaped, so "<b>" in a hint shows as text; the title alone is wrapped in
  // <b>, and pre-wrap keeps the text's own spaces and breaks.
  EXPECT_EQ(HintHtml(u"A<b>`x & y"_s), u"<p style='white-space:pre-wrap'><b>A&lt;b&gt;</b><br>x &amp; y</p>"_s);
  EXPECT_EQ(HintHtml(u"<i>plain</i>"_s), u"<p style='white-space:pre-wrap'>&lt;i&gt;plain&lt;/i&gt;</p>"_s);
}

TEST(Hint, ToolTipEventShowsTheHintForTwentySeconds) {
  // InstallHintStyle must set the tooltip wake-up delay to 0.
  InstallHintStyle(qApp);
  EXPECT_EQ(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0) << "hints appear at once";
  QWidget window;
  auto* button = new QPushButton(u"Guest"_s, &window);
  button->setToolTip(u"Guest`Search the guests"_s);
  window.show();
  // A ToolTip help event sent straight to the button stands in for hovering, with no real mouse.
  QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(button, &event);
  // The shown text is the HTML form of the hint, not the raw text with its backquote.
  EXPECT_EQ(QToolTip::text(), HintHtml(u"Guest`Search the guests"_s));
  // Hides the tooltip so it cannot carry over into later tests.
  QToolTip::hideText();
}

// ---- tree-cell texts ----

TEST(Rtf, BuildsTheExactTexts) {
  // A group node is bold, in colour 1 (0,0,128) and at \fs14; item nodes use \fs16 and colour 1
  // (0,0,255).
  EXPECT_EQ(RtfGroupNodeText(u"Front"_s),
            QStringLiteral(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset0 Verdana;}}{\colortbl ;\red0\green0\blue128;})"
            R"(\viewkind4\uc1\cf1\b\f0\fs14 Front})"));
  // A count of -1 shows no count and no bold even with the bold flag true; with count 3 the name
  // is bold, \b0 ends the bold, and \cf1 colours the count.
  EXPECT_EQ(RtfItemNodeText(u"Ann"_s, -1, true),
            QStringLiteral(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset0 Verdana;}}{\colortbl ;\red0\green0\blue255;})"
            R"(\viewkind4\uc1\f0\fs16 Ann})"));
  EXPECT_EQ(RtfItemNodeText(u"Desk"_s, 3, true),
            QStringLiteral(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset0 Verdana;}}{\colortbl ;\red0\green0\blue255;})"
            R"(\viewkind4\uc1\b\f0\fs16 Desk\b0\cf1 (3)})"));
  // A count of 0 is still shown, as "(0)"; with the flag false the name has no \b.
  EXPECT_EQ(RtfItemNodeText(u"Desk"_s, 0, false),
            QStringLiteral(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset0 Verdana;}}{\colortbl ;\red0\green0\blue255;})"
            R"(\viewkind4\uc1\f0\fs16 Desk\cf1 (0)})"));
}

TEST(Rtf, EscapesCharactersAbove128) {
  EXPECT_EQ(RtfEscape(QStringLiteral("Ab 1~")), u"Ab 1~"_s);
  EXPECT_EQ(RtfEscape(QString(QChar(128))), QString(QChar(128)));
  EXPECT_EQ(RtfEscape(QString(QChar(129))), QStringLiteral(R"(\'81)"));
  EXPECT_EQ(RtfEscape(QStringLiteral("Añoé")), QStringLiteral(R"(A\'F1o\'E9)"));
  EXPECT_EQ(RtfEscape(QStringLiteral("€")), QStringLiteral(R"(\u8364?)"));
}

// Every run must be in Verdana; an invalid QColor passed as color means the run sets no colour.
void ExpectRun(const TRtfRun& run, const QString& text, bool bold, const QColor& color, double points) {
  EXPECT_EQ(run.text, text);
  EXPECT_EQ(run.bold, bold) << qPrintable(text);
  EXPECT_EQ(run.color, color) << qPrintable(text);
  EXPECT_EQ(run.family, u"Verdana"_s) << qPrintable(text);
  EXPECT_DOUBLE_EQ(run.points, points) << qPrintable(text);
}

TEST(Rtf, ParsesTheTextsBackIntoRuns) {
  // none is a default-constructed, invalid QColor, matching runs that sets no colour.
  const QColor none, darkBlue(0, 0, 128), blue(0, 0, 255);
  // RTF font sizes are in half-points, so \fs14 reads back as 7 points and \fs16 as 8.
  auto runs = ParseRtfRuns(RtfGroupNodeText(u"Front Office"_s));
  ASSERT_EQ(runs.size(), 1u);
  ExpectRun(runs[0], u"Front Office"_s, true, darkBlue, 7);

  runs = ParseRtfRuns(RtfItemNodeText(u"Desk"_s, 3, true));
  ASSERT_EQ(runs.size(), 2u);
  ExpectRun(runs[0], u"Desk"_s, true, none, 8);
  // The space after \cf1 ends the control word, so the count follows the text directly.
  ExpectRun(runs[1], u"(3)"_s, false, blue, 8);

  // A two-digit count gives the same two runs, only with "(12)" as the count text.
  runs = ParseRtfRuns(RtfItemNodeText(u"Desk"_s, 12, false));
  ASSERT_EQ(runs.size(), 2u);
  ExpectRun(runs[0], u"Desk"_s, false, none, 8);
  ExpectRun(runs[1], u"(12)"_s, false, blue, 8);

  runs = ParseRtfRuns(RtfItemNodeText(u"Desk"_s, -1, false));
  ASSERT_EQ(runs.size(), 1u);
  ExpectRun(runs[0], u"Desk"_s, false, none, 8);

  // The round trip keeps non-ASCII text, ñ and €, through escaping and parsing; text that is not
  // RTF comes back as it is.
  EXPECT_EQ(RtfPlainText(RtfGroupNodeText(QStringLiteral("Año € 2"))), QStringLiteral("Año € 2"));
  EXPECT_EQ(RtfPlainText(u"not rtf"_s), u"not rtf"_s);
  // Names holding RTF's own special characters come back as they were typed.
  EXPECT_EQ(RtfEscape(QStringLiteral("R&D {East}\\2")), QStringLiteral("R&D \\{East\\}\\\\2"));
  EXPECT_EQ(RtfPlainText(RtfItemNodeText(QStringLiteral("R&D {East}\\2"), 3, true)), QStringLiteral("R&D {East}\\2(3)"));
}

// ---- edit-field rules ----

// A dialog's field panel with one nested group box.
class FieldPanelTest : public ::testing::Test {
 protected:
  // Labels ending in "*" mark required fields; the group box adds a second level, used to show
  // that the rules reach direct children of the panel only.
  FieldPanelTest() {
    auto* layout = new QVBoxLayout(&Panel);
    Required = new QLabel(u"&Name *"_s, &Panel);
    Optional = new QLabel(u"&Phone"_s, &Panel);
    DirectEdit = new QLineEdit(&Panel);
    Memo = new QTextEdit(&Panel);
    Date = new TDateField(&Panel);
    auto* group = new QGroupBox(u"Card"_s, &Panel);
    auto* inner = new QVBoxLayout(group);
    NestedLabel = new QLabel(u"Card &No *"_s, group);
    NestedEdit = new QLineEdit(group);
    inner->addWidget(NestedLabel);
    inner->addWidget(NestedEdit);
    for (QWidget* w : std::initializer_list<QWidget*>{Required, Optional, DirectEdit, Memo, Date, group})
      layout->addWidget(w);
  }

  QWidget Panel;
  QLabel *Required, *Optional, *NestedLabel;
  QLineEdit *DirectEdit, *NestedEdit;
  QTextEdit* Memo;
  TDateField* Date;
};

// "&Name *" is bolded; "Card &No *" inside the group box is not, and "&Phone" has no star.
TEST_F(FieldPanelTest, BoldsOnlyDirectRequiredLabels) {
  BoldRequiredLabels(&Panel);
  EXPECT_TRUE(Required->font().bold());
  EXPECT_FALSE(Optional->font().bold());
  EXPECT_FALSE(NestedLabel->font().bold());
}

TEST_F(FieldPanelTest, LimitsOnlyDirectOneLineFields) {
  QStringList messages;
  // The hook records messages and returns true instead of opening a dialog.
  SetMessageHook([&messages](bool, const QString& message) {
    messages << message;
    return true;
  });
  // Direct one-line edits are cut to 255 characters; the nested edit keeps all 300.
  LimitTextLength(&Panel);
  const QString long300(300, QLatin1Char('x'));
  DirectEdit->insert(long300);
  NestedEdit->insert(long300);
  EXPECT_EQ(DirectEdit->text().size(), 255);
  EXPECT_EQ(NestedEdit->text().size(), 300);
  // The message about the cut shows only once events are processed; exactly one arrives, for the
  // direct edit.
  QCoreApplication::processEvents();
  // The hook is cleared before the checks, so a failed expectation cannot leave it in place.
  SetMessageHook({});
  EXPECT_EQ(messages.size(), 1) << "the cut is said";
  // The date field sits directly on the panel too; the length rule must not stop it from taking a
  // date.
  Date->SetDate(D("2009-03-31"));
  EXPECT_EQ(Date->Date(), D("2009-03-31")) << "the date field keeps working";
}

TEST_F(FieldPanelTest, ReadOnlyFieldsTakeTheWindowsGroundAndGiveItBack) {
  // The application palette's colours are the reference: read-only puts the Window colour into
  // Base, and turning it off restores Base.
  const QPalette normal = QApplication::palette(DirectEdit);
  SetFieldReadOnly(DirectEdit, true);
  EXPECT_TRUE(DirectEdit->isReadOnly());
  EXPECT_EQ(DirectEdit->palette().color(QPalette::Base), normal.color(QPalette::Window));
  SetFieldReadOnly(DirectEdit, false);
  EXPECT_FALSE(DirectEdit->isReadOnly());
  EXPECT_EQ(DirectEdit->palette().color(QPalette::Base), normal.color(QPalette::Base));

  SetFieldReadOnly(Memo, true);
  EXPECT_TRUE(Memo->isReadOnly());

  QComboBox combo(&Panel);
  combo.resize(120, 24);
  const Qt::FocusPolicy policy = combo.focusPolicy();
  // What the user sees: the face of the choice list, painted.
  const auto face = [&combo] { return combo.grab().toImage().pixelColor(40, 12); };
  const QColor editable = face();
  // A read-only combo box ignores the mouse and takes no focus, yet stays enabled and is painted
  // with the Window colour; undoing it restores the saved focus policy and the original look.
  SetFieldReadOnly(&combo, true);
  EXPECT_TRUE(combo.testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(combo.focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(combo.isEnabled());
  EXPECT_EQ(face(), normal.color(QPalette::Window));
  SetFieldReadOnly(&combo, false);
  EXPECT_FALSE(combo.testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(combo.focusPolicy(), policy);
  EXPECT_EQ(face(), editable);
}

// Text typed past the range is pulled back into [1, 100]: 150 gives 100, 0 gives 1, 42 stays.
TEST(EditUtils, ClampsSpinValuesToTheirBounds) {
  QSpinBox spin;
  spin.setRange(1, 100);
  spin.setValue(50);
  for (const auto& [typed, expected] : {std::pair{"150", 100}, {"0", 1}, {"42", 42}}) {
    // Writes straight into the spin box's inner line edit, as typing would, before ClampSpinValue
    // reads it.
    spin.findChild<QLineEdit*>()->setText(QString::fromUtf8(typed));
    ClampSpinValue(&spin);
    EXPECT_EQ(spin.value(), expected) << typed;
  }
}

// ---- message dialogs ----

class MessageDialogTest : public ::testing::Test {
 protected:
  // Clears the hook after each test, so a test that fails before its own cleanup cannot answer for
  // later ones.
  void TearDown() override { SetMessageHook({}); }
};

// Range is 0 to 100000 with a "$" prefix; 8.125 shows that an exact half rounds up to 8.13, and a
// refused entry keeps its text and turns red.
TEST(AmountField, RoundsHalfAwayAndRefusesWhatIsNoAmount) {
  const struct {
    const char* Typed;
    bool Taken;
    double Value;
    const char* Shown;  // after leaving the field
  } cases[] = {
      {"7.126", true, 7.13, "$7.13"},
      {"8.125", true, 8.13, "$8.13"},  // an exact half goes up, as storage rounds
      {"7.124", true, 7.12, "$7.12"},
      {"1234.5", true, 1234.5, "$1,234.50"},
      {"$1,234.505", true, 1234.51, "$1,234.51"},  // its own display text reads back
      {".5", true, 0.5, "$0.50"},
      {"", true, 0, ""},                         // empty is 0 and stays empty
      {"-", false, 0, "-"},                      // kept as typed, for the user to mend
      {"abc", false, 0, "abc"},
      {"12abc", false, 0, "12abc"},
      {"1.2.3", false, 0, "1.2.3"},
      {"-5", false, 0, "-5"},                    // below the range
      {"100000.01", false, 0, "100000.01"},      // above it
  };
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  // A second field is added so focus has somewhere to go; leaving the amount field is what
  // reformats its text.
  auto* field = new TAmountEdit(&window);
  auto* other = new QLineEdit(&window);
  layout->addWidget(field);
  layout->addWidget(other);
  field->setRange(0, 100000);
  field->setPrefix(u"$"_s);
  window.show();
  // Focus and focus-out only work in an active window, so the test waits for it before typing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    field->clear();
    field->setFocus();
    QTest::keyClicks(field, QString::fromUtf8(c.Typed));
    // Starts at -1, so a refused entry is shown to leave the output untouched.
    double value = -1;
    EXPECT_EQ(field->Entry(&value), c.Taken);
    if (c.Taken) {
      EXPECT_DOUBLE_EQ(value, c.Value);
    } else {
      EXPECT_DOUBLE_EQ(value, -1);  // left alone: never 0 in place of a refusal
    }
    // Moving focus away triggers the display text, e.g. "1234.5" becomes "$1,234.50".
    other->setFocus();
    EXPECT_EQ(field->text(), QString::fromUtf8(c.Shown));
    // Red text marks exactly the refused entries.
    EXPECT_EQ(field->palette().color(QPalette::Text) == QColor(Qt::red), !c.Taken);
  }
  // setValue formats at once, with no focus change: 2.5 shows as "$2.50".
  field->setValue(2.5);
  EXPECT_EQ(field->text(), u"$2.50"_s);
  EXPECT_DOUBLE_EQ(field->value(), 2.5);
}

TEST_F(MessageDialogTest, HookAnswersInsteadOfADialog) {
  std::vector<std::pair<bool, QString>> seen;
  bool answer = true;
  // The hook gets whether a confirmation is asked and the message; its return answers
  // ConfirmDialog.
  SetMessageHook([&](bool confirm, const QString& message) {
    seen.emplace_back(confirm, message);
    return answer;
  });
  // ShowInfo passes false for the flag, and ConfirmDialog returns whatever the hook answers.
  ShowInfo(u"Name is required"_s);
  EXPECT_TRUE(ConfirmDialog(u"Delete?"_s));
  answer = false;
  EXPECT_FALSE(ConfirmDialog(u"Delete again?"_s));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(false, QString(u"Name is required"_s)));
  EXPECT_EQ(seen[1], std::make_pair(true, QString(u"Delete?"_s)));
}

// What an edit dialog tells the clerk after its name check and its write: nothing when
// all went well, and the save stops (true) whenever a message was shown.
TEST_F(MessageDialogTest, NameAndWriteOutcomesAreSaidOnceAndStopTheSave) {
  // Each case is run with focus first moved to the other edit, so FocusOnName shows whether the
  // call itself moved it.
  QStringList said;
  SetMessageHook([&](bool, const QString& message) {
    said << message;
    return true;
  });
  QWidget form;
  auto* name = new QLineEdit(&form);
  auto* other = new QLineEdit(&form);
  form.show();
  QApplication::setActiveWindow(&form);
  const struct {
    const char* What;
    std::function<bool()> Run;
    bool Stops;
    QString Said;  // empty: nothing shown
    bool FocusOnName;
  } cases[] = {
      {"name free", [&] { return RefuseName(TNameCheck::Free, u"Taken"_s, name, &form); }, false, {}, false},
      {"name taken", [&] { return RefuseName(TNameCheck::Taken, u"Taken"_s, name, &form); }, true, u"Taken"_s, true},
      {"name unchecked", [&] { return RefuseName(TNameCheck::Failed, u"Taken"_s, name, &form); }, true,
       u"Whether the name is already taken could not be read, so nothing was saved. Please try again."_s, false},
      {"stored", [&] { return SayIfNotStored(TResult::Done(), u"Not saved"_s, &form); }, false, {}, false},
      // A refusal's reason is the core's wording, not the clerk's language.
      {"refused", [&] { return SayIfNotStored(TResult::Refusal(u"room taken"_s), u"Not saved"_s, &form); }, true,
       u"Not saved"_s, false},
      {"failed", [&] { return SayIfNotStored(TResult::Failure(u"disk full"_s), u"Not saved"_s, &form); }, true,
       u"Not saved\ndisk full"_s, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    said.clear();
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(c.Run(), c.Stops);
    // An empty Said means no message at all; otherwise exactly one message with that text.
    EXPECT_EQ(said, c.Said.isEmpty() ? QStringList() : QStringList{c.Said});
    EXPECT_EQ(name->hasFocus(), c.FocusOnName);
  }
}

// Runs check on the modal dialog once it is up.
void WhenModal(std::function<void(QWidget*)> check) {
  // A zero-delay timer fires only once an event loop runs, which is the dialog's own modal loop;
  // the check must close the dialog, or the call that opened it never returns.
  QTimer::singleShot(0, [check] {
    QWidget* dialog = QApplication::activeModalWidget();
    // A failed ASSERT here returns only from this lambda; the dialog is then left open.
    ASSERT_NE(dialog, nullptr);
    check(dialog);
  });
}

// OK is the default button, bold and labelled "&OK"; Escape answers false, Return answers true,
// and closing the window answers false.
TEST_F(MessageDialogTest, ConfirmIsFalseOnEscAndTrueOnOK) {
  WhenModal([](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), u"ConfirmDialogForm"_s);
    // The dialog's title comes from kApplicationTitle, not from the message.
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(kApplicationTitle));
    auto* ok = dialog->findChild<QPushButton*>(u"btnOK"_s);
    auto* cancel = dialog->findChild<QPushButton*>(u"btnCancel"_s);
    ASSERT_TRUE(ok && cancel);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_TRUE(ok->font().bold());
    EXPECT_EQ(ok->text(), u"&OK"_s);
    EXPECT_EQ(cancel->text(), u"&Cancel"_s);
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(ConfirmDialog(u"Delete the guest?"_s));

  WhenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
  EXPECT_TRUE(ConfirmDialog(u"Delete the guest?"_s)) << "Enter presses the default OK";

  WhenModal([](QWidget* dialog) { dialog->close(); });
  EXPECT_FALSE(ConfirmDialog(u"Delete the guest?"_s));
}

TEST_F(MessageDialogTest, InfoWrapsLongMessagesAndClosesWithClose) {
  // Four repeats of the sentence are far wider than 560 pixels, so the text has to wrap.
  const QString message = QString(u"The check-out date must be later than the check-in date. "_s).repeated(4);
  WhenModal([message](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), u"InfoDialogForm"_s);
    auto* text = dialog->findChild<QLabel*>(u"lblMessage"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), message);
    EXPECT_TRUE(text->font().bold());
    EXPECT_EQ(text->font().pointSize(), 10);
    EXPECT_LE(dialog->width(), 560);
    // At least three line heights tall means the label wrapped instead of widening the dialog.
    EXPECT_GE(text->height(), 3 * text->fontMetrics().height()) << "wrapped over several lines";
    auto* close = dialog->findChild<QPushButton*>(u"btnClose"_s);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), u"&Close"_s);
    EXPECT_TRUE(close->isDefault());
    QTest::mouseClick(close, Qt::LeftButton);
  });
  ShowInfo(message);
  // After Close no modal widget remains, so ShowInfo returned with its dialog gone.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---- screen bases ----

class TCountingSection : public TSectionBaseForm {
 public:
  // The name given to the base becomes the object name; GetCaption falls back to its default text
  // and HasRight answers false when no frame manager is present.
  TCountingSection() : TSectionBaseForm(u"CountingSectionForm"_s) {}
  void ApplyCaptions() override { ++Applied; }
  QString Title() const { return GetCaption(u"Title"_s, u"Guests"_s); }
  bool MayAdd() const { return HasRight(u"AddAction"_s); }
  int Applied = 0;
};

TEST(SectionBase, WorksWithoutAFrameManager) {
  TCountingSection section;
  EXPECT_EQ(section.objectName(), u"CountingSectionForm"_s);
  EXPECT_EQ(section.Title(), u"Guests"_s);
  EXPECT_FALSE(section.MayAdd());
  // Construction does not count as applying captions; one LanguageChanged runs the override once,
  // so Applied is 1.
  section.LanguageChanged();
  EXPECT_EQ(section.Applied, 1);
}

// A dialog base is modal with equal minimum and maximum size, so it cannot be resized; it is
// centred on its owner within 2 pixels of Manhattan distance and uses a 9-point font.
TEST(DialogBase, IsFixedAndCentredOverItsOwner) {
  QWidget owner;
  owner.setGeometry(100, 100, 800, 600);
  owner.show();
  TDialogBaseForm dialog(u"TestEditForm"_s, &owner);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLineEdit(&dialog));
  dialog.show();
  EXPECT_TRUE(dialog.isModal());
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  // Compares frame centres, window frame included, allowing 2 pixels for rounding when halving odd
  // sizes.
  EXPECT_LE((dialog.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
  EXPECT_EQ(dialog.font().pointSize(), 9);
}

}  // namespace
