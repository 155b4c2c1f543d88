#include "data/DeskPresenceUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "data/PrivateFileUtils.h"

QString DeskPresenceFileName(const QString& databaseFile) { return databaseFile + QStringLiteral("-desks"); }

namespace {

// The lock file, made when missing with the permissions of its folder's files.
int OpenLockFile(const QString& databaseFile) {
  const QString name = DeskPresenceFileName(databaseFile);
  const QByteArray path = QFile::encodeName(name);
  int handle = ::open(path.constData(), O_RDWR | O_CLOEXEC);
  if (handle >= 0) return handle;
  if (errno == ENOENT) {
    const bool shared = DataFilePermissions(QFileInfo(databaseFile).absolutePath()) & QFileDevice::WriteGroup;
    handle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, shared ? 0660 : 0600);
    if (handle >= 0) {
      // The process's mask may have taken the group's bits; the group is the folder's.
      FitFileToFolder(name);
      return handle;
    }
  }
  // A lock file another account made private (as older versions did): a lock needs
  // no write access, only an open file.
  return ::open(path.constData(), O_RDONLY | O_CLOEXEC);
}

}  // namespace

bool TDeskPresence::Lock(const QString& databaseFile, bool alone) {
  Leave();
  // A lock file of its own: a second descriptor on the database file, once closed,
  // would drop the engine's own locks on it.
  const int handle = OpenLockFile(databaseFile);
  if (handle < 0) return false;
  if (::flock(handle, (alone ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    ::close(handle);
    return false;
  }
  FHandle = handle;
  return true;
}

void TDeskPresence::Enter(const QString& databaseFile) { Lock(databaseFile, false); }

bool TDeskPresence::EnterAlone(const QString& databaseFile) { return Lock(databaseFile, true); }

void TDeskPresence::Leave() {
  if (FHandle < 0) return;
  ::close(FHandle);  // the lock goes with the descriptor
  FHandle = -1;
}

int CountDesks(const QString& databaseFile) {
  struct stat info {};
  if (::stat(QFile::encodeName(DeskPresenceFileName(databaseFile)).constData(), &info) != 0) return 0;
  // The system's table of locks names each lock's file by device and inode, and the
  // process holding it, whoever that is.
  QFile locks(QStringLiteral("/proc/locks"));
  if (!locks.open(QIODevice::ReadOnly)) return 0;
  const QString device = QStringLiteral("%1:%2:%3")
                             .arg(major(info.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(minor(info.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(static_cast<qulonglong>(info.st_ino));
  // Each desk opens the file of its own; one lock each.
  int holders = 0;
  for (const QByteArray& line : locks.readAll().split('\n')) {
    // "1: FLOCK  ADVISORY  READ  1234 08:01:5678 0 EOF"; waiting locks carry "->".
    const QStringList fields = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() < 6 || fields[1] != QLatin1String("FLOCK"))
      continue;
    if (fields[5].compare(device, Qt::CaseInsensitive) == 0) ++holders;
  }
  return holders;
}
