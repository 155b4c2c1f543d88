#pragma once
#include <QDate>
#include <QString>

// The benchmarks' demo hotel (200 rooms, 3 years, 30,000 guests) in folder, made the
// first time with today as its date; false (and said on stderr) when it cannot be made.
bool MakeBenchHotel(const QString& folder, const QDate& today);
