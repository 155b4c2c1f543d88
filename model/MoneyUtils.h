#pragma once
#include <QList>
#include <QString>

// The money display format for a currency symbol: symbol + ",0.00;" + symbol + "-,0.00",
// the symbol quoted (QuotedFormatLiteral) when it holds a character the format reads.
QString BuildMoneyFormat(const QString& currencySymbol);

// text as a literal of a format: as it is when it holds none of 0 # , . ; ' ", else
// quoted so that every character shows as itself ("kr." becomes "\"kr.\"").
QString QuotedFormatLiteral(const QString& text);
// text as runs in double quotes, each double quote of it written as escapedQuote
// between them (a spreadsheet number format takes \", ours '"').
QString InDoubleQuotes(const QString& text, QLatin1String escapedQuote);

// One section of a format taken apart the way FormatFloat reads it: the texts shown
// before and after the number (quotes removed) and the number's pattern.
struct TNumberFormatParts {
  QString Prefix;
  QString Suffix;
  bool HasNumber = false;
  bool Thousands = false;
  int Decimals = 0;  // placeholders after the point
};
// Every section of the format, in order.
QList<TNumberFormatParts> SplitNumberFormat(const QString& format);

// Formats a number with a two-section number format (positive and zero; negative).
// In a section "," asks for thousands separators, "0.00" for at least one integer
// digit and exactly two decimals, and everything else is copied literally; the
// negative section formats the absolute value. Separators are "," and ".".
QString FormatFloat(const QString& format, double value);

// The program-wide money format (built once at start-up; "$" until then).
const QString& MoneyFormat();
void SetMoneyFormat(const QString& format);
QString FormatMoneyValue(double value);

// x rounded to two decimals exactly as storage writes it: FloatToSQL read back, so an
// exact half goes away from zero and a double just below a half goes down.
double RoundMoney(double value);
