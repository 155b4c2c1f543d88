#include "tests/TestDatabase.h"

#include <gtest/gtest.h>

#include "app/ConfigUtils.h"
#include "app/InstallFolderUtils.h"
#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/GUIDUtils.h"
#include "data/MainDM.h"
#include "data/PasswordUtils.h"
#include "data/SQLUtils.h"

TTestDatabase::TTestDatabase() {
  SetPasswordIterationsForTests(kTestPasswordIterations);
  SetDataFolderOverride(Folder());
  SetLookFolderOverride(Folder());
  QString error;
  if (!CreateDeliveredDatabase(FileName(), false, &error))
    ADD_FAILURE() << "cannot create the test database: " << error.toStdString();
  FDataModule = std::make_unique<TMainDataModule>();
  FManager = new TFrameManager(FDataModule.get());
  FrameManager = FManager;
  FManager->InitCaches();
}

TTestDatabase::~TTestDatabase() {
  delete FManager;
  FrameManager = nullptr;
  SetDataFolderOverride(QString());
  SetLookFolderOverride(QString());
  SetPasswordIterationsForTests(0);
}

QString TTestDatabase::Folder() const { return FDir.path() + QStringLiteral("/"); }

QString TTestDatabase::FileName() const { return Folder() + QStringLiteral("BDB.mdb"); }

QString TTestDatabase::AddStaff(const QString& name, const QString& password,
                                const QString& rightStr, int status, int isDelete) {
  const QString roleID = NewGUID();
  const QString staffID = NewGUID();
  FManager->ExecQuery(FormatSQL(
      "Insert Into Role(ID, Name, RightStr, Description, IsDelete) Values(%s, %s, %s, '', 0)",
      {QuotedStr(roleID), QuotedStr(name + QStringLiteral(" role")), QuotedStr(rightStr)}));
  FManager->ExecQuery(FormatSQL(
      "Insert Into Staff(ID, Name, Code, [Password], Department, DepartmentID, Occupation, "
      "OccupationID, Phone1, Phone2, Email, Role, RoleID, Status, IsDelete) "
      "Values(%s, %s, '', %s, '', '', '', '', '', '', '', %s, %s, %d, %d)",
      {QuotedStr(staffID), QuotedStr(name), QuotedStr(TFrameManager::PasswordDigest(password)),
       QuotedStr(name + QStringLiteral(" role")), QuotedStr(roleID), status, isDelete}));
  return staffID;
}
