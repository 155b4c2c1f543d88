#pragma once
#include <QString>
#include <QVariant>

// Natural order of two texts: runs of digits compare as numbers, the rest without
// regard to case, so room "101" < "705" < "1009" < "1010" and "A2" < "a10".
// Negative, zero or positive like strcmp.
int NaturalCompare(const QString& a, const QString& b);

// Order of two cell values for sorting a list by a column: numbers as numbers, dates
// and times as such, texts in natural order; an empty value sorts first.
int CompareCellValues(const QVariant& a, const QVariant& b);
