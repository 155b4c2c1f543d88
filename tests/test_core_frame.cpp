// The frame manager on a delivered database: caches, settings, captions and login.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/RightUtils.h"
#include "data/engine/MainDM.h"
#include "data/PasswordUtils.h"
#include "data/SQLUtils.h"
#include "tests/TestDatabase.h"

namespace {
const char* const kAdminID = "{AE4510FE-10A1-11DF-BC0D-91E1B6EC7A9D}";
const char* const kAdminRoleID = "{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}";

int Count(TFrameManager* fm, const QString& sql) {
  EXPECT_TRUE(fm->OpenQuery(sql));
  return fm->MainQuery()->RecordCount();
}

QString StoredPassword(TFrameManager* fm, const QString& id) {
  EXPECT_TRUE(fm->OpenQuery(FormatSQL("Select [Password] From Staff Where ID = %s", {QuotedStr(id)})));
  fm->MainQuery()->First();
  return fm->MainQuery()->FieldByName("Password").AsString();
}

// Makes every later write to Staff fail, as a read-only database does.
void RefuseStaffWrites(TFrameManager* fm) {
  ASSERT_TRUE(fm->ExecQuery("Create Trigger ReadOnlyStaff Before Update On Staff "
                            "Begin Select Raise(Abort, 'attempt to write a readonly database'); End"));
}
}  // namespace

TEST(FrameManager, DeliveredDatabaseFillsTheCaches) {
  TTestDatabase db;
  auto* fm = db.Manager();
  ASSERT_NE(fm->GetStaffList()->FindByID(kAdminID), nullptr);
  EXPECT_EQ(fm->GetStaffList()->FindByID(kAdminID)->Name(), "Admin");
  EXPECT_NE(fm->GetDepartments()->FindByID(kDefaultDepartmentID), nullptr);
  ASSERT_NE(fm->GetRoles()->FindByID(kAdminRoleID), nullptr);
  EXPECT_NE(fm->GetRoles()->FindByID("{E4F752A1-5D35-46A3-8299-3CE91229A66A}"), nullptr);
  EXPECT_EQ(Count(fm, "Select ID From [Right]"), kRightCount);
  EXPECT_EQ(fm->MoneyFormat(), "$,0.00;$-,0.00");
  EXPECT_EQ(fm->LookupTypeName(9), "Room Rate Type");
  EXPECT_EQ(fm->GetCompanyName(), "My Hotel");
  // Every delivered right belongs to a delivered section.
  EXPECT_EQ(Count(fm, "Select R.ID From [Right] R, [Section] S Where R.SectionID = S.ID"), kRightCount);
}

TEST(FrameManager, SoftDeletedRowsLeaveTheCachesAtReload) {
  TTestDatabase db;
  auto* fm = db.Manager();
  const QString id = db.AddStaff("Temp", "pw", "1");
  EXPECT_TRUE(fm->LoadStaffList());
  ASSERT_NE(fm->GetStaffList()->FindByID(id), nullptr);
  EXPECT_TRUE(fm->ExecQuery(FormatSQL("Update Staff Set IsDelete = 1 Where ID = %s", {QuotedStr(id)})));
  EXPECT_TRUE(fm->LoadStaffList());
  EXPECT_EQ(fm->GetStaffList()->FindByID(id), nullptr);
}

TEST(FrameManager, DepartmentLookupsAreExact) {
  TTestDatabase db;
  auto* fm = db.Manager();
  EXPECT_TRUE(fm->ExecQuery("Insert Into Department(ID, Name, IsDelete) Values('{D1}', 'Kitchen', 0)"));
  EXPECT_TRUE(fm->ExecQuery("Insert Into Department(ID, Name, IsDelete) Values('{D2}', 'KITCHEN', 0)"));
  EXPECT_TRUE(fm->ReloadDepartments());
  EXPECT_EQ(fm->GetDepartments()->FindByName("Kitchen")->ID(), "{D1}");
  EXPECT_EQ(fm->GetDepartments()->FindByName("KITCHEN")->ID(), "{D2}");
  EXPECT_EQ(fm->GetDepartments()->FindByID(""), nullptr);
}

TEST(Settings, SavingTwiceKeepsOneRow) {
  TTestDatabase db;
  auto* fm = db.Manager();
  fm->SetConfigStr("Company", "Name", "Hotel Miramar");
  ASSERT_TRUE(fm->SaveSysConfigSection("Company"));
  fm->SetConfigStr("Company", "Name", "Hotel Miramar II");
  ASSERT_TRUE(fm->SaveSysConfigSection("Company"));
  EXPECT_EQ(Count(fm, "Select ID From SysConfig Where [Section] = 'Company' And Ident = 'Name'"), 1);
  EXPECT_TRUE(fm->LoadSysConfig());
  EXPECT_EQ(fm->GetConfigStr("Company", "Name", ""), "Hotel Miramar II");
  EXPECT_EQ(fm->GetCompanyName(), "Hotel Miramar II");
}

TEST(Settings, ReadingRules) {
  TTestDatabase db;
  auto* fm = db.Manager();
  EXPECT_EQ(fm->GetConfigInt("Config", "Missing", 7), 7);
  fm->SetConfigStr("Config", "ReservationCode", "two");
  EXPECT_EQ(fm->GetConfigInt("Config", "ReservationCode", 1), 0);  // stored non-number reads 0
  EXPECT_EQ(fm->GetConfigStr("config", "ReservationCode", "d"), "d");  // exact letter case
  fm->SetConfigStr("Company", "Name", "");
  EXPECT_EQ(fm->GetCompanyName(), "My Hotel");
}

TEST(Captions, TranslationsFollowTheLanguageSetting) {
  TTestDatabase db;
  auto* fm = db.Manager();
  EXPECT_TRUE(fm->ExecQuery("Insert Into SysCaption(LangIndex, SectionName, CaptionName, Value) Values(2, 'TestForm', 'btnX', 'first')"));
  EXPECT_TRUE(fm->ExecQuery("Insert Into SysCaption(LangIndex, SectionName, CaptionName, Value) Values(2, 'TestForm', 'btnX', 'second')"));
  EXPECT_TRUE(fm->ExecQuery("Insert Into SysCaption(LangIndex, SectionName, CaptionName, Value) Values(2, 'TestForm', 'lblEmpty', '')"));
  EXPECT_TRUE(fm->ReloadCaptions());
  EXPECT_EQ(fm->GetCaption("TestForm", "btnX", "English"), "English");  // language 1 has no rows
  fm->SetConfigInt("Config", "LangIndex", 2);
  EXPECT_TRUE(fm->ReloadCaptions());
  EXPECT_EQ(fm->GetCaption("TestForm", "btnX", "English"), "second");  // the later row wins
  EXPECT_EQ(fm->GetCaption("TestForm", "lblEmpty", "Default"), "");
  EXPECT_EQ(fm->GetCaption("testform", "btnX", "English"), "English");
  EXPECT_EQ(fm->GetCaption("TestForm", "BTNX", "English"), "English");
  EXPECT_NE(fm->LookupTypeName(2), "Credit Card Type");  // delivered Spanish name
  EXPECT_NE(fm->GetCaption("Period", "Last month", "Last month"), "Last month");
}

TEST(Login, Cases) {
  TTestDatabase db;
  db.AddStaff("Clerk", "Secret", "1|x||999|2");
  db.AddStaff("Sleeper", "pw", "1", /*status*/ 0);
  db.AddStaff("Gone", "pw", "1", 1, /*isDelete*/ 1);
  // Two live members of one name: only a database from before names were kept
  // unique can hold them.
  ASSERT_TRUE(db.Manager()->ExecQuery("Drop Index UX_Staff_LiveName"));
  db.AddStaff("Twin", "pw", "1");
  db.AddStaff("Twin", "pw", "2");
  db.AddStaff("O'Brien", "it's", "3");
  const struct { const char* name; const char* password; bool ok; } cases[] = {
      {"Admin", "", true},       {"admin", "", true},       {"Admin", "x", false},
      {"Clerk", "Secret", true}, {"Clerk", "secret", false}, {"CLERK", "Secret", true},
      {"Sleeper", "pw", false},  {"Gone", "pw", false},      {"Twin", "pw", false},
      {"O'Brien", "it's", true}, {"", "", false},            {"Nobody", "", false},
  };
  for (const auto& c : cases) {
    TFrameManager* fm = db.Manager();
    EXPECT_EQ(!fm->Login(c.name, c.password).isEmpty(), c.ok) << c.name << "/" << c.password;
  }
}

TEST(Login, RightsComeFromTheRole) {
  TTestDatabase db;
  auto* fm = db.Manager();
  db.AddStaff("Clerk", "Secret", "1|x||999|2");
  ASSERT_EQ(fm->Login("Clerk", "Secret"), "Clerk");
  EXPECT_EQ(fm->GetCurrentStaff()->Name(), "Clerk");
  EXPECT_EQ(fm->RightsText(), "ReservationSectionForm.SearchAction;RoomSearchCenterSectionForm.SearchAction;");
  EXPECT_TRUE(fm->HasRight("ReservationSectionForm", "SearchAction"));
  EXPECT_FALSE(fm->HasRight("ReservationSectionForm", "AddAction"));
  EXPECT_FALSE(fm->HasRight("ReservationSectionForm", "Search"));  // whole keys only
  EXPECT_FALSE(fm->HasRight("SectionForm", "SearchAction"));
  ASSERT_EQ(fm->Login("Admin", ""), "Admin");
  EXPECT_TRUE(fm->HasRight("MainForm", "MonthlySaleReportAction"));
  EXPECT_FALSE(fm->HasRight("MainForm", ""));
  EXPECT_FALSE(fm->HasRight("", "SearchAction"));
}

TEST(Login, FailedLoginKeepsTheCurrentUser) {
  TTestDatabase db;
  auto* fm = db.Manager();
  ASSERT_EQ(fm->Login("Admin", ""), "Admin");
  EXPECT_TRUE(fm->Login("Admin", "wrong").isEmpty());
  EXPECT_EQ(fm->GetCurrentStaff()->ID(), kAdminID);
  EXPECT_TRUE(fm->HasRight("MainForm", "BackupDBAction"));
}

TEST(Login, MissingRoleGivesNoRights) {
  TTestDatabase db;
  auto* fm = db.Manager();
  const QString id = db.AddStaff("Orphan", "pw", "1|2|3");
  EXPECT_TRUE(fm->ExecQuery(FormatSQL("Update Staff Set RoleID = '{NONE}' Where ID = %s", {QuotedStr(id)})));
  ASSERT_EQ(fm->Login("Orphan", "pw"), "Orphan");
  EXPECT_EQ(fm->RightsText(), "");
}

TEST(Passwords, ChangeAndReset) {
  TTestDatabase db;
  auto* fm = db.Manager();
  ASSERT_EQ(fm->Login("Admin", ""), "Admin");
  EXPECT_TRUE(fm->ChangePassword("wrong", "new").isEmpty());
  EXPECT_EQ(fm->ChangePassword("", "Nuevo"), "Admin");
  EXPECT_TRUE(fm->Login("Admin", "").isEmpty());
  EXPECT_EQ(fm->Login("Admin", "Nuevo"), "Admin");
  EXPECT_TRUE(fm->ResetPassword(kAdminID));
  EXPECT_EQ(fm->Login("Admin", ""), "Admin");
}

TEST(Passwords, ADeliveredDigestIsUpgradedAtTheNextLogin) {
  TTestDatabase db;
  auto* fm = db.Manager();
  const QString id = db.AddStaff(QString::fromUtf8("Olga"), QString::fromUtf8("Пароль"), "1");
  EXPECT_EQ(StoredPassword(fm, id), TFrameManager::PasswordDigest(QString::fromUtf8("Пароль")));
  // Characters outside the Western code page are no longer folded to "?".
  for (const char* other : {"??????", "ЖЖЖЖЖЖ", "пароль"})
    EXPECT_TRUE(fm->Login("Olga", QString::fromUtf8(other)).isEmpty()) << other;
  EXPECT_EQ(StoredPassword(fm, id), TFrameManager::PasswordDigest(QString::fromUtf8("Пароль")));
  ASSERT_TRUE(fm->ExecQuery("Delete From LoginFailure"));  // the wait after three failures is over

  ASSERT_EQ(fm->Login("Olga", QString::fromUtf8("Пароль")), "Olga");
  const QString upgraded = StoredPassword(fm, id);
  EXPECT_TRUE(IsCurrentPasswordDigest(upgraded)) << upgraded.toStdString();
  EXPECT_EQ(fm->GetCurrentStaff()->Password(), upgraded);
  // Login answers the same for the new kind, and it is not upgraded again.
  EXPECT_TRUE(fm->Login("Olga", "??????").isEmpty());
  ASSERT_EQ(fm->Login("Olga", QString::fromUtf8("Пароль")), "Olga");
  EXPECT_EQ(StoredPassword(fm, id), upgraded);
  EXPECT_EQ(fm->RightsText(), "ReservationSectionForm.SearchAction;");
}

TEST(Passwords, LoginStandsWhenTheUpgradeCannotBeWritten) {
  TTestDatabase db;
  auto* fm = db.Manager();
  ASSERT_TRUE(fm->ExecQuery(FormatSQL("Update Staff Set [Password] = %s Where ID = %s",
                                      {QuotedStr(TFrameManager::PasswordDigest("")), QuotedStr(kAdminID)})));
  RefuseStaffWrites(fm);
  ASSERT_EQ(fm->Login("Admin", ""), "Admin");
  EXPECT_EQ(StoredPassword(fm, kAdminID), TFrameManager::PasswordDigest(""));
  EXPECT_EQ(fm->GetCurrentStaff()->Password(), TFrameManager::PasswordDigest(""));
}

TEST(Passwords, ChangedAndResetPasswordsAreStoredInTheNewKind) {
  TTestDatabase db;
  auto* fm = db.Manager();
  const QString id = db.AddStaff("Clerk", "old", "1");
  ASSERT_EQ(fm->Login("Clerk", "old"), "Clerk");
  bool notSaved = true;
  EXPECT_EQ(fm->ChangePassword("old", QString::fromUtf8("Ñandú"), &notSaved), "Clerk");
  EXPECT_FALSE(notSaved);
  const QString changed = StoredPassword(fm, id);
  EXPECT_TRUE(IsCurrentPasswordDigest(changed));
  EXPECT_TRUE(PasswordMatchesDigest(QString::fromUtf8("Ñandú"), changed));

  EXPECT_TRUE(fm->ResetPassword(id));
  const QString reset = StoredPassword(fm, id);
  EXPECT_TRUE(IsCurrentPasswordDigest(reset));
  EXPECT_NE(reset, NewPasswordDigest(""));  // salted per digest
  EXPECT_EQ(fm->GetStaffList()->FindByID(id)->Password(), reset);  // the cache follows
  EXPECT_EQ(fm->Login("Clerk", ""), "Clerk");
}

// The fixture lowers the count to keep test logins cheap; the program itself stores
// every new password with the full count, and a digest below the test count is still
// replaced at login.
TEST(Passwords, TheProgramStoresNewPasswordsWithTheFullCount) {
  TTestDatabase db;
  auto* fm = db.Manager();
  const auto iterations = [](const QString& digest) { return digest.section('$', 1, 1).toInt(); };
  const QString id = db.AddStaff("Clerk", "old", "1");
  ASSERT_EQ(fm->Login("Clerk", "old"), "Clerk");
  EXPECT_EQ(iterations(StoredPassword(fm, id)), kTestPasswordIterations);

  SetPasswordIterationsForTests(0);  // as the program runs
  EXPECT_EQ(PasswordIterations(), 600000);  // PBKDF2-SHA256 as advised today
  ASSERT_EQ(fm->Login("Clerk", "old"), "Clerk");  // a test-count digest is too weak for it
  EXPECT_EQ(iterations(StoredPassword(fm, id)), 600000);
  EXPECT_EQ(fm->ChangePassword("old", "new"), "Clerk");
  EXPECT_EQ(iterations(StoredPassword(fm, id)), 600000);
  EXPECT_TRUE(fm->ResetPassword(id));
  EXPECT_EQ(iterations(StoredPassword(fm, id)), 600000);
}

TEST(Passwords, AChangeThatCannotBeSavedIsNotAWrongPassword) {
  TTestDatabase db;
  auto* fm = db.Manager();
  const QString id = db.AddStaff("Clerk", "old", "1");
  ASSERT_EQ(fm->Login("Clerk", "old"), "Clerk");
  const QString before = StoredPassword(fm, id);
  RefuseStaffWrites(fm);

  bool notSaved = false;
  EXPECT_TRUE(fm->ChangePassword("wrong", "new", &notSaved).isEmpty());
  EXPECT_FALSE(notSaved);  // a wrong old password stays a wrong old password
  EXPECT_TRUE(fm->ChangePassword("old", "new", &notSaved).isEmpty());
  EXPECT_TRUE(notSaved);
  EXPECT_EQ(StoredPassword(fm, id), before);
  EXPECT_EQ(fm->Login("Clerk", "old"), "Clerk");
  EXPECT_FALSE(fm->ResetPassword(id));
  EXPECT_EQ(StoredPassword(fm, id), before);

  // A database that cannot even be read says "not saved" as well.
  ASSERT_TRUE(fm->ExecQuery("Drop Table Staff"));
  notSaved = false;
  EXPECT_TRUE(fm->ChangePassword("old", "new", &notSaved).isEmpty());
  EXPECT_TRUE(notSaved);
}

// initdb's administrator logs in with the empty password through a digest of the
// program's full count, not the shipped MD5 of the salt.
TEST(Passwords, TheDeliveredAdministratorHasACurrentDigestOfTheEmptyPassword) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/BDB.mdb";
  QString error;
  ASSERT_TRUE(CreateDeliveredDatabase(file, false, &error)) << error.toStdString();
  TConnection connection;
  connection.Open(file);
  TQuery query(&connection);
  query.SetSQL(FormatSQL("Select [Password] From Staff Where ID = %s", {QuotedStr(kAdminID)}));
  query.Open();
  query.First();
  const QString digest = query.Fields(0).AsString();
  EXPECT_TRUE(digest.startsWith("PBKDF2-SHA256$600000$")) << digest.toStdString();
  EXPECT_NE(digest, LegacyPasswordDigest(""));
  EXPECT_TRUE(PasswordMatchesDigest("", digest));
  EXPECT_FALSE(PasswordMatchesDigest("Admin", digest));
  EXPECT_FALSE(IsPasswordToBeSet(digest));
}

// The login screen tells of the empty password only while it is true.
TEST(Passwords, TheDefaultLoginIsOpenOnlyWhileTheAdministratorHasTheEmptyPassword) {
  TTestDatabase db;
  auto* fm = db.Manager();
  EXPECT_TRUE(fm->DefaultLoginOpen());
  ASSERT_EQ(fm->Login("Admin", ""), "Admin");
  ASSERT_EQ(fm->ChangePassword("", "Nuevo"), "Admin");
  EXPECT_FALSE(fm->DefaultLoginOpen());
  ASSERT_TRUE(fm->ResetPassword(kAdminID));
  EXPECT_TRUE(fm->DefaultLoginOpen());
  ASSERT_TRUE(fm->ExecQuery(FormatSQL("Update Staff Set Status = 0 Where ID = %s", {QuotedStr(kAdminID)})));
  EXPECT_FALSE(fm->DefaultLoginOpen());  // switched off: the empty password opens nothing
}

// A member made in Staff, or whose password was reset, logs in with the empty password
// only to choose one; choosing it ends that.
TEST(Passwords, ANewOrResetMemberMustChooseAPassword) {
  TTestDatabase db;
  auto* fm = db.Manager();
  ASSERT_EQ(fm->Login("Admin", ""), "Admin");
  EXPECT_FALSE(fm->MustSetPassword());
  TStaff staff;
  staff.SetName("Newcomer");
  staff.SetStatus(1);
  staff.SetRoleID(QString::fromLatin1(kNewStaffRoleID));
  ASSERT_TRUE(fm->SaveStaff(&staff));
  ASSERT_EQ(fm->Login("Newcomer", ""), "Newcomer");
  EXPECT_TRUE(fm->MustSetPassword());
  // The core takes any new password (the first-login screen asks for one not empty).
  ASSERT_EQ(fm->ChangePassword("", ""), "Newcomer");
  EXPECT_FALSE(fm->MustSetPassword());
  ASSERT_EQ(fm->ChangePassword("", "mine"), "Newcomer");
  ASSERT_EQ(fm->Login("Newcomer", "mine"), "Newcomer");
  EXPECT_FALSE(fm->MustSetPassword());
  ASSERT_TRUE(fm->ResetPassword(staff.ID()));
  ASSERT_EQ(fm->Login("Newcomer", ""), "Newcomer");
  EXPECT_TRUE(fm->MustSetPassword());
  fm->Logout();
  EXPECT_TRUE(fm->GetCurrentStaff()->ID().isEmpty());
  EXPECT_FALSE(fm->HasRight("ReservationSectionForm", "SearchAction"));
}

// A name that belongs to nobody is answered after the same work as a wrong password
// of a member, so the time taken does not tell which names exist.
TEST(Login, AnUnknownNameTakesAsLongAsAKnownOne) {
  TTestDatabase db;
  auto* fm = db.Manager();
  SetPasswordIterationsForTests(200000);
  db.AddStaff("Clerk", "pw", "1");
  ASSERT_EQ(fm->Login("Clerk", "pw"), "Clerk");  // now a digest of that count
  const auto timed = [&](const char* name) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(fm->Login(name, "wrong").isEmpty());
    EXPECT_TRUE(fm->ExecQuery("Delete From LoginFailure"));
    return clock.nsecsElapsed();
  };
  qint64 known = 0, unknown = 0;
  for (int i = 0; i < 3; ++i) {
    known += timed("Clerk");
    unknown += timed("Nobody");
  }
  EXPECT_GT(unknown, known / 2) << "known " << known / 1000000 << " ms, unknown " << unknown / 1000000 << " ms";
}

TEST(Login, TheWaitGrowsWithEveryFailure) {
  const struct { int failures, seconds; } cases[] = {
      {0, 0}, {1, 0}, {2, 0}, {3, 2}, {4, 4}, {5, 8}, {10, 256}, {11, 512}, {12, 900}, {40, 900}, {1000, 900}};
  for (const auto& c : cases) EXPECT_EQ(TFrameManager::LoginDelaySeconds(c.failures), c.seconds) << c.failures;
}

TEST(StartUp, UnreadableDatabaseFailsTheFirstLoad) {
  TMainDataModule module;
  TFrameManager fm(&module, "/nonexistent/BDB.mdb");
  EXPECT_FALSE(module.MainConnection.Connected());
  EXPECT_THROW(fm.InitCaches(), EDatabaseError);
}
