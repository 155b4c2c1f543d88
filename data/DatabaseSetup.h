#pragma once
#include <QString>

// Creates a new database file with every table, index and delivered row. Fails (false,
// with the reason in error) when the file exists, unless overwrite is set.
bool CreateDeliveredDatabase(const QString& fileName, bool overwrite, QString* error);

// The schema and the delivered rows, as shipped in db/.
QString SchemaScript();
QString DeliveredRowsScript();

// True when the file opens as a database holding this program's tables and passes the
// engine's structure check (checked before a restore points the next start at it).
bool IsProgramDatabase(const QString& fileName);
