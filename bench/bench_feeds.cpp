// The booking sites' calendar feeds on the demo hotel (200 rooms, three years): the
// export of every room's and room type's feed, and a sync of 20 sites' feeds that
// bring nothing new, each with its wall-clock and process CPU time beside its target.
//
//   bench_feeds [--data DIR] [--runs N]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "data/InstallFolderUtils.h"
#include "bench/BenchHotel.h"
#include "data/CalendarFeedUtils.h"
#include "data/ChannelFeeds.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"

namespace {

const QDate kToday(2024, 3, 15);

void Report(const char* what, const TTimes& times, double cpuTarget) {
  const double cpu = Median(times.CPU);
  std::printf("%-44s wall %8.1f ms   CPU %8.1f ms   target CPU < %.0f ms: %s\n", what, Median(times.Wall), cpu,
              cpuTarget, cpu < cpuTarget ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  QStringList args = application.arguments().mid(1);
  QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-feeds-data/");
  int runs = 7;
  for (int i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--data")) folder = args[i + 1] + QLatin1Char('/');
    if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
  }
  Must(MakeBenchHotel(folder, kToday), "the demo hotel");
  SetDataFolderOverride(folder);
  TMainDataModule dataModule;
  TFrameManager manager(&dataModule);
  FrameManager = &manager;
  manager.InitCaches();
  Must(!manager.Login(QStringLiteral("Admin"), QString()).isEmpty(), "the login");

  // Export: every night of the three years, written anew (the folder emptied before
  // each run), and again with nothing changed (compared, nothing written).
  QTemporaryDir out;
  TFeedExportResult result;
  const QDate from = kToday.addYears(-3);
  const TTimes written = Measure(
      runs, [&] { Must(ChannelFeeds::ExportFeeds(&manager, out.path(), from, &result), "the export"); },
      [&] {
        for (const QString& name : QDir(out.path()).entryList(QDir::Files)) QFile::remove(out.filePath(name));
      });
  std::printf("export: %d feeds, %d written per run\n", result.Files, result.Written);
  Report("export, every feed written", written, 1000);
  const TTimes same = Measure(runs, [&] { Must(ChannelFeeds::ExportFeeds(&manager, out.path(), from, &result), "the export"); });
  std::printf("export again: %d written\n", result.Written);
  Report("export, nothing changed", same, 1000);

  // 20 sites' feeds of 20 rooms: ten stays and two closed periods each, past the demo
  // hotel's last booking; synced once untimed, then timed with nothing new.
  // Past the hotel's last booking and the real today, which the sync counts from.
  std::vector<TChannelFeed> feeds;
  Must(ChannelFeeds::LoadFeeds(&manager, &feeds), "reading the feeds");
  const bool registered = feeds.size() >= 20;
  Must(manager.OpenQuery("Select Name From Room Where IsDelete = 0 Order By Name ", {}), "the rooms");
  QStringList rooms;
  for (manager.MainQuery()->First(); !manager.MainQuery()->Eof() && rooms.size() < 20; manager.MainQuery()->Next())
    rooms << manager.MainQuery()->Fields(0).AsString();
  for (int i = 0; i < rooms.size(); ++i) {
    std::vector<TCalendarEvent> events;
    const QDate start = std::max(kToday, QDate::currentDate()).addDays(400 + i);
    for (int s = 0; s < 10; ++s)
      events.push_back({QStringLiteral("stay-%1-%2@site").arg(i).arg(s), {}, start.addDays(s * 7),
                        start.addDays(s * 7 + 3), QStringLiteral("Reserved")});
    events.push_back({QStringLiteral("block-%1@site").arg(i), {}, start.addDays(80), start.addDays(90),
                      QStringLiteral("Airbnb (Not available)")});
    events.push_back({QStringLiteral("closed-%1@site").arg(i), {}, start.addDays(95), start.addDays(99),
                      QStringLiteral("CLOSED - Not available")});
    const QString file = folder + QStringLiteral("site-feed-%1.ics").arg(i);
    QFile f(file);
    Must(f.open(QIODevice::WriteOnly) && f.write(WriteCalendar(rooms[i], events, QDateTime::currentDateTimeUtc())) > 0,
         "writing a site's feed");
    f.close();
    QString reason;
    if (!registered)
      Must(ChannelFeeds::AddFeed(&manager, QStringLiteral("Site"), rooms[i], file, nullptr, &reason), "adding a feed");
  }
  Must(ChannelFeeds::LoadFeeds(&manager, &feeds), "reading the feeds");
  int added = 0;
  for (const TChannelFeed& feed : feeds) added += ChannelFeeds::SyncFeed(&manager, feed).Added;
  std::printf("sync: %zu feeds, %d stays added by the first sync (the rest were there)\n", feeds.size(), added);
  int changes = 0;
  const TTimes sync = Measure(runs, [&] {
    for (const TChannelFeed& feed : feeds) {
      const TFeedSyncResult r = ChannelFeeds::SyncFeed(&manager, feed);
      Must(!r.Failed(), "a sync");
      changes += r.Added + r.Moved + r.Cancelled + r.BlocksAdded + r.BlocksRemoved;
    }
  });
  std::printf("sync again: %d changes\n", changes);
  Report("sync of 20 feeds, nothing new", sync, 200);
  FrameManager = nullptr;
  return 0;
}
