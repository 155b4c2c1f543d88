#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Settings in INI files. Every call opens the file, reads or writes one value and
// closes it; missing values give the defaults. A write
// replaces the file whole or leaves it as it was: false, with *reason (when given)
// saying why, when it could not be written.
//
// Config.ini in the data folder holds what every desk using that folder shares (the
// database name). How the program looks for one person (grid column widths, the
// reservation list's period type, the last login name) is kept per user account in
// LookFileName(), so that desks sharing a data folder do not overwrite each other's.
// A value not yet stored there is read from Config.ini, where older versions kept it.

inline constexpr const char* kApplicationTitle = "Corvane Hotel Management System";
inline constexpr int kDefaultColumnWidth = 64;

QString ConfigFileName();

// $XDG_CONFIG_HOME/velmora/Look.ini (~/.config when unset), or Look.ini in the folder
// given to SetLookFolderOverride.
QString LookFileName();
// Keeps the per-user file in folder instead (tests); an empty text removes it.
void SetLookFolderOverride(const QString& folder);
// An integer of the per-user file (falling back to Config.ini), def when neither
// holds an integer there.
int ReadLookInt(const QString& section, const QString& key, int def);

QString ReadLastUserName();  // default "Admin"
bool WriteLastUserName(const QString& name, QString* reason = nullptr);

int ReadPeriodType();  // 0 booking time, 1 check-in, 2 check-out; default 0
bool WritePeriodType(int periodType, QString* reason = nullptr);

// The folder the invoice and receipt save dialog was last used in; empty when none.
QString ReadDocumentFolder();
bool WriteDocumentFolder(const QString& folder, QString* reason = nullptr);
// The folder the last backup was written to or restored from; empty when none.
QString ReadBackupFolder();
bool WriteBackupFolder(const QString& folder, QString* reason = nullptr);

// [Database] Engine: "sqlite" (the default, when absent) or "postgres" ("postgresql"
// too); anything else comes back as written, in lower case, for the caller to refuse. Connection: for postgres, a libpq connection string, a postgres://
// address or a service name; the password stays out of Config.ini (libpq's password
// file or service file holds it).
QString ReadDatabaseEngine();
QString ReadServerConnection();
// What is wrong with [Database] for opening the database, as a message that says what
// to write; empty when nothing is: Config.ini there but unreadable, an unknown engine,
// a server without Connection, or a password written into Connection (it belongs in
// the password file).
QString DatabaseConfigError();

QString ReadDBName();  // never empty; default "BDB.mdb"
bool WriteDBName(const QString& name, QString* reason = nullptr);

// The stored width of a grid column of a section (section = form name, key = column
// name); kDefaultColumnWidth when missing or not an integer.
int ReadGridColumnWidth(const QString& formName, const QString& columnName);
bool WriteGridColumnWidth(const QString& formName, const QString& columnName, int width);
// The widths of a grid's columns (column name, width) with one write of the file.
bool WriteGridColumnWidths(const QString& formName, const QList<QPair<QString, int>>& widths,
                           QString* reason = nullptr);

// Integer reading with the INI rule: text that is not an integer gives the default.
int ReadConfigInt(const QString& section, const QString& key, int def);
