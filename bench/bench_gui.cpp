// The front desk's own screens on the demo hotel, driven offscreen as the user drives
// them: login to the painted main window, the day's board and the housekeeping list, the reservation list "This year" on F5 and
// on a header click, switching back to a section where nothing changed, the whole
// guest book, every report over this year, the room chart "This year", memory after
// login, and the frames of scrolling the reservation list, the guest book and the year
// chart.
// Each action runs on the embedded file and on a PostgreSQL server holding the same
// hotel, side by side in one run, each until the event loop is idle. Printed are the
// medians of the wall clock and of the processor time: this process's, and on the
// server the server's side of its connection as well (which a machine busy with other
// work disturbs less than the wall clock).
//
//   bench_gui [--data DIR] [--runs N] [--rooms 50,200,400] [--only TEXT] [--server CONNINFO|none]
//             [--desk-rooms N]
//
// --desk-rooms measures the desk's actions on the file of the N-room hotel (default 200;
// the server always holds the 200-room one).
// --only measures only what is named with TEXT in it ("Guests", "chart", "F5|report"), for a profiler.
// --server names the server database to copy the hotel into; by default a private
// server is started with every commit on the disk (fsync on), as a hotel's runs.
//
// Hotels of each size (150 guests a room, three years, today as their today) are made
// in DIR (default <build>/bench-data) the first time; the 200-room one is the hotel
// every other figure is taken on, and the one copied to the server. Memory is measured
// in a child process of its own (bench_gui --memory FOLDER), so that what the other
// measures left does not count.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <time.h>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "app/LanguageUtils.h"
#include "app/MainFrm.h"
#include "bench/BenchHotel.h"
#include "bench/BenchServer.h"
#include "data/DatabaseSetup.h"
#include "data/DemoHotel.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/PasswordUtils.h"
#include "data/SQLUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/HiddenRelease.h"
#include "ui/framework/HintUtils.h"
#include "ui/framework/ListSectionFrm.h"
#include "ui/reports/ReportSectionFrm.h"
#include "ui/chart/RoomSearchCenterSectionFrm.h"

namespace {

// Only the measures whose name holds this text (--only), for profiling one of them.
QString Only;
bool Wanted(const QString& name) {
  if (Only.isEmpty()) return true;
  // "a|b" wants either.
  for (const QString& part : Only.split(QLatin1Char('|')))
    if (name.contains(part, Qt::CaseInsensitive)) return true;
  return false;
}

// The engine being measured: 0 the file, 1 the server.
int EngineNow = 0;
const char* const kEngineNames[2] = {"file", "server"};

// One measured action on each engine, printed as a table at the end.
struct TRow {
  QString Name;
  double Target = 0;
  TTimes Times[2];
};
std::vector<TRow> Rows;

void Report(const QString& name, const TTimes& times, double target = 0) {
  if (times.Wall.empty()) return;
  auto row = std::find_if(Rows.begin(), Rows.end(), [&](const TRow& r) { return r.Name == name; });
  if (row == Rows.end()) {
    Rows.push_back(TRow{name, target, {}});
    row = Rows.end() - 1;
  }
  row->Times[EngineNow] = times;
  std::fprintf(stderr, "  [%s] %s: %.1f ms wall\n", kEngineNames[EngineNow], qPrintable(name), Median(times.Wall));
}

// The table: per engine the median wall and CPU (on the server the program's plus the
// server's, then each apart), the server's CPU and wall against the file's, the
// target (on the file's CPU, on the server's wall).
void PrintRows() {
  std::printf("\n%-58s | %7s %7s | %7s %7s %7s %7s | %5s %5s | %s\n", "ms, medians", "wall", "cpu", "wall",
              "cpu", "prog", "server", "cpu x", "wall x", "target");
  std::printf("%-58s | %15s | %31s | %11s |\n", "", "file", "server (program + server)", "server/file");
  for (const TRow& row : Rows) {
    const TTimes& file = row.Times[0];
    const TTimes& server = row.Times[1];
    const bool hasFile = !file.Wall.empty(), hasServer = !server.Wall.empty();
    std::vector<double> serverTotal;
    for (size_t i = 0; i < server.CPU.size(); ++i)
      serverTotal.push_back(server.CPU[i] + (i < server.ServerCPU.size() ? server.ServerCPU[i] : 0));
    const double fileWall = hasFile ? Median(file.Wall) : 0, fileCPU = hasFile ? Median(file.CPU) : 0;
    const double serverWall = hasServer ? Median(server.Wall) : 0, serverCPU = hasServer ? Median(serverTotal) : 0;
    QString target;
    if (row.Target > 0) {
      const bool fileMet = !hasFile || fileCPU <= row.Target;
      const bool serverMet = !hasServer || serverWall <= 100;
      target = QStringLiteral("file cpu <= %1 %2; server wall <= 100 %3")
                   .arg(row.Target)
                   .arg(fileMet ? QStringLiteral("met") : QStringLiteral("OVER"))
                   .arg(serverMet ? QStringLiteral("met") : QStringLiteral("OVER"));
    }
    auto cell = [](bool has, double value) { return has ? QString::number(value, 'f', 1) : QStringLiteral("-"); };
    std::printf("%-58s | %7s %7s | %7s %7s %7s %7s | %5s %5s | %s\n", qPrintable(row.Name),
                qPrintable(cell(hasFile, fileWall)), qPrintable(cell(hasFile, fileCPU)),
                qPrintable(cell(hasServer, serverWall)), qPrintable(cell(hasServer, serverCPU)),
                qPrintable(cell(hasServer, hasServer ? Median(server.CPU) : 0)),
                qPrintable(cell(hasServer && !server.ServerCPU.empty(), hasServer ? Median(server.ServerCPU) : 0)),
                qPrintable(cell(hasFile && hasServer && fileCPU > 0, fileCPU > 0 ? serverCPU / fileCPU : 0)),
                qPrintable(cell(hasFile && hasServer && fileWall > 0, fileWall > 0 ? serverWall / fileWall : 0)),
                qPrintable(target));
  }
  std::fflush(stdout);
}

int Runs = 5;

// Measures work (after before, untimed) when the name is wanted, and reports it.
void Timed(const QString& name, double target, const std::function<void()>& work,
           const std::function<void()>& before = {}) {
  Report(name, Measure(Wanted(name) ? Runs : 0, work, before), target);
}

TTimes Minus(TTimes times, double wall, double cpu) {
  for (double& value : times.Wall) value -= wall;
  for (double& value : times.CPU) value -= cpu;
  return times;
}

// Lets the posted work (layouts, deferred loads) run, as the event loop would before
// the user can do anything more.
void Settle() {
  for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
}

QString HotelFolder(const QString& root, int rooms) {
  return root + QStringLiteral("gui-%1-%2/").arg(rooms).arg(QDate::currentDate().year());
}

// The program's start on a hotel: its folder, the frame manager with the caches read
// (done before the login dialog shows, so not part of the login), on the folder's file
// or on the server database given.
struct TDesk {
  explicit TDesk(const QString& folder, const QString& location = QString()) {
    SetDataFolderOverride(folder);
    SetLookFolderOverride(folder);
    Manager = std::make_unique<TFrameManager>(&DataModule,
                                              location.isEmpty() ? folder + QStringLiteral("BDB.mdb") : location);
    Manager->InitCaches();
    FrameManager = Manager.get();
    // On the server, what its side of this desk's connection spends counts too.
    if (DataModule.MainConnection.IsServer()) {
      TConnection* connection = &DataModule.MainConnection;
      SetServerCPUSource([connection] {
        return OtherProcessCPUMilliseconds(connection->ServerHandle() ? PQbackendPID(connection->ServerHandle()) : -1);
      });
    }
  }
  ~TDesk() {
    SetServerCPUSource({});
    FrameManager = nullptr;
  }
  TMainDataModule DataModule;
  std::unique_ptr<TFrameManager> Manager;
};

std::unique_ptr<TMainForm> OpenMainWindow(TDesk& desk) {
  auto window = std::make_unique<TMainForm>(&desk.DataModule);
  window->SetShutdownOnClose(false);
  window->resize(1600, 900);
  window->show();
  window->grab();
  return window;
}

// The login's own digest work: what checking the stored password costs alone.
TTimes HashTimes(int runs) {
  const QString digest = NewPasswordDigest(QString());
  return Measure(runs, [&] { PasswordMatchesDigest(QString(), digest); });
}

void MeasureLogin(const QString& folder, const QString& location, int rooms, int runs, const TTimes& hash) {
  TDesk desk(folder, location);
  std::unique_ptr<TMainForm> window;
  // A first login on the hotel: fonts, styles and the file's pages come in once.
  Must(!desk.Manager->Login(QStringLiteral("Admin"), QString()).isEmpty(), "Login");
  window = OpenMainWindow(desk);
  Settle();
  window.reset();
  const TTimes painted = Measure(
      runs,
      [&] {
        Must(!desk.Manager->Login(QStringLiteral("Admin"), QString()).isEmpty(), "Login");
        window = OpenMainWindow(desk);
      },
      [&] {
        Settle();
        window.reset();
      });
  const TTimes idle = Measure(
      runs,
      [&] {
        Must(!desk.Manager->Login(QStringLiteral("Admin"), QString()).isEmpty(), "Login");
        window = OpenMainWindow(desk);
        Settle();
      },
      [&] { window.reset(); });
  window.reset();
  // The window alone after a login made untimed: the hash's own spread (tens of ms on
  // a busy machine) does not blur it.
  const TTimes windowIdle = Measure(
      runs, [&] {
        window = OpenMainWindow(desk);
        Settle();
      },
      [&] {
        window.reset();
        Must(!desk.Manager->Login(QStringLiteral("Admin"), QString()).isEmpty(), "Login");
      });
  window.reset();
  Report(QStringLiteral("After the login: main window to the event loop idle, %1 rooms").arg(rooms), windowIdle, 60);
  Report(QStringLiteral("Login -> main window painted, beyond the hash, %1 rooms").arg(rooms),
         Minus(painted, Median(hash.Wall), Median(hash.CPU)));
  Report(QStringLiteral("Login -> the event loop idle, beyond the hash, %1 rooms").arg(rooms),
         Minus(idle, Median(hash.Wall), Median(hash.CPU)));
}

void ChoosePeriod(QComboBox* list, TPeriod period) {
  const int index = list->findData(static_cast<int>(period));
  if (index < 0) return;
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// Every repaint while the view is scrolled down (or across) a page at a time: one frame.
TTimes ScrollFrames(QTableView* grid, Qt::Orientation orientation, int maxFrames = 60) {
  QScrollBar* bar = orientation == Qt::Vertical ? grid->verticalScrollBar() : grid->horizontalScrollBar();
  bar->setValue(0);
  grid->grab();
  const int step = std::max(1, bar->pageStep());
  TTimes frames;
  for (int frame = 0; frame < maxFrames && bar->value() < bar->maximum(); ++frame) {
    const TTimes one = Measure(1, [&] {
      bar->setValue(bar->value() + step);
      grid->viewport()->grab();
    });
    frames.Wall.push_back(one.Wall.front());
    frames.CPU.push_back(one.CPU.front());
  }
  // And by a wheel's three rows, the finer scrolling.
  bar->setValue(0);
  for (int frame = 0; frame < maxFrames && bar->value() < bar->maximum(); ++frame) {
    const TTimes one = Measure(1, [&] {
      bar->setValue(bar->value() + 3 * std::max(1, bar->singleStep()));
      grid->viewport()->grab();
    });
    frames.Wall.push_back(one.Wall.front());
    frames.CPU.push_back(one.CPU.front());
  }
  bar->setValue(0);
  return frames;
}

void ReportFrames(const QString& name, const TTimes& frames) {
  if (frames.Wall.empty()) {
    std::printf("%-62s (nothing to scroll)\n", qPrintable(name));
    return;
  }
  const double worstCPU = *std::max_element(frames.CPU.begin(), frames.CPU.end());
  std::printf("%-62s %8.1f %8.1f %8.1f  worst cpu %.1f, <= 16 %s (%zu frames)\n", qPrintable(name),
              Median(frames.Wall), Median(frames.CPU), *std::max_element(frames.Wall.begin(), frames.Wall.end()),
              worstCPU, worstCPU <= 16 ? "met" : "OVER", frames.Wall.size());
  std::fflush(stdout);
}

long ResidentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

// The child's part: the program's start, login, main window; then every section.
int MeasureMemory(const QString& folder) {
  TDesk desk(folder);
  InstallHintStyle(qApp);
  ApplyQtLanguage(FrameManager->GetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"), 1));
  Must(!desk.Manager->Login(QStringLiteral("Admin"), QString()).isEmpty(), "Login");
  auto window = OpenMainWindow(desk);
  Settle();
  std::printf("%-62s %8.1f MB  <= 60 %s\n", "Memory after login (resident)", ResidentKilobytes() / 1024.0,
              ResidentKilobytes() / 1024.0 <= 60 ? "met" : "OVER");
  for (TSectionBaseForm* section : window->CreatedSections()) {
    window->ShowSection(section);
    if (auto* report = dynamic_cast<TReportSectionForm*>(section)) report->RefreshSection();
    section->grab();
    Settle();
  }
  std::printf("%-62s %8.1f MB\n", "Memory after every section shown", ResidentKilobytes() / 1024.0);
  // The year views: the reservation list and the room chart "This year", then left for
  // the day's board.
  auto* reservations = static_cast<TListSectionForm*>(window->Section(QStringLiteral("ReservationSectionForm")));
  window->ShowSection(reservations);
  ChoosePeriod(reservations->findChild<QComboBox*>(QStringLiteral("cbbBookTime")), TPeriod::ThisYear);
  reservations->Search();
  reservations->grab();
  Settle();
  auto* chart = static_cast<TRoomSearchCenterSectionForm*>(window->Section(QStringLiteral("RoomSearchCenterSectionForm")));
  window->ShowSection(chart);
  ChoosePeriod(chart->findChild<QComboBox*>(QStringLiteral("cbbPeriod")), TPeriod::ThisYear);
  chart->Search();
  chart->grab();
  Settle();
  std::printf("%-62s %8.1f MB\n", "Memory with the year views shown", ResidentKilobytes() / 1024.0);
  // Left for longer than a quick look: the views' rows go.
  THiddenRelease::Delay() = 0;
  window->ShowSection(window->Section(QStringLiteral("TodaySectionForm")));
  window->CurrentSection()->grab();
  Settle();
  std::printf("%-62s %8.1f MB\n", "Memory after the year views were left", ResidentKilobytes() / 1024.0);
  window->ShowSection(reservations);
  reservations->grab();
  Settle();
  std::printf("%-62s %8.1f MB (%d rows)\n", "Memory with the year's reservations shown again",
              ResidentKilobytes() / 1024.0, reservations->findChild<QTableView*>(QStringLiteral("GridTable"))->model()->rowCount());
  std::fflush(stdout);
  window.reset();
  return 0;
}


// Every action on one engine: the hotel of folder, on its file or on the server
// database location.
void MeasureDesk(const QString& folder, const QString& location) {
  TDesk desk(folder, location);
  const bool frames = location.isEmpty();  // the scrolling reads nothing more
  Must(!desk.Manager->Login(QStringLiteral("Admin"), QString()).isEmpty(), "Login");
  std::unique_ptr<TMainForm> window = OpenMainWindow(desk);
  Settle();
  QAction* refresh = window->Action(QStringLiteral("RefreshAction"));
  auto show = [&](const char* formName) {
    TSectionBaseForm* section = window->Section(QLatin1String(formName));
    window->ShowSection(section);
    section->grab();
    Settle();
    return section;
  };
  // An action on the current section until its result is painted and the event loop
  // has nothing more to do.
  auto painted = [&](const std::function<void()>& action) {
    return [&window, action] {
      action();
      window->CurrentSection()->grab();
      Settle();
    };
  };

  // Reservations "This year", then F5.
  TSectionBaseForm* reservations = show("ReservationSectionForm");
  ChoosePeriod(reservations->findChild<QComboBox*>(QStringLiteral("cbbBookTime")), TPeriod::ThisYear);
  refresh->trigger();
  Settle();
  auto* reservationGrid = reservations->findChild<QTableView*>(QStringLiteral("GridTable"));
  std::fprintf(stderr, "  (reservations this year: %d rows)\n", reservationGrid->model()->rowCount());
  Timed(QStringLiteral("Reservations \"This year\", F5"), 80, painted([&] { refresh->trigger(); }));
  if (frames && Wanted(QStringLiteral("Scrolling the reservations")))
    ReportFrames(QStringLiteral("Scrolling the reservations \"This year\": one frame"),
                 ScrollFrames(reservationGrid, Qt::Vertical));
  {
    // A click on the guest header: the year's reservations sorted by name, each click
    // the other way round; then back to the order they were read in.
    QHeaderView* header = reservationGrid->horizontalHeader();
    const int guestColumn = 2;
    Timed(QStringLiteral("Reservations \"This year\": header click"), 80, painted([header, guestColumn] {
            const bool ascending =
                header->sortIndicatorSection() == guestColumn && header->sortIndicatorOrder() == Qt::AscendingOrder;
            header->setSortIndicator(guestColumn, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
          }));
    header->setSortIndicator(-1, Qt::AscendingOrder);
  }

  // The guest book: all guests.
  TSectionBaseForm* guests = show("GuestSectionForm");
  auto* guestGrid = guests->findChild<QTableView*>(QStringLiteral("grdData"));
  Timed(QStringLiteral("Guests, all of them: search"), 60,
        painted([&] { static_cast<TListSectionForm*>(guests)->Search(); }));
  std::fprintf(stderr, "  (guests: %d rows)\n", guestGrid->model()->rowCount());
  if (frames && Wanted(QStringLiteral("Scrolling the guest book")))
    ReportFrames(QStringLiteral("Scrolling the guest book: one frame"), ScrollFrames(guestGrid, Qt::Vertical));

  // The day's board, the section shown first after login, and the housekeeping list.
  show("TodaySectionForm");
  Timed(QStringLiteral("Today: the day's three lists, F5 to painted"), 60, painted([&] { refresh->trigger(); }));
  show("HousekeepingSectionForm");
  Timed(QStringLiteral("Housekeeping: every room's state, F5 to painted"), 60, painted([&] { refresh->trigger(); }));

  // Switching with nothing changed since the last search.
  auto switchTo = [&](const QString& name, const char* formName, const char* away) {
    Timed(name, 30,
        [&window, formName] {
          window->ShowSection(window->Section(QLatin1String(formName)));
          window->CurrentSection()->grab();
          Settle();
        },
        [&window, away] {
          window->ShowSection(window->Section(QLatin1String(away)));
          window->CurrentSection()->grab();
          Settle();
        });
  };
  switchTo(QStringLiteral("Switching to Reservations (\"This year\"), nothing changed"), "ReservationSectionForm",
           "GuestSectionForm");
  switchTo(QStringLiteral("Switching to Guests, nothing changed"), "GuestSectionForm", "ReservationSectionForm");

  // The room chart "This year".
  TSectionBaseForm* chart = show("RoomSearchCenterSectionForm");
  auto* chartPeriod = chart->findChild<QComboBox*>(QStringLiteral("cbbPeriod"));
  ChoosePeriod(chartPeriod, TPeriod::ThisYear);
  Settle();
  Timed(QStringLiteral("Room chart \"This year\": search"), 60,
        painted([&] { static_cast<TRoomSearchCenterSectionForm*>(chart)->Search(); }));
  switchTo(QStringLiteral("Switching to the room chart, nothing changed"), "RoomSearchCenterSectionForm",
           "GuestSectionForm");
  auto* chartGrid = chart->findChild<QTableView*>(QStringLiteral("grdData"));
  if (frames && Wanted(QStringLiteral("Scrolling the year chart"))) {
    ReportFrames(QStringLiteral("Scrolling the year chart across: one frame"), ScrollFrames(chartGrid, Qt::Horizontal));
    ReportFrames(QStringLiteral("Scrolling the year chart down: one frame"), ScrollFrames(chartGrid, Qt::Vertical));
  }

  // The stay as it really happens: a stay of several nights ahead made a night shorter
  // and longer again, each one change with its history row; and a change worked out
  // (asked about) without storing it.
  {
    // The nights are counted here: the statement runs on both engines.
    Must(desk.Manager->OpenQuery(FormatSQL("Select ID, CheckInDate, CheckOutDate From Reservation Where IsDelete = 0 "
                                           "And Status = 7 And CheckInDate > %s Order By CheckInDate, ID Limit 200 ",
                                           {QuotedStr(DateToStr(QDate::currentDate()))})),
         "a stay ahead");
    QString id;
    for (TQuery* query = desk.Manager->MainQuery(); id.isEmpty() && !query->Eof(); query->Next())
      if (StrToDateTimeSafe(query->Fields(1).AsString()).date().daysTo(
              StrToDateTimeSafe(query->Fields(2).AsString()).date()) >= 3)
        id = query->Fields(0).AsString();
    desk.Manager->MainQuery()->Close();
    const auto checkOut = [&] {
      Must(desk.Manager->OpenQuery(FormatSQL("Select CheckOutDate From Reservation Where ID = %s ", {QuotedStr(id)})),
           "its check-out");
      const QDate out = StrToDateTimeSafe(desk.Manager->MainQuery()->Fields(0).AsString()).date();
      desk.Manager->MainQuery()->Close();
      return out;
    };
    if (!id.isEmpty()) {
      TStayChange change;
      change.Kind = TStayChange::Dates;
      change.ReservationID = id;
      Timed(QStringLiteral("Stay change: a night shorter, then longer again (two changes)"), 100, [&] {
        change.NewCheckOut = checkOut().addDays(-1);
        Must(desk.Manager->ChangeStay(change).IsOk(), "shorten");
        change.NewCheckOut = change.NewCheckOut.addDays(1);
        Must(desk.Manager->ChangeStay(change).IsOk(), "extend");
      });
      change.NewCheckOut = checkOut().addDays(-1);
      Timed(QStringLiteral("Stay change: worked out for the question, not stored"), 50,
            [&] { Must(desk.Manager->ChangeStay(change, nullptr, false).IsOk(), "preview"); });
    }
  }

  // Every report over this year (the one-day reports over today).
  for (const char* formName : {"DailyOccupancyReportSectionForm", "OccupancyRatioReportSectionForm",
                               "ServiceReportSectionForm", "GuestReportSectionForm", "CountryReportSectionForm",
                               "DailySaleReportSectionForm", "MonthlySaleReportSectionForm"}) {
    auto* report = static_cast<TReportSectionForm*>(show(formName));
    if (auto* period = report->findChild<QComboBox*>(QStringLiteral("cbbPeriod"))) ChoosePeriod(period, TPeriod::ThisYear);
    // Something stored before each run, as a desk at work has: the report reads.
    const QString name = QLatin1String(formName).chopped(17);
    Timed(QStringLiteral("%1 report: search").arg(name), 100, painted([report] { report->Search(); }), [&] {
      Must(desk.Manager->ExecQuery(QStringLiteral("Update Room Set Name = Name Where ID = (Select Min(ID) From Room)")),
           "A change");
    });
    Timed(QStringLiteral("%1 report: search again, nothing stored").arg(name), 30,
          painted([report] { report->Search(); }));
  }
  window.reset();
}

// The server's own words for a setting (SHOW), or "?".
QString ServerSetting(const QString& location, const char* name) {
  try {
    TConnection connection;
    connection.OpenServer(location);
    TQuery query(&connection);
    query.SetSQL(QStringLiteral("Select current_setting('%1')").arg(QLatin1String(name)));
    query.Open();
    return query.Fields(0).AsString();
  } catch (const EDatabaseError&) {
    return QStringLiteral("?");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  QString root = QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data/");
  QString givenServer;
  bool withServer = true;
  QList<int> sizes = {50, 200, 400};
  int deskRooms = 200;
  for (int i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--only")) Only = args[i + 1];
    if (args[i] == QLatin1String("--memory")) return MeasureMemory(args[i + 1]);
    if (args[i] == QLatin1String("--data")) root = args[i + 1];
    else if (args[i] == QLatin1String("--runs")) Runs = std::max(1, args[i + 1].toInt());
    else if (args[i] == QLatin1String("--desk-rooms")) deskRooms = std::max(1, args[i + 1].toInt());
    else if (args[i] == QLatin1String("--server")) {
      withServer = args[i + 1] != QLatin1String("none");
      if (withServer) givenServer = args[i + 1];
    } else if (args[i] == QLatin1String("--rooms")) {
      sizes.clear();
      for (const QString& size : args[i + 1].split(QLatin1Char(','))) sizes.append(size.toInt());
    }
  }
  root = QDir::cleanPath(root) + QLatin1Char('/');
  if (!sizes.contains(200)) sizes.append(200);
  if (!sizes.contains(deskRooms)) sizes.append(deskRooms);
  for (int rooms : sizes)
    // Made with today's date, so that "This year" holds a full year of stays.
    if (!MakeBenchHotel(HotelFolder(root, rooms), QDate::currentDate(), rooms, rooms * 150)) return 1;
  const QString folder = HotelFolder(root, 200);

  // The 200-room hotel on a server that keeps every commit on the disk.
  QString server;
  if (withServer) {
    qputenv("VELMORA_PG_DURABLE", "1");
    server = BenchServerDatabase(givenServer);
    if (!server.isEmpty() && !CopyBenchHotel(folder + QStringLiteral("BDB.mdb"), server)) return 1;
  }

  std::printf("The front desk on the demo hotel, %d runs each, each action until the event loop is idle\n", Runs);
  if (!server.isEmpty())
    std::printf("The server: PostgreSQL %s on this machine, fsync %s, synchronous_commit %s\n",
                qPrintable(ServerSetting(server, "server_version")), qPrintable(ServerSetting(server, "fsync")),
                qPrintable(ServerSetting(server, "synchronous_commit")));

  if (Wanted(QStringLiteral("Memory"))) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), HotelFolder(root, deskRooms)});
    child.waitForFinished(-1);
  }

  if (Wanted(QStringLiteral("Login"))) {
    const TTimes hash = HashTimes(Runs);
    Report(QStringLiteral("Login: the password check alone (taken off the login)"), hash);
    std::sort(sizes.begin(), sizes.end());
    for (int rooms : sizes) MeasureLogin(HotelFolder(root, rooms), QString(), rooms, Runs, hash);
    if (!server.isEmpty()) {
      EngineNow = 1;
      MeasureLogin(folder, server, 200, Runs, hash);
      EngineNow = 0;
    }
  }

  if (deskRooms != 200) std::printf("The desk's actions on the file: the %d-room hotel\n", deskRooms);
  MeasureDesk(HotelFolder(root, deskRooms), QString());
  if (!server.isEmpty()) {
    EngineNow = 1;
    MeasureDesk(folder, server);
    EngineNow = 0;
  }
  PrintRows();
  return 0;
}
