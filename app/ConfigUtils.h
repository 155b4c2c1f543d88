#pragma once
#include <QString>

// Settings in INI files. Every call opens the file, reads or writes one value and
// closes it; missing values give the defaults.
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
void WriteLastUserName(const QString& name);

int ReadPeriodType();  // 0 booking time, 1 check-in, 2 check-out; default 0
void WritePeriodType(int periodType);

QString ReadDBName();  // never empty; default "BDB.mdb"
bool WriteDBName(const QString& name);

// The stored width of a grid column of a section (section = form name, key = column
// name); kDefaultColumnWidth when missing or not an integer.
int ReadGridColumnWidth(const QString& formName, const QString& columnName);
void WriteGridColumnWidth(const QString& formName, const QString& columnName, int width);

// Integer reading with the INI rule: text that is not an integer gives the default.
int ReadConfigInt(const QString& section, const QString& key, int def);
