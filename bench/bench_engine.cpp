// Cost of the engine layer over raw sqlite3 for the same work: one statement in the
// program's dialect (date literals rewritten) whose 10,000 rows are read by column
// name as text and numbers. Prints the ratio at the end; it should stay at or under 1.3.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "data/MainDM.h"
#include "data/SQLUtils.h"

namespace {

constexpr int kRows = 10000;
const char* const kDialectSQL =
    "Select ID, Name, Email, Total, BuildTime From Guest "
    "Where BuildTime Between #2009-01-01# And #2009-12-31 23.59.59# And IsDelete = 0";
const char* const kPlainSQL =
    "Select ID, Name, Email, Total, BuildTime From Guest "
    "Where BuildTime Between '2009-01-01' And '2009-12-31 23:59:59' And IsDelete = 0";
const char* const kColumns[] = {"ID", "Name", "Email", "Total", "BuildTime"};

// Function-local static, so the directory lives until the program exits and the database file
// stays available to both benchmarks; it is removed on exit.
QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

QString DatabaseFile() {
  // The static lambda builds the database only on the first call, with all inserts in one
  // transaction. For example, i = 13 gives ID '{13}', Total 16.25 and BuildTime '2009-02-14
  // 12:30:00', since 1 + 13 % 12 = 2 and 1 + 13 % 28 = 14. Every row falls on days 01–28 of a 2009
  // month, inside both queries' Between range.
  static const QString file = [] {
    const QString name = Dir().path() + "/bench.db";
    TConnection c;
    c.Open(name, true);
    QString script =
        "BEGIN; Create Table Guest(ID TEXT COLLATE JETTEXT PRIMARY KEY, Name TEXT COLLATE JETTEXT, "
        "Email TEXT COLLATE JETTEXT, Total DOUBLE, BuildTime DATETEXT, IsDelete INTEGER NOT NULL DEFAULT 0);";
    for (int i = 0; i < kRows; ++i)
      script += QString("Insert Into Guest Values('{%1}', 'Guest %1', 'guest%1@example.com', %2, '2009-%3-%4 12:30:00', 0);")
                    .arg(i).arg(FloatToSQL(i * 1.25)).arg(1 + i % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0'));
    c.ExecScript(script + "COMMIT;");
    return name;
  }();
  return file;
}

// Each iteration sets the SQL again and reopens the query, then looks up every field by name on
// every row, so that lookup cost is part of the measure.
void EngineLayer(benchmark::State& state) {
  TConnection connection;
  connection.Open(DatabaseFile());
  TQuery query(&connection);
  for (auto _ : state) {
    query.SetSQL(kDialectSQL);
    query.Open();
    double total = 0;
    qsizetype chars = 0;
    for (query.First(); !query.Eof(); query.Next()) {
      chars += query.FieldByName("ID").AsString().size();
      chars += query.FieldByName("Name").AsString().size();
      chars += query.FieldByName("Email").AsString().size();
      total += query.FieldByName("Total").AsFloat();
      chars += query.FieldByName("BuildTime").AsString().size();
    }
    // RecordCount is read after the rows have been walked, and any count other than kRows marks
    // the run as failed.
    if (query.RecordCount() != kRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(chars);
  }
}

void RawSqlite(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(DatabaseFile().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // The same case-insensitive collation, so both sides run the same query plan.
  TConnection registrar;
  registrar.Open(DatabaseFile());
  sqlite3_close(db);
  db = registrar.Handle();
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kPlainSQL, -1, &stmt, nullptr);
    // The name-to-column map is rebuilt for each statement, matching the engine's per-query name
    // lookup. index.at throws for a name the statement does not return.
    std::map<std::string, int> index;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) index[sqlite3_column_name(stmt, c)] = c;
    auto text = [&](const char* name) {
      const int c = index.at(name);
      // Passing the byte length lets fromUtf8 read exactly the column's bytes rather than scanning
      // for a terminator.
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                               sqlite3_column_bytes(stmt, c));
    };
    double total = 0;
    qsizetype chars = 0;
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      chars += text("ID").size();
      chars += text("Name").size();
      chars += text("Email").size();
      total += sqlite3_column_double(stmt, index.at("Total"));
      chars += text("BuildTime").size();
      ++rows;
    }
    sqlite3_finalize(stmt);
    if (rows != kRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(chars);
  }
}

// Medians of several runs, so that one disturbed run does not decide the ratio.
BENCHMARK(RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(EngineLayer)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Keeps the median real time of each benchmark function, keyed by function name. With
// ReportAggregatesOnly, the runs passed in are aggregates such as mean and median, and only the
// median is kept.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.aggregate_name == "median") times[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The ratio is printed only when both benchmarks ran, since a benchmark filter can leave one
  // out. For example, 13 ms over 10 ms prints 1.30x, which is exactly at the target.
  if (reporter.times.count("RawSqlite") && reporter.times.count("EngineLayer")) {
    const double ratio = reporter.times["EngineLayer"] / reporter.times["RawSqlite"];
    std::printf("engine layer / raw sqlite3 = %.2fx (target <= 1.30x)\n", ratio);
  }
  benchmark::Shutdown();
  return 0;
}
