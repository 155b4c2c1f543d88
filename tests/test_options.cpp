// Tax ratios and settings: the ratio list's look-ups, the tax ratio store, the two tax
// ratio dialogs, the settings dialog with its two pages and the logo, and their
// Spanish captions.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/FrameManagerClasses.h"
#include "app/MainFrm.h"
#include "data/engine/MainDM.h"
#include "model/TaxRatioDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/settings/ChannelOptionFrm.h"
#include "ui/settings/CommonOptionFrm.h"
#include "ui/settings/CompanyOptionFrm.h"
#include "ui/settings/OptionFrm.h"
#include "ui/settings/TaxRatioEditFrm.h"
#include "ui/settings/TaxRatioFrm.h"

using namespace Qt::StringLiterals;

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {


std::unique_ptr<TTaxRatio> Ratio(const QString& name, double value) {
  auto ratio = std::make_unique<TTaxRatio>();
  ratio->SetTaxName(name);
  ratio->SetTaxRatio(value);
  return ratio;
}

// ---------------------------------------------------------------- list look-ups

TEST(TaxRatioList, LookUpsByPositionAndByValue) {
  // Five ratios: two share the value 5 and one has an empty name, so the look-ups below meet
  // duplicates and a nameless entry.
  TTaxRatioList list;
  list.Add(Ratio(u"VAT"_s, 8.254));
  list.Add(Ratio(u"City"_s, 5));
  list.Add(Ratio(u"Sales"_s, 5));
  list.Add(Ratio(u""_s, 12.5));
  list.Add(Ratio(u"Other"_s, 8.26));

  // Position look-ups. The list holds indices 0 to 4, so -1 and 5 fall outside it and must both
  // give 0 rather than fail.
  const struct {
    int Index;
    double Ratio;
  } positions[] = {{-1, 0}, {0, 8.254}, {1, 5}, {3, 12.5}, {5, 0}};
  // Streaming the index tags each failure with the case it came from.
  for (const auto& c : positions) EXPECT_DOUBLE_EQ(list.GetTaxRatio(c.Index), c.Ratio) << c.Index;

  // Value look-ups match within a tolerance below one hundredth. A ratio exactly a hundredth away
  // is not taken: 8.26 does not match 8.25, but 8.254 (0.004 away) does. When no ratio matches,
  // the caller's text is left as it was.
  const struct {
    double Value;
    const char* Text;  // "untouched" when the caller's text must stay
  } values[] = {
      {8.25, "VAT(8.25%)"},     // 8.254 lies within 0.01, 8.26 a whole hundredth away
      {8.27, "untouched"},      // 8.26 is a hundredth away, 8.254 further
      {5, "Sales(5.00%)"},      // two matches: the later one
      {12.5, "(12.50%)"},       // an empty name still shows its percentage
      {0, "untouched"},
  };
  for (const auto& c : values) {
    // The text is preset, so a look-up that finds nothing shows up as an unchanged string rather
    // than an empty one.
    QString text = QStringLiteral("untouched");
    list.GetDisplayText(c.Value, text);
    EXPECT_EQ(text, QString::fromUtf8(c.Text)) << c.Value;
  }
  // 8.24 is 0.014 from 8.254 and 0.02 from 8.26, both outside the tolerance, so the index is -1.
  EXPECT_EQ(list.IndexOfRatio(8.24), -1);

  // The model reads through to the list it was given. The ratio added further down is reachable at
  // row 5 with no reset or rebuild.
  TTaxRatioDataSource model(&list);
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.index(0, 0).data().toString(), u"VAT"_s);
  // The display role rounds to two decimals and appends a percent sign. The raw role below keeps
  // the unrounded 8.254, so callers that compare values are not misled by the display.
  EXPECT_EQ(model.index(0, 1).data().toString(), u"8.25%"_s);
  EXPECT_DOUBLE_EQ(model.index(0, 1).data(kRawValueRole).toDouble(), 8.254);
  list.Add(Ratio(u"Big"_s, 1234.5));
  // Large ratios get a thousands separator and two decimals: 1234.5 shows as 1,234.50%.
  EXPECT_EQ(model.index(5, 1).data().toString(), u"1,234.50%"_s);
}

// ---------------------------------------------------------------- fixture

class OptionsTest : public ::testing::Test {
 protected:
  // Every message the code under test shows is recorded in order. A confirmation question gets
  // ConfirmAnswer as its reply, and a plain message is answered true.
  void SetUp() override {
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm ? ConfirmAnswer : true;
    });
  }
  // The hook's lambda captures this fixture, so it is removed before the fixture is destroyed.
  void TearDown() override {
    SetMessageHook({});
    DropUnusedAnswers();
  }
  // Saves through the frame manager and returns the ID the save assigned. A failed save is
  // reported by EXPECT_TRUE, and the ID is still returned.
  QString AddRatio(const QString& name, double value) {
    auto ratio = Ratio(name, value);
    EXPECT_TRUE(FrameManager->SaveTaxRatio(ratio.get()));
    return ratio->ID();
  }
  // Reads back through GetTaxRatios, so soft-deleted ratios are absent and the order is the one
  // the store returns.
  QStringList StoredNames() {
    TTaxRatioList list;
    EXPECT_TRUE(FrameManager->GetTaxRatios(&list));
    QStringList names;
    for (const auto& ratio : list) names << ratio->TaxName();
    return names;
  }
  // The row count over the whole settings table, used to prove that a dialog wrote nothing at all.
  int SysConfigRows() { return Scalar(u"Select Count(*) From SysConfig"_s).toInt(); }
  // Writes a 20×10 picture in one colour into the test database's folder and returns its path for
  // ChooseLogo.
  QString WritePicture(const QString& name, Qt::GlobalColor colour) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(colour);
    const QString file = Db.Folder() + name;
    // JPEG is lossy, so later checks on the colour use a threshold rather than an exact value.
    EXPECT_TRUE(image.save(file, "JPG"));
    return file;
  }

  // Each test gets its own database. Files the tests write go into its folder.
  TTestDatabase Db;
  QStringList Messages;
  // The reply to confirmation questions. It starts true for every test and is flipped only where a
  // refusal is exercised.
  bool ConfirmAnswer = true;
};

// ---------------------------------------------------------------- store

TEST_F(OptionsTest, RatiosAreStoredInCentsUpdatedInPlaceAndSoftDeleted) {
  TTaxRatio ratio;
  ratio.SetTaxName(u"O'Neill tax"_s);
  ratio.SetTaxRatio(8.125);
  ASSERT_TRUE(FrameManager->SaveTaxRatio(&ratio));
  // The first save assigns the ID; a 38-character string is expected.
  EXPECT_EQ(ratio.ID().size(), 38);
  // Ratios are kept to two decimals, and the save writes the rounded value back into the record:
  // 8.125 is stored and held as 8.13.
  EXPECT_DOUBLE_EQ(ratio.TaxRatio(), 8.13);  // the record holds what the table holds
  EXPECT_EQ(Scalar(u"Select TaxRatio From TaxRatio"_s), u"8.13"_s);
  // A second save of a record that already has an ID updates its row in place, so the table still
  // holds one row.
  ratio.SetTaxRatio(7);
  ASSERT_TRUE(FrameManager->SaveTaxRatio(&ratio));
  EXPECT_EQ(Scalar(u"Select Count(*) From TaxRatio"_s), u"1"_s);
  TTaxRatioList list;
  EXPECT_TRUE(FrameManager->GetTaxRatios(&list));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0]->TaxName(), u"O'Neill tax"_s);
  EXPECT_DOUBLE_EQ(list[0]->TaxRatio(), 7);

  const QString other = AddRatio(u"VAT"_s, 16);
  // Deletion is soft. The listing drops the ratio, but the count below shows both rows still in
  // the table.
  EXPECT_TRUE(FrameManager->DeleteTaxRatio(ratio.ID()));
  EXPECT_EQ(StoredNames(), QStringList{u"VAT"_s});
  EXPECT_EQ(Scalar(u"Select Count(*) From TaxRatio"_s), u"2"_s);
  EXPECT_FALSE(other.isEmpty());
}

// Dropping the table makes both reads and writes fail.
TEST_F(OptionsTest, AnUnreadableTableGivesAnEmptyListAndFailedSaves) {
  AddRatio(u"VAT"_s, 16);
  EXPECT_TRUE(FrameManager->ExecQuery(u"Drop Table TaxRatio"_s));
  TTaxRatioList list;
  list.Add(Ratio(u"stale"_s, 1));
  // A failed read still clears the list it was handed, so the stale entry added just before does
  // not survive. The same result type tests as true on success elsewhere and reports IsFailed
  // here.
  EXPECT_TRUE(FrameManager->GetTaxRatios(&list).IsFailed());
  EXPECT_EQ(list.Count(), 0);
  TTaxRatio ratio;
  EXPECT_FALSE(FrameManager->SaveTaxRatio(&ratio));
}

// ---------------------------------------------------------------- tax ratio dialogs

TEST_F(OptionsTest, RatioDialogAddsAndEditsAndTakesAnEmptyFieldAsZero) {
  TTaxRatio ratio;
  {
    // The dialog edits the record it is given by reference. With no ID yet it opens in add mode,
    // and the record is filled in once OK succeeds.
    TTaxRatioEditForm form(ratio);
    EXPECT_EQ(form.windowTitle(), u"Add Tax Ratio"_s);
    EXPECT_EQ(Child<QLineEdit>(&form, "edtName")->text(), u""_s);
    auto* edtRatio = Child<TAmountEdit>(&form, "edtRatio");
    EXPECT_EQ(edtRatio->text(), u""_s);  // a new ratio starts empty
    Child<QLineEdit>(&form, "edtName")->setText(u"VAT "_s);
    // Selecting all first makes the typed text replace whatever the field holds.
    edtRatio->selectAll();
    QTest::keyClicks(edtRatio, u"8.25"_s);
    // OK saves to the database before accepting; the edit case reads the stored value back from
    // the table.
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  EXPECT_EQ(ratio.TaxName(), u"VAT "_s);  // stored as typed: no trimming, no required name
  EXPECT_DOUBLE_EQ(ratio.TaxRatio(), 8.25);
  {
    // The same record now carries the ID the first save gave it, so the dialog opens in edit mode
    // with its stored values.
    TTaxRatioEditForm form(ratio);
    EXPECT_EQ(form.windowTitle(), u"Edit Tax Ratio"_s);
    EXPECT_EQ(Child<QLineEdit>(&form, "edtName")->text(), u"VAT "_s);
    auto* edtRatio = Child<TAmountEdit>(&form, "edtRatio");
    EXPECT_DOUBLE_EQ(edtRatio->value(), 8.25);
    edtRatio->selectAll();
    // Clearing the amount field is taken as a ratio of 0. It is saved without any message.
    QTest::keyClick(edtRatio, Qt::Key_Delete);
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  EXPECT_DOUBLE_EQ(ratio.TaxRatio(), 0);
  EXPECT_EQ(Scalar(u"Select TaxRatio From TaxRatio"_s), u"0"_s);
  EXPECT_TRUE(Messages.isEmpty());
}

// Typed ratios are rounded half up to two decimals: 8.125 becomes 8.13 and 8.124 becomes 8.12. A
// lone minus, letters, and anything above 100 are refused with one message.
TEST_F(OptionsTest, RatioIsRoundedAsTypedAndNoPercentageIsRefused) {
  const struct {
    const char* Typed;
    const char* Stored;  // empty: refused, the dialog stays open
  } cases[] = {{"8.125", "8.13"}, {"8.124", "8.12"}, {"-", ""}, {"abc", ""}, {"100.01", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    Messages.clear();
    TTaxRatio ratio;
    TTaxRatioEditForm form(ratio);
    Child<QLineEdit>(&form, "edtName")->setText(u"VAT"_s);
    QTest::keyClicks(Child<TAmountEdit>(&form, "edtRatio"), QString::fromUtf8(c.Typed));
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    // An empty expected value marks a refused case.
    if (*c.Stored) {
      ASSERT_EQ(form.result(), QDialog::Accepted);
      // The row is found by the ID the successful save wrote back into the record.
      EXPECT_EQ(Scalar(u"Select TaxRatio From TaxRatio Where ID = '"_s + ratio.ID() + u"'"_s), QString::fromUtf8(c.Stored));
      TTaxRatioEditForm reopened(ratio);
      // Reopening shows the stored two-decimal value with a percent sign: 8.125 typed comes back
      // as 8.13%.
      EXPECT_EQ(Child<TAmountEdit>(&reopened, "edtRatio")->text(), QString::fromUtf8(c.Stored) + u"%"_s);
    } else {
      EXPECT_NE(form.result(), QDialog::Accepted);
      // A refused ratio never reaches the store, so the record gets no ID.
      EXPECT_EQ(ratio.ID(), u""_s);
      EXPECT_EQ(Messages, QStringList({u"Please enter the ratio as a percentage from 0 to 100, for example 8.25."_s}));
    }
  }
}

// The name is valid and the empty ratio counts as 0, so only the dropped table can make this save
// fail.
TEST_F(OptionsTest, RatioDialogStaysOpenAndSaysSoWhenTheRatioCannotBeStored) {
  EXPECT_TRUE(FrameManager->ExecQuery(u"Drop Table TaxRatio"_s));
  TTaxRatio ratio;
  TTaxRatioEditForm form(ratio);
  Child<QLineEdit>(&form, "edtName")->setText(u"VAT"_s);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_NE(form.result(), QDialog::Accepted);
  // The message joins a fixed sentence and the database's own reason on a second line.
  EXPECT_EQ(Messages, QStringList{u"The tax ratio could not be saved, please try again.\n"
                                  "The database refused the change (SQL logic error)."_s});
  // On a failed save the caller's record is left as it was: neither the typed name nor an ID is
  // written into it.
  EXPECT_EQ(ratio.TaxName(), u""_s);
  EXPECT_EQ(ratio.ID(), u""_s);
}

TEST_F(OptionsTest, ListDialogAddsEditsAndDeletesWithTheEnableRule) {
  TTaxRatioForm form;
  EXPECT_EQ(form.windowTitle(), u"Tax Ratio"_s);
  auto* grid = Child<QTableView>(&form, "grdTaxRatio");
  auto* btnEdit = Child<QPushButton>(&form, "btnEdit");
  auto* btnDelete = Child<QPushButton>(&form, "btnDelete");
  // With no stored ratios there is nothing to select, so Edit and Delete start disabled.
  EXPECT_EQ(grid->model()->rowCount(), 0);
  EXPECT_FALSE(btnEdit->isEnabled());
  EXPECT_FALSE(btnDelete->isEnabled());

  // Add: the new ratio is appended and focused.
  for (const auto& [name, value] : {std::pair{"City", "5"}, std::pair{"VAT", "16"}}) {
    // Registers a handler that runs when a modal with this object name opens. The name and value
    // are copied into QStrings, so the lambda does not depend on the loop's pair. The handler
    // fills the fields and clicks OK, which closes the modal and lets the Add click return.
    WhenModalOpens(u"TaxRatioEditForm"_s, [name = QString::fromUtf8(name), value = QString::fromUtf8(value)](QWidget* dialog) {
      Child<QLineEdit>(dialog, "edtName")->setText(name);
      auto* edtRatio = Child<TAmountEdit>(dialog, "edtRatio");
      edtRatio->selectAll();
      QTest::keyClicks(edtRatio, value);
      QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(&form, "btnAdd"), Qt::LeftButton);
  }
  ASSERT_EQ(grid->model()->rowCount(), 2);
  // After each add, the newly appended ratio is the selected one, so the second add leaves VAT
  // selected.
  EXPECT_EQ(form.SelectedRatio()->TaxName(), u"VAT"_s);
  EXPECT_EQ(grid->model()->index(1, 1).data().toString(), u"16.00%"_s);
  EXPECT_TRUE(btnEdit->isEnabled());

  // Edit works on a copy: Cancel leaves the listed ratio alone, OK takes the change.
  WhenModalOpens(u"TaxRatioEditForm"_s, [](QWidget* dialog) {
    Child<QLineEdit>(dialog, "edtName")->setText(u"changed"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  QTest::mouseClick(btnEdit, Qt::LeftButton);
  EXPECT_EQ(form.SelectedRatio()->TaxName(), u"VAT"_s);
  WhenModalOpens(u"TaxRatioEditForm"_s, [](QWidget* dialog) {
    Child<QLineEdit>(dialog, "edtName")->setText(u"IVA"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  // OK updates both the grid row and the stored record; the stored names now read City and IVA.
  QTest::mouseClick(btnEdit, Qt::LeftButton);
  EXPECT_EQ(grid->model()->index(1, 0).data().toString(), u"IVA"_s);
  EXPECT_EQ(StoredNames(), (QStringList{u"City"_s, u"IVA"_s}));

  // Delete asks first, then reloads.
  ConfirmAnswer = false;
  // A refused confirmation deletes nothing. The question is still asked exactly once.
  QTest::mouseClick(btnDelete, Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList{u"Are you sure you want to delete this tax ratio?"_s});
  EXPECT_EQ(grid->model()->rowCount(), 2);
  ConfirmAnswer = true;
  // With the question answered yes, the list is reloaded from the store and the remaining ratio
  // becomes selected.
  QTest::mouseClick(btnDelete, Qt::LeftButton);
  EXPECT_EQ(StoredNames(), QStringList{u"City"_s});
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(form.SelectedRatio()->TaxName(), u"City"_s);
  // Deleting the last ratio empties the grid, and both buttons go back to disabled.
  QTest::mouseClick(btnDelete, Qt::LeftButton);
  EXPECT_EQ(grid->model()->rowCount(), 0);
  EXPECT_FALSE(btnEdit->isEnabled());
  EXPECT_FALSE(btnDelete->isEnabled());
}

// A delete the database refuses says why, and the ratio stays listed and stored.
TEST_F(OptionsTest, ARefusedDeleteSaysWhyAndKeepsTheRatio) {
  AddRatio(u"VAT"_s, 8.25);
  TTaxRatioForm form;
  // Soft deletion is an Update on TaxRatio. Making those writes fail lets the delete be refused
  // after the question has been answered.
  ASSERT_TRUE(Db.FailWrites(u"NoTaxDelete"_s, u"Update"_s, u"TaxRatio"_s));
  Messages.clear();
  ConfirmAnswer = true;
  QTest::mouseClick(Child<QPushButton>(&form, "btnDelete"), Qt::LeftButton);
  // Writes are restored right after the click, before any assertion can stop the test early.
  ASSERT_TRUE(Db.StopFailingWrites(u"NoTaxDelete"_s, u"TaxRatio"_s));
  // Two messages in order: the confirmation question first, then the failure notice.
  ASSERT_EQ(Messages.size(), 2);
  // Only the fixed first sentence is checked; the database's reason follows it on the next line.
  EXPECT_TRUE(Messages[1].startsWith(u"The tax ratio could not be deleted; it is kept.\n"_s)) << Messages[1].toStdString();
  EXPECT_EQ(StoredNames(), QStringList{u"VAT"_s});
  EXPECT_EQ(Child<QTableView>(&form, "grdTaxRatio")->model()->rowCount(), 1);
}

TEST_F(OptionsTest, ListDialogOpensOnTheStoredRatiosWithTheFirstSelected) {
  AddRatio(u"VAT"_s, 8.25);
  AddRatio(u"City"_s, 2);
  TTaxRatioForm form;
  auto* grid = Child<QTableView>(&form, "grdTaxRatio");
  EXPECT_EQ(grid->model()->rowCount(), 2);
  // On opening, the first ratio in store order is selected.
  EXPECT_EQ(form.SelectedRatio()->TaxName(), u"VAT"_s);
  // Close is the default button, so Enter in this dialog closes it.
  EXPECT_TRUE(Child<QPushButton>(&form, "btnClose")->isDefault());
}

// ---------------------------------------------------------------- settings dialog

TEST_F(OptionsTest, OKWithoutChangesStoresNothing) {
  const int rows = SysConfigRows();
  // The constructor's argument is the object name of the page to open on.
  TOptionForm form(u"CommonOptionFrame"_s);
  EXPECT_EQ(form.windowTitle(), u"Settings"_s);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // OK without any edit is accepted but writes no rows. No Company section is created just from
  // showing its defaults.
  EXPECT_EQ(SysConfigRows(), rows);
  EXPECT_EQ(Scalar(u"Select Count(*) From SysConfig Where [Section] = 'Company'"_s), u"0"_s);
}

TEST_F(OptionsTest, CommonPageTable) {
  // With the first mask the example number is today's yyMMdd followed by 001. With mask index 2 it
  // is the four-digit year, a dash, and 0001.
  const QString today = QDate::currentDate().toString(u"yyMMdd"_s);
  const QString year = QDate::currentDate().toString(u"yyyy"_s);
  const struct {
    const char* Case;
    const char* Currency;  // typed into the currency field
    int Mask;
    bool Stored;           // both Config settings written
    const char* StoredCurrency;
    QString Example;
  } cases[] = {
      {"trailing blanks only", "$  ", 0, false, "$", u"For Example: "_s + today + u"001"_s},
      {"mask only", "$  ", 2, true, "$  ", u"For Example: "_s + year + u"-0001"_s},
      {"currency only", "€", 0, true, "€", u"For Example: "_s + today + u"001"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // A fresh database per case; the "<no row>" expectations rely on no earlier case's rows being
    // visible.
    TTestDatabase db;
    TOptionForm form(u"CommonOptionFrame"_s);
    auto* page = form.findChild<TCommonOptionFrame*>(u"CommonOptionFrame"_s);
    ASSERT_EQ(form.CurrentPage(), page);
    auto* example = Child<QLabel>(page, "lblExample");
    EXPECT_EQ(example->text(), u"For Example: "_s + today + u"001"_s);
    Child<QLineEdit>(page, "edtCurrency")->setText(QString::fromUtf8(c.Currency));
    Child<QComboBox>(page, "cbbReservationCode")->setCurrentIndex(c.Mask);
    // The example label follows the mask choice as soon as it changes.
    EXPECT_EQ(example->text(), c.Example);  // at once, before OK
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    // Scalar yields "<no row>" when no row matches, which is how "nothing written" is told apart
    // from an empty value.
    EXPECT_EQ(Scalar(u"Select [Value] From SysConfig Where Ident = 'ReservationCode'"_s),
              c.Stored ? QString::number(c.Mask) : QStringLiteral("<no row>"));
    EXPECT_EQ(Scalar(u"Select [Value] From SysConfig Where Ident = 'Currency'"_s), QString::fromUtf8(c.StoredCurrency));
    // The money format is built at start-up only.
    EXPECT_EQ(FrameManager->CurrencySymbol(), u"$"_s);
  }
}

// The tax ratio a new reservation starts with: the first ratio until one is chosen, and
// the first again when the chosen one has been deleted; a dialog left as it opened
// stores no choice of its own.
TEST_F(OptionsTest, DefaultTaxRatioIsChosenOnTheCommonPage) {
  const struct {
    const char* Case;
    std::vector<const char*> Ratios;  // stored, in order; "-" before a name: deleted
    int Chosen;                       // index into Ratios of the stored choice; -1: none
    int DownKeys;                     // pressed in the choice
    QStringList Offered;
    QString Shown;  // on opening
    int Stored;  // index into Ratios of the choice stored after OK; -1: none
  } cases[] = {
      {"no ratios", {}, -1, 1, {}, {}, -1},
      {"none chosen shows the first, stores nothing", {"VAT", "Reduced"}, -1, 0,
       {u"VAT(10.00%)"_s, u"Reduced(10.00%)"_s}, u"VAT(10.00%)"_s, -1},
      {"another one chosen", {"VAT", "Reduced"}, -1, 1, {u"VAT(10.00%)"_s, u"Reduced(10.00%)"_s}, u"VAT(10.00%)"_s, 1},
      {"the stored choice", {"VAT", "Reduced"}, 1, 0, {u"VAT(10.00%)"_s, u"Reduced(10.00%)"_s}, u"Reduced(10.00%)"_s, 1},
      {"a deleted choice shows the first", {"VAT", "-Old"}, 1, 0, {u"VAT(10.00%)"_s}, u"VAT(10.00%)"_s, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TTestDatabase db;
    QStringList ids;
    // A name with a leading minus is saved and then soft-deleted, so a stored choice can point at
    // a ratio that is no longer listed.
    for (const char* name : c.Ratios) {
      const bool deleted = name[0] == '-';
      // Every ratio is 10%, so the offered texts differ only by name.
      ids << AddRatio(QString::fromUtf8(deleted ? name + 1 : name), 10);
      if (deleted) {
        ASSERT_TRUE(FrameManager->DeleteTaxRatio(ids.last()));
      }
    }
    // The stored choice is written straight into the Config section and saved, as the dialog
    // itself would store it.
    if (c.Chosen >= 0) {
      FrameManager->SetConfigStr(u"Config"_s, QString::fromUtf8(kDefaultTaxRatioIdent), ids[c.Chosen]);
      ASSERT_TRUE(FrameManager->SaveSysConfigSection(u"Config"_s));
    }
    TOptionForm form(u"CommonOptionFrame"_s);
    auto* choice = Child<QComboBox>(&form, "cbbDefaultTax");
    QStringList offered;
    // Only listed ratios are offered. Deleted ones are left out, and their display text is
    // name(10.00%).
    for (int i = 0; i < choice->count(); ++i) offered << choice->itemText(i);
    EXPECT_EQ(offered, c.Offered);
    EXPECT_EQ(choice->currentText(), c.Shown);
    // On an empty list a Down press changes nothing, and with no change OK stores no choice.
    for (int i = 0; i < c.DownKeys; ++i) QTest::keyClick(choice, Qt::Key_Down);
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // A choice is written only when the selection was moved. A deleted stored choice shows the
    // first ratio, but its old ID stays stored because nothing changed.
    EXPECT_EQ(Scalar(u"Select [Value] From SysConfig Where Ident = 'DefaultTaxRatio'"_s),
              c.Stored >= 0 ? ids[c.Stored] : QStringLiteral("<no row>"));
  }
}

// The no-show fee: an amount typed as the clerk types it, or empty for the first
// night's rate; anything else is said and nothing is stored.
TEST_F(OptionsTest, NoShowFeeIsAnAmountOrEmpty) {
  const struct {
    const char* Case;
    const char* Typed;
    bool Accepted;
    QString Stored;
    double Fee;  // for a first night of 120
  } cases[] = {
      {"an amount", "45.5", true, QStringLiteral("45.50"), 45.5},
      {"not an amount", "lots", false, QStringLiteral("<no row>"), 120},
      {"empty: the first night", "", true, QStringLiteral("<no row>"), 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TTestDatabase db;
    QStringList said;
    // This hook replaces the fixture's and captures a local list. It is removed before the list
    // goes out of scope, and with it no later messages are recorded into Messages.
    SetMessageHook([&said](bool, const QString& message) {
      said << message;
      return true;
    });
    TOptionForm form(QStringLiteral("CommonOptionFrame"));
    auto* field = Child<QLineEdit>(&form, "edtNoShowFee");
    field->setFocus();
    QTest::keyClicks(field, QString::fromLatin1(c.Typed));
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    SetMessageHook({});
    EXPECT_EQ(form.result() == QDialog::Accepted, c.Accepted);
    // Accepted exactly when nothing was said. The joined text shows any unexpected message.
    EXPECT_EQ(said.isEmpty(), c.Accepted) << said.join(QStringLiteral(" | ")).toStdString();
    // Rows with an empty value are filtered out, so an empty fee reads as "<no row>" whether it
    // was stored empty or not at all.
    EXPECT_EQ(Scalar(QStringLiteral("Select [Value] From SysConfig Where Ident = 'NoShowFee' And [Value] <> ''")),
              c.Stored);
    // NoShowFee returns the stored fee, or the first-night amount it is given when none is stored:
    // 45.5 against 120.
    EXPECT_DOUBLE_EQ(FrameManager->NoShowFee(120), c.Fee);
  }
}

TEST_F(OptionsTest, CompanyPageSavesEveryFieldTrimmedOnTheFirstChange) {
  TOptionForm form(u"CompanyOptionForm"_s);
  auto* page = form.findChild<TCompanyOptionForm*>(u"CompanyOptionForm"_s);
  // The company page is the second entry in the page list, and its title names the group box.
  ASSERT_EQ(form.CurrentPage(), page);
  EXPECT_EQ(Child<QGroupBox>(&form, "grpPage")->title(), u"Hotel Information"_s);
  EXPECT_EQ(Child<QListWidget>(&form, "lstPages")->currentRow(), 1);
  EXPECT_EQ(Child<QLineEdit>(page, "edtName")->text(), u"Corvane Software Company Inc."_s);
  EXPECT_EQ(Child<QLineEdit>(page, "edtWelcomeSlogan")->text(),
            u"Thank you for staying with us, we hope to have you again with us."_s);
  EXPECT_TRUE(Child<QLineEdit>(page, "edtPhone")->text().startsWith(u"Tel: "_s));
  // The fields show defaults and nothing has been edited yet.
  EXPECT_FALSE(page->HasChanges());
  // Trailing blanks still count as a change, even though the trimmed text equals the default.
  Child<QLineEdit>(page, "edtName")->setText(u"Corvane Software Company Inc.  "_s);
  EXPECT_TRUE(page->HasChanges());
  Child<QLineEdit>(page, "edtEmail")->setText(u" desk@hotel.test "_s);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  // The first change writes all six company fields, each trimmed, including those left at their
  // defaults.
  EXPECT_EQ(Scalar(u"Select Count(*) From SysConfig Where [Section] = 'Company'"_s), u"6"_s);
  EXPECT_EQ(Scalar(u"Select [Value] From SysConfig Where Ident = 'Name'"_s), u"Corvane Software Company Inc."_s);
  EXPECT_EQ(Scalar(u"Select [Value] From SysConfig Where Ident = 'Email'"_s), u"desk@hotel.test"_s);
  EXPECT_EQ(Scalar(u"Select [Value] From SysConfig Where Ident = 'WelcomeSlogan'"_s),
            u"Thank you for staying with us, we hope to have you again with us."_s);
  // The common page had no changes: nothing of it was written.
  EXPECT_EQ(Scalar(u"Select Count(*) From SysConfig Where Ident = 'ReservationCode'"_s), u"0"_s);
}

TEST_F(OptionsTest, SwitchingPagesKeepsWhatWasTypedAndCancelSavesNothing) {
  const int rows = SysConfigRows();
  // An unknown page name falls back to the first page.
  TOptionForm form(u"NoSuchPage"_s);
  auto* list = Child<QListWidget>(&form, "lstPages");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), u"Common"_s);
  EXPECT_EQ(form.CurrentPage()->objectName(), u"CommonOptionFrame"_s);
  Child<QLineEdit>(&form, "edtCurrency")->setText(u"£"_s);
  // Switching pages hides the common page but keeps its widgets, so the typed currency is still
  // there on return.
  list->setCurrentRow(1);
  EXPECT_EQ(form.CurrentPage()->objectName(), u"CompanyOptionForm"_s);
  EXPECT_FALSE(form.findChild<TCommonOptionFrame*>()->isVisibleTo(&form));
  list->setCurrentRow(0);
  EXPECT_EQ(Child<QLineEdit>(&form, "edtCurrency")->text(), u"£"_s);
  EXPECT_EQ(Child<QGroupBox>(&form, "grpPage")->title(), u"Common"_s);
  // Cancel writes nothing. The in-memory currency setting keeps its stored "$".
  QTest::mouseClick(Child<QPushButton>(&form, "btnCancel"), Qt::LeftButton);
  EXPECT_EQ(SysConfigRows(), rows);
  EXPECT_EQ(FrameManager->GetConfigStr(u"Config"_s, u"Currency"_s, u""_s), u"$"_s);
}

TEST_F(OptionsTest, AFailedSaveIsReportedAndKeepsTheChangesForAnotherTry) {
  TOptionForm form(u"CompanyOptionForm"_s);
  auto* page = form.findChild<TCompanyOptionForm*>();
  Child<QLineEdit>(page, "edtName")->setText(u"Hotel Miramar"_s);
  // The page already holds a change when the settings table is dropped, so OK must attempt a write
  // that fails.
  EXPECT_TRUE(FrameManager->ExecQuery(u"Drop Table SysConfig"_s));
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  // The dialog stays open after the failed save.
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(Messages, QStringList{u"The settings could not be saved, please try again.\n"
                                  "The database refused the change (SQL logic error)."_s});
  // The frame manager still returns the old company name, not the unsaved one.
  EXPECT_EQ(FrameManager->GetCompanySetting(u"Name"_s), u"Corvane Software Company Inc."_s);
  // The page still reports changes, so a second OK would try the whole save again.
  EXPECT_TRUE(page->HasChanges());
}

TEST_F(OptionsTest, SettingsButtonOpensTheDialogOnItsCommonPage) {
  Db.AddStaff(u"Clerk"_s, u"pw"_s, u"10"_s);  // right 10: MainForm / CommonOptionAction
  // Login returns a non-empty result when the staff name and password are accepted.
  ASSERT_FALSE(FrameManager->Login(u"Clerk"_s, u"pw"_s).isEmpty());
  TMainForm main(Db.DataModule());
  main.SetShutdownOnClose(false);
  main.show();
  auto* action = main.findChild<QAction*>(u"CommonOptionAction"_s);
  ASSERT_NE(action, nullptr);
  QString shownPage;
  // Runs inside the modal opened by the action. It records which page the dialog opened on, then
  // cancels so the trigger call returns.
  WhenModalOpens(u"OptionForm"_s, [&](QWidget* dialog) {
    shownPage = static_cast<TOptionForm*>(dialog)->CurrentPage()->objectName();
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  action->trigger();
  EXPECT_EQ(shownPage, u"CommonOptionFrame"_s);
}

// ---------------------------------------------------------------- logo

TEST_F(OptionsTest, ChosenLogoReplacesTheOldOneAtOnceAndABadFileKeepsIt) {
  TOptionForm form(u"CompanyOptionForm"_s);
  auto* page = form.findChild<TCompanyOptionForm*>();
  auto* image = Child<QLabel>(page, "LOGOImage");
  // With no logo stored, the label shows text instead of a picture.
  EXPECT_EQ(image->text(), u"No logo"_s);  // none yet

  // ChooseLogo copies the picture to the logo file at once and shows it on the label, with no OK
  // needed.
  page->ChooseLogo(WritePicture(u"red.jpg"_s, Qt::red));
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_FALSE(image->pixmap().isNull());
  // The bytes of the logo now in place, kept to prove the failed choices below leave that file
  // untouched.
  const QByteArray red = [&] {
    QFile file(TFrameManager::LogoFileName());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }();
  EXPECT_FALSE(red.isEmpty());

  // A file with a picture's extension but plain text inside.
  const QString notAPicture = Db.Folder() + u"notes.jpg"_s;
  {
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text");
  }
  // A non-picture and a missing file each give exactly one message. The previous logo's bytes and
  // the shown picture both stay.
  for (const QString& bad : {notAPicture, Db.Folder() + u"missing.jpg"_s}) {
    Messages.clear();
    page->ChooseLogo(bad);
    EXPECT_EQ(Messages.size(), 1) << bad.toStdString();
    QFile file(TFrameManager::LogoFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), red);
    EXPECT_FALSE(image->pixmap().isNull());
  }

  // Cancel does not take the new logo back.
  page->ChooseLogo(WritePicture(u"blue.jpg"_s, Qt::blue));
  QTest::mouseClick(Child<QPushButton>(&form, "btnCancel"), Qt::LeftButton);
  QImage logo(TFrameManager::LogoFileName());
  ASSERT_FALSE(logo.isNull());
  // The logo chosen before Cancel stays on disk. JPEG shifts colours slightly, so blue is checked
  // against a threshold rather than 255.
  EXPECT_GT(qBlue(logo.pixel(5, 5)), 200);
}

// ---------------------------------------------------------------- Spanish



TEST_F(OptionsTest, SpanishTranslatesEveryCaptionAndMessage) {
  // The administrator sees the Channels page too.
  ASSERT_EQ(FrameManager->Login(QStringLiteral("Admin"), QString()), u"Admin"_s);
  // One ratio without an ID and one saved, so the edit dialog is captured in both its add and its
  // edit mode.
  TTaxRatio newRatio;
  TTaxRatio storedRatio;
  storedRatio.SetTaxName(u"VAT"_s);
  EXPECT_TRUE(FrameManager->SaveTaxRatio(&storedRatio));
  const std::vector<TScreenCase> taxScreens = {
      {"TaxRatioForm", [] { return std::make_unique<TTaxRatioForm>(); }},
      {"TaxRatioEditForm (add)", [&] { return std::make_unique<TTaxRatioEditForm>(newRatio); }},
      {"TaxRatioEditForm (edit)", [&] { return std::make_unique<TTaxRatioEditForm>(storedRatio); }},
  };
  const std::vector<TScreenCase> settingsScreens = {
      {"OptionForm (common)", [] { return std::make_unique<TOptionForm>(u"CommonOptionFrame"_s); }},
      {"OptionForm (company)", [] { return std::make_unique<TOptionForm>(u"CompanyOptionForm"_s); }},
      {"OptionForm (channels)", [] { return std::make_unique<TOptionForm>(u"ChannelOptionFrame"_s); }},
  };
  // Formats, addresses and the company's own lines are not words to translate.
  const auto words = [](const QString& text) {
    // A text needs translating when it has three lowercase letters in a row. Date formats,
    // addresses, phone lines, the slogan and the default company name are excluded, because they
    // stay the same in both languages.
    return text.contains(QRegularExpression(u"[a-z]{3}"_s)) && !text.startsWith(u"yy"_s) && !text.contains(u"@"_s) &&
           !text.startsWith(u"Tel:"_s) && !text.startsWith(u"Thank you"_s) && text != u"Corvane Software Company Inc."_s;
  };
  // Each screen is built through its factory and its texts are checked in both languages using
  // this filter.
  ExpectBothLanguages(taxScreens, {.IsWords = words});
  ExpectBothLanguages(settingsScreens, {.IsWords = words});
  // Captions and messages named by form and key that no screen shows when it opens, such as
  // questions and failure notices.
  ExpectCaptions({{"TaxRatioForm", "TaxDelete"},       {"TaxRatioForm", "TaxNotDeleted"},
                  {"TaxRatioEditForm", "TaxSaveFailed"},
                  {"OptionForm", "SaveFailed"},        {"CompanyOptionForm", "LogoCopyFailed"},
                  {"CompanyOptionForm", "NoLogo"},     {"CommonOptionFrame", "lblForExample"},
                  {"ChannelOptionFrame", "NoRight"},   {"ChannelOptionFrame", "NotRemoved"},
                  {"ChannelOptionFrame", "NotRead"},   {"ChannelFeeds", "Conflict"},
                  {"ChannelFeeds", "Done"},            {"ChannelFeeds", "NotRead"},
                  {"ChannelFeeds", "BadAddress"},      {"ChannelFeeds", "NoRoom"},
                  {"ChannelFeeds", "FeedTwice"},       {"ChannelFeeds", "GoneCheckedIn"},
                  {"ChannelFeeds", "Unpriced"},        {"Right", "Booking site feeds"}});
  // Switches back to English for the tests that follow, which compare English texts.
  SetLanguage(kLangEnglish);
}

}  // namespace

// ---------------------------------------------------------------- channels page

namespace {

// A double 101 priced 90.00 for a month, and a site's feed of it in a file.
class ChannelsPageTest : public OptionsTest {
 protected:
  // The base SetUp must run first so the message hook is installed before any dialog exists.
  void SetUp() override {
    OptionsTest::SetUp();
    ASSERT_TRUE(FrameManager->ExecQuery(QStringLiteral(
        "Insert Into RoomType(ID, Name, Code, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, CanSmoking, IsDelete) "
        "Values('{T-D}', 'Double', '', 2, 0, 0, '', '', 0, 0)")));
    ASSERT_TRUE(FrameManager->ExecQuery(QStringLiteral(
        "Insert Into Room(ID, Name, Code, RoomNo, RoomTypeID, RoomType, AdultNum, ChildNum, InfantNum, BedTypeID, "
        "BedType, CanSmoking, IsDelete) Values('{ROOM-101}', '101', '', '101', '{T-D}', 'Double', 2, 0, 0, '', '', 0, 0)")));
    ASSERT_TRUE(FrameManager->ExecQuery(QStringLiteral(
        "Insert Into RoomRate(ID, RoomTypeID, RoomType, Name, RateTypeID, RateType, Status, IsDelete) "
        "Values('{R-1}', '{T-D}', 'Double', 'Rack', '', '', 1, 0)")));
    // The rack rate is priced 90 per night from today through thirty days ahead, so a stay inside
    // the month has a known total.
    ASSERT_TRUE(FrameManager->UpdateRatePlan(QStringLiteral("{R-1}"), Today, Today.addDays(30), 1, 1, 1, 1, 1, 1, 1, 90));
  }
  // Calendar dates in the feed use the yyyyMMdd form.
  QString Day(int offset) const { return Today.addDays(offset).toString(QStringLiteral("yyyyMMdd")); }
  // A feed with a reservation of nights 3..4, another one overlapping it, and a block.
  QString WriteFeed() {
    const QString file = Db.Folder() + QStringLiteral("booking-101.ics");
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // CRLF line endings throughout. DTEND is the day after the last night: the first event covers
    // nights 3 and 4, the second (days 4 to 5) overlaps it on night 4, and the third covers days
    // 10 and 11 as a block.
    f.write(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                           "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:%1\r\nDTEND;VALUE=DATE:%2\r\nUID:b1\r\nSUMMARY:CLOSED - Ann Lee\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:%3\r\nDTEND;VALUE=DATE:%4\r\nUID:b2\r\nSUMMARY:CLOSED - Bo Kim\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:%5\r\nDTEND;VALUE=DATE:%6\r\nUID:b3\r\nSUMMARY:CLOSED - Not available\r\nEND:VEVENT\r\n"
                           "END:VCALENDAR\r\n")
                .arg(Day(3), Day(5), Day(4), Day(6), Day(10), Day(12))
                .toUtf8());
    return file;
  }
  QDate Today = QDate::currentDate();
};

TEST_F(ChannelsPageTest, AFeedAddedOnThePageSyncsAndShowsItsResultAndConflicts) {
  Db.AddStaff(QStringLiteral("Clerk"), QStringLiteral("pw"), QStringLiteral("1|58"));
  ASSERT_EQ(FrameManager->Login(QStringLiteral("Clerk"), QStringLiteral("pw")), u"Clerk"_s);
  TOptionForm form(QStringLiteral("ChannelOptionFrame"));
  // The clerk holds the feeds' right alone: the hotel's settings are not shown.
  auto* list = Child<QListWidget>(&form, "lstPages");
  // Only the channel page is listed for this clerk.
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), u"Channels"_s);
  form.show();
  QTest::keyClicks(Child<QLineEdit>(&form, "edtSite"), QStringLiteral("Booking.com"));
  // With a single room stored, the room choice starts on it.
  EXPECT_EQ(Child<QComboBox>(&form, "cbbRoom")->currentText(), u"101"_s);
  // The address typed here is a local file path, which the page accepts.
  QTest::keyClicks(Child<QLineEdit>(&form, "edtAddress"), WriteFeed());
  QTest::mouseClick(Child<QPushButton>(&form, "btnAdd"), Qt::LeftButton);
  auto* grid = Child<QTableWidget>(&form, "grdFeeds");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->text(), u"Booking.com"_s);
  // Column 3 holds the last sync time and stays empty until a sync runs.
  EXPECT_TRUE(grid->item(0, 3)->text().isEmpty());  // never synced

  QTest::mouseClick(Child<QPushButton>(&form, "btnSync"), Qt::LeftButton);
  EXPECT_FALSE(grid->item(0, 3)->text().isEmpty());
  // The first event becomes a reservation and the third a closed period. The second overlaps the
  // first on room 101 and is not added.
  EXPECT_TRUE(grid->item(0, 4)->text().startsWith(QStringLiteral("1 added, 0 moved, 0 cancelled, 1 closed periods added")))
      << grid->item(0, 4)->text().toStdString();
  const QString shown = Child<QPlainTextEdit>(&form, "memResult")->toPlainText();
  // The conflict is described in the result text, naming the room and the UID of the event that
  // could not be placed.
  EXPECT_TRUE(shown.contains(QStringLiteral("Conflict: room 101"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("b2"))) << shown.toStdString();
  // The guest name is the site name followed by the event's summary.
  EXPECT_EQ(Scalar(u"Select GuestName From Reservation Where Source = 'Booking.com'"_s), u"Booking.com CLOSED - Ann Lee"_s);
  // Two nights at 90 give a total of 180.
  EXPECT_EQ(Scalar(u"Select Total From Reservation Where Source = 'Booking.com'"_s), u"180"_s);
  EXPECT_TRUE(Messages.isEmpty());

  // Removing the feed keeps its stay.
  grid->selectRow(0);
  // Removing the feed deletes only the feed row. The reservation it created stays undeleted.
  QTest::mouseClick(Child<QPushButton>(&form, "btnRemove"), Qt::LeftButton);
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_EQ(Scalar(u"Select Count(*) From Reservation Where Source = 'Booking.com' And IsDelete = 0"_s), u"1"_s);
}

TEST_F(ChannelsPageTest, WithoutTheRightThePageIsNotShownAndAnAddressMustBeAFeed) {
  Db.AddStaff(QStringLiteral("Manager"), QStringLiteral("pw"), QStringLiteral("1|10"));
  ASSERT_EQ(FrameManager->Login(QStringLiteral("Manager"), QStringLiteral("pw")), u"Manager"_s);
  {
    TOptionForm form(QStringLiteral("ChannelOptionFrame"));
    // Without the channel right the page list has two entries and no channel page is built, so
    // asking for it falls back to another page.
    EXPECT_EQ(Child<QListWidget>(&form, "lstPages")->count(), 2);
    EXPECT_EQ(form.findChild<TChannelOptionFrame*>(), nullptr);
  }
  ASSERT_EQ(FrameManager->Login(QStringLiteral("Admin"), QString()), u"Admin"_s);
  TOptionForm form(QStringLiteral("ChannelOptionFrame"));
  // The administrator sees all three pages, and the dialog opens on the channel page as asked.
  EXPECT_EQ(Child<QListWidget>(&form, "lstPages")->count(), 3);
  EXPECT_EQ(form.CurrentPage()->objectName(), u"ChannelOptionFrame"_s);
  QTest::keyClicks(Child<QLineEdit>(&form, "edtSite"), QStringLiteral("Airbnb"));
  QTest::keyClicks(Child<QLineEdit>(&form, "edtAddress"), QStringLiteral("ftp://example.com/feed.ics"));
  QTest::mouseClick(Child<QPushButton>(&form, "btnAdd"), Qt::LeftButton);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("https://")));
  EXPECT_EQ(Child<QTableWidget>(&form, "grdFeeds")->rowCount(), 0);
}

}  // namespace
