#pragma once
#include <QString>

// Creates a new database file with every table, index and delivered row. Fails (false,
// with the reason in error) when the file exists, unless overwrite is set.
bool CreateDeliveredDatabase(const QString& fileName, bool overwrite, QString* error);

// The schema (tables), its indexes and the delivered rows, as shipped in db/.
QString SchemaScript();
QString IndexScript();
QString DeliveredRowsScript();
// The unique indexes (one statement each) and the change counter with its triggers.
QStringList UniqueIndexStatements();
QString DesksScript();

class TConnection;

// The layout version a database made by this program carries (PRAGMA user_version; on
// a server, the table vm_meta).
// 0 is a database from before the version was kept; 3 added the row version of
// reservations, the change counter and the unique indexes; 4 the room chart's period
// index that carries the columns the chart reads, and the booking-time index those the
// reports sum; 5 the guests' index that carries what the guest report shows; 6 the
// failed logins kept per login name (table LoginFailure); 7 booking-site feeds and
// closed periods of rooms; 8 the history of every change to a reservation (table
// ReservationHistory), the server's count of stored changes and the service report's
// covering index, the rooms' housekeeping states (table RoomHousekeeping), the closed
// days (table DayClose), the guest's identity columns, and the rights of the day's
// board, housekeeping, closing the day and the registration card.
constexpr int kSchemaVersion = 8;

// The version the open database carries.
int SchemaVersion(TConnection* connection);
// Brings an open database of an older version up to kSchemaVersion (its indexes are
// replaced by those of IndexScript, reservations get their row version, the change
// counter and the unique indexes are made), as one change. Nothing happens for a
// current or newer database. Raises EDatabaseError when the change could not be made;
// the database is then as it was. A unique index whose rows already conflict is left
// out and the conflict logged; the database still opens. A server database (made at
// version 4 or later) gets the indexes it lacks.
void UpgradeDatabase(TConnection* connection);
// Makes the unique indexes a database lacks (an older one whose rows conflicted, once
// those rows were mended). Each conflict left is logged with qWarning; the answer
// is the list of log lines, empty when every index is in place.
QStringList EnsureUniqueIndexes(TConnection* connection);

// Adds the shipped caption rows an existing database lacks (captions of screens added
// since it was made), leaving every row the hotel has, edited or not. A mark of the
// shipped set, kept in SysConfig, makes the usual open one read. Raises EDatabaseError.
void EnsureCaptions(TConnection* connection);
// True when the open database holds every table of the program with every column it
// reads (a file of another program is not mistaken for a hotel). One read of the
// catalogue, made at every connection; raises EDatabaseError when it cannot be read.
bool HasProgramTables(TConnection* connection);

// Creates the schema, indexes, unique rules, change counter and delivered rows on an
// empty database of a PostgreSQL server, as one change. Raises EDatabaseError (nothing
// made) when the database already holds this program's tables or the server refuses.
void CreateServerSchema(TConnection* connection);
// The server's own scripts: the functions and collation the statements need, the
// tables, the change counter's triggers.
QString ServerFunctionsScript();
QString ServerSchemaScript();
QString ServerDesksScript();

// The unique rule (as named in unique.sql) that the embedded engine's failure message
// ("UNIQUE constraint failed: Table.Column, ...") names by its columns; empty when none.
QString UniqueRuleOfFailure(const QString& message);

// True when the file opens as a database holding this program's tables and passes the
// engine's structure check (checked before a restore points the next start at it).
bool IsProgramDatabase(const QString& fileName);
