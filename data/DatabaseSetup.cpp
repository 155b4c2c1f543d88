#include "data/DatabaseSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/FailureUtils.h"
#include "data/MainDM.h"
#include "data/PrivateFileUtils.h"

namespace {
QString ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}
}  // namespace

QString SchemaScript() {
  return ReadResource(QStringLiteral(":/db/schema.sql"));
}

QString IndexScript() {
  return ReadResource(QStringLiteral(":/db/indexes.sql"));
}

QString DeliveredRowsScript() {
  QString script = ReadResource(QStringLiteral(":/db/delivered.sql"));
  if (script.isEmpty()) return script;
  // Each screen's Spanish captions live in a file of their own under db/captions.
  const QDir captions(QStringLiteral(":/db/captions"));
  for (const QString& name : captions.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
    script += QStringLiteral("\n") + ReadResource(captions.filePath(name));
  return script;
}

bool CreateDeliveredDatabase(const QString& fileName, bool overwrite, QString* error) {
  auto fail = [error](const QString& message) {
    if (error) *error = message;
    return false;
  };
  if (QFileInfo::exists(fileName) && !overwrite)
    return fail(QStringLiteral("The file already exists: ") + fileName);
  const QString schema = SchemaScript();
  const QString indexes = IndexScript();
  const QString rows = DeliveredRowsScript();
  if (schema.isEmpty() || indexes.isEmpty() || rows.isEmpty())
    return fail(QStringLiteral("The database scripts are missing"));

  // Build beside the target and move into place, so a failure never leaves a
  // half-made database under the real name.
  const QString temp = fileName + QStringLiteral(".new");
  const QString journal = temp + QStringLiteral("-journal");
  QFile::remove(temp);
  QFile::remove(journal);
  TConnection connection;
  try {
    // The engine makes the file (and its journal) with the process's mask.
    TOwnerOnlyCreation ownerOnly;
    connection.Open(temp, true);
    connection.ExecScript(QStringLiteral("BEGIN;\n") + schema + QStringLiteral("\n") + indexes +
                          QStringLiteral("\n") + rows +
                          QStringLiteral("\nPRAGMA user_version = %1;\nCOMMIT;").arg(kSchemaVersion));
    connection.Close();
  } catch (const EDatabaseError& e) {
    const QString cause = DatabaseFailureCause(connection.LastFailureCode(), connection.LastFailureSystemError());
    connection.Close();
    QFile::remove(temp);
    QFile::remove(journal);
    return fail(WithCause(QString::fromStdString(e.what()), cause));
  }
  if (QFileInfo::exists(fileName) && !QFile::remove(fileName)) {
    QFile::remove(temp);
    return fail(QStringLiteral("Cannot replace ") + fileName);
  }
  if (!QFile::rename(temp, fileName)) {
    QFile::remove(temp);
    return fail(QStringLiteral("Cannot create ") + fileName);
  }
  MakeOwnerOnly(fileName);
  return true;
}

int SchemaVersion(TConnection* connection) {
  TQuery query(connection);
  query.SetSQL(QStringLiteral("PRAGMA user_version"));
  query.Open();
  return query.Fields(0).AsInteger();
}

void UpgradeDatabase(TConnection* connection) {
  if (SchemaVersion(connection) >= kSchemaVersion) return;
  const QString indexes = IndexScript();
  if (indexes.isEmpty()) throw EDatabaseError("The database scripts are missing");
  // Versions before 2 indexed IsDelete alone, which led the engine to the wrong
  // index; every older set of indexes is replaced by the current one.
  QStringList drops;
  {
    TQuery query(connection);
    query.SetSQL(QStringLiteral("Select name From sqlite_master Where type = 'index' And name Like 'IX\\_%' Escape '\\'"));
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
      drops << QStringLiteral("DROP INDEX IF EXISTS [%1];").arg(query.Fields(0).AsString());
  }
  TTransaction transaction(connection);
  connection->ExecScript(drops.join(QLatin1Char('\n')) + QLatin1Char('\n') + indexes +
                         QStringLiteral("\nPRAGMA user_version = %1;").arg(kSchemaVersion));
  transaction.Commit();
}

bool HasProgramTables(TConnection* connection) {
  TQuery query(connection);
  query.SetSQL(QStringLiteral(
      "Select Count(*) From sqlite_master Where type = 'table' And "
      "name In ('Staff', 'Role', 'Department', 'SysConfig', 'SysCaption')"));
  query.Open();
  return query.Fields(0).AsInteger() == 5;
}

bool IsProgramDatabase(const QString& fileName) {
  try {
    TConnection connection;
    connection.Open(fileName);
    TQuery query(&connection);
    for (const char* table : {"Staff", "Role", "Department", "SysConfig", "SysCaption"}) {
      query.SetSQL(QStringLiteral("Select * From %1 Where 1 = 0").arg(QLatin1String(table)));
      query.Open();
    }
    // The tables being there says nothing of their pages: a damaged copy would open
    // and then lose rows. The engine's own check reads every page and answers one
    // row "ok" when all is well, otherwise a row per problem.
    query.SetSQL(QStringLiteral("PRAGMA quick_check"));
    query.Open();
    query.First();
    return query.RecordCount() == 1 && query.Fields(0).AsString() == QLatin1String("ok");
  } catch (const EDatabaseError&) {
    return false;
  }
}
