/*
 * Copies the hotel's tables from a source connection, a database file or a server, into a new
 * database file or into a server database. The table list, columns, column kinds and keys come
 * from parsing the schema script, and the unique rules from the unique index statements. Before
 * anything is written, the source is searched inside a read snapshot for rows without their key
 * and for keys held twice; any such row stops the copy. The rows then stream through a sink, as
 * multi-row INSERT statements for a file or as COPY text for a server. The indexes are built after
 * the rows, and row counts and numeric sums are compared before the target is committed and put in
 * place.
 */
#include "data/HotelCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "data/DatabaseSetup.h"
#include "data/DeskPresenceUtils.h"
#include "data/IniFile.h"
#include "data/engine/MainDM.h"
#include "data/PrivateFileUtils.h"
#include "data/engine/ServerEngine.h"

namespace {

// A name as the program's statements write it: reserved words in brackets.
QString SqlName(const QString& name, bool bracketed) {
  return bracketed ? QLatin1Char('[') + name + QLatin1Char(']') : name;
}

// Names that Name writes in brackets; the comparison ignores letter case, so "value" is bracketed
// too.
const QStringList& ReservedNames() {
  static const QStringList names = {QStringLiteral("Right"), QStringLiteral("Section"), QStringLiteral("Value"),
                                    QStringLiteral("Password")};
  return names;
}

// Example: "Value" becomes "[Value]" and "GuestName" stays "GuestName"; the brackets wrap the name
// as it was given.
QString Name(const QString& name) { return SqlName(name, ReservedNames().contains(name, Qt::CaseInsensitive)); }

// Example: {"ID", "Password"} gives "ID, [Password]".
QString NameList(const QStringList& names) {
  QStringList written;
  for (const QString& name : names) written << Name(name);
  return written.join(QStringLiteral(", "));
}

// Reads each table from the schema script: its name, its columns with a kind, and its key, from a
// table-level PRIMARY KEY line or a column line that contains PRIMARY KEY. The result keeps the
// script's order, which CopyRows follows.
QList<TCopyTable> ParseSchema(const QString& script) {
  QList<TCopyTable> tables;
  // The lazy body match ends at the first newline followed by ");", so a table's closing
  // parenthesis must stand at the start of its own line for the table to be read whole.
  static const QRegularExpression tablePattern(QStringLiteral("CREATE TABLE\\s+\\[?(\\w+)\\]?\\s*\\((.*?)\\n\\);"),
                                               QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression keyPattern(QStringLiteral("^PRIMARY KEY\\s*\\(([^)]*)\\)"));
  for (auto match = tablePattern.globalMatch(script); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    TCopyTable table;
    table.Name = m.captured(1);
    for (QString line : m.captured(2).split(QLatin1Char('\n'))) {
      line = line.trimmed();
      if (line.endsWith(QLatin1Char(','))) line.chop(1);
      // A trailing comma is dropped first, so a line that was only "," is skipped here as empty.
      if (line.isEmpty() || line.startsWith(QLatin1String("--"))) continue;
      const QRegularExpressionMatch key = keyPattern.match(line);
      if (key.hasMatch()) {
        // Example: "PRIMARY KEY (RoomID, Day)" adds RoomID and Day to the key, trimmed.
        for (const QString& column : key.captured(1).split(QLatin1Char(','))) table.Key << column.trimmed();
        continue;
      }
      const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      // A line with a single word has no type and is not taken as a column.
      if (words.size() < 2) continue;
      TCopyColumn column;
      column.Name = words[0];
      column.Name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
      const QString type = words[1].toUpper();
      // The type is compared upper-cased: INTEGER, DOUBLE and DATETEXT map to their kinds, and any
      // other type, such as TEXT, maps to Text. Example: "[Value] TEXT" gives a column named Value
      // of kind Text.
      column.Type = type == QLatin1String("INTEGER")    ? TCopyColumn::Integer
                    : type == QLatin1String("DOUBLE")   ? TCopyColumn::Number
                    : type == QLatin1String("DATETEXT") ? TCopyColumn::Date
                                                        : TCopyColumn::Text;
      if (line.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive)) table.Key << column.Name;
      table.Columns << column;
    }
    tables << table;
  }
  return tables;
}

// "CREATE UNIQUE INDEX IF NOT EXISTS name ON table (columns) [WHERE condition];".
struct TUniqueRule {
  QString Name, Table, Condition;
  QStringList Columns;
};

// Parses each unique index statement into a rule. A statement the pattern does not match is
// skipped without notice, and the condition is empty when there is no WHERE clause. Example: "...
// EXISTS ux_a ON T ([Code], Room) WHERE Code <> '';" gives name ux_a, table T, columns {Code,
// Room} and condition "Code <> ''".
QList<TUniqueRule> UniqueRules() {
  static const QRegularExpression pattern(
      QStringLiteral("EXISTS\\s+(\\w+)\\s+ON\\s+(\\w+)\\s*\\(([^)]*)\\)\\s*(?:WHERE\\s+(.*?))?\\s*;?\\s*$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  QList<TUniqueRule> rules;
  for (const QString& statement : UniqueIndexStatements()) {
    const QRegularExpressionMatch match = pattern.match(statement);
    if (!match.hasMatch()) continue;
    TUniqueRule rule{match.captured(1), match.captured(2), match.captured(4).trimmed(), {}};
    for (QString column : match.captured(3).split(QLatin1Char(','))) {
      column = column.trimmed();
      column.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
      rule.Columns << column;
    }
    rules << rule;
  }
  return rules;
}

// What else names a row of a table to a reader, beside its ID and the rule's key.
QStringList TellingColumns(const QString& table) {
  if (table == QLatin1String("RoomOccupation")) return {QStringLiteral("ReservationID"), QStringLiteral("GuestName")};
  if (table == QLatin1String("Reservation"))
    return {QStringLiteral("GuestName"), QStringLiteral("CheckInDate"), QStringLiteral("Status")};
  if (table == QLatin1String("Staff")) return {QStringLiteral("Code")};
  if (table == QLatin1String("SysConfig")) return {QStringLiteral("Value")};
  if (table == QLatin1String("BillNo")) return {QStringLiteral("BillSN")};
  // Tables not listed here show only the ID and the rule's key columns.
  return {};
}

// NULL is written as a word, so a null key can be told apart from an empty text.
QString Shown(const TField& field) { return field.IsNull() ? QStringLiteral("NULL") : field.AsString(); }

// Caps the lines for one rule (and for keyless rows, and for server refusals); the rest are
// counted in one closing line.
constexpr int kConflictLinesPerRule = 100;

// Selects ID, the key columns and the telling columns of every row whose key is held more than
// once among the rows meeting the rule's condition. The condition filters both the outer rows and
// the grouped subquery. The rows are ordered by key and then by ID, so the rows of one key arrive
// together and are grouped below. Example without a condition: "Select ID, Code, Code From Staff
// Where (Code) In (Select Code From Staff  Group By Code Having Count(*) > 1) Order By Code, ID".
void AddUniqueConflicts(TConnection* source, const TUniqueRule& rule, QStringList* lines) {
  const QString where = rule.Condition.isEmpty() ? QString() : QStringLiteral("Where ") + rule.Condition;
  const QString keys = NameList(rule.Columns);
  const QStringList telling = TellingColumns(rule.Table);
  TQuery query(source);
  query.SetSQL(QStringLiteral("Select ID, %1%2 From %3 Where %4(%1) In (Select %1 From %3 %5 Group By %1 "
                              "Having Count(*) > 1) Order By %1, ID")
                   .arg(keys, telling.isEmpty() ? QString() : QStringLiteral(", ") + NameList(telling), rule.Table,
                        rule.Condition.isEmpty() ? QString() : QStringLiteral("(") + rule.Condition + QStringLiteral(") And "),
                        where));
  query.Open();
  QString currentKey;
  QStringList rows;
  int keysFound = 0;
  // Writes one line for the group of rows just ended. keysFound counts every group, but only the
  // first 100 groups get a line.
  const auto flush = [&] {
    if (rows.isEmpty()) return;
    if (++keysFound <= kConflictLinesPerRule)
      *lines << QStringLiteral("%1: %2 is held by %3 rows (rule %4): %5")
                    .arg(rule.Table, currentKey, QString::number(rows.size()), rule.Name,
                         rows.join(QStringLiteral(", ")));
    rows.clear();
  };
  // The key is built as text, such as "Code ab, Room 12". A row whose key differs from the current
  // one closes the previous group.
  for (query.First(); !query.Eof(); query.Next()) {
    QStringList keyParts;
    for (int c = 0; c < rule.Columns.size(); ++c)
      keyParts << rule.Columns[c] + QLatin1Char(' ') + Shown(query.Fields(1 + c));
    const QString key = keyParts.join(QStringLiteral(", "));
    // Keys equal under the engine's rule may differ in letter case.
    if (rows.isEmpty() || key.compare(currentKey, Qt::CaseInsensitive) != 0) {
      flush();
      currentKey = key;
    }
    QStringList about;
    for (int t = 0; t < telling.size(); ++t)
      about << telling[t] + QLatin1Char(' ') + Shown(query.Fields(1 + int(rule.Columns.size()) + t));
    rows << QStringLiteral("ID ") + Shown(query.Fields(0)) +
                (about.isEmpty() ? QString() : QStringLiteral(" (") + about.join(QStringLiteral(", ")) + QLatin1Char(')'));
  }
  // The last group has no following row to close it.
  flush();
  // Example: 130 keys held twice give 100 lines and then "and 30 more keys held twice".
  if (keysFound > kConflictLinesPerRule)
    *lines << QStringLiteral("%1: and %2 more keys held twice (rule %3)")
                  .arg(rule.Table)
                  .arg(keysFound - kConflictLinesPerRule)
                  .arg(rule.Name);
}

// Lists the rows where any key column is NULL. A table with no key is skipped. Each line shows up
// to four non-null fields of the row, and rows past the hundredth are only counted.
void AddKeylessRows(TConnection* source, const TCopyTable& table, QStringList* lines) {
  if (table.Key.isEmpty()) return;
  QStringList conditions;
  for (const QString& column : table.Key) conditions << Name(column) + QStringLiteral(" Is Null");
  TQuery query(source);
  query.SetSQL(QStringLiteral("Select * From %1 Where %2").arg(Name(table.Name), conditions.join(QStringLiteral(" Or "))));
  query.Open();
  int found = 0;
  for (query.First(); !query.Eof(); query.Next()) {
    if (++found > kConflictLinesPerRule) continue;
    QStringList values;
    for (int c = 0; c < query.FieldCount() && values.size() < 4; ++c)
      if (!query.Fields(c).IsNull()) values << query.FieldName(c) + QLatin1Char(' ') + query.Fields(c).AsString();
    *lines << QStringLiteral("%1: a row without its key (%2): %3")
                  .arg(table.Name, table.Key.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
  }
  if (found > kConflictLinesPerRule)
    *lines << QStringLiteral("%1: and %2 more rows without their key").arg(table.Name).arg(found - kConflictLinesPerRule);
}

// The source is read as it stood at one moment, even while desks write.
class TReadSnapshot {
 public:
  // For a file it opens a transaction on the source connection, and the later reads run inside it.
  // For a server it begins a repeatable-read, read-only transaction and raises EDatabaseError with
  // the server's message when that fails.
  explicit TReadSnapshot(TConnection* connection) : FConnection(connection) {
    if (!FConnection->IsServer()) {
      FConnection->ExecScript(QStringLiteral("BEGIN"));
      return;
    }
    // Reads only, so that no desk waits for the copy; one snapshot for all of them.
    PGresult* result = PQexec(FConnection->ServerHandle(), "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    const bool begun = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    if (!begun) throw EDatabaseError(message);
  }
  // Ends the transaction by rolling back, since only reads were made. On a server this happens
  // only when the connection is not idle.
  ~TReadSnapshot() {
    if (FConnection->IsServer()) {
      if (PGconn* conn = FConnection->ServerHandle(); conn && PQtransactionStatus(conn) != PQTRANS_IDLE)
        PQclear(PQexec(conn, "ROLLBACK"));
      return;
    }
    try {
      FConnection->ExecScript(QStringLiteral("ROLLBACK"));
    } catch (const EDatabaseError&) {
      // Only reads were made: nothing is lost when the end cannot be said.
    }
  }
  // Copying is deleted so that exactly one object ends the transaction it began.
  TReadSnapshot(const TReadSnapshot&) = delete;
  TReadSnapshot& operator=(const TReadSnapshot&) = delete;

 private:
  TConnection* FConnection;
};

// How a value read from the source is written: as the program reads it.
enum class TValueKind { Null, Text, Number };

// Tells how a field is written and points bytes at its text. Stored text bytes are taken as they
// are. Otherwise the field's text is appended into scratch, where an empty result counts as an
// empty Text and a non-empty one as a Number, for example 12.5 read as "12.5". bytes may point
// into scratch, so it is valid only until the next call with the same scratch.
TValueKind ReadValue(const TField& field, QByteArray* scratch, QByteArrayView* bytes) {
  if (field.IsNull()) return TValueKind::Null;
  *bytes = field.StoredTextBytes();  // a midnight's time kept as written
  if (!bytes->isEmpty()) return TValueKind::Text;
  scratch->resize(0);
  field.AppendText(scratch);
  *bytes = QByteArrayView(*scratch);
  return scratch->isEmpty() ? TValueKind::Text : TValueKind::Number;
}

// Where the rows go; each engine writes them its own fastest way.
class TRowSink {
 public:
  // CopyRows calls BeginTable once per table, then Row for each source row, then EndTable.
  virtual ~TRowSink() = default;
  virtual void BeginTable(const TCopyTable& table, const QList<TCopyColumn>& columns) = 0;
  virtual void Row(const TQuery& query) = 0;
  virtual void EndTable() = 0;
};

// A database file: statements of many rows each, run without the dialect rewrite.
class TFileSink : public TRowSink {
 public:
  // The extra 64 KiB lets the row that crosses the 1 MiB piece fit in most cases without growing
  // the buffer.
  explicit TFileSink(TConnection* target) : FTarget(target) { FBuffer.reserve(kPiece + (1 << 16)); }
  void BeginTable(const TCopyTable& table, const QList<TCopyColumn>& columns) override {
    QStringList names;
    for (const TCopyColumn& column : columns) names << column.Name;
    // The head is built once per table and repeated at the start of each statement.
    FHead = QStringLiteral("INSERT INTO %1 (%2) VALUES\n").arg(Name(table.Name), NameList(names)).toUtf8();
    FColumns = int(columns.size());
    FRows = 0;
  }
  void Row(const TQuery& query) override {
    // Example: two rows give "INSERT INTO T (ID, Name) VALUES\n(1,'a'),\n(2,'b');\n" once Flush
    // adds the end.
    FBuffer.append(FRows++ == 0 ? QByteArrayView(FHead) : QByteArrayView(",\n"));
    FBuffer.append('(');
    QByteArrayView bytes;
    for (int c = 0; c < FColumns; ++c) {
      if (c) FBuffer.append(',');
      switch (ReadValue(query.Fields(c), &FScratch, &bytes)) {
        case TValueKind::Null:
          FBuffer.append("NULL");
          break;
        case TValueKind::Number:
          FBuffer.append(bytes);
          break;
        // Text is quoted, and each single quote is doubled: O'Neil becomes 'O''Neil'.
        case TValueKind::Text:
          FBuffer.append('\'');
          for (const char ch : bytes) {
            if (ch == '\'') FBuffer.append('\'');
            FBuffer.append(ch);
          }
          FBuffer.append('\'');
          break;
      }
    }
    FBuffer.append(')');
    // Once a statement reaches 1 MiB it is run. FRows goes back to 0, so the next row starts a new
    // statement with the head.
    if (FBuffer.size() >= kPiece) Flush();
  }
  void EndTable() override { Flush(); }

 private:
  static constexpr qsizetype kPiece = 1 << 20;
  void Flush() {
    // An empty table leaves no statement to run.
    if (FRows == 0) return;
    FBuffer.append(";\n");
    FTarget->ExecScript(QString::fromUtf8(FBuffer));
    FBuffer.resize(0);
    FRows = 0;
  }
  TConnection* FTarget;
  QByteArray FHead, FBuffer, FScratch;
  int FColumns = 0;
  int FRows = 0;
};

// The source's columns of a table (an older file may lack newer ones, which then get
// the target's default).
QList<TCopyColumn> SourceColumns(TConnection* source, const TCopyTable& table) {
  TQuery query(source);
  query.SetSQL(QStringLiteral("Select * From %1 Where 1 = 0").arg(Name(table.Name)));
  query.Open();
  QStringList present;
  for (int c = 0; c < query.FieldCount(); ++c) present << query.FieldName(c);
  QList<TCopyColumn> columns;
  for (const TCopyColumn& column : table.Columns)
    if (present.contains(column.Name, Qt::CaseInsensitive)) columns << column;
  return columns;
}

// For each table in schema order, selects the kept columns in that order, so the sinks read field
// c as column c. It counts the rows and sums every Number column; money holds those columns'
// positions, parallel to SourceSums. It reports progress once per table.
void CopyRows(TConnection* source, TRowSink* sink, TCopyReport* report, const TCopyProgress& progress) {
  for (const TCopyTable& table : CopyTables()) {
    const QList<TCopyColumn> columns = SourceColumns(source, table);
    QStringList names;
    TCopyFigures figures;
    figures.Table = table.Name;
    QList<int> money;
    for (int c = 0; c < columns.size(); ++c) {
      names << columns[c].Name;
      if (columns[c].Type == TCopyColumn::Number) {
        money << c;
        figures.SourceSums << qMakePair(columns[c].Name, 0.0);
      }
    }
    TQuery query(source);
    query.SetSQL(QStringLiteral("Select %1 From %2").arg(NameList(names), Name(table.Name)));
    query.Open();
    sink->BeginTable(table, columns);
    for (query.First(); !query.Eof(); query.Next()) {
      sink->Row(query);
      ++figures.SourceRows;
      for (int m = 0; m < money.size(); ++m) figures.SourceSums[m].second += query.Fields(money[m]).AsFloat();
    }
    sink->EndTable();
    report->Rows += figures.SourceRows;
    report->Tables << figures;
    if (progress) progress(QStringLiteral("%1: %2 rows").arg(table.Name).arg(figures.SourceRows));
  }
}

// Reads the target's rows and sums of every table copied; false when any differs.
bool VerifyTarget(TConnection* target, TCopyReport* report) {
  // Checks each table with one query of Count(*) and the sums of the same Number columns. Once a
  // table differs, Matches is not called for later tables, but their target figures are still read
  // for Mismatches.
  bool same = true;
  for (TCopyFigures& figures : report->Tables) {
    QStringList sums;
    for (const auto& sum : figures.SourceSums) sums << QStringLiteral(", Sum(%1)").arg(Name(sum.first));
    TQuery query(target);
    query.SetSQL(QStringLiteral("Select Count(*)%1 From %2").arg(sums.join(QString()), Name(figures.Table)));
    query.Open();
    figures.TargetRows = query.Fields(0).AsInteger();
    figures.TargetSums.clear();
    for (int s = 0; s < figures.SourceSums.size(); ++s)
      figures.TargetSums << qMakePair(figures.SourceSums[s].first, query.Fields(1 + s).AsFloat());
    same = same && figures.Matches();
  }
  return same;
}

// Lists only the tables that differ, with sums to two decimals. Example: "T: 10 rows read, 9
// found; Amount 250.00 read, 200.00 found".
QString Mismatches(const TCopyReport& report) {
  QStringList lines;
  for (const TCopyFigures& figures : report.Tables) {
    if (figures.Matches()) continue;
    QString line = QStringLiteral("%1: %2 rows read, %3 found").arg(figures.Table).arg(figures.SourceRows).arg(figures.TargetRows);
    for (int s = 0; s < figures.SourceSums.size() && s < figures.TargetSums.size(); ++s)
      line += QStringLiteral("; %1 %2 read, %3 found")
                  .arg(figures.SourceSums[s].first)
                  .arg(figures.SourceSums[s].second, 0, 'f', 2)
                  .arg(figures.TargetSums[s].second, 0, 'f', 2);
    lines << line;
  }
  return QStringLiteral("The copy differs from the source, so it was not kept: ") + lines.join(QStringLiteral("; "));
}

// ---- the server side ----

QByteArray ServerName(const QString& name) { return '"' + name.toLower().toUtf8() + '"'; }

// A statement run on the server as written (catalog reads, the copy's own statements);
// its rows as texts. Raises EDatabaseError with the server's words.
QList<QStringList> ServerRun(PGconn* conn, const QByteArray& sql) {
  PGresult* result = PQexec(conn, sql.constData());
  const ExecStatusType status = PQresultStatus(result);
  // When the result carries no message, the connection's own message is used instead.
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    const QString message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    throw EDatabaseError((message.isEmpty() ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : message).toStdString());
  }
  QList<QStringList> rows;
  for (int r = 0; r < PQntuples(result); ++r) {
    QStringList row;
    // Every value is read as text; libpq gives an empty string for a NULL.
    for (int c = 0; c < PQnfields(result); ++c) row << QString::fromUtf8(PQgetvalue(result, r, c));
    rows << row;
  }
  PQclear(result);
  return rows;
}

// Parses as a 64-bit number and then checks the 32-bit range. Example: "3000000000" parses but is
// refused, and "12.0" does not parse at all.
bool IsWholeNumber(QByteArrayView text) {
  bool ok = false;
  const qlonglong value = QByteArray(text.data(), text.size()).toLongLong(&ok);
  return ok && value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

// COPY in text form: a line per row, tabs between values, \N for NULL.
class TServerSink : public TRowSink {
 public:
  TServerSink(PGconn* conn, QStringList* problems) : FConn(conn), FProblems(problems) { FBuffer.reserve(kPiece + (1 << 16)); }
  // FID is the position of the ID column, or -1 when there is none, for naming refused rows. The
  // COPY must reach the copy-in state before any row is sent, or EDatabaseError is raised.
  void BeginTable(const TCopyTable& table, const QList<TCopyColumn>& columns) override {
    FTable = table.Name;
    FColumns = columns;
    FID = -1;
    QByteArrayList names;
    for (int c = 0; c < columns.size(); ++c) {
      names << ServerName(columns[c].Name);
      if (columns[c].Name == QLatin1String("ID")) FID = c;
    }
    // Once a row is refused the rest is only looked through, to name every such row.
    FCopying = FProblems->isEmpty();
    if (!FCopying) return;
    const QByteArray copy = "COPY " + ServerName(table.Name) + " (" + names.join(", ") + ") FROM STDIN";
    PGresult* result = PQexec(FConn, copy.constData());
    const bool ready = PQresultStatus(result) == PGRES_COPY_IN;
    const QString message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    if (!ready) throw EDatabaseError(message.toStdString());
  }
  void Row(const TQuery& query) override {
    QByteArrayView bytes;
    // The row's start position, so that a row which may not be sent can be cut off again.
    const qsizetype start = FBuffer.size();
    for (int c = 0; c < FColumns.size(); ++c) {
      if (c) FBuffer.append('\t');
      const TValueKind kind = ReadValue(query.Fields(c), &FScratch, &bytes);
      if (kind == TValueKind::Null) {
        FBuffer.append("\\N");
        continue;
      }
      // Every non-null value is checked, even when nothing is being sent, so that each row the
      // server would refuse gets named up to the cap.
      const QString refusal = Refusal(FColumns[c].Type, bytes);
      if (!refusal.isEmpty()) {
        // After 100 lines, one "and more" line is added at size 100. From then on the list holds
        // 101 entries and takes nothing more.
        if (FProblems->size() < kConflictLinesPerRule)
          *FProblems << QStringLiteral("%1: %2%3 holds \"%4\", %5")
                            .arg(FTable, FID >= 0 ? QStringLiteral("ID ") + Shown(query.Fields(FID)) + QStringLiteral(": ") : QString(),
                                 FColumns[c].Name, QString::fromUtf8(bytes.data(), bytes.size()).left(40), refusal);
        else if (FProblems->size() == kConflictLinesPerRule)
          *FProblems << QStringLiteral("and more rows the server would refuse");
      }
      // COPY text escapes: a backslash is doubled, and tab, newline and carriage return become \t,
      // \n and \r. Example: the value a<tab>b is sent as a\tb.
      for (const char ch : bytes) {
        switch (ch) {
          case '\\': FBuffer.append("\\\\", 2); break;
          case '\t': FBuffer.append("\\t", 2); break;
          case '\n': FBuffer.append("\\n", 2); break;
          case '\r': FBuffer.append("\\r", 2); break;
          default: FBuffer.append(ch);
        }
      }
    }
    FBuffer.append('\n');
    // Once any problem is recorded, this row and every later one are cut, so the COPY gets no more
    // data.
    if (!FCopying || !FProblems->isEmpty()) {
      FBuffer.truncate(start);
      return;
    }
    if (FBuffer.size() >= kPiece) Put();
  }
  // Sends what is left, then ends the COPY: normally when there are no problems, and with an error
  // text when there are, so that the server fails it. The pending results are drained until none
  // are left. A failure is raised only when no problems were recorded, because otherwise it is the
  // failure that was asked for.
  void EndTable() override {
    if (!FCopying) return;
    Put();
    // A refused row ends the copy here; the transaction it is part of is rolled back.
    if (PQputCopyEnd(FConn, FProblems->isEmpty() ? nullptr : "rows refused") != 1) Fail();
    QString message;
    bool ok = true;
    while (PGresult* result = PQgetResult(FConn)) {
      if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        ok = false;
        message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
      }
      PQclear(result);
    }
    if (!ok && FProblems->isEmpty()) throw EDatabaseError((FTable + QStringLiteral(": ") + message).toStdString());
  }

 private:
  static constexpr qsizetype kPiece = 1 << 20;
  // Why the server's column refuses the value; empty when it takes it.
  static QString Refusal(TCopyColumn::TType type, QByteArrayView bytes) {
    if (bytes.contains('\0')) return QStringLiteral("a text with a NUL character, which the server refuses");
    if (type == TCopyColumn::Integer && !IsWholeNumber(bytes)) return QStringLiteral("not a whole number");
    if (type == TCopyColumn::Number) {
      bool ok = false;
      QByteArray(bytes.data(), bytes.size()).toDouble(&ok);
      if (!ok) return QStringLiteral("not a number");
    }
    return QString();
  }
  void Put() {
    if (FBuffer.isEmpty()) return;
    if (PQputCopyData(FConn, FBuffer.constData(), static_cast<int>(FBuffer.size())) != 1) Fail();
    FBuffer.resize(0);
  }
  [[noreturn]] void Fail() {
    throw EDatabaseError((FTable + QStringLiteral(": ") + QString::fromUtf8(PQerrorMessage(FConn)).trimmed()).toStdString());
  }
  PGconn* FConn;
  QStringList* FProblems;
  QString FTable;
  QList<TCopyColumn> FColumns;
  int FID = -1;
  bool FCopying = false;
  QByteArray FBuffer, FScratch;
};

// Removes the file and the rollback journal beside it, if they are there.
void RemoveFileAndJournal(const QString& fileName) {
  QFile::remove(fileName);
  QFile::remove(fileName + QStringLiteral("-journal"));
}

}  // namespace

// Parsed once on the first call and shared by every copy afterwards.
const QList<TCopyTable>& CopyTables() {
  static const QList<TCopyTable> tables = ParseSchema(SchemaScript());
  return tables;
}

QString TCopyEnd::Describe() const { return Server ? Connection : File; }

// Tries, in this order: a server location; an existing file, taken as the database itself; or else
// a data folder, whose Config.ini decides. An engine named postgres or postgresql gives a server
// connection. Otherwise the file is DBName, or BDB.mdb when that reads empty. Example: "/d/hotel"
// with no DBName gives Folder "/d/hotel/" and File "/d/hotel/BDB.mdb".
TCopyEnd CopyEndFromArgument(const QString& text) {
  TCopyEnd end;
  if (IsServerLocation(text)) {
    end.Server = true;
    end.Connection = text;
    return end;
  }
  // A database file itself: a backup, or a file outside any data folder.
  if (QFileInfo(text).isFile()) {
    end.Folder = QFileInfo(text).absolutePath() + QLatin1Char('/');
    end.File = text;
    return end;
  }
  end.Folder = text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
  const QString config = end.Folder + QStringLiteral("Config.ini");
  const QString engine = IniReadString(config, QStringLiteral("Database"), QStringLiteral("Engine"), QString()).trimmed();
  if (engine.compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0 ||
      engine.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0) {
    end.Server = true;
    end.Connection = ServerConnectionInfo(
        IniReadString(config, QStringLiteral("Database"), QStringLiteral("Connection"), QString()).trimmed());
    return end;
  }
  QString name = IniReadString(config, QStringLiteral("Config"), QStringLiteral("DBName"), QString());
  if (name.isEmpty()) name = QStringLiteral("BDB.mdb");
  end.File = end.Folder + name;
  return end;
}

// Row counts must be equal, and each pair of sums must agree within the larger of 0.005 or a 1e-12
// share of the source sum. Example: 1000.000 against 1000.004 matches, and for a sum of 1e12 the
// tolerance is 1.0.
bool TCopyFigures::Matches() const {
  if (SourceRows != TargetRows || SourceSums.size() != TargetSums.size()) return false;
  for (int s = 0; s < SourceSums.size(); ++s) {
    // Sums of the same amounts added in another order may differ in the last bits.
    const double a = SourceSums[s].second, b = TargetSums[s].second;
    if (std::fabs(a - b) > std::max(0.005, std::fabs(a) * 1e-12)) return false;
  }
  return true;
}

// Keyless rows of every table come first, then the duplicates of each unique rule. An empty list
// means the target's keys and rules will accept every row.
QStringList FindCopyConflicts(TConnection* source) {
  QStringList lines;
  for (const TCopyTable& table : CopyTables()) AddKeylessRows(source, table, &lines);
  for (const TUniqueRule& rule : UniqueRules()) AddUniqueConflicts(source, rule, &lines);
  return lines;
}

// Steps, in order: refuse a folder, a missing folder, or an existing file without replace; refuse
// while a desk is on the existing file; build a hidden file beside the target; verify it, check it
// and fit it to the folder; then move it in.
bool CopyHotelToFile(TConnection* source, const QString& fileName, bool replace, TCopyReport* report,
                     const TCopyProgress& progress) {
  *report = TCopyReport();
  const QFileInfo info(fileName);
  const QString folder = info.absolutePath();
  const auto fail = [report](const QString& why) {
    report->Error = why;
    return false;
  };
  if (info.isDir()) return fail(QStringLiteral("%1 is a folder").arg(fileName));
  if (!QFileInfo(folder).isDir()) return fail(QStringLiteral("The folder %1 does not exist").arg(folder));
  if (info.exists() && !replace) return fail(QStringLiteral("%1 exists").arg(fileName));
  // A desk still on the old file would go on writing into it after the swap.
  TDeskPresence alone;
  // The presence check is made only when both the file and its presence file exist; alone stays in
  // scope until the function returns.
  if (info.exists() && QFileInfo::exists(DeskPresenceFileName(fileName)) && !alone.EnterAlone(fileName))
    return fail(QStringLiteral("%1 is open at a desk; close the program there first").arg(fileName));

  // Example: "/d/BDB.mdb" is built as "/d/.BDB.mdb.copy".
  const QString temp = folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".copy");
  RemoveFileAndJournal(temp);
  const QString schema = SchemaScript();
  const QStringList unique = UniqueIndexStatements();
  // Any empty script refuses the copy before a file is made.
  if (schema.isEmpty() || IndexScript().isEmpty() || DesksScript().isEmpty() || unique.isEmpty())
    return fail(QStringLiteral("The database scripts are missing"));
  try {
    TReadSnapshot snapshot(source);
    report->Conflicts = FindCopyConflicts(source);
    // This returns false with Conflicts filled and Error empty, and the caller reads Conflicts.
    if (!report->Conflicts.isEmpty()) return false;
    TConnection target;
    try {
      TDataFileCreation creation(folder);
      target.Open(temp, true);
      // The schema is made outside the transaction; the rows, indexes, triggers and version that
      // follow all go into one transaction.
      target.ExecScript(schema);
      target.ExecScript(QStringLiteral("BEGIN"));
      TFileSink sink(&target);
      CopyRows(source, &sink, report, progress);
      if (progress) progress(QStringLiteral("Building the indexes"));
      // The change counter's triggers come after the rows, which need not move it.
      target.ExecScript(IndexScript() + QLatin1Char('\n') + DesksScript() + QLatin1Char('\n') +
                        unique.join(QLatin1Char('\n')) +
                        QStringLiteral("\nPRAGMA user_version = %1;").arg(kSchemaVersion));
      // Verified before the commit, so a copy that differs is closed and removed and never
      // committed.
      if (!VerifyTarget(&target, report)) {
        target.Close();
        RemoveFileAndJournal(temp);
        return fail(Mismatches(*report));
      }
      // Desks still on a hotel this one replaces find it changed.
      target.MarkNewGeneration();
      target.ExecScript(QStringLiteral("COMMIT"));
      target.Close();
    } catch (const EDatabaseError&) {
      target.Close();
      RemoveFileAndJournal(temp);
      throw;
    }
  } catch (const EDatabaseError& error) {
    return fail(QString::fromUtf8(error.what()));
  }
  // The engine's check runs on the committed, closed file.
  if (!IsProgramDatabase(temp)) {
    RemoveFileAndJournal(temp);
    return fail(QStringLiteral("The copy failed the engine's check, so it was not kept"));
  }
  QString reason;
  if (!FitFileToFolder(temp, &reason)) {
    RemoveFileAndJournal(temp);
    return fail(reason);
  }
  // A journal or log left beside the old file by a desk that died while writing would
  // be played onto the copy at its first open, mixing two hotels.
  if (replace) TConnection::RemoveSideFiles(fileName);
  // Without replace, a file made there meanwhile is not overwritten either.
  const bool moved = replace ? std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(fileName).constData()) == 0
                             : QFile::rename(temp, fileName);
  if (!moved) {
    const QString why = replace ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("it exists now");
    RemoveFileAndJournal(temp);
    return fail(QStringLiteral("Cannot put the copy in place as %1: %2").arg(fileName, why));
  }
  return true;
}

namespace {

// The same database on the same server: a copy onto itself would empty it first.
bool SameServerDatabase(TConnection* a, TConnection* b) {
  if (!a->IsServer() || !b->IsServer()) return false;
  PGconn* x = a->ServerHandle();
  PGconn* y = b->ServerHandle();
  const auto same = [](const char* p, const char* q) { return QByteArray(p ? p : "") == QByteArray(q ? q : ""); };
  return same(PQdb(x), PQdb(y)) && same(PQhost(x), PQhost(y)) && same(PQport(x), PQport(y));
}

}  // namespace

// Steps, in order: refuse a target that is not a server or is the source itself; find conflicts
// under the source snapshot; in one server transaction, create or check the schema, truncate, drop
// the secondary indexes, stream the rows, rebuild the indexes and verify; mark the generation and
// commit; then run ANALYZE outside the transaction.
bool CopyHotelToServer(TConnection* source, TConnection* server, bool replace, TCopyReport* report,
                       const TCopyProgress& progress) {
  *report = TCopyReport();
  const auto fail = [report](const QString& why) {
    report->Error = why;
    return false;
  };
  if (!server->IsServer() || !server->ServerHandle()) return fail(QStringLiteral("The target is not a database server"));
  if (SameServerDatabase(source, server)) return fail(QStringLiteral("The source and the target are the same database"));
  try {
    TReadSnapshot snapshot(source);
    report->Conflicts = FindCopyConflicts(source);
    if (!report->Conflicts.isEmpty()) return false;
    // The desks' write lock is held to the end: nobody saves into a half-copied hotel.
    TTransaction transaction(server);
    PGconn* conn = server->ServerHandle();
    // A server that already holds the program's tables is refused without replace; otherwise the
    // schema is created inside the same transaction.
    if (HasProgramTables(server)) {
      if (!replace) return fail(QStringLiteral("%1 holds a hotel already").arg(server->FileName()));
    } else {
      CreateServerSchema(server);
    }
    QByteArrayList tables, quoted;
    for (const TCopyTable& table : CopyTables()) {
      tables << ServerName(table.Name);
      // The lowercase names as SQL string literals, used to match pg_indexes.tablename in the
      // catalog query below.
      quoted << "'" + table.Name.toLower().toUtf8() + "'";
    }
    // The delivered rows too: the copy brings the source's.
    ServerRun(conn, "TRUNCATE " + tables.join(", "));
    // Indexes are built once after the rows rather than kept up row by row; the keys
    // stay, being the tables' own.
    const QList<QStringList> indexes = ServerRun(
        conn, "SELECT i.indexname, i.indexdef FROM pg_indexes i WHERE i.schemaname = current_schema() AND i.tablename IN (" +
                  quoted.join(", ") +
                  ") AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conname = i.indexname "
                  "AND c.connamespace = to_regnamespace(current_schema()))");
    // Only indexes that are not constraints are listed and dropped; each definition is kept to be
    // run again after the rows.
    for (const QStringList& index : indexes) ServerRun(conn, "DROP INDEX " + ServerName(index[0]));
    QStringList refused;
    TServerSink sink(conn, &refused);
    CopyRows(source, &sink, report, progress);
    // Refused rows are returned as conflicts, and the function returns before Commit.
    if (!refused.isEmpty()) {
      report->Conflicts = refused;
      return false;
    }
    if (progress) progress(QStringLiteral("Building the indexes"));
    for (const QStringList& index : indexes) ServerRun(conn, index[1].toUtf8());
    if (!VerifyTarget(server, report)) return fail(Mismatches(*report));
    // Desks still working on the hotel this one replaces stop writing when they see it.
    server->MarkNewGeneration();
    transaction.Commit();
  } catch (const EDatabaseError& error) {
    return fail(QString::fromUtf8(error.what()));
  }
  // The planner's figures for the new rows: without them a report takes seconds.
  if (progress) progress(QStringLiteral("Refreshing the server's statistics (ANALYZE)"));
  // Runs after the commit, so a failed ANALYZE only gives a warning and the copy still counts as
  // done.
  try {
    QStringList tables;
    for (const TCopyTable& table : CopyTables()) tables << QString::fromUtf8(ServerName(table.Name));
    server->Server()->Exec(QStringLiteral("ANALYZE ") + tables.join(QStringLiteral(", ")));
  } catch (const EDatabaseError& error) {
    qWarning().noquote() << QStringLiteral("The hotel was copied to %1, but ANALYZE failed: %2")
                                .arg(server->FileName(), QString::fromUtf8(error.what()));
  }
  return true;
}
