// Compacts the configured database file after the program has ended. Silent: a
// missing file or any failure ends it without a message.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/InstallFolderUtils.h"
#include "data/MainDM.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int data = args.indexOf(QStringLiteral("--data"));
  if (data > 0 && data + 1 < args.size()) {
    QString folder = args[data + 1];
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    SetDataFolderOverride(folder);
  }
  const QString file = DatabaseFileName();
  if (!QFileInfo(file).isFile()) return 0;
  try {
    TConnection connection;
    connection.Open(file);
    connection.Vacuum();
  } catch (const EDatabaseError&) {
  }
  return 0;
}
