#include "data/engine/SQLDialect.h"

#include <QDate>
#include <QHash>
#include <QTime>

#include "data/engine/SQLDialectFunctions.h"
#include "data/SQLUtils.h"

namespace {

inline bool IsWordChar(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
  return c.isLetterOrNumber();
}

// The word is the keyword (given in lower case), letter case ignored.
bool IsKeyword(QStringView word, QLatin1StringView keyword) {
  return word.size() == keyword.size() && word.compare(keyword, Qt::CaseInsensitive) == 0;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// Reads a number of min to max digits at p.
bool ReadNumber(const QChar* text, int n, int* p, int min, int max, int* value) {
  int v = 0, k = 0;
  while (*p < n && k < max && IsDigit(text[*p])) v = v * 10 + (text[(*p)++].unicode() - '0'), ++k;
  *value = v;
  return k >= min;
}

// Reads "#yyyy-m-d#" or "#yyyy-m-d h.n[.s]#" (points or colons) starting at pos; on
// success gives the value in its stored form (the date alone at midnight) and sets end.
bool ReadDateLiteral(const QString& sql, int pos, char16_t (&out)[19], int* length, int* end) {
  const QChar* t = sql.constData();
  const int n = static_cast<int>(sql.size());
  int p = pos + 1;
  auto blanks = [&] {
    while (p < n && IsBlank(t[p])) ++p;
  };
  blanks();
  int y, m, d, h = 0, i = 0, s = 0;
  if (!ReadNumber(t, n, &p, 4, 4, &y) || p >= n || t[p++] != QLatin1Char('-')) return false;
  if (!ReadNumber(t, n, &p, 1, 2, &m) || p >= n || t[p++] != QLatin1Char('-')) return false;
  if (!ReadNumber(t, n, &p, 1, 2, &d)) return false;
  const int afterDate = p;
  blanks();
  if (p > afterDate && p < n && IsDigit(t[p])) {
    auto separator = [&] { return p < n && (t[p] == QLatin1Char('.') || t[p] == QLatin1Char(':')) && (++p, true); };
    if (!ReadNumber(t, n, &p, 1, 2, &h) || !separator() || !ReadNumber(t, n, &p, 1, 2, &i)) return false;
    if (p < n && (t[p] == QLatin1Char('.') || t[p] == QLatin1Char(':'))) {
      ++p;
      if (!ReadNumber(t, n, &p, 1, 2, &s)) return false;
    }
    blanks();
  }
  if (p >= n || t[p] != QLatin1Char('#')) return false;
  if (!QDate::isValid(y, m, d) || !QTime::isValid(h, i, s)) return false;
  // The stored form: "yyyy-mm-dd", followed by " hh:nn:ss" unless it is midnight.
  const bool midnight = h == 0 && i == 0 && s == 0;
  auto put = [&out](int at, int v, int width) {
    for (int k = width - 1; k >= 0; --k, v /= 10) out[at + k] = static_cast<char16_t>(u'0' + v % 10);
  };
  put(0, y, 4), out[4] = u'-', put(5, m, 2), out[7] = u'-', put(8, d, 2);
  if (!midnight) out[10] = u' ', put(11, h, 2), out[13] = u':', put(14, i, 2), out[16] = u':', put(17, s, 2);
  *length = midnight ? 10 : 19;
  *end = p + 1;
  return true;
}

}  // namespace

QString RewriteStatement(const QString& statement) {
  TRewrittenStatement rewritten;
  RewriteStatement(statement, &rewritten, false);
  return rewritten.Text;
}

QString RewriteStatement(const QString& statement, QStringList* parameters) {
  TRewrittenStatement rewritten;
  RewriteStatement(statement, &rewritten, true);
  for (int k = 0; k < rewritten.Count; ++k) parameters->append(rewritten.Values[k]);
  return rewritten.Text;
}

void RewriteStatement(const QString& statement, TRewrittenStatement* into, bool parameters) {
  // The buffers of into keep their memory from one statement to the next: resize(0)
  // keeps a string's capacity, clear() would give it back.
  QString& out = into->Text;
  QStringList& values = into->Values;
  int& count = into->Count;
  out.resize(0);
  count = 0;
  // A text or date value becomes parameter ?n (the same value the same parameter), so
  // that statements differing only in their values share one prepared statement.
  // The map is used once there are many values (long Or lists): one look-up that
  // also inserts.
  auto& numbers = into->Numbers;
  numbers.clear();
  auto view = [&values](int k) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(values[k].constData()), values[k].size());
  };
  // The value's slot is filled first; a value seen before gives its number back.
  bool sawWord = false;  // the statement's first word decides whether numbers become parameters
  bool rowNumbers = false;
  bool saving = false;  // an insert or an update
  auto& kinds = into->Kinds;
  auto setKind = [&kinds, &count](TRewrittenStatement::TKind kind) {
    if (kinds.size() <= static_cast<size_t>(count)) kinds.resize(static_cast<size_t>(count) + 1);
    kinds[static_cast<size_t>(count)] = kind;
  };
  auto parameter = [&]() {
    setKind(TRewrittenStatement::kText);
    // A save's values each keep a place of their own: which of them happen to be equal
    // (two empty texts) must not give the same save another shape to prepare.
    if (saving) return ++count;
    const QString& value = values[count];
    if (count < 16) {
      for (int k = 0; k < count; ++k)
        if (kinds[static_cast<size_t>(k)] == TRewrittenStatement::kText && values[k] == value) return k + 1;
      return ++count;
    }
    if (numbers.empty())
      for (int k = 0; k < count; ++k)
        if (kinds[static_cast<size_t>(k)] == TRewrittenStatement::kText) numbers.try_emplace(view(k), k + 1);
    const auto [found, added] = numbers.try_emplace(view(count), count + 1);
    if (added) ++count;
    return found->second;
  };
  // Numbers each take a parameter of their own: "1" and '1' are different values.
  auto numberParameter = [&](bool real) {
    setKind(real ? TRewrittenStatement::kReal : TRewrittenStatement::kInteger);
    return ++count;
  };
  auto slot = [&]() -> QString& {
    if (values.size() <= count) values.resize(count + 1);
    QString& value = values[count];
    value.resize(0);
    return value;
  };
  // "?n" written in place: this runs for every value of every statement.
  auto putParameter = [&out](int number) {
    char16_t digits[12];
    int k = 12;
    do digits[--k] = static_cast<char16_t>(u'0' + number % 10), number /= 10;
    while (number > 0);
    digits[--k] = u'?';
    out.append(reinterpret_cast<const QChar*>(digits + k), 12 - k);
  };
  const QChar* text = statement.constData();
  const int n = static_cast<int>(statement.size());
  out.reserve(n + 16);
  int copied = 0;  // text before this position is in out already
  auto flush = [&](int upTo) {
    if (upTo > copied) out.append(text + copied, upTo - copied);
    copied = upTo;
  };
  for (int i = 0; i < n;) {
    const QChar c = text[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
      // Quoted text or a bracketed name: kept as it is (a text value may become a parameter).
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      int j = i + 1;
      bool doubled = false;
      while (j < n) {
        if (text[j] == close) {
          if (close != QLatin1Char(']') && j + 1 < n && text[j + 1] == close) {
            doubled = true;
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      const int end = j < n ? j + 1 : n;
      if (parameters && c == QLatin1Char('\'') && j < n) {
        flush(i);
        QString& value = slot();
        value.append(text + i + 1, j - i - 1);
        if (doubled) value.replace(QLatin1String("''"), QLatin1String("'"));
        putParameter(parameter());
        copied = end;
      }
      i = end;
      continue;
    }
    if (c == QLatin1Char('#')) {
      char16_t date[19];
      int length = 0;
      int end = 0;
      if (ReadDateLiteral(statement, i, date, &length, &end)) {
        flush(i);
        const auto* chars = reinterpret_cast<const QChar*>(date);
        if (parameters) {
          slot().append(chars, length);
          putParameter(parameter());
        } else {
          out += QLatin1Char('\'');
          out.append(chars, length);
          out += QLatin1Char('\'');
        }
        copied = i = end;
        continue;
      }
    }
    if (IsWordChar(c) && !IsDigit(c)) {
      // A whole word at once, so that the digits of a name are never read as a number.
      int j = i + 1;
      while (j < n && IsWordChar(text[j])) ++j;
      const QStringView word(text + i, j - i);
      const bool qualified = i > 0 && text[i - 1] == QLatin1Char('.');
      if (!sawWord) {
        sawWord = true;
        saving = IsKeyword(word, QLatin1StringView("insert")) || IsKeyword(word, QLatin1StringView("update"));
        rowNumbers = parameters && saving;
      } else if (rowNumbers && (IsKeyword(word, QLatin1StringView("where")) || IsKeyword(word, QLatin1StringView("select")))) {
        // A condition stays as written: a partial index is chosen only for a condition
        // it can see, such as "IsDelete = 0".
        rowNumbers = false;
      }
      if (!qualified && IsKeyword(word, QLatin1StringView("now"))) {
        int k = j;
        while (k < n && text[k].isSpace()) ++k;
        if (k >= n || text[k] != QLatin1Char('(')) {
          flush(j);
          out += QLatin1String("()");
        }
      }
      i = j;
      continue;
    }
    if (rowNumbers && IsDigit(c) &&
        (i == 0 || (text[i - 1] != QLatin1Char('.') && text[i - 1] != QLatin1Char('?') &&
                    text[i - 1] != QLatin1Char(':') && text[i - 1] != QLatin1Char('@') && text[i - 1] != QLatin1Char('$')))) {
      // A number written into a row (the values of an insert, the assignments of an
      // update) becomes a parameter too: saves differ mostly in their numbers, and one
      // prepared statement then serves them all.
      int j = i;
      while (j < n && IsDigit(text[j])) ++j;
      bool real = false;
      if (j + 1 < n && text[j] == QLatin1Char('.') && IsDigit(text[j + 1])) {
        real = true;
        for (++j; j < n && IsDigit(text[j]);) ++j;
      }
      if (j < n && (text[j] == QLatin1Char('e') || text[j] == QLatin1Char('E'))) {
        int k = j + 1;
        if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-'))) ++k;
        if (k < n && IsDigit(text[k])) {
          real = true;
          for (j = k; j < n && IsDigit(text[j]);) ++j;
        }
      }
      if (j < n && (IsWordChar(text[j]) || text[j] == QLatin1Char('.'))) {
        i = j;  // not a plain number (0x1F, 1.2.3): as written
        continue;
      }
      const QStringView digits(text + i, j - i);
      bool fits = true;
      if (!real) (void)digits.toLongLong(&fits);
      if (fits) {
        flush(i);
        slot().append(digits);
        putParameter(numberParameter(real));
        copied = j;
      }
      i = j;
      continue;
    }
    ++i;
  }
  flush(n);
}

void RegisterDialect(sqlite3* db) { RegisterDialectFunctions(db); }
