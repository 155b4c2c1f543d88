/*
 * Reads and writes settings in two INI files: Config.ini in the data folder, shared by the desks
 * using it, and a per-user Look.ini. Shared values go through ReadStr. Per-user values are read by
 * ReadLookStr, which falls back to Config.ini, and written by WriteLookValues, which first creates
 * the folder and then writes a whole section of values at once. LookFileName is computed on every
 * call, so SetLookFolderOverride affects every later read and write. DatabaseConfigError checks,
 * in order, that Config.ini can be read, the engine, the connection and a password in the
 * connection.
 */
#include "data/ConfigUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "data/InstallFolderUtils.h"
#include "data/IniFile.h"
#include "data/LogUtils.h"
#include "data/PrivateFileUtils.h"

namespace {
// The section that holds the general values in both files.
const QString kConfig = QStringLiteral("Config");

// A function-local static; empty means the XDG location is used.
QString& LookFolderOverride() {
  static QString folder;
  return folder;
}

QString ReadStr(const QString& section, const QString& key, const QString& def) {
  return IniReadString(ConfigFileName(), section, key, def);
}

// The per-user value, else the one an older version left in the shared Config.ini.
QString ReadLookStr(const QString& section, const QString& key, const QString& def) {
  // The empty default makes an empty stored value count as missing, so Config.ini is asked next:
  // LastUserName in neither file gives "Admin".
  const QString value = IniReadString(LookFileName(), section, key, QString());
  return value.isEmpty() ? ReadStr(section, key, def) : value;
}

// Writes values into section of the per-user file in one rewrite; false, with *reason
// (when given) and a log line, when it could not.
bool WriteLookValues(const QString& section, const TIniValues& values, QString* reason) {
  const QString file = LookFileName();
  QString why;
  // Look.ini lives under the user's config folder, which may not exist yet on a first write.
  if (!CreateDataFolder(QFileInfo(file).absolutePath(), &why)) {
    qCWarning(lcFiles).noquote() << QStringLiteral("Cannot create the settings folder of") << file << why;
    if (reason) *reason = why;
    return false;
  }
  if (IniWriteValues(file, section, values, &why)) return true;
  qCWarning(lcFiles).noquote() << QStringLiteral("Cannot write") << section << QStringLiteral("to") << file << why;
  if (reason) *reason = why;
  return false;
}

// Non-integer or empty text gives def: "12px" with def 64 gives 64.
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
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules require, and ~/.config is used
    // instead.
    if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    folder = config + QStringLiteral("/velmora/");
  }
  // An override given without a trailing slash still yields ".../Look.ini".
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + QStringLiteral("Look.ini");
}

void SetLookFolderOverride(const QString& folder) { LookFolderOverride() = folder; }

int ReadConfigInt(const QString& section, const QString& key, int def) {
  // The empty default leaves a missing value as empty text, which ToInt turns into def.
  return ToInt(ReadStr(section, key, QString()), def);
}

int ReadLookInt(const QString& section, const QString& key, int def) {
  return ToInt(ReadLookStr(section, key, QString()), def);
}

QString ReadLastUserName() { return ReadLookStr(kConfig, QStringLiteral("LastUserName"), QStringLiteral("Admin")); }
bool WriteLastUserName(const QString& name, QString* reason) {
  return WriteLookValues(kConfig, {{QStringLiteral("LastUserName"), name}}, reason);
}

int ReadPeriodType() { return ReadLookInt(kConfig, QStringLiteral("PeriodType"), 0); }
bool WritePeriodType(int periodType, QString* reason) {
  return WriteLookValues(kConfig, {{QStringLiteral("PeriodType"), QString::number(periodType)}}, reason);
}

QString ReadDocumentFolder() { return ReadLookStr(kConfig, QStringLiteral("DocumentFolder"), QString()); }
bool WriteDocumentFolder(const QString& folder, QString* reason) {
  return WriteLookValues(kConfig, {{QStringLiteral("DocumentFolder"), folder}}, reason);
}

QString ReadBackupFolder() { return ReadLookStr(kConfig, QStringLiteral("BackupFolder"), QString()); }
bool WriteBackupFolder(const QString& folder, QString* reason) {
  return WriteLookValues(kConfig, {{QStringLiteral("BackupFolder"), folder}}, reason);
}

QString ReadDatabaseEngine() {
  // " PostgreSQL " becomes "postgresql", which the next lines map to "postgres".
  const QString engine = ReadStr(QStringLiteral("Database"), QStringLiteral("Engine"), QString()).trimmed().toLower();
  if (engine.isEmpty()) return QStringLiteral("sqlite");
  return engine == QLatin1String("postgresql") ? QStringLiteral("postgres") : engine;
}

QString ReadServerConnection() {
  return ReadStr(QStringLiteral("Database"), QStringLiteral("Connection"), QString()).trimmed();
}

QString DatabaseConfigError() {
  // Unread, Config.ini would give every value its default: another database (BDB.mdb)
  // opened as if it were the hotel's.
  // A data folder this account cannot enter is said by the folder checks, with advice.
  const QFileInfo folder(GetDataFolder());
  // Config.ini is probed only when the folder can be entered.
  const QString unreadable = folder.isDir() && folder.isExecutable() ? IniReadProblem(ConfigFileName()) : QString();
  if (!unreadable.isEmpty())
    return QStringLiteral("%1 cannot be read (%2). It names the database to open; give this account read access "
                          "to it (ask the administrator of the data folder).")
        .arg(ConfigFileName(), unreadable);
  const QString engine = ReadDatabaseEngine();
  if (engine == QLatin1String("sqlite")) return QString();
  // Reached only when the engine is not sqlite, so any name other than postgres is refused here.
  if (engine != QLatin1String("postgres"))
    return QStringLiteral("Config.ini: Engine=%1 is not an engine of this program; write sqlite or postgres").arg(engine);
  const QString connection = ReadServerConnection();
  if (connection.isEmpty())
    return QStringLiteral("Config.ini chooses Engine=postgres but gives no Connection in [Database]");
  // Config.ini is shared by the desks of a data folder and read by anyone who can see it.
  static const QRegularExpression password(
      QStringLiteral("(^|\\s|[?&])password\\s*=|://[^/@\\s]*:[^/@\\s]*@"), QRegularExpression::CaseInsensitiveOption);
  if (password.match(connection).hasMatch())
    return QStringLiteral("Config.ini holds a password in Connection; remove it and keep it in the password file "
                          "(~/.pgpass) or the service file of each desk's account instead");
  return QString();
}

QString ReadDBName() {
  const QString name = ReadStr(kConfig, QStringLiteral("DBName"), QString());
  return name.isEmpty() ? QStringLiteral("BDB.mdb") : name;
}
bool WriteDBName(const QString& name, QString* reason) {
  QString why;
  // DBName goes to the shared Config.ini, not Look.ini, since every desk of the folder opens the
  // same database.
  if (IniWriteString(ConfigFileName(), kConfig, QStringLiteral("DBName"), name, &why)) return true;
  qCWarning(lcFiles).noquote() << QStringLiteral("Cannot write DBName to") << ConfigFileName() << why;
  if (reason) *reason = why;
  return false;
}

int ReadGridColumnWidth(const QString& formName, const QString& columnName) {
  return ReadLookInt(formName, columnName, kDefaultColumnWidth);
}
bool WriteGridColumnWidth(const QString& formName, const QString& columnName, int width) {
  // Passes no reason, so a failure here is known only by the false result and the log line.
  return WriteGridColumnWidths(formName, {{columnName, width}});
}
bool WriteGridColumnWidths(const QString& formName, const QList<QPair<QString, int>>& widths, QString* reason) {
  // An empty list touches no file and creates no folder.
  if (widths.isEmpty()) return true;
  TIniValues values;
  for (const auto& [column, width] : widths) values.append({column, QString::number(width)});
  return WriteLookValues(formName, values, reason);
}
