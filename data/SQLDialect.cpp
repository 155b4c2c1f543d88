/*
 * Rewrites statement text in one left-to-right scan. Quoted texts and bracketed names pass
 * through, "#...#" date literals become quoted text, and a bare now gains "()". When a list is
 * given, single-quoted texts and dates are moved into numbered parameters instead. RegisterDialect
 * hands the connection to RegisterDialectFunctions.
 */
#include "data/SQLDialect.h"

#include <QDateTime>
#include <QRegularExpression>

#include "data/SQLDialectFunctions.h"
#include "data/SQLUtils.h"

namespace {

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Reads "#...#" starting at pos; on success returns the quoted replacement and sets end.
bool ReadDateLiteral(const QString& sql, int pos, QString* replacement, int* end) {
  // With \G and AnchorAtOffsetMatchOption the match must start at pos. The year has exactly four
  // digits, the other parts one or two. The time may use "." or ":", its seconds are optional, and
  // spaces are allowed inside the hashes.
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
  // An impossible value such as month 13 or hour 25 returns false, and the caller then copies the
  // "#" as an ordinary character.
  if (!date.isValid() || !time.isValid()) return false;
  // Written as the stored form: the date alone at midnight.
  *replacement = time == QTime(0, 0, 0)
                     ? QString::asprintf("'%04d-%02d-%02d'", date.year(), date.month(), date.day())
                     : QString::asprintf("'%04d-%02d-%02d %02d:%02d:%02d'", date.year(), date.month(), date.day(),
                                         time.hour(), time.minute(), time.second());
  *end = m.capturedEnd(0);
  return true;
}


}  // namespace

// Without a list the values stay in the text, but dates still become quoted text.
QString RewriteStatement(const QString& statement) { return RewriteStatement(statement, nullptr); }

QString RewriteStatement(const QString& statement, QStringList* parameters) {
  // A text or date value becomes parameter ?n (the same value the same parameter), so
  // that statements differing only in their values share one prepared statement.
  auto parameter = [parameters](const QString& value) {
    qsizetype at = parameters->indexOf(value);
    if (at < 0) {
      parameters->append(value);
      at = parameters->size() - 1;
    }
    // indexOf counts from zero and parameters from one: the first new value gets ?1, and a value
    // seen before reuses its number.
    return QLatin1Char('?') + QString::number(at + 1);
  };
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
          // A doubled quote inside '...' or "..." stays part of the text; inside [...] a "]"
          // always closes.
          if (close != QLatin1Char(']') && j + 1 < n && statement[j + 1] == close) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // An unclosed quote or bracket runs to the end of the statement and is copied unchanged,
      // never made a parameter.
      const int end = j < n ? j + 1 : n;
      // With a list, "Name='O''Neil' OR Alias='O''Neil'" becomes "Name=?1 OR Alias=?1" with the
      // one parameter O'Neil; double-quoted text and brackets are always copied.
      if (parameters && c == QLatin1Char('\'') && j < n)
        out += parameter(statement.mid(i + 1, j - i - 1).replace(QLatin1String("''"), QLatin1String("'")));
      else
        out += QStringView(statement).mid(i, end - i);
      i = end;
      continue;
    }
    if (c == QLatin1Char('#')) {
      QString replacement;
      int end = 0;
      if (ReadDateLiteral(statement, i, &replacement, &end)) {
        // The parameter takes the stored form without its quotes, so a quoted text equal to it
        // shares the same parameter.
        out += parameters ? parameter(replacement.mid(1, replacement.size() - 2)) : replacement;
        i = end;
        continue;
      }
    }
    // now is matched in any letter case as a whole word that does not follow a word character or
    // "."; "t.Now" and "nowhere" are left alone.
    if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && (i == 0 || (!IsWordChar(statement[i - 1]) && statement[i - 1] != QLatin1Char('.'))) &&
        i + 3 <= n && QStringView(statement).mid(i, 3).compare(QLatin1String("now"), Qt::CaseInsensitive) == 0 &&
        (i + 3 == n || !IsWordChar(statement[i + 3]))) {
      int k = i + 3;
      while (k < n && statement[k].isSpace()) ++k;
      out += QStringView(statement).mid(i, 3);
      // "SELECT Now" becomes "SELECT Now()", while "Now ()" is kept as written, and the original
      // letter case is copied.
      if (k >= n || statement[k] != QLatin1Char('(')) out += QLatin1String("()");
      i += 3;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

void RegisterDialect(sqlite3* db) { RegisterDialectFunctions(db); }
