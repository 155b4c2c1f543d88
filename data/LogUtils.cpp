#include "data/LogUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "data/PrivateFileUtils.h"

Q_LOGGING_CATEGORY(lcEngine, "velmora.engine", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFiles, "velmora.files", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStartup, "velmora.startup", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCompress, "velmora.compress", QtInfoMsg)

namespace {

constexpr int kLoggedStatementLength = 400;

QtMessageHandler& PreviousHandler() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

const char* LevelName(QtMsgType type) {
  switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
  }
  return "";
}

void RotateIfFull(const QString& fileName, qint64 adding) {
  const QFileInfo info(fileName);
  if (!info.exists() || info.size() == 0 || info.size() + adding <= kLogRotateBytes) return;
  QFile::remove(fileName + QStringLiteral(".%1").arg(kLogFilesKept - 1));
  for (int i = kLogFilesKept - 2; i >= 1; --i)
    QFile::rename(fileName + QStringLiteral(".%1").arg(i), fileName + QStringLiteral(".%1").arg(i + 1));
  QFile::rename(fileName, fileName + QStringLiteral(".1"));
}

}  // namespace

void AppendLogLine(const QString& said) {
  // Every way into the file passes here: no password of a connection text reaches it.
  const QString text = HideSecrets(said);
  const QByteArray line = text.endsWith(QLatin1Char('\n')) ? text.toUtf8() : (text + QLatin1Char('\n')).toUtf8();
  const QString fileName = LogFileName();
  const QString folder = QFileInfo(fileName).absolutePath();
  if (!CreateDataFolder(folder)) return;
  RotateIfFull(fileName, line.size());
  QFile file(fileName);
  const bool isNew = !file.exists();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  if (isNew) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(line);
}

namespace {

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& said) {
  const QString message = HideSecrets(said);
  const QString category = QString::fromLatin1(context.category ? context.category : "default");
  // Reports of work done stay out of standard error, so that a nightly job that went
  // well mails nobody.
  if (type != QtInfoMsg) {
    const QByteArray text = (category + QStringLiteral(": ") + message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
  }
  const QString program = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
  const QString line = QStringLiteral("%1 %2[%3] %4 %5: %6\n")
                           .arg(QDateTime::currentDateTime().toString(Qt::ISODate), program)
                           .arg(QCoreApplication::applicationPid())
                           .arg(QLatin1String(LevelName(type)), category, message);
  AppendLogLine(line);
}

}  // namespace

QString LogFileName() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (state.isEmpty() || QDir::isRelativePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
  return state + QStringLiteral("/velmora/velmora.log");
}

void InstallLog() {
  const QtMessageHandler previous = qInstallMessageHandler(Handle);
  if (previous != Handle) PreviousHandler() = previous;
}

void UninstallLog() {
  qInstallMessageHandler(PreviousHandler());
  PreviousHandler() = nullptr;
}

QString StatementForLog(const QString& statement) {
  QString out;
  out.reserve(qMin<qsizetype>(statement.size(), kLoggedStatementLength) + 3);
  bool quoted = false;
  for (qsizetype i = 0; i < statement.size(); ++i) {
    const QChar c = statement[i];
    if (quoted) {
      if (c != QLatin1Char('\'')) continue;
      // A doubled quote stays inside the text.
      if (i + 1 < statement.size() && statement[i + 1] == QLatin1Char('\'')) {
        ++i;
        continue;
      }
      quoted = false;
      out += QStringLiteral("?'");
      continue;
    }
    if (c == QLatin1Char('\'')) quoted = true;
    out += c == QLatin1Char('\n') || c == QLatin1Char('\r') ? QLatin1Char(' ') : c;
  }
  // An unterminated text shows no more of itself than a closed one.
  if (quoted) out += QStringLiteral("?'");
  out = out.trimmed();
  if (out.size() > kLoggedStatementLength) out = out.left(kLoggedStatementLength) + QStringLiteral("...");
  return out;
}

void LogEngineError(const char* message, const QString& statement) {
  qCWarning(lcEngine).noquote() << QString::fromUtf8(message) << QStringLiteral("| statement:")
                                << StatementForLog(statement);
}

QString HideSecrets(const QString& text) {
  if (!text.contains(QLatin1String("password"), Qt::CaseInsensitive) && !text.contains(QLatin1String("://")))
    return text;
  // password = 'quoted \' value' | password=value (up to a blank, & or ;)
  static const QRegularExpression key(
      QStringLiteral("(password\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'|[^\\s&;]*)"),
      QRegularExpression::CaseInsensitiveOption);
  // scheme://user:secret@host
  static const QRegularExpression address(QStringLiteral("(://[^/@\\s:]*:)([^/@\\s]*)(@)"));
  QString hidden;
  qsizetype from = 0;
  for (auto match = key.globalMatch(text); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    // A logged statement's "Password = '?'" shows no value already.
    if (m.captured(2) == QLatin1String("'?'")) continue;
    hidden += text.mid(from, m.capturedStart(2) - from) + QStringLiteral("***");
    from = m.capturedEnd(2);
  }
  hidden += text.mid(from);
  hidden.replace(address, QStringLiteral("\\1***\\3"));
  return hidden;
}
