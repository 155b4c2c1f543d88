// velmora-cli backup and restore: the program's Backup and Restore, for scripts and
// cron (the same core operations).
#include <QFileInfo>

#include "data/HotelBackup.h"
#include "data/engine/MainDM.h"
#include "tools/CliCommon.h"

namespace {

// The reason goes to standard error once; the log has the operation's own line.
int Fail(const QString& message) {
  CliErr(message);
  return 1;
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

  // A nightly run that meets a long write (opening the file or copying it) waits for
  // it up to a minute, and says why it is late, once.
  bool told = false;
  const auto tell = [&told](const QString& text) {
    if (!told) CliErr(text);
    told = true;
  };
  TConnection::SetBusyTimeout(kBackupWaitMs);
  TConnection::SetLockWaitHook([&tell](bool waiting) {
    if (waiting)
      tell(QStringLiteral("Another desk is writing to %1; the backup waits for it (up to %2 s)")
               .arg(DatabaseLocation())
               .arg(kBackupWaitMs / 1000));
  });
  TConnection connection;
  QString reason;
  const bool opened = CliOpenDatabase(&connection, &reason);
  if (!opened) {
    TConnection::SetLockWaitHook({});
    return Fail(reason);
  }
  TBackupReport report;
  const bool done = BackupHotel(&connection, target, force, &report, tell);
  TConnection::SetLockWaitHook({});
  if (!done) {
    if (report.Error.startsWith(QLatin1String("the copy failed its check")))
      return Fail(QStringLiteral("Not backed up: ") + report.Error);
    return Fail(QStringLiteral("Cannot back up to %1: %2").arg(target, report.Error));
  }
  return 0;
}

int CliRestore(QStringList args) {
  if (args.size() != 1) {
    if (args.isEmpty()) return CliUsageError(QStringLiteral("the BACKUP file is required"));
    return CliUsageError(QStringLiteral("restore takes one BACKUP file, not ") + args[1]);
  }
  if (args[0].startsWith(QLatin1String("--"))) return CliUsageError(QStringLiteral("unknown option ") + args[0]);
  TRestoreReport report;
  if (!RestoreHotel(args[0], &report)) return Fail(QStringLiteral("Not restored: ") + report.Error);
  QString said = QStringLiteral("Restored %1 into %2").arg(QFileInfo(args[0]).absoluteFilePath(), report.Target);
  if (!report.Kept.isEmpty()) said += QStringLiteral("; the hotel it replaced is kept as ") + report.Kept;
  CliErr(said);
  if (!report.Note.isEmpty()) CliErr(report.Note);
  return 0;
}
