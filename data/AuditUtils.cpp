/*
 * Builds audit lines naming who acted and writes them at info level through the lcAudit category.
 * The staff name lives in one function-local static shared by every call. AuditLogin sets it, or
 * clears it on refusal, before writing its own line, so the login line already names the new staff
 * member. Paths are made absolute, while a server connection's text is used as it stands.
 */
#include "data/AuditUtils.h"

#include <QFileInfo>

#include "data/engine/MainDM.h"

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

// With a QtInfoMsg threshold, info messages in this category are on without any logging rules.
Q_LOGGING_CATEGORY(lcAudit, "velmora.audit", QtInfoMsg)

namespace {

QString& Staff() {
  static QString staff;
  return staff;
}

// On Unix this is the name from the passwd entry of the effective uid, or "uid N" when there is no
// entry. Elsewhere it is the USERNAME variable, which may be empty.
QString SystemAccount() {
#ifdef Q_OS_UNIX
  // By the process's own user id: the environment's USER may name someone else.
  if (const passwd* entry = ::getpwuid(::geteuid())) return QString::fromLocal8Bit(entry->pw_name);
  return QStringLiteral("uid %1").arg(::geteuid());
#else
  return qEnvironmentVariable("USERNAME");
#endif
}

}  // namespace

void SetAuditStaff(const QString& staffName) { Staff() = staffName; }

QString AuditAccount() {
  QString account = QStringLiteral("account ") + SystemAccount();
  // The staff part is added only after an accepted login, giving for example "account ops, staff
  // Front".
  if (!Staff().isEmpty()) account += QStringLiteral(", staff ") + Staff();
  return account;
}

void Audit(const QString& event) {
  QString line = event;
  // Keeps every event on a single log line.
  line.replace(QLatin1Char('\n'), QStringLiteral(" | "));
  qCInfo(lcAudit).noquote() << QStringLiteral("AUDIT %1: %2").arg(AuditAccount(), line);
}

// An empty path is returned as it is instead of being resolved.
QString AuditPath(const QString& path) { return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath(); }

QString AuditPlace(const TConnection& connection) {
  return connection.IsServer() ? connection.FileName() : AuditPath(connection.FileName());
}

void AuditLogin(const QString& userName, const TConnection& connection, bool accepted, bool readFailed) {
  // A refused login leaves nobody logged in at this desk.
  SetAuditStaff(accepted ? userName : QString());
  // accepted takes precedence over readFailed when both are true.
  Audit(QStringLiteral("login of %1 at %2: %3")
            .arg(userName, AuditPlace(connection),
                 accepted     ? QStringLiteral("accepted")
                 : readFailed ? QStringLiteral("not checked, the staff list could not be read")
                              : QStringLiteral("refused")));
}
