#pragma once
// Moving a whole hotel from one database to another: a data folder's file or a
// database server, either way. The target gets every table, its indexes built after
// the rows, and is checked (rows and money sums per table) before the change is kept;
// a failure leaves the target as it was.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class TConnection;

// One column of a table as the copy moves it.
struct TCopyColumn {
  enum TType { Text, Integer, Number, Date };
  QString Name;
  TType Type = Text;
};

// One table of the program's schema, its columns in the schema's order.
struct TCopyTable {
  QString Name;
  QList<TCopyColumn> Columns;
  QStringList Key;  // the primary key's columns; empty when the table has none
};

// The tables of the schema (db/schema.sql), read from it once, in its order.
const QList<TCopyTable>& CopyTables();

// Where a hotel is: a data folder's database file, or a database on a server.
struct TCopyEnd {
  bool Server = false;
  QString Folder;      // the data folder, with its trailing separator
  QString File;        // the database file inside it (Config.ini's DBName)
  QString Connection;  // for a server: libpq's connection text or service
  // What the user named, for messages.
  QString Describe() const;
};

// "postgres://…", "postgresql://…", "service=…" or any other "key=value" text names a
// server; an existing file is that database file (a backup); anything else is a data
// folder. A data folder whose Config.ini chooses the server engine stands for that
// server.
TCopyEnd CopyEndFromArgument(const QString& text);

// Rows and money sums of one table, as read from the source and found in the target.
struct TCopyFigures {
  QString Table;
  qint64 SourceRows = 0;
  qint64 TargetRows = 0;
  QList<QPair<QString, double>> SourceSums;  // money column, sum
  QList<QPair<QString, double>> TargetSums;
  bool Matches() const;
};

struct TCopyReport {
  // Rows of the source that the target's rules would refuse, one line per key; when
  // there are any, nothing was copied.
  QStringList Conflicts;
  QList<TCopyFigures> Tables;
  QString Error;  // why the copy failed; the target is as it was
  qint64 Rows = 0;
};

// Told each step as it goes ("Reservation: 12000 rows"), for a progress display.
using TCopyProgress = std::function<void(const QString& step)>;

// The rows of the open source database that the target's keys and unique rules would
// refuse (rows without a key, two live claims of one room-night, a live reservation
// code held twice, two live staff members of one name, ...): one line per key, naming
// the rows. Raises EDatabaseError when the source cannot be read.
QStringList FindCopyConflicts(TConnection* source);

// Copies the hotel of the open source database into the database file fileName,
// written whole: made beside it under another name, checked, then moved into place.
// An existing file is replaced only with replace set. False, with report->Error or
// report->Conflicts saying why, when nothing was written.
bool CopyHotelToFile(TConnection* source, const QString& fileName, bool replace, TCopyReport* report,
                     const TCopyProgress& progress = {});

// Copies the hotel of the open source database into the database server of the open
// connection server, in one transaction that holds the desks' write lock: the tables
// are made when the database is empty, or emptied when it holds a hotel and replace is
// set; the rows go in with COPY, the indexes are built after them, rows and money sums
// are compared, and only then is the change committed; the statistics are refreshed
// after. False, with report->Error or report->Conflicts saying why (a value the
// server's columns refuse is named there too), when the server was left as it was.
bool CopyHotelToServer(TConnection* source, TConnection* server, bool replace, TCopyReport* report,
                       const TCopyProgress& progress = {});
