/*
 * Formats numbers with spreadsheet-style section formats and keeps the program-wide money format.
 * Sections splits a format at unquoted semicolons. LocateNumber finds the placeholder run of one
 * section, and Literal cleans the text around it; FormatSection renders a value with these two,
 * and SplitNumberFormat describes the pattern with them. FormatFloat picks the section by the sign
 * of the value rounded to cents. The money format lives in one function-local static, built with
 * "$" on first use and replaced by SetMoneyFormat.
 */
#include "model/MoneyUtils.h"

#include <QStringList>
#include <cmath>

#include "model/ValueUtils.h"

namespace {

// Splits at ";" outside quotes.
QStringList Sections(const QString& format) {
  // Always yields at least one section, so sections[0] exists even for an empty format; "'a;b';c"
  // gives "'a;b'" and "c".
  QStringList out;
  QString current;
  QChar quote;
  for (QChar c : format) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      current += c;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      current += c;
    } else if (c == QLatin1Char(';')) {
      out << current;
      current.clear();
    } else {
      current += c;
    }
  }
  out << current;
  return out;
}

bool IsPlaceholder(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

// The number pattern of a section: from the first to the last unquoted placeholder,
// with the "," just before it; start = -1 when there is none.
void LocateNumber(const QString& section, int* start, int* last) {
  int first = -1;
  *last = -1;
  QChar quote;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      continue;
    }
    if (IsPlaceholder(c)) {
      if (first < 0) first = i;
      *last = i;
    }
  }
  *start = first;
  if (first < 0) return;
  // A "," just before the first placeholder belongs to the pattern.
  while (*start > 0 && section[*start - 1] == QLatin1Char(',')) --*start;
}

// The text a literal part of a section shows: quotes removed, unquoted "," dropped.
QString Literal(const QString& text) {
  QString out;
  QChar q;
  for (QChar c : text) {
    if (!q.isNull()) {
      if (c == q) q = QChar(); else out += c;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      q = c;
    } else if (c != QLatin1Char(',')) {
      out += c;
    }
  }
  return out;
}

// Formats the absolute value with one section: literals around a run of digit
// placeholders, "," and "." (quoted texts are literal).
QString FormatSection(const QString& section, double value, bool minus) {
  int start = -1, last = -1;
  LocateNumber(section, &start, &last);
  auto literal = [](const QString& text) { return Literal(text); };
  if (start < 0) return (minus ? QStringLiteral("-") : QString()) + literal(section);

  const QString pattern = section.mid(start, last - start + 1);
  const bool thousands = pattern.contains(QLatin1Char(','));
  const int dot = pattern.indexOf(QLatin1Char('.'));
  int decimals = 0, minDecimals = 0, minInt = 0;
  // In ",0.00" the point is at 2: the one "0" before it gives minInt 1, and the two after give
  // decimals 2 and minDecimals 2. A "#" after the last "0", as in "0.0#", adds a decimal that may
  // be dropped (minDecimals stays 1).
  for (int i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (!IsPlaceholder(c)) continue;
    if (dot >= 0 && i > dot) {
      ++decimals;
      if (c == QLatin1Char('0')) minDecimals = decimals;
    } else if (c == QLatin1Char('0')) {
      ++minInt;
    }
  }
  QString digits = QString::number(std::fabs(value), 'f', decimals);
  QString intPart = digits, fracPart;
  const int p = digits.indexOf(QLatin1Char('.'));
  if (p >= 0) {
    intPart = digits.left(p);
    fracPart = digits.mid(p + 1);
  }
  while (fracPart.size() > minDecimals && fracPart.endsWith(QLatin1Char('0'))) fracPart.chop(1);
  // "#.##" with 0.5 gives digits "0.50", the frac part is chopped to "5", and with minInt 0 the
  // "0" integer goes too, leaving ".5".
  if (intPart == QLatin1String("0") && minInt == 0) intPart.clear();
  while (intPart.size() < minInt) intPart.prepend(QLatin1Char('0'));
  // Commas go in every three digits from the right: "1234567" gets one at 4, then one at 1, giving
  // "1,234,567".
  if (thousands)
    for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char(','));
  QString number = intPart;
  if (!fracPart.isEmpty()) number += QLatin1Char('.') + fracPart;
  // The sign sits after the prefix text and before the digits: "$,0.00" with -5 and minus true
  // gives "$" + "-" + "5.00".
  return literal(section.left(start)) + (minus ? QStringLiteral("-") : QString()) + number +
         literal(section.mid(last + 1));
}

QString& CurrentMoneyFormat() {
  // Built on the first call, and SetMoneyFormat writes through this same reference.
  static QString format = BuildMoneyFormat(QStringLiteral("$"));
  return format;
}

}  // namespace

QString InDoubleQuotes(const QString& text, QLatin1String escapedQuote) {
  QString out;
  QString run;
  auto flush = [&] {
    // Empty runs add nothing, so a text that is only a quote gives just escapedQuote; a"b becomes
    // "a", then escapedQuote, then "b".
    if (!run.isEmpty()) out += QLatin1Char('"') + run + QLatin1Char('"');
    run.clear();
  };
  for (QChar c : text) {
    if (c == QLatin1Char('"')) {
      flush();
      out += escapedQuote;
    } else {
      run += c;
    }
  }
  flush();
  return out;
}

QString QuotedFormatLiteral(const QString& text) {
  static const QString special = QStringLiteral("0#,.;'\"");
  bool plain = true;
  // A text with none of these characters, such as "$", comes back unquoted.
  for (QChar c : text) plain = plain && !special.contains(c);
  if (plain) return text;
  // Runs in double quotes; a double quote itself in single quotes.
  return InDoubleQuotes(text, QLatin1String("'\"'"));
}

QString BuildMoneyFormat(const QString& currencySymbol) {
  const QString symbol = QuotedFormatLiteral(currencySymbol);
  return symbol + QStringLiteral(",0.00;") + symbol + QStringLiteral("-,0.00");
}

QList<TNumberFormatParts> SplitNumberFormat(const QString& format) {
  QList<TNumberFormatParts> parts;
  for (const QString& section : Sections(format)) {
    TNumberFormatParts part;
    int start = -1, last = -1;
    LocateNumber(section, &start, &last);
    if (start < 0) {
      part.Prefix = Literal(section);
      parts.append(part);
      continue;
    }
    part.HasNumber = true;
    part.Prefix = Literal(section.left(start));
    part.Suffix = Literal(section.mid(last + 1));
    const QString pattern = section.mid(start, last - start + 1);
    part.Thousands = pattern.contains(QLatin1Char(','));
    const int dot = pattern.indexOf(QLatin1Char('.'));
    // With no point, dot is -1 and the loop does not run, so Decimals stays 0; "0.0#" gives 2.
    for (int i = dot + 1; dot >= 0 && i < pattern.size(); ++i)
      if (IsPlaceholder(pattern[i])) ++part.Decimals;
    parts.append(part);
  }
  return parts;
}

QString FormatFloat(const QString& format, double value) {
  const QStringList sections = Sections(format);
  // Round first, so that -0.001 counts as zero and picks the zero/positive section.
  const double rounded = std::round(value * 100.0) / 100.0;
  // The zero section is used only when a third, non-empty section exists; the money format has
  // two, so 0 shows as "$0.00" through the first.
  if (rounded == 0.0 && sections.size() >= 3 && !sections[2].isEmpty())
    return FormatSection(sections[2], 0.0, false);
  if (rounded < 0.0) {
    // With the money format and -1234.5, the second section "$-,0.00" gets the value with minus
    // false; fabs gives "1234.50", and the result is "$-1,234.50".
    if (sections.size() >= 2 && !sections[1].isEmpty())
      return FormatSection(sections[1], value, false);
    return FormatSection(sections[0], value, true);
  }
  return FormatSection(sections[0], value, false);
}

const QString& MoneyFormat() { return CurrentMoneyFormat(); }

void SetMoneyFormat(const QString& format) { CurrentMoneyFormat() = format; }

QString FormatMoneyValue(double value) { return FormatFloat(MoneyFormat(), value); }

double RoundMoney(double value) { return StrToFloatSafe(FloatToSQL(value)); }
