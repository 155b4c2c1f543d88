#include "model/SortUtils.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool IsNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

template <typename T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// The locale's collation, made once per thread. (QString::localeAwareCompare keeps one
// of its own that is never freed, and makes two strings a call.)
static const QCollator& LetterCollator() {
  thread_local const QCollator collator;
  return collator;
}

int NaturalCompare(const QString& a, const QString& b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      // Compare the two numbers by their digits, leading zeros aside: the longer is
      // the larger, equal lengths compare digit by digit.
      qsizetype si = i, sj = j;
      while (si < a.size() && a[si] == QLatin1Char('0')) ++si;
      while (sj < b.size() && b[sj] == QLatin1Char('0')) ++sj;
      qsizetype ei = si, ej = sj;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
      for (qsizetype k = 0; k < ei - si; ++k)
        if (a[si + k] != b[sj + k]) return a[si + k] < b[sj + k] ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
    if (ca != cb) {
      // Letters by the locale's rules (accents next to their letter), the rest by code.
      const int byLocale = LetterCollator().compare(QStringView(&ca, 1), QStringView(&cb, 1));
      return byLocale != 0 ? byLocale : (ca < cb ? -1 : 1);
    }
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  // Equal apart from case or leading zeros: a fixed order all the same.
  return a.compare(b);
}

int CompareCellValues(const QVariant& a, const QVariant& b) {
  const bool emptyA = !a.isValid() || a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
  const bool emptyB = !b.isValid() || b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
  if (emptyA || emptyB) return emptyA == emptyB ? 0 : (emptyA ? -1 : 1);
  if (IsNumber(a) && IsNumber(b)) return Order(a.toDouble(), b.toDouble());
  if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) return Order(a.toDate(), b.toDate());
  if ((a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate) &&
      (b.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDate))
    return Order(a.toDateTime(), b.toDateTime());
  // Dates kept as "yyyy-mm-dd hh:nn:ss" texts sort correctly in natural order too.
  return NaturalCompare(a.toString(), b.toString());
}
