#pragma once
#include <QString>

// The rules for what a desk may enter, shared by the screens and the command line, so
// that a text or an amount is taken (or refused) the same way wherever it comes from.

// Every one-line text field (a name, a code, a phone, an address line) holds at most
// this many characters (UTF-16 units, as the fields count them).
inline constexpr int kMaxTextLength = 255;

// text cut to at most limit units at the last boundary between characters that fits:
// never inside a surrogate pair nor between a letter and its accent, so that the cut
// text stores and shows as the characters it keeps. *cut (when given) tells whether
// anything was cut off.
QString CutText(const QString& text, int limit = kMaxTextLength, bool* cut = nullptr);

// The largest amount a money field takes (a payment, a rate, a price).
inline constexpr double kMaxAmount = 99999999.99;

// Reads an amount as the amount fields read it: an optional sign, then digits with "."
// and "," only (no letters, no exponent, so no NaN or infinity); when both marks occur
// the last one is the decimal mark; a lone "." is the decimal mark, and so is a lone ","
// unless exactly three digits follow it (1,234 is a thousand); a mark occurring several
// times groups thousands in threes. Rounded to cents half away from zero on the digits
// as written (1.005 is 1.01, 0.001 is 0.00). False, leaving *value alone, for text that
// is no amount.
bool ReadAmount(const QString& text, double* value);

// Why an amount text cannot be taken.
enum class TAmountProblem { None, NoAmount, OutOfRange };
// ReadAmount, then the range [minimum, maximum] (both rounded to cents): None with the
// amount in *value, or the problem with *value left alone.
TAmountProblem CheckAmount(const QString& text, double minimum, double maximum, double* value);
