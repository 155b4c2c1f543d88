// The test run's private PostgreSQL server, as ctest's fixture steps start and stop it:
//   pg_test_server start|stop FOLDER
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "tests/PgTestServer.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc != 3 || (std::strcmp(argv[1], "start") != 0 && std::strcmp(argv[1], "stop") != 0)) {
    std::fputs("Usage: pg_test_server start|stop FOLDER\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[2]);
  QString error;
  const bool start = std::strcmp(argv[1], "start") == 0;
  if (start ? PgTestServer::StartIn(folder, &error) : PgTestServer::StopIn(folder, &error)) {
    std::printf("PostgreSQL test server %s in %s\n", start ? "started" : "stopped", argv[2]);
    return 0;
  }
  std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
  return 1;
}
