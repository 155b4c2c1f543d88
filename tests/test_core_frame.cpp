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

using namespace Qt::StringLiterals;

namespace {
// ID of the delivered administrator row in Staff. Tests look it up in the staff cache, reset its
// password, and write its Status and Password columns directly with SQL.
const char* const kAdminID = "{AE4510FE-10A1-11DF-BC0D-91E1B6EC7A9D}";
// ID of the delivered administrator role; the cache test requires the roles cache to hold it right
// after start-up.
const char* const kAdminRoleID = "{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}";

// Runs sql through the manager's shared main query and returns its row count. Each call replaces
// whatever that query held before. A failed open is recorded as a test failure, but the count is
// still read.
int Count(TFrameManager* fm, const QString& sql) {
  EXPECT_TRUE(fm->OpenQuery(sql));
  return fm->MainQuery()->RecordCount();
}

// Reads the Password column of one Staff row straight from the table, not from the staff cache, so
// tests can compare what is stored with what the cache holds. The id is wrapped by QuotedStr
// before it is placed in the statement.
QString StoredPassword(TFrameManager* fm, const QString& id) {
  EXPECT_TRUE(fm->OpenQuery(FormatSQL("Select [Password] From Staff Where ID = %s", {QuotedStr(id)})));
  fm->MainQuery()->First();
  return fm->MainQuery()->FieldByName("Password").AsString();
}

// Makes every later write to Staff fail, as a read-only database does.
void RefuseStaffWrites(TFrameManager* fm) {
  // The trigger aborts before any update on Staff, so reads and inserts still work while every
  // password write fails with the message a read-only database gives.
  ASSERT_TRUE(fm->ExecQuery(u"Create Trigger ReadOnlyStaff Before Update On Staff "
                            "Begin Select Raise(Abort, 'attempt to write a readonly database'); End"_s));
}
}  // namespace

// A freshly built test database must have every cache filled at start-up, with no explicit Load
// call: staff, departments, roles, settings, lookup type names and the company name.
TEST(FrameManager, DeliveredDatabaseFillsTheCaches) {
  TTestDatabase db;
  auto* fm = db.Manager();
  ASSERT_NE(fm->GetStaffList()->FindByID(QString::fromUtf8(kAdminID)), nullptr);
  EXPECT_EQ(fm->GetStaffList()->FindByID(QString::fromUtf8(kAdminID))->Name(), u"Admin"_s);
  EXPECT_NE(fm->GetDepartments()->FindByID(QString::fromUtf8(kDefaultDepartmentID)), nullptr);
  ASSERT_NE(fm->GetRoles()->FindByID(QString::fromUtf8(kAdminRoleID)), nullptr);
  EXPECT_NE(fm->GetRoles()->FindByID(u"{E4F752A1-5D35-46A3-8299-3CE91229A66A}"_s), nullptr);
  // Both this plain count and the joined count below must equal kRightCount, so no delivered right
  // can point to a missing section.
  EXPECT_EQ(Count(fm, u"Select ID From [Right]"_s), kRightCount);
  // The delivered money format has a positive part and a negative part separated by ';', and the
  // negative part puts the minus after the currency sign.
  EXPECT_EQ(fm->MoneyFormat(), u"$,0.00;$-,0.00"_s);
  // LookupTypeName takes a numeric type index and answers in the current language, which is still
  // the default here.
  EXPECT_EQ(fm->LookupTypeName(9), u"Room Rate Type"_s);
  EXPECT_EQ(fm->GetCompanyName(), u"My Hotel"_s);
  // Every delivered right belongs to a delivered section.
  EXPECT_EQ(Count(fm, u"Select R.ID From [Right] R, [Section] S Where R.SectionID = S.ID"_s), kRightCount);
}

// A soft delete sets IsDelete = 1 and keeps the row. The staff cache drops such rows only when
// LoadStaffList runs again, so the test reloads both after adding and after deleting.
TEST(FrameManager, SoftDeletedRowsLeaveTheCachesAtReload) {
  TTestDatabase db;
  auto* fm = db.Manager();
  const QString id = db.AddStaff(u"Temp"_s, u"pw"_s, u"1"_s);
  EXPECT_TRUE(fm->LoadStaffList());
  ASSERT_NE(fm->GetStaffList()->FindByID(id), nullptr);
  // The delete is written with raw SQL, not through the manager, so the cache still holds the
  // member until the reload that follows.
  EXPECT_TRUE(fm->ExecQuery(FormatSQL("Update Staff Set IsDelete = 1 Where ID = %s", {QuotedStr(id)})));
  EXPECT_TRUE(fm->LoadStaffList());
  EXPECT_EQ(fm->GetStaffList()->FindByID(id), nullptr);
}

// Two departments whose names differ only in letter case must each be found by their own spelling,
// and an empty ID must find no department.
TEST(FrameManager, DepartmentLookupsAreExact) {
  TTestDatabase db;
  auto* fm = db.Manager();
  EXPECT_TRUE(fm->ExecQuery(u"Insert Into Department(ID, Name, IsDelete) Values('{D1}', 'Kitchen', 0)"_s));
  EXPECT_TRUE(fm->ExecQuery(u"Insert Into Department(ID, Name, IsDelete) Values('{D2}', 'KITCHEN', 0)"_s));
  // The rows were inserted with raw SQL behind the cache, so ReloadDepartments is needed before
  // looking them up.
  EXPECT_TRUE(fm->ReloadDepartments());
  EXPECT_EQ(fm->GetDepartments()->FindByName(u"Kitchen"_s)->ID(), u"{D1}"_s);
  EXPECT_EQ(fm->GetDepartments()->FindByName(u"KITCHEN"_s)->ID(), u"{D2}"_s);
  EXPECT_EQ(fm->GetDepartments()->FindByID(u""_s), nullptr);
}

// Saving a section a second time must update the existing SysConfig row rather than insert
// another. A full reload must then return the last value saved.
TEST(Settings, SavingTwiceKeepsOneRow) {
  TTestDatabase db;
  auto* fm = db.Manager();
  fm->SetConfigStr(u"Company"_s, u"Name"_s, u"Hotel Miramar"_s);
  ASSERT_TRUE(fm->SaveSysConfigSection(u"Company"_s));
  fm->SetConfigStr(u"Company"_s, u"Name"_s, u"Hotel Miramar II"_s);
  ASSERT_TRUE(fm->SaveSysConfigSection(u"Company"_s));
  // Checks the table itself, not the in-memory settings, so a second insert would show here as a
  // count of 2.
  EXPECT_EQ(Count(fm, u"Select ID From SysConfig Where [Section] = 'Company' And Ident = 'Name'"_s), 1);
  // LoadSysConfig rereads settings from the table, which proves the value was written and not only
  // kept in memory.
  EXPECT_TRUE(fm->LoadSysConfig());
  EXPECT_EQ(fm->GetConfigStr(u"Company"_s, u"Name"_s, u""_s), u"Hotel Miramar II"_s);
  EXPECT_EQ(fm->GetCompanyName(), u"Hotel Miramar II"_s);
}

// Setting reads follow these rules: a missing key returns the caller's default, and a stored value
// that is not a number reads as 0 rather than as the default. Section names match with exact
// letter case, and an empty company name falls back to the delivered name.
TEST(Settings, ReadingRules) {
  TTestDatabase db;
  auto* fm = db.Manager();
  EXPECT_EQ(fm->GetConfigInt(u"Config"_s, u"Missing"_s, 7), 7);
  // The test never calls SaveSysConfigSection, so only the in-memory value is read back.
  fm->SetConfigStr(u"Config"_s, u"ReservationCode"_s, u"two"_s);
  EXPECT_EQ(fm->GetConfigInt(u"Config"_s, u"ReservationCode"_s, 1), 0);  // stored non-number reads 0
  EXPECT_EQ(fm->GetConfigStr(u"config"_s, u"ReservationCode"_s, u"d"_s), u"d"_s);  // exact letter case
  fm->SetConfigStr(u"Company"_s, u"Name"_s, u""_s);
  // An empty stored name does not give an empty caption; GetCompanyName answers with the delivered
  // default.
  EXPECT_EQ(fm->GetCompanyName(), u"My Hotel"_s);
}

// Captions are cached for one language. Rows for language 2 stay invisible until LangIndex is 2
// and the cache is reloaded. After that, a duplicate key resolves to the later row, an empty
// stored value comes back as empty, and section and caption names match with exact letter case.
TEST(Captions, TranslationsFollowTheLanguageSetting) {
  TTestDatabase db;
  auto* fm = db.Manager();
  EXPECT_TRUE(fm->ExecQuery(u"Insert Into SysCaption(LangIndex, SectionName, CaptionName, Value) Values(2, 'TestForm', 'btnX', 'first')"_s));
  EXPECT_TRUE(fm->ExecQuery(u"Insert Into SysCaption(LangIndex, SectionName, CaptionName, Value) Values(2, 'TestForm', 'btnX', 'second')"_s));
  EXPECT_TRUE(fm->ExecQuery(u"Insert Into SysCaption(LangIndex, SectionName, CaptionName, Value) Values(2, 'TestForm', 'lblEmpty', '')"_s));
  // This reload still uses the default language, so the new language-2 rows are ignored and the
  // caller's default comes back.
  EXPECT_TRUE(fm->ReloadCaptions());
  EXPECT_EQ(fm->GetCaption(u"TestForm"_s, u"btnX"_s, u"English"_s), u"English"_s);  // language 1 has no rows
  // Changing LangIndex alone does not refresh the cache; the ReloadCaptions call that follows
  // does.
  fm->SetConfigInt(u"Config"_s, u"LangIndex"_s, 2);
  EXPECT_TRUE(fm->ReloadCaptions());
  EXPECT_EQ(fm->GetCaption(u"TestForm"_s, u"btnX"_s, u"English"_s), u"second"_s);  // the later row wins
  // A row with an empty value wins over the default, so a caption can be blanked on purpose.
  EXPECT_EQ(fm->GetCaption(u"TestForm"_s, u"lblEmpty"_s, u"Default"_s), u""_s);
  EXPECT_EQ(fm->GetCaption(u"testform"_s, u"btnX"_s, u"English"_s), u"English"_s);
  EXPECT_EQ(fm->GetCaption(u"TestForm"_s, u"BTNX"_s, u"English"_s), u"English"_s);
  // Switching to language 2 also changes the lookup type names and the delivered captions, so both
  // differ from the English text checked here.
  EXPECT_NE(fm->LookupTypeName(2), u"Credit Card Type"_s);  // delivered Spanish name
  EXPECT_NE(fm->GetCaption(u"Period"_s, u"Last month"_s, u"Last month"_s), u"Last month"_s);
}

// Each case gives a name, a password and whether login must succeed. Names match regardless of
// letter case, but passwords must match exactly. Members with Status 0 or IsDelete 1 cannot log
// in, and a name held by two live members is refused. Quotes in a name or password are handled,
// and an empty or unknown name fails.
TEST(Login, Cases) {
  TTestDatabase db;
  db.AddStaff(u"Clerk"_s, u"Secret"_s, u"1|x||999|2"_s);
  db.AddStaff(u"Sleeper"_s, u"pw"_s, u"1"_s, /*status*/ 0);
  db.AddStaff(u"Gone"_s, u"pw"_s, u"1"_s, 1, /*isDelete*/ 1);
  // Two live members of one name: only a database from before names were kept
  // unique can hold them.
  ASSERT_TRUE(db.Manager()->ExecQuery(u"Drop Index UX_Staff_LiveName"_s));
  // With the unique index dropped, two live rows share the name Twin. Login must refuse that name
  // rather than pick either row.
  db.AddStaff(u"Twin"_s, u"pw"_s, u"1"_s);
  db.AddStaff(u"Twin"_s, u"pw"_s, u"2"_s);
  db.AddStaff(u"O'Brien"_s, u"it's"_s, u"3"_s);
  const struct { const char* name; const char* password; bool ok; } cases[] = {
      {"Admin", "", true},       {"admin", "", true},       {"Admin", "x", false},
      {"Clerk", "Secret", true}, {"Clerk", "secret", false}, {"CLERK", "Secret", true},
      {"Sleeper", "pw", false},  {"Gone", "pw", false},      {"Twin", "pw", false},
      {"O'Brien", "it's", true}, {"", "", false},            {"Nobody", "", false},
  };
  // The same manager is used for every case, so a successful login changes the current staff
  // before the next case. Each case checks only whether the returned name is empty.
  for (const auto& c : cases) {
    TFrameManager* fm = db.Manager();
    EXPECT_EQ(!fm->Login(QString::fromUtf8(c.name), QString::fromUtf8(c.password)).isEmpty(), c.ok) << c.name << "/" << c.password;
  }
}

// Rights come from the member's role. RightsText lists them as Form.Action keys, each ending in
// ';'. HasRight matches a whole form and action pair. A later login as Admin replaces the current
// rights with the administrator's.
TEST(Login, RightsComeFromTheRole) {
  TTestDatabase db;
  auto* fm = db.Manager();
  db.AddStaff(u"Clerk"_s, u"Secret"_s, u"1|x||999|2"_s);
  ASSERT_EQ(fm->Login(u"Clerk"_s, u"Secret"_s), u"Clerk"_s);
  EXPECT_EQ(fm->GetCurrentStaff()->Name(), u"Clerk"_s);
  EXPECT_EQ(fm->RightsText(), u"ReservationSectionForm.SearchAction;RoomSearchCenterSectionForm.SearchAction;"_s);
  EXPECT_TRUE(fm->HasRight(u"ReservationSectionForm"_s, u"SearchAction"_s));
  EXPECT_FALSE(fm->HasRight(u"ReservationSectionForm"_s, u"AddAction"_s));
  // "Search" is only a prefix of the granted action, and the match must fail, so a right is never
  // found as part of a longer key.
  EXPECT_FALSE(fm->HasRight(u"ReservationSectionForm"_s, u"Search"_s));  // whole keys only
  // SectionForm is only a suffix of the granted form name, and it must not match either.
  EXPECT_FALSE(fm->HasRight(u"SectionForm"_s, u"SearchAction"_s));
  ASSERT_EQ(fm->Login(u"Admin"_s, u""_s), u"Admin"_s);
  EXPECT_TRUE(fm->HasRight(u"MainForm"_s, u"MonthlySaleReportAction"_s));
  // An empty action or an empty form grants nothing here, even to the administrator.
  EXPECT_FALSE(fm->HasRight(u"MainForm"_s, u""_s));
  EXPECT_FALSE(fm->HasRight(u""_s, u"SearchAction"_s));
}

// A failed login must leave the previous login in place, with the same current staff ID and the
// same rights.
TEST(Login, FailedLoginKeepsTheCurrentUser) {
  TTestDatabase db;
  auto* fm = db.Manager();
  ASSERT_EQ(fm->Login(u"Admin"_s, u""_s), u"Admin"_s);
  EXPECT_TRUE(fm->Login(u"Admin"_s, u"wrong"_s).isEmpty());
  EXPECT_EQ(fm->GetCurrentStaff()->ID(), QString::fromUtf8(kAdminID));
  EXPECT_TRUE(fm->HasRight(u"MainForm"_s, u"BackupDBAction"_s));
}

// A RoleID that names no role still gives a successful login, but with an empty rights list.
TEST(Login, MissingRoleGivesNoRights) {
  TTestDatabase db;
  auto* fm = db.Manager();
  const QString id = db.AddStaff(u"Orphan"_s, u"pw"_s, u"1|2|3"_s);
  EXPECT_TRUE(fm->ExecQuery(FormatSQL("Update Staff Set RoleID = '{NONE}' Where ID = %s", {QuotedStr(id)})));
  ASSERT_EQ(fm->Login(u"Orphan"_s, u"pw"_s), u"Orphan"_s);
  EXPECT_EQ(fm->RightsText(), u""_s);
}

// ChangePassword needs the current password and returns the member's name on success or an empty
// string on failure. ResetPassword puts back the empty password, so logging in with "" works
// again.
TEST(Passwords, ChangeAndReset) {
  TTestDatabase db;
  auto* fm = db.Manager();
  ASSERT_EQ(fm->Login(u"Admin"_s, u""_s), u"Admin"_s);
  // The wrong current password is refused, and the stored empty password stays as it was, as the
  // next call proves by passing "".
  EXPECT_TRUE(fm->ChangePassword(u"wrong"_s, u"new"_s).isEmpty());
  EXPECT_EQ(fm->ChangePassword(u""_s, u"Nuevo"_s), u"Admin"_s);
  EXPECT_TRUE(fm->Login(u"Admin"_s, u""_s).isEmpty());
  EXPECT_EQ(fm->Login(u"Admin"_s, u"Nuevo"_s), u"Admin"_s);
  EXPECT_TRUE(fm->ResetPassword(QString::fromUtf8(kAdminID)));
  EXPECT_EQ(fm->Login(u"Admin"_s, u""_s), u"Admin"_s);
}

// AddStaff stores the old kind of digest that PasswordDigest makes. Wrong passwords, including all
// question marks and a different letter case, must fail and leave the stored digest untouched.
// Only a correct login rewrites it as a current digest, which the cache then holds too.
TEST(Passwords, ADeliveredDigestIsUpgradedAtTheNextLogin) {
  TTestDatabase db;
  auto* fm = db.Manager();
  const QString id = db.AddStaff(QString::fromUtf8("Olga"), QString::fromUtf8("Пароль"), u"1"_s);
  EXPECT_EQ(StoredPassword(fm, id), TFrameManager::PasswordDigest(QString::fromUtf8("Пароль")));
  // Characters outside the Western code page are no longer folded to "?".
  for (const char* other : {"??????", "ЖЖЖЖЖЖ", "пароль"})
    EXPECT_TRUE(fm->Login(u"Olga"_s, QString::fromUtf8(other)).isEmpty()) << other;
  EXPECT_EQ(StoredPassword(fm, id), TFrameManager::PasswordDigest(QString::fromUtf8("Пароль")));
  // The three failed logins above were recorded. Clearing LoginFailure removes them, so the next
  // login is not held back by the wait.
  ASSERT_TRUE(fm->ExecQuery(u"Delete From LoginFailure"_s));  // the wait after three failures is over

  ASSERT_EQ(fm->Login(u"Olga"_s, QString::fromUtf8("Пароль")), u"Olga"_s);
  const QString upgraded = StoredPassword(fm, id);
  // Only the kind of the stored value is checked, not its exact text, because a current digest is
  // salted and changes on every write.
  EXPECT_TRUE(IsCurrentPasswordDigest(upgraded)) << upgraded.toStdString();
  EXPECT_EQ(fm->GetCurrentStaff()->Password(), upgraded);
  // Login answers the same for the new kind, and it is not upgraded again.
  EXPECT_TRUE(fm->Login(u"Olga"_s, u"??????"_s).isEmpty());
  ASSERT_EQ(fm->Login(u"Olga"_s, QString::fromUtf8("Пароль")), u"Olga"_s);
  // A second correct login leaves the stored digest exactly as it was, so a current digest is not
  // rewritten.
  EXPECT_EQ(StoredPassword(fm, id), upgraded);
  EXPECT_EQ(fm->RightsText(), u"ReservationSectionForm.SearchAction;"_s);
}

// The admin's password is first stored in the old kind, so login will try to upgrade it. With
// Staff updates refused, the login still succeeds, and both the table and the cached staff keep
// the old digest.
TEST(Passwords, LoginStandsWhenTheUpgradeCannotBeWritten) {
  TTestDatabase db;
  auto* fm = db.Manager();
  ASSERT_TRUE(fm->ExecQuery(FormatSQL("Update Staff Set [Password] = %s Where ID = %s",
                                      {QuotedStr(TFrameManager::PasswordDigest(u""_s)), QuotedStr(QString::fromUtf8(kAdminID))})));
  RefuseStaffWrites(fm);
  ASSERT_EQ(fm->Login(u"Admin"_s, u""_s), u"Admin"_s);
  EXPECT_EQ(StoredPassword(fm, QString::fromUtf8(kAdminID)), TFrameManager::PasswordDigest(u""_s));
  // The in-memory staff must not hold the upgraded digest when the write failed, or it would
  // disagree with the table.
  EXPECT_EQ(fm->GetCurrentStaff()->Password(), TFrameManager::PasswordDigest(u""_s));
}

// Passwords set by ChangePassword and ResetPassword are stored as current digests. notSaved starts
// as true, which proves that a successful save sets it to false.
TEST(Passwords, ChangedAndResetPasswordsAreStoredInTheNewKind) {
  TTestDatabase db;
  auto* fm = db.Manager();
  const QString id = db.AddStaff(u"Clerk"_s, u"old"_s, u"1"_s);
  ASSERT_EQ(fm->Login(u"Clerk"_s, u"old"_s), u"Clerk"_s);
  bool notSaved = true;
  EXPECT_EQ(fm->ChangePassword(u"old"_s, QString::fromUtf8("Ñandú"), &notSaved), u"Clerk"_s);
  EXPECT_FALSE(notSaved);
  const QString changed = StoredPassword(fm, id);
  EXPECT_TRUE(IsCurrentPasswordDigest(changed));
  EXPECT_TRUE(PasswordMatchesDigest(QString::fromUtf8("Ñandú"), changed));

  EXPECT_TRUE(fm->ResetPassword(id));
  const QString reset = StoredPassword(fm, id);
  EXPECT_TRUE(IsCurrentPasswordDigest(reset));
  // Two digests of the same empty password differ because each new digest gets its own salt.
  // Digests are therefore compared by kind and by PasswordMatchesDigest, not by text.
  EXPECT_NE(reset, NewPasswordDigest(u""_s));  // salted per digest
  // ResetPassword updates the staff cache as well as the table, so the cached Password equals the
  // stored value.
  EXPECT_EQ(fm->GetStaffList()->FindByID(id)->Password(), reset);  // the cache follows
  EXPECT_EQ(fm->Login(u"Clerk"_s, u""_s), u"Clerk"_s);
}

// The fixture lowers the count to keep test logins cheap; the program itself stores
// every new password with the full count, and a digest below the test count is still
// replaced at login.
TEST(Passwords, TheProgramStoresNewPasswordsWithTheFullCount) {
  TTestDatabase db;
  auto* fm = db.Manager();
  // A digest has fields separated by '$', and the second field is the iteration count. For
  // example, "PBKDF2-SHA256$600000$..." gives 600000.
  const auto iterations = [](const QString& digest) { return digest.section(u'$', 1, 1).toInt(); };
  const QString id = db.AddStaff(u"Clerk"_s, u"old"_s, u"1"_s);
  ASSERT_EQ(fm->Login(u"Clerk"_s, u"old"_s), u"Clerk"_s);
  // The first login wrote the digest with the fixture's lower count.
  EXPECT_EQ(iterations(StoredPassword(fm, id)), kTestPasswordIterations);

  // Passing 0 removes the test override, so PasswordIterations returns the program's own count.
  SetPasswordIterationsForTests(0);  // as the program runs
  EXPECT_EQ(PasswordIterations(), 600000);  // PBKDF2-SHA256 as advised today
  // The login succeeds with the test-count digest and then rewrites it, because its count is below
  // the one now in force.
  ASSERT_EQ(fm->Login(u"Clerk"_s, u"old"_s), u"Clerk"_s);  // a test-count digest is too weak for it
  EXPECT_EQ(iterations(StoredPassword(fm, id)), 600000);
  EXPECT_EQ(fm->ChangePassword(u"old"_s, u"new"_s), u"Clerk"_s);
  EXPECT_EQ(iterations(StoredPassword(fm, id)), 600000);
  EXPECT_TRUE(fm->ResetPassword(id));
  EXPECT_EQ(iterations(StoredPassword(fm, id)), 600000);
}

// A refused write and a wrong password both return an empty name, and notSaved tells them apart.
// It stays false for a wrong old password. It becomes true when the right old password was given
// but the new one could not be stored; the old password then still works.
TEST(Passwords, AChangeThatCannotBeSavedIsNotAWrongPassword) {
  TTestDatabase db;
  auto* fm = db.Manager();
  const QString id = db.AddStaff(u"Clerk"_s, u"old"_s, u"1"_s);
  ASSERT_EQ(fm->Login(u"Clerk"_s, u"old"_s), u"Clerk"_s);
  const QString before = StoredPassword(fm, id);
  RefuseStaffWrites(fm);

  // The flag starts as false so that a wrongly set flag shows up in the first check.
  bool notSaved = false;
  EXPECT_TRUE(fm->ChangePassword(u"wrong"_s, u"new"_s, &notSaved).isEmpty());
  EXPECT_FALSE(notSaved);  // a wrong old password stays a wrong old password
  EXPECT_TRUE(fm->ChangePassword(u"old"_s, u"new"_s, &notSaved).isEmpty());
  EXPECT_TRUE(notSaved);
  EXPECT_EQ(StoredPassword(fm, id), before);
  EXPECT_EQ(fm->Login(u"Clerk"_s, u"old"_s), u"Clerk"_s);
  // ResetPassword reports the refused write by returning false and leaves the stored digest as it
  // was.
  EXPECT_FALSE(fm->ResetPassword(id));
  EXPECT_EQ(StoredPassword(fm, id), before);

  // A database that cannot even be read says "not saved" as well.
  ASSERT_TRUE(fm->ExecQuery(u"Drop Table Staff"_s));
  notSaved = false;
  EXPECT_TRUE(fm->ChangePassword(u"old"_s, u"new"_s, &notSaved).isEmpty());
  EXPECT_TRUE(notSaved);
}

// initdb's administrator logs in with the empty password through a digest of the
// program's full count, not the shipped MD5 of the salt.
TEST(Passwords, TheDeliveredAdministratorHasACurrentDigestOfTheEmptyPassword) {
  // Builds the delivered database file from scratch in a temporary folder and reads the
  // administrator's password over a raw connection. Neither the fixture nor the manager can then
  // change what is checked.
  QTemporaryDir dir;
  const QString file = dir.path() + u"/BDB.mdb"_s;
  QString error;
  // On failure, error receives the reason, which is printed with the assertion.
  ASSERT_TRUE(CreateDeliveredDatabase(file, false, &error)) << error.toStdString();
  TConnection connection;
  connection.Open(file);
  TQuery query(&connection);
  query.SetSQL(FormatSQL("Select [Password] From Staff Where ID = %s", {QuotedStr(QString::fromUtf8(kAdminID))}));
  query.Open();
  query.First();
  const QString digest = query.Fields(0).AsString();
  EXPECT_TRUE(digest.startsWith(u"PBKDF2-SHA256$600000$"_s)) << digest.toStdString();
  // LegacyPasswordDigest of "" is the old kind of digest of the empty password, and the delivered
  // row must not hold it.
  EXPECT_NE(digest, LegacyPasswordDigest(u""_s));
  EXPECT_TRUE(PasswordMatchesDigest(u""_s, digest));
  EXPECT_FALSE(PasswordMatchesDigest(u"Admin"_s, digest));
  EXPECT_FALSE(IsPasswordToBeSet(digest));
}

// The login screen tells of the empty password only while it is true.
TEST(Passwords, TheDefaultLoginIsOpenOnlyWhileTheAdministratorHasTheEmptyPassword) {
  TTestDatabase db;
  auto* fm = db.Manager();
  // On the delivered database the administrator is active and has the empty password, so the
  // default login is open.
  EXPECT_TRUE(fm->DefaultLoginOpen());
  ASSERT_EQ(fm->Login(u"Admin"_s, u""_s), u"Admin"_s);
  ASSERT_EQ(fm->ChangePassword(u""_s, u"Nuevo"_s), u"Admin"_s);
  EXPECT_FALSE(fm->DefaultLoginOpen());
  ASSERT_TRUE(fm->ResetPassword(QString::fromUtf8(kAdminID)));
  EXPECT_TRUE(fm->DefaultLoginOpen());
  // The Status change is written with raw SQL while the password is still empty.
  ASSERT_TRUE(fm->ExecQuery(FormatSQL("Update Staff Set Status = 0 Where ID = %s", {QuotedStr(QString::fromUtf8(kAdminID))})));
  EXPECT_FALSE(fm->DefaultLoginOpen());  // switched off: the empty password opens nothing
}

// A member made in Staff, or whose password was reset, logs in with the empty password
// only to choose one; choosing it ends that.
TEST(Passwords, ANewOrResetMemberMustChooseAPassword) {
  // A member saved through SaveStaff with no password can log in with "" and is then flagged by
  // MustSetPassword. Any ChangePassword clears the flag, even one to "", and ResetPassword sets it
  // again.
  TTestDatabase db;
  auto* fm = db.Manager();
  ASSERT_EQ(fm->Login(u"Admin"_s, u""_s), u"Admin"_s);
  EXPECT_FALSE(fm->MustSetPassword());
  TStaff staff;
  staff.SetName(u"Newcomer"_s);
  staff.SetStatus(1);
  staff.SetRoleID(QString::fromLatin1(kNewStaffRoleID));
  // No password is set on staff before saving, yet the login with "" that follows succeeds. After
  // saving, staff.ID() identifies the new row for ResetPassword further down.
  ASSERT_TRUE(fm->SaveStaff(&staff));
  ASSERT_EQ(fm->Login(u"Newcomer"_s, u""_s), u"Newcomer"_s);
  EXPECT_TRUE(fm->MustSetPassword());
  // The core takes any new password (the first-login screen asks for one not empty).
  ASSERT_EQ(fm->ChangePassword(u""_s, u""_s), u"Newcomer"_s);
  EXPECT_FALSE(fm->MustSetPassword());
  ASSERT_EQ(fm->ChangePassword(u""_s, u"mine"_s), u"Newcomer"_s);
  ASSERT_EQ(fm->Login(u"Newcomer"_s, u"mine"_s), u"Newcomer"_s);
  EXPECT_FALSE(fm->MustSetPassword());
  ASSERT_TRUE(fm->ResetPassword(staff.ID()));
  ASSERT_EQ(fm->Login(u"Newcomer"_s, u""_s), u"Newcomer"_s);
  EXPECT_TRUE(fm->MustSetPassword());
  // After Logout the current staff is an object with an empty ID rather than null, and it carries
  // no rights.
  fm->Logout();
  EXPECT_TRUE(fm->GetCurrentStaff()->ID().isEmpty());
  EXPECT_FALSE(fm->HasRight(u"ReservationSectionForm"_s, u"SearchAction"_s));
}

// A name that belongs to nobody is answered after the same work as a wrong password
// of a member, so the time taken does not tell which names exist.
TEST(Login, AnUnknownNameTakesAsLongAsAKnownOne) {
  TTestDatabase db;
  auto* fm = db.Manager();
  // Raises the count so that each digest check takes long enough to measure. The next correct
  // login rewrites Clerk's digest at this count.
  SetPasswordIterationsForTests(200000);
  db.AddStaff(u"Clerk"_s, u"pw"_s, u"1"_s);
  ASSERT_EQ(fm->Login(u"Clerk"_s, u"pw"_s), u"Clerk"_s);  // now a digest of that count
  // Times one failed login, then clears LoginFailure so the growing wait after failures does not
  // add time to later rounds.
  const auto timed = [&](const char* name) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(fm->Login(QString::fromUtf8(name), u"wrong"_s).isEmpty());
    EXPECT_TRUE(fm->ExecQuery(u"Delete From LoginFailure"_s));
    return clock.nsecsElapsed();
  };
  qint64 known = 0, unknown = 0;
  // Three alternating rounds of each name, so neither name gets all the warm-up or all the slow
  // runs.
  for (int i = 0; i < 3; ++i) {
    known += timed("Clerk");
    unknown += timed("Nobody");
  }
  // The bound is half the known time, to allow for noise. An unknown name answered without any
  // digest work would take far less.
  EXPECT_GT(unknown, known / 2) << "known " << known / 1000000 << " ms, unknown " << unknown / 1000000 << " ms";
}

// The wait is 0 for up to 2 failures, then 2^(failures−2) seconds: 3 failures give 2, 5 give 8 and
// 11 give 512. From 12 failures on, 2^10 = 1024 is above the cap, so 900 is returned.
TEST(Login, TheWaitGrowsWithEveryFailure) {
  const struct { int failures, seconds; } cases[] = {
      {0, 0}, {1, 0}, {2, 0}, {3, 2}, {4, 4}, {5, 8}, {10, 256}, {11, 512}, {12, 900}, {40, 900}, {1000, 900}};
  for (const auto& c : cases) EXPECT_EQ(TFrameManager::LoginDelaySeconds(c.failures), c.seconds) << c.failures;
}

// A path that cannot be opened leaves the connection unconnected without throwing from the
// constructor. The failure appears as EDatabaseError from the first InitCaches call.
TEST(StartUp, UnreadableDatabaseFailsTheFirstLoad) {
  TMainDataModule module;
  TFrameManager fm(&module, u"/nonexistent/BDB.mdb"_s);
  EXPECT_FALSE(module.MainConnection.Connected());
  EXPECT_THROW(fm.InitCaches(), EDatabaseError);
}
