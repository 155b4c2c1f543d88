#include "data/HotelBackup.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "data/AuditUtils.h"
#include "data/DatabaseCheck.h"
#include "data/DatabaseSetup.h"
#include "data/DeskPresenceUtils.h"
#include "data/engine/FailureUtils.h"
#include "data/HotelCopy.h"
#include "data/engine/MainDM.h"
#include "data/PrivateFileUtils.h"
#include "data/SafeFileUtils.h"

namespace {

void RemoveWithSideFiles(const QString& fileName) {
  QFile::remove(fileName);
  TConnection::RemoveSideFiles(fileName);
}

// The engine's quick structure check of a copy, which is then made one file on its
// own (a copy of a file in write-ahead logging says so in its header, and would make
// a log beside itself wherever it is opened). Empty when it passes.
QString CheckAndSeal(const QString& fileName) {
  try {
    TConnection connection;
    connection.Open(fileName);
    const QStringList problems = EngineCheckProblems(&connection, TEngineCheck::Quick);
    if (!problems.isEmpty()) return problems.join(QStringLiteral("; "));
    connection.ExecScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
    return QString();
  } catch (const EDatabaseError& error) {
    return QString::fromUtf8(error.what());
  }
}

bool MoveInPlace(const QString& temp, const QString& target, bool replace, QString* why) {
  if (replace) {
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0) return true;
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  // Without replace, a file made there meanwhile is not overwritten either.
  if (QFile::rename(temp, target)) return true;
  *why = QFileInfo::exists(target) ? QStringLiteral("it exists") : QStringLiteral("the file cannot be moved there");
  return false;
}

QString TimeStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")); }

bool BackupFile(TConnection* connection, const QString& target, bool replace, TBackupReport* report,
                const TBackupNotice& waiting, int waitMs) {
  const QFileInfo info(target);
  const QString folder = info.absolutePath();
  const QString temp = folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".new");
  RemoveWithSideFiles(temp);
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    try {
      TDataFileCreation creation(folder);
      connection->BackupTo(temp);
      break;
    } catch (const EDatabaseError& error) {
      if (connection->LastFailureBusy() && clock.elapsed() < waitMs) {
        if (!report->Waited && waiting)
          waiting(QStringLiteral("Another desk is writing to %1; the backup waits for it (up to %2 s)")
                      .arg(connection->FileName())
                      .arg(waitMs / 1000));
        report->Waited = true;
        QThread::msleep(200);
        continue;
      }
      report->Error = QString::fromUtf8(error.what());
      if (connection->LastFailureBusy())
        report->Error = QStringLiteral("another desk kept writing for longer than %1 s (%2); try again later")
                            .arg(waitMs / 1000)
                            .arg(report->Error);
      report->Cause = DatabaseFailureCause(connection->LastFailureCode(), connection->LastFailureSystemError());
      return false;
    }
  }
  const QString problem = CheckAndSeal(temp);
  if (!problem.isEmpty()) {
    RemoveWithSideFiles(temp);
    report->Error = QStringLiteral("the copy failed its check (%1)").arg(problem);
    return false;
  }
  QString why;
  if (!FitFileToFolder(temp, &why) || !MoveInPlace(temp, target, replace, &why)) {
    RemoveWithSideFiles(temp);
    report->Error = why;
    return false;
  }
  return true;
}

}  // namespace

bool BackupHotel(TConnection* connection, const QString& target, bool replace, TBackupReport* report,
                 const TBackupNotice& waiting, int waitMs) {
  *report = TBackupReport();
  const QFileInfo info(target);
  const QString source = connection->IsServer() ? connection->FileName() : AuditPath(connection->FileName());
  bool done = false;
  if (info.isDir()) {
    report->Error = QStringLiteral("it is a folder");
  } else if (!QFileInfo(info.absolutePath()).isDir()) {
    report->Error = QStringLiteral("the folder %1 does not exist").arg(info.absolutePath());
  } else if (info.exists() && !replace) {
    report->Error = QStringLiteral("it exists");
  } else if (connection->IsServer()) {
    TCopyReport copy;
    done = CopyHotelToFile(connection, target, replace, &copy);
    if (!done) report->Error = copy.Conflicts.isEmpty() ? copy.Error : copy.Conflicts.join(QStringLiteral("; "));
  } else {
    done = BackupFile(connection, target, replace, report, waiting, waitMs);
  }
  if (done)
    Audit(QStringLiteral("backup of %1 to %2: done%3")
              .arg(source, AuditPath(target), report->Waited ? QStringLiteral(" (after waiting for a write)") : QString()));
  else
    Audit(QStringLiteral("backup of %1 to %2 failed: %3").arg(source, AuditPath(target), report->Error));
  return done;
}

namespace {

bool Refuse(TRestoreReport* report, const QString& backup, const QString& why, const QString& cause = QString()) {
  report->Error = why;
  report->Cause = cause;
  Audit(QStringLiteral("restore of %1 into %2 refused: %3")
            .arg(AuditPath(backup), report->Target.isEmpty() ? GetDataFolder() : report->Target, why));
  return false;
}

// Keeps the hotel about to be replaced: through the engine, which plays a stale
// journal back and takes in the log as a desk would see it; byte for byte when the
// engine cannot read it (a damaged file is what a restore often replaces).
bool KeepReplaced(const QString& target, const QString& kept, QString* why) {
  try {
    TConnection current;
    current.Open(target);
    current.BackupTo(kept);
    current.Close();
    if (CheckAndSeal(kept).isEmpty()) return FitFileToFolder(kept, why);
  } catch (const EDatabaseError&) {
    // The engine could not read the file (logged): what follows keeps it another way.
  }
  RemoveWithSideFiles(kept);
  return CopyFileWhole(target, kept, why, DataFilePermissions(QFileInfo(kept).absolutePath())) &&
         FitFileToFolder(kept, why);
}

}  // namespace

bool RestoreHotel(const QString& backup, TRestoreReport* report) {
  *report = TRestoreReport();
  if (ReadDatabaseEngine() == QLatin1String("postgres"))
    return Refuse(report, backup,
                  QStringLiteral("the hotel is on a database server; restore it for every desk with: "
                                 "velmora-cli copy --from BACKUP --to '%1' --replace")
                      .arg(DatabaseLocation()));
  const QFileInfo source(backup);
  if (!source.isFile()) return Refuse(report, backup, QStringLiteral("there is no file %1").arg(backup));
  if (!source.isReadable())
    return Refuse(report, backup, QStringLiteral("%1 cannot be read by this account").arg(backup),
                  FileFailureCause(EACCES));

  const QString folder = GetDataFolder();
  const QString named = ReadDBName();
  // A restore of older versions left Config.ini naming its copy, BDB + a time stamp:
  // the hotel goes back under the usual name, which the README's commands use.
  static const QRegularExpression olderRestore(QStringLiteral("^BDB\\d{14}\\.mdb$"));
  const bool resetName = olderRestore.match(named).hasMatch();
  const QString name = resetName ? QStringLiteral("BDB.mdb") : named;
  const QString target = folder + name;
  report->Target = AuditPath(target);
  if (QFileInfo(target).absoluteFilePath() == source.absoluteFilePath())
    return Refuse(report, backup, QStringLiteral("%1 is the hotel itself").arg(backup));

  // No desk may be on the file being replaced (nor on the one Config.ini named).
  TDeskPresence alone, aloneOnNamed;
  const auto open = [&](TDeskPresence* presence, const QString& file) {
    if (!QFileInfo::exists(file) || presence->EnterAlone(file)) return false;
    report->Desks = qMax(1, CountDesks(file));
    return true;
  };
  if (open(&alone, target) || (resetName && open(&aloneOnNamed, folder + named)))
    return Refuse(report, backup,
                  report->Desks == 1
                      ? QStringLiteral("1 desk has the hotel open; close the program there first")
                      : QStringLiteral("%1 desks have the hotel open; close the program at each first").arg(report->Desks));

  // The backup is copied through the engine into a file beside the hotel and checked
  // there: what is checked is what is put in place.
  const QString temp = folder + QLatin1Char('.') + name + QStringLiteral(".restore");
  RemoveWithSideFiles(temp);
  QFile::remove(temp + QStringLiteral(".part"));
  try {
    TConnection from;
    from.Open(backup);
    if (!HasProgramTables(&from)) {
      return Refuse(report, backup, QStringLiteral("%1 is not a Velmora backup (its tables are missing)").arg(backup));
    }
    const int layout = SchemaVersion(&from);
    if (layout > kSchemaVersion)
      return Refuse(report, backup,
                    QStringLiteral("%1 was made by a newer Velmora (layout %2; this one opens up to %3)")
                        .arg(backup)
                        .arg(layout)
                        .arg(kSchemaVersion));
    TDataFileCreation creation(folder);
    from.BackupTo(temp);
  } catch (const EDatabaseError& error) {
    RemoveWithSideFiles(temp);
    return Refuse(report, backup, QStringLiteral("%1 cannot be read: %2").arg(backup, QString::fromUtf8(error.what())));
  }
  const QString problem = CheckAndSeal(temp);
  if (!problem.isEmpty()) {
    RemoveWithSideFiles(temp);
    return Refuse(report, backup, QStringLiteral("%1 is damaged (%2)").arg(backup, problem));
  }
  try {
    TConnection copy;
    copy.Open(temp);
    copy.MarkNewGeneration();
    copy.ExecScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
  } catch (const EDatabaseError&) {
    // A layout from before the mark: the desks find the file itself changed.
  }

  if (QFileInfo::exists(target)) {
    const QString kept =
        folder + QFileInfo(name).completeBaseName() + QStringLiteral("-before-restore-") + TimeStamp() + QStringLiteral(".mdb");
    QString why;
    if (!KeepReplaced(target, kept, &why)) {
      RemoveWithSideFiles(temp);
      return Refuse(report, backup, QStringLiteral("the hotel it would replace could not be kept as %1: %2").arg(kept, why));
    }
    report->Kept = AuditPath(kept);
  }
  // A journal or log left by a desk that died while writing belongs to the old file:
  // played onto the restored one, it would mix the two hotels.
  TConnection::RemoveSideFiles(target);
  QString why;
  if (!FitFileToFolder(temp, &why) || !MoveInPlace(temp, target, true, &why)) {
    RemoveWithSideFiles(temp);
    return Refuse(report, backup, QStringLiteral("the copy cannot be put in place as %1: %2").arg(target, why));
  }
  if (resetName) {
    report->Note = QStringLiteral("Config.ini named %1, a copy an earlier restore made; it names %2 again")
                       .arg(named, name);
    if (!WriteDBName(name, &why)) {
      report->Note.clear();
      return Refuse(report, backup,
                    QStringLiteral("the backup is in place as %1, but Config.ini, which names %2, could not be "
                                   "changed (%3): write DBName=%4 into it")
                        .arg(target, named, why, name));
    }
  }
  Audit(QStringLiteral("restore of %1 into %2: done%3%4")
            .arg(AuditPath(backup), report->Target,
                 report->Kept.isEmpty() ? QString() : QStringLiteral("; the replaced hotel kept as ") + report->Kept,
                 report->Note.isEmpty() ? QString() : QStringLiteral("; ") + report->Note));
  return true;
}
