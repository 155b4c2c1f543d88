#include "data/SQLDialect.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QRegularExpression>

#include "data/SQLUtils.h"

namespace {

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Reads "#...#" starting at pos; on success returns the quoted replacement and sets end.
bool ReadDateLiteral(const QString& sql, int pos, QString* replacement, int* end) {
  static const QRegularExpression re(QStringLiteral(
      "\\G#\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:\\s+(\\d{1,2})[.:](\\d{1,2})(?:[.:](\\d{1,2}))?)?\\s*#"));
  const QRegularExpressionMatch m = re.match(sql, pos, QRegularExpression::NormalMatch,
                                             QRegularExpression::AnchorAtOffsetMatchOption);
  if (!m.hasMatch()) return false;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  QTime time(0, 0, 0);
  if (m.capturedLength(4) > 0)
    time = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                 m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0);
  if (!date.isValid() || !time.isValid()) return false;
  *replacement = QuotedStr(DateTimeToStr(QDateTime(date, time)));
  *end = m.capturedEnd(0);
  return true;
}


QString ValueText(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

void ResultText(sqlite3_context* ctx, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  sqlite3_result_text(ctx, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void NowFunction(sqlite3_context* ctx, int, sqlite3_value**) {
  QDateTime now = QDateTime::currentDateTime();
  now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
  ResultText(ctx, DateTimeToStr(now));
}

// Format(value, pattern) for date-times with the date/time letters the statements
// use: yyyy, yy, mm (month; minutes after hh), dd, hh, nn, ss.
void FormatFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const QString source = ValueText(argv[0]);
  const QString pattern = ValueText(argv[1]).toLower();
  const QDateTime dt = StrToDateTimeSafe(source);
  if (IsZeroDateTime(dt) && !source.startsWith(QLatin1String("1899-12-30"))) {
    ResultText(ctx, source);  // not a date-time: leave it as it is
    return;
  }
  QString out;
  bool afterHour = false;
  for (int i = 0; i < pattern.size();) {
    auto take = [&](const char* token) {
      const QLatin1String t(token);
      if (pattern.mid(i, t.size()) == t) {
        i += t.size();
        return true;
      }
      return false;
    };
    if (take("yyyy")) out += QString::number(dt.date().year()).rightJustified(4, QLatin1Char('0'));
    else if (take("yy")) out += QString::number(dt.date().year() % 100).rightJustified(2, QLatin1Char('0'));
    else if (take("mm")) out += QString::number(afterHour ? dt.time().minute() : dt.date().month()).rightJustified(2, QLatin1Char('0'));
    else if (take("dd")) out += QString::number(dt.date().day()).rightJustified(2, QLatin1Char('0'));
    else if (take("hh")) { out += QString::number(dt.time().hour()).rightJustified(2, QLatin1Char('0')); afterHour = true; }
    else if (take("nn")) out += QString::number(dt.time().minute()).rightJustified(2, QLatin1Char('0'));
    else if (take("ss")) out += QString::number(dt.time().second()).rightJustified(2, QLatin1Char('0'));
    else out += pattern[i++];
  }
  ResultText(ctx, out);
}

// Like with "%" and "_" wildcards, letter case ignored for every alphabet.
bool LikeMatch(const QString& pattern, const QString& text, QChar escape) {
  int p = 0, t = 0, starP = -1, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size()) {
      QChar pc = pattern[p];
      if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
        if (pattern[p + 1] == text[t]) {
          p += 2;
          ++t;
          continue;
        }
      } else if (pc == QLatin1Char('%')) {
        starP = p++;
        starT = t;
        continue;
      } else if (pc == QLatin1Char('_') || pc == text[t]) {
        ++p;
        ++t;
        continue;
      }
    }
    if (starP < 0) return false;
    p = starP + 1;
    t = ++starT;
  }
  while (p < pattern.size() && pattern[p] == QLatin1Char('%')) ++p;
  return p == pattern.size();
}

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  QChar escape;
  if (argc == 3) {
    const QString e = ValueText(argv[2]);
    if (e.size() != 1) {
      sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      return;
    }
    escape = e[0];
  }
  // like(pattern, text): the pattern comes first.
  const QString pattern = ValueText(argv[0]).toCaseFolded();
  const QString text = ValueText(argv[1]).toCaseFolded();
  sqlite3_result_int(ctx, LikeMatch(pattern, text, escape.isNull() ? QChar() : escape.toCaseFolded()) ? 1 : 0);
}

int CollateText(void*, int lenA, const void* a, int lenB, const void* b) {
  const auto* pa = static_cast<const unsigned char*>(a);
  const auto* pb = static_cast<const unsigned char*>(b);
  const int n = lenA < lenB ? lenA : lenB;
  // ASCII fast path; fall back to full case folding at the first non-ASCII byte.
  for (int i = 0; i < n; ++i) {
    unsigned char ca = pa[i], cb = pb[i];
    if ((ca | cb) & 0x80)
      return CompareTextNoCase(QString::fromUtf8(reinterpret_cast<const char*>(pa), lenA),
                               QString::fromUtf8(reinterpret_cast<const char*>(pb), lenB));
    if (ca >= 'A' && ca <= 'Z') ca += 32;
    if (cb >= 'A' && cb <= 'Z') cb += 32;
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

}  // namespace

int CompareTextNoCase(const QString& a, const QString& b) {
  const int c = a.toCaseFolded().compare(b.toCaseFolded());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString RewriteStatement(const QString& statement) {
  QString out;
  out.reserve(statement.size() + 16);
  const int n = statement.size();
  for (int i = 0; i < n;) {
    const QChar c = statement[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
      // Quoted text or a bracketed name: copied unchanged.
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      int j = i + 1;
      while (j < n) {
        if (statement[j] == close) {
          if (close != QLatin1Char(']') && j + 1 < n && statement[j + 1] == close) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      const int end = j < n ? j + 1 : n;
      out += QStringView(statement).mid(i, end - i);
      i = end;
      continue;
    }
    if (c == QLatin1Char('#')) {
      QString replacement;
      int end = 0;
      if (ReadDateLiteral(statement, i, &replacement, &end)) {
        out += replacement;
        i = end;
        continue;
      }
    }
    if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && (i == 0 || (!IsWordChar(statement[i - 1]) && statement[i - 1] != QLatin1Char('.'))) &&
        i + 3 <= n && QStringView(statement).mid(i, 3).compare(QLatin1String("now"), Qt::CaseInsensitive) == 0 &&
        (i + 3 == n || !IsWordChar(statement[i + 3]))) {
      int k = i + 3;
      while (k < n && statement[k].isSpace()) ++k;
      out += QStringView(statement).mid(i, 3);
      if (k >= n || statement[k] != QLatin1Char('(')) out += QLatin1String("()");
      i += 3;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

void RegisterDialect(sqlite3* db) {
  const int flags = SQLITE_UTF8;
  sqlite3_create_function(db, "Now", 0, flags, nullptr, NowFunction, nullptr, nullptr);
  sqlite3_create_function(db, "Format", 2, flags | SQLITE_DETERMINISTIC, nullptr, FormatFunction, nullptr, nullptr);
  sqlite3_create_function(db, "like", 2, flags | SQLITE_DETERMINISTIC, nullptr, LikeFunction, nullptr, nullptr);
  sqlite3_create_function(db, "like", 3, flags | SQLITE_DETERMINISTIC, nullptr, LikeFunction, nullptr, nullptr);
  sqlite3_create_collation(db, "JETTEXT", SQLITE_UTF8, nullptr, CollateText);
}
