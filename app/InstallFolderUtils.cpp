/*
 * Finds the program folder and the data folder. The data folder comes from a process-wide
 * override, else from Install.ini beside the program, else from a fixed default.
 */
#include "app/InstallFolderUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "data/IniFile.h"

namespace {
// A function-local static, created on first use and shared by every caller in the process.
QString& DataFolderOverride() {
  static QString folder;
  return folder;
}
}  // namespace

QString DefaultDataFolder() {
  // Machine-wide and user-independent, like the shared documents folder it replaces.
  return QStringLiteral("/var/lib/Corvane/Ostelva/");
}

QString ProgramFolder() {
  QString dir;
  // Without an application object, the /proc/self/exe link names the running program file; this
  // fallback works only on Linux.
  if (QCoreApplication::instance())
    dir = QCoreApplication::applicationDirPath();
  else
    dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
  // Callers append file names directly to the result, so the separator is ensured here.
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

QString GetDataFolder() {
  if (!DataFolderOverride().isEmpty()) return DataFolderOverride();
  const QString folder = IniReadString(ProgramFolder() + QStringLiteral("Install.ini"),
                                       QStringLiteral("Install"), QStringLiteral("DBFolder"),
                                       QString());
  // An empty or missing DBFolder falls back to the default.
  return folder.isEmpty() ? DefaultDataFolder() : folder;
}

void SetDataFolderOverride(const QString& folder) { DataFolderOverride() = folder; }
