#include "data/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "data/engine/FailureUtils.h"
#include "data/PrivateFileUtils.h"
#include "data/SafeFileUtils.h"

namespace {

QStringList ReadLines(const QString& fileName, bool* exists) {
  QFile file(fileName);
  *exists = file.open(QIODevice::ReadOnly);
  if (!*exists) return {};
  QString text = QString::fromUtf8(file.readAll());
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// "[Name]" -> Name; anything else -> null.
QString SectionOf(const QString& line) {
  const QString t = line.trimmed();
  if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
    return t.mid(1, t.size() - 2).trimmed();
  return QString();
}

bool KeyOf(const QString& line, QString* key, QString* value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
    return false;
  const int eq = t.indexOf(QLatin1Char('='));
  if (eq <= 0) return false;
  *key = t.left(eq).trimmed();
  if (value) *value = t.mid(eq + 1).trimmed();
  return true;
}

void SetValue(QStringList* linesOut, const QString& section, const QString& key, const QString& value) {
  QStringList& lines = *linesOut;
  const QString entry = key + QLatin1Char('=') + value;
  int sectionStart = -1;  // index of the section's header
  int lastInSection = -1;  // last non-blank line of the section
  for (int i = 0; i < lines.size(); ++i) {
    const QString s = SectionOf(lines[i]);
    if (!s.isNull()) {
      if (sectionStart >= 0) break;  // past our section
      if (s.compare(section, Qt::CaseInsensitive) == 0) sectionStart = lastInSection = i;
      continue;
    }
    if (sectionStart < 0) continue;
    if (!lines[i].trimmed().isEmpty()) lastInSection = i;
    QString k;
    if (KeyOf(lines[i], &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0) {
      lines[i] = k + QLatin1Char('=') + value;  // the key keeps its letter case
      return;
    }
  }
  if (sectionStart >= 0) {
    lines.insert(lastInSection + 1, entry);
    return;
  }
  if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
  lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
  lines.append(entry);
}

}  // namespace

QString IniReadString(const QString& fileName, const QString& section, const QString& key,
                      const QString& def) {
  bool exists = false;
  const QStringList lines = ReadLines(fileName, &exists);
  bool inSection = false;
  for (const QString& line : lines) {
    const QString s = SectionOf(line);
    if (!s.isNull()) {
      inSection = s.compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    QString k, v;
    if (inSection && KeyOf(line, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) return v;
  }
  return def;
}

bool IniWriteString(const QString& fileName, const QString& section, const QString& key,
                    const QString& value, QString* reason) {
  return IniWriteValues(fileName, section, {{key, value}}, reason);
}

bool IniWriteValues(const QString& fileName, const QString& section, const TIniValues& values,
                    QString* reason) {
  bool exists = false;
  errno = 0;
  QStringList lines = ReadLines(fileName, &exists);
  if (!exists && QFile::exists(fileName)) {
    // Writing now would drop every other key of a file that is there but unreadable.
    if (reason) *reason = FileFailureCause(errno ? errno : EACCES);
    return false;
  }
  for (const auto& [key, value] : values) SetValue(&lines, section, key, value);
  // Config.ini names the database: for the owner, or the staff group of a shared folder.
  if (!WriteFileWhole(fileName, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), reason,
                      DataFilePermissions(QFileInfo(fileName).absolutePath())))
    return false;
  // In a shared folder that is not setgid the new file has the writer's own group.
  FitFileToFolder(fileName);
  return true;
}

QString IniReadProblem(const QString& fileName) {
  const QByteArray path = QFile::encodeName(fileName);
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? QString() : QString::fromLocal8Bit(std::strerror(errno));
  // A folder of that name opens but cannot be read.
  char byte;
  const ssize_t read = ::read(fd, &byte, 1);
  const int error = errno;
  ::close(fd);
  return read < 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString();
}
