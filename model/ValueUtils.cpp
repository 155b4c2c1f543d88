#include "model/ValueUtils.h"

#include <QTime>
#include <cmath>

QString FloatToSQL(double value) {
  // 'f' formatting of QString::number never uses the locale's separators.
  QString text = QString::number(value, 'f', 2);
  if (text == QLatin1String("-0.00")) text = QStringLiteral("0.00");
  return text;
}

int StrToIntSafe(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 0;
}

double StrToFloatSafe(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);  // C format, point separator
  return ok && std::isfinite(value) ? value : 0.0;
}

QDateTime ZeroDateTime() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)); }

bool IsZeroDateTime(const QDateTime& value) { return value == ZeroDateTime(); }

QDateTime StrToDateTimeSafe(const QString& text) {
  const QString t = text.trimmed();
  if (t.size() == 10) {
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) return QDateTime(d, QTime(0, 0, 0));
  } else if (t.size() == 19) {
    const QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid()) return dt;
  }
  return ZeroDateTime();
}

namespace {

// "yyyy-mm-dd" and "yyyy-mm-dd hh:nn:ss" written digit by digit: statements are built
// with dates in loops (a year of plan days, a room per statement), and the locale's
// format parser costs more than the statement's own work there.
QString StampText(const QDate& date, const QTime* time) {
  char16_t out[19];
  auto put = [&out](int at, int v, int width) {
    for (int k = width - 1; k >= 0; --k, v /= 10) out[at + k] = static_cast<char16_t>(u'0' + v % 10);
  };
  int year, month, day;
  date.getDate(&year, &month, &day);  // one calendar conversion instead of three
  put(0, year, 4), out[4] = u'-', put(5, month, 2), out[7] = u'-', put(8, day, 2);
  if (!time) return QString(reinterpret_cast<const QChar*>(out), 10);
  out[10] = u' ', put(11, time->hour(), 2), out[13] = u':', put(14, time->minute(), 2), out[16] = u':',
  put(17, time->second(), 2);
  return QString(reinterpret_cast<const QChar*>(out), 19);
}

}  // namespace

bool HasFourDigitYear(const QDate& date) { return date.isValid() && date.year() >= 1 && date.year() <= 9999; }

QString DateTimeToStr(const QDateTime& value) {
  const QTime time = value.time();
  if (time == QTime(0, 0, 0)) return DateToStr(value.date());
  if (HasFourDigitYear(value.date()) && time.isValid()) return StampText(value.date(), &time);
  return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DateToStr(const QDate& value) {
  if (HasFourDigitYear(value)) return StampText(value, nullptr);
  return value.toString(QStringLiteral("yyyy-MM-dd"));
}

QString DateRangeStart(const QDate& value) { return DateToStr(value); }

QString DateRangeEnd(const QDate& value) { return DateToStr(value) + QStringLiteral(" 23.59.59"); }

QStringList SplitString(const QString& text, const QString& separator) {
  return text.split(separator, Qt::KeepEmptyParts);
}
