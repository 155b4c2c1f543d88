// Lookup lists: entries and their finders, storing and checking names, choice lists,
// the lookup editor, the entry dialog and the note dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/LookupDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/settings/LookupUtils.h"
#include "ui/framework/DescriptionEditFrm.h"
#include "ui/settings/LookupEditFrm.h"
#include "ui/settings/TypeEditFrm.h"

using namespace Qt::StringLiterals;

// Lets googletest print QString values as quoted text in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// kGuestType and kBedType also appear as the literal numbers 3 and 4 in SQL statements below, so
// those must change together with these.
constexpr int kBedType = 4;
constexpr int kGuestType = 3;
constexpr int kCardType = 2;

// ---------------------------------------------------------------- helpers

// Fills the entry dialog and presses OK (or Cancel).
std::function<void(QWidget*)> AnswerEntry(const QString& name, bool ok, const QString& code = QString(),
                                          const QString& note = QString()) {
  // Captures by value, so the returned function still holds its texts when WhenModalOpens runs it
  // later. It fills name, code and note, then presses OK or Cancel.
  return [=](QWidget* dialog) {
    Child<QLineEdit>(dialog, "edtName")->setText(name);
    Child<QLineEdit>(dialog, "edtCode")->setText(code);
    Child<QPlainTextEdit>(dialog, "memDescription")->setPlainText(note);
    QTest::mouseClick(Child<QPushButton>(dialog, ok ? "btnOK" : "btnCancel"), Qt::LeftButton);
    // A refused name leaves the dialog open: give up then, as a user would.
    if (dialog->isVisible()) QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  };
}

// Keeps the list's own order; callers sort when order does not matter.
QStringList Names(const TLookupList& list) {
  QStringList names;
  for (const auto& entry : list) names << entry->LookupName();
  return names;
}

// A fresh database; messages are collected and questions answered with ConfirmAnswer.
class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every message text is recorded in order. Questions get ConfirmAnswer; plain messages are
    // answered true.
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm ? ConfirmAnswer : true;
    });
  }
  void TearDown() override {
    // The hook is removed so that no later message writes into this finished fixture.
    SetMessageHook({});
    DropUnusedAnswers();
  }

  // Returns the ID that SaveLookup gave the new entry; the code defaults to empty.
  QString Add(int type, const QString& name, const QString& code = QString()) {
    TLookup entry;
    entry.SetLookupTypeID(type);
    entry.SetLookupName(name);
    entry.SetLookupCode(code);
    EXPECT_TRUE(FrameManager->SaveLookup(&entry));
    return entry.ID();
  }

  // Sorted, so comparisons do not depend on the order in which the database returns rows.
  QStringList Stored(int type) {
    TLookupList list;
    EXPECT_TRUE(FrameManager->LoadLookupList(&list, type));
    QStringList names = Names(list);
    names.sort();
    return names;
  }

  // googletest builds a new fixture for each test, so each test starts on its own fresh database.
  TTestDatabase Db;
  QStringList Messages;
  // True by default; the delete tests set it to false to see a declined question.
  bool ConfirmAnswer = true;
};

// ---------------------------------------------------------------- the list

TEST(LookupList, FindersTakeTheLastMatchExactly) {
  TLookupList list;
  auto add = [&](const char* id, const char* name) {
    auto* entry = new TLookup;
    entry->SetID(QString::fromLatin1(id));
    entry->SetLookupName(QString::fromLatin1(name));
    list.Add(entry);
  };
  // Positions 0 to 5 in the list: {1} appears at 0 and 2, "Cash" at 0 and 3, the empty ID at 4 and
  // the empty name at 5.
  add("{1}", "Cash");
  add("{2}", "Card");
  add("{1}", "Cash again");  // same ID twice: the later one wins
  add("{3}", "Cash");        // same name twice: the later one wins
  add("", "Draft");          // never stored
  add("{4}", "");

  const struct {
    const char* Query;
    QString NameByID, IDByName;    // the list's finders
    QString LookupName, LookupID;  // the choice-list helpers
  } cases[] = {
      {"{1}", u"Cash again"_s, u""_s, u"Cash again"_s, u""_s},
      {"Cash", u""_s, u"{3}"_s, u""_s, u"{3}"_s},
      {"Card", u""_s, u"{2}"_s, u""_s, u"{2}"_s},
      {"cash", u""_s, u""_s, u""_s, u""_s},  // letter case counts
      {"{9}", u""_s, u""_s, u""_s, u""_s},
      // Empty means "no choice" to the helpers, even though entries match it.
      {"", u"Draft"_s, u"{4}"_s, u""_s, u""_s},
  };
  // For example, "{1}" matches positions 0 and 2 and gives "Cash again" from position 2. "Cash"
  // matches 0 and 3 and gives "{3}". The empty query finds "Draft" at 4 and "{4}" at 5 through the
  // list's finders, while the helpers return nothing.
  for (const auto& c : cases) {
    const QString query = QString::fromLatin1(c.Query);
    SCOPED_TRACE(c.Query);
    EXPECT_EQ(list.GetNameByID(query), c.NameByID);
    EXPECT_EQ(list.GetIDByName(query), c.IDByName);
    EXPECT_EQ(GetLookupName(&list, query), c.LookupName);
    EXPECT_EQ(GetLookupID(&list, query), c.LookupID);
  }
  // Items(2) is the second "{1}" entry and Items(3) the later "Cash", confirming that the last
  // match is returned.
  EXPECT_EQ(list.FindLastByID(u"{1}"_s), list.Items(2));
  EXPECT_EQ(list.FindLastByName(u"Cash"_s), list.Items(3));
  EXPECT_EQ(list.FindLastByName(u"nothing"_s), nullptr);
}

// ---------------------------------------------------------------- storing

TEST_F(LookupTest, NameCheckLooksAtLiveEntriesOfTheTypeButNotAtItself) {
  // VIP is live in the guest type, Old is deleted there, Visa is live in the card type, and O'Hara
  // holds an apostrophe.
  const QString vip = Add(kGuestType, u"VIP"_s);
  EXPECT_TRUE(FrameManager->DeleteLookup(Add(kGuestType, u"Old"_s)));
  Add(kCardType, u"Visa"_s);
  Add(kGuestType, u"O'Hara"_s);

  const struct {
    const char* Case;
    bool OwnID;
    int Type;
    const char* Name;
    bool Exists;
  } cases[] = {
      {"taken in the same type", false, kGuestType, "VIP", true},
      {"free in another type", false, kCardType, "VIP", false},
      {"held only by a deleted entry", false, kGuestType, "Old", false},
      {"the entry's own name", true, kGuestType, "VIP", false},
      {"a name with a quote", false, kGuestType, "O'Hara", true},
  };
  // An empty ID checks a name for a new entry. Passing VIP's own ID lets VIP keep its name, so
  // renaming an entry to itself is allowed.
  for (const auto& c : cases)
    EXPECT_EQ(FrameManager->LookupNameExists(c.OwnID ? vip : QString(), c.Type, QString::fromUtf8(c.Name)), c.Exists ? TNameCheck::Taken : TNameCheck::Free)
        << c.Case;
}

TEST_F(LookupTest, SavingTwiceUpdatesTheRowMadeFirstAndNeverMovesItToAnotherType) {
  TLookup entry;
  entry.SetLookupTypeID(kBedType);
  entry.SetLookupName(u"King"_s);
  // The first save gives the entry its ID.
  ASSERT_TRUE(FrameManager->SaveLookup(&entry));
  EXPECT_EQ(entry.ID().size(), 38);
  const QString id = entry.ID();

  entry.SetLookupName(u"King size"_s);
  entry.SetLookupTypeID(kGuestType);
  // The second save reuses that ID. It stores the new name but keeps the row in the bed type, so
  // the guest type stays empty.
  ASSERT_TRUE(FrameManager->SaveLookup(&entry));
  EXPECT_EQ(entry.ID(), id);
  EXPECT_EQ(Stored(kBedType), QStringList{u"King size"_s});
  EXPECT_EQ(Stored(kGuestType), QStringList());
}

TEST_F(LookupTest, LoadingGivesTheLiveEntriesOfOneTypeAndNothingForTypeZero) {
  Add(kGuestType, u"VIP"_s);
  EXPECT_TRUE(FrameManager->DeleteLookup(Add(kGuestType, u"Old"_s)));
  Add(kCardType, u"Visa"_s);
  // A live row with type 0, added by hand, shows that type 0 loads nothing even when such rows
  // exist.
  EXPECT_TRUE(FrameManager->ExecQuery(
      u"Insert Into Lookup(ID, LookupName, LookupCode, Description, LookupTypeID, IsDelete) "
      "Values('{00000000-0000-0000-0000-000000000000}', 'Untyped', '', '', 0, 0)"_s));

  const struct {
    int Type;
    QStringList Names;
  } cases[] = {
      {0, {}}, {kGuestType, {u"VIP"_s}}, {kCardType, {u"Visa"_s}}, {7, {}}, {5, {u"Cash"_s, u"Cheque"_s, u"Credit Card"_s, u"PayPal"_s}},
  };
  for (const auto& c : cases) {
    TLookupList list;
    // The placeholder must be gone after loading, which shows that loading does not append to the
    // list.
    list.Add(new TLookup);  // loading replaces what the list held
    EXPECT_TRUE(FrameManager->LoadLookupList(&list, c.Type));
    QStringList names = Names(list);
    names.sort();
    EXPECT_EQ(names, c.Names) << "type " << c.Type;
  }
}

TEST_F(LookupTest, AnUnreadableTableRefusesNamesAndSavesAndLoadsNothing) {
  Add(kGuestType, u"VIP"_s);
  // With the table gone every lookup query fails. The name check must then answer Failed rather
  // than Free, the save must fail, and the load must report failure.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Drop Table Lookup"_s));
  EXPECT_EQ(FrameManager->LookupNameExists(QString(), kGuestType, u"Anything"_s), TNameCheck::Failed);
  TLookup entry;
  entry.SetLookupTypeID(kGuestType);
  entry.SetLookupName(u"New"_s);
  EXPECT_FALSE(FrameManager->SaveLookup(&entry));
  TLookupList list;
  list.Add(new TLookup);
  EXPECT_TRUE(FrameManager->LoadLookupList(&list, kGuestType).IsFailed());
  // The placeholder is removed even though loading failed.
  EXPECT_EQ(list.Count(), 0);
}

// ---------------------------------------------------------------- choice lists

TEST_F(LookupTest, ChoiceListStartsEmptyAndKeepsTheChosenEntryByIDWhenRefilled) {
  const struct {
    const char* Case;
    std::function<void(const QString& regularID)> Change;
    QString Shown;
  } cases[] = {
      {"nothing changed", [](const QString&) {}, u"Regular"_s},
      {"another entry added", [this](const QString&) { Add(kGuestType, u"Walk-in"_s); }, u"Regular"_s},
      {"the entry renamed",
       [](const QString& id) {
         TLookup entry;
         entry.SetID(id);
         entry.SetLookupTypeID(kGuestType);
         entry.SetLookupName(u"Frequent"_s);
         EXPECT_TRUE(FrameManager->SaveLookup(&entry));
       },
       u"Frequent"_s},
      {"the entry deleted", [](const QString& id) { EXPECT_TRUE(FrameManager->DeleteLookup(id)); }, u""_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // The literal 3 is kGuestType. Each case starts with only Regular and Corporate in that type
    // and one guest that refers to Regular.
    EXPECT_TRUE(FrameManager->ExecQuery(u"Delete From Lookup Where LookupTypeID = 3"_s));
    const QString regular = Add(kGuestType, u"Regular"_s);
    Add(kGuestType, u"Corporate"_s);
    // A guest saved earlier keeps its copy of the name.
    EXPECT_TRUE(FrameManager->ExecQuery(u"Delete From Guest"_s));
    // The guest row holds both Regular's ID and its own copy of the name; the query at the end
    // shows renaming or deleting the entry leaves that copy alone.
    EXPECT_TRUE(FrameManager->ExecQuery(FormatSQL("Insert Into Guest(ID, Name, GuestTypeID, GuestType, IsDelete) "
                                      "Values('{G}', 'Ann', %s, 'Regular', 0)",
                                      {QuotedStr(regular)})));

    TLookupList list;
    EXPECT_TRUE(FrameManager->LoadLookupList(&list, kGuestType));
    QComboBox choice;
    // Without a chosen ID the box starts on a blank first item, which maps to no ID. That gives 3
    // items: the blank one plus the two entries.
    FillLookupComboBox(&list, &choice);
    ASSERT_EQ(choice.count(), 3);
    EXPECT_EQ(choice.itemText(0), u""_s);
    EXPECT_EQ(choice.currentIndex(), 0);
    EXPECT_EQ(GetLookupID(&list, choice.currentText()), u""_s);

    // Passing Regular's ID selects it by ID rather than by name.
    FillLookupComboBox(&list, &choice, regular);
    EXPECT_EQ(choice.currentText(), u"Regular"_s);
    c.Change(regular);
    // Reloading keeps the choice by ID. After the rename the box shows "Frequent"; after the
    // delete it falls back to the blank item, whose ID is empty.
    ReloadLookupComboBox(&list, kGuestType, &choice);
    EXPECT_EQ(choice.currentText(), c.Shown);
    EXPECT_EQ(GetLookupID(&list, choice.currentText()), c.Shown.isEmpty() ? QString() : regular);
    // Whatever the change, the blank item stays first, so the count is always one more than the
    // list.
    EXPECT_EQ(choice.count(), list.Count() + 1);

    EXPECT_TRUE(FrameManager->OpenQuery(u"Select GuestType From Guest Where ID = '{G}'"_s));
    // Moves to the first, and only, row before its field is read.
    FrameManager->MainQuery()->First();
    EXPECT_EQ(FrameManager->MainQuery()->FieldByName(u"GuestType"_s).AsString(), u"Regular"_s);
  }
}

// ---------------------------------------------------------------- the editor

class LookupEditorTest : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    // Each editor test starts with these three bed types, and the editor shows them in this order
    // rather than sorted.
    for (const char* name : {"Single", "Double", "Twin"}) Add(kBedType, QString::fromUtf8(name));
  }

  std::unique_ptr<TLookupEditForm> Open(int type = kBedType) {
    // The second argument becomes the window title and the third the heading of the name column,
    // as the ShowLookupEditor test checks with different texts. Here both are "Bed Type".
    auto form = std::make_unique<TLookupEditForm>(type, u"Bed Type"_s, u"Bed Type"_s);
    form->show();
    // Waiting for the window to be exposed lets clicks and selections act on a painted window.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }
  static QTableView* Grid(QWidget* form) { return Child<QTableView>(form, "grdLookup"); }
  static QAction* Action(QWidget* form, const char* name) { return Child<QAction>(form, name); }
  static QStringList Rows(QWidget* form) {
    QStringList rows;
    const auto* model = Grid(form)->model();
    // Column 0 holds the entry's name.
    for (int row = 0; row < model->rowCount(); ++row) rows << model->index(row, 0).data().toString();
    return rows;
  }
  static QString Selected(QWidget* form) {
    const QModelIndexList rows = Grid(form)->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.first().data().toString();
  }
  void Select(QWidget* form, const QString& name) {
    const int row = static_cast<int>(Rows(form).indexOf(name));
    // An ASSERT inside a helper returns only from the helper; the calling test carries on.
    ASSERT_GE(row, 0) << name.toStdString();
    Grid(form)->selectRow(row);
  }
  // Edit and Delete, and the buttons that show them.
  static void ExpectRowActions(QWidget* form, bool enabled) {
    EXPECT_EQ(Action(form, "EditAction")->isEnabled(), enabled);
    EXPECT_EQ(Action(form, "DeleteAction")->isEnabled(), enabled);
    EXPECT_EQ(Child<QPushButton>(form, "btnEdit")->isEnabled(), enabled);
    EXPECT_EQ(Child<QPushButton>(form, "btnDelete")->isEnabled(), enabled);
    // Add stays enabled whether or not a row is selected.
    EXPECT_TRUE(Action(form, "AddAction")->isEnabled());
  }
};

TEST_F(LookupEditorTest, OpensOnTheLiveEntriesOfItsTypeWithTheFirstRowSelected) {
  // Bunk is added and then deleted, so it must not appear in the editor.
  EXPECT_TRUE(FrameManager->DeleteLookup(Add(kBedType, u"Bunk"_s)));
  auto form = Open();
  EXPECT_EQ(form->windowTitle(), u"Bed Type"_s);
  EXPECT_EQ(Child<QLabel>(form.get(), "lblCaption")->text(), u"Bed Type"_s);
  const QAbstractItemModel* model = Grid(form.get())->model();
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), u"Bed Type"_s);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), u"Code"_s);
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), u"Description"_s);
  EXPECT_EQ(Rows(form.get()), QStringList({u"Single"_s, u"Double"_s, u"Twin"_s}));
  EXPECT_EQ(Selected(form.get()), u"Single"_s);
  ExpectRowActions(form.get(), true);

  // Type 7 has no entries: the grid is empty and Edit and Delete are disabled.
  auto empty = Open(7);
  EXPECT_EQ(Rows(empty.get()), QStringList());
  ExpectRowActions(empty.get(), false);
}

TEST_F(LookupEditorTest, AddStoresThroughTheEntryDialogAndSelectsTheNewRow) {
  const struct {
    const char* Case;
    const char* Typed;
    bool OK;
    QStringList Rows;
    QString Selected;
    QStringList Messages;
  } cases[] = {
      {"blanks around the name", "  King  ", true, {u"Single"_s, u"Double"_s, u"Twin"_s, u"King"_s}, u"King"_s, {}},
      {"cancelled", "King", false, {u"Single"_s, u"Double"_s, u"Twin"_s}, u"Double"_s, {}},
      {"a name the type has", " Twin ", true, {u"Single"_s, u"Double"_s, u"Twin"_s}, u"Double"_s, {u"This Bed Type exists"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Messages.clear();
    auto form = Open();
    // Each case starts with Double selected. A cancelled or refused add must leave it selected.
    Select(form.get(), u"Double"_s);
    QString title;
    bool okEnabledAtFirst = true;
    WhenModalOpens(u"TypeEditForm"_s, [&](QWidget* dialog) {
      title = dialog->windowTitle();
      okEnabledAtFirst = Child<QPushButton>(dialog, "btnOK")->isEnabled();
      EXPECT_EQ(Child<QLineEdit>(dialog, "edtName")->text(), u""_s);
      // The same code and note are typed in every case; the Queen case below checks that they are
      // stored.
      AnswerEntry(QString::fromUtf8(c.Typed), c.OK, u"K"_s, u"Seven feet"_s)(dialog);
    });
    Action(form.get(), "AddAction")->trigger();
    EXPECT_EQ(title, u"Add Bed Type"_s);
    // OK starts disabled because the name field starts empty.
    EXPECT_FALSE(okEnabledAtFirst);
    EXPECT_EQ(Rows(form.get()), c.Rows);
    EXPECT_EQ(Selected(form.get()), c.Selected);
    EXPECT_EQ(Messages, c.Messages);
    QStringList stored = c.Rows;
    stored.sort();
    EXPECT_EQ(Stored(kBedType), stored);
    // Removes King so the next case starts with the same three entries; it removes nothing when no
    // King was stored.
    EXPECT_TRUE(FrameManager->ExecQuery(u"Delete From Lookup Where LookupName = 'King'"_s));
  }
  // The added entry carries what was typed besides its name.
  auto form = Open();
  WhenModalOpens(u"TypeEditForm"_s, AnswerEntry(u"Queen"_s, true, u"Q"_s, u"Five feet"_s));
  Action(form.get(), "AddAction")->trigger();
  // After the add the new entry is the selected one, with the type the editor was opened for.
  TLookup* added = form->SelectedEntry();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->LookupCode(), u"Q"_s);
  EXPECT_EQ(added->Description(), u"Five feet"_s);
  EXPECT_EQ(added->LookupTypeID(), kBedType);
  EXPECT_EQ(added->ID().size(), 38);
}

TEST_F(LookupEditorTest, EditChangesTheSelectedEntryInPlace) {
  const struct {
    const char* Case;
    bool DoubleClick;
    const char* Typed;
    bool OK;
    QString Shown;
    QStringList Messages;
  } cases[] = {
      {"renamed", false, "Twin XL", true, u"Twin XL"_s, {}},
      {"renamed from a double click", true, "Twin XL", true, u"Twin XL"_s, {}},
      {"its own name kept", false, "Twin", true, u"Twin"_s, {}},
      {"cancelled", false, "Twin XL", false, u"Twin"_s, {}},
      {"another entry's name", false, "Single", true, u"Twin"_s, {u"This Bed Type exists"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Messages.clear();
    auto form = Open();
    Select(form.get(), u"Twin"_s);
    QString title, shownName;
    WhenModalOpens(u"TypeEditForm"_s, [&](QWidget* dialog) {
      title = dialog->windowTitle();
      shownName = Child<QLineEdit>(dialog, "edtName")->text();
      AnswerEntry(QString::fromUtf8(c.Typed), c.OK)(dialog);
    });
    if (c.DoubleClick) {
      QTableView* grid = Grid(form.get());
      // Twin is row 2. A single click on its Code cell comes first, then the double click that
      // opens the dialog.
      const QRect cell = grid->visualRect(grid->model()->index(2, 1));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    } else {
      Action(form.get(), "EditAction")->trigger();
    }
    EXPECT_EQ(title, u"Edit Bed Type"_s);
    // Editing starts from the entry's current name.
    EXPECT_EQ(shownName, u"Twin"_s);
    EXPECT_EQ(Rows(form.get()), QStringList({u"Single"_s, u"Double"_s, c.Shown}));
    EXPECT_EQ(Selected(form.get()), c.Shown);
    EXPECT_EQ(Messages, c.Messages);
    EXPECT_EQ(Stored(kBedType), QStringList({u"Double"_s, u"Single"_s, c.Shown}));
    // Restores Twin for the next case; it changes nothing when the case did not rename it.
    EXPECT_TRUE(FrameManager->ExecQuery(u"Update Lookup Set LookupName = 'Twin' Where LookupName = 'Twin XL'"_s));
  }
}

TEST_F(LookupEditorTest, DeleteAsksThenSelectsThePreviousRow) {
  const struct {
    const char* Deleted;
    bool Confirmed;
    QStringList Rows;
    QString Selected;
  } cases[] = {
      {"Twin", true, {u"Single"_s, u"Double"_s}, u"Double"_s},
      {"Double", true, {u"Single"_s, u"Twin"_s}, u"Single"_s},
      {"Single", true, {u"Double"_s, u"Twin"_s}, u"Double"_s},  // no previous row: the first
      {"Double", false, {u"Single"_s, u"Double"_s, u"Twin"_s}, u"Double"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Deleted);
    // The literal 4 is kBedType. Undeleting every bed type gives each case all three entries
    // again.
    EXPECT_TRUE(FrameManager->ExecQuery(u"Update Lookup Set IsDelete = 0 Where LookupTypeID = 4"_s));
    Messages.clear();
    // The question is asked in every case; only a confirmed delete removes the entry.
    ConfirmAnswer = c.Confirmed;
    auto form = Open();
    Select(form.get(), QString::fromUtf8(c.Deleted));
    Action(form.get(), "DeleteAction")->trigger();
    EXPECT_EQ(Messages, QStringList{u"Are you sure you want to delete this Bed Type?"_s});
    EXPECT_EQ(Rows(form.get()), c.Rows);
    EXPECT_EQ(Selected(form.get()), c.Selected);
    QStringList stored = c.Rows;
    stored.sort();
    EXPECT_EQ(Stored(kBedType), stored);
  }
}

// Only one entry is left, and Delete acts on it as the selected first row.
TEST_F(LookupEditorTest, DeletingTheOnlyEntryLeavesNothingToEditOrDelete) {
  EXPECT_TRUE(FrameManager->ExecQuery(u"Delete From Lookup Where LookupTypeID = 4"_s));
  Add(kBedType, u"Single"_s);
  auto form = Open();
  Action(form.get(), "DeleteAction")->trigger();
  EXPECT_EQ(Rows(form.get()), QStringList());
  ExpectRowActions(form.get(), false);
  EXPECT_EQ(Stored(kBedType), QStringList());
}

// With another program writing to the database nothing the editor shows is untrue:
// a delete that could not be stored leaves the entry in the list, an add or an edit
// keeps its dialog open with what was typed, and each says why.
TEST_F(LookupEditorTest, UnderAnotherProgramsLockEveryChangeSaysItWasNotSaved) {
  // A short busy timeout makes blocked writes give up quickly; the standard timeout is put back
  // after the rollback.
  TConnection::SetBusyTimeout(200);
  TConnection other;
  other.Open(Db.FileName());
  // The second connection takes the write lock on the same file and keeps it until the ROLLBACK
  // below.
  other.ExecScript(u"BEGIN IMMEDIATE"_s);
  const QString cause = u"Another program is writing to the database. Wait until it has finished, then try again."_s;
  const struct {
    const char* Case;
    const char* Action;
    const char* Typed;  // typed into the entry dialog, or nullptr
    QStringList Messages;
  } cases[] = {
      {"delete", "DeleteAction", nullptr,
       {u"Are you sure you want to delete this Bed Type?"_s, u"The Bed Type could not be deleted; it is kept.\n"_s + cause}},
      {"add", "AddAction", "King", {u"The Bed Type could not be saved.\n"_s + cause}},
      {"edit", "EditAction", "Twin XL", {u"The Bed Type could not be saved.\n"_s + cause}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Messages.clear();
    auto form = Open();
    Select(form.get(), u"Twin"_s);
    bool stayedOpen = false;
    QString typedAfter;
    if (c.Typed) {
      WhenModalOpens(u"TypeEditForm"_s, [&](QWidget* dialog) {
        auto* name = Child<QLineEdit>(dialog, "edtName");
        // Selecting all first makes the typed text replace the current name on an edit.
        name->selectAll();
        QTest::keyClicks(name, QString::fromUtf8(c.Typed));
        QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
        // Read after OK and before Cancel, to see whether the refused save kept the dialog open
        // with the typed text.
        stayedOpen = dialog->isVisible();
        typedAfter = name->text();
        QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
      });
    }
    Action(form.get(), c.Action)->trigger();
    EXPECT_EQ(Messages, c.Messages);
    if (c.Typed) {
      EXPECT_TRUE(stayedOpen);
      EXPECT_EQ(typedAfter, QString::fromUtf8(c.Typed));
    }
    EXPECT_EQ(Rows(form.get()), QStringList({u"Single"_s, u"Double"_s, u"Twin"_s}));
    EXPECT_EQ(Selected(form.get()), u"Twin"_s);
  }
  other.ExecScript(u"ROLLBACK"_s);
  TConnection::SetBusyTimeout(TConnection::kBusyTimeoutMs);
  // Once the lock is released, the stored entries show that none of the three changes reached the
  // database.
  EXPECT_EQ(Stored(kBedType), QStringList({u"Double"_s, u"Single"_s, u"Twin"_s}));
}

TEST_F(LookupEditorTest, ShowLookupEditorOpensTheEditorModally) {
  QString title, heading;
  int rows = -1;
  // ShowLookupEditor returns only after the editor closes, so what is seen is recorded here and
  // checked afterwards.
  WhenModalOpens(u"LookupEditForm"_s, [&](QWidget* editor) {
    title = editor->windowTitle();
    heading = Grid(editor)->model()->headerData(0, Qt::Horizontal).toString();
    rows = Grid(editor)->model()->rowCount();
    QTest::mouseClick(Child<QPushButton>(editor, "btnClose"), Qt::LeftButton);
  });
  ShowLookupEditor(kBedType, u"Bed Type"_s, u"Kind of bed"_s);
  EXPECT_EQ(title, u"Bed Type"_s);
  EXPECT_EQ(heading, u"Kind of bed"_s);
  EXPECT_EQ(rows, 3);
}

// ---------------------------------------------------------------- the entry dialog

TEST_F(LookupTest, EntryDialogNeedsANameAndLimitsItsFields) {
  TLookup entry;
  entry.SetLookupTypeID(kBedType);
  TTypeEditForm form(entry, u"Bed Type"_s);
  auto* name = Child<QLineEdit>(&form, "edtName");
  auto* ok = Child<QPushButton>(&form, "btnOK");
  const struct {
    const char* Typed;
    bool Enabled;
  } cases[] = {{"", false}, {"   ", false}, {"\t", false}, {" a ", true}, {"King", true}};
  for (const auto& c : cases) {
    name->setText(QString::fromUtf8(c.Typed));
    EXPECT_EQ(ok->isEnabled(), c.Enabled) << '"' << c.Typed << '"';
  }
  EXPECT_TRUE(Child<QLabel>(&form, "lblName")->font().bold());
  EXPECT_FALSE(Child<QLabel>(&form, "lblCode")->font().bold());
  for (const char* field : {"edtName", "edtCode"}) {
    auto* edit = Child<QLineEdit>(&form, field);
    edit->clear();
    // 300 characters are inserted and 255 kept in each field.
    edit->insert(QString(300, QLatin1Char('x')));
    EXPECT_EQ(edit->text().size(), 255) << field;
  }
  // Lets any queued message appear before the messages are counted: one per cut field.
  QCoreApplication::processEvents();
  EXPECT_EQ(Messages.size(), 2) << "each cut is said";
}

TEST_F(LookupTest, EntryDialogCancelLeavesTheEntryAsItWas) {
  TLookup entry;
  entry.SetID(Add(kBedType, u"Single"_s, u"S"_s));
  entry.SetLookupTypeID(kBedType);
  entry.SetLookupName(u"Single"_s);
  entry.SetLookupCode(u"S"_s);
  TTypeEditForm form(entry, u"Bed Type"_s);
  form.show();
  EXPECT_EQ(Child<QLineEdit>(&form, "edtCode")->text(), u"S"_s);
  Child<QLineEdit>(&form, "edtName")->setText(u"Single XL"_s);
  Child<QLineEdit>(&form, "edtCode")->setText(u"SXL"_s);
  // Edits made before Cancel must reach neither the entry passed in nor its stored row.
  QTest::mouseClick(Child<QPushButton>(&form, "btnCancel"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(entry.LookupName(), u"Single"_s);
  EXPECT_EQ(entry.LookupCode(), u"S"_s);
  EXPECT_EQ(Stored(kBedType), QStringList{u"Single"_s});
}

TEST_F(LookupTest, EntryDialogStaysOpenWhenTheEntryCannotBeStored) {
  // Deleted behind the dialog's back: its row can be neither updated nor inserted.
  TLookupList list;
  Add(kBedType, u"Single"_s);
  EXPECT_TRUE(FrameManager->LoadLookupList(&list, kBedType));
  TLookup* entry = list.Items(0);
  // The entry is deleted after it was loaded, so the dialog holds an entry whose row is gone.
  EXPECT_TRUE(FrameManager->DeleteLookup(entry->ID()));
  TTypeEditForm form(*entry, u"Bed Type"_s);
  form.show();
  Child<QLineEdit>(&form, "edtName")->setText(u"Single XL"_s);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  // The dialog stays open and is not accepted, and the entry keeps its old name.
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(entry->LookupName(), u"Single"_s);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(u"The Bed Type could not be saved.\n"_s)) << Messages[0].toStdString();
}

// ---------------------------------------------------------------- the note dialog

TEST_F(LookupTest, NoteDialogHandsBackTheTextOnlyOnOK) {
  const struct {
    const char* Case;
    std::function<void(QWidget*)> Close;
    bool Result;
    QString Text;
  } cases[] = {
      {"OK", [](QWidget* d) { QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton); }, true,
       u"Late arrival\nQuiet room"_s},
      {"Cancel", [](QWidget* d) { QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton); }, false,
       u"Late arrival"_s},
      {"Esc", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, false, u"Late arrival"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    QString text = u"Late arrival"_s;
    QString shown, title;
    WhenModalOpens(u"DescriptionEditForm"_s, [&](QWidget* dialog) {
      title = dialog->windowTitle();
      auto* memo = Child<QPlainTextEdit>(dialog, "memDescription");
      shown = memo->toPlainText();
      memo->setPlainText(u"Late arrival\nQuiet room"_s);
      c.Close(dialog);
    });
    // Execute shows the current text and writes the edited text back only when it returns true;
    // Cancel and Esc leave it as it was.
    EXPECT_EQ(TDescriptionEditForm::Execute(&text, nullptr), c.Result);
    EXPECT_EQ(title, u"Edit Note"_s);
    EXPECT_EQ(shown, u"Late arrival"_s);
    EXPECT_EQ(text, c.Text);
  }
}

// ---------------------------------------------------------------- Spanish

// Every text a user reads on a window: title, labels, buttons and column captions.


TEST_F(LookupTest, SpanishTranslatesEveryCaptionAndMessageOfTheDialogs) {
  TLookup fresh;
  TLookup stored;
  stored.SetID(Add(kBedType, u"Single"_s));
  const std::vector<TScreenCase> dialogs = {
      {"LookupEditForm",
       [] {
         const QString type = FrameManager->LookupTypeName(kBedType);
         return std::make_unique<TLookupEditForm>(kBedType, type, type);
       }},
      {"TypeEditForm (add)",
       [&] { return std::make_unique<TTypeEditForm>(fresh, FrameManager->LookupTypeName(kBedType)); }},
      {"TypeEditForm (edit)",
       [&] { return std::make_unique<TTypeEditForm>(stored, FrameManager->LookupTypeName(kBedType)); }},
      {"DescriptionEditForm", [] { return std::make_unique<TDescriptionEditForm>(QString()); }},
  };
  // The options give "&" as the marks and ask that access keys be unique.
  ExpectBothLanguages(dialogs, {.Marks = QStringLiteral("&"), .UniqueAccessKeys = true});

  // Messages are looked up when shown; each keeps its place for the type name.
  const struct {
    const char* Section;
    const char* Ident;
  } messages[] = {{"LookupEditForm", "LookupDelete"},
                  {"TypeEditForm", "LookupAdd"},
                  {"TypeEditForm", "LookupEdit"},
                  {"TypeEditForm", "LookupExist"}};
  // Each message caption must still contain "%s".
  for (const auto& m : messages)
    EXPECT_TRUE(FrameManager->GetCaption(QString::fromUtf8(m.Section), QString::fromUtf8(m.Ident), u"\x01"_s).contains(u"%s"_s)) << m.Section << "_" << m.Ident;
  // Puts the language back to English for the tests that follow.
  SetLanguage(kLangEnglish);
}

}  // namespace

