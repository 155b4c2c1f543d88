#pragma once
#include <QString>

// The money display format for a currency symbol: symbol + ",0.00;" + symbol + "-,0.00".
QString BuildMoneyFormat(const QString& currencySymbol);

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
