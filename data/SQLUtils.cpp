/*
 * Builds SQL text and values. QuotedStr quotes a text literal. FormatSQL fills %s and %d
 * placeholders from typed TSQLArg values and throws EDatabaseError on any count or type mismatch.
 * TSQLParam holds one value as an integer, real, text or date, with its textual forms. A date
 * passing HasFourDigitYear is held as a Julian day and written as yyyy-mm-dd on demand.
 */
#include "data/SQLUtils.h"

#include <charconv>

#include "data/engine/MainDM.h"

QString QuotedStr(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += QLatin1Char('\'');
  for (QChar c : text) {
    // Each single quote is doubled, so O'Neil becomes 'O''Neil'.
    if (c == QLatin1Char('\'')) out += QLatin1Char('\'');
    out += c;
  }
  out += QLatin1Char('\'');
  return out;
}

QString FormatSQL(const char* statement, std::initializer_list<TSQLArg> args) {
  // Pieces between placeholders are appended whole: statements are built in loops.
  const QString format = QString::fromUtf8(statement);
  const auto mismatch = [&format](const QString& what) {
    throw EDatabaseError(QStringLiteral("FormatSQL: %1 in \"%2\"").arg(what, format.trimmed()).toStdString());
  };
  const QChar* text = format.constData();
  const qsizetype n = format.size();
  qsizetype length = n;
  // Reserving the format's length plus every argument's text is enough, since each placeholder's
  // two characters are dropped.
  for (const TSQLArg& a : args) length += a.Text().size();
  QString out;
  out.reserve(length);
  auto arg = args.begin();
  int placeholders = 0;
  qsizetype copied = 0;
  for (qsizetype i = 0; i + 1 < n; ++i) {
    if (text[i] != QLatin1Char('%')) continue;
    const QChar k = text[i + 1];
    // Any other "%" sequence, such as the "%'" ending a LIKE pattern, is copied as text; a %s or
    // %d counts wherever it stands, inside quotes too.
    if (k != QLatin1Char('%') && k != QLatin1Char('s') && k != QLatin1Char('d')) continue;
    out.append(text + copied, i - copied);
    if (k == QLatin1Char('%')) {
      out += QLatin1Char('%');
    } else {
      ++placeholders;
      if (arg == args.end()) {  // counted on to say how many are missing
        copied = ++i + 1;
        continue;
      }
      const bool wantsInteger = k == QLatin1Char('d');
      if (arg->IsInteger() != wantsInteger)
        mismatch(QStringLiteral("placeholder %1 is %2 but argument %1 is %3")
                     .arg(placeholders)
                     .arg(QString(QLatin1Char('%')) + k)
                     .arg(arg->IsInteger() ? QStringLiteral("an integer") : QStringLiteral("a text")));
      out += (arg++)->Text();
    }
    copied = ++i + 1;
  }
  // Too few and too many arguments both end here: three placeholders with two arguments give "3
  // placeholders but 2 arguments".
  if (placeholders != static_cast<int>(args.size()))
    mismatch(QStringLiteral("%1 placeholders but %2 arguments").arg(placeholders).arg(args.size()));
  out.append(text + copied, n - copied);
  return out;
}

TSQLParam::TSQLParam(const QDate& date) {
  // Any other date is kept as DateToStr's text and is written that way.
  if (HasFourDigitYear(date)) {
    FInteger = date.toJulianDay();
    FKind = kDate;
  } else {
    FText = DateToStr(date);
    FKind = kText;
  }
}

void TSQLParam::DateInto(char* out) const {
  int year, month, day;
  QDate::fromJulianDay(FInteger).getDate(&year, &month, &day);
  auto put = [out](int at, int v, int width) {
    // Digits are written from the right by repeated division, so month 3 at width 2 gives "03";
    // only the lowest width digits of v are kept.
    for (int k = width - 1; k >= 0; --k, v /= 10) out[at + k] = static_cast<char>('0' + v % 10);
  };
  put(0, year, 4), out[4] = '-', put(5, month, 2), out[7] = '-', put(8, day, 2);
}

QString TSQLParam::Text() const {
  if (FKind != kDate) return FText;
  // Exactly ten characters with no terminating zero, so the length is passed explicitly.
  char out[10];
  DateInto(out);
  return QString::fromLatin1(out, 10);
}

QString TSQLParam::ServerText() const {
  char digits[40];
  switch (FKind) {
    case kInteger:
      return QString::fromLatin1(digits, std::to_chars(digits, digits + sizeof digits, FInteger).ptr - digits);
    case kReal: {
      // The shortest digits that read back as the same number.
      const auto result = std::to_chars(digits, digits + sizeof digits, FReal);
      return QString::fromLatin1(digits, result.ptr - digits);
    }
    case kText:
    case kDate:
      return Text();
    default:
      // Any other kind gives an empty text.
      return QString();
  }
}
