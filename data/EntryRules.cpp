#include "data/EntryRules.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include "model/MoneyUtils.h"

QString CutText(const QString& text, int limit, bool* cut) {
  if (cut) *cut = false;
  if (text.size() <= limit) return text;
  if (cut) *cut = true;
  if (limit <= 0) return QString();
  // The last boundary between user-perceived characters at or before the limit.
  QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
  boundaries.setPosition(limit);
  qsizetype at = boundaries.isAtBoundary() ? limit : boundaries.toPreviousBoundary();
  if (at < 0) at = 0;
  // A malformed text (a lone surrogate) still never ends in half a pair.
  if (at > 0 && text[at - 1].isHighSurrogate()) --at;
  return text.left(at);
}

namespace {

constexpr int kMaxAmountDigits = 15;  // whole digits: far past any range, within a qint64 of cents

bool AllDigits(const QString& text) {
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Whole digits grouped by mark: a first group of one to three digits, then groups of
// exactly three. The digits alone into *digits.
bool Ungroup(const QString& text, QChar mark, QString* digits) {
  const QStringList groups = text.split(mark);
  for (int i = 0; i < groups.size(); ++i) {
    const QString& group = groups[i];
    if (!AllDigits(group)) return false;
    if (i == 0 ? (group.isEmpty() || group.size() > 3 || group.front() == QLatin1Char('0')) : group.size() != 3)
      return false;
  }
  *digits = groups.join(QString());
  return true;
}

}  // namespace

bool ReadAmount(const QString& typed, double* value) {
  QString text = typed.trimmed();
  bool negative = false;
  if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
    negative = text.front() == QLatin1Char('-');
    text.remove(0, 1);
  }
  const QChar dot(QLatin1Char('.')), comma(QLatin1Char(','));
  const int dots = static_cast<int>(text.count(dot));
  const int commas = static_cast<int>(text.count(comma));
  // Which mark separates the decimals (none when there are none).
  QChar decimal;
  if (dots > 0 && commas > 0) {
    decimal = text.lastIndexOf(dot) > text.lastIndexOf(comma) ? dot : comma;
  } else if (dots == 1) {
    decimal = dot;
  } else if (commas == 1) {
    // "1,234" is how the grids write a thousand; "12,50" or "10,5" can only be decimals.
    // A thousands group never follows a lone 0 or nothing (",500" and "0,500" are 0.50).
    const qsizetype at = text.indexOf(comma);
    const QString before = text.left(at);
    if (text.size() - at - 1 != 3 || before.isEmpty() || before.startsWith(QLatin1Char('0'))) decimal = comma;
  }
  QString whole = text, fraction;
  if (!decimal.isNull()) {
    if (text.count(decimal) != 1) return false;
    const qsizetype at = text.indexOf(decimal);
    whole = text.left(at);
    fraction = text.mid(at + 1);
    if (!AllDigits(fraction)) return false;
  }
  QString digits;
  if (AllDigits(whole)) {
    digits = whole;
  } else {
    const QChar group = decimal == dot ? comma : dot;
    const QChar mark = decimal.isNull() ? (dots > 0 ? dot : comma) : group;
    if (!Ungroup(whole, mark, &digits)) return false;
  }
  if (digits.isEmpty() && fraction.isEmpty()) return false;
  while (digits.size() > 1 && digits.front() == QLatin1Char('0')) digits.remove(0, 1);
  if (digits.size() > kMaxAmountDigits) return false;
  // Cents from the digits as written, so that a half (8.125, 1.005) always goes away
  // from zero, whatever binary fraction the text would become.
  qint64 cents = digits.isEmpty() ? 0 : digits.toLongLong() * 100;
  const QString decimals = (fraction + QStringLiteral("000")).left(3);
  cents += decimals.left(2).toLongLong();
  if (decimals[2] >= QLatin1Char('5')) ++cents;
  *value = (negative ? -1.0 : 1.0) * static_cast<double>(cents) / 100.0;
  return true;
}

TAmountProblem CheckAmount(const QString& text, double minimum, double maximum, double* value) {
  double amount = 0;
  if (!ReadAmount(text, &amount)) return TAmountProblem::NoAmount;
  if (amount < RoundMoney(minimum) || amount > RoundMoney(maximum)) return TAmountProblem::OutOfRange;
  *value = amount;
  return TAmountProblem::None;
}
