// velmora-cli's first commands: create the database, run a statement, check a login.
#include <QDir>
#include <QFileInfo>

#include "app/ConfigUtils.h"
#include "app/InstallFolderUtils.h"
#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/MainDM.h"
#include "data/PrivateFileUtils.h"
#include "tools/CliCommon.h"

int CliInitDB(QStringList args) {
  const bool force = CliTakeFlag(args, QStringLiteral("--force"));
  const bool ifMissing = CliTakeFlag(args, QStringLiteral("--if-missing"));
  if (force && ifMissing) {
    CliErr(QStringLiteral("--force and --if-missing exclude each other"));
    return 2;
  }
  if (!args.isEmpty()) return 2;
  const QString folder = GetDataFolder();
  if (ifMissing && QFileInfo::exists(DatabaseFileName())) return 0;
  QString reason;
  if (!CreateDataFolder(folder, &reason)) {
    CliErr(QStringLiteral("Cannot create the data folder %1: %2\n").arg(folder, reason) + DataFolderAdvice(folder));
    return 1;
  }
  const QString file = DatabaseFileName();
  QString error;
  if (!QFileInfo(folder).isWritable()) {
    CliErr(QStringLiteral("This account may not write in the data folder %1\n").arg(folder) + DataFolderAdvice(folder));
    return 1;
  }
  if (!CreateDeliveredDatabase(file, force, &error)) {
    CliErr(error + (QFileInfo::exists(file) && !force ? QStringLiteral(" (use --force to replace it)") : QString()));
    return 1;
  }
  CliOut(QStringLiteral("Created ") + file);
  return 0;
}

int CliSQL(QStringList args) {
  if (args.size() != 1) return 2;
  try {
    TConnection connection;
    connection.Open(DatabaseFileName());
    // Only the first of several statements would run: refuse them all instead.
    if (!TConnection::IsSingleStatement(args[0])) {
      CliErr(QStringLiteral("The text holds more than one statement; give one statement at a time. Nothing was run."));
      return 1;
    }
    TQuery query(&connection);
    query.SetSQL(args[0]);
    query.Open();
    if (query.FieldCount() == 0) return 0;
    QStringList header;
    for (int c = 0; c < query.FieldCount(); ++c) header << CliCell(query.FieldName(c));
    CliOut(header.join(QLatin1Char('\t')));
    for (query.First(); !query.Eof(); query.Next()) {
      QStringList row;
      for (int c = 0; c < query.FieldCount(); ++c) row << CliCell(query.Fields(c).AsString());
      CliOut(row.join(QLatin1Char('\t')));
    }
    return 0;
  } catch (const EDatabaseError& e) {
    CliErr(QString::fromStdString(e.what()));
    return 1;
  }
}

int CliLogin(QStringList args) {
  if (args.size() != 2) return 2;
  TMainDataModule dataModule;
  TFrameManager manager(&dataModule);
  if (!dataModule.MainConnection.Connected()) {
    CliErr(dataModule.LastError());
    return 1;
  }
  if (manager.Login(args[0], args[1]).isEmpty()) {
    CliErr(QStringLiteral("Login failed"));
    return 1;
  }
  CliOut(args[0]);
  CliOut(manager.RightsText());
  return 0;
}
