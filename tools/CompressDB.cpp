// Compacts the configured database file after the program has ended, when that wins
// something and no other desk has the file open (a rewrite of the whole file would
// stall it for seconds). Says what it did in one log line; never asks anything. Exits
// 1 when the compaction failed or the folder's Config.ini cannot be read, 0 when it
// was done or not needed.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <QtDebug>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "data/DatabaseCheck.h"
#include "data/DeskPresenceUtils.h"
#include "data/engine/FailureUtils.h"
#include "data/LogUtils.h"
#include "data/engine/MainDM.h"

namespace {

// Compaction pays off only once a tenth of the file is free pages.
constexpr int kFreeShareDivisor = 10;

// What was done, and false when the compaction was tried and failed.
QString Compact(const QString& file, bool* failed) {
  *failed = false;
  if (!QFileInfo(file).isFile()) return QStringLiteral("skipped, no database file");
  TDeskPresence alone;
  if (!alone.EnterAlone(file)) return QStringLiteral("skipped, another desk has the file open");
  TConnection connection;
  try {
    connection.Open(file);
    const TFilePages before = ReadFilePages(&connection);
    const qint64 pages = before.Pages;
    const qint64 freePages = before.FreePages;
    const qint64 pageSize = before.PageSize;
    if (freePages * kFreeShareDivisor <= pages)
      return QStringLiteral("skipped, %1 of %2 pages free (compacting pays from a tenth)").arg(freePages).arg(pages);
    QElapsedTimer timer;
    timer.start();
    connection.Vacuum();
    const qint64 after = ReadFilePages(&connection).Pages;
    return QStringLiteral("compacted from %1 to %2 bytes in %3 ms")
        .arg(pages * pageSize)
        .arg(after * pageSize)
        .arg(timer.elapsed());
  } catch (const EDatabaseError& e) {
    *failed = true;
    // The cause on the same line: the log keeps one line per run.
    const QString cause = DatabaseFailureCause(connection.LastFailureCode(), connection.LastFailureSystemError());
    return QStringLiteral("failed: ") + QString::fromStdString(e.what()) +
           (cause.isEmpty() ? QString() : QStringLiteral(" (") + cause + QLatin1Char(')'));
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("CompressDB"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
  const QStringList args = app.arguments();
  if (args.contains(QStringLiteral("--version"))) {
    std::printf("CompressDB %s\n", VELMORA_VERSION);
    return 0;
  }
  if (args.contains(QStringLiteral("--help"))) {
    std::printf("Usage: CompressDB [--data DIR]\nCompacts the database of the data folder (VACUUM); does nothing\n"
                "when the folder's Config.ini puts the database on a PostgreSQL server.\n");
    return 0;
  }
  InstallLog();
  const int data = args.indexOf(QStringLiteral("--data"));
  if (data > 0 && data + 1 < args.size()) {
    QString folder = args[data + 1];
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    SetDataFolderOverride(folder);
  }
  // A server keeps its own tables in shape (autovacuum); there is no file to rewrite.
  if (ReadDatabaseEngine() == QLatin1String("postgres")) {
    qCInfo(lcCompress).noquote() << QStringLiteral("CompressDB %1: skipped, the database is on a PostgreSQL server, "
                                                   "which compacts itself (autovacuum)")
                                        .arg(DatabaseLocation());
    return 0;
  }
  // Unread, Config.ini would point at another file.
  const QString problem = DatabaseConfigError();
  if (!problem.isEmpty()) {
    qCWarning(lcCompress).noquote() << QStringLiteral("CompressDB: not run: ") + problem;
    return 1;
  }
  const QString file = DatabaseFileName();
  bool failed = false;
  const QString done = Compact(file, &failed);
  if (failed) {
    qCWarning(lcCompress).noquote() << QStringLiteral("CompressDB %1: %2").arg(file, done);
    return 1;
  }
  qCInfo(lcCompress).noquote() << QStringLiteral("CompressDB %1: %2").arg(file, done);
  return 0;
}
