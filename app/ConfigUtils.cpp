/*
 * Reads and writes named settings of Config.ini in the data folder through the INI helpers. The
 * file name is looked up anew on each call, so a changed data folder applies at once.
 */
#include "app/ConfigUtils.h"

#include "app/InstallFolderUtils.h"
#include "data/IniFile.h"

namespace {
const QString kConfig = QStringLiteral("Config");

// Every read passes through here, so each one resolves ConfigFileName again.
QString ReadStr(const QString& section, const QString& key, const QString& def) {
  return IniReadString(ConfigFileName(), section, key, def);
}
}  // namespace

QString ConfigFileName() { return GetDataFolder() + QStringLiteral("Config.ini"); }

int ReadConfigInt(const QString& section, const QString& key, int def) {
  bool ok = false;
  // The empty default makes a missing key fail toInt as well, so missing, empty and non-numeric
  // text such as "12px" all give def.
  const int value = ReadStr(section, key, QString()).toInt(&ok);
  return ok ? value : def;
}

QString ReadLastUserName() { return ReadStr(kConfig, QStringLiteral("LastUserName"), QStringLiteral("Admin")); }
bool WriteLastUserName(const QString& name, QString* reason) {
  return IniWriteString(ConfigFileName(), kConfig, QStringLiteral("LastUserName"), name, reason);
}

int ReadPeriodType() { return ReadConfigInt(kConfig, QStringLiteral("PeriodType"), 0); }
bool WritePeriodType(int periodType, QString* reason) {
  return IniWriteString(ConfigFileName(), kConfig, QStringLiteral("PeriodType"), QString::number(periodType),
                        reason);
}

QString ReadDBName() {
  const QString name = ReadStr(kConfig, QStringLiteral("DBName"), QString());
  // An empty stored name counts as missing.
  return name.isEmpty() ? QStringLiteral("BDB.mdb") : name;
}
bool WriteDBName(const QString& name, QString* reason) {
  return IniWriteString(ConfigFileName(), kConfig, QStringLiteral("DBName"), name, reason);
}

int ReadGridColumnWidth(const QString& formName, const QString& columnName) {
  return ReadConfigInt(formName, columnName, kDefaultColumnWidth);
}
bool WriteGridColumnWidth(const QString& formName, const QString& columnName, int width) {
  // No reason is passed, so a failure here shows only as false.
  return WriteGridColumnWidths(formName, {{columnName, width}});
}
bool WriteGridColumnWidths(const QString& formName, const QList<QPair<QString, int>>& widths, QString* reason) {
  // With nothing to store, the file is not touched and the call succeeds.
  if (widths.isEmpty()) return true;
  TIniValues values;
  for (const auto& [column, width] : widths) values.append({column, QString::number(width)});
  return IniWriteValues(ConfigFileName(), formName, values, reason);
}
