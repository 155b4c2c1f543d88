#include "data/DeskPresenceUtils.h"

#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString DeskPresenceFileName(const QString& databaseFile) { return databaseFile + QStringLiteral("-desks"); }

bool TDeskPresence::Lock(const QString& databaseFile, bool alone) {
  Leave();
  // A lock file of its own: a second descriptor on the database file, once closed,
  // would drop the engine's own locks on it.
  const int handle = ::open(QFile::encodeName(DeskPresenceFileName(databaseFile)).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
