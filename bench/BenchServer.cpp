/*
 * Gives the benchmarks a PostgreSQL database and fills it with the demo hotel. The database is
 * either the one the caller names or a new database on a server PgTestServer starts.
 * CopyBenchHotel opens the hotel file and the server and uses SameRows to skip the copy when every
 * copied table already has equal row counts. Otherwise it runs CopyHotelToServer and reports the
 * row count and the time taken.
 */
#include "bench/BenchServer.h"

#include <QElapsedTimer>
#include <cstdio>

#include "data/DatabaseSetup.h"
#include "data/HotelCopy.h"
#include "data/engine/MainDM.h"
#include "tests/PgTestServer.h"

QString BenchServerDatabase(const QString& given) {
  if (!given.isEmpty()) return given;
  QString error;
  if (!PgTestServer::Ensure(&error)) {
    std::fprintf(stderr, "no PostgreSQL server for the server column: %s\n", qPrintable(error));
    return QString();
  }
  const QString database = PgTestServer::NewDatabase(&error, true);
  if (database.isEmpty()) std::fprintf(stderr, "no PostgreSQL database: %s\n", qPrintable(error));
  return database;
}

namespace {

// The same hotel: every table holds as many rows on both sides.
bool SameRows(TConnection* file, TConnection* server) {
  // A server without the program's tables counts as different, so the copy runs.
  if (!HasProgramTables(server)) return false;
  for (const TCopyTable& table : CopyTables()) {
    // The tables Right and Section are named in brackets; every other table is used by its plain
    // name.
    const QString count = QStringLiteral("Select Count(*) From %1").arg(
        table.Name == QLatin1String("Right") || table.Name == QLatin1String("Section") ? QLatin1Char('[') + table.Name + QLatin1Char(']')
                                                                                        : table.Name);
    TQuery a(file), b(server);
    a.SetSQL(count);
    b.SetSQL(count);
    a.Open();
    b.Open();
    if (a.Fields(0).AsInteger() != b.Fields(0).AsInteger()) return false;
  }
  return true;
}

}  // namespace

bool CopyBenchHotel(const QString& file, const QString& server) {
  TConnection source, target;
  try {
    source.Open(file);
    target.OpenServer(server);
    // Equal counts return at once. An exception from opening or counting is reported and gives
    // false.
    if (SameRows(&source, &target)) return true;
  } catch (const EDatabaseError& error) {
    std::fprintf(stderr, "cannot open the hotel: %s\n", error.what());
    return false;
  }
  std::fprintf(stderr, "Copying the hotel to the server...\n");
  QElapsedTimer clock;
  clock.start();
  TCopyReport report;
  if (!CopyHotelToServer(&source, &target, true, &report)) {
    std::fprintf(stderr, "the copy failed: %s%s\n", qPrintable(report.Error), qPrintable(report.Conflicts.join(QLatin1Char('\n'))));
    return false;
  }
  std::fprintf(stderr, "copied %lld rows in %.1f s\n", static_cast<long long>(report.Rows), double(clock.elapsed()) / 1000.0);
  return true;
}
