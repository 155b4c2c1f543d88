/*
 * Builds and tears down a test database on SQLite or on the tests' PostgreSQL server, with a data
 * module and the global frame manager over it. The constructor sets the folders and password
 * count, makes the database, then the data module, then the manager, and loads staff; the
 * destructor undoes these in reverse. FailWrites and StopFailingWrites add and remove a failing
 * trigger on either engine.
 */
#include "tests/TestDatabase.h"

#include <gtest/gtest.h>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "data/PasswordUtils.h"
#include "data/IniFile.h"
#include "data/SQLUtils.h"
#include "data/engine/ServerEngine.h"
#include "tests/PgTestServer.h"

namespace {
// VELMORA_TEST_ENGINE=postgres runs every suite's plain test databases on the server.
TTestEngine Chosen(TTestEngine engine) {
  // Only SQLite is redirected: a suite asking for Postgres already has it, and without the
  // variable every engine passes through unchanged.
  return engine == TTestEngine::SQLite && qgetenv("VELMORA_TEST_ENGINE") == "postgres" ? TTestEngine::Postgres
                                                                                       : engine;
}
}  // namespace

TTestDatabase::TTestDatabase(TTestEngine engine) : FEngine(Chosen(engine)) {
  // Set before any digest is made here, so the administrator's new digest below uses the test
  // count.
  SetPasswordIterationsForTests(kTestPasswordIterations);
  SetDataFolderOverride(Folder());
  SetLookFolderOverride(Folder());
  QString error;
  if (FEngine == TTestEngine::Postgres) {
    FServerInfo = PgTestServer::NewDatabase(&error);
    if (FServerInfo.isEmpty())
      ADD_FAILURE() << "no PostgreSQL database for the test: " << error.toStdString();
    // As a desk is pointed at a server: Config.ini of its data folder.
    IniWriteString(ConfigFileName(), QStringLiteral("Database"), QStringLiteral("Engine"), QStringLiteral("postgres"));
    IniWriteString(ConfigFileName(), QStringLiteral("Database"), QStringLiteral("Connection"), FServerInfo);
  } else if (!CreateDeliveredDatabase(FileName(), false, &error)) {
    ADD_FAILURE() << "cannot create the test database: " << error.toStdString();
  }
  // The data module comes only after the database and Config.ini exist, and the manager on it
  // after that; FrameManager is the global the helpers fall back to.
  FDataModule = std::make_unique<TMainDataModule>();
  FManager = new TFrameManager(FDataModule.get());
  FrameManager = FManager;
  FManager->InitCaches();
  // The delivered administrator's digest has the program's full count; at the test
  // count every test login stays cheap (DeliveredAdministratorDigest checks the real one).
  if (!FManager->ExecQuery(FormatSQL("Update Staff Set [Password] = %s Where ID = %s",
                                     {QuotedStr(NewPasswordDigest(QString())),
                                      QuotedStr(QString::fromLatin1(kAdministratorStaffID))})))
    ADD_FAILURE() << "cannot give the test administrator a digest of the test count";
  EXPECT_TRUE(FManager->LoadStaffList());
}

// Reverse order: the manager goes before the data module it was made on, and the global is cleared
// so no helper reaches a deleted manager. A server database is dropped only when one was made; the
// overrides and count are reset last.
TTestDatabase::~TTestDatabase() {
  delete FManager;
  FrameManager = nullptr;
  FDataModule.reset();
  if (!FServerInfo.isEmpty()) PgTestServer::DropDatabase(FServerInfo);
  SetDataFolderOverride(QString());
  SetLookFolderOverride(QString());
  SetPasswordIterationsForTests(0);
}

QString TTestDatabase::Folder() const { return FDir.path() + QStringLiteral("/"); }

QString TTestDatabase::Location() const { return IsServer() ? FServerInfo : FileName(); }

QString TTestDatabase::FileName() const { return Folder() + QStringLiteral("BDB.mdb"); }

// Each staff member gets a role of its own, named "<name> role" and holding rightStr; the staff
// row carries that name in Role, the role's ID in RoleID and a digest of password. Both inserts
// are EXPECTed, so the ID is returned even when one fails.
QString TTestDatabase::AddStaff(const QString& name, const QString& password,
                                const QString& rightStr, int status, int isDelete) {
  const QString roleID = NewGUID();
  const QString staffID = NewGUID();
  EXPECT_TRUE(FManager->ExecQuery(FormatSQL(
      "Insert Into Role(ID, Name, RightStr, Description, IsDelete) Values(%s, %s, %s, '', 0)",
      {QuotedStr(roleID), QuotedStr(name + QStringLiteral(" role")), QuotedStr(rightStr)})));
  EXPECT_TRUE(FManager->ExecQuery(FormatSQL(
      "Insert Into Staff(ID, Name, Code, [Password], Department, DepartmentID, Occupation, "
      "OccupationID, Phone1, Phone2, Email, Role, RoleID, Status, IsDelete) "
      "Values(%s, %s, '', %s, '', '', '', '', '', '', '', %s, %s, %d, %d)",
      {QuotedStr(staffID), QuotedStr(name), QuotedStr(TFrameManager::PasswordDigest(password)),
       QuotedStr(name + QStringLiteral(" role")), QuotedStr(roleID), status, isDelete})));
  return staffID;
}

// On SQLite a trigger raises an abort and the result is ExecQuery's; for example name F, event
// Insert, table T and when "New.Ident = 'Phone'" give "Create Trigger F Before Insert On T When
// New.Ident = 'Phone' Begin ...".
bool TTestDatabase::FailWrites(const QString& name, const QString& event, const QString& table, const QString& when) {
  if (!IsServer())
    return FManager->ExecQuery(QStringLiteral("Create Trigger %1 Before %2 On %3 %4 Begin Select Raise(Abort, 'disk full'); End")
                                   .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("When ") + when));
  // A PostgreSQL trigger calls a function, so a plpgsql function of the same name is made first,
  // raising with the disk_full code; the trigger runs for each row with its condition in
  // parentheses, and an EDatabaseError from Exec becomes false.
  try {
    FDataModule->MainConnection.Server()->Exec(
        QStringLiteral("Create Function %1() Returns trigger Language plpgsql As $$ Begin "
                       "Raise Exception 'disk full' Using Errcode = 'disk_full'; End $$; "
                       "Create Trigger %1 Before %2 On %3 For Each Row %4 Execute Function %1()")
            .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("When (%1)").arg(when)));
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

// PostgreSQL needs the table to drop a trigger, and the function FailWrites made under the same
// name goes with it; on SQLite the name alone is enough.
bool TTestDatabase::StopFailingWrites(const QString& name, const QString& table) {
  if (!IsServer()) return FManager->ExecQuery(QStringLiteral("Drop Trigger ") + name);
  try {
    FDataModule->MainConnection.Server()->Exec(QStringLiteral("Drop Trigger %1 On %2; Drop Function %1()").arg(name, table));
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}
