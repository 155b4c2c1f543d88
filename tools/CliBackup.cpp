// velmora-cli backup: a copy of the database taken while the program may be running,
// checked before it replaces anything.
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/HotelCopy.h"
#include "data/LogUtils.h"
#include "data/MainDM.h"
#include "data/PrivateFileUtils.h"
#include "tools/CliCommon.h"

namespace {

// The engine's quick structure check of the copy: empty when it passes.
QString QuickCheck(const QString& fileName) {
  try {
    TConnection connection;
    connection.Open(fileName);
    TQuery query(&connection);
    query.SetSQL(QStringLiteral("PRAGMA quick_check"));
    query.Open();
    QStringList problems;
    for (query.First(); !query.Eof(); query.Next())
      if (query.Fields(0).AsString() != QLatin1String("ok")) problems << query.Fields(0).AsString();
    return problems.join(QStringLiteral("; "));
  } catch (const EDatabaseError& error) {
    return QString::fromUtf8(error.what());
  }
}

int Fail(const QString& message) {
  qCWarning(lcFiles).noquote() << message;
  CliErr(message);
  return 1;
}

// On a server the backup is the hotel copied into one database file that any desk can
// open, written whole (made beside FILE, checked, then moved into place).
int BackupServer(TConnection* connection, const QString& target, bool force) {
  TCopyReport report;
  if (!CopyHotelToFile(connection, target, force, &report))
    return Fail(QStringLiteral("Cannot back up to %1: %2")
                    .arg(target, report.Conflicts.isEmpty() ? report.Error : report.Conflicts.join(QStringLiteral("; "))));
  qCInfo(lcFiles).noquote() << QStringLiteral("Backed up") << connection->FileName() << QStringLiteral("to") << target
                            << QStringLiteral("(%1 rows)").arg(report.Rows);
  return 0;
}

}  // namespace

int CliBackup(QStringList args) {
  QString target;
  if (!CliTakeOption(args, QStringLiteral("--to"), &target)) return 2;
  const bool force = CliTakeFlag(args, QStringLiteral("--force"));
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("backup takes no argument ") + args[0]);
  if (target.isEmpty()) return CliUsageError(QStringLiteral("--to FILE is required"));
  const QFileInfo targetInfo(target);
  const QString folder = targetInfo.absolutePath();
  if (targetInfo.isDir()) return Fail(QStringLiteral("Cannot back up to %1: it is a folder").arg(target));
  if (targetInfo.exists() && !force)
    return Fail(QStringLiteral("Not backed up: %1 exists (use --force to replace it)").arg(target));
  if (!QFileInfo(folder).isDir()) return Fail(QStringLiteral("Cannot back up to %1: the folder %2 does not exist").arg(target, folder));

  TConnection connection;
  QString reason;
  if (!CliOpenDatabase(&connection, &reason)) {
    CliErr(reason);
    return 1;
  }
  if (connection.IsServer()) return BackupServer(&connection, target, force);
  // Made beside the target under another name, checked, then moved over it: the
  // target never holds a half-made or damaged copy, and an old backup is replaced
  // only by a good one.
  const QString temp = folder + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".new");
  QFile::remove(temp);
  try {
    TDataFileCreation creation(folder);
    connection.BackupTo(temp);
  } catch (const EDatabaseError& error) {
    return Fail(QStringLiteral("Cannot back up to %1: %2").arg(target, QString::fromUtf8(error.what())));
  }
  const QString problem = QuickCheck(temp);
  if (!problem.isEmpty()) {
    QFile::remove(temp);
    return Fail(QStringLiteral("Not backed up: the copy failed its check (%1)").arg(problem));
  }
  if (!FitFileToFolder(temp, &reason)) {
    QFile::remove(temp);
    return Fail(QStringLiteral("Cannot back up to %1: %2").arg(target, reason));
  }
  if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(temp);
    return Fail(QStringLiteral("Cannot back up to %1: %2").arg(target, why));
  }
  qCInfo(lcFiles).noquote() << QStringLiteral("Backed up") << connection.FileName() << QStringLiteral("to") << target;
  return 0;
}
