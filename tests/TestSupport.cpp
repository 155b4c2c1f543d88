#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "tests/PgTestServer.h"

QString Scalar(const QString& statement, TFrameManager* manager) {
  TFrameManager* fm = manager ? manager : FrameManager;
  EXPECT_TRUE(fm->OpenQuery(statement)) << statement.toStdString();
  if (fm->MainQuery()->RecordCount() < 1) return QStringLiteral("<no row>");
  fm->MainQuery()->First();
  return fm->MainQuery()->Fields(0).AsString();
}

void SetLanguage(int langIndex, TFrameManager* manager) {
  TFrameManager* fm = manager ? manager : FrameManager;
  fm->SetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"), langIndex);
  fm->ReloadCaptions();
}

TServerDatabase::TServerDatabase(bool empty) : FInfo(PgTestServer::NewDatabase(&FError, empty)) {}

TServerDatabase::~TServerDatabase() {
  if (!FInfo.isEmpty()) PgTestServer::DropDatabase(FInfo);
}
