// The room chart on a full hotel (the demo hotel of 200 rooms over three years): the
// period's cells read with one statement per day and with one statement for the whole
// period, and the section from its search to the painted chart, for a week and for a
// year, with and without a guest filter; then scrolling through the year a page at a
// time. Prints the median of each.
//
//   bench_chart [--data DIR] [--runs N] [--today YYYY-MM-DD]
//
// The hotel is made in DIR (default <build>/bench-data, shared with bench_hotel) when it
// holds no database; --today is its "today" (default 2024-03-15, as bench_hotel's), and
// the year measured is that day's year.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "data/DatabaseSetup.h"
#include "bench/BenchHotel.h"
#include "data/DemoHotel.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "model/RoomSearchDSClasses.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/chart/RoomSearchCenterSectionFrm.h"

namespace {

void Report(const char* name, const TTimes& times, double limit = 0) {
  const double wall = Median(times.Wall);
  std::printf("%-58s %9.1f %9.1f %9.1f %9.1f  %s\n", name, wall,
              *std::min_element(times.Wall.begin(), times.Wall.end()),
              *std::max_element(times.Wall.begin(), times.Wall.end()), Median(times.CPU),
              limit <= 0 ? "" : wall <= limit ? "within the limit" : "OVER the limit");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data/");
  int runs = 7;
  QDate today(2024, 3, 15);
  for (int i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--data")) folder = args[i + 1];
    else if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
    else if (args[i] == QLatin1String("--today")) today = QDate::fromString(args[i + 1], Qt::ISODate);
  }
  if (!today.isValid()) {
    std::fprintf(stderr, "--today takes YYYY-MM-DD\n");
    return 1;
  }
  folder = QDir::cleanPath(folder) + QLatin1Char('/');
  SetDataFolderOverride(folder);
  SetLookFolderOverride(folder);  // the chart's column widths stay with the bench hotel
  if (!MakeBenchHotel(folder, today)) return 1;

  TMainDataModule dataModule;
  TFrameManager fm(&dataModule);
  fm.InitCaches();
  Must(!fm.Login(QStringLiteral("Admin"), QString()).isEmpty(), "Login");
  FrameManager = &fm;

  QDate weekFrom, weekTo, yearFrom, yearTo;
  PeriodRange(TPeriod::ThisWeek, today, &weekFrom, &weekTo);
  PeriodRange(TPeriod::ThisYear, today, &yearFrom, &yearTo);
  const int yearDays = static_cast<int>(yearFrom.daysTo(yearTo)) + 1;
  std::printf("Room chart on %s, year %d (%d days), %d runs; times in ms\n", qPrintable(folder), today.year(), yearDays,
              runs);
  std::printf("%-58s %9s %9s %9s %9s\n", "", "median", "min", "max", "cpu");

  TRoomSearchList list;
  int cellCount = 0;
  Report("Cells of the year, one statement per day (reference)",
         Measure(std::max(1, runs / 2), [&] { static_cast<void>(fm.GetRoomOccupancyPerDay(&list, QString(), yearTo, yearFrom)); }));
  Report("Cells of the year, one statement for the period",
         Measure(runs, [&] { static_cast<void>(fm.GetRoomOccupancy(&list, QString(), yearTo, yearFrom)); }));
  for (const auto& room : list) cellCount += room->Cells().Count();
  std::printf("  (%d rooms, %d cells)\n", list.Count(), cellCount);

  TRoomSearchCenterSectionForm section;
  section.resize(1600, 900);
  section.show();
  auto* from = section.findChild<TDateField*>(QStringLiteral("edtFrom"));
  auto* to = section.findChild<TDateField*>(QStringLiteral("edtTo"));
  auto* guest = section.findChild<QLineEdit*>(QStringLiteral("edtGuest"));
  auto* grid = section.findChild<QTableView*>(QStringLiteral("grdData"));
  // From the search to the painted chart: grab paints the whole section at once, as the
  // screen would be painted.
  const auto searchAndPaint = [&](const QDate& first, const QDate& last, const QString& filter) {
    from->SetDate(first);
    to->SetDate(last);
    guest->setText(filter);
    section.Search();
    section.grab();
  };
  searchAndPaint(weekFrom, weekTo, QString());  // warm-up: fonts, styles
  Report("Section, this week: search to painted chart",
         Measure(runs, [&] { searchAndPaint(weekFrom, weekTo, QString()); }));
  Report("Section, this year: search to painted chart (limit 150)",
         Measure(runs, [&] { searchAndPaint(yearFrom, yearTo, QString()); }), 150);
  Report("Section, this year, guest \"son\": search to painted chart",
         Measure(runs, [&] { searchAndPaint(yearFrom, yearTo, QStringLiteral("son")); }));

  searchAndPaint(yearFrom, yearTo, QString());
  QScrollBar* bar = grid->horizontalScrollBar();
  const int page = grid->viewport()->width();
  TTimes frames;
  for (int value = 0; value <= bar->maximum(); value += page / 2) {
    const TTimes one = Measure(1, [&] {
      bar->setValue(value);
      grid->grab();
    });
    frames.Wall.push_back(one.Wall.front());
    frames.CPU.push_back(one.CPU.front());
  }
  Report("Scrolling the year half a page at a time: one frame", frames);
  FrameManager = nullptr;
  return 0;
}
