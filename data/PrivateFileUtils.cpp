#include "data/PrivateFileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

bool CreatePrivateFolder(const QString& path) {
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (QFileInfo(absolute).isDir()) return true;
  // Walk down from the root so that each missing level is made with the permissions.
  const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString current = absolute.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
  for (const QString& part : parts) {
    current += part;
    // A level made meanwhile by someone else is fine: only a missing one fails.
    if (!QFileInfo(current).isDir() &&
        !QDir().mkdir(current, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
        !QFileInfo(current).isDir())
      return false;
    current += QLatin1Char('/');
  }
  return QFileInfo(absolute).isDir();
}

bool MakeOwnerOnly(const QString& fileName) {
  return QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

#ifdef Q_OS_UNIX
TOwnerOnlyCreation::TOwnerOnlyCreation() : FPrevious(::umask(077)) {}
TOwnerOnlyCreation::~TOwnerOnlyCreation() { ::umask(static_cast<mode_t>(FPrevious)); }
#else
TOwnerOnlyCreation::TOwnerOnlyCreation() = default;
TOwnerOnlyCreation::~TOwnerOnlyCreation() = default;
#endif
