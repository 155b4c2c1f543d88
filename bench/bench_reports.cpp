// Each report over a hotel the size of the demo one: 200 rooms and two years of
// bookings (about 15,000 reservations, 75,000 room-nights, 30,000 service lines).
// Every report should stay within 200 ms.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>

#include "data/InstallFolderUtils.h"
#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/ReportDSClasses.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kRooms = 200;
const QDate kFirstDay(2008, 1, 1);
constexpr int kDays = 731;

// Function-local static, so the temporary folder is created on first use and then shared by every
// benchmark for the whole run; the database file and the data-folder override both point into it.
QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

// Builds the test hotel once. The lambda runs only on the first call, and every later call returns
// the same manager. dataModule is declared first, so it already exists when the lambda takes its
// address.
TFrameManager* Hotel() {
  static TMainDataModule dataModule;
  static TFrameManager* manager = [] {
    // The override is set before the database file is created, so the program's data files land in
    // the temporary folder.
    SetDataFolderOverride(Dir().path() + u"/"_s);
    const QString file = Dir().path() + u"/BDB.mdb"_s;
    QString error;
    CreateDeliveredDatabase(file, false, &error);
    auto* m = new TFrameManager(&dataModule, file);
    // Sets the global FrameManager to this manager before its caches are filled, so code that
    // reaches the manager through the global sees this one.
    FrameManager = m;
    m->InitCaches();
    // The whole data set is built as one SQL script, wrapped in BEGIN and COMMIT. It is run once
    // at the end, as a single transaction.
    QString script = u"BEGIN;"_s;
    // Room IDs run from {R0} to {R199}, and their names from 100 to 299.
    for (int r = 0; r < kRooms; ++r)
      script += QString(u"Insert Into Room(ID, Name, RoomType, IsDelete) Values('{R%1}', '%2', 'Double', 0);"_s)
                    .arg(r).arg(100 + r);
    // Guest g gets country number g % 40, so the 3000 guests fall into 40 countries.
    for (int g = 0; g < 3000; ++g)
      script += QString(u"Insert Into Guest(ID, Name, GuestType, Email, Country, IsDelete) Values('{G%1}', 'Guest %1', "
                        "'Type', 'g%1@x.com', 'Country %2', 0);"_s).arg(g).arg(g % 40);
    for (int s = 0; s < 12; ++s)
      script += QString(u"Insert Into Service(ID, Name, ServiceType, IsDelete) Values('{S%1}', 'Service %1', 'T', 0);"_s).arg(s);
    int id = 0;
    // Each room: back-to-back stays of 1 to 9 nights, about four in five days taken.
    for (int r = 0; r < kRooms; ++r) {
      // Rooms start on day 0 to 4 (r % 5), so check-ins are staggered across rooms.
      int day = r % 5;
      while (day < kDays) {
        // Gives 1 to 9 nights. For example, with r = 0, id 0 gives 1 night and id 1 gives 1 + 7 =
        // 8 nights.
        const int nights = 1 + (id * 7 + r) % 9;
        const QDate in = kFirstDay.addDays(day), out = in.addDays(nights);
        // BuildTime is 0 to 29 days before check-in, at an hour from 08 to 19, zero-padded. For
        // example, id 13 is booked 13 days early at "09:15:00".
        const QString built = DateToStr(in.addDays(-(id % 30))) + QString(u" %1:15:00"_s).arg(8 + id % 12, 2, 10, QChar(u'0'));
        // Every reservation whose id is divisible by 11 gets status 5, and its room-nights are
        // written with IsDelete 1. The others get status 1. Total is nights × 95.5, for example 3
        // nights give 286.5; Paid is 0, so Balance equals Total.
        script += QString(u"Insert Into Reservation(ID, Status, BuildTime, GuestID, GuestName, RoomID, Room, CheckInDate, "
                          "CheckOutDate, Total, Paid, Balance, IsDelete) Values('{V%1}', %2, '%3', '{G%4}', 'Guest %4', "
                          "'{R%5}', '%6', '%7', '%8', %9, 0, %9, 0);"_s)
                      .arg(id).arg(id % 11 == 0 ? 5 : 1).arg(built).arg(id % 3000).arg(r).arg(100 + r)
                      .arg(DateToStr(in), DateToStr(out), FloatToSQL(nights * 95.5));
        // One RoomOccupation row for each night, dated check-in plus n.
        for (int n = 0; n < nights; ++n)
          script += QString(u"Insert Into RoomOccupation(ID, RoomID, ReservationID, OccupationDate, Rate, IsDelete) "
                            "Values('{N%1-%2}', '{R%3}', '{V%1}', '%4', 95.5, %5);"_s)
                        .arg(id).arg(n).arg(r).arg(DateToStr(in.addDays(n))).arg(id % 11 == 0 ? 1 : 0);
        // Two service lines per reservation, at 19:00 on the check-in day, using services (id + s)
        // % 12.
        for (int s = 0; s < 2; ++s)
          script += QString(u"Insert Into ReservationService(ID, ReservationID, ServiceTime, ServiceID, Quantity, "
                            "Subtotal, IsDelete) Values('{L%1-%2}', '{V%1}', '%3 19:00:00', '{S%4}', 2, 24.5, 0);"_s)
                        .arg(id).arg(s).arg(DateToStr(in)).arg((id + s) % 12);
        ++id;
        // id is already incremented here, so a one-day gap follows every stay whose new id is a
        // multiple of 5. Otherwise the next stay starts on this one's check-out day.
        day += nights + (id % 5 == 0 ? 1 : 0);
      }
    }
    dataModule.MainConnection.ExecScript(script + u"COMMIT;"_s);
    return m;
  }();
  return manager;
}

void Report(benchmark::State& state, TReportKind kind) {
  // Called before the timed loop, so building the hotel is never counted in a measurement.
  Hotel();
  TReportList list;
  // kDays − 1 = 730 days after the first day covers 2008, a leap year of 366 days, and 2009 in
  // full.
  const QDate from = kFirstDay, to = kFirstDay.addDays(kDays - 1), day(2008, 7, 15);
  // Period reports run over both years; one-day reports run on the single day `day`.
  const bool oneDay = !ReportDef(kind).ByPeriod;
  for (auto _ : state) {
    // The same list is refilled on every iteration. RunReport's return value is discarded.
    static_cast<void>(RunReport(kind, &list, oneDay ? day : from, oneDay ? day : to));
    // Keeps the compiler from treating the report's result as unused.
    benchmark::DoNotOptimize(list.Count());
  }
  // Reports the row count of the last run beside the timing.
  state.counters["rows"] = list.Count();
}

}  // namespace

// Each report is measured in milliseconds and repeated for at least 0.5 s.
BENCHMARK_CAPTURE(Report, OccupancyRatio, TReportKind::OccupancyRatio)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(Report, DailyOccupancy, TReportKind::DailyOccupancy)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(Report, Service, TReportKind::Service)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(Report, Guest, TReportKind::Guest)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(Report, Country, TReportKind::Country)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(Report, DailySale, TReportKind::DailySale)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(Report, MonthlySale, TReportKind::MonthlySale)->Unit(benchmark::kMillisecond)->MinTime(0.5);

BENCHMARK_MAIN();
