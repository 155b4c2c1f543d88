#include "data/SafeFileUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "data/engine/FailureUtils.h"
#include "data/PrivateFileUtils.h"

namespace {

bool Fail(QSaveFile& file, int systemError, QString* reason) {
  file.cancelWriting();
  if (file.isOpen()) file.commit();  // after cancelWriting this only drops the temporary file
  if (reason) *reason = FileFailureCause(systemError);
  return false;
}

}  // namespace

bool WriteFileWhole(const QString& fileName, const QByteArray& bytes, QString* reason,
                    QFileDevice::Permissions permissions) {
  QSaveFile file(fileName);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) {
    if (reason) *reason = FileFailureCause(errno);
    return false;
  }
  if (permissions) file.setPermissions(permissions);
  // QSaveFile::commit() reports success when only the last buffered write failed (a
  // small file on a full disk became an empty one), so the write and the flush are
  // checked here, and the system's error number is taken at once: Qt's own text for
  // a failed write is "Unknown error".
  errno = 0;
  if (file.write(bytes) != bytes.size()) return Fail(file, errno ? errno : EIO, reason);
  errno = 0;
  if (!file.flush()) return Fail(file, errno ? errno : EIO, reason);
  errno = 0;
  if (!file.commit()) {
    if (reason) *reason = FileFailureCause(errno ? errno : EIO);
    return false;
  }
  return true;
}

bool CopyFileWhole(const QString& source, const QString& target, QString* reason,
                   QFileDevice::Permissions permissions) {
  QFile in(source);
  errno = 0;
  if (!in.open(QIODevice::ReadOnly)) {
    if (reason) *reason = FileFailureCause(errno);
    return false;
  }
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) {
    if (reason) *reason = FileFailureCause(EIO);
    return false;
  }
  return WriteFileWhole(target, bytes, reason, permissions);
}

bool WriteDataFileWhole(const QString& fileName, const QByteArray& bytes, QString* reason) {
  const QString folder = QFileInfo(fileName).absolutePath();
  {
    // The temporary file is made with the folder's mask, so it is never wider.
    TDataFileCreation creation(folder);
    if (!WriteFileWhole(fileName, bytes, reason, DataFilePermissions(folder))) return false;
  }
  // In a shared folder the file takes the folder's group.
  QString why;
  if (!FitFileToFolder(fileName, &why)) {
    if (reason) *reason = why;
    return false;
  }
  return true;
}
