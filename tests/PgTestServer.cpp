/*
 * Provides PostgreSQL servers and databases for the tests. Ensure settles once per process which
 * server to use: either a shared one whose folder is given, or its own server in a temporary
 * folder, made by initdb and pg_ctl and holding a template database with the schema. NewDatabase
 * clones that template under a new name for each test, and DropDatabase removes a clone. Clients
 * reach the server only through the Unix socket in its folder. The process's own server is stopped
 * at exit and also by a detached watchdog if the process dies.
 */
#include "tests/PgTestServer.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdlib>
#include <mutex>

#include "data/DatabaseSetup.h"
#include "data/engine/MainDM.h"

namespace {

constexpr int kPort = 5432;  // only names the socket file: the folder is private
// Holds the schema once, so each NewDatabase copies it instead of building it again.
const char* const kTemplate = "velmora_template";

// The order is VELMORA_PG_BIN, then the first of versions 17, 16 and 15 that has an executable
// initdb. An empty result makes StartIn fail with an install hint.
QString BinDir() {
  const QByteArray given = qgetenv("VELMORA_PG_BIN");
  if (!given.isEmpty()) return QString::fromLocal8Bit(given);
  for (const char* version : {"17", "16", "15"}) {
    const QString dir = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(QLatin1String(version));
    if (QFileInfo(dir + QStringLiteral("/initdb")).isExecutable()) return dir;
  }
  return QString();
}

bool AsRoot() { return geteuid() == 0; }

// Runs a server program, as the postgres user when we are root (the server refuses
// root). False, with its output in *error, when it fails.
bool RunTool(const QString& tool, const QStringList& args, QString* error) {
  QProcess process;
  QString program = BinDir() + QLatin1Char('/') + tool;
  QStringList arguments = args;
  // The prepends run in reverse, so the command becomes "runuser -u postgres -- <program> <args>".
  if (AsRoot()) {
    arguments.prepend(program);
    arguments.prepend(QStringLiteral("--"));
    arguments.prepend(QStringLiteral("postgres"));
    arguments.prepend(QStringLiteral("-u"));
    program = QStringLiteral("runuser");
  }
  // Merged channels put both streams into the one readAll of the error text.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted(10000)) {
    *error = QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
    return false;
  }
  process.waitForFinished(120000);
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    *error = QStringLiteral("%1 failed: %2").arg(tool, QString::fromLocal8Bit(process.readAll()).trimmed());
    return false;
  }
  return true;
}

// Declared ahead because Folder reads Server(), which is defined further down.
QString Folder();  // of this process's server

// A folder as host makes libpq use the Unix socket there. The user is the superuser that initdb
// creates with -U.
QString InfoFor(const QString& folder, const QString& database) {
  return QStringLiteral("host=%1 port=%2 user=velmora dbname=%3").arg(folder).arg(kPort).arg(database);
}

// Runs one administrative statement on the server's maintenance database.
bool Admin(const QString& folder, const QString& statement, QString* error) {
  // Administrative statements run on the maintenance database, because CREATE and DROP DATABASE
  // cannot target the database a connection is using.
  PGconn* conn = PQconnectdb(InfoFor(folder, QStringLiteral("postgres")).toUtf8().constData());
  bool ok = PQstatus(conn) == CONNECTION_OK;
  if (ok) {
    PGresult* result = PQexec(conn, statement.toUtf8().constData());
    ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    // error may be null, as DropDatabase passes it.
    if (!ok && error) *error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
  } else if (error) {
    *error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
  }
  // PQconnectdb returns a connection object even when connecting fails, so it is always finished.
  PQfinish(conn);
  return ok;
}

// Tried limits the server setup to one attempt per process, and Error keeps that attempt's failure
// for every later Ensure. Own is set only for a server this process started, and only such a
// server gets stopped.
struct TOwnServer {
  std::mutex Lock;
  bool Tried = false;
  QString Folder;
  QString Error;
  bool Own = false;
};

TOwnServer& Server() {
  static TOwnServer server;
  return server;
}

// Registered with atexit, so it runs at a normal end of the process.
void StopOwnServer() {
  TOwnServer& server = Server();
  if (!server.Own || server.Folder.isEmpty()) return;
  QString ignored;
  PgTestServer::StopIn(server.Folder, &ignored);
  server.Own = false;
}

QString Folder() { return Server().Folder; }

QString DatabaseOf(const QString& info) {
  static const QRegularExpression name(QStringLiteral("dbname=(\\S+)"));
  return name.match(info).captured(1);
}

}  // namespace

namespace PgTestServer {

QString ConnectionInfo(const QString& database) { return InfoFor(Folder(), database); }

bool StartIn(const QString& folder, QString* error) {
  if (BinDir().isEmpty()) {
    *error = QStringLiteral(
        "The PostgreSQL server programs (initdb, pg_ctl) are not installed: the PostgreSQL cases need them. "
        "Install the Debian package postgresql-15 (./velmora.sh test does), or name their folder in VELMORA_PG_BIN.");
    return false;
  }
  QString ignored;
  StopIn(folder, &ignored);  // what a killed run left behind
  if (!QDir().mkpath(folder)) {
    *error = QStringLiteral("cannot make the folder ") + folder;
    return false;
  }
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  if (AsRoot()) {
    const passwd* user = getpwnam("postgres");
    if (!user) {
      *error = QStringLiteral("The tests run as root and there is no postgres user to run the server as");
      return false;
    }
    // The postgres user needs the folder for the data directory, the log and the socket.
    if (::chown(QFile::encodeName(folder).constData(), user->pw_uid, user->pw_gid) != 0) {
      *error = QStringLiteral("cannot give the folder %1 to the postgres user").arg(folder);
      return false;
    }
  }
  const QString data = folder + QStringLiteral("/data");
  // Trust authentication lets the velmora user connect without a password.
  if (!RunTool(QStringLiteral("initdb"),
               {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-U"),
                QStringLiteral("velmora"), QStringLiteral("--no-sync"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                QStringLiteral("--locale=C.UTF-8")},
               error))
    return false;
  // The benchmarks measure a server as a hotel runs it (VELMORA_PG_DURABLE set): every
  // commit on the disk. The tests need no such care.
  const QString durability = qEnvironmentVariableIsSet("VELMORA_PG_DURABLE")
                                 ? QString()
                                 : QStringLiteral("-c fsync=off -c synchronous_commit=off -c full_page_writes=off ");
  // The durability text ends in a space, so "%3-c" still separates the options when it is filled.
  // An empty listen_addresses turns off TCP, which leaves only the socket in the folder.
  const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses='' %3-c max_connections=60")
                              .arg(kPort)
                              .arg(folder, durability);
  // -w waits up to the 60 seconds given by -t until the server accepts connections.
  if (!RunTool(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), data, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                QStringLiteral("-l"), folder + QStringLiteral("/log"), QStringLiteral("-o"), options,
                QStringLiteral("start")},
               error))
    return false;
  // The template gets the full schema here, so NewDatabase copies it instead of building it again
  // for each test.
  if (!Admin(folder, QStringLiteral("CREATE DATABASE %1").arg(QLatin1String(kTemplate)), error)) return false;
  try {
    TConnection connection;
    connection.OpenServer(InfoFor(folder, QLatin1String(kTemplate)));
    CreateServerSchema(&connection);
  } catch (const EDatabaseError& e) {
    *error = QStringLiteral("cannot make the template hotel: ") + QString::fromUtf8(e.what());
    return false;
  }
  return true;
}

bool StopIn(const QString& folder, QString* error) {
  const QString data = folder + QStringLiteral("/data");
  bool ok = true;
  // The stop runs only when a server left its pid file. The folder is removed in any case.
  if (QFileInfo::exists(data + QStringLiteral("/postmaster.pid")))
    ok = RunTool(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                  QStringLiteral("stop")},
                 error);
  QDir(folder).removeRecursively();
  return ok;
}

bool Ensure(QString* error) {
  TOwnServer& server = Server();
  // The lock makes concurrent first calls wait for the one that sets up the server.
  std::lock_guard<std::mutex> guard(server.Lock);
  if (!server.Tried) {
    server.Tried = true;
    // The run's server (ctest's fixture), when it is up; otherwise one of our own.
    QByteArray shared = qgetenv("VELMORA_TEST_PG_DIR");
#ifdef VELMORA_TEST_PG_DIR
    // The compiled-in folder is used only when its socket file exists.
    if (shared.isEmpty() && QFileInfo::exists(QStringLiteral(VELMORA_TEST_PG_DIR "/.s.PGSQL.%1").arg(kPort)))
      shared = VELMORA_TEST_PG_DIR;
#endif
    if (!shared.isEmpty()) {
      server.Folder = QString::fromLocal8Bit(shared);
      // A shared server is never started here: only its socket file is checked.
      if (!QFileInfo::exists(server.Folder + QStringLiteral("/.s.PGSQL.%1").arg(kPort)))
        server.Error = QStringLiteral("The test run's PostgreSQL server in %1 is not running (see the test "
                                      "postgres_start for why)")
                           .arg(server.Folder);
    } else {
      // mkdtemp replaces the six X characters in place, so pattern becomes the folder's name.
      QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/velmora-pg-XXXXXX";
      if (!mkdtemp(pattern.data())) {
        server.Error = QStringLiteral("cannot make a temporary folder for the server");
      } else {
        server.Folder = QString::fromLocal8Bit(pattern);
        server.Own = true;
        // Stopped at a normal end, and by a watchdog when the process dies otherwise.
        std::atexit(StopOwnServer);
        const QString stop = AsRoot() ? QStringLiteral("runuser -u postgres -- ") : QString();
        QProcess watchdog;
        watchdog.setProgram(QStringLiteral("sh"));
        // The shell checks every second whether this process still exists. Once it is gone, the
        // shell stops the server and removes the folder.
        watchdog.setArguments(
            {QStringLiteral("-c"),
             QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; %2%3/pg_ctl -D '%4/data' -m immediate "
                            "stop >/dev/null 2>&1; rm -rf '%4'")
                 .arg(getpid())
                 .arg(stop, BinDir(), server.Folder)});
        // Holds none of the test's output open, so nothing waits for it.
        watchdog.setStandardInputFile(QProcess::nullDevice());
        watchdog.setStandardOutputFile(QProcess::nullDevice());
        watchdog.setStandardErrorFile(QProcess::nullDevice());
        watchdog.startDetached();
        // Its return value is not needed: a failure leaves its text in server.Error, which the
        // check below reads.
        StartIn(server.Folder, &server.Error);
      }
    }
  }
  if (!server.Error.isEmpty()) {
    *error = server.Error;
    return false;
  }
  return true;
}

// Names look like t4321_0 and t4321_1: the pid keeps processes that share a server apart, and the
// atomic counter keeps threads apart. An empty database copies template0, which has no schema.
QString NewDatabase(QString* error, bool empty) {
  if (!Ensure(error)) return QString();
  static QAtomicInt counter;
  const QString name = QStringLiteral("t%1_%2").arg(getpid()).arg(counter.fetchAndAddRelaxed(1));
  const QString statement = QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                .arg(name, empty ? QStringLiteral("template0") : QLatin1String(kTemplate));
  if (!Admin(Folder(), statement, error)) return QString();
  return ConnectionInfo(name);
}

void DropDatabase(const QString& connectionInfo) {
  const QString name = DatabaseOf(connectionInfo);
  if (name.isEmpty() || Folder().isEmpty()) return;
  // FORCE ends any connections still open on the database, and a failure is ignored.
  Admin(Folder(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name), nullptr);
}

}  // namespace PgTestServer
