// velmora-cli demo: fills a database with a demo hotel.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "data/DatabaseSetup.h"
#include "data/DemoHotel.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/PrivateFileUtils.h"
#include "tools/CliCommon.h"

namespace {

// A whole number option within [low, high]; false (and why) when it is not one.
bool TakeNumber(QStringList& args, const char* name, qint64 low, qint64 high, qint64* value) {
  QString text;
  const QString option = QLatin1String(name);
  if (!CliTakeOption(args, option, &text)) return false;
  // The option is absent, so value keeps its default; for example, no --rooms keeps 60.
  if (text.isNull()) return true;
  bool ok = false;
  const qint64 number = text.toLongLong(&ok);
  // Values such as "0" or "2001" for --rooms, or text that toLongLong cannot read, are refused.
  if (!ok || number < low || number > high) {
    // CliUsageError's status is dropped here; the caller returns 2 when this returns false.
    CliUsageError(QStringLiteral("%1 takes a whole number from %2 to %3, not \"%4\"").arg(option).arg(low).arg(high).arg(text));
    return false;
  }
  *value = number;
  return true;
}

// Progress on stderr: one line rewritten in place on a terminal, the phases alone
// otherwise, so that logs stay short.
class TProgressLine {
 public:
  // Whether stderr is a terminal is decided once; the clock also starts once, so every time
  // printed is cumulative from this point, not per phase.
  TProgressLine() : FTerminal(isatty(fileno(stderr)) != 0) { FClock.start(); }
  void Show(const QString& phase, int done, int total) {
    const QString line = QStringLiteral("%1: %2/%3").arg(phase).arg(done).arg(total);
    if (FTerminal) {
      // The carriage return and the padding to 70 characters let a shorter line fully cover a
      // longer one that was drawn before it.
      std::fprintf(stderr, "\r%-70s", line.toLocal8Bit().constData());
      // Ending a finished phase with a newline keeps it visible while the next phase starts on a
      // fresh line.
      if (done == total) std::fputc('\n', stderr);
    } else if (done == total) {
      // Off a terminal, only finished phases are printed, one line each, with the seconds since
      // the progress line was made.
      std::fprintf(stderr, "%s (%.1f s)\n", line.toLocal8Bit().constData(), FClock.elapsed() / 1000.0);
    }
    std::fflush(stderr);
  }

 private:
  bool FTerminal;
  QElapsedTimer FClock;
};

}  // namespace

int CliDemo(QStringList args) {
  const bool force = CliTakeFlag(args, QStringLiteral("--force"));
  qint64 rooms = 60, years = 2, guests = 3000, seed = 1;
  QString todayText;
  // Checks stop at the first bad option, and the command returns the usage status 2.
  if (!TakeNumber(args, "--rooms", 1, 2000, &rooms) || !TakeNumber(args, "--years", 1, 10, &years) ||
      !TakeNumber(args, "--guests", 1, 1000000, &guests) ||
      !TakeNumber(args, "--seed", 0, std::numeric_limits<qint64>::max(), &seed) ||
      !CliTakeOption(args, QStringLiteral("--today"), &todayText))
    return 2;
  // Every option has been taken out of args by now, so anything left is an unknown argument.
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("demo does not take ") + args[0]);
  QDate today = QDate::currentDate();
  // A null text means --today was absent, so the current date stays.
  if (!todayText.isNull()) {
    today = QDate::fromString(todayText, Qt::ISODate);
    if (!today.isValid()) {
      return CliUsageError(QStringLiteral("--today takes a date as YYYY-MM-DD, not \"") + todayText + QLatin1Char('"'));
    }
  }

  // With postgres, file holds the server location rather than a file name, and no file is created
  // or replaced.
  const bool server = ReadDatabaseEngine() == QLatin1String("postgres");
  const QString file = server ? DatabaseLocation() : DatabaseFileName();
  QString error;
  bool fresh = false;
  // A bad configuration stops the command before any database is opened or created.
  if (!DatabaseConfigError().isEmpty()) {
    CliErr(DatabaseConfigError());
    return 1;
  }
  if (server) {
    // A server database is made by its administrator; an empty one gets the delivered
    // hotel first, as initdb makes it.
    TConnection connection;
    try {
      connection.OpenServer(file);
      // An empty server database gets the schema, and fresh skips the conflict check below.
      if (!HasProgramTables(&connection)) {
        CreateServerSchema(&connection);
        fresh = true;
      }
    } catch (const EDatabaseError& e) {
      CliErr(QStringLiteral("Cannot prepare the database ") + file + QStringLiteral(": ") + QString::fromUtf8(e.what()));
      return 1;
    }
  } else if (!QFileInfo::exists(file)) {
    // Made as initdb makes it: the folder holds password digests and card details.
    if (!CreateDataFolder(GetDataFolder())) {
      CliErr(QStringLiteral("Cannot create the data folder ") + GetDataFolder());
      return 1;
    }
    // A missing file is created as a delivered database; the data folder is made first.
    if (!CreateDeliveredDatabase(file, false, &error)) {
      CliErr(QStringLiteral("Cannot create the database ") + file + QStringLiteral(": ") + error);
      return 1;
    }
    fresh = true;
  }

  auto dataModule = std::make_unique<TMainDataModule>();
  auto manager = std::make_unique<TFrameManager>(dataModule.get());
  // The data module opens its connection on construction; a failure is reported by LastError.
  if (!dataModule->MainConnection.Connected()) {
    CliErr(dataModule->LastError());
    return 1;
  }
  // A database made above holds nothing to conflict with.
  if (!fresh) {
    const QString conflict = DemoHotelConflict(manager.get());
    if (!conflict.isEmpty() && !force) {
      CliErr(QStringLiteral("The database ") + file + QStringLiteral(" already holds ") + conflict +
             QStringLiteral("; use --force to replace it with a new database holding the demo hotel"));
      return 1;
    }
    // With --force, only a file database can be replaced; a server database with content is still
    // refused.
    if (!conflict.isEmpty() && server) {
      CliErr(QStringLiteral("The server database ") + file + QStringLiteral(" already holds ") + conflict +
             QStringLiteral("; make the demo hotel in an empty database"));
      return 1;
    }
    if (!conflict.isEmpty()) {
      // Start again from a delivered database rather than mix the demo into a hotel.
      manager.reset();
      dataModule.reset();
      if (!CreateDeliveredDatabase(file, true, &error)) {
        CliErr(QStringLiteral("Cannot replace the database ") + file + QStringLiteral(": ") + error);
        return 1;
      }
      dataModule = std::make_unique<TMainDataModule>();
      manager = std::make_unique<TFrameManager>(dataModule.get());
    }
  }
  try {
    // Caches that cannot be read throw EDatabaseError; that is caught so the command returns 1
    // with the cause.
    manager->InitCaches();
  } catch (const EDatabaseError& e) {
    CliErr(QStringLiteral("Cannot read the database: ") + QString::fromUtf8(e.what()));
    return 1;
  }
  // The demo is built as Admin with the empty password; a database where that login fails is
  // refused.
  if (manager->Login(QStringLiteral("Admin"), QString()).isEmpty()) {
    CliErr(QStringLiteral("Admin cannot log in with the empty password; use --force for a new database"));
    return 1;
  }

  TProgressLine progress;
  TDemoHotelOptions options;
  options.Rooms = static_cast<int>(rooms);
  options.Years = static_cast<int>(years);
  options.Guests = static_cast<int>(guests);
  options.Seed = static_cast<quint64>(seed);
  options.Today = today;
  // The lambda captures progress by reference, which is safe because progress outlives
  // BuildDemoHotel.
  options.Progress = [&progress](const QString& phase, int done, int total) { progress.Show(phase, done, total); };
  QElapsedTimer clock;
  clock.start();
  if (!BuildDemoHotel(manager.get(), dataModule.get(), options, &error)) {
    CliErr(QStringLiteral("The demo hotel was not finished: ") + error);
    return 1;
  }
  // The time goes to stderr so that stdout holds only the tab-separated table counts.
  CliErr(QStringLiteral("Demo hotel made in %1 s").arg(clock.elapsed() / 1000.0, 0, 'f', 1));
  for (const TDemoTableCount& count : DemoHotelTableCounts(manager.get()))
    CliOut(QStringLiteral("%1\t%2").arg(count.Table).arg(count.Rows));
  return 0;
}
