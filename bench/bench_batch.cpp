// A script of bookings through velmora-cli: one process (and one login) per booking
// against one batch for all of them, on two copies of the same demo hotel booking the
// same stays. Prints the wall and CPU time of each way (the CPU of the velmora-cli
// processes), per booking and in all, and checks that both stored every booking.
//
//   bench_batch [--bookings N] [--rooms R]
//
// Defaults: 200 bookings over the 20 rooms of a demo hotel, each stay two nights in the
// weeks after the demo's last stay.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

#include "data/engine/MainDM.h"

namespace {

const QDate kToday(2026, 6, 15);
// The demo's stays end six months after its day; its prices run two months longer.
const QDate kFirstNight = kToday.addMonths(6).addDays(5);

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs velmora-cli with args (and input on its standard input); its exit status, and
// its standard output in out.
int RunCli(const QStringList& args, const QByteArray& input = QByteArray(), QByteArray* out = nullptr) {
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(QStringLiteral(VELMORA_CLI), args);
  if (!process.waitForStarted()) return -1;
  if (!input.isEmpty()) process.write(input);
  process.closeWriteChannel();
  process.waitForFinished(-1);
  if (out) *out = process.readAllStandardOutput();
  if (process.exitStatus() != QProcess::NormalExit) return -1;
  return process.exitCode();
}

struct TTiming {
  double Wall = 0;
  double Cpu = 0;
};

int LiveReservations(const QString& folder) {
  TConnection connection;
  connection.Open(folder + QStringLiteral("BDB.mdb"));
  TQuery query(&connection);
  query.SetSQL(QStringLiteral("Select Count(*) From Reservation Where GuestName Like 'Bench %' And IsDelete = 0"));
  query.Open();
  return query.Fields(0).AsInteger();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  int bookings = 200, rooms = 20;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--bookings")) bookings = args[i + 1].toInt();
    else if (args[i] == QLatin1String("--rooms")) rooms = args[i + 1].toInt();
  }
  if (bookings < 1 || rooms < 1 || (bookings + rooms - 1) / rooms * 2 > 55) {
    std::fprintf(stderr, "bench_batch: --bookings N and --rooms R, with N/R at most 27 (stays of two nights)\n");
    return 2;
  }
  QTemporaryDir dir;
  const QString single = dir.path() + QStringLiteral("/single/");
  const QString batch = dir.path() + QStringLiteral("/batch/");
  if (RunCli({QStringLiteral("demo"), QStringLiteral("--data"), single, QStringLiteral("--rooms"),
              QString::number(rooms), QStringLiteral("--years"), QStringLiteral("1"), QStringLiteral("--guests"),
              QStringLiteral("100"), QStringLiteral("--today"), kToday.toString(Qt::ISODate)}) != 0) {
    std::fprintf(stderr, "bench_batch: the demo hotel could not be made\n");
    return 1;
  }
  QDir().mkpath(batch);
  if (!QFile::copy(single + QStringLiteral("BDB.mdb"), batch + QStringLiteral("BDB.mdb"))) return 1;

  // The same stays both ways: room by room, two nights each, one after another.
  QStringList roomNames;
  {
    TConnection connection;
    connection.Open(single + QStringLiteral("BDB.mdb"));
    TQuery query(&connection);
    query.SetSQL(QStringLiteral("Select Name From Room Where IsDelete = 0 Order By Name"));
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) roomNames << query.Fields(0).AsString();
  }
  QList<QStringList> lines;
  for (int i = 0; i < bookings; ++i) {
    const QDate in = kFirstNight.addDays(2 * (i / roomNames.size()));
    lines << QStringList{QStringLiteral("book"), QStringLiteral("--room"), roomNames[i % roomNames.size()],
                         QStringLiteral("--in"), in.toString(Qt::ISODate), QStringLiteral("--out"),
                         in.addDays(2).toString(Qt::ISODate), QStringLiteral("--guest"),
                         QStringLiteral("Bench %1").arg(i)};
  }

  TTiming one, all;
  int failed = 0;
  QElapsedTimer clock;
  double cpu = ChildrenCpuSeconds();
  clock.start();
  for (const QStringList& line : lines)
    if (RunCli(line + QStringList{QStringLiteral("--data"), single}) != 0) ++failed;
  one.Wall = clock.elapsed() / 1000.0;
  one.Cpu = ChildrenCpuSeconds() - cpu;

  QByteArray input;
  for (QStringList line : lines) {
    line[line.size() - 1] = QLatin1Char('"') + line.last() + QLatin1Char('"');
    input += line.join(QLatin1Char(' ')).toUtf8() + '\n';
  }
  QByteArray results;
  cpu = ChildrenCpuSeconds();
  clock.restart();
  const int status = RunCli({QStringLiteral("batch"), QStringLiteral("--data"), batch}, input, &results);
  all.Wall = clock.elapsed() / 1000.0;
  all.Cpu = ChildrenCpuSeconds() - cpu;

  std::printf("%d bookings in a demo hotel of %d rooms (SQLite file)\n", bookings, static_cast<int>(roomNames.size()));
  std::printf("%-22s %10s %10s %16s %16s\n", "way", "wall s", "CPU s", "wall ms/booking", "CPU ms/booking");
  const auto row = [&](const char* name, const TTiming& t) {
    std::printf("%-22s %10.2f %10.2f %16.1f %16.1f\n", name, t.Wall, t.Cpu, t.Wall * 1000 / bookings,
                t.Cpu * 1000 / bookings);
  };
  row("one velmora-cli each", one);
  row("velmora-cli batch", all);
  std::printf("batch / single: wall %.1f%%, CPU %.1f%%\n", all.Wall * 100 / one.Wall, all.Cpu * 100 / one.Cpu);
  const int singleStored = LiveReservations(single), batchStored = LiveReservations(batch);
  std::printf("stored: %d one by one (%d refused), %d by the batch (exit %d, %lld result lines)\n", singleStored, failed,
              batchStored, status, static_cast<long long>(results.count('\n')));
  return singleStored == bookings && batchStored == bookings && status == 0 ? 0 : 1;
}
