// Staff administration: the department and staff store operations, the staff section
// with its department tree driven by mouse clicks, the department and staff dialogs,
// resetting a password and logging in with it, and their Spanish captions.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/PasswordUtils.h"
#include "data/RightUtils.h"
#include "data/SQLUtils.h"
#include "model/DepartmentClasses.h"
#include "model/StaffDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/admin/AdminSectionFrm.h"
#include "ui/admin/DepartmentEditFrm.h"
#include "ui/admin/StaffEditFrm.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/framework/RtfUtils.h"

using namespace Qt::StringLiterals;

// Gives googletest a printer for QString, so a failed EXPECT_EQ on two QStrings shows both values
// as quoted text. The overload sits in the same namespace as QString, so argument-dependent lookup
// finds it.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// The administrator and default department IDs are Latin-1 C strings. They are turned into QString
// once here so they can be compared with ID() results and passed to QuotedStr.
const QString kAdminID = QString::fromLatin1(kAdministratorStaffID);
const QString kFrontOfficeID = QString::fromLatin1(kDefaultDepartmentID);




// Makes every later write to a table fail, as a read-only or full disk does.
void RefuseWrites(const char* table) {
  // Installs two BEFORE triggers per table, named for instance RefuseInsertStaff and
  // RefuseUpdateStaff. Each one raises ABORT, so SQLite fails the statement with a constraint
  // error; the tests later expect this as "constraint failed" in the user's message. Only INSERT
  // and UPDATE are refused; a plain DELETE statement still passes.
  for (const char* kind : {"Insert", "Update"})
    ASSERT_TRUE(FrameManager->ExecQuery(
        QStringLiteral("Create Trigger Refuse%1%2 Before %1 On %2 Begin Select Raise(Abort, 'disk full'); End")
            .arg(QLatin1String(kind), QLatin1String(table))));
}

// A demo hotel: Front Office (the administrator), Kitchen with two cooks, Housekeeping
// with one maid, and an empty Laundry; a logged-in clerk of the given rights in Front
// Office. Messages are collected and questions answered with ConfirmAnswer.
class AdminTest : public ::testing::Test {
 protected:
  // Each test starts as Admin, logged in with the empty password, because adding departments and
  // members needs the rights of an administrator. The hook is installed before any data is
  // written, so every message raised from then on lands in Messages.
  void SetUp() override {
    // Members are added by someone who holds the rights their role gives.
    ASSERT_EQ(FrameManager->Login(u"Admin"_s, u""_s), u"Admin"_s);
    // The hook records every text shown. A question (confirm true) gets ConfirmAnswer, so a test
    // can decline a delete or a reset by setting it to false. A plain message is simply
    // acknowledged with true.
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm ? ConfirmAnswer : true;
    });
    // The order of creation sets the tree order used by index-based checks later. With root 0 and
    // Front Office 1, Kitchen is item 2 and Laundry comes last with no members.
    Kitchen = AddDepartment(u"Kitchen"_s);
    Housekeeping = AddDepartment(u"Housekeeping"_s);
    Laundry = AddDepartment(u"Laundry"_s);
    AddMember(u"Cook One"_s, Kitchen);
    AddMember(u"Cook Two"_s, Kitchen);
    AddMember(u"Maid"_s, Housekeeping);
  }
  // The hook captures this, so it is cleared before the fixture is destroyed and never reaches a
  // later test.
  void TearDown() override {
    SetMessageHook({});
    DropUnusedAnswers();
  }

  // Reloading after the save is what lets AddMember's FindByID see the new department. The ID
  // returned is the one SaveDepartment assigned to the record.
  QString AddDepartment(const QString& name) {
    TDepartment department;
    department.SetName(name);
    EXPECT_TRUE(FrameManager->SaveDepartment(&department));
    EXPECT_TRUE(FrameManager->ReloadDepartments());
    return department.ID();
  }
  // The member carries both the department ID and a copy of its name, as stored staff rows do. The
  // password is the legacy digest of the empty string, and the status defaults to 1.
  QString AddMember(const QString& name, const QString& departmentID, int status = 1) {
    TStaff staff;
    staff.SetName(name);
    staff.SetPassword(LegacyPasswordDigest(QString()));
    staff.SetDepartmentID(departmentID);
    // This dereferences the lookup without a check. It therefore relies on AddDepartment having
    // reloaded the cache for departmentID.
    staff.SetDepartment(FrameManager->GetDepartments()->FindByID(departmentID)->Name());
    staff.SetRoleID(QString::fromLatin1(kNewStaffRoleID));
    staff.SetStatus(status);
    EXPECT_TRUE(FrameManager->SaveStaff(&staff));
    return staff.ID();
  }
  // Logs in a new member of Front Office whose role holds rights.
  QString LoginAs(const QString& rights) {
    const QString name = QStringLiteral("Clerk%1").arg(++FStaffCount);
    const QString id = Db.AddStaff(name, u"pw"_s, rights);
    EXPECT_TRUE(FrameManager->ExecQuery(FormatSQL("Update Staff Set DepartmentID = %s, Department = 'Front Office' Where ID = %s",
                                      {QuotedStr(kFrontOfficeID), QuotedStr(id)})));
    EXPECT_TRUE(FrameManager->LoadStaffList());
    EXPECT_FALSE(FrameManager->Login(name, u"pw"_s).isEmpty());
    return id;
  }

  // The section is given a fixed size and shown so that its tree and grid are laid out.
  // visualItemRect and visualRect then return real rectangles for the mouse clicks below.
  std::unique_ptr<TAdminSectionForm> OpenSection() {
    auto section = std::make_unique<TAdminSectionForm>();
    section->resize(1000, 600);
    section->show();
    return section;
  }
  // These helpers find the section's widgets and actions by object name, through the Child helper.
  static QTreeWidget* Tree(QWidget* section) { return Child<QTreeWidget>(section, "tvDepartment"); }
  static QTableView* Grid(QWidget* section) { return Child<QTableView>(section, "grdData"); }
  static QAction* Action(QWidget* section, const char* name) { return Child<QAction>(section, name); }

  // The tree as the user reads it: the hotel, then "department(count)" per node.
  static QStringList TreeTexts(QTreeWidget* tree) {
    QStringList texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) texts << RtfPlainText((*it)->text(0));
    return texts;
  }
  // Nodes are matched on the kNameRole data rather than the caption, which carries a changing
  // "(count)" suffix. A missing node records a non-fatal failure and returns nullptr, so callers
  // should expect the test to be marked failed rather than stopped.
  static QTreeWidgetItem* Node(QTreeWidget* tree, const QString& department) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->data(0, TAdminSectionForm::kNameRole).toString() == department) return *it;
    ADD_FAILURE() << "no node " << department.toStdString();
    return nullptr;
  }
  // The click goes to the viewport at the centre of the item's rectangle, the way a user would
  // select it. Selecting through the mouse also runs the section's own click handling.
  static void ClickNode(QTreeWidget* tree, QTreeWidgetItem* node) {
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
  }
  // The first row whose column 0 text equals name is clicked at its centre, through the viewport.
  // If no row matches, a non-fatal failure is added and nothing is clicked.
  static void ClickRow(QTableView* grid, const QString& name) {
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
      const QModelIndex index = grid->model()->index(row, 0);
      if (index.data().toString() != name) continue;
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
      return;
    }
    ADD_FAILURE() << "no row " << name.toStdString();
  }
  // Reads column 0 of every row in model order, which is the order the grid shows.
  static QStringList Names(QTableView* grid) {
    QStringList names;
    for (int row = 0; row < grid->model()->rowCount(); ++row) names << grid->model()->index(row, 0).data().toString();
    return names;
  }

  TTestDatabase Db;
  QStringList Messages;
  // Answer given to every confirmation question; tests set it to false to play a user pressing
  // Cancel.
  bool ConfirmAnswer = true;
  QString Kitchen, Housekeeping, Laundry;
  // Counts LoginAs calls; "Clerk" plus the current value therefore names the most recently
  // logged-in clerk.
  int FStaffCount = 0;
};

// ---------------------------------------------------------------- store

TEST_F(AdminTest, DepartmentNamesAreUniqueAmongLiveDepartments) {
  // Spa is created and deleted first, to prove that a deleted department's name can be reused.
  const QString gone = AddDepartment(u"Spa"_s);
  ASSERT_TRUE(FrameManager->DeleteDepartment(gone));
  const struct {
    const char* Name;
    QString ID;
    bool Taken;
  } cases[] = {
      {"Kitchen", QString(), true},         {"Kitchen", Kitchen, false},  // its own name
      {"KITCHEN", QString(), true},         // the engine ignores letter case
      {"Spa", QString(), false},            // a deleted department frees its name
      {"O'Hara", QString(), false},
  };
  // Each case prints its name on failure. Passing a department's own ID excludes it, so Kitchen
  // renaming itself to "Kitchen" is Free.
  for (const auto& c : cases) EXPECT_EQ(FrameManager->IsDepartmentNameTaken(c.ID, QString::fromUtf8(c.Name)), c.Taken ? TNameCheck::Taken : TNameCheck::Free) << c.Name;
  // Dropping the table makes the lookup query fail. The check must then report Failed, a third
  // state that callers may treat neither as Taken nor as Free.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Drop Table Department"_s));
  EXPECT_EQ(FrameManager->IsDepartmentNameTaken(QString(), u"Anything"_s), TNameCheck::Failed);  // unanswered: neither taken nor free
}

// Kitchen still has two cooks and Front Office is the default department, so both deletes are
// refused. The IsDelete column stays 0, showing nothing was written.
TEST_F(AdminTest, DeletingADepartmentNeedsItEmptyAndNotTheDefault) {
  EXPECT_FALSE(FrameManager->DeleteDepartment(Kitchen));
  EXPECT_FALSE(FrameManager->DeleteDepartment(kFrontOfficeID));
  EXPECT_EQ(Scalar(FormatSQL("Select IsDelete From Department Where ID = %s", {QuotedStr(kFrontOfficeID)})), u"0"_s);
  // Maid was the last member added in SetUp and no clerk has logged in yet, so the last cached
  // item is her. Removing her empties Housekeeping.
  const QString maid = FrameManager->GetStaffList()->Items(FrameManager->GetStaffList()->Count() - 1)->ID();
  ASSERT_TRUE(FrameManager->DeleteStaff(maid));
  EXPECT_TRUE(FrameManager->DeleteDepartment(Housekeeping));
  // After reloading, a deleted department is absent from the cache, while Kitchen is still found.
  EXPECT_TRUE(FrameManager->ReloadDepartments());
  EXPECT_EQ(FrameManager->GetDepartments()->FindByID(Housekeeping), nullptr);
  EXPECT_NE(FrameManager->GetDepartments()->FindByID(Kitchen), nullptr);
}

// One record fills every stored column, so a column dropped or shifted in the save statement would
// show up as a mismatch in the loop below.
TEST_F(AdminTest, StaffAreStoredInOneStatementAndTheirPasswordOnlyOnInsert) {
  TStaff staff;
  staff.SetName(u"O'Neill"_s);
  staff.SetCode(u"C7"_s);
  staff.SetPassword(u"first digest"_s);
  staff.SetDepartment(u"Kitchen"_s);
  staff.SetDepartmentID(Kitchen);
  staff.SetOccupation(u"Chef"_s);
  staff.SetOccupationID(u"{OCC}"_s);
  staff.SetPhone1(u"555-1"_s);
  staff.SetPhone2(u"555-2"_s);
  staff.SetEmail(u"o@hotel.example"_s);
  staff.SetRole(u"Front Desk"_s);
  staff.SetRoleID(QString::fromLatin1(kNewStaffRoleID));
  staff.SetStatus(1);
  ASSERT_TRUE(FrameManager->SaveStaff(&staff));
  // 38 characters is the length of a GUID written with braces, {8-4-4-4-12}. It shows that an ID
  // was assigned on insert.
  ASSERT_EQ(staff.ID().size(), 38);
  const TStaff* cached = FrameManager->GetStaffList()->FindByID(staff.ID());
  ASSERT_NE(cached, nullptr);
  const QString fields[] = {cached->Name(),  cached->Code(),       cached->Password(), cached->Department(),
                            cached->DepartmentID(), cached->Occupation(), cached->OccupationID(), cached->Phone1(),
                            cached->Phone2(), cached->Email(), cached->Role(), cached->RoleID()};
  // A new member chooses his password at his first login.
  const QString expected[] = {u"O'Neill"_s, u"C7"_s, MarkPasswordToBeSet(u"first digest"_s), u"Kitchen"_s, Kitchen, u"Chef"_s, u"{OCC}"_s, u"555-1"_s,
                              u"555-2"_s, u"o@hotel.example"_s, u"Front Desk"_s, QString::fromLatin1(kNewStaffRoleID)};
  // The loop compares field by field and streams the index on failure; for example, 2 points at
  // the password.
  for (size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(fields[i], expected[i]) << i;
  EXPECT_EQ(cached->Status(), 1);

  // A copy made before a reset must not bring the old digest back when it is saved.
  TStaff copy;
  // The copy still holds the digest from before the reset. Saving it afterwards must leave the
  // reset digest in place, because an update does not write the password column.
  copy.Assign(*cached);
  ASSERT_TRUE(FrameManager->ResetPassword(staff.ID()));
  copy.SetPhone1(u"555-9"_s);
  ASSERT_TRUE(FrameManager->SaveStaff(&copy));
  EXPECT_TRUE(IsCurrentPasswordDigest(FrameManager->GetStaffList()->FindByID(staff.ID())->Password()));
  EXPECT_EQ(FrameManager->GetStaffList()->FindByID(staff.ID())->Phone1(), u"555-9"_s);

  // Name checks ignore letter case. An ID excludes its own record, so "O'Neill" is free for
  // O'Neill himself.
  EXPECT_EQ(FrameManager->IsStaffNameTaken(QString(), u"o'neill"_s), TNameCheck::Taken);
  EXPECT_EQ(FrameManager->IsStaffNameTaken(staff.ID(), u"O'Neill"_s), TNameCheck::Free);
  // The administrator cannot be deleted and stays in the cache.
  EXPECT_FALSE(FrameManager->DeleteStaff(kAdminID));
  EXPECT_NE(FrameManager->GetStaffList()->FindByID(kAdminID), nullptr);

  // With writes refused, an update, an insert and a delete all report failure. The cache keeps the
  // last saved phone, 555-9, rather than the unsaved "lost".
  RefuseWrites("Staff");
  copy.SetPhone1(u"lost"_s);
  EXPECT_FALSE(FrameManager->SaveStaff(&copy));
  TStaff fresh;
  fresh.SetName(u"Nobody"_s);
  EXPECT_FALSE(FrameManager->SaveStaff(&fresh));
  EXPECT_FALSE(FrameManager->DeleteStaff(staff.ID()));
  EXPECT_EQ(FrameManager->GetStaffList()->FindByID(staff.ID())->Phone1(), u"555-9"_s);
}

// ---------------------------------------------------------------- section

TEST_F(AdminTest, TreeCountsFollowAdditionsAndDeletions) {
  // Front Office counts 2: Admin plus the Clerk1 that LoginAs just added. Laundry shows 0 because
  // it has no members.
  LoginAs(AllRights());
  auto section = OpenSection();
  QTreeWidget* tree = Tree(section.get());
  EXPECT_EQ(TreeTexts(tree), (QStringList{u"My Hotel"_s, u"Front Office(2)"_s, u"Kitchen(2)"_s, u"Housekeeping(1)"_s, u"Laundry(0)"_s}));

  // Clicking a department lists its staff; the root lists everyone.
  ClickNode(tree, Node(tree, u"Kitchen"_s));
  EXPECT_EQ(Names(Grid(section.get())), (QStringList{u"Cook One"_s, u"Cook Two"_s}));
  // The footer under the name column shows the number of rows listed.
  EXPECT_EQ(GridFooter(Grid(section.get()))->ItemText(u"colName"_s), u"2 Record(s)"_s);

  // The dialog runs modally, and the click below blocks until it closes. The handler must
  // therefore be registered before the click that opens it.
  WhenModalOpens(u"StaffEditForm"_s, [](QWidget* dialog) {
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), u"Cook Three"_s);
    Child<QComboBox>(dialog, "cbbDepartment")->setCurrentText(u"Kitchen"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnAdd"), Qt::LeftButton);
  // Item 2 is Kitchen, after the root and Front Office. Its count goes from 2 to 3 without
  // reopening the section.
  EXPECT_EQ(TreeTexts(tree)[2], u"Kitchen(3)"_s);
  EXPECT_EQ(Names(Grid(section.get())), (QStringList{u"Cook One"_s, u"Cook Two"_s, u"Cook Three"_s}));
  // After an add, the new member is the selected row.
  ASSERT_NE(section->SelectedStaff(), nullptr);
  EXPECT_EQ(section->SelectedStaff()->Name(), u"Cook Three"_s);

  ClickRow(Grid(section.get()), u"Cook One"_s);
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnDelete"), Qt::LeftButton);
  // takeLast removes the confirmation question, so later checks on Messages start clean.
  EXPECT_EQ(Messages.takeLast(), u"Are you sure you want to delete this user?"_s);
  EXPECT_EQ(TreeTexts(tree)[2], u"Kitchen(2)"_s);
  EXPECT_EQ(Names(Grid(section.get())), (QStringList{u"Cook Two"_s, u"Cook Three"_s}));

  // The root node stands for the whole hotel, so its grid holds as many rows as the cached staff
  // list.
  ClickNode(tree, tree->topLevelItem(0));
  EXPECT_EQ(Grid(section.get())->model()->rowCount(), FrameManager->GetStaffList()->Count());
}

// Each case gives the clerk a role with the listed rights, clicks one row, and checks which staff
// actions are enabled. Delete stays disabled on the administrator's own row and on the clerk's own
// row even with every right.
TEST_F(AdminTest, StaffActionsFollowRightsAndTheClickedRow) {
  const struct {
    const char* Name;
    QString Rights;
    const char* Row;  // "self" is the logged-in clerk
    bool Add, Edit, Delete, Reset, Note;
  } cases[] = {
      {"administrator row", AllRights(), "Admin", true, true, false, true, true},
      {"own row", AllRights(), "self", true, true, false, true, true},
      {"other row", AllRights(), "Maid", true, true, true, true, true},
      {"search only", u"8"_s, "Maid", false, false, false, false, false},
      {"delete and reset only", u"8|47|48"_s, "Maid", false, false, true, true, false},
  };
  // A new clerk logs in for each case, so each section is built for that clerk's rights. "self" is
  // resolved to the clerk's generated name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    LoginAs(c.Rights);
    const QString self = FrameManager->GetCurrentStaff()->Name();
    auto section = OpenSection();
    ClickRow(Grid(section.get()), QString::fromLatin1(c.Row) == u"self"_s ? self : QString::fromLatin1(c.Row));
    ASSERT_NE(section->SelectedStaff(), nullptr);
    EXPECT_EQ(Action(section.get(), "StaffAddAction")->isEnabled(), c.Add);
    EXPECT_EQ(Action(section.get(), "StaffEditAction")->isEnabled(), c.Edit);
    EXPECT_EQ(Action(section.get(), "StaffDeleteAction")->isEnabled(), c.Delete);
    EXPECT_EQ(Action(section.get(), "ResetPasswordAction")->isEnabled(), c.Reset);
    EXPECT_EQ(Action(section.get(), "DescriptionEditAction")->isEnabled(), c.Note);
  }
  // Without the edit right (the last case) a double click opens nothing; a dialog that
  // did open would be closed by the timer and noticed.
  auto section = OpenSection();
  // This section belongs to the clerk of the last case, who lacks the edit right.
  const QModelIndex first = Grid(section.get())->model()->index(0, 0);
  bool opened = false;
  // A zero-delay timer fires from the next event loop that runs. If the double click started a
  // modal dialog, that is the dialog's own loop, and the timer records it and closes it so the
  // test cannot hang. Otherwise processEvents below fires it with no modal present.
  QTimer::singleShot(0, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = true;
      modal->close();
    }
  });
  QTest::mouseDClick(Grid(section.get())->viewport(), Qt::LeftButton, {}, Grid(section.get())->visualRect(first).center());
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened);
}

TEST_F(AdminTest, DepartmentMenuFollowsTheNodeUnderTheMouse) {
  // Spa gets a member who is deleted again. This gives an "emptied" department next to Laundry,
  // which was never used; the cases expect both to be deletable.
  const QString emptied = AddDepartment(u"Spa"_s);
  const QString spaMember = AddMember(u"Masseur"_s, emptied);
  ASSERT_TRUE(FrameManager->DeleteStaff(spaMember));
  const struct {
    const char* Name;
    QString Rights;
    const char* Node;  // empty: the root
    bool AddShown, AddEnabled, EditEnabled, DeleteEnabled;
  } cases[] = {
      {"root", AllRights(), "", true, true, false, false},
      {"root without the right", u"8"_s, "", true, false, false, false},
      {"default department", AllRights(), "Front Office", false, false, true, false},
      {"used department", AllRights(), "Kitchen", false, false, true, false},
      {"emptied department", AllRights(), "Spa", false, false, true, true},
      {"never used department", AllRights(), "Laundry", false, false, true, true},
      {"emptied, without the right", u"8|43"_s, "Spa", false, false, true, false},
  };
  // Node "" selects the root. Add is shown only on the root, and Edit and Delete only on
  // departments; enabling depends on the rights and on the department being empty and not the
  // default.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    LoginAs(c.Rights);
    auto section = OpenSection();
    QTreeWidget* tree = Tree(section.get());
    QTreeWidgetItem* node = *c.Node ? Node(tree, QString::fromUtf8(c.Node)) : tree->topLevelItem(0);
    // PrepareTreeMenu takes a point in tree coordinates, makes the node under it current, and sets
    // up the actions before returning the menu. Delete stays in the menu even where it is hidden.
    QMenu* menu = section->PrepareTreeMenu(tree->visualItemRect(node).center());
    EXPECT_EQ(tree->currentItem(), node);
    EXPECT_EQ(Action(section.get(), "DepartmentAddAction")->isVisible(), c.AddShown);
    EXPECT_EQ(Action(section.get(), "DepartmentEditAction")->isVisible(), !c.AddShown);
    EXPECT_EQ(Action(section.get(), "DepartmentDeleteAction")->isVisible(), !c.AddShown);
    EXPECT_EQ(Action(section.get(), "DepartmentAddAction")->isEnabled(), c.AddEnabled);
    EXPECT_EQ(Action(section.get(), "DepartmentEditAction")->isEnabled(), c.EditEnabled);
    EXPECT_EQ(Action(section.get(), "DepartmentDeleteAction")->isEnabled(), c.DeleteEnabled);
    EXPECT_TRUE(menu->actions().contains(Action(section.get(), "DepartmentDeleteAction")));
  }
}

TEST_F(AdminTest, DepartmentsAreAddedRenamedAndDeletedFromTheTree) {
  LoginAs(AllRights());
  auto section = OpenSection();
  QTreeWidget* tree = Tree(section.get());

  // Preparing the menu on the root first is what makes Add visible and sets the context that the
  // action works on.
  section->PrepareTreeMenu(tree->visualItemRect(tree->topLevelItem(0)).center());
  WhenModalOpens(u"DepartmentEditForm"_s, [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), u"Add Department"_s);
    // The blanks around "Garden" are typed on purpose. The count query below looks for exactly
    // 'Garden', so the name must be stored trimmed.
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), u"  Garden "_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Action(section.get(), "DepartmentAddAction")->trigger();
  EXPECT_EQ(TreeTexts(tree).last(), u"Garden(0)"_s);
  EXPECT_EQ(Scalar(u"Select Count(*) From Department Where Name = 'Garden' And IsDelete = 0"_s), u"1"_s);

  // Renaming leaves the copies in staff rows; the staff dialog shows the new name.
  section->PrepareTreeMenu(tree->visualItemRect(Node(tree, u"Kitchen"_s)).center());
  WhenModalOpens(u"DepartmentEditForm"_s, [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), u"Edit Department"_s);
    auto* name = Child<QLineEdit>(dialog, "edtName");
    EXPECT_EQ(name->text(), u"Kitchen"_s);
    name->setText(u"Cuisine"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Action(section.get(), "DepartmentEditAction")->trigger();
  EXPECT_EQ(TreeTexts(tree)[2], u"Cuisine(2)"_s);
  // The renamed node stays current after the tree is rebuilt.
  EXPECT_EQ(tree->currentItem(), Node(tree, u"Cuisine"_s));
  EXPECT_EQ(Scalar(u"Select Count(*) From Staff Where Department = 'Kitchen'"_s), u"2"_s);
  ClickRow(Grid(section.get()), u"Cook One"_s);
  WhenModalOpens(u"StaffEditForm"_s, [](QWidget* dialog) {
    EXPECT_EQ(Child<QComboBox>(dialog, "cbbDepartment")->currentText(), u"Cuisine"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  Action(section.get(), "StaffEditAction")->trigger();

  // A used department stays, and says why; an empty one goes.
  section->PrepareTreeMenu(tree->visualItemRect(Node(tree, u"Cuisine"_s)).center());
  // Cuisine has members, so the action is disabled. A disabled QAction ignores trigger(), so no
  // question is asked.
  Action(section.get(), "DepartmentDeleteAction")->trigger();  // disabled: nothing asked
  EXPECT_TRUE(Messages.isEmpty());
  // Clearing the cooks' DepartmentID in SQL leaves the section's counts stale. BuildTree recounts
  // them, because the menu decides enabling from those counts.
  EXPECT_TRUE(FrameManager->ExecQuery(u"Update Staff Set DepartmentID = '' Where Name Like 'Cook%'"_s));
  EXPECT_TRUE(FrameManager->LoadStaffList());
  section->BuildTree();  // counts as they are now; the menu checks them
  section->PrepareTreeMenu(tree->visualItemRect(Node(tree, u"Garden"_s)).center());
  // The first attempt is declined and the department must stay. The second is accepted and removes
  // it without any "can't be deleted" message.
  ConfirmAnswer = false;
  Action(section.get(), "DepartmentDeleteAction")->trigger();
  EXPECT_EQ(Messages.takeLast(), u"Are you sure you want to delete this department?"_s);
  EXPECT_EQ(TreeTexts(tree).last(), u"Garden(0)"_s);
  ConfirmAnswer = true;
  Action(section.get(), "DepartmentDeleteAction")->trigger();
  EXPECT_FALSE(TreeTexts(tree).contains(u"Garden(0)"_s));
  EXPECT_TRUE(Messages.filter(u"can't be deleted"_s).isEmpty());
}

// An empty department whose delete cannot be stored is not "already used": the user
// hears that it was not deleted and why, and the tree still shows it.
TEST_F(AdminTest, ADepartmentDeleteUnderAnotherProgramsLockSaysWhy) {
  LoginAs(AllRights());
  auto section = OpenSection();
  QTreeWidget* tree = Tree(section.get());
  section->PrepareTreeMenu(tree->visualItemRect(tree->topLevelItem(0)).center());
  WhenModalOpens(u"DepartmentEditForm"_s, [](QWidget* dialog) {
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), u"Garden"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Action(section.get(), "DepartmentAddAction")->trigger();
  ASSERT_EQ(TreeTexts(tree).last(), u"Garden(0)"_s);
  section->PrepareTreeMenu(tree->visualItemRect(Node(tree, u"Garden"_s)).center());
  TConnection::SetBusyTimeout(200);
  TConnection other;
  other.Open(Db.FileName());
  // BEGIN IMMEDIATE takes SQLite's write lock at once, so any write from the section's connection
  // is blocked until the ROLLBACK.
  other.ExecScript(u"BEGIN IMMEDIATE"_s);
  Messages.clear();
  Action(section.get(), "DepartmentDeleteAction")->trigger();
  other.ExecScript(u"ROLLBACK"_s);
  TConnection::SetBusyTimeout(TConnection::kBusyTimeoutMs);
  // The user sees first the question, then the failure message naming the busy database, not the
  // "already used" text. The row stays live with IsDelete 0.
  EXPECT_EQ(Messages, QStringList({u"Are you sure you want to delete this department?"_s,
                                   u"The department could not be deleted; it is kept.\n"
                                   u"Another program is writing to the database. Wait until it has finished, then "
                                   "try again."_s}));
  EXPECT_EQ(TreeTexts(tree).last(), u"Garden(0)"_s);
  EXPECT_EQ(Scalar(u"Select Count(*) From Department Where Name = 'Garden' And IsDelete = 0"_s), u"1"_s);
}

TEST_F(AdminTest, TheNoteFollowsTheClickedRow) {
  LoginAs(AllRights());
  // Item 1 is Cook One, the first member added after Admin; the clicks below confirm this by
  // showing his note.
  const QString one = FrameManager->GetStaffList()->Items(1)->ID();
  ASSERT_TRUE(FrameManager->SaveStaffDescription(one, u"note of one"_s));
  auto section = OpenSection();
  ClickNode(Tree(section.get()), Node(Tree(section.get()), u"Kitchen"_s));
  auto* note = Child<QPlainTextEdit>(section.get(), "memDescription");
  ClickRow(Grid(section.get()), u"Cook One"_s);
  EXPECT_EQ(note->toPlainText(), u"note of one"_s);
  ClickRow(Grid(section.get()), u"Cook Two"_s);
  // A member without a note shows an empty memo, not the previous row's note.
  EXPECT_EQ(note->toPlainText(), u""_s);
  WhenModalOpens(u"DescriptionEditForm"_s, [](QWidget* dialog) {
    QTest::keyClicks(Child<QPlainTextEdit>(dialog, "memDescription"), u"allergic to nuts"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnDescriptionEdit"), Qt::LeftButton);
  EXPECT_EQ(note->toPlainText(), u"allergic to nuts"_s);
  // Editing the note writes only to the selected member, Cook Two; Cook One's stored note is
  // unchanged.
  EXPECT_EQ(FrameManager->GetStaffDescription(one), u"note of one"_s);
  EXPECT_EQ(FrameManager->GetStaffDescription(section->SelectedStaff()->ID()), u"allergic to nuts"_s);
  // The arrow key moves the current row back to Cook One. The memo follows a keyboard move as well
  // as a click.
  QTest::keyClick(Grid(section.get()), Qt::Key_Up);
  EXPECT_EQ(note->toPlainText(), u"note of one"_s);

  // A note that cannot be stored keeps the dialog open with what was typed.
  RefuseWrites("StaffDescription");
  WhenModalOpens(u"DescriptionEditForm"_s, [this](QWidget* dialog) {
    Child<QPlainTextEdit>(dialog, "memDescription")->setPlainText(u"typed"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(Messages.takeLast(), u"The note could not be saved, please try again.\n"
                                   "The database refused the change (constraint failed)."_s);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, "memDescription")->toPlainText(), u"typed"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnDescriptionEdit"), Qt::LeftButton);
  EXPECT_EQ(note->toPlainText(), u"note of one"_s);
  EXPECT_EQ(FrameManager->GetStaffDescription(one), u"note of one"_s);
}

// ---------------------------------------------------------------- dialogs

TEST_F(AdminTest, DepartmentDialogOKRulesAndNames) {
  // Each case types into a fresh dialog. Blank text keeps OK disabled. A name equal to Kitchen
  // after trimming and ignoring case is refused, with the dialog left open and no ID assigned. "
  // Bar " is stored as "Bar".
  const struct {
    const char* Typed;
    bool Enabled;
    const char* Message;  // null: stored
    const char* Stored;
  } cases[] = {
      {"", false, nullptr, nullptr},
      {"   ", false, nullptr, nullptr},
      {" Kitchen ", true, "This department exists!", nullptr},
      {"kitchen", true, "This department exists!", nullptr},
      {" Bar ", true, nullptr, "Bar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    Messages.clear();
    TDepartment department;
    TDepartmentEditForm form(department);
    form.show();
    QTest::keyClicks(Child<QLineEdit>(&form, "edtName"), QString::fromUtf8(c.Typed));
    auto* ok = Child<QPushButton>(&form, "btnOK");
    EXPECT_EQ(ok->isEnabled(), c.Enabled);
    // A disabled OK cannot be clicked, so those cases end here.
    if (!c.Enabled) continue;
    QTest::mouseClick(ok, Qt::LeftButton);
    if (c.Message) {
      EXPECT_EQ(Messages, QStringList{QString::fromUtf8(c.Message)});
      EXPECT_TRUE(form.isVisible());
      EXPECT_TRUE(department.ID().isEmpty());
    } else {
      EXPECT_EQ(form.result(), QDialog::Accepted);
      EXPECT_EQ(Scalar(FormatSQL("Select Name From Department Where ID = %s", {QuotedStr(department.ID())})), QString::fromUtf8(c.Stored));
    }
  }
  // A failed save says so, stays open with the text, and leaves the record new.
  RefuseWrites("Department");
  TDepartment department;
  TDepartmentEditForm form(department);
  form.show();
  QTest::keyClicks(Child<QLineEdit>(&form, "edtName"), u"Pool"_s);
  Messages.clear();
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList{u"The department could not be saved, please try again.\n"
                                  "The database refused the change (constraint failed)."_s});
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Child<QLineEdit>(&form, "edtName")->text(), u"Pool"_s);
  EXPECT_TRUE(department.ID().isEmpty());
}

TEST_F(AdminTest, StaffDialogStartsANewMemberLockedOutWithTheEmptyPassword) {
  TStaff staff;
  TStaffEditForm form(staff);
  form.show();
  EXPECT_EQ(form.windowTitle(), u"Add Staff"_s);
  auto* ok = Child<QPushButton>(&form, "btnOK");
  auto* department = Child<QComboBox>(&form, "cbbDepartment");
  // A new member starts with no department, so OK cannot be pressed until one is chosen. The role
  // defaults to the new-staff role and the status box starts unchecked.
  EXPECT_EQ(department->currentIndex(), -1);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbRole")->currentText(),
            FrameManager->GetRoles()->FindByID(QString::fromLatin1(kNewStaffRoleID))->Name());
  EXPECT_FALSE(Child<QCheckBox>(&form, "edtStatus")->isChecked());
  // Bold captions mark the required fields, name and department; the code field is optional and
  // not bold.
  EXPECT_TRUE(Child<QLabel>(&form, "lblName")->font().bold());
  EXPECT_TRUE(Child<QLabel>(&form, "lblDepartment")->font().bold());
  EXPECT_FALSE(Child<QLabel>(&form, "lblCode")->font().bold());

  // OK needs a name that is not blank and a department.
  EXPECT_FALSE(ok->isEnabled());
  // Two blanks plus Laundry still leave OK disabled. Typing "Ana " makes the name "  Ana ", which
  // is not blank, and clearing the department disables OK again.
  QTest::keyClicks(Child<QLineEdit>(&form, "edtName"), u"  "_s);
  department->setCurrentText(u"Laundry"_s);
  EXPECT_FALSE(ok->isEnabled());
  QTest::keyClicks(Child<QLineEdit>(&form, "edtName"), u"Ana "_s);
  EXPECT_TRUE(ok->isEnabled());
  department->setCurrentIndex(-1);
  EXPECT_FALSE(ok->isEnabled());
  department->setCurrentText(u"Laundry"_s);

  // A taken name (compared without blanks, letter case ignored) is refused.
  QTest::keyClicks(Child<QLineEdit>(&form, "edtCode"), u"L1"_s);
  // " maid " matches the existing Maid once trimmed and compared without case. The save is refused
  // and the form stays open.
  Child<QLineEdit>(&form, "edtName")->setText(u" maid "_s);
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(Messages.takeLast(), u"This staff exists"_s);
  EXPECT_TRUE(form.isVisible());

  Child<QLineEdit>(&form, "edtName")->setText(u" Ana "_s);
  QTest::keyClicks(Child<QLineEdit>(&form, "edtEmail"), u"ana@hotel.example"_s);
  QTest::mouseClick(ok, Qt::LeftButton);
  ASSERT_EQ(form.result(), QDialog::Accepted);
  const TStaff* stored = FrameManager->GetStaffList()->FindByID(staff.ID());
  ASSERT_NE(stored, nullptr);
  // The name is stored trimmed and the department resolved to Laundry's ID. The status stays 0
  // because the box was never ticked.
  EXPECT_EQ(stored->Name(), u"Ana"_s);
  EXPECT_EQ(stored->Code(), u"L1"_s);
  EXPECT_EQ(stored->Department(), u"Laundry"_s);
  EXPECT_EQ(stored->DepartmentID(), Laundry);
  EXPECT_EQ(stored->Email(), u"ana@hotel.example"_s);
  EXPECT_EQ(stored->RoleID(), QString::fromUtf8(kNewStaffRoleID));
  EXPECT_EQ(stored->Status(), 0);
  // The stored password is a current-format digest of the empty string, marked to be chosen at
  // first login. Login with the empty password is refused.
  EXPECT_TRUE(IsCurrentPasswordDigest(stored->Password()));
  EXPECT_TRUE(PasswordMatchesDigest(QString(), stored->Password()));
  EXPECT_TRUE(IsPasswordToBeSet(stored->Password()));  // to be chosen at the first login
  EXPECT_TRUE(FrameManager->Login(u"Ana"_s, u""_s).isEmpty());  // login not allowed yet
}

TEST_F(AdminTest, TheAdministratorKeepsDepartmentRoleAndLogin) {
  TStaff admin;
  // The form edits a copy, so the cached administrator record changes only through the save.
  admin.Assign(*FrameManager->GetStaffList()->FindByID(kAdminID));
  TStaffEditForm form(admin);
  form.show();
  EXPECT_EQ(form.windowTitle(), u"Edit Staff"_s);
  auto* department = Child<QComboBox>(&form, "cbbDepartment");
  auto* role = Child<QComboBox>(&form, "cbbRole");
  auto* status = Child<QCheckBox>(&form, "edtStatus");
  EXPECT_EQ(department->currentText(), u"Front Office"_s);
  EXPECT_EQ(role->currentText(), u"Administrator"_s);
  EXPECT_TRUE(status->isChecked());
  EXPECT_FALSE(status->isEnabled());
  // Read-only lists take neither focus nor the mouse; and whatever they show, the
  // stored department, role and login stay.
  for (QComboBox* list : {department, role}) {
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(list->testAttribute(Qt::WA_TransparentForMouseEvents));
  }
  department->setCurrentText(u"Kitchen"_s);
  role->setCurrentIndex(role->findText(u"Front Desk"_s));
  Child<QLineEdit>(&form, "edtPhone1")->setText(u"555-0100"_s);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  ASSERT_EQ(form.result(), QDialog::Accepted);
  const TStaff* stored = FrameManager->GetStaffList()->FindByID(kAdminID);
  EXPECT_EQ(stored->Phone1(), u"555-0100"_s);
  EXPECT_EQ(stored->DepartmentID(), kFrontOfficeID);
  EXPECT_EQ(stored->RoleID(), QString::fromUtf8(kAdministratorRoleID));
  EXPECT_EQ(stored->Status(), 1);
  EXPECT_EQ(FrameManager->Login(u"Admin"_s, u""_s), u"Admin"_s);
}

TEST_F(AdminTest, AFailedStaffSaveSaysSoAndKeepsWhatWasTyped) {
  TStaff maid;
  // No clerk has logged in here, so the last cached member is Maid, as the assertion confirms.
  maid.Assign(*FrameManager->GetStaffList()->Items(FrameManager->GetStaffList()->Count() - 1));
  ASSERT_EQ(maid.Name(), u"Maid"_s);
  RefuseWrites("Staff");
  TStaffEditForm form(maid);
  form.show();
  Child<QLineEdit>(&form, "edtName")->setText(u"Head Maid"_s);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList{u"The staff member could not be saved, please try again.\n"
                                  "The database refused the change (constraint failed)."_s});
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Child<QLineEdit>(&form, "edtName")->text(), u"Head Maid"_s);
  // The record passed to the form keeps its old name. Only a successful save copies the dialog's
  // fields into it.
  EXPECT_EQ(maid.Name(), u"Maid"_s);
}

// ---------------------------------------------------------------- passwords and login

TEST_F(AdminTest, AResetPasswordLogsInEmpty) {
  LoginAs(AllRights());
  // Item 1 is Cook One. His digest is replaced in SQL and the cache reloaded, so he has a real
  // password before the reset.
  const QString cook = FrameManager->GetStaffList()->Items(1)->ID();
  ASSERT_TRUE(FrameManager->ExecQuery(FormatSQL("Update Staff Set [Password] = %s Where ID = %s",
                                                {QuotedStr(NewPasswordDigest(u"old secret"_s)), QuotedStr(cook)})));
  EXPECT_TRUE(FrameManager->LoadStaffList());
  auto section = OpenSection();
  ClickNode(Tree(section.get()), Node(Tree(section.get()), u"Kitchen"_s));
  ClickRow(Grid(section.get()), u"Cook One"_s);
  // Declining the question leaves "old secret" in place, so logging in with the empty password
  // fails.
  ConfirmAnswer = false;
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnResetPassword"), Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList{u"Are you sure you want to reset the password of this user?"_s});
  EXPECT_TRUE(FrameManager->Login(u"Cook One"_s, u""_s).isEmpty());
  ConfirmAnswer = true;
  Messages.clear();
  // An accepted reset stores a current-format digest and confirms with a second message; the same
  // row stays selected.
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnResetPassword"), Qt::LeftButton);
  EXPECT_EQ(Messages, (QStringList{u"Are you sure you want to reset the password of this user?"_s,
                                   u"The password has been resetted."_s}));
  EXPECT_TRUE(IsCurrentPasswordDigest(Scalar(FormatSQL("Select [Password] From Staff Where ID = %s", {QuotedStr(cook)}))));
  EXPECT_EQ(section->SelectedStaff()->ID(), cook);

  // A reset that cannot be written is not reported as done.
  RefuseWrites("Staff");
  Messages.clear();
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnResetPassword"), Qt::LeftButton);
  EXPECT_EQ(Messages.last(), u"The password could not be reset, it is unchanged. Please try again.\n"
                             "The database refused the change (constraint failed)."_s);
  EXPECT_EQ(FrameManager->Login(u"Cook One"_s, u""_s), u"Cook One"_s);
  EXPECT_TRUE(FrameManager->Login(u"Cook One"_s, u"old secret"_s).isEmpty());
}

// A receptionist who may view reservations and staff and edit staff members edits his
// own record: the role list offers only roles he may give and cannot be changed without
// the right to edit roles; a role whose rights he lost meanwhile is refused on OK.
TEST_F(AdminTest, EditingStaffGivesNoRightBeyondOnesOwn) {
  // Viewer's rights are a subset of the clerk's "1|8|46". Viewer and the clerk's own role are
  // therefore the only roles the dialog should list.
  TRole lesser;
  lesser.SetName(u"Viewer"_s);
  lesser.SetRightStr(u"1"_s);
  ASSERT_TRUE(FrameManager->SaveRole(&lesser));
  const QString self = LoginAs(u"1|8|46"_s);
  // Roles are reloaded because the cache was read before Db.AddStaff made the clerk's role.
  EXPECT_TRUE(FrameManager->LoadRoles());  // his role was made after the cache was read
  const QString name = FrameManager->GetCurrentStaff()->Name();
  const QString ownRole = FrameManager->GetCurrentStaff()->RoleID();
  auto section = OpenSection();
  const auto roles = [](QWidget* dialog) {
    QStringList items;
    auto* list = Child<QComboBox>(dialog, "cbbRole");
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    return items;
  };
  WhenModalOpens(u"StaffEditForm"_s, [&](QWidget* dialog) {
    EXPECT_EQ(roles(dialog), QStringList({u"Viewer"_s, name + u" role"_s}));
    auto* role = Child<QComboBox>(dialog, "cbbRole");
    EXPECT_EQ(role->currentText(), name + u" role"_s);
    // Read-only: a click does not open the list, keys do not move it.
    QTest::mouseClick(role, Qt::LeftButton);
    QTest::keyClick(role, Qt::Key_Up);
    QTest::keyClick(role, Qt::Key_Down);
    EXPECT_EQ(role->currentText(), name + u" role"_s);
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtPhone1"), u"555-0"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  ClickRow(Grid(section.get()), name);
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnEdit"), Qt::LeftButton);
  EXPECT_EQ(Scalar(FormatSQL("Select Phone1 || '/' || RoleID From Staff Where ID = %s", {QuotedStr(self)})),
            u"555-0/"_s + ownRole);

  // With the right to edit roles he may move a new member between roles he holds; the
  // viewer role gains a right at another desk while the dialog is open: refused.
  ASSERT_TRUE(FrameManager->ExecQuery(FormatSQL("Update Role Set RightStr = '1|8|45|46|51' Where ID = %s",
                                                {QuotedStr(ownRole)})));
  ClickRow(Grid(section.get()), u"Admin"_s);  // the buttons follow the rights as they are now
  ClickRow(Grid(section.get()), name);
  WhenModalOpens(u"StaffEditForm"_s, [&](QWidget* dialog) {
    EXPECT_FALSE(roles(dialog).contains(u"Administrator"_s));
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), u"Vera"_s);
    Child<QComboBox>(dialog, "cbbDepartment")->setCurrentText(u"Front Office"_s);
    Child<QComboBox>(dialog, "cbbRole")->setCurrentText(u"Viewer"_s);
    // While the dialog is open, a second connection gives Viewer the set "1|13". 13 is not in the
    // clerk's "1|8|45|46|51", so OK must refuse the chosen role even though the list offered it.
    TConnection other;
    other.Open(Db.FileName());
    other.ExecScript(FormatSQL("Update Role Set RightStr = '1|13' Where ID = %s", {QuotedStr(lesser.ID())}));
    other.Close();
    Messages.clear();
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(Messages, QStringList{u"You cannot give a role that grants rights you do not hold yourself."_s});
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  // Cancelling after the refusal stores nothing, so no row named Vera exists.
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnAdd"), Qt::LeftButton);
  EXPECT_EQ(Scalar(u"Select Count(*) From Staff Where Name = 'Vera'"_s), u"0"_s);
}

// Runs velmora-cli login on the test's data folder.
// The password goes on standard input, as --help asks.
int CliLogin(const QString& folder, const QString& name, QString* output, const QString& password = QString()) {
  QProcess cli;
  cli.start(QStringLiteral(VELMORA_CLI), {u"login"_s, u"--data"_s, folder, name});
  cli.write((password + u"\n"_s).toUtf8());
  cli.closeWriteChannel();
  if (!cli.waitForFinished(60000)) return -1;
  *output = QString::fromUtf8(cli.readAllStandardOutput()) + QString::fromUtf8(cli.readAllStandardError());
  return cli.exitCode();
}

TEST_F(AdminTest, AMemberAddedHereLogsInWithExactlyTheRolesRights) {
  LoginAs(AllRights());
  // A role of reservations and guests only.
  TRole role;
  // The role's rights are "1|3|22". A member added with it must come out of the tool with exactly
  // the decoded form of that string.
  role.SetName(u"Receptionist"_s);
  role.SetRightStr(u"1|3|22"_s);
  ASSERT_TRUE(FrameManager->SaveRole(&role));
  auto section = OpenSection();
  // Rita gets the status box ticked and Rosa does not. Both get exit code 1 at the first
  // command-line login, Rita because her password is still to be chosen.
  for (const bool allowed : {true, false}) {
    const QString name = allowed ? u"Rita"_s : u"Rosa"_s;
    WhenModalOpens(u"StaffEditForm"_s, [&](QWidget* dialog) {
      QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), name);
      Child<QComboBox>(dialog, "cbbDepartment")->setCurrentText(u"Front Office"_s);
      Child<QComboBox>(dialog, "cbbRole")->setCurrentText(u"Receptionist"_s);
      if (allowed) QTest::mouseClick(Child<QCheckBox>(dialog, "edtStatus"), Qt::LeftButton);
      QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    });
    Action(section.get(), "StaffAddAction")->trigger();
    QString output;
    const int status = CliLogin(Db.Folder(), name, &output);
    EXPECT_EQ(status, 1) << output.toStdString();
    if (allowed) {
      // His password is chosen at his first login to the program, then he is in.
      EXPECT_TRUE(output.contains(u"must first choose a password"_s)) << output.toStdString();
      // Rita logs in through the program with the empty password and chooses "Mine 1". The tool
      // then accepts her, with exit code 0, and prints her name and her rights, one per line.
      TFrameManager* admin = FrameManager;
      ASSERT_EQ(admin->Login(name, u""_s), name);
      ASSERT_EQ(admin->ChangePassword(u""_s, u"Mine 1"_s), name);
      ASSERT_EQ(CliLogin(Db.Folder(), name, &output, u"Mine 1"_s), 0) << output.toStdString();
      EXPECT_EQ(output, name + u"\n"_s + DecodeRights(u"1|3|22"_s) + u"\n"_s);
      // "Clerk" plus FStaffCount names the clerk from the start of the test, so the program is
      // left logged in as the desk clerk again.
      ASSERT_FALSE(admin->Login(QStringLiteral("Clerk%1").arg(FStaffCount), u"pw"_s).isEmpty());  // back at the desk
    }
  }
}

// ---------------------------------------------------------------- Spanish


TEST_F(AdminTest, SpanishTranslatesEveryCaptionAndMessage) {
  LoginAs(AllRights());
  TStaff newStaff;
  TStaff maid;
  // Item 3 is Maid: Admin, the two cooks, Maid, then the clerk LoginAs added. Her record is copied
  // so the edit dialog has a real member.
  maid.Assign(*FrameManager->GetStaffList()->FindByID(FrameManager->GetStaffList()->Items(3)->ID()));
  TDepartment newDepartment;
  TDepartment kitchen;
  kitchen.Assign(*FrameManager->GetDepartments()->FindByID(Kitchen));
  // Each screen is built by a factory, so the add and edit forms of both dialogs are created
  // afresh for every language checked.
  const std::vector<TScreenCase> screens = {
      {"AdminSectionForm", [] { return std::make_unique<TAdminSectionForm>(); }},
      {"StaffEditForm (add)", [&] { return std::make_unique<TStaffEditForm>(newStaff); }},
      {"StaffEditForm (edit)", [&] { return std::make_unique<TStaffEditForm>(maid); }},
      {"DepartmentEditForm (add)", [&] { return std::make_unique<TDepartmentEditForm>(newDepartment); }},
      {"DepartmentEditForm (edit)", [&] { return std::make_unique<TDepartmentEditForm>(kitchen); }},
  };
  ExpectBothLanguages(screens);
  // These message captions appear only at run time, so each pair, form and key, is checked for a
  // Spanish text separately from the screens.
  ExpectCaptions({
      {"AdminSectionForm", "DepartmentDelete"}, {"AdminSectionForm", "DepartmentCannotDelete"},
      {"AdminSectionForm", "StaffDelete"},      {"AdminSectionForm", "StaffNotDeleted"},
      {"AdminSectionForm", "ResetPassword"},    {"AdminSectionForm", "ResetSuccess"},
      {"AdminSectionForm", "ResetFail"},        {"AdminSectionForm", "StaffTotal"},       {"DepartmentEditForm", "DepartmentExist"},
      {"DepartmentEditForm", "DepartmentNotSaved"}, {"StaffEditForm", "StaffExist"},
      {"StaffEditForm", "StaffNotSaved"},
  });
  // The language is set globally, so English is restored for the tests that follow.
  SetLanguage(kLangEnglish);
}

// The plain message and question dialogs answer in the clerk's language too.
TEST_F(AdminTest, MessageDialogButtonsFollowTheLanguage) {
  const struct {
    int Lang;
    const char *Close, *OK, *Cancel;
  } cases[] = {{kLangEnglish, "&Close", "&OK", "&Cancel"}, {kLangSpanish, "&Cerrar", "&Aceptar", "&Cancelar"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lang);
    // The dialogs are built after the language is set; their buttons must read the captions of
    // that language, mnemonic ampersand included.
    SetLanguage(c.Lang);
    TInfoDialogForm info(QStringLiteral("Saved."));
    TConfirmDialogForm confirm(QStringLiteral("Delete?"));
    EXPECT_EQ(info.findChild<QPushButton*>(u"btnClose"_s)->text(), QString::fromUtf8(c.Close));
    EXPECT_EQ(confirm.findChild<QPushButton*>(u"btnOK"_s)->text(), QString::fromUtf8(c.OK));
    EXPECT_EQ(confirm.findChild<QPushButton*>(u"btnCancel"_s)->text(), QString::fromUtf8(c.Cancel));
  }
  // English is set back so later tests do not inherit Spanish from the last case.
  SetLanguage(kLangEnglish);
}

}  // namespace
