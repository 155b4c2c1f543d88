#pragma once
#include <QString>

// Per-installation settings in Config.ini of the data folder. Every call opens the
// file, reads or writes one value and closes it; missing values give the defaults.

inline constexpr const char* kApplicationTitle = "Corvane Hotel Management System";
inline constexpr int kDefaultColumnWidth = 64;

QString ConfigFileName();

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
