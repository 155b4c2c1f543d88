#include "app/SingleUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <memory>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#include <vector>

namespace {

const QByteArray kRaiseRequest = QByteArrayLiteral("raise");
constexpr int kConnectMsecs = 1000;

// Locks held by this process, released when it ends.
std::vector<std::unique_ptr<QLockFile>>& HeldLocks() {
  static std::vector<std::unique_ptr<QLockFile>> locks;
  return locks;
}

void AskRunningCopyToRaise(const QString& key) {
  QLocalSocket socket;
  socket.connectToServer(key);
  if (!socket.waitForConnected(kConnectMsecs)) return;
  socket.write(kRaiseRequest);
  socket.waitForBytesWritten(kConnectMsecs);
  socket.disconnectFromServer();
}

}  // namespace

bool EnsureSingleInstance(std::function<void()> raiseWindow, const QString& name) {
  // Another account's copy holds a lock (and a socket) this account may not touch,
  // and is not this user's to raise: each account has its own.
#ifdef Q_OS_UNIX
  const QString key = name + QLatin1Char('-') + QString::number(::getuid());
#else
  const QString key = name;
#endif
  auto lock = std::make_unique<QLockFile>(QDir::tempPath() + QLatin1Char('/') + key + QStringLiteral(".lock"));
  // A lock left by a crashed copy is recognised by its dead process id, never by age.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) {
    AskRunningCopyToRaise(key);
    return false;
  }
  HeldLocks().push_back(std::move(lock));

  // A crashed copy may have left its socket file behind.
  QLocalServer::removeServer(key);
  auto* server = new QLocalServer(QCoreApplication::instance());
  server->listen(key);
  QObject::connect(server, &QLocalServer::newConnection, server, [server, raiseWindow] {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, raiseWindow] {
        if (socket->readAll().contains(kRaiseRequest) && raiseWindow) raiseWindow();
      });
    }
  });
  return true;
}

void ReleaseSingleInstance() {
  for (const auto& lock : HeldLocks()) lock->unlock();
  HeldLocks().clear();
}
