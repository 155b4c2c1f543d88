/*
 * Makes the benchmarks' demo hotel database once, and gives the timing helpers the benchmarks
 * share. MakeBenchHotel creates an empty database file, logs in as Admin and fills it through
 * BuildDemoHotel. Measure times each run of a piece of work three ways: wall clock, this process's
 * CPU, and, when SetServerCPUSource has stored a source in ServerCPUSource, the server's CPU.
 * Median then reduces each series to one number.
 */
#include "bench/BenchHotel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "data/DatabaseSetup.h"
#include "data/DemoHotel.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"

bool MakeBenchHotel(const QString& folder, const QDate& today, int rooms, int guests) {
  const QString file = folder + QStringLiteral("BDB.mdb");
  // An existing file is reused as it stands, so only the first run pays for the build; a failed
  // build deletes its file further down, so a failure is not kept.
  if (QFileInfo::exists(file)) return true;
  std::fprintf(stderr, "Making the demo hotel in %s (%d rooms, 3 years, %d guests)...\n", qPrintable(folder), rooms,
               guests);
  QString error;
  if (!QDir().mkpath(folder) || !CreateDeliveredDatabase(file, false, &error)) {
    std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(file), qPrintable(error));
    return false;
  }
  TMainDataModule dataModule;
  TFrameManager manager(&dataModule, file);
  manager.InitCaches();
  Must(!manager.Login(QStringLiteral("Admin"), QString()).isEmpty(), "Login");
  TDemoHotelOptions options;
  options.Rooms = rooms;
  options.Years = 3;
  options.Guests = guests;
  options.Today = today;
  options.Progress = [](const QString& phase, int done, int total) {
    // Prints each phase once, when it is complete, rather than on every progress step.
    if (done == total) std::fprintf(stderr, "  %s: %d\n", qPrintable(phase), total);
  };
  QElapsedTimer clock;
  clock.start();
  if (!BuildDemoHotel(&manager, &dataModule, options, &error)) {
    std::fprintf(stderr, "the demo hotel failed: %s\n", qPrintable(error));
    QFile::remove(file);
    return false;
  }
  std::fprintf(stderr, "Made in %.1f s\n", clock.elapsed() / 1000.0);
  return true;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // For {3,1,2}: sorted 1,2,3, n=3, result values[1]=2. For {4,1,3,2}: n=4, result (2+3)/2=2.5.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double ProcessCPUMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  // Adds seconds and nanoseconds as milliseconds: 2 s and 500,000 ns give 2000.5.
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

namespace {
std::function<double()> ServerCPUSource;
}  // namespace

void SetServerCPUSource(std::function<double()> source) { ServerCPUSource = std::move(source); }

double OtherProcessCPUMilliseconds(long long pid) {
  // The scheduler's own count, in nanoseconds: the tick counts of /proc/PID/stat are
  // too coarse (10 ms) for an action of a few.
  QFile file(QStringLiteral("/proc/%1/schedstat").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = file.readAll().split(' ');
  // Takes the first space-separated field (nanoseconds on the CPU) and divides it by 1e6 to get
  // milliseconds.
  return fields.isEmpty() ? -1 : fields.first().toDouble() / 1e6;
}

TTimes Measure(int runs, const std::function<void()>& work, const std::function<void()>& before) {
  TTimes times;
  for (int run = 0; run < runs; ++run) {
    // before() runs ahead of every reading, so its cost stays out of all three series.
    if (before) before();
    QElapsedTimer clock;
    // The server is read before the clock starts and again after the work, so each server series
    // entry spans only that one run.
    const double server = ServerCPUSource ? ServerCPUSource() : 0;
    const double cpu = ProcessCPUMilliseconds();
    clock.start();
    work();
    times.Wall.push_back(clock.nsecsElapsed() / 1e6);
    times.CPU.push_back(ProcessCPUMilliseconds() - cpu);
    if (ServerCPUSource) times.ServerCPU.push_back(ServerCPUSource() - server);
  }
  return times;
}
