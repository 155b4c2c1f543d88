#pragma once
// A small disk of its own for a test: a tmpfs (64 KiB unless asked) mounted on a temporary folder,
// which Fill() makes full and SetReadOnly() read-only. Mounting needs root; where it
// is refused the test is skipped (a read-only file does not stop root, so a real full
// or read-only file system is the way to make writes fail).
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

class TSmallDisk {
 public:
  explicit TSmallDisk(int kib = 64) : FOptions(QByteArray("size=") + QByteArray::number(kib) + "k") {
    const QByteArray path = QFile::encodeName(FDir.path());
    FMounted = ::mount("tmpfs", path.constData(), "tmpfs", 0, (FOptions + ",mode=0700").constData()) == 0;
    if (!FMounted) FWhy = QString::fromLocal8Bit(std::strerror(errno));
  }
  ~TSmallDisk() {
    if (FMounted) ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
  }
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  bool Mounted() const { return FMounted; }
  QString Why() const { return FWhy; }
  // The folder, with a trailing separator.
  QString Folder() const { return FDir.path() + QLatin1Char('/'); }

  // Takes every free block but leaves room for new (empty) files.
  void Fill() {
    QFile filler(Folder() + QStringLiteral(".filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size()) {
    }
  }
  // Gives the room back.
  void Free() { QFile::remove(Folder() + QStringLiteral(".filler")); }
  bool SetReadOnly() {
    return ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                   FOptions.constData()) == 0;
  }

 private:
  QTemporaryDir FDir;
  QByteArray FOptions;
  bool FMounted = false;
  QString FWhy;
};

#define REQUIRE_SMALL_DISK(disk) \
  if (!(disk).Mounted()) GTEST_SKIP() << "cannot mount a small disk here: " << (disk).Why().toStdString()
