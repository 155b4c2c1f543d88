// The program's own statements on a full hotel (the demo hotel of 200 rooms over three
// years), each run through our engine (frame manager operations, or its query objects
// for the statements whose operations are still to come) and through plain SQLite as
// a careful engineer would write it: every statement prepared once, outside the timed
// call, column positions found once, and the rows read into the same lists filled
// the same way (the guest book's and the reservation list's rows through the program's
// own packing; the other records through the same setters with one conversion per
// text). Both sides run on one thread without SQLite's per-call locking and call the
// same SQL functions and collation (the program's Like, Unaccent and JETTEXT, which
// fold letter case in every alphabet), so that they give the same rows. Values a call
// takes are bound at every call on both sides. Runs are interleaved, each timed call
// following an untimed one of its own side and starting with the lists emptied; the
// medians of wall-clock and process CPU time are printed with the ratio engine /
// SQLite. A ratio below 1 is a fault of this benchmark until shown otherwise.
//
//   bench_hotel [--data DIR] [--runs N] [--filter TEXT[|TEXT...]] [--server CONNECTION | --no-server]
//
// The hotel is made in DIR (default <build>/bench-data) when it holds no database.
// The PostgreSQL column runs the engine's side again on the same hotel copied to a
// server (--server, or a private one started for the run; --no-server leaves it out).
#include <malloc.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "data/InstallFolderUtils.h"
#include "data/RecordLoaders.h"
#include "data/DatabaseSetup.h"
#include "bench/BenchHotel.h"
#include "bench/BenchServer.h"
#include "data/DemoHotel.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/engine/SQLDialect.h"
#include "data/engine/SQLDialectFunctions.h"
#include "data/SQLUtils.h"
#include "data/FrameManagerUtils.h"
#include "model/GuestDSClasses.h"
#include "model/ReportDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/RoomDSClasses.h"

namespace {

// The hotel's "today": fixed, so that the same hotel and the same statements are
// measured on every machine.
const QDate kToday(2024, 3, 15);

// ---- the plain SQLite side ----

class TRawDatabase {
 public:
  explicit TRawDatabase(const QString& file) {
    // One thread, as the program: no locking of each call.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &FDB, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
      std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
    // The statements' functions and the schema's collation with the answers the
    // program must give (letter case folded in every alphabet): the same rows need the
    // same functions, and what is compared is then the engine's own cost.
    RegisterDialectFunctions(FDB);
  }
  ~TRawDatabase() { sqlite3_close_v2(FDB); }
  sqlite3* Handle() const { return FDB; }

 private:
  sqlite3* FDB = nullptr;
};

class TRawStatement {
 public:
  TRawStatement(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &FStmt, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "raw prepare failed: %s\n  %s\n", sqlite3_errmsg(db), text.constData());
      FStmt = nullptr;
    }
  }
  ~TRawStatement() { sqlite3_finalize(FStmt); }
  sqlite3_stmt* Handle() const { return FStmt; }
  bool Step() { return FStmt && sqlite3_step(FStmt) == SQLITE_ROW; }
  // Runs a statement without rows to its end, ready for the next call.
  void Run() {
    if (FStmt) sqlite3_step(FStmt);
    sqlite3_reset(FStmt);
  }
  void Reset() { sqlite3_reset(FStmt); }
  void BindText(int index, QByteArrayView text) {
    sqlite3_bind_text(FStmt, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  // The position of a column by name, looked up once per statement.
  int Column(const char* name) const {
    for (int c = 0; c < sqlite3_column_count(FStmt); ++c)
      if (sqlite3_stricmp(sqlite3_column_name(FStmt, c), name) == 0) return c;
    std::fprintf(stderr, "no column %s\n", name);
    return -1;
  }
  QString Text(int c) const {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FStmt, c)), sqlite3_column_bytes(FStmt, c));
  }
  QByteArrayView Bytes(int c) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, c));
    return QByteArrayView(text, sqlite3_column_bytes(FStmt, c));
  }
  int Int(int c) const { return sqlite3_column_int(FStmt, c); }
  double Float(int c) const { return sqlite3_column_double(FStmt, c); }

 private:
  sqlite3_stmt* FStmt = nullptr;
};

// Fills records of type T from a raw statement: the columns are found once, then every
// row is read by position into the record's setters.
template <typename T>
struct TRawField {
  const char* Name;
  void (*Read)(T& record, const TRawStatement& s, int column);
};

#define RAW_TEXT(T, F) TRawField<T>{#F, [](T& r, const TRawStatement& s, int c) { r.Set##F(s.Text(c)); }}
#define RAW_INT(T, F) TRawField<T>{#F, [](T& r, const TRawStatement& s, int c) { r.Set##F(s.Int(c)); }}
#define RAW_FLOAT(T, F) TRawField<T>{#F, [](T& r, const TRawStatement& s, int c) { r.Set##F(s.Float(c)); }}

const std::vector<TRawField<TRoom>>& RoomFields() {
  static const std::vector<TRawField<TRoom>> fields = {
      RAW_TEXT(TRoom, ID), RAW_TEXT(TRoom, Name), RAW_TEXT(TRoom, Code), RAW_TEXT(TRoom, RoomNo),
      RAW_TEXT(TRoom, RoomTypeID), RAW_TEXT(TRoom, RoomType), RAW_INT(TRoom, AdultNum), RAW_INT(TRoom, ChildNum),
      RAW_INT(TRoom, InfantNum), RAW_TEXT(TRoom, BedTypeID), RAW_TEXT(TRoom, BedType), RAW_INT(TRoom, CanSmoking),
      RAW_INT(TRoom, IsDelete)};
  return fields;
}

// A statement prepared once, before any timing, with the positions of the columns it
// is read by. Every call rewinds it when done, so that it holds no read lock between
// calls (the engine writes on its own connection).
struct TRawQuery {
  std::shared_ptr<TRawStatement> Statement;
  std::vector<int> Columns;
};

TRawQuery PrepareRaw(sqlite3* db, const QString& sql, const std::vector<const char*>& columns) {
  TRawQuery query{std::make_shared<TRawStatement>(db, sql), {}};
  for (const char* name : columns) query.Columns.push_back(query.Statement->Column(name));
  return query;
}

template <typename T>
TRawQuery PrepareLoad(sqlite3* db, const QString& sql, const std::vector<TRawField<T>>& fields) {
  std::vector<const char*> columns;
  for (const auto& f : fields) columns.push_back(f.Name);
  return PrepareRaw(db, sql, columns);
}

template <typename T, typename TList>
int RawLoad(const TRawQuery& query, const std::vector<TRawField<T>>& fields, TList* list) {
  TRawStatement& s = *query.Statement;
  TListUpdate<T> update(list);
  list->Clear();
  while (s.Step()) {
    auto record = std::make_unique<T>();
    for (size_t i = 0; i < fields.size(); ++i) fields[i].Read(*record, s, query.Columns[i]);
    list->Add(std::move(record));
  }
  s.Reset();
  return list->Count();
}

// The day of a stored "yyyy-mm-dd[ hh:mm:ss]" read from its digits, with no string
// made, as a careful reader of the bytes would (the engine reads its dates so too).
QDate RawDay(QByteArrayView text) {
  if (text.size() < 10) return {};
  const auto number = [text](int at, int digits) {
    int value = 0;
    for (int i = 0; i < digits; ++i) value = value * 10 + (text[at + i] - '0');
    return value;
  };
  return QDate(number(0, 4), number(5, 2), number(8, 2));
}

// The guest book's rows, filled as the engine fills them: the same statement, each
// row's kept fields handed to the same packing (TGuestList::AddParts).
const std::vector<const char*> kGuestColumns(TGuest::kColumnNames.begin(), TGuest::kColumnNames.end());

int RawLoadGuests(const TRawQuery& query, TGuestList* list) {
  TRawStatement& s = *query.Statement;
  const TGuestList::TUpdate update(list);
  list->Clear();
  QByteArrayView texts[TGuest::kTextFieldCount];
  int numbers[4] = {};
  while (s.Step()) {
    for (int f = 0; f < TGuest::kTextFieldCount; ++f)
      if (TGuestList::KeepsField(f, false)) texts[f] = s.Bytes(query.Columns[size_t(f)]);
    numbers[0] = s.Int(query.Columns[size_t(TGuest::kTextFieldCount)]);  // Gender: the only number a search keeps
    list->AddParts(texts, numbers, false);
  }
  s.Reset();
  return list->Count();
}

// The reservation list's packed rows, filled as the engine fills them: every column
// of the row through the same packing (TReservationRows::AppendFrom), by position.
struct TRawReservationSource {
  const TRawStatement& Statement;
  const std::vector<int>& Columns;
  bool Has(size_t k) const { return Columns[k] >= 0; }
  QByteArrayView Text(size_t k) const { return Statement.Bytes(Columns[k]); }
  double Amount(size_t k) const { return Statement.Float(Columns[k]); }
  int Integer(size_t k) const { return Statement.Int(Columns[k]); }
};

TRawQuery PrepareReservations(sqlite3* db, const QString& sql) {
  return PrepareRaw(db, sql, std::vector<const char*>(TReservationRows::kColumnNames.begin(),
                                                      TReservationRows::kColumnNames.end()));
}

int RawLoadReservations(const TRawQuery& query, TReservationList* list) {
  TRawStatement& s = *query.Statement;
  TListUpdate<TReservation> update(list);
  auto rows = std::make_unique<TReservationRows>();
  const TRawReservationSource source{s, query.Columns};
  while (s.Step()) rows->AppendFrom(source);
  s.Reset();
  list->SetPackedRows(std::move(rows));
  return list->Count();
}

// A report row: its cells as texts, amounts with two decimals.
using TTextRow = QStringList;

enum TCellKind { ckText, ckAmount };

int EngineRows(TQuery* q, const std::vector<std::pair<const char*, TCellKind>>& cells, std::vector<TTextRow>* rows) {
  rows->clear();
  for (q->First(); !q->Eof(); q->Next()) {
    TTextRow row;
    for (const auto& [name, kind] : cells)
      row << (kind == ckAmount ? FloatToSQL(q->FieldByName(name).AsFloat()) : q->FieldByName(name).AsString());
    rows->push_back(std::move(row));
  }
  return static_cast<int>(rows->size());
}

TRawQuery PrepareRows(sqlite3* db, const QString& sql, const std::vector<std::pair<const char*, TCellKind>>& cells) {
  std::vector<const char*> columns;
  for (const auto& cell : cells) columns.push_back(cell.first);
  return PrepareRaw(db, sql, columns);
}

int RawRows(const TRawQuery& query, const std::vector<std::pair<const char*, TCellKind>>& cells,
            std::vector<TTextRow>* rows) {
  TRawStatement& s = *query.Statement;
  rows->clear();
  while (s.Step()) {
    TTextRow row;
    for (size_t i = 0; i < cells.size(); ++i)
      row << (cells[i].second == ckAmount ? FloatToSQL(s.Float(query.Columns[i])) : s.Text(query.Columns[i]));
    rows->push_back(std::move(row));
  }
  s.Reset();
  return static_cast<int>(rows->size());
}

// ---- the cases ----

struct TCase {
  QString Name;
  int Repeat = 1;                // calls per timed run (for statements of microseconds)
  std::function<int()> Engine;   // answer the rows read, compared between the sides
  std::function<int()> Raw;
};

QString Quoted(const QString& text) { return QuotedStr(text); }

// "RoomTypeID = 'x' Or RoomTypeID = 'y' " from the rows of the first column.
QString JoinCondition(TQuery* q, const char* format, const char* joiner) {
  QStringList pieces;
  for (q->First(); !q->Eof(); q->Next())
    pieces << QString::fromLatin1(format).arg(Quoted(q->Fields(0).AsString()));
  return pieces.join(QLatin1String(joiner));
}

}  // namespace

int main(int argc, char** argv) {
  // Memory freed goes back to the allocator's lists at once rather than waiting in its
  // fast bins to be merged by whichever allocation comes next: otherwise the list one
  // case frees (2,500 reservations) is tidied up inside the next timed call, of the
  // other side or of the next case (it made a year's rate plan read look 11x slower).
  mallopt(M_MXFAST, 0);
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data/");
  int runs = 7;
  QString filter;
  QString serverGiven;
  const bool noServer = args.removeAll(QStringLiteral("--no-server")) > 0;
  for (int i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--data")) folder = args[i + 1];
    else if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
    else if (args[i] == QLatin1String("--filter")) filter = args[i + 1];
    else if (args[i] == QLatin1String("--server")) serverGiven = args[i + 1];
  }
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  folder = QDir::cleanPath(folder) + QLatin1Char('/');
  SetDataFolderOverride(folder);
  if (!MakeBenchHotel(folder, kToday)) return 1;
  const QString server = noServer ? QString() : BenchServerDatabase(serverGiven);
  if (!server.isEmpty() && !CopyBenchHotel(DatabaseFileName(), server)) return 1;

  TMainDataModule dataModule;
  TFrameManager fm(&dataModule);
  fm.InitCaches();
  Must(!fm.Login(QStringLiteral("Admin"), QString()).isEmpty(), "Login");
  TRawDatabase rawDatabase(DatabaseFileName());
  sqlite3* raw = rawDatabase.Handle();
  TQuery* mainQuery = fm.MainQuery();

  // Periods and conditions, worked out once with the engine and written into both
  // sides' statements alike.
  const QDate monthFrom(2024, 2, 1), monthTo(2024, 2, 29);
  const QDate yearFrom = kToday.addYears(-1), yearTo = kToday.addDays(-1);
  const QDate stayIn = kToday.addDays(14), stayOut = stayIn.addDays(7);
  const QDate chartFrom = kToday.addDays(-183), chartTo = chartFrom.addDays(365);
  const auto day = [](const QDate& d) { return DateToStr(d); };
  const auto dayEnd = [](const QDate& d) { return DateToStr(d) + QStringLiteral(" 23:59:59"); };

  Must(fm.OpenQuery(QStringLiteral("Select Code From Reservation Where IsDelete = 0 And BuildTime >= '2024-01-01' Order By BuildTime ")), "OpenQuery");
  mainQuery->First();
  const QString someCode = mainQuery->FieldByName("Code").AsString();
  Must(fm.OpenQuery(QStringLiteral("Select ID From RoomRate Where IsDelete = 0 And Name = 'Rack Rate' ")), "OpenQuery");
  mainQuery->First();
  const QString rackRateID = mainQuery->FieldByName("ID").AsString();
  // The plan read covers a year: from a year before the plan's last day.
  Must(fm.OpenQuery(QStringLiteral("Select Max(RateDate) As LastDay From RatePlan Where RoomRateID = %1 ").arg(Quoted(rackRateID))), "OpenQuery");
  mainQuery->First();
  const QDate planFrom = mainQuery->FieldByName("LastDay").AsDateTime().date().addDays(-364);
  // The plan written belongs to no rate, so that the hotel's prices stay as they are.
  const QString writtenRateID = QStringLiteral("{BE7C0000-0000-4000-8000-00000000BE7C}");

  Must(fm.OpenQuery(QStringLiteral("Select ID From RoomType Where IsDelete = 0 And AdultNum >= 2 And ChildNum >= 0 And InfantNum >= 0 ")), "OpenQuery");
  const QString typeCondition = JoinCondition(mainQuery, "RoomTypeID = %1 ", "Or ");
  Must(fm.OpenQuery(QStringLiteral("Select Distinct RoomID From RoomOccupation Where IsDelete = 0 And OccupationDate >= #%1# And "
                              "OccupationDate < #%2# And (%3) ").arg(day(stayIn), day(stayOut), typeCondition)), "OpenQuery");
  const QString roomCondition = JoinCondition(mainQuery, "ID <> %1 ", "And ");
  Must(fm.OpenQuery(QStringLiteral("Select RoomRateID, Count(RateDate) As DateCount From RatePlan Where RateDate >= #%1# And "
                              "RateDate < #%2# And (%3) Group By RoomRateID ").arg(day(stayIn), day(stayOut), typeCondition)), "OpenQuery");
  const QString rateCondition = JoinCondition(mainQuery, "RoomRateID = %1 ", "Or ");

  std::vector<TCase> cases;
  TGuestList guests;
  TGuestList rawGuests;
  TReservationList reservations;
  TRoomList rooms;
  TReportList reportRows;
  std::vector<TTextRow> rows;

  // Guests
  cases.push_back({QStringLiteral("Guest list, all guests"), 1,
                   [&] { fm.SearchGuests(&guests, QString(), QString(), QString()); return guests.Count(); },
                   [&rawGuests, q = PrepareRaw(raw, QStringLiteral("Select * From Guest Where IsDelete = 0 "), kGuestColumns)] {
                     return RawLoadGuests(q, &rawGuests);
                   }});
  cases.push_back({QStringLiteral("Guest name search \"ers\""), 1,
                   [&] { fm.SearchGuests(&guests, QStringLiteral("ers"), QString(), QString()); return guests.Count(); },
                   [&rawGuests, q = PrepareRaw(raw, QStringLiteral("Select * From Guest Where IsDelete = 0 And Unaccent(Name) Like "
                                                                   "Unaccent('%ers%') Order By Instr(Name, 'ers') = 0, RowID "),
                                               kGuestColumns)] { return RawLoadGuests(q, &rawGuests); }});

  // Reservations
  const QString monthSQL = QStringLiteral("Select * From Reservation Where IsDelete = 0 And (BuildTime Between '%1' And '%2') ")
                               .arg(day(monthFrom), dayEnd(monthTo));
  cases.push_back({QStringLiteral("Reservation search, a month"), 1,
                   [&] { fm.SearchReservations(&reservations, QString(), QString(), monthFrom, monthTo); return reservations.Count(); },
                   [&reservations, q = PrepareReservations(raw, monthSQL)] { return RawLoadReservations(q, &reservations); }});
  cases.push_back({QStringLiteral("Reservation search, a month, guest \"mar\""), 1,
                   [&] {
                     static_cast<void>(fm.SearchReservations(&reservations, QStringLiteral("mar"), QString(), monthFrom, monthTo));
                     return reservations.Count();
                   },
                   [&reservations, q = PrepareReservations(raw, monthSQL + QStringLiteral("And (GuestName Like '%mar%' Or GuestEmail "
                                                                                          "Like '%mar%' Or GuestPhone Like '%mar%') "))] {
                     return RawLoadReservations(q, &reservations);
                   }});
  cases.push_back({QStringLiteral("Reservation code check"), 50,
                   [&] { return fm.ReservationCodeExists(QString(), someCode) == TNameCheck::Taken ? 1 : 0; },
                   // The code changes from call to call: bound each time, as the program must.
                   [&someCode, q = PrepareRaw(raw, QStringLiteral("Select ID From Reservation Where IsDelete = 0 And ID <> ?1 And Code = ?2 "), {})] {
                     TRawStatement& s = *q.Statement;
                     s.BindText(1, QByteArrayView(""));  // an empty text, not NULL
                     s.BindText(2, someCode.toUtf8());
                     const bool found = s.Step();
                     s.Reset();
                     return found ? 1 : 0;
                   }});

  // Rate plan
  cases.push_back({QStringLiteral("Rate plan read, a year"), 1,
                   [&] {
                     // As the rate plan screen reads its plan.
                     Must(fm.OpenQuery("Select * From RatePlan Where RoomRateID = ?1 And RateDate >= ?2 Order By RateDate ",
                                  {rackRateID, planFrom}), "OpenQuery");
                     const int date = mainQuery->FieldIndex(QLatin1StringView("RateDate"));
                     const int rate = mainQuery->FieldIndex(QLatin1StringView("Rate"));
                     std::vector<std::pair<QDate, double>> plan;
                     for (mainQuery->First(); !mainQuery->Eof(); mainQuery->Next())
                       plan.emplace_back(mainQuery->Fields(date).AsDate(), mainQuery->Fields(rate).AsFloat());
                     return static_cast<int>(plan.size());
                   },
                   [q = PrepareRaw(raw, QStringLiteral("Select * From RatePlan Where RoomRateID = %1 And RateDate >= '%2' Order By RateDate ")
                                            .arg(Quoted(rackRateID), day(planFrom)), {"RateDate", "Rate"})] {
                     TRawStatement& s = *q.Statement;
                     std::vector<std::pair<QDate, double>> plan;
                     while (s.Step())
                       plan.emplace_back(RawDay(s.Bytes(q.Columns[0])), s.Float(q.Columns[1]));
                     s.Reset();
                     return static_cast<int>(plan.size());
                   }});
  cases.push_back({QStringLiteral("Rate plan write, a year of every day"), 1,
                   [&] {
                     return fm.UpdateRatePlan(writtenRateID, kToday, kToday.addDays(364), 1, 1, 1, 1, 1, 1, 1, 120) ? 365 : 0;
                   },
                   // The rate and the amount are the call's arguments: bound once per call.
                   [&day, &writtenRateID, begin = std::make_shared<TRawStatement>(raw, QStringLiteral("BEGIN IMMEDIATE")),
                    commit = std::make_shared<TRawStatement>(raw, QStringLiteral("COMMIT")),
                    selectRate = std::make_shared<TRawStatement>(
                        raw, QStringLiteral("Select Rate From RatePlan Where RateDate = ?1 And RoomRateID = ?2 ")),
                    updateRate = std::make_shared<TRawStatement>(
                        raw, QStringLiteral("Update RatePlan Set Rate = ?1 Where RateDate = ?2 And RoomRateID = ?3 "))] {
                     TRawStatement& select = *selectRate;
                     TRawStatement& update = *updateRate;
                     const QByteArray rateID = writtenRateID.toUtf8();
                     select.BindText(2, rateID);
                     update.BindText(3, rateID);
                     sqlite3_bind_double(update.Handle(), 1, 120.0);
                     begin->Run();
                     int written = 0;
                     for (QDate d = kToday; d <= kToday.addDays(364); d = d.addDays(1)) {
                       const QByteArray date = day(d).toUtf8();
                       select.BindText(1, date);
                       const bool found = select.Step();
                       select.Reset();
                       if (!found) continue;  // rows are made by the engine's first run
                       update.BindText(2, date);
                       sqlite3_step(update.Handle());
                       update.Reset();
                       ++written;
                     }
                     commit->Run();
                     return written;
                   }});

  // Availability for a week's stay of two adults
  // repeat: calls per timed run, for statements of a few microseconds.
  const auto availability = [&](const QString& name, const QString& engineSQL, const QString& rawSQL,
                                std::vector<std::pair<const char*, TCellKind>> cells, int repeat = 1) {
    cases.push_back({name, repeat,
                     [&fm, &rows, mainQuery, engineSQL, cells] { Must(fm.OpenQuery(engineSQL), "OpenQuery"); return EngineRows(mainQuery, cells, &rows); },
                     [&rows, cells, q = PrepareRows(raw, rawSQL, cells)] { return RawRows(q, cells, &rows); }});
  };
  availability(QStringLiteral("Availability 1: room types for the party"),
               QStringLiteral("Select ID From RoomType Where IsDelete = 0 And AdultNum >= 2 And ChildNum >= 0 And InfantNum >= 0 "),
               QStringLiteral("Select ID From RoomType Where IsDelete = 0 And AdultNum >= 2 And ChildNum >= 0 And InfantNum >= 0 "),
               {{"ID", ckText}}, 50);
  availability(QStringLiteral("Availability 2: rooms taken in the week"),
               QStringLiteral("Select Distinct RoomID From RoomOccupation Where IsDelete = 0 And OccupationDate >= #%1# And "
                              "OccupationDate < #%2# And (%3) ").arg(day(stayIn), day(stayOut), typeCondition),
               QStringLiteral("Select Distinct RoomID From RoomOccupation Where IsDelete = 0 And OccupationDate >= '%1' And "
                              "OccupationDate < '%2' And (%3) ").arg(day(stayIn), day(stayOut), typeCondition),
               {{"RoomID", ckText}});
  cases.push_back({QStringLiteral("Availability 3: free rooms"), 1,
                   [&] {
                     Must(fm.OpenQuery(QStringLiteral("Select * From Room Where IsDelete = 0 And (%1) ").arg(roomCondition)), "OpenQuery");
                     rooms.Clear();
                     for (mainQuery->First(); !mainQuery->Eof(); mainQuery->Next()) {
                       auto room = std::make_unique<TRoom>();
                       LoadFromDataSet(*room, *mainQuery);
                       rooms.Add(std::move(room));
                     }
                     return rooms.Count();
                   },
                   [&rooms, q = PrepareLoad(raw, QStringLiteral("Select * From Room Where IsDelete = 0 And (%1) ").arg(roomCondition),
                                            RoomFields())] { return RawLoad(q, RoomFields(), &rooms); }});
  availability(QStringLiteral("Availability 4: rates covering every night"),
               QStringLiteral("Select RoomRateID, Count(RateDate) As DateCount From RatePlan Where RateDate >= #%1# And "
                              "RateDate < #%2# And (%3) Group By RoomRateID ").arg(day(stayIn), day(stayOut), typeCondition),
               QStringLiteral("Select RoomRateID, Count(RateDate) As DateCount From RatePlan Where RateDate >= '%1' And "
                              "RateDate < '%2' And (%3) Group By RoomRateID ").arg(day(stayIn), day(stayOut), typeCondition),
               {{"RoomRateID", ckText}, {"DateCount", ckText}});
  availability(QStringLiteral("Availability 5: nightly amounts"),
               QStringLiteral("Select * From RatePlan Where RateDate >= #%1# And RateDate < #%2# And (%3) Order By RoomRateID, RateDate ")
                   .arg(day(stayIn), day(stayOut), rateCondition),
               QStringLiteral("Select * From RatePlan Where RateDate >= '%1' And RateDate < '%2' And (%3) Order By RoomRateID, RateDate ")
                   .arg(day(stayIn), day(stayOut), rateCondition),
               {{"RoomRateID", ckText}, {"RoomRate", ckText}, {"RoomTypeID", ckText}, {"Rate", ckAmount}});

  // Room chart: 200 rooms by 366 days
  struct TChartCell {
    QString GuestName, ReservationID;
    int Status;
  };
  cases.push_back({QStringLiteral("Room chart: rooms"), 10,
                   // The chart's own statement, called as the chart calls it.
                   [&] {
                     Must(fm.OpenQuery(FrameManagerUtils::kChartRoomsStatement, {}), "OpenQuery");
                     return EngineRows(mainQuery, {{"ID", ckText}, {"Name", ckText}}, &rows);
                   },
                   [&rows, q = PrepareRows(raw, QString::fromLatin1(FrameManagerUtils::kChartRoomsStatement),
                                           {{"ID", ckText}, {"Name", ckText}})] {
                     return RawRows(q, {{"ID", ckText}, {"Name", ckText}}, &rows);
                   }});
  // The chart reads the year's room-nights in one statement, in date order, and puts
  // each row in its room's day.
  const QString chartPeriod = QStringLiteral("Select RoomID, OccupationDate, GuestName, ReservationID, ReservationStatus "
                                             "From RoomOccupation Where IsDelete = 0 And OccupationDate >= %1 "
                                             "And OccupationDate <= %2 Order By OccupationDate ");
  cases.push_back({QStringLiteral("Room chart: 366 days of room-nights"), 1,
                   [&] {
                     std::vector<TChartCell> cells;
                     Must(fm.OpenQuery(chartPeriod.arg(QStringLiteral("#%1#").arg(day(chartFrom)), QStringLiteral("#%1#").arg(dayEnd(chartTo)))), "OpenQuery");
                     for (mainQuery->First(); !mainQuery->Eof(); mainQuery->Next())
                       cells.push_back({mainQuery->Fields(2).AsString(), mainQuery->Fields(3).AsString(), mainQuery->Fields(4).AsInteger()});
                     return static_cast<int>(cells.size());
                   },
                   [&, q = PrepareRaw(raw, chartPeriod.arg(QStringLiteral("'%1'").arg(day(chartFrom)), QStringLiteral("'%1'").arg(dayEnd(chartTo))),
                                      {"GuestName", "ReservationID", "ReservationStatus"})] {
                     std::vector<TChartCell> cells;
                     TRawStatement& s = *q.Statement;
                     const int guest = q.Columns[0], reservation = q.Columns[1], status = q.Columns[2];
                     while (s.Step()) cells.push_back({s.Text(guest), s.Text(reservation), s.Int(status)});
                     s.Reset();
                     return static_cast<int>(cells.size());
                   }});
  availability(QStringLiteral("Room chart: rooms of guest \"son\""),
               QStringLiteral("Select Distinct RoomID From RoomOccupation Where IsDelete = 0 And OccupationDate >= #%1# And "
                              "OccupationDate <= #%2# And GuestName Like '%son%' ").arg(day(chartFrom), dayEnd(chartTo)),
               QStringLiteral("Select Distinct RoomID From RoomOccupation Where IsDelete = 0 And OccupationDate >= '%1' And "
                              "OccupationDate <= '%2' And GuestName Like '%son%' ").arg(day(chartFrom), dayEnd(chartTo)),
               {{"RoomID", ckText}});

  // Reports
  // The report itself against its one statement run by hand, both filling the report's
  // two rows.
  cases.push_back({QStringLiteral("Report: occupancy ratio"), 10,
                   [&] {
                     static_cast<void>(fm.GetOccupancyRatioReport(&reportRows, kToday));
                     return reportRows.Count() == 2 ? reportRows.Items(0)->Cells(1).toInt() : -1;
                   },
                   [&reportRows, q = PrepareRaw(raw, QStringLiteral("Select Count(*) As Rooms, Sum(Case When Exists (Select ID From "
                                                                "RoomOccupation Where IsDelete = 0 And RoomID = Room.ID And "
                                                                "OccupationDate = ?1) Then 1 Else 0 End) As Occupied From Room "
                                                                "Where IsDelete = 0 "),
                                            {"Rooms", "Occupied"})] {
                     TRawStatement& s = *q.Statement;
                     s.BindText(1, DateToStr(kToday).toUtf8());
                     int rooms = 0, occupied = 0;
                     if (s.Step()) {
                       rooms = s.Int(q.Columns[0]);
                       occupied = s.Int(q.Columns[1]);
                     }
                     s.Reset();
                     const auto ratio = [rooms](int count) {
                       return rooms == 0 ? QStringLiteral("0") : FloatToSQL(double(count) / double(rooms) * 100.0);
                     };
                     TListUpdate<TReport> update(&reportRows);
                     reportRows.Clear();
                     reportRows.AddRow({QStringLiteral("Occupancy"), QString::number(occupied), ratio(occupied)});
                     reportRows.AddRow({QStringLiteral("Vacancy"), QString::number(rooms - occupied), ratio(rooms - occupied)});
                     return occupied;
                   }});
  availability(QStringLiteral("Report: daily occupancy"),
               QStringLiteral("Select R.*, T.RoomType From Reservation R, Room T Where R.CheckInDate <= #%1# And R.CheckOutDate >= #%1# "
                              "And R.IsDelete = 0 And T.ID = R.RoomID And T.IsDelete = 0 And R.Status <> 5 ").arg(day(kToday)),
               QStringLiteral("Select R.*, T.RoomType From Reservation R, Room T Where R.CheckInDate <= '%1' And R.CheckOutDate >= '%1' "
                              "And R.IsDelete = 0 And T.ID = R.RoomID And T.IsDelete = 0 And R.Status <> 5 ").arg(day(kToday)),
               {{"Room", ckText}, {"RoomType", ckText}, {"GuestName", ckText}, {"Total", ckAmount}, {"Paid", ckAmount},
                {"Balance", ckAmount}, {"CheckInDate", ckText}, {"CheckOutDate", ckText}});
  const QString periodEngine = QStringLiteral("#%1# And #%2 23.59.59#").arg(day(yearFrom), day(yearTo));
  const QString periodRaw = QStringLiteral("'%1' And '%2'").arg(day(yearFrom), dayEnd(yearTo));
  const auto report = [&](const QString& name, const QString& statement, const QString& rawStatement,
                          std::vector<std::pair<const char*, TCellKind>> cells) {
    availability(name, statement.arg(periodEngine), rawStatement.arg(periodRaw), std::move(cells));
  };
  const QString serviceSQL = QStringLiteral(
      "Select S.Name, S.ServiceType, RS.SumQty, RS.SumTotal From (Select ServiceID, Sum(Quantity) As SumQty, Sum(Subtotal) As "
      "SumTotal From ReservationService Where IsDelete = 0 And ServiceTime Between %1 Group By ServiceID) As RS, Service As S "
      "Where RS.ServiceID = S.ID Order By SumTotal Desc ");
  report(QStringLiteral("Report: services, a year"), serviceSQL, serviceSQL,
         {{"Name", ckText}, {"ServiceType", ckText}, {"SumQty", ckText}, {"SumTotal", ckAmount}});
  const QString guestSQL = QStringLiteral(
      "Select G.Name, G.GuestType, G.Email, G.Phone1, G.Phone2, RS.SumQty, RS.SumTotal, RS.SumPaid, RS.SumBalance From (Select "
      "GuestID, Count(ID) As SumQty, Sum(Total) As SumTotal, Sum(Paid) As SumPaid, Sum(Balance) As SumBalance From Reservation "
      "Where IsDelete = 0 And BuildTime Between %1 Group By GuestID) As RS, Guest As G Where RS.GuestID = G.ID Order By SumTotal Desc ");
  report(QStringLiteral("Report: guests, a year"), guestSQL, guestSQL,
         {{"Name", ckText}, {"GuestType", ckText}, {"Email", ckText}, {"Phone1", ckText}, {"Phone2", ckText}, {"SumQty", ckText},
          {"SumTotal", ckAmount}, {"SumPaid", ckAmount}, {"SumBalance", ckAmount}});
  const QString countrySQL = QStringLiteral(
      "Select * From (Select G.Country, Sum(RS.SumQty) As CSQty, Sum(RS.SumTotal) As CSTotal, Sum(RS.SumPaid) As CSPaid, "
      "Sum(RS.SumBalance) As CSBalance From (Select GuestID, Count(ID) As SumQty, Sum(Total) As SumTotal, Sum(Paid) As SumPaid, "
      "Sum(Balance) As SumBalance From Reservation Where IsDelete = 0 And BuildTime Between %1 Group By GuestID) As RS, Guest As G "
      "Where RS.GuestID = G.ID Group By G.Country) As CR Order By CSTotal Desc ");
  report(QStringLiteral("Report: countries, a year"), countrySQL, countrySQL,
         {{"Country", ckText}, {"CSQty", ckText}, {"CSTotal", ckAmount}, {"CSPaid", ckAmount}, {"CSBalance", ckAmount}});
  report(QStringLiteral("Report: daily sale, a year"),
         QStringLiteral("Select Format(BuildTime, 'yyyy-mm-dd') As BuildDate, Count(ID) As SumQty, Sum(Total) As SumTotal From "
                        "Reservation Where IsDelete = 0 And BuildTime Between %1 Group By Format(BuildTime, 'yyyy-mm-dd') "),
         QStringLiteral("Select substr(BuildTime, 1, 10) As BuildDate, Count(ID) As SumQty, Sum(Total) As SumTotal From "
                        "Reservation Where IsDelete = 0 And BuildTime Between %1 Group By substr(BuildTime, 1, 10) "),
         {{"BuildDate", ckText}, {"SumQty", ckText}, {"SumTotal", ckAmount}});
  report(QStringLiteral("Report: monthly sale, a year"),
         QStringLiteral("Select Format(BuildTime, 'yyyy-mm') As BuildMonth, Count(ID) As SumQty, Sum(Total) As SumTotal From "
                        "Reservation Where IsDelete = 0 And BuildTime Between %1 Group By Format(BuildTime, 'yyyy-mm') "),
         QStringLiteral("Select substr(BuildTime, 1, 7) As BuildMonth, Count(ID) As SumQty, Sum(Total) As SumTotal From "
                        "Reservation Where IsDelete = 0 And BuildTime Between %1 Group By substr(BuildTime, 1, 7) "),
         {{"BuildMonth", ckText}, {"SumQty", ckText}, {"SumTotal", ckAmount}});

  if (!filter.isEmpty())
    cases.erase(std::remove_if(cases.begin(), cases.end(),
                               [&](const TCase& c) {
                                 for (const QString& part : filter.split(QLatin1Char('|'), Qt::SkipEmptyParts))
                                   if (c.Name.contains(part, Qt::CaseInsensitive)) return false;
                                 return true;
                               }),
                cases.end());

  // One warm-up pass (it also makes the written plan's rows), then the runs, each case
  // engine and SQLite back to back, the order swapped every run.
  std::vector<int> engineRows(cases.size()), rawRows(cases.size()), serverRows(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    engineRows[i] = cases[i].Engine();
    rawRows[i] = cases[i].Raw();
  }
  // The server column: the engine's side of every case once more, with the data
  // module's connection moved to the server copy for the pass and back after it.
  const auto onServer = [&](bool yes) {
    dataModule.DisconnectDatabase();
    if (!dataModule.ConnectDatabase(yes ? server : DatabaseFileName()))
      std::fprintf(stderr, "cannot connect: %s\n", qPrintable(dataModule.LastError()));
  };
  if (!server.isEmpty()) {
    onServer(true);
    for (size_t i = 0; i < cases.size(); ++i) serverRows[i] = cases[i].Engine();
    onServer(false);
  }
  // Wall-clock time, and the process's CPU time beside it: on a shared machine the wall
  // clock also counts the time other programs took the processor.
  struct TTimes {
    std::vector<double> Wall, Cpu;
  };
  std::vector<TTimes> engineTimes(cases.size()), rawTimes(cases.size()), serverTimes(cases.size());
  const auto cpuNow = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  const auto timed = [&cpuNow](const std::function<int()>& run, int repeat, TTimes* times) {
    QElapsedTimer clock;
    const double cpuStart = cpuNow();
    clock.start();
    for (int r = 0; r < repeat; ++r) run();
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    times->Wall.push_back(wall / repeat);
    times->Cpu.push_back((cpuNow() - cpuStart) / repeat);
  };
  // The lists are shared by the two sides: what one call read is dropped before the
  // next call starts, untimed, so that neither side pays for freeing the other's rows
  // (2,500 reservations take longer to free than some statements take to run).
  const auto dropResults = [&] {
    guests.Clear();
    rawGuests.Clear();
    reservations.Clear();
    rooms.Clear();
    reportRows.Clear();
    rows.clear();
  };
  for (int run = 0; run < runs; ++run) {
    for (size_t i = 0; i < cases.size(); ++i) {
      const TCase& c = cases[i];
      const bool engineFirst = run % 2 == 0;
      // Each side is timed right after an untimed call of its own, so that neither
      // pays for coming first after another case (caches cold, pages not yet read):
      // with an odd number of runs that side would always hold the median.
      const auto warmTimed = [&](const std::function<int()>& side, TTimes* times) {
        dropResults();
        side();
        dropResults();
        timed(side, c.Repeat, times);
      };
      warmTimed(engineFirst ? c.Engine : c.Raw, engineFirst ? &engineTimes[i] : &rawTimes[i]);
      warmTimed(engineFirst ? c.Raw : c.Engine, engineFirst ? &rawTimes[i] : &engineTimes[i]);
    }
    if (!server.isEmpty()) {
      onServer(true);
      for (size_t i = 0; i < cases.size(); ++i) timed(cases[i].Engine, cases[i].Repeat, &serverTimes[i]);
      onServer(false);
    }
    std::fprintf(stderr, "run %d of %d done\n", run + 1, runs);
  }

  std::printf("%-46s %7s %11s %11s %11s %11s %7s %7s %11s %7s\n", "Statement", "Rows", "Engine wall", "SQLite wall", "Engine CPU",
              "SQLite CPU", "Wall", "CPU", "PG wall", "PG/SQL");
  bool mismatch = false;
  const auto ratio = [](double engine, double plain) { return plain > 0 ? engine / plain : 0.0; };
  for (size_t i = 0; i < cases.size(); ++i) {
    const double engineWall = Median(engineTimes[i].Wall), plainWall = Median(rawTimes[i].Wall);
    const double engineCpu = Median(engineTimes[i].Cpu), plainCpu = Median(rawTimes[i].Cpu);
    const bool same = engineRows[i] == rawRows[i];
    const bool serverSame = server.isEmpty() || serverRows[i] == rawRows[i];
    mismatch = mismatch || !same || !serverSame;
    const double serverWall = server.isEmpty() ? 0.0 : Median(serverTimes[i].Wall);
    std::printf("%-46s %7d %11.3f %11.3f %11.3f %11.3f %6.2fx %6.2fx %11.3f %6.2fx%s%s\n", qPrintable(cases[i].Name), engineRows[i],
                engineWall, plainWall, engineCpu, plainCpu, ratio(engineWall, plainWall), ratio(engineCpu, plainCpu),
                serverWall, ratio(serverWall, plainWall),
                same ? "" : qPrintable(QStringLiteral("  ROWS DIFFER: SQLite read %1").arg(rawRows[i])),
                serverSame ? "" : qPrintable(QStringLiteral("  ROWS DIFFER: PostgreSQL read %1").arg(serverRows[i])));
  }
  std::printf("Times in ms, medians of %d interleaved runs; ratios engine / SQLite\n", runs);
  std::printf("on %s%s\n", qPrintable(DatabaseFileName()),
              server.isEmpty() ? " (no PostgreSQL column)" : qPrintable(QStringLiteral("; PostgreSQL: ") + server));
  return mismatch ? 1 : 0;
}
