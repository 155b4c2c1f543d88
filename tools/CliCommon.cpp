#include "tools/CliCommon.h"

#include <QFileInfo>
#include <cstdio>

#include "app/InstallFolderUtils.h"
#include "data/DatabaseSetup.h"
#include "data/MainDM.h"

void CliErr(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
void CliOut(const QString& text) { std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData()); }

QString CliCell(QString text) {
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  text.remove(QLatin1Char('\r'));
  return text;
}

bool CliTakeOption(QStringList& args, const QString& name, QString* value) {
  const int at = args.indexOf(name);
  if (at < 0) return true;
  if (at + 1 >= args.size()) {
    CliErr(name + QStringLiteral(" needs a value"));
    return false;
  }
  *value = args[at + 1];
  args.remove(at, 2);
  return true;
}

bool CliTakeFlag(QStringList& args, const QString& name) { return args.removeAll(name) > 0; }

bool CliOpenDatabase(TConnection* connection, QString* reason, bool requireTables) {
  const QString folder = GetDataFolder();
  const QString file = DatabaseFileName();
  const QFileInfo folderInfo(folder);
  if (!folderInfo.isDir()) {
    *reason = QStringLiteral("The data folder %1 does not exist.\n").arg(folder) + DataFolderAdvice(folder);
    return false;
  }
  if (!folderInfo.isReadable() || !folderInfo.isExecutable()) {
    *reason = DataFolderAdvice(folder);
    return false;
  }
  if (!QFileInfo::exists(file)) {
    *reason = QStringLiteral("There is no database %1 yet; create it with: velmora-cli initdb --data %2").arg(file, folder);
    return false;
  }
  try {
    connection->Open(file);
  } catch (const EDatabaseError& error) {
    *reason = QStringLiteral("The database cannot be opened: ") + QString::fromUtf8(error.what());
    if (!QFileInfo(file).isWritable()) *reason += QLatin1Char('\n') + DataFolderAdvice(folder);
    return false;
  }
  if (requireTables && !HasProgramTables(connection)) {
    connection->Close();
    *reason = QStringLiteral("%1 is not a Velmora database (its tables are missing)").arg(file);
    return false;
  }
  return true;
}
