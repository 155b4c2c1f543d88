// The program's statements in the dialect of a PostgreSQL server.
#include "data/engine/SQLDialect.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The end of quoted text or a quoted name starting at i (doubled quotes inside).
qsizetype SkipQuoted(const QString& s, qsizetype i) {
  const QChar close = s[i] == QLatin1Char('[') ? QLatin1Char(']') : s[i];
  for (++i; i < s.size(); ++i) {
    if (s[i] != close) continue;
    if (close != QLatin1Char(']') && i + 1 < s.size() && s[i + 1] == close) {
      ++i;
      continue;
    }
    return i + 1;
  }
  return s.size();
}

qsizetype SkipBlanks(const QString& s, qsizetype i) {
  while (i < s.size() && s[i].isSpace()) ++i;
  return i;
}

// The end of the parenthesised text starting at i.
qsizetype SkipParentheses(const QString& s, qsizetype i) {
  int depth = 0;
  while (i < s.size()) {
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
      i = SkipQuoted(s, i);
      continue;
    }
    if (c == QLatin1Char('(')) ++depth;
    if (c == QLatin1Char(')') && --depth == 0) return i + 1;
    ++i;
  }
  return i;
}

// The end of a Like's pattern: one operand (a value, a name, a call, a parenthesised
// expression), or several joined with ||.
qsizetype OperandEnd(const QString& s, qsizetype i) {
  for (;;) {
    i = SkipBlanks(s, i);
    while (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) i = SkipBlanks(s, i + 1);
    if (i >= s.size()) return i;
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
      i = SkipQuoted(s, i);
    } else if (c == QLatin1Char('?') || c == QLatin1Char('$') || IsDigit(c)) {
      ++i;
      while (i < s.size() && (IsDigit(s[i]) || s[i] == QLatin1Char('.'))) ++i;
    } else if (c == QLatin1Char('(')) {
      i = SkipParentheses(s, i);
    } else if (IsWordStart(c)) {
      while (i < s.size() && (IsWordChar(s[i]) || s[i] == QLatin1Char('.'))) ++i;
      const qsizetype after = SkipBlanks(s, i);
      if (after < s.size() && s[after] == QLatin1Char('(')) i = SkipParentheses(s, after);
    } else {
      return i;
    }
    const qsizetype next = SkipBlanks(s, i);
    if (next + 1 < s.size() && s[next] == QLatin1Char('|') && s[next + 1] == QLatin1Char('|')) {
      i = next + 2;
      continue;
    }
    return i;
  }
}

// Functions of the program's dialect under the names the server knows them by.
const QHash<QString, QString>& FunctionNames() {
  static const QHash<QString, QString> names = {
      {QStringLiteral("now"), QStringLiteral("vm_now")},
      {QStringLiteral("format"), QStringLiteral("vm_format")},
      {QStringLiteral("unaccent"), QStringLiteral("vm_unaccent")},
      {QStringLiteral("instr"), QStringLiteral("vm_instr")},
      {QStringLiteral("group_concat"), QStringLiteral("string_agg")},
  };
  return names;
}

}  // namespace

namespace {

// "Select ... From Table [Where ...]" with no order, grouping, join or second table:
// the lists the program reads in the order their rows were stored, which a table scan
// of the embedded file gives and the server's does not once rows were changed.
// The tables that number their rows (vm_row): the program's, as the server schema makes them.
const QSet<QString>& NumberedTables() {
  static const QSet<QString> tables = [] {
    QSet<QString> names;
    QFile file(QStringLiteral(":/db/server/schema.sql"));
    if (!file.open(QIODevice::ReadOnly)) return names;
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE \"?(\\w+)\"?"),
                                          QRegularExpression::MultilineOption);
    auto it = table.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext()) names.insert(it.next().captured(1).toLower());
    return names;
  }();
  return tables;
}

bool IsPlainListing(const QString& s) {
  static const QRegularExpression listing(
      QStringLiteral("^\\s*select\\s+(?!distinct\\b).*?\\sfrom\\s+([a-z_][a-z0-9_]*)\\s*(where\\s.*)?$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression excluded(
      QStringLiteral("\\b(order\\s+by|group\\s+by|join|union|limit|count|sum|max|min|avg)\\b|;"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = listing.match(s);
  return match.hasMatch() && NumberedTables().contains(match.captured(1).toLower()) && !excluded.match(s).hasMatch();
}

}  // namespace

QString RewriteForServer(const QString& s) {
  QString out;
  out.reserve(s.size() + 32);
  const qsizetype n = s.size();
  qsizetype pendingEscape = -1;  // where a Like's pattern ends
  qsizetype lastWordAt = -1;     // in out: the last word written, for a "Not" before Like
  QString lastWord;
  for (qsizetype i = 0; i <= n;) {
    if (i == pendingEscape) {
      // The program's Like has no escape character; the server's has one unless told.
      out += QLatin1String(" ESCAPE ''");
      pendingEscape = -1;
    }
    if (i == n) break;
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const qsizetype end = SkipQuoted(s, i);
      out.append(s.constData() + i, end - i);
      i = end;
      continue;
    }
    if (c == QLatin1Char('[')) {
      // A bracketed name: quoted, in the lower case unquoted names are folded to.
      const qsizetype end = SkipQuoted(s, i);
      out += QLatin1Char('"') + s.mid(i + 1, end - i - 2).toLower() + QLatin1Char('"');
      i = end;
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
      const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
      const qsizetype stop = end < 0 ? n : end;
      out.append(s.constData() + i, stop - i);
      i = stop;
      continue;
    }
    if (c == QLatin1Char('?') && i + 1 < n && IsDigit(s[i + 1])) {
      qsizetype j = i + 1;
      while (j < n && IsDigit(s[j])) ++j;
      out += QLatin1Char('$');
      out.append(s.constData() + i + 1, j - i - 1);
      if (j < n && IsWordChar(s[j])) out += QLatin1Char(' ');
      i = j;
      continue;
    }
    if (IsWordStart(c) && (i == 0 || !IsWordChar(s[i - 1]))) {
      qsizetype j = i;
      while (j < n && IsWordChar(s[j])) ++j;
      const QString word = s.mid(i, j - i);
      const QString lower = word.toLower();
      const bool qualified = i > 0 && s[i - 1] == QLatin1Char('.');
      const qsizetype after = SkipBlanks(s, j);
      const bool call = after < n && s[after] == QLatin1Char('(');
      if (lower == QLatin1String("like") && !qualified) {
        // The server refuses Like on the case-blind collation; ILIKE on the plain
        // Unicode collation matches as the program's Like does.
        const QLatin1String collate("COLLATE \"und-x-icu\" ");
        if (lastWord == QLatin1String("not") && lastWordAt >= 0 &&
            QStringView(out).mid(lastWordAt + 3).trimmed().isEmpty()) {
          out.insert(lastWordAt, collate);
        } else {
          if (!out.isEmpty() && !out.back().isSpace()) out += QLatin1Char(' ');
          out += collate;
        }
        out += QLatin1String("ILIKE");
        const qsizetype end = OperandEnd(s, j);
        const qsizetype next = SkipBlanks(s, end);
        if (QStringView(s).mid(next, 6).compare(QLatin1String("escape"), Qt::CaseInsensitive) != 0 ||
            (next + 6 < n && IsWordChar(s[next + 6])))
          pendingEscape = end;
        lastWord.clear();
        lastWordAt = -1;
        i = j;
        continue;
      }
      lastWordAt = out.size();
      lastWord = lower;
      if (call && !qualified) {
        const auto found = FunctionNames().constFind(lower);
        out += found != FunctionNames().constEnd() ? *found : word;
      } else if (!call && !qualified && lower == QLatin1String("rowid")) {
        out += QLatin1String("vm_row");  // the order rows were stored in
      } else {
        out += word;
      }
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  if (IsPlainListing(s)) out += QLatin1String(" Order By vm_row");
  return out;
}
