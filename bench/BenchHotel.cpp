#include "bench/BenchHotel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "data/DatabaseSetup.h"
#include "data/DemoHotel.h"
#include "data/FrameManagerClasses.h"
#include "data/MainDM.h"

bool MakeBenchHotel(const QString& folder, const QDate& today) {
  const QString file = folder + QStringLiteral("BDB.mdb");
  if (QFileInfo::exists(file)) return true;
  std::fprintf(stderr, "Making the demo hotel in %s (200 rooms, 3 years, 30,000 guests)...\n", qPrintable(folder));
  QString error;
  if (!QDir().mkpath(folder) || !CreateDeliveredDatabase(file, false, &error)) {
    std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(file), qPrintable(error));
    return false;
  }
  TMainDataModule dataModule;
  TFrameManager manager(&dataModule);
  manager.InitCaches();
  manager.Login(QStringLiteral("Admin"), QString());
  TDemoHotelOptions options;
  options.Rooms = 200;
  options.Years = 3;
  options.Guests = 30000;
  options.Today = today;
  options.Progress = [](const QString& phase, int done, int total) {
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
