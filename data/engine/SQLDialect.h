#pragma once
#include <QString>
#include <QStringList>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

// Rewrites the parts of a statement the engine lacks, outside quoted text:
// #yyyy-mm-dd# and #yyyy-mm-dd hh.nn.ss# (or with colons) become quoted texts
// 'yyyy-mm-dd' / 'yyyy-mm-dd hh:nn:ss'; a bare Now becomes Now().
QString RewriteStatement(const QString& statement);
// The same, with every quoted text and date value replaced by a numbered parameter
// ?1, ?2, ... (equal values share one, but in an insert or an update) whose values
// are appended to parameters; the numbers of an insert's or an update's row values
// become parameters as well.
QString RewriteStatement(const QString& statement, QStringList* parameters);

// The rewritten text and its parameter values (the first Count of Values; later
// entries are room kept for the next statement). The numbers written into the rows of
// an insert or an update (before any Where or Select) become parameters too, marked
// in Kinds; conditions keep theirs as written.
struct TRewrittenStatement {
  enum TKind : unsigned char { kText, kInteger, kReal };
  QString Text;
  QStringList Values;
  std::vector<TKind> Kinds;  // of each value: bound as text or as a number
  int Count = 0;
  std::unordered_map<std::u16string_view, int> Numbers;  // of long value lists, kept for its memory
};
// The same into buffers that are used again for every statement (values become
// parameters only when parameters is true).
void RewriteStatement(const QString& statement, TRewrittenStatement* into, bool parameters);

// A statement rewritten as above (values as ?n parameters, or quoted texts) in the
// dialect of a PostgreSQL server: parameters $n, [Name] as "name", Now, Format,
// Unaccent, Instr and group_concat as the functions the server schema installs (or
// has), RowID as the storage order, and "a Like b" as a case-blind ILIKE with no
// escape character, as the program's Like matches. A plain listing of one table
// without an order is read in the order its rows were stored, as from the file.
QString RewriteForServer(const QString& statement);

// Registers on a connection what the statements call: Now(), Format(x, 'yyyy-mm-dd'),
// Format(x, 'yyyy-mm'), a Like that ignores letter case for every alphabet, and the
// collation "JETTEXT" that the schema gives text columns so that "=" ignores case too.
void RegisterDialect(sqlite3* db);

// Text comparison of the engine: letter case ignored, accents kept.
int CompareTextNoCase(const QString& a, const QString& b);
