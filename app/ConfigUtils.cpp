#include "app/ConfigUtils.h"

#include "app/InstallFolderUtils.h"
#include "data/IniFile.h"

namespace {
const QString kConfig = QStringLiteral("Config");

QString ReadStr(const QString& section, const QString& key, const QString& def) {
  return IniReadString(ConfigFileName(), section, key, def);
}
}  // namespace

QString ConfigFileName() { return GetDataFolder() + QStringLiteral("Config.ini"); }

int ReadConfigInt(const QString& section, const QString& key, int def) {
  bool ok = false;
  const int value = ReadStr(section, key, QString()).toInt(&ok);
  return ok ? value : def;
}

QString ReadLastUserName() { return ReadStr(kConfig, QStringLiteral("LastUserName"), QStringLiteral("Admin")); }
void WriteLastUserName(const QString& name) {
  IniWriteString(ConfigFileName(), kConfig, QStringLiteral("LastUserName"), name);
}

int ReadPeriodType() { return ReadConfigInt(kConfig, QStringLiteral("PeriodType"), 0); }
void WritePeriodType(int periodType) {
  IniWriteString(ConfigFileName(), kConfig, QStringLiteral("PeriodType"), QString::number(periodType));
}

QString ReadDBName() {
  const QString name = ReadStr(kConfig, QStringLiteral("DBName"), QString());
  return name.isEmpty() ? QStringLiteral("BDB.mdb") : name;
}
bool WriteDBName(const QString& name) {
  return IniWriteString(ConfigFileName(), kConfig, QStringLiteral("DBName"), name);
}

int ReadGridColumnWidth(const QString& formName, const QString& columnName) {
  return ReadConfigInt(formName, columnName, kDefaultColumnWidth);
}
void WriteGridColumnWidth(const QString& formName, const QString& columnName, int width) {
  IniWriteString(ConfigFileName(), formName, columnName, QString::number(width));
}
