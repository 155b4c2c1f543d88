#pragma once
#include <QString>

// A private PostgreSQL server for the tests: on a Unix socket in a temporary folder,
// no TCP, fsync off, run as the postgres user when the tests run as root (the server
// refuses root). Tests take a fresh database each from a template that holds a
// delivered hotel, which is fast.
//
// Under ctest one server serves the whole run: the fixture test "postgres_start"
// starts it and "postgres_stop" stops it, and VELMORA_TEST_PG_DIR names its folder.
// A test binary run on its own starts a server of its own at the first use and stops it
// when the process ends, whatever way it ends.
namespace PgTestServer {

// The server for this process, started if needed. False, with *error saying why (the
// server binaries are missing, initdb failed...), when there is none.
bool Ensure(QString* error);

// A new database holding a delivered hotel (or nothing when empty is set); its libpq
// connection text. Empty, with *error, on failure.
QString NewDatabase(QString* error, bool empty = false);
// Drops a database made by NewDatabase (connections to it are ended first).
void DropDatabase(const QString& connectionInfo);

// The connection text of a database of the server (no check that it exists).
QString ConnectionInfo(const QString& database);

// For the fixture steps: starts a server in folder (replacing what a stopped run
// left there) with the template made; stops it and removes the folder. False, with
// *error, on failure.
bool StartIn(const QString& folder, QString* error);
bool StopIn(const QString& folder, QString* error);

}  // namespace PgTestServer
