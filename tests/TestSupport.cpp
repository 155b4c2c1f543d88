/*
 * Small helpers shared by the tests: the full rights string, one value read through a frame
 * manager, a caption language switch, and a server database dropped with its holder.
 */
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "data/FrameManagerClasses.h"
#include "data/RightUtils.h"
#include "data/engine/MainDM.h"
#include "tests/PgTestServer.h"

QString AllRights() {
  QStringList rights;
  // Numbers 1 to kRightCount joined by '|'; with a count of 3 that gives "1|2|3".
  for (int right = 1; right <= kRightCount; ++right) rights.append(QString::number(right));
  return rights.join(QLatin1Char('|'));
}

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
  EXPECT_TRUE(fm->ReloadCaptions());
}

TServerDatabase::TServerDatabase(bool empty) : FInfo(PgTestServer::NewDatabase(&FError, empty)) {}

TServerDatabase::~TServerDatabase() {
  // Dropped only when NewDatabase gave a connection text.
  if (!FInfo.isEmpty()) PgTestServer::DropDatabase(FInfo);
}
