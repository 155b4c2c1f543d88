// The functions and the collation the program's statements and schema rely on. The
// same source builds into the program and into the loadable extension that lets
// standard SQLite tools read the data file (VELMORA_SQLITE_EXTENSION set).
#include "data/engine/SQLDialectFunctions.h"

#ifdef VELMORA_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- UTF-8 with letter case folded ----

// Decodes the code point at p (advancing it); a malformed byte stands for itself.
char32_t NextCodePoint(const unsigned char*& p, const unsigned char* end) {
  const unsigned char c = *p++;
  if (c < 0x80) return c;
  int more = 0;
  char32_t code = 0;
  if ((c & 0xE0) == 0xC0) {
    more = 1;
    code = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    more = 2;
    code = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    more = 3;
    code = c & 0x07;
  } else {
    return c;
  }
  if (end - p < more) return c;
  for (int i = 0; i < more; ++i) {
    if ((p[i] & 0xC0) != 0x80) return c;
    code = (code << 6) | (p[i] & 0x3F);
  }
  p += more;
  return code;
}

inline char32_t Fold(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return QChar::toCaseFolded(c);
}

void FoldInto(const unsigned char* p, int length, std::vector<char32_t>* out) {
  out->clear();
  const unsigned char* end = p + length;
  while (p < end) out->push_back(Fold(NextCodePoint(p, end)));
}

// ---- Like ----

// A pattern read once per statement: its folded code points, and whether it is the
// common "%text%" (no other wildcard), which is a plain substring search.
struct TLikePattern {
  std::vector<char32_t> Folded;
  char32_t Escape = 0;
  bool HasEscape = false;
  bool Contains = false;
  std::vector<char32_t> Needle;
};

TLikePattern* ReadPattern(sqlite3_value* pattern, sqlite3_value* escape, bool* bad) {
  auto* p = new TLikePattern;
  const auto* text = sqlite3_value_text(pattern);
  FoldInto(text, sqlite3_value_bytes(pattern), &p->Folded);
  if (escape) {
    std::vector<char32_t> e;
    FoldInto(sqlite3_value_text(escape), sqlite3_value_bytes(escape), &e);
    if (e.size() != 1) {
      *bad = true;
      delete p;
      return nullptr;
    }
    p->Escape = e[0];
    p->HasEscape = true;
  }
  const auto& f = p->Folded;
  if (f.size() >= 2 && f.front() == U'%' && f.back() == U'%') {
    bool plain = true;
    for (size_t i = 1; i + 1 < f.size() && plain; ++i)
      plain = f[i] != U'%' && f[i] != U'_' && !(p->HasEscape && f[i] == p->Escape);
    if (plain) {
      p->Contains = true;
      p->Needle.assign(f.begin() + 1, f.end() - 1);
    }
  }
  return p;
}

// Like with "%" and "_" wildcards on folded code points.
bool LikeMatch(const TLikePattern& like, const std::vector<char32_t>& text) {
  const auto& pattern = like.Folded;
  const size_t pn = pattern.size(), tn = text.size();
  size_t p = 0, t = 0, starT = 0;
  ptrdiff_t starP = -1;
  while (t < tn) {
    if (p < pn) {
      const char32_t pc = pattern[p];
      if (like.HasEscape && pc == like.Escape && p + 1 < pn) {
        if (pattern[p + 1] == text[t]) {
          p += 2;
          ++t;
          continue;
        }
      } else if (pc == U'%') {
        starP = static_cast<ptrdiff_t>(p++);
        starT = t;
        continue;
      } else if (pc == U'_' || pc == text[t]) {
        ++p;
        ++t;
        continue;
      }
    }
    if (starP < 0) return false;
    p = static_cast<size_t>(starP) + 1;
    t = ++starT;
  }
  while (p < pn && pattern[p] == U'%') ++p;
  return p == pn;
}

// Case-insensitive search of an ASCII needle in ASCII bytes, without decoding.
bool ContainsAscii(const unsigned char* text, int length, const std::vector<char32_t>& needle) {
  const int n = static_cast<int>(needle.size());
  if (n == 0) return true;
  const unsigned char first = static_cast<unsigned char>(needle[0]);
  for (int i = 0; i + n <= length; ++i) {
    unsigned char c = text[i];
    if (c >= 'A' && c <= 'Z') c += 32;
    if (c != first) continue;
    int k = 1;
    for (; k < n; ++k) {
      unsigned char d = text[i + k];
      if (d >= 'A' && d <= 'Z') d += 32;
      if (d != needle[k]) break;
    }
    if (k == n) return true;
  }
  return false;
}

bool IsAscii(const unsigned char* p, int length) {
  for (int i = 0; i < length; ++i)
    if (p[i] & 0x80) return false;
  return true;
}

void DeletePattern(void* p) { delete static_cast<TLikePattern*>(p); }

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  // like(pattern, text[, escape]): the pattern is usually constant for a statement,
  // so it is folded once and kept with the statement.
  auto* like = static_cast<TLikePattern*>(sqlite3_get_auxdata(ctx, 0));
  if (!like) {
    bool bad = false;
    like = ReadPattern(argv[0], argc == 3 ? argv[2] : nullptr, &bad);
    if (bad) {
      sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      return;
    }
    sqlite3_set_auxdata(ctx, 0, like, DeletePattern);
    like = static_cast<TLikePattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!like) {  // not kept (the pattern is not a constant): read it for this row
      like = ReadPattern(argv[0], argc == 3 ? argv[2] : nullptr, &bad);
      std::unique_ptr<TLikePattern> owner(like);
      std::vector<char32_t> text;
      FoldInto(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), &text);
      sqlite3_result_int(ctx, LikeMatch(*like, text) ? 1 : 0);
      return;
    }
  }
  const auto* text = sqlite3_value_text(argv[1]);
  const int length = sqlite3_value_bytes(argv[1]);
  if (like->Contains) {
    bool asciiNeedle = true;
    for (char32_t c : like->Needle) asciiNeedle = asciiNeedle && c < 0x80;
    if (asciiNeedle && IsAscii(text, length)) {
      sqlite3_result_int(ctx, ContainsAscii(text, length, like->Needle) ? 1 : 0);
      return;
    }
  }
  thread_local std::vector<char32_t> folded;
  FoldInto(text, length, &folded);
  bool match;
  if (like->Contains)
    match = like->Needle.empty() ||
            std::search(folded.begin(), folded.end(), like->Needle.begin(), like->Needle.end()) != folded.end();
  else
    match = LikeMatch(*like, folded);
  sqlite3_result_int(ctx, match ? 1 : 0);
}

// ---- Now and Format ----

void ResultText(sqlite3_context* ctx, const char* text, int length) {
  sqlite3_result_text(ctx, text, length, SQLITE_TRANSIENT);
}

void NowFunction(sqlite3_context* ctx, int, sqlite3_value**) {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  char text[32];
  const int length = t.hour() == 0 && t.minute() == 0 && t.second() == 0
                         ? std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day())
                         : std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(),
                                         d.day(), t.hour(), t.minute(), t.second());
  ResultText(ctx, text, length);
}

struct TStamp {
  int Year, Month, Day, Hour, Minute, Second;
};

bool Digits(const char* p, int n, int* value) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    v = v * 10 + (p[i] - '0');
  }
  *value = v;
  return true;
}

// "yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss", blanks around allowed: the stored forms.
// Read as written, with no time zone involved.
bool ParseStamp(const char* p, int length, TStamp* s) {
  while (length > 0 && (*p == ' ' || *p == '\t')) ++p, --length;
  while (length > 0 && (p[length - 1] == ' ' || p[length - 1] == '\t')) --length;
  if (length != 10 && length != 19) return false;
  if (p[4] != '-' || p[7] != '-') return false;
  if (!Digits(p, 4, &s->Year) || !Digits(p + 5, 2, &s->Month) || !Digits(p + 8, 2, &s->Day)) return false;
  if (!QDate::isValid(s->Year, s->Month, s->Day)) return false;
  s->Hour = s->Minute = s->Second = 0;
  if (length == 19) {
    if (p[10] != ' ' || p[13] != ':' || p[16] != ':') return false;
    if (!Digits(p + 11, 2, &s->Hour) || !Digits(p + 14, 2, &s->Minute) || !Digits(p + 17, 2, &s->Second))
      return false;
    if (s->Hour > 23 || s->Minute > 59 || s->Second > 59) return false;
  }
  return true;
}

void AppendNumber(std::string* out, int value, int width) {
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%0*d", width, value);
  out->append(text, static_cast<size_t>(n));
}

// Format(value, pattern) for date-times with the date/time letters the statements
// use: yyyy, yy, mm (month; minutes after hh), dd, hh, nn, ss. A value that is not a
// date-time comes back as it is.
void FormatFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto* source = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const int sourceLength = sqlite3_value_bytes(argv[0]);
  TStamp s;
  if (!ParseStamp(source, sourceLength, &s)) {
    ResultText(ctx, source, sourceLength);
    return;
  }
  const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  const int n = sqlite3_value_bytes(argv[1]);
  // The reports group by day and by month: those patterns are the start of the stored
  // text itself, which the strict reading above has checked.
  if (n == 10 || n == 7) {
    const bool day = n == 10 && sqlite3_strnicmp(pattern, "yyyy-mm-dd", 10) == 0;
    const bool month = n == 7 && sqlite3_strnicmp(pattern, "yyyy-mm", 7) == 0;
    if (day || month) {
      while (*source == ' ' || *source == '\t') ++source;
      ResultText(ctx, source, n);
      return;
    }
  }
  auto take = [&](int& i, const char* token) {
    const int k = static_cast<int>(std::strlen(token));
    if (i + k > n) return false;
    for (int j = 0; j < k; ++j)
      if ((pattern[i + j] | 0x20) != token[j]) return false;
    i += k;
    return true;
  };
  std::string out;
  out.reserve(static_cast<size_t>(n) + 4);
  bool afterHour = false;
  for (int i = 0; i < n;) {
    if (take(i, "yyyy")) AppendNumber(&out, s.Year, 4);
    else if (take(i, "yy")) AppendNumber(&out, s.Year % 100, 2);
    else if (take(i, "mm")) AppendNumber(&out, afterHour ? s.Minute : s.Month, 2);
    else if (take(i, "dd")) AppendNumber(&out, s.Day, 2);
    else if (take(i, "hh")) { AppendNumber(&out, s.Hour, 2); afterHour = true; }
    else if (take(i, "nn")) AppendNumber(&out, s.Minute, 2);
    else if (take(i, "ss")) AppendNumber(&out, s.Second, 2);
    else {
      const char c = pattern[i++];
      out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
  }
  ResultText(ctx, out.data(), static_cast<int>(out.size()));
}

// ---- Unaccent ----

// The letters that carry their mark inside them rather than as a separate one, so that
// decomposing leaves them whole; each is read as the plain letters a clerk types.
QString PlainLetters(char32_t c) {
  switch (c) {
    case U'ß': return QStringLiteral("ss");
    case U'æ': return QStringLiteral("ae");
    case U'œ': return QStringLiteral("oe");
    case U'ø': return QStringLiteral("o");
    case U'ł': return QStringLiteral("l");
    case U'đ': return QStringLiteral("d");
    case U'ð': return QStringLiteral("d");
    case U'þ': return QStringLiteral("th");
    case U'ı': return QStringLiteral("i");
    default: return QString();
  }
}

// Unaccent(x): x with letter case folded and accents dropped ("Núñez" gives "nunez"),
// so that a search typed without accents finds the accented names. Null stays null.
void UnaccentFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto* text = sqlite3_value_text(argv[0]);
  const int length = sqlite3_value_bytes(argv[0]);
  if (IsAscii(text, length)) {
    std::string out(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    ResultText(ctx, out.data(), static_cast<int>(out.size()));
    return;
  }
  const QString decomposed = QString::fromUtf8(reinterpret_cast<const char*>(text), length)
                                 .toCaseFolded()
                                 .normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(decomposed.size());
  for (const char32_t c : decomposed.toUcs4()) {
    if (QChar::category(c) == QChar::Mark_NonSpacing) continue;
    const QString plain = PlainLetters(c);
    if (!plain.isEmpty())
      out += plain;
    else
      out += QString::fromUcs4(&c, 1);
  }
  const QByteArray utf8 = out.toUtf8();
  ResultText(ctx, utf8.constData(), static_cast<int>(utf8.size()));
}

// ---- the JETTEXT collation ----

int CompareFolded(const QString& a, const QString& b) {
  const int c = a.toCaseFolded().compare(b.toCaseFolded());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CollateText(void*, int lenA, const void* a, int lenB, const void* b) {
  const auto* pa = static_cast<const unsigned char*>(a);
  const auto* pb = static_cast<const unsigned char*>(b);
  const int n = lenA < lenB ? lenA : lenB;
  // ASCII fast path; fall back to full case folding at the first non-ASCII byte.
  for (int i = 0; i < n; ++i) {
    unsigned char ca = pa[i], cb = pb[i];
    if ((ca | cb) & 0x80)
      return CompareFolded(QString::fromUtf8(reinterpret_cast<const char*>(pa), lenA),
                           QString::fromUtf8(reinterpret_cast<const char*>(pb), lenB));
    if (ca >= 'A' && ca <= 'Z') ca += 32;
    if (cb >= 'A' && cb <= 'Z') cb += 32;
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

}  // namespace

int CompareTextNoCase(const QString& a, const QString& b) { return CompareFolded(a, b); }

int RegisterDialectFunctions(sqlite3* db) {
  const int flags = SQLITE_UTF8;
  const int pure = flags | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int rc = sqlite3_create_function(db, "Now", 0, flags, nullptr, NowFunction, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "Format", 2, pure, nullptr, FormatFunction, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "like", 2, pure, nullptr, LikeFunction, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "like", 3, pure, nullptr, LikeFunction, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(db, "Unaccent", 1, pure, nullptr, UnaccentFunction, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_create_collation(db, "JETTEXT", SQLITE_UTF8, nullptr, CollateText);
  return rc;
}
