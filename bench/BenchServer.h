#pragma once
#include <QString>

// The benchmarks' PostgreSQL side. A database to measure on: the one given (a libpq
// connection text or service, from --server), or else a new empty database on a
// private server started for this process (on a Unix socket in a temporary folder) and
// stopped when it ends. Empty, said on stderr, when there is none (no server binaries).
QString BenchServerDatabase(const QString& given);

// Copies the hotel of the database file into the server database, unless that holds
// the same hotel already (the same rows in every table); then refreshes its statistics.
// False, said on stderr, when the copy fails.
bool CopyBenchHotel(const QString& file, const QString& server);
