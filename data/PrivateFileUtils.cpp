/*
 * Decides and applies the permissions of data folders and files, taking every choice between
 * group-shared and owner-only from the mode IsGroupSharedFolder reads. CreateDataFolder makes the
 * missing levels of a path. FitFileToFolder corrects a file that already exists. TDataFileCreation
 * sets the process mask for files made by code that takes no permissions. Outside Unix no folder
 * counts as shared, so only the owner's bits are ever asked for.
 */
#include "data/PrivateFileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString FolderOf(const QString& fileName) { return QFileInfo(fileName).absolutePath(); }

}  // namespace

bool IsGroupSharedFolder(const QString& folder) {
#ifdef Q_OS_UNIX
  struct stat info {};
  // An empty name stands for the current folder; a folder stat cannot read counts as not shared.
  if (::stat(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(), &info) != 0)
    return false;
  // For example a 2770 folder is shared, a 0755 one is not (no group write), and a 1777 one is not
  // (others may write).
  return S_ISDIR(info.st_mode) && (info.st_mode & S_IWGRP) && (info.st_mode & S_IXGRP) &&
         !(info.st_mode & S_IWOTH);
#else
  Q_UNUSED(folder);
  return false;
#endif
}

QFileDevice::Permissions DataFilePermissions(const QString& folder) {
  QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  if (IsGroupSharedFolder(folder)) permissions |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
  return permissions;
}

bool CreateDataFolder(const QString& path, QString* errorText) {
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  // An existing folder returns at once and keeps whatever permissions it has.
  if (QFileInfo(absolute).isDir()) return true;
  // Walk down from the root so that each missing level is made with the permissions.
  const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // For "/var/lib/x" the parts are var, lib and x, and current grows as "/var", "/var/lib",
  // "/var/lib/x"; a path without a leading slash starts from an empty current.
  QString current = absolute.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
  for (const QString& part : parts) {
    current += part;
    if (!QFileInfo(current).isDir()) {
#ifdef Q_OS_UNIX
      const QString parent = QFileInfo(current).absolutePath();
      // The mode follows the folder the level is made in, so a level below a shared folder is
      // shared too. The leading 2 sets setgid, so what is made in it later takes its group.
      const mode_t mode = IsGroupSharedFolder(parent) ? 02770 : 0700;
      const QByteArray name = QFile::encodeName(current);
      // A level made meanwhile by someone else is fine: only a missing one fails.
      if (::mkdir(name.constData(), mode) != 0) {
        if (errno != EEXIST) {
          if (errorText) *errorText = SystemReason(errno);
          return false;
        }
      } else if (mode != 0700) {
        ::chmod(name.constData(), mode);  // the process's mask may have taken the group's bits
      }
#else
      if (!QDir().mkdir(current) && !QFileInfo(current).isDir()) {
        if (errorText) *errorText = QStringLiteral("cannot create ") + current;
        return false;
      }
#endif
    }
    current += QLatin1Char('/');
  }
  // Also reached when a level exists as a plain file: mkdir fails with EEXIST, the walk goes on,
  // and this check reports "not a folder".
  if (QFileInfo(absolute).isDir()) return true;
  if (errorText) *errorText = QStringLiteral("not a folder");
  return false;
}

bool FitFileToFolder(const QString& fileName, QString* errorText) {
  const QString folder = FolderOf(fileName);
  // setPermissions sets the whole set, so a file moved from a shared folder into a private one
  // loses its group bits here.
  if (!QFile::setPermissions(fileName, DataFilePermissions(folder))) {
    if (errorText) *errorText = QStringLiteral("cannot set the permissions of ") + fileName;
    return false;
  }
#ifdef Q_OS_UNIX
  if (!IsGroupSharedFolder(folder)) return true;
  // A setgid folder hands its group on by itself; elsewhere (or for a file made
  // before the folder was shared) the group is set here, which its members may do.
  struct stat folderInfo {}, fileInfo {};
  if (::stat(QFile::encodeName(folder).constData(), &folderInfo) != 0 ||
      ::stat(QFile::encodeName(fileName).constData(), &fileInfo) != 0) {
    if (errorText) *errorText = SystemReason(errno);
    return false;
  }
  // chown runs only when the groups differ, and passing -1 as the owner leaves the owner as it is.
  if (fileInfo.st_gid != folderInfo.st_gid &&
      ::chown(QFile::encodeName(fileName).constData(), static_cast<uid_t>(-1), folderInfo.st_gid) != 0) {
    if (errorText)
      *errorText = QStringLiteral("cannot give %1 the group of its folder: %2").arg(fileName, SystemReason(errno));
    return false;
  }
#endif
  return true;
}

#ifdef Q_OS_UNIX
TDataFileCreation::TDataFileCreation(const QString& folder)
    : FPrevious(::umask(IsGroupSharedFolder(folder) ? 007 : 077)) {}
// Restores the earlier mask, so nested objects must end in the reverse order of their making.
TDataFileCreation::~TDataFileCreation() { ::umask(static_cast<mode_t>(FPrevious)); }
#else
TDataFileCreation::TDataFileCreation(const QString&) {}
TDataFileCreation::~TDataFileCreation() = default;
#endif
