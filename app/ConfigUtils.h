#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Per-installation settings in Config.ini of the data folder. Every call opens the
// file, reads or writes and closes it; missing values give the defaults. A write
// replaces the file whole or leaves it as it was: false, with *reason (when given)
// saying why, when it could not be written.

inline constexpr const char* kApplicationTitle = "Corvane Hotel Management System";
inline constexpr int kDefaultColumnWidth = 64;

QString ConfigFileName();

QString ReadLastUserName();  // default "Admin"
bool WriteLastUserName(const QString& name, QString* reason = nullptr);

int ReadPeriodType();  // 0 booking time, 1 check-in, 2 check-out; default 0
bool WritePeriodType(int periodType, QString* reason = nullptr);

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
