#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// How the program writes and reads back its plain values (amounts, whole numbers,
// dates): the same texts the tables store, so records and screens can use them
// without knowing a database.

// Two decimals, point separator, no thousands separator: 85.5 -> "85.50".
QString FloatToSQL(double value);

int StrToIntSafe(const QString& text);          // 0 when not an integer
double StrToFloatSafe(const QString& text);     // 0 when not a number (point separator)
QDateTime StrToDateTimeSafe(const QString& text);  // ZeroDateTime() when not a date-time

// The zero date-time, 1899-12-30 00:00:00.
QDateTime ZeroDateTime();
bool IsZeroDateTime(const QDateTime& value);

// "yyyy-mm-dd" when the time is midnight, else "yyyy-mm-dd hh:nn:ss".
QString DateTimeToStr(const QDateTime& value);
QString DateToStr(const QDate& value);  // "yyyy-mm-dd"
// A valid date of the years 1 to 9999, which the texts above write digit by digit.
bool HasFourDigitYear(const QDate& date);
// Range bounds for conditions: "yyyy-mm-dd" and "yyyy-mm-dd 23.59.59".
QString DateRangeStart(const QDate& value);
QString DateRangeEnd(const QDate& value);

// Splits at every separator: "1||2" -> 1, "", 2; "1|" -> 1, ""; "" -> one empty item.
QStringList SplitString(const QString& text, const QString& separator);
