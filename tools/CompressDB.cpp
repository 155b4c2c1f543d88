// Compacts the configured database file after the program has ended. Started by the
// program, so it shows nothing: a missing file or a failure ends it quietly, with
// what happened in the log.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/InstallFolderUtils.h"
#include "data/LogUtils.h"
#include "data/MainDM.h"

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
    std::printf("Usage: CompressDB [--data DIR]\nCompacts the database of the data folder (VACUUM).\n");
    return 0;
  }
  InstallLog();
  const int data = args.indexOf(QStringLiteral("--data"));
  if (data > 0 && data + 1 < args.size()) {
    QString folder = args[data + 1];
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    SetDataFolderOverride(folder);
  }
  const QString file = DatabaseFileName();
  if (!QFileInfo(file).isFile()) {
    qCInfo(lcCompress).noquote() << QStringLiteral("Nothing to compact: no database") << file;
    return 0;
  }
  const qint64 before = QFileInfo(file).size();
  try {
    TConnection connection;
    connection.Open(file);
    connection.Vacuum();
  } catch (const EDatabaseError& error) {
    qCWarning(lcCompress).noquote() << QStringLiteral("Could not compact") << file << error.what();
    return 0;
  }
  qCInfo(lcCompress).noquote() << QStringLiteral("Compacted %1 from %2 to %3 bytes")
                                      .arg(file)
                                      .arg(before)
                                      .arg(QFileInfo(file).size());
  return 0;
}
