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

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

const QString kAdminID = QString::fromLatin1(kAdministratorStaffID);
const QString kFrontOfficeID = QString::fromLatin1(kDefaultDepartmentID);




// Makes every later write to a table fail, as a read-only or full disk does.
void RefuseWrites(const char* table) {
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
  void SetUp() override {
    // Members are added by someone who holds the rights their role gives.
    ASSERT_EQ(FrameManager->Login("Admin", ""), "Admin");
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm ? ConfirmAnswer : true;
    });
    Kitchen = AddDepartment("Kitchen");
    Housekeeping = AddDepartment("Housekeeping");
    Laundry = AddDepartment("Laundry");
    AddMember("Cook One", Kitchen);
    AddMember("Cook Two", Kitchen);
    AddMember("Maid", Housekeeping);
  }
  void TearDown() override {
    SetMessageHook({});
    DropUnusedAnswers();
  }

  QString AddDepartment(const QString& name) {
    TDepartment department;
    department.SetName(name);
    EXPECT_TRUE(FrameManager->SaveDepartment(&department));
    EXPECT_TRUE(FrameManager->ReloadDepartments());
    return department.ID();
  }
  QString AddMember(const QString& name, const QString& departmentID, int status = 1) {
    TStaff staff;
    staff.SetName(name);
    staff.SetPassword(LegacyPasswordDigest(QString()));
    staff.SetDepartmentID(departmentID);
    staff.SetDepartment(FrameManager->GetDepartments()->FindByID(departmentID)->Name());
    staff.SetRoleID(QString::fromLatin1(kNewStaffRoleID));
    staff.SetStatus(status);
    EXPECT_TRUE(FrameManager->SaveStaff(&staff));
    return staff.ID();
  }
  // Logs in a new member of Front Office whose role holds rights.
  QString LoginAs(const QString& rights) {
    const QString name = QStringLiteral("Clerk%1").arg(++FStaffCount);
    const QString id = Db.AddStaff(name, "pw", rights);
    EXPECT_TRUE(FrameManager->ExecQuery(FormatSQL("Update Staff Set DepartmentID = %s, Department = 'Front Office' Where ID = %s",
                                      {QuotedStr(kFrontOfficeID), QuotedStr(id)})));
    EXPECT_TRUE(FrameManager->LoadStaffList());
    EXPECT_FALSE(FrameManager->Login(name, "pw").isEmpty());
    return id;
  }

  std::unique_ptr<TAdminSectionForm> OpenSection() {
    auto section = std::make_unique<TAdminSectionForm>();
    section->resize(1000, 600);
    section->show();
    return section;
  }
  static QTreeWidget* Tree(QWidget* section) { return Child<QTreeWidget>(section, "tvDepartment"); }
  static QTableView* Grid(QWidget* section) { return Child<QTableView>(section, "grdData"); }
  static QAction* Action(QWidget* section, const char* name) { return Child<QAction>(section, name); }

  // The tree as the user reads it: the hotel, then "department(count)" per node.
  static QStringList TreeTexts(QTreeWidget* tree) {
    QStringList texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) texts << RtfPlainText((*it)->text(0));
    return texts;
  }
  static QTreeWidgetItem* Node(QTreeWidget* tree, const QString& department) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->data(0, TAdminSectionForm::kNameRole).toString() == department) return *it;
    ADD_FAILURE() << "no node " << department.toStdString();
    return nullptr;
  }
  static void ClickNode(QTreeWidget* tree, QTreeWidgetItem* node) {
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
  }
  static void ClickRow(QTableView* grid, const QString& name) {
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
      const QModelIndex index = grid->model()->index(row, 0);
      if (index.data().toString() != name) continue;
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
      return;
    }
    ADD_FAILURE() << "no row " << name.toStdString();
  }
  static QStringList Names(QTableView* grid) {
    QStringList names;
    for (int row = 0; row < grid->model()->rowCount(); ++row) names << grid->model()->index(row, 0).data().toString();
    return names;
  }

  TTestDatabase Db;
  QStringList Messages;
  bool ConfirmAnswer = true;
  QString Kitchen, Housekeeping, Laundry;
  int FStaffCount = 0;
};

// ---------------------------------------------------------------- store

TEST_F(AdminTest, DepartmentNamesAreUniqueAmongLiveDepartments) {
  const QString gone = AddDepartment("Spa");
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
  for (const auto& c : cases) EXPECT_EQ(FrameManager->IsDepartmentNameTaken(c.ID, c.Name), c.Taken ? TNameCheck::Taken : TNameCheck::Free) << c.Name;
  ASSERT_TRUE(FrameManager->ExecQuery("Drop Table Department"));
  EXPECT_EQ(FrameManager->IsDepartmentNameTaken(QString(), "Anything"), TNameCheck::Failed);  // unanswered: neither taken nor free
}

TEST_F(AdminTest, DeletingADepartmentNeedsItEmptyAndNotTheDefault) {
  EXPECT_FALSE(FrameManager->DeleteDepartment(Kitchen));
  EXPECT_FALSE(FrameManager->DeleteDepartment(kFrontOfficeID));
  EXPECT_EQ(Scalar(FormatSQL("Select IsDelete From Department Where ID = %s", {QuotedStr(kFrontOfficeID)})), "0");
  const QString maid = FrameManager->GetStaffList()->Items(FrameManager->GetStaffList()->Count() - 1)->ID();
  ASSERT_TRUE(FrameManager->DeleteStaff(maid));
  EXPECT_TRUE(FrameManager->DeleteDepartment(Housekeeping));
  EXPECT_TRUE(FrameManager->ReloadDepartments());
  EXPECT_EQ(FrameManager->GetDepartments()->FindByID(Housekeeping), nullptr);
  EXPECT_NE(FrameManager->GetDepartments()->FindByID(Kitchen), nullptr);
}

TEST_F(AdminTest, StaffAreStoredInOneStatementAndTheirPasswordOnlyOnInsert) {
  TStaff staff;
  staff.SetName("O'Neill");
  staff.SetCode("C7");
  staff.SetPassword("first digest");
  staff.SetDepartment("Kitchen");
  staff.SetDepartmentID(Kitchen);
  staff.SetOccupation("Chef");
  staff.SetOccupationID("{OCC}");
  staff.SetPhone1("555-1");
  staff.SetPhone2("555-2");
  staff.SetEmail("o@hotel.example");
  staff.SetRole("Front Desk");
  staff.SetRoleID(QString::fromLatin1(kNewStaffRoleID));
  staff.SetStatus(1);
  ASSERT_TRUE(FrameManager->SaveStaff(&staff));
  ASSERT_EQ(staff.ID().size(), 38);
  const TStaff* cached = FrameManager->GetStaffList()->FindByID(staff.ID());
  ASSERT_NE(cached, nullptr);
  const QString fields[] = {cached->Name(),  cached->Code(),       cached->Password(), cached->Department(),
                            cached->DepartmentID(), cached->Occupation(), cached->OccupationID(), cached->Phone1(),
                            cached->Phone2(), cached->Email(), cached->Role(), cached->RoleID()};
  // A new member chooses his password at his first login.
  const QString expected[] = {"O'Neill", "C7", MarkPasswordToBeSet("first digest"), "Kitchen", Kitchen, "Chef", "{OCC}", "555-1",
                              "555-2", "o@hotel.example", "Front Desk", QString::fromLatin1(kNewStaffRoleID)};
  for (size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(fields[i], expected[i]) << i;
  EXPECT_EQ(cached->Status(), 1);

  // A copy made before a reset must not bring the old digest back when it is saved.
  TStaff copy;
  copy.Assign(*cached);
  ASSERT_TRUE(FrameManager->ResetPassword(staff.ID()));
  copy.SetPhone1("555-9");
  ASSERT_TRUE(FrameManager->SaveStaff(&copy));
  EXPECT_TRUE(IsCurrentPasswordDigest(FrameManager->GetStaffList()->FindByID(staff.ID())->Password()));
  EXPECT_EQ(FrameManager->GetStaffList()->FindByID(staff.ID())->Phone1(), "555-9");

  EXPECT_EQ(FrameManager->IsStaffNameTaken(QString(), "o'neill"), TNameCheck::Taken);
  EXPECT_EQ(FrameManager->IsStaffNameTaken(staff.ID(), "O'Neill"), TNameCheck::Free);
  EXPECT_FALSE(FrameManager->DeleteStaff(kAdminID));
  EXPECT_NE(FrameManager->GetStaffList()->FindByID(kAdminID), nullptr);

  RefuseWrites("Staff");
  copy.SetPhone1("lost");
  EXPECT_FALSE(FrameManager->SaveStaff(&copy));
  TStaff fresh;
  fresh.SetName("Nobody");
  EXPECT_FALSE(FrameManager->SaveStaff(&fresh));
  EXPECT_FALSE(FrameManager->DeleteStaff(staff.ID()));
  EXPECT_EQ(FrameManager->GetStaffList()->FindByID(staff.ID())->Phone1(), "555-9");
}

// ---------------------------------------------------------------- section

TEST_F(AdminTest, TreeCountsFollowAdditionsAndDeletions) {
  LoginAs(AllRights());
  auto section = OpenSection();
  QTreeWidget* tree = Tree(section.get());
  EXPECT_EQ(TreeTexts(tree), (QStringList{"My Hotel", "Front Office(2)", "Kitchen(2)", "Housekeeping(1)", "Laundry(0)"}));

  // Clicking a department lists its staff; the root lists everyone.
  ClickNode(tree, Node(tree, "Kitchen"));
  EXPECT_EQ(Names(Grid(section.get())), (QStringList{"Cook One", "Cook Two"}));
  EXPECT_EQ(GridFooter(Grid(section.get()))->ItemText("colName"), "2 Record(s)");

  WhenModalOpens("StaffEditForm", [](QWidget* dialog) {
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), "Cook Three");
    Child<QComboBox>(dialog, "cbbDepartment")->setCurrentText("Kitchen");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnAdd"), Qt::LeftButton);
  EXPECT_EQ(TreeTexts(tree)[2], "Kitchen(3)");
  EXPECT_EQ(Names(Grid(section.get())), (QStringList{"Cook One", "Cook Two", "Cook Three"}));
  ASSERT_NE(section->SelectedStaff(), nullptr);
  EXPECT_EQ(section->SelectedStaff()->Name(), "Cook Three");

  ClickRow(Grid(section.get()), "Cook One");
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnDelete"), Qt::LeftButton);
  EXPECT_EQ(Messages.takeLast(), "Are you sure you want to delete this user?");
  EXPECT_EQ(TreeTexts(tree)[2], "Kitchen(2)");
  EXPECT_EQ(Names(Grid(section.get())), (QStringList{"Cook Two", "Cook Three"}));

  ClickNode(tree, tree->topLevelItem(0));
  EXPECT_EQ(Grid(section.get())->model()->rowCount(), FrameManager->GetStaffList()->Count());
}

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
      {"search only", "8", "Maid", false, false, false, false, false},
      {"delete and reset only", "8|47|48", "Maid", false, false, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    LoginAs(c.Rights);
    const QString self = FrameManager->GetCurrentStaff()->Name();
    auto section = OpenSection();
    ClickRow(Grid(section.get()), QString::fromLatin1(c.Row) == "self" ? self : QString::fromLatin1(c.Row));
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
  const QModelIndex first = Grid(section.get())->model()->index(0, 0);
  bool opened = false;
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
  const QString emptied = AddDepartment("Spa");
  const QString spaMember = AddMember("Masseur", emptied);
  ASSERT_TRUE(FrameManager->DeleteStaff(spaMember));
  const struct {
    const char* Name;
    QString Rights;
    const char* Node;  // empty: the root
    bool AddShown, AddEnabled, EditEnabled, DeleteEnabled;
  } cases[] = {
      {"root", AllRights(), "", true, true, false, false},
      {"root without the right", "8", "", true, false, false, false},
      {"default department", AllRights(), "Front Office", false, false, true, false},
      {"used department", AllRights(), "Kitchen", false, false, true, false},
      {"emptied department", AllRights(), "Spa", false, false, true, true},
      {"never used department", AllRights(), "Laundry", false, false, true, true},
      {"emptied, without the right", "8|43", "Spa", false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    LoginAs(c.Rights);
    auto section = OpenSection();
    QTreeWidget* tree = Tree(section.get());
    QTreeWidgetItem* node = *c.Node ? Node(tree, c.Node) : tree->topLevelItem(0);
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

  section->PrepareTreeMenu(tree->visualItemRect(tree->topLevelItem(0)).center());
  WhenModalOpens("DepartmentEditForm", [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Add Department");
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), "  Garden ");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Action(section.get(), "DepartmentAddAction")->trigger();
  EXPECT_EQ(TreeTexts(tree).last(), "Garden(0)");
  EXPECT_EQ(Scalar("Select Count(*) From Department Where Name = 'Garden' And IsDelete = 0"), "1");

  // Renaming leaves the copies in staff rows; the staff dialog shows the new name.
  section->PrepareTreeMenu(tree->visualItemRect(Node(tree, "Kitchen")).center());
  WhenModalOpens("DepartmentEditForm", [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Edit Department");
    auto* name = Child<QLineEdit>(dialog, "edtName");
    EXPECT_EQ(name->text(), "Kitchen");
    name->setText("Cuisine");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Action(section.get(), "DepartmentEditAction")->trigger();
  EXPECT_EQ(TreeTexts(tree)[2], "Cuisine(2)");
  EXPECT_EQ(tree->currentItem(), Node(tree, "Cuisine"));
  EXPECT_EQ(Scalar("Select Count(*) From Staff Where Department = 'Kitchen'"), "2");
  ClickRow(Grid(section.get()), "Cook One");
  WhenModalOpens("StaffEditForm", [](QWidget* dialog) {
    EXPECT_EQ(Child<QComboBox>(dialog, "cbbDepartment")->currentText(), "Cuisine");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  Action(section.get(), "StaffEditAction")->trigger();

  // A used department stays, and says why; an empty one goes.
  section->PrepareTreeMenu(tree->visualItemRect(Node(tree, "Cuisine")).center());
  Action(section.get(), "DepartmentDeleteAction")->trigger();  // disabled: nothing asked
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_TRUE(FrameManager->ExecQuery("Update Staff Set DepartmentID = '' Where Name Like 'Cook%'"));
  EXPECT_TRUE(FrameManager->LoadStaffList());
  section->BuildTree();  // counts as they are now; the menu checks them
  section->PrepareTreeMenu(tree->visualItemRect(Node(tree, "Garden")).center());
  ConfirmAnswer = false;
  Action(section.get(), "DepartmentDeleteAction")->trigger();
  EXPECT_EQ(Messages.takeLast(), "Are you sure you want to delete this department?");
  EXPECT_EQ(TreeTexts(tree).last(), "Garden(0)");
  ConfirmAnswer = true;
  Action(section.get(), "DepartmentDeleteAction")->trigger();
  EXPECT_FALSE(TreeTexts(tree).contains("Garden(0)"));
  EXPECT_TRUE(Messages.filter("can't be deleted").isEmpty());
}

// An empty department whose delete cannot be stored is not "already used": the user
// hears that it was not deleted and why, and the tree still shows it.
TEST_F(AdminTest, ADepartmentDeleteUnderAnotherProgramsLockSaysWhy) {
  LoginAs(AllRights());
  auto section = OpenSection();
  QTreeWidget* tree = Tree(section.get());
  section->PrepareTreeMenu(tree->visualItemRect(tree->topLevelItem(0)).center());
  WhenModalOpens("DepartmentEditForm", [](QWidget* dialog) {
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), "Garden");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Action(section.get(), "DepartmentAddAction")->trigger();
  ASSERT_EQ(TreeTexts(tree).last(), "Garden(0)");
  section->PrepareTreeMenu(tree->visualItemRect(Node(tree, "Garden")).center());
  TConnection::SetBusyTimeout(200);
  TConnection other;
  other.Open(Db.FileName());
  other.ExecScript("BEGIN IMMEDIATE");
  Messages.clear();
  Action(section.get(), "DepartmentDeleteAction")->trigger();
  other.ExecScript("ROLLBACK");
  TConnection::SetBusyTimeout(TConnection::kBusyTimeoutMs);
  EXPECT_EQ(Messages, QStringList({"Are you sure you want to delete this department?",
                                   "The department could not be deleted; it is kept.\n"
                                   "Another program is writing to the database. Wait until it has finished, then "
                                   "try again."}));
  EXPECT_EQ(TreeTexts(tree).last(), "Garden(0)");
  EXPECT_EQ(Scalar("Select Count(*) From Department Where Name = 'Garden' And IsDelete = 0"), "1");
}

TEST_F(AdminTest, TheNoteFollowsTheClickedRow) {
  LoginAs(AllRights());
  const QString one = FrameManager->GetStaffList()->Items(1)->ID();
  ASSERT_TRUE(FrameManager->SaveStaffDescription(one, "note of one"));
  auto section = OpenSection();
  ClickNode(Tree(section.get()), Node(Tree(section.get()), "Kitchen"));
  auto* note = Child<QPlainTextEdit>(section.get(), "memDescription");
  ClickRow(Grid(section.get()), "Cook One");
  EXPECT_EQ(note->toPlainText(), "note of one");
  ClickRow(Grid(section.get()), "Cook Two");
  EXPECT_EQ(note->toPlainText(), "");
  WhenModalOpens("DescriptionEditForm", [](QWidget* dialog) {
    QTest::keyClicks(Child<QPlainTextEdit>(dialog, "memDescription"), "allergic to nuts");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnDescriptionEdit"), Qt::LeftButton);
  EXPECT_EQ(note->toPlainText(), "allergic to nuts");
  EXPECT_EQ(FrameManager->GetStaffDescription(one), "note of one");
  EXPECT_EQ(FrameManager->GetStaffDescription(section->SelectedStaff()->ID()), "allergic to nuts");
  QTest::keyClick(Grid(section.get()), Qt::Key_Up);
  EXPECT_EQ(note->toPlainText(), "note of one");

  // A note that cannot be stored keeps the dialog open with what was typed.
  RefuseWrites("StaffDescription");
  WhenModalOpens("DescriptionEditForm", [this](QWidget* dialog) {
    Child<QPlainTextEdit>(dialog, "memDescription")->setPlainText("typed");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(Messages.takeLast(), "The note could not be saved, please try again.\n"
                                   "The database refused the change (constraint failed).");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, "memDescription")->toPlainText(), "typed");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnDescriptionEdit"), Qt::LeftButton);
  EXPECT_EQ(note->toPlainText(), "note of one");
  EXPECT_EQ(FrameManager->GetStaffDescription(one), "note of one");
}

// ---------------------------------------------------------------- dialogs

TEST_F(AdminTest, DepartmentDialogOKRulesAndNames) {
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
    QTest::keyClicks(Child<QLineEdit>(&form, "edtName"), c.Typed);
    auto* ok = Child<QPushButton>(&form, "btnOK");
    EXPECT_EQ(ok->isEnabled(), c.Enabled);
    if (!c.Enabled) continue;
    QTest::mouseClick(ok, Qt::LeftButton);
    if (c.Message) {
      EXPECT_EQ(Messages, QStringList{c.Message});
      EXPECT_TRUE(form.isVisible());
      EXPECT_TRUE(department.ID().isEmpty());
    } else {
      EXPECT_EQ(form.result(), QDialog::Accepted);
      EXPECT_EQ(Scalar(FormatSQL("Select Name From Department Where ID = %s", {QuotedStr(department.ID())})), c.Stored);
    }
  }
  // A failed save says so, stays open with the text, and leaves the record new.
  RefuseWrites("Department");
  TDepartment department;
  TDepartmentEditForm form(department);
  form.show();
  QTest::keyClicks(Child<QLineEdit>(&form, "edtName"), "Pool");
  Messages.clear();
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList{"The department could not be saved, please try again.\n"
                                  "The database refused the change (constraint failed)."});
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Child<QLineEdit>(&form, "edtName")->text(), "Pool");
  EXPECT_TRUE(department.ID().isEmpty());
}

TEST_F(AdminTest, StaffDialogStartsANewMemberLockedOutWithTheEmptyPassword) {
  TStaff staff;
  TStaffEditForm form(staff);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Add Staff");
  auto* ok = Child<QPushButton>(&form, "btnOK");
  auto* department = Child<QComboBox>(&form, "cbbDepartment");
  EXPECT_EQ(department->currentIndex(), -1);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbRole")->currentText(),
            FrameManager->GetRoles()->FindByID(kNewStaffRoleID)->Name());
  EXPECT_FALSE(Child<QCheckBox>(&form, "edtStatus")->isChecked());
  EXPECT_TRUE(Child<QLabel>(&form, "lblName")->font().bold());
  EXPECT_TRUE(Child<QLabel>(&form, "lblDepartment")->font().bold());
  EXPECT_FALSE(Child<QLabel>(&form, "lblCode")->font().bold());

  // OK needs a name that is not blank and a department.
  EXPECT_FALSE(ok->isEnabled());
  QTest::keyClicks(Child<QLineEdit>(&form, "edtName"), "  ");
  department->setCurrentText("Laundry");
  EXPECT_FALSE(ok->isEnabled());
  QTest::keyClicks(Child<QLineEdit>(&form, "edtName"), "Ana ");
  EXPECT_TRUE(ok->isEnabled());
  department->setCurrentIndex(-1);
  EXPECT_FALSE(ok->isEnabled());
  department->setCurrentText("Laundry");

  // A taken name (compared without blanks, letter case ignored) is refused.
  QTest::keyClicks(Child<QLineEdit>(&form, "edtCode"), "L1");
  Child<QLineEdit>(&form, "edtName")->setText(" maid ");
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(Messages.takeLast(), "This staff exists");
  EXPECT_TRUE(form.isVisible());

  Child<QLineEdit>(&form, "edtName")->setText(" Ana ");
  QTest::keyClicks(Child<QLineEdit>(&form, "edtEmail"), "ana@hotel.example");
  QTest::mouseClick(ok, Qt::LeftButton);
  ASSERT_EQ(form.result(), QDialog::Accepted);
  const TStaff* stored = FrameManager->GetStaffList()->FindByID(staff.ID());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Name(), "Ana");
  EXPECT_EQ(stored->Code(), "L1");
  EXPECT_EQ(stored->Department(), "Laundry");
  EXPECT_EQ(stored->DepartmentID(), Laundry);
  EXPECT_EQ(stored->Email(), "ana@hotel.example");
  EXPECT_EQ(stored->RoleID(), kNewStaffRoleID);
  EXPECT_EQ(stored->Status(), 0);
  EXPECT_TRUE(IsCurrentPasswordDigest(stored->Password()));
  EXPECT_TRUE(PasswordMatchesDigest(QString(), stored->Password()));
  EXPECT_TRUE(IsPasswordToBeSet(stored->Password()));  // to be chosen at the first login
  EXPECT_TRUE(FrameManager->Login("Ana", "").isEmpty());  // login not allowed yet
}

TEST_F(AdminTest, TheAdministratorKeepsDepartmentRoleAndLogin) {
  TStaff admin;
  admin.Assign(*FrameManager->GetStaffList()->FindByID(kAdminID));
  TStaffEditForm form(admin);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Edit Staff");
  auto* department = Child<QComboBox>(&form, "cbbDepartment");
  auto* role = Child<QComboBox>(&form, "cbbRole");
  auto* status = Child<QCheckBox>(&form, "edtStatus");
  EXPECT_EQ(department->currentText(), "Front Office");
  EXPECT_EQ(role->currentText(), "Administrator");
  EXPECT_TRUE(status->isChecked());
  EXPECT_FALSE(status->isEnabled());
  // Read-only lists take neither focus nor the mouse; and whatever they show, the
  // stored department, role and login stay.
  for (QComboBox* list : {department, role}) {
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(list->testAttribute(Qt::WA_TransparentForMouseEvents));
  }
  department->setCurrentText("Kitchen");
  role->setCurrentIndex(role->findText("Front Desk"));
  Child<QLineEdit>(&form, "edtPhone1")->setText("555-0100");
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  ASSERT_EQ(form.result(), QDialog::Accepted);
  const TStaff* stored = FrameManager->GetStaffList()->FindByID(kAdminID);
  EXPECT_EQ(stored->Phone1(), "555-0100");
  EXPECT_EQ(stored->DepartmentID(), kFrontOfficeID);
  EXPECT_EQ(stored->RoleID(), kAdministratorRoleID);
  EXPECT_EQ(stored->Status(), 1);
  EXPECT_EQ(FrameManager->Login("Admin", ""), "Admin");
}

TEST_F(AdminTest, AFailedStaffSaveSaysSoAndKeepsWhatWasTyped) {
  TStaff maid;
  maid.Assign(*FrameManager->GetStaffList()->Items(FrameManager->GetStaffList()->Count() - 1));
  ASSERT_EQ(maid.Name(), "Maid");
  RefuseWrites("Staff");
  TStaffEditForm form(maid);
  form.show();
  Child<QLineEdit>(&form, "edtName")->setText("Head Maid");
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList{"The staff member could not be saved, please try again.\n"
                                  "The database refused the change (constraint failed)."});
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Child<QLineEdit>(&form, "edtName")->text(), "Head Maid");
  EXPECT_EQ(maid.Name(), "Maid");
}

// ---------------------------------------------------------------- passwords and login

TEST_F(AdminTest, AResetPasswordLogsInEmpty) {
  LoginAs(AllRights());
  const QString cook = FrameManager->GetStaffList()->Items(1)->ID();
  ASSERT_TRUE(FrameManager->ExecQuery(FormatSQL("Update Staff Set [Password] = %s Where ID = %s",
                                                {QuotedStr(NewPasswordDigest("old secret")), QuotedStr(cook)})));
  EXPECT_TRUE(FrameManager->LoadStaffList());
  auto section = OpenSection();
  ClickNode(Tree(section.get()), Node(Tree(section.get()), "Kitchen"));
  ClickRow(Grid(section.get()), "Cook One");
  ConfirmAnswer = false;
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnResetPassword"), Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList{"Are you sure you want to reset the password of this user?"});
  EXPECT_TRUE(FrameManager->Login("Cook One", "").isEmpty());
  ConfirmAnswer = true;
  Messages.clear();
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnResetPassword"), Qt::LeftButton);
  EXPECT_EQ(Messages, (QStringList{"Are you sure you want to reset the password of this user?",
                                   "The password has been resetted."}));
  EXPECT_TRUE(IsCurrentPasswordDigest(Scalar(FormatSQL("Select [Password] From Staff Where ID = %s", {QuotedStr(cook)}))));
  EXPECT_EQ(section->SelectedStaff()->ID(), cook);

  // A reset that cannot be written is not reported as done.
  RefuseWrites("Staff");
  Messages.clear();
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnResetPassword"), Qt::LeftButton);
  EXPECT_EQ(Messages.last(), "The password could not be reset, it is unchanged. Please try again.\n"
                             "The database refused the change (constraint failed).");
  EXPECT_EQ(FrameManager->Login("Cook One", ""), "Cook One");
  EXPECT_TRUE(FrameManager->Login("Cook One", "old secret").isEmpty());
}

// A receptionist who may view reservations and staff and edit staff members edits his
// own record: the role list offers only roles he may give and cannot be changed without
// the right to edit roles; a role whose rights he lost meanwhile is refused on OK.
TEST_F(AdminTest, EditingStaffGivesNoRightBeyondOnesOwn) {
  TRole lesser;
  lesser.SetName("Viewer");
  lesser.SetRightStr("1");
  ASSERT_TRUE(FrameManager->SaveRole(&lesser));
  const QString self = LoginAs("1|8|46");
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
  WhenModalOpens("StaffEditForm", [&](QWidget* dialog) {
    EXPECT_EQ(roles(dialog), QStringList({"Viewer", name + " role"}));
    auto* role = Child<QComboBox>(dialog, "cbbRole");
    EXPECT_EQ(role->currentText(), name + " role");
    // Read-only: a click does not open the list, keys do not move it.
    QTest::mouseClick(role, Qt::LeftButton);
    QTest::keyClick(role, Qt::Key_Up);
    QTest::keyClick(role, Qt::Key_Down);
    EXPECT_EQ(role->currentText(), name + " role");
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtPhone1"), "555-0");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  ClickRow(Grid(section.get()), name);
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnEdit"), Qt::LeftButton);
  EXPECT_EQ(Scalar(FormatSQL("Select Phone1 || '/' || RoleID From Staff Where ID = %s", {QuotedStr(self)})),
            "555-0/" + ownRole);

  // With the right to edit roles he may move a new member between roles he holds; the
  // viewer role gains a right at another desk while the dialog is open: refused.
  ASSERT_TRUE(FrameManager->ExecQuery(FormatSQL("Update Role Set RightStr = '1|8|45|46|51' Where ID = %s",
                                                {QuotedStr(ownRole)})));
  ClickRow(Grid(section.get()), "Admin");  // the buttons follow the rights as they are now
  ClickRow(Grid(section.get()), name);
  WhenModalOpens("StaffEditForm", [&](QWidget* dialog) {
    EXPECT_FALSE(roles(dialog).contains("Administrator"));
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), "Vera");
    Child<QComboBox>(dialog, "cbbDepartment")->setCurrentText("Front Office");
    Child<QComboBox>(dialog, "cbbRole")->setCurrentText("Viewer");
    TConnection other;
    other.Open(Db.FileName());
    other.ExecScript(FormatSQL("Update Role Set RightStr = '1|13' Where ID = %s", {QuotedStr(lesser.ID())}));
    other.Close();
    Messages.clear();
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(Messages, QStringList{"You cannot give a role that grants rights you do not hold yourself."});
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(section.get(), "btnAdd"), Qt::LeftButton);
  EXPECT_EQ(Scalar("Select Count(*) From Staff Where Name = 'Vera'"), "0");
}

// Runs velmora-cli login on the test's data folder.
// The password goes on standard input, as --help asks.
int CliLogin(const QString& folder, const QString& name, QString* output, const QString& password = QString()) {
  QProcess cli;
  cli.start(QStringLiteral(VELMORA_CLI), {"login", "--data", folder, name});
  cli.write((password + "\n").toUtf8());
  cli.closeWriteChannel();
  if (!cli.waitForFinished(60000)) return -1;
  *output = QString::fromUtf8(cli.readAllStandardOutput()) + QString::fromUtf8(cli.readAllStandardError());
  return cli.exitCode();
}

TEST_F(AdminTest, AMemberAddedHereLogsInWithExactlyTheRolesRights) {
  LoginAs(AllRights());
  // A role of reservations and guests only.
  TRole role;
  role.SetName("Receptionist");
  role.SetRightStr("1|3|22");
  ASSERT_TRUE(FrameManager->SaveRole(&role));
  auto section = OpenSection();
  for (const bool allowed : {true, false}) {
    const QString name = allowed ? "Rita" : "Rosa";
    WhenModalOpens("StaffEditForm", [&](QWidget* dialog) {
      QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), name);
      Child<QComboBox>(dialog, "cbbDepartment")->setCurrentText("Front Office");
      Child<QComboBox>(dialog, "cbbRole")->setCurrentText("Receptionist");
      if (allowed) QTest::mouseClick(Child<QCheckBox>(dialog, "edtStatus"), Qt::LeftButton);
      QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    });
    Action(section.get(), "StaffAddAction")->trigger();
    QString output;
    const int status = CliLogin(Db.Folder(), name, &output);
    EXPECT_EQ(status, 1) << output.toStdString();
    if (allowed) {
      // His password is chosen at his first login to the program, then he is in.
      EXPECT_TRUE(output.contains("must first choose a password")) << output.toStdString();
      TFrameManager* admin = FrameManager;
      ASSERT_EQ(admin->Login(name, ""), name);
      ASSERT_EQ(admin->ChangePassword("", "Mine 1"), name);
      ASSERT_EQ(CliLogin(Db.Folder(), name, &output, "Mine 1"), 0) << output.toStdString();
      EXPECT_EQ(output, name + "\n" + DecodeRights("1|3|22") + "\n");
      ASSERT_FALSE(admin->Login(QStringLiteral("Clerk%1").arg(FStaffCount), "pw").isEmpty());  // back at the desk
    }
  }
}

// ---------------------------------------------------------------- Spanish


TEST_F(AdminTest, SpanishTranslatesEveryCaptionAndMessage) {
  LoginAs(AllRights());
  TStaff newStaff;
  TStaff maid;
  maid.Assign(*FrameManager->GetStaffList()->FindByID(FrameManager->GetStaffList()->Items(3)->ID()));
  TDepartment newDepartment;
  TDepartment kitchen;
  kitchen.Assign(*FrameManager->GetDepartments()->FindByID(Kitchen));
  const std::vector<TScreenCase> screens = {
      {"AdminSectionForm", [] { return std::make_unique<TAdminSectionForm>(); }},
      {"StaffEditForm (add)", [&] { return std::make_unique<TStaffEditForm>(newStaff); }},
      {"StaffEditForm (edit)", [&] { return std::make_unique<TStaffEditForm>(maid); }},
      {"DepartmentEditForm (add)", [&] { return std::make_unique<TDepartmentEditForm>(newDepartment); }},
      {"DepartmentEditForm (edit)", [&] { return std::make_unique<TDepartmentEditForm>(kitchen); }},
  };
  ExpectBothLanguages(screens);
  ExpectCaptions({
      {"AdminSectionForm", "DepartmentDelete"}, {"AdminSectionForm", "DepartmentCannotDelete"},
      {"AdminSectionForm", "StaffDelete"},      {"AdminSectionForm", "StaffNotDeleted"},
      {"AdminSectionForm", "ResetPassword"},    {"AdminSectionForm", "ResetSuccess"},
      {"AdminSectionForm", "ResetFail"},        {"AdminSectionForm", "StaffTotal"},       {"DepartmentEditForm", "DepartmentExist"},
      {"DepartmentEditForm", "DepartmentNotSaved"}, {"StaffEditForm", "StaffExist"},
      {"StaffEditForm", "StaffNotSaved"},
  });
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
    SetLanguage(c.Lang);
    TInfoDialogForm info(QStringLiteral("Saved."));
    TConfirmDialogForm confirm(QStringLiteral("Delete?"));
    EXPECT_EQ(info.findChild<QPushButton*>("btnClose")->text(), c.Close);
    EXPECT_EQ(confirm.findChild<QPushButton*>("btnOK")->text(), c.OK);
    EXPECT_EQ(confirm.findChild<QPushButton*>("btnCancel")->text(), c.Cancel);
  }
  SetLanguage(kLangEnglish);
}

}  // namespace
