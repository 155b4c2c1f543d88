#include "data/InstallFolderUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

#include "data/IniFile.h"

namespace {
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
  if (QCoreApplication::instance())
    dir = QCoreApplication::applicationDirPath();
  else
    dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

QString GetDataFolder() {
  if (!DataFolderOverride().isEmpty()) return DataFolderOverride();
  const QString folder = IniReadString(ProgramFolder() + QStringLiteral("Install.ini"),
                                       QStringLiteral("Install"), QStringLiteral("DBFolder"),
                                       QString());
  return folder.isEmpty() ? DefaultDataFolder() : folder;
}

void SetDataFolderOverride(const QString& folder) { DataFolderOverride() = folder; }

QString CompanionFile(const QString& name) {
  const QString beside = ProgramFolder() + name;
  if (QFileInfo::exists(beside)) return beside;
  return QDir::cleanPath(ProgramFolder() + QStringLiteral("../libexec/velmora/") + name);
}

QString TranslationsFolder() {
  const QString installed = QDir::cleanPath(ProgramFolder() + QStringLiteral("../share/velmora/translations"));
  if (QFileInfo(installed).isDir()) return installed;
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QString DataFolderAdvice(const QString& folder) {
  const QFileInfo info(folder);
  if (info.isDir()) {
    // It is there, but closed to this account: the account lacks the folder's group.
    const QString group = info.group().isEmpty() ? QStringLiteral("velmora") : info.group();
    return QStringLiteral(
               "This account may not use the data folder %1. Add it to the group %2 as root:\n"
               "  sudo adduser %3 %2\n"
               "then log in again. Or use a folder of your own with --data DIR.")
        .arg(folder, group, qEnvironmentVariable("USER", QStringLiteral("NAME")));
  }
  return QStringLiteral(
             "Install the velmora package, which makes the folder for the staff group, or make it as root:\n"
             "  sudo groupadd --system velmora; sudo install -d -m 2770 -g velmora %1\n"
             "and add each staff account to the group (sudo adduser NAME velmora, then log in again).\n"
             "Or use a folder of your own with --data DIR.")
      .arg(folder);
}
