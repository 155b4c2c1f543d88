// Roles and permissions: the rights tree rows, the role store operations, the
// permission section driven through its actions, the role dialog with its rights
// tree, and their Spanish captions.
#include <gtest/gtest.h>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/RightUtils.h"
#include "model/RightDSClasses.h"
#include "model/RoleDSClasses.h"
#include "model/SectionDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/admin/PermissionSectionFrm.h"
#include "ui/admin/RoleEditFrm.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"

using namespace Qt::StringLiterals;

// Lets googletest print a QString in a failed assertion as quoted text rather than as raw bytes,
// so mismatched names and messages are readable in the failure output.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// The administrator role's ID as a QString, so it can be compared with TRole::ID() and spliced
// into SQL text without further conversion.
const QString kAdminRole = QString::fromLatin1(kAdministratorRoleID);



// A fresh database with a logged-in administrator; messages are collected and
// questions answered with ConfirmAnswer.
class RoleTest : public ::testing::Test {
 protected:
  // Every test starts logged in as a staff member holding AllRights(), so store calls and section
  // actions are never refused for lack of a right unless a test logs in again with fewer.
  void SetUp() override {
    LoginAs(AllRights());
    // The hook records every message text; questions (confirm true) get ConfirmAnswer, and plain
    // notices always get true so they never block.
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm ? ConfirmAnswer : true;
    });
  }
  // The hook is cleared first because its lambda captures this, and the fixture is about to be
  // destroyed.
  void TearDown() override {
    SetMessageHook({});
    DropUnusedAnswers();
  }
  // Each call adds a new staff member named Clerk1, Clerk2 and so on from FStaffCount, so several
  // logins within one test never collide on a name; the login must return a non-empty result or
  // the test stops here.
  void LoginAs(const QString& rights) {
    const QString name = QStringLiteral("Clerk%1").arg(++FStaffCount);
    Db.AddStaff(name, u"pw"_s, rights);
    ASSERT_FALSE(FrameManager->Login(name, u"pw"_s).isEmpty());
  }
  // Saves a new role through the store and returns the ID the save assigned; EXPECT is used
  // because ASSERT cannot appear in a function that returns a value.
  QString AddRole(const QString& name, const QString& rightStr = {}) {
    TRole role;
    role.SetName(name);
    role.SetRightStr(rightStr);
    EXPECT_TRUE(FrameManager->SaveRole(&role));
    return role.ID();
  }
  // Searches the whole tree, at any depth, for an item whose text matches exactly; a count other
  // than one is reported with the text, and an empty result yields nullptr through QList::value.
  static QTreeWidgetItem* Node(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(found.size(), 1) << text.toStdString();
    return found.value(0);
  }

  // A fresh database for each test.
  TTestDatabase Db;
  // Every message and question text, in the order shown.
  QStringList Messages;
  // The answer given to the next question; tests flip it to decline a confirmation.
  bool ConfirmAnswer = true;
  // Counter behind the Clerk names that LoginAs makes.
  int FStaffCount = 0;
};

// ---------------------------------------------------------------- store

TEST_F(RoleTest, RightsComeInTreeOrderAndEveryRightHasALiveSection) {
  TRightList rights;
  TSectionList sections;
  EXPECT_TRUE(FrameManager->LoadRights(&rights));
  EXPECT_TRUE(FrameManager->LoadSections(&sections));
  // The store must hold exactly kRightCount rights.
  ASSERT_EQ(rights.Count(), kRightCount);
  QSet<int> sectionIDs;
  for (const auto& section : sections) sectionIDs.insert(section->ID());
  QSet<int> numbers;
  for (int i = 0; i < rights.Count(); ++i) {
    numbers.insert(rights[i]->ID());
    // A right whose section ID is not in the loaded sections would have no parent node in the
    // rights tree.
    EXPECT_TRUE(sectionIDs.contains(rights[i]->SectionID())) << rights[i]->ID();
    if (i > 0) {
      const TRight& a = *rights[i - 1];
      const TRight& b = *rights[i];
      // Strictly increasing (SectionID, ListOrder, ID) tuples mean the list is sorted section by
      // section, then by list order, then by ID, and that no two rights share all three values.
      EXPECT_LT(std::tuple(a.SectionID(), a.ListOrder(), a.ID()), std::tuple(b.SectionID(), b.ListOrder(), b.ID()));
    }
  }
  // The distinct-ID count equal to kRightCount shows that no right ID repeats.
  EXPECT_EQ(numbers.size(), kRightCount);
}

TEST_F(RoleTest, SaveInsertsThenUpdatesAndReloadsTheCachedRoles) {
  EXPECT_TRUE(FrameManager->LoadRoles());
  // The cached count before the save, so growth of the cache can be measured without a reload.
  const int cached = FrameManager->GetRoles()->Count();
  TRole role;
  // Quotes in the name check that the text reaches the database intact rather than breaking the
  // statement.
  role.SetName(u"Night 'Audit'"_s);
  role.SetRightStr(u"3|22"_s);
  role.SetDescription(u"nights"_s);
  ASSERT_TRUE(FrameManager->SaveRole(&role));
  // An empty ID makes the save an insert, which assigns a 38-character ID to the record.
  ASSERT_EQ(role.ID().size(), 38);
  // The cache holds the new role right after the save, with no explicit LoadRoles.
  ASSERT_EQ(FrameManager->GetRoles()->Count(), cached + 1);
  role.SetName(u"Night"_s);
  role.SetRightStr(u""_s);
  // With the ID now set, this save updates the same record; the empty right string must be stored
  // as empty.
  ASSERT_TRUE(FrameManager->SaveRole(&role));
  const TRole* stored = FrameManager->GetRoles()->FindByID(role.ID());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Name(), u"Night"_s);
  EXPECT_EQ(stored->RightStr(), u""_s);
  // The description was not changed on the record, so the update keeps it.
  EXPECT_EQ(stored->Description(), u"nights"_s);
  // One row with the Night prefix shows that the second save replaced the first row rather than
  // adding another.
  EXPECT_EQ(Scalar(u"Select Count(*) From Role Where Name Like 'Night%'"_s), u"1"_s);
}

TEST_F(RoleTest, SearchFiltersLiveRolesByTrimmedName) {
  AddRole(u"Manager"_s);
  const QString gone = AddRole(u"Manager old"_s);
  // The deleted role must drop out of every search below.
  ASSERT_TRUE(FrameManager->DeleteRole(gone));
  const struct {
    const char* Filter;
    QStringList Names;
  } cases[] = {
      {"", {u"Administrator"_s, u"Clerk1 role"_s, u"Front Desk"_s, u"Manager"_s}},
      {"  nag ", {u"Manager"_s}},
      {"desk", {u"Front Desk"_s}},
      {"zzz", {}},
  };
  // Expected names: an empty filter lists every live role; "  nag " is trimmed to "nag" and
  // matches inside "Manager"; "desk" matches "Front Desk" despite the case difference; "zzz"
  // matches nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Filter);
    TRoleList list;
    EXPECT_TRUE(FrameManager->SearchRoles(&list, QString::fromUtf8(c.Filter)));
    QStringList names;
    for (const auto& role : list) names << role->Name();
    // Sorted because the test asserts which roles come back, not their order.
    names.sort();
    EXPECT_EQ(names, c.Names);
  }
}

TEST_F(RoleTest, NameIsTakenOnlyByAnotherLiveRole) {
  const QString manager = AddRole(u"Manager"_s);
  const QString gone = AddRole(u"Gone"_s);
  ASSERT_TRUE(FrameManager->DeleteRole(gone));
  // An empty ID stands for a role not yet stored, so any live role with this exact name makes it
  // taken.
  EXPECT_EQ(FrameManager->IsRoleNameTaken(u""_s, u"Manager"_s), TNameCheck::Taken);
  // A role's own ID excludes it from the check, so saving it unchanged is allowed.
  EXPECT_EQ(FrameManager->IsRoleNameTaken(manager, u"Manager"_s), TNameCheck::Free);
  // Only the whole name counts: "manager x" is free beside "Manager".
  EXPECT_EQ(FrameManager->IsRoleNameTaken(u""_s, u"manager x"_s), TNameCheck::Free);
  // The name of a deleted role is free to reuse.
  EXPECT_EQ(FrameManager->IsRoleNameTaken(u""_s, u"Gone"_s), TNameCheck::Free);
}

TEST_F(RoleTest, AdministratorRoleAndHeldRolesAreNeverChangedOrDeleted) {
  TRole admin;
  // A copy of the cached administrator role, so the attempted change does not touch the cache
  // entry itself.
  admin.Assign(*FrameManager->GetRoles()->FindByID(kAdminRole));
  admin.SetRightStr(u"1"_s);
  // Both the save and the delete of the administrator role are refused.
  EXPECT_FALSE(FrameManager->SaveRole(&admin));
  EXPECT_FALSE(FrameManager->DeleteRole(kAdminRole));
  // The stored right string is still AllRights(), so the refused save wrote nothing.
  EXPECT_EQ(Scalar(u"Select RightStr From Role Where ID = '"_s + kAdminRole + u"'"_s), AllRights());

  // The delivered front-desk role has no staff; once someone holds it, it stays.
  const QString held = AddRole(u"Held"_s);
  // A new staff member who will hold the Held role.
  Db.AddStaff(u"Holder"_s, u"pw"_s, u"1"_s);
  // The staff row is pointed at the role directly in SQL.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Update Staff Set RoleID = '"_s + held + u"' Where Name = 'Holder'"_s));
  // While a live staff member holds the role, the delete is refused and the role stays in the
  // cache.
  EXPECT_FALSE(FrameManager->DeleteRole(held));
  EXPECT_NE(FrameManager->GetRoles()->FindByID(held), nullptr);
  // With its only holder soft-deleted, the role counts as unused.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Update Staff Set IsDelete = 1 Where Name = 'Holder'"_s));
  // Now the delete goes through and the cache drops the role.
  EXPECT_TRUE(FrameManager->DeleteRole(held));
  EXPECT_EQ(FrameManager->GetRoles()->FindByID(held), nullptr);
}

// ---------------------------------------------------------------- role dialog

TEST_F(RoleTest, DialogShowsStoredRightsAndWritesThemInTreeOrder) {
  // Expected outcomes: "22|3|1" is written as "1|3|22" in tree order; in "x|0|999|16|16" junk,
  // unknown numbers and the repeated 16 all vanish, leaving "16"; empty pieces in "|57|" leave
  // "57".
  const struct {
    const char* Stored;
    const char* Written;  // after OK, untouched
  } cases[] = {
      {"", ""},
      {"22|3|1", "1|3|22"},      // reservations before guests, whatever the stored order
      {"01|2", "2"},             // "01" matches no node text
      {"x|0|999|16|16", "16"},   // junk and unknown numbers are dropped
      {"|57|", "57"},
  };
  // Each case stores a role with the raw string first, then opens the dialog on it, so the dialog
  // reads the string as the store holds it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored);
    TRole role;
    // The stored text is part of the name, so each case gets a distinct role name.
    role.SetName(QStringLiteral("R %1").arg(QString::fromUtf8(c.Stored)));
    role.SetRightStr(QString::fromUtf8(c.Stored));
    ASSERT_TRUE(FrameManager->SaveRole(&role));
    TRoleEditForm form(role);
    // CheckedRightStr is read before any click, so it shows how the stored string was mapped onto
    // the tree.
    EXPECT_EQ(form.CheckedRightStr(), QString::fromUtf8(c.Written));
    // OK with nothing changed saves the rights as the tree writes them.
    Child<QPushButton>(&form, "btnOK")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The cached role carries the rewritten string, not the one first stored.
    EXPECT_EQ(FrameManager->GetRoles()->FindByID(role.ID())->RightStr(), QString::fromUtf8(c.Written));
  }
}

TEST_F(RoleTest, SectionNodesFollowTheirRights) {
  TRole role;
  // An empty role opens with no right ticked.
  TRoleEditForm form(role);
  auto* tree = Child<QTreeWidget>(&form, "tvRights");
  QTreeWidgetItem* guests = Node(tree, u"Guests"_s);
  ASSERT_NE(guests, nullptr);
  // More than one child is needed so that a mixed, partly ticked state can be reached.
  ASSERT_GT(guests->childCount(), 1);
  EXPECT_EQ(guests->checkState(0), Qt::Unchecked);

  // Ticking a section ticks every right under it.
  guests->setCheckState(0, Qt::Checked);
  for (int i = 0; i < guests->childCount(); ++i) EXPECT_EQ(guests->child(i)->checkState(0), Qt::Checked);
  // One unticked child turns the section partly ticked.
  guests->child(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(guests->checkState(0), Qt::PartiallyChecked);
  // Once all of its children are unticked, the section itself is unticked.
  for (int i = 1; i < guests->childCount(); ++i) guests->child(i)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(guests->checkState(0), Qt::Unchecked);

  // Space on a partly ticked section ticks it whole.
  guests->child(0)->setCheckState(0, Qt::Checked);
  // The tree needs focus and the section as its current item for the Space key to reach that node.
  tree->setFocus();
  tree->setCurrentItem(guests);
  // With only its first child ticked, Space on the section ticks the whole section rather than
  // clearing it.
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_EQ(guests->checkState(0), Qt::Checked);
  // A second Space clears the section and all its children, so no right remains and the string is
  // empty.
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_EQ(guests->checkState(0), Qt::Unchecked);
  EXPECT_EQ(form.CheckedRightStr(), u""_s);
}

TEST_F(RoleTest, DialogRefusesATakenOrBlankNameAndStoresItAsTyped) {
  AddRole(u"Manager"_s);
  TRole role;
  TRoleEditForm form(role);
  // A role without an ID opens in add mode.
  EXPECT_EQ(form.windowTitle(), u"Add Role"_s);
  auto* name = Child<QLineEdit>(&form, "edtName");
  auto* ok = Child<QPushButton>(&form, "btnOK");
  // OK stays disabled for an empty name and for a name of blanks only.
  for (const char* blank : {"", "   "}) {
    name->setText(QString::fromUtf8(blank));
    EXPECT_FALSE(ok->isEnabled()) << blank;
  }
  name->setText(u"Manager"_s);
  ok->click();
  // A taken name yields one message, the role gets no ID, and the dialog stays open.
  EXPECT_EQ(Messages.takeLast(), u"This role exists"_s);
  EXPECT_TRUE(role.ID().isEmpty());
  EXPECT_NE(form.result(), QDialog::Accepted);

  // Blanks are part of the name: beside "Manager", "Manager " is another role and
  // keeps its blank.
  name->setText(u"Manager "_s);
  Child<QPlainTextEdit>(&form, "memDescription")->setPlainText(u"line1\nline2"_s);
  // The multi-line description goes through the same save.
  ok->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // No message was shown, so the check passed without a question.
  EXPECT_TRUE(Messages.isEmpty());
  const TRole* stored = FrameManager->GetRoles()->FindByID(role.ID());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Name(), u"Manager "_s);
  // The database itself holds the name with its blank, not only the cache.
  EXPECT_EQ(Scalar(u"Select Name From Role Where ID = '"_s + role.ID() + u"'"_s), u"Manager "_s);
  EXPECT_EQ(stored->Description(), u"line1\nline2"_s);

  // Opening the saved role again shows edit mode and the name unchanged, blank included.
  TRoleEditForm edit(role);
  EXPECT_EQ(edit.windowTitle(), u"Edit Role"_s);
  EXPECT_EQ(Child<QLineEdit>(&edit, "edtName")->text(), u"Manager "_s);
}

TEST_F(RoleTest, DialogSaysWhenTheRoleCannotBeStoredAndKeepsWhatWasTyped) {
  // A trigger that aborts every insert into Role makes the store refuse the save with a constraint
  // error.
  ASSERT_TRUE(FrameManager->ExecQuery(
      u"Create Trigger NoRoleWrites Before Insert On Role Begin Select Raise(Abort, 'disk full'); End"_s));
  TRole role;
  TRoleEditForm form(role);
  Child<QLineEdit>(&form, "edtName")->setText(u"Auditor"_s);
  Child<QPushButton>(&form, "btnOK")->click();
  // The failed save leaves the dialog open and the role without an ID.
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_TRUE(role.ID().isEmpty());
  // The message says what the engine said: here a rule of the database refused it.
  EXPECT_EQ(Messages, QStringList({u"The role could not be saved, please try again.\n"
                                   "The database refused the change (constraint failed)."_s}));
  // What the user typed is still in the field for another try.
  EXPECT_EQ(Child<QLineEdit>(&form, "edtName")->text(), u"Auditor"_s);
}

// ---------------------------------------------------------------- section

TEST_F(RoleTest, ActionsFollowRightsSelectionAndTheAdministratorRole) {
  AddRole(u"Manager"_s);
  // Each case names the rights to log in with, the role row to focus, and the expected enabled
  // state of Add, Edit and Delete.
  const struct {
    const char* Name;
    QString Rights;
    const char* Row;  // role focused
    bool Add, Edit, Delete;
  } cases[] = {
      {"AllOnAdministrator", AllRights(), "Administrator", true, false, false},
      {"AllOnManager", AllRights(), "Manager", true, true, true},
      {"SearchOnly", u"9"_s, "Manager", false, false, false},
      {"AddAndEdit", u"9|50|51"_s, "Manager", true, true, false},
  };
  // Each case logs in as a new clerk with its rights before the section is built, so the actions
  // reflect that clerk's rights.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    LoginAs(c.Rights);
    TPermissionSectionForm section;
    auto* grid = Child<QTableView>(&section, "grdData");
    // The row of the named role; the loop keeps the last match, and -1 remains if no role has that
    // name.
    int row = -1;
    for (int i = 0; i < section.List()->Count(); ++i)
      if (section.List()->Items(i)->Name() == QString::fromUtf8(c.Row)) row = i;
    // Focusing the row is what updates the actions' enabled state.
    grid->setCurrentIndex(grid->model()->index(row, 0));
    // With every right, Add stays on while Edit and Delete are off on the administrator row; on
    // another role all three follow the rights held.
    EXPECT_EQ(Child<QAction>(&section, "AddAction")->isEnabled(), c.Add);
    EXPECT_EQ(Child<QAction>(&section, "EditAction")->isEnabled(), c.Edit);
    EXPECT_EQ(Child<QAction>(&section, "DeleteAction")->isEnabled(), c.Delete);
    // The footer under the name column counts the listed roles, for example "4 Record(s)" for four
    // rows.
    EXPECT_EQ(GridFooter(grid)->ItemText(u"colName"_s), QStringLiteral("%1 Record(s)").arg(section.List()->Count()));
  }
}

TEST_F(RoleTest, SectionWorksOnTheRowTheUserClicked) {
  AddRole(u"Manager"_s);
  AddRole(u"Porter"_s);
  TPermissionSectionForm section;
  // Sized and shown so that visualRect returns real row positions for the mouse clicks.
  section.resize(800, 500);
  section.show();
  auto* grid = Child<QTableView>(&section, "grdData");
  auto* edit = Child<QAction>(&section, "EditAction");
  // Row index of the role with this name in the section's list, or -1 when none matches.
  const auto rowOf = [&section](const char* name) {
    for (int row = 0; row < section.List()->Count(); ++row)
      if (section.List()->Items(row)->Name() == QString::fromUtf8(name)) return row;
    return -1;
  };
  // A row index clicks the middle of that row's first cell; -1 clicks near the bottom left of the
  // viewport, below the rows.
  const auto click = [grid](int row) {
    const QPoint at = row >= 0 ? grid->visualRect(grid->model()->index(row, 0)).center()
                               : QPoint(10, grid->viewport()->height() - 5);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  };

  click(rowOf("Manager"));
  click(rowOf("Porter"));
  // Clicking a second row moves the selection to it.
  ASSERT_NE(section.SelectedRole(), nullptr);
  EXPECT_EQ(section.SelectedRole()->Name(), u"Porter"_s);
  // Clicking beside the rows clears the selection and turns Edit off.
  click(-1);  // beside the rows
  EXPECT_EQ(section.SelectedRole(), nullptr);
  EXPECT_FALSE(edit->isEnabled());
  // Clicking a row again brings Edit back.
  click(rowOf("Porter"));
  EXPECT_TRUE(edit->isEnabled());

  // The administrator row chosen with the keyboard turns Edit off again.
  grid->setFocus();
  // Up is pressed until the administrator row is reached or the top row is current, so the loop
  // ends either way.
  while (section.SelectedRole()->ID() != kAdminRole && grid->currentIndex().row() > 0)
    QTest::keyClick(grid, Qt::Key_Up);
  ASSERT_EQ(section.SelectedRole()->ID(), kAdminRole);
  // The administrator role cannot be edited, whether its row was reached by mouse or keyboard.
  EXPECT_FALSE(edit->isEnabled());

  // A double click edits the role double-clicked.
  QString opened;
  // When the role dialog opens, the handler reads which role it shows and closes it with Escape.
  WhenModalOpens(u"RoleEditForm"_s, [&opened](QWidget* dialog) {
    opened = Child<QLineEdit>(dialog, "edtName")->text();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  const QPoint onManager = grid->visualRect(grid->model()->index(rowOf("Manager"), 0)).center();
  // A single click first selects Manager, so the double click acts on that row.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, onManager);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, onManager);
  // The dialog showed Manager, the role double-clicked.
  EXPECT_EQ(opened, u"Manager"_s);
}

TEST_F(RoleTest, AFailedSearchEmptiesTheList) {
  TPermissionSectionForm section;
  ASSERT_GT(section.List()->Count(), 0);
  // Renaming the Role table makes the next search query fail.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table Role Rename To RoleGone"_s));
  section.Search();
  // After a failed search the list is empty, nothing is selected and Edit is off.
  EXPECT_EQ(section.List()->Count(), 0);
  EXPECT_EQ(section.SelectedRole(), nullptr);
  EXPECT_FALSE(Child<QAction>(&section, "EditAction")->isEnabled());
  // The table name is restored.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table RoleGone Rename To Role"_s));
}

TEST_F(RoleTest, SectionAddsEditsAndDeletesThroughTheDialog) {
  TPermissionSectionForm section;
  auto* grid = Child<QTableView>(&section, "grdData");
  // Row count before the add, to measure each change.
  const int rows = grid->model()->rowCount();
  // The handler fills the add dialog with Porter and confirms it.
  WhenModalOpens(u"RoleEditForm"_s, [](QWidget* dialog) {
    Child<QLineEdit>(dialog, "edtName")->setText(u"Porter"_s);
    Child<QPushButton>(dialog, "btnOK")->click();
  });
  Child<QAction>(&section, "AddAction")->trigger();
  // The section focuses the role just added, and the grid shows one more row.
  ASSERT_NE(section.SelectedRole(), nullptr);
  EXPECT_EQ(section.SelectedRole()->Name(), u"Porter"_s);
  EXPECT_EQ(grid->model()->rowCount(), rows + 1);

  // Edit acts on the focused role, now Porter, and renames it.
  WhenModalOpens(u"RoleEditForm"_s, [](QWidget* dialog) {
    Child<QLineEdit>(dialog, "edtName")->setText(u"Head Porter"_s);
    Child<QPushButton>(dialog, "btnOK")->click();
  });
  Child<QAction>(&section, "EditAction")->trigger();
  ASSERT_NE(section.SelectedRole(), nullptr);
  EXPECT_EQ(section.SelectedRole()->Name(), u"Head Porter"_s);

  // A declined question leaves the role and its row in place.
  ConfirmAnswer = false;
  Child<QAction>(&section, "DeleteAction")->trigger();
  EXPECT_EQ(Messages.takeLast(), u"Are you sure you want to delete this role?"_s);
  EXPECT_EQ(grid->model()->rowCount(), rows + 1);
  ConfirmAnswer = true;
  // Confirmed, the delete removes the row and the cached role.
  Child<QAction>(&section, "DeleteAction")->trigger();
  EXPECT_EQ(grid->model()->rowCount(), rows);
  EXPECT_EQ(FrameManager->GetRoles()->FindByName(u"Head Porter"_s), nullptr);
  // After the delete, another row becomes selected.
  EXPECT_NE(section.SelectedRole(), nullptr);

  // A role someone holds stays, and the user is told why.
  const QString held = section.List()->FindByName(u"Front Desk"_s)->ID();
  Db.AddStaff(u"Holder"_s, u"pw"_s, u"1"_s);
  ASSERT_TRUE(FrameManager->ExecQuery(u"Update Staff Set RoleID = '"_s + held + u"' Where Name = 'Holder'"_s));
  // Search reloads the list before the held role's row is found and focused.
  section.Search();
  for (int row = 0; row < section.List()->Count(); ++row)
    if (section.List()->Items(row)->ID() == held) grid->setCurrentIndex(grid->model()->index(row, 0));
  ASSERT_EQ(section.SelectedRole()->ID(), held);
  const int before = grid->model()->rowCount();
  Child<QAction>(&section, "DeleteAction")->trigger();
  // The refusal names the reason, and the row stays.
  EXPECT_EQ(Messages.takeLast(), u"This role can't be deleted. It's already used."_s);
  EXPECT_EQ(grid->model()->rowCount(), before);
}

// An unused role whose delete cannot be stored (another program holds the database)
// is not "already used": the user hears that it was not deleted and why, and it stays.
TEST_F(RoleTest, ADeleteUnderAnotherProgramsLockSaysWhyAndKeepsTheRole) {
  AddRole(u"Porter"_s);
  TPermissionSectionForm section;
  section.show();
  // The section must be on screen before visualRect can place the click on the Porter row.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
  auto* grid = Child<QTableView>(&section, "grdData");
  int row = 0;
  while (row < section.List()->Count() && section.List()->Items(row)->Name() != u"Porter"_s) ++row;
  ASSERT_LT(row, section.List()->Count());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
  ASSERT_EQ(section.SelectedRole()->Name(), u"Porter"_s);
  const int rows = grid->model()->rowCount();
  // A 200 ms busy timeout makes the locked delete give up quickly instead of waiting the default
  // time.
  TConnection::SetBusyTimeout(200);
  // A second connection to the same database file, standing for another program.
  TConnection other;
  other.Open(Db.FileName());
  // BEGIN IMMEDIATE takes the write lock, so the delete below cannot be stored.
  other.ExecScript(u"BEGIN IMMEDIATE"_s);
  Child<QAction>(&section, "DeleteAction")->trigger();
  // The lock is released and the default timeout restored, so later tests wait as usual.
  other.ExecScript(u"ROLLBACK"_s);
  TConnection::SetBusyTimeout(TConnection::kBusyTimeoutMs);
  // The message says the role was kept and why, not that it is already used.
  EXPECT_EQ(Messages.takeLast(),
            u"The role could not be deleted; it is kept.\n"
            "Another program is writing to the database. Wait until it has finished, then try again."_s);
  EXPECT_EQ(grid->model()->rowCount(), rows);
  EXPECT_EQ(section.SelectedRole()->Name(), u"Porter"_s);
  EXPECT_NE(FrameManager->GetRoles()->FindByName(u"Porter"_s), nullptr);
  // IsDelete is still 0 in the database, so the role was not marked deleted.
  EXPECT_EQ(Scalar(u"Select IsDelete From Role Where Name = 'Porter'"_s), u"0"_s);
}

// ---------------------------------------------------------------- Spanish


TEST_F(RoleTest, SpanishTranslatesEveryCaptionMessageAndRightName) {
  TRole newRole;
  TRole storedRole;
  storedRole.SetName(u"Porter"_s);
  // A stored role, so the dialog can also be checked in edit mode.
  EXPECT_TRUE(FrameManager->SaveRole(&storedRole));
  // Each screen is built from a factory, so it can be created afresh for each language.
  const std::vector<TScreenCase> screens = {
      {"PermissionSectionForm", [] { return std::make_unique<TPermissionSectionForm>(); }},
      {"RoleEditForm (add)", [&] { return std::make_unique<TRoleEditForm>(newRole); }},
      {"RoleEditForm (edit)", [&] { return std::make_unique<TRoleEditForm>(storedRole); }},
  };
  // Porter and Roles may read the same in both languages; every other text must differ.
  ExpectBothLanguages(screens, {.SameInBoth = {u"Porter"_s, u"Roles"_s}});
  // Messages appear only when shown, so they are looked up directly: a result that differs from
  // the fallback passed in proves the caption exists.
  for (const char* ident : {"RoleDelete", "RoleCannotDelete", "PermissionTotal"})
    EXPECT_NE(FrameManager->GetCaption(u"PermissionSectionForm"_s, QString::fromUtf8(ident), u"\x01"_s), u"\x01"_s) << ident;
  for (const char* ident : {"RoleExist", "RoleAdd", "RoleEdit", "SaveFailed"})
    EXPECT_NE(FrameManager->GetCaption(u"RoleEditForm"_s, QString::fromUtf8(ident), u"\x01"_s), u"\x01"_s) << ident;
  // English again, so later tests read English texts.
  SetLanguage(kLangEnglish);
}

}  // namespace
