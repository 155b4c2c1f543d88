#include "app/ConfigUtils.h"

#include <QDir>
#include <QFileInfo>

#include "app/InstallFolderUtils.h"
#include "data/IniFile.h"
#include "data/LogUtils.h"
#include "data/PrivateFileUtils.h"

namespace {
const QString kConfig = QStringLiteral("Config");

QString& LookFolderOverride() {
  static QString folder;
  return folder;
}

QString ReadStr(const QString& section, const QString& key, const QString& def) {
  return IniReadString(ConfigFileName(), section, key, def);
}

// The per-user value, else the one an older version left in the shared Config.ini.
QString ReadLookStr(const QString& section, const QString& key, const QString& def) {
  const QString value = IniReadString(LookFileName(), section, key, QString());
  return value.isEmpty() ? ReadStr(section, key, def) : value;
}

bool WriteLookStr(const QString& section, const QString& key, const QString& value) {
  const QString file = LookFileName();
  QString reason;
  if (!CreateDataFolder(QFileInfo(file).absolutePath(), &reason)) {
    qCWarning(lcFiles).noquote() << QStringLiteral("Cannot create the settings folder of") << file << reason;
    return false;
  }
  if (IniWriteString(file, section, key, value)) return true;
  qCWarning(lcFiles).noquote() << QStringLiteral("Cannot write") << key << QStringLiteral("to") << file;
  return false;
}

int ToInt(const QString& text, int def) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : def;
}
}  // namespace

QString ConfigFileName() { return GetDataFolder() + QStringLiteral("Config.ini"); }

QString LookFileName() {
  QString folder = LookFolderOverride();
  if (folder.isEmpty()) {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    folder = config + QStringLiteral("/velmora/");
  }
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + QStringLiteral("Look.ini");
}

void SetLookFolderOverride(const QString& folder) { LookFolderOverride() = folder; }

int ReadConfigInt(const QString& section, const QString& key, int def) {
  return ToInt(ReadStr(section, key, QString()), def);
}

int ReadLookInt(const QString& section, const QString& key, int def) {
  return ToInt(ReadLookStr(section, key, QString()), def);
}

QString ReadLastUserName() { return ReadLookStr(kConfig, QStringLiteral("LastUserName"), QStringLiteral("Admin")); }
void WriteLastUserName(const QString& name) { WriteLookStr(kConfig, QStringLiteral("LastUserName"), name); }

int ReadPeriodType() { return ReadLookInt(kConfig, QStringLiteral("PeriodType"), 0); }
void WritePeriodType(int periodType) {
  WriteLookStr(kConfig, QStringLiteral("PeriodType"), QString::number(periodType));
}

QString ReadDBName() {
  const QString name = ReadStr(kConfig, QStringLiteral("DBName"), QString());
  return name.isEmpty() ? QStringLiteral("BDB.mdb") : name;
}
bool WriteDBName(const QString& name) {
  if (IniWriteString(ConfigFileName(), kConfig, QStringLiteral("DBName"), name)) return true;
  qCWarning(lcFiles).noquote() << QStringLiteral("Cannot write DBName to") << ConfigFileName();
  return false;
}

int ReadGridColumnWidth(const QString& formName, const QString& columnName) {
  return ReadLookInt(formName, columnName, kDefaultColumnWidth);
}
void WriteGridColumnWidth(const QString& formName, const QString& columnName, int width) {
  WriteLookStr(formName, columnName, QString::number(width));
}
