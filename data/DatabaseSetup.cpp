#include "data/DatabaseSetup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtDebug>

#include "data/DatabaseCheck.h"
#include "data/engine/FailureUtils.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "data/PrivateFileUtils.h"
#include "data/engine/ServerEngine.h"

namespace {
QString ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}
}  // namespace

QString SchemaScript() {
  return ReadResource(QStringLiteral(":/db/schema.sql"));
}

QString IndexScript() {
  return ReadResource(QStringLiteral(":/db/indexes.sql"));
}

QString DesksScript() {
  return ReadResource(QStringLiteral(":/db/desks.sql"));
}

QStringList UniqueIndexStatements() {
  QStringList statements;
  QString current;
  for (const QString& line : ReadResource(QStringLiteral(":/db/unique.sql")).split(QLatin1Char('\n'))) {
    if (line.trimmed().startsWith(QLatin1String("--"))) continue;
    current += line + QLatin1Char('\n');
    if (line.trimmed().endsWith(QLatin1Char(';'))) {
      statements << current.trimmed();
      current.clear();
    }
  }
  return statements;
}

QString DeliveredRowsScript() {
  QString script = ReadResource(QStringLiteral(":/db/delivered.sql"));
  if (script.isEmpty()) return script;
  // Each screen's Spanish captions live in a file of their own under db/captions.
  const QDir captions(QStringLiteral(":/db/captions"));
  for (const QString& name : captions.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
    script += QStringLiteral("\n") + ReadResource(captions.filePath(name));
  return script;
}

bool CreateDeliveredDatabase(const QString& fileName, bool overwrite, QString* error) {
  auto fail = [error](const QString& message) {
    if (error) *error = message;
    return false;
  };
  if (QFileInfo::exists(fileName) && !overwrite)
    return fail(QStringLiteral("The file already exists: ") + fileName);
  const QString schema = SchemaScript();
  const QString indexes = IndexScript();
  const QString rows = DeliveredRowsScript();
  const QString desks = DesksScript();
  const QStringList unique = UniqueIndexStatements();
  if (schema.isEmpty() || indexes.isEmpty() || rows.isEmpty() || desks.isEmpty() || unique.isEmpty())
    return fail(QStringLiteral("The database scripts are missing"));

  // Build beside the target and move into place, so a failure never leaves a
  // half-made database under the real name.
  const QString temp = fileName + QStringLiteral(".new");
  const QString journal = temp + QStringLiteral("-journal");
  QFile::remove(temp);
  QFile::remove(journal);
  TConnection connection;
  try {
    // The engine makes the file (and its journal) with the process's mask.
    TDataFileCreation creation(QFileInfo(fileName).absolutePath());
    connection.Open(temp, true);
    // The counter's triggers come after the delivered rows, which need not move it.
    connection.ExecScript(QStringLiteral("BEGIN;\n") + schema + QStringLiteral("\n") + indexes +
                          QStringLiteral("\n") + rows + QStringLiteral("\n") + desks + QStringLiteral("\n") +
                          unique.join(QLatin1Char('\n')) +
                          QStringLiteral("\nPRAGMA user_version = %1;\nCOMMIT;").arg(kSchemaVersion));
    connection.Close();
  } catch (const EDatabaseError& e) {
    const QString cause = DatabaseFailureCause(connection.LastFailureCode(), connection.LastFailureSystemError());
    connection.Close();
    QFile::remove(temp);
    QFile::remove(journal);
    return fail(WithCause(QString::fromStdString(e.what()), cause));
  }
  QString reason;
  if (!FitFileToFolder(temp, &reason)) {
    QFile::remove(temp);
    return fail(reason);
  }
  if (QFileInfo::exists(fileName) && !QFile::remove(fileName)) {
    QFile::remove(temp);
    return fail(QStringLiteral("Cannot replace ") + fileName);
  }
  if (!QFile::rename(temp, fileName)) {
    QFile::remove(temp);
    return fail(QStringLiteral("Cannot create ") + fileName);
  }
  return true;
}

int SchemaVersion(TConnection* connection) {
  TQuery query(connection);
  query.SetSQL(connection->IsServer()
                   ? QStringLiteral("Select Coalesce(Max(Value), 0) From vm_meta Where Name = 'SchemaVersion'")
                   : QStringLiteral("PRAGMA user_version"));
  query.Open();
  return query.Fields(0).AsInteger();
}

namespace {

// The guest columns added at layout 8: an older database gains them when it is
// brought up, so they are not asked of it before.
const QStringList& GuestIdentityColumns() {
  static const QStringList columns = {QStringLiteral("Nationality"), QStringLiteral("BirthDate"),
                                      QStringLiteral("IDType"),      QStringLiteral("IDNumber"),
                                      QStringLiteral("IDCountry"),   QStringLiteral("IDExpiry")};
  return columns;
}

bool HasColumn(TConnection* connection, const QString& table, const QString& column) {
  TQuery query(connection);
  query.SetSQL(QStringLiteral("PRAGMA table_info(%1)").arg(table));
  query.Open();
  for (query.First(); !query.Eof(); query.Next())
    if (query.FieldByName("name").AsString().compare(column, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QStringList IndexNames(TConnection* connection, const QString& prefix) {
  QStringList names;
  TQuery query(connection);
  query.SetSQL(QStringLiteral("Select name From sqlite_master Where type = 'index' And name Like '%1\\_%' Escape '\\'")
                   .arg(prefix));
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) names << query.Fields(0).AsString();
  return names;
}

// "CREATE UNIQUE INDEX IF NOT EXISTS name ON table (columns) [WHERE condition];" taken
// apart, to find the rows that stand in the index's way.
struct TUniqueRule {
  QString Name, Table, Columns, Condition;
};

TUniqueRule ParseUniqueRule(const QString& statement) {
  static const QRegularExpression pattern(
      QStringLiteral("EXISTS\\s+(\\w+)\\s+ON\\s+(\\w+)\\s*\\(([^)]*)\\)\\s*(?:WHERE\\s+(.*?))?\\s*;?\\s*$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = pattern.match(statement);
  if (!match.hasMatch()) return {};
  return {match.captured(1), match.captured(2), match.captured(3).trimmed(), match.captured(4).trimmed()};
}

// One log line naming the rule and the first keys held by more than one row; empty
// when no key is held twice.
QString DescribeConflict(TConnection* connection, const TUniqueRule& rule) {
  QStringList keys;
  int groups = 0;
  try {
    TQuery query(connection);
    query.SetSQL(QStringLiteral("Select %1, Count(*) As Claims From %2 %3 Group By %1 Having Count(*) > 1")
                     .arg(rule.Columns, rule.Table,
                          rule.Condition.isEmpty() ? QString() : QStringLiteral("Where ") + rule.Condition));
    query.Open();
    const int columns = query.FieldCount() - 1;
    for (query.First(); !query.Eof(); query.Next(), ++groups) {
      if (keys.size() >= 5) continue;
      QStringList values;
      for (int c = 0; c < columns; ++c) values << query.Fields(c).AsString();
      keys << values.join(QLatin1Char('/')) + QStringLiteral(" x") + query.FieldByName("Claims").AsString();
    }
  } catch (const EDatabaseError& e) {
    keys << QString::fromStdString(e.what());
  }
  if (keys.isEmpty()) return QString();
  return QStringLiteral("Database %1: rows break the rule %2 (%3 on %4%5), %6 key(s) held more than once: %7; "
                        "the plain index is used until they are mended (velmora-cli check lists them)")
      .arg(connection->FileName(), rule.Name, rule.Table, rule.Columns,
           rule.Condition.isEmpty() ? QString() : QStringLiteral(" where ") + rule.Condition)
      .arg(groups)
      .arg(keys.join(QStringLiteral(", ")));
}

// Makes each missing unique index on its own, so that one broken rule keeps the
// others. Runs inside the caller's transaction.
QStringList MakeUniqueIndexes(TConnection* connection) {
  QStringList conflicts;
  const QStringList present = IndexNames(connection, QStringLiteral("UX"));
  for (const QString& statement : UniqueIndexStatements()) {
    const TUniqueRule rule = ParseUniqueRule(statement);
    if (present.contains(rule.Name, Qt::CaseInsensitive)) continue;
    // Looked for first, so that a file with old conflicts does not log a refused
    // statement at every open besides the line that names them.
    const QString conflict = DescribeConflict(connection, rule);
    if (!conflict.isEmpty()) {
      qWarning().noquote() << conflict;
      conflicts << conflict;
      continue;
    }
    connection->ExecScript(QStringLiteral("SAVEPOINT UniqueIndex"));
    try {
      connection->ExecScript(statement);
      connection->ExecScript(QStringLiteral("RELEASE UniqueIndex"));
    } catch (const EDatabaseError& e) {
      connection->ExecScript(QStringLiteral("ROLLBACK TO UniqueIndex; RELEASE UniqueIndex"));
      const QString line = QStringLiteral("Database %1: the rule %2 could not be made: %3")
                               .arg(connection->FileName(), rule.Name, QString::fromStdString(e.what()));
      conflicts << line;
    }
  }
  return conflicts;
}

}  // namespace

namespace {

// Layout 8: the history of every change to a reservation. Made when missing, on either
// engine, whatever the version says, so that it may run again; its index too (an
// upgrade of the embedded file replaces every IX_ index).
void AddReservationHistory(TConnection* connection) {
  TQuery query(connection);
  query.SetSQL(connection->IsServer()
                   ? QStringLiteral("Select 1 From pg_catalog.pg_tables Where schemaname = current_schema() "
                                    "And tablename = 'reservationhistory'")
                   : QStringLiteral("Select 1 From sqlite_master Where type = 'table' And name = 'ReservationHistory'"));
  query.Open();
  const bool present = !query.Eof();
  query.Close();
  const QString index = QStringLiteral(
      "CREATE INDEX IF NOT EXISTS IX_ReservationHistory_Reservation ON ReservationHistory (ReservationID, ListOrder);");
  if (connection->IsServer()) {
    if (!present)
      connection->Server()->Exec(QStringLiteral(
          "CREATE TABLE ReservationHistory (ID text COLLATE \"C\" PRIMARY KEY, ReservationID text COLLATE \"C\", "
          "ChangeTime text COLLATE \"C\", StaffID text COLLATE \"C\", Staff text COLLATE vm_text, "
          "Desk text COLLATE vm_text, Action text COLLATE vm_text, Detail text COLLATE vm_text, ListOrder integer, "
          "vm_row bigint GENERATED BY DEFAULT AS IDENTITY)"));
    connection->Server()->Exec(index);
    return;
  }
  if (!present)
    connection->ExecScript(QStringLiteral(
        "CREATE TABLE ReservationHistory (ID TEXT COLLATE JETTEXT PRIMARY KEY, ReservationID TEXT COLLATE JETTEXT, "
        "ChangeTime DATETEXT, StaffID TEXT COLLATE JETTEXT, Staff TEXT COLLATE JETTEXT, Desk TEXT COLLATE JETTEXT, "
        "Action TEXT COLLATE JETTEXT, Detail TEXT COLLATE JETTEXT, ListOrder INTEGER);"));
  connection->ExecScript(index);
}

// Server databases began at layout 4; the steps since then add indexes, which the
// index script makes where they are missing, and the tables of desks.sql, whose
// statements may all run again. A layout older than any server had is not guessed at.
void UpgradeServerDatabase(TConnection* connection) {
  constexpr int kFirstServerLayout = 4;
  if (SchemaVersion(connection) < kFirstServerLayout)
    throw EDatabaseError("The server database is of an older layout; copy it anew");
  const QString indexes = IndexScript();
  if (indexes.isEmpty()) throw EDatabaseError("The database scripts are missing");
  TTransaction transaction(connection);
  // The server would say of every index already there that it skipped it.
  connection->Server()->Exec(QStringLiteral("SET LOCAL client_min_messages = warning"));
  connection->ExecScript(indexes);
  const QString desks = ServerDesksScript();
  const QString functions = ServerFunctionsScript();
  if (desks.isEmpty() || functions.isEmpty()) throw EDatabaseError("The database scripts are missing");
  // The functions the statements call, as this version has them (each may be made again).
  connection->Server()->Exec(functions);
  connection->Server()->Exec(desks);
  AddReservationHistory(connection);
  connection->Server()->Exec(QStringLiteral("UPDATE vm_meta SET Value = %1 WHERE Name = 'SchemaVersion'").arg(kSchemaVersion));
  transaction.Commit();
}

}  // namespace

void UpgradeDatabase(TConnection* connection) {
  if (SchemaVersion(connection) >= kSchemaVersion) return;
  if (connection->IsServer()) {
    UpgradeServerDatabase(connection);
    return;
  }
  const QString indexes = IndexScript();
  const QString desks = DesksScript();
  const QString captions = ReadResource(QStringLiteral(":/db/captions/desks.sql"));
  if (indexes.isEmpty() || desks.isEmpty() || UniqueIndexStatements().isEmpty())
    throw EDatabaseError("The database scripts are missing");
  // Versions before 2 indexed IsDelete alone, which led the engine to the wrong
  // index; every older set of indexes is replaced by the current one.
  QStringList drops;
  for (const QString& name : IndexNames(connection, QStringLiteral("IX")))
    drops << QStringLiteral("DROP INDEX IF EXISTS [%1];").arg(name);
  TTransaction transaction(connection);
  QString script = drops.join(QLatin1Char('\n')) + QLatin1Char('\n') + indexes + QLatin1Char('\n');
  if (!HasColumn(connection, QStringLiteral("Reservation"), QStringLiteral("RowVersion")))
    script += QStringLiteral("ALTER TABLE Reservation ADD COLUMN RowVersion INTEGER NOT NULL DEFAULT 0;\n");
  const bool hadCounter = HasColumn(connection, QStringLiteral("ChangeCount"), QStringLiteral("Counter"));
  // The guest's identity for the registration card (layout 8).
  for (const QString& column : GuestIdentityColumns())
    if (!HasColumn(connection, QStringLiteral("Guest"), column))
      script += QStringLiteral("ALTER TABLE Guest ADD COLUMN %1 TEXT COLLATE JETTEXT;\n").arg(column);
  connection->ExecScript(script);
  // The captions added with this version, for the Spanish desk (before the counter's
  // triggers: nothing runs yet that could have cached them).
  if (!hadCounter && !captions.isEmpty()) connection->ExecScript(captions);
  connection->ExecScript(desks);
  AddReservationHistory(connection);
  MakeUniqueIndexes(connection);
  connection->ExecScript(QStringLiteral("PRAGMA user_version = %1;").arg(kSchemaVersion));
  transaction.Commit();
}

QStringList EnsureUniqueIndexes(TConnection* connection) {
  // A server database gets every rule when it is made or copied (a copy refuses
  // rows that break one).
  if (connection->IsServer()) return {};
  const QStringList statements = UniqueIndexStatements();
  if (statements.isEmpty()) return {};
  // Cheap when all are there, which is every open but that of a broken database.
  if (IndexNames(connection, QStringLiteral("UX")).size() >= statements.size()) return {};
  TTransaction transaction(connection);
  const QStringList conflicts = MakeUniqueIndexes(connection);
  transaction.Commit();
  return conflicts;
}

namespace {

struct TCaptionRow {
  int LangIndex = 0;
  QString Section, Name, Value;
};

// The rows of every "INSERT INTO SysCaption (...) VALUES (n, 'a', 'b', 'c'), ..." of
// a script, quotes undone.
std::vector<TCaptionRow> CaptionRows(const QString& script) {
  static const QRegularExpression header(QStringLiteral("INSERT\\s+INTO\\s+SysCaption\\s*\\([^)]*\\)\\s*VALUES"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression tuple(QStringLiteral("\\s*,?\\s*\\(\\s*(\\d+)\\s*,\\s*'((?:[^']|'')*)'\\s*,\\s*"
                                                       "'((?:[^']|'')*)'\\s*,\\s*'((?:[^']|'')*)'\\s*\\)"));
  const auto unquote = [](QString text) { return text.replace(QStringLiteral("''"), QStringLiteral("'")); };
  std::vector<TCaptionRow> rows;
  auto headers = header.globalMatch(script);
  while (headers.hasNext()) {
    qsizetype at = headers.next().capturedEnd();
    for (;;) {
      const QRegularExpressionMatch row =
          tuple.match(script, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
      if (!row.hasMatch()) break;
      rows.push_back({row.captured(1).toInt(), unquote(row.captured(2)), unquote(row.captured(3)), unquote(row.captured(4))});
      at = row.capturedEnd();
    }
  }
  return rows;
}

// Captions are found by their names without regard to case, as the engines compare them.
QString CaptionKey(int langIndex, const QString& section, const QString& name) {
  return QString::number(langIndex) + QLatin1Char('\x1f') + section.toCaseFolded() + QLatin1Char('\x1f') +
         name.toCaseFolded();
}

// Shipped captions that a later version changed (a letter taken twice in one window):
// a row still holding the value shipped before is brought to the new one; a row the
// hotel wrote itself is left as it is.
struct TFormerCaption {
  int LangIndex;
  const char* Section;
  const char* Name;
  const char* Former;
};
const TFormerCaption kFormerCaptions[] = {
    {2, "ReservationSectionForm", "barBookTime", "&Fecha de reserva"},
    {2, "ReservationSectionForm", "barCheckIn", "&Llegada"},
    {2, "ReservationSectionForm", "lblGuest", "&Huésped"},
    {2, "RoomSearchCenterSectionForm", "lblGuest", "Hués&ped"},
    {2, "ReservationEditForm", "lblCode", "Có&digo *"},
    {2, "ReservationEditForm", "lblStatus", "Es&tado *"},
    {2, "ReservationEditForm", "lblRoom", "Habitación *"},
    {2, "ReservationEditForm", "btnAddService", "Añadir servicio"},
    {2, "ReservationEditForm", "btnAddPayment", "Añadir pago"},
    {2, "RoomEditForm", "lblBedType", "Tipo de &cama"},
    {2, "RoomEditForm", "lblAdultNum", "Máx. &adultos"},
    {2, "RoomEditForm", "lblChildNum", "Máx. n&iños"},
    {2, "RoomEditForm", "lblCanSmoking", "&Fumadores"},
    {2, "TaxRatioForm", "btnDelete", "&Eliminar"},
    {2, "PermissionSectionForm", "DeleteAction", "&Eliminar"},
    {2, "ExportForm", "edtXLSX", "Libro de Excel (&XLSX)"},
    {2, "MainForm", "HelpAction", "Ayuda en línea"},
    {2, "ReservationSectionForm", "CheckInAction", "Registrar &llegada"},
    {2, "RoomSearchCenterSectionForm", "CheckInAction", "Registrar &entrada"},
    {2, "GuestSectionForm", "DescriptionEditAction", "Editar..."},
    {2, "ServiceSectionForm", "DescriptionEditAction", "Editar..."},
    {2, "RoomTypeSectionForm", "DescriptionEditAction", "Editar..."},
    {2, "RoomSectionForm", "DescriptionEditAction", "Editar..."},
    {2, "ServiceSectionForm", "DeleteAction", "Eliminar"},
    {2, "RoomTypeSectionForm", "DeleteAction", "Eliminar"},
    {2, "RoomSectionForm", "DeleteAction", "Eliminar"},
    {2, "RoomRateSectionForm", "UpdateAction", "Modificar precios"},
};

// Brings the rows still holding a former shipped value to the script's value.
void UpdateFormerCaptions(TConnection* connection, const std::vector<TCaptionRow>& rows) {
  for (const TFormerCaption& former : kFormerCaptions) {
    const QString key = CaptionKey(former.LangIndex, QString::fromUtf8(former.Section), QString::fromUtf8(former.Name));
    for (const TCaptionRow& row : rows) {
      if (CaptionKey(row.LangIndex, row.Section, row.Name) != key || row.Value == QString::fromUtf8(former.Former))
        continue;
      TQuery update(connection);
      update.SetSQL("Update SysCaption Set [Value] = ?1 Where LangIndex = ?2 And SectionName = ?3 And CaptionName = ?4 "
                    "And [Value] = ?5",
                    {row.Value, row.LangIndex, row.Section, row.Name, QString::fromUtf8(former.Former)});
      update.ExecSQL();
      break;
    }
  }
}

QString ReadCaptionMark(TConnection* connection) {
  TQuery query(connection);
  query.SetSQL("Select [Value] From SysConfig Where [Section] = ?1 And Ident = ?2", {"Layout", "Captions"});
  query.Open();
  return query.Eof() ? QString() : query.Fields(0).AsString();
}

}  // namespace

void EnsureCaptions(TConnection* connection) {
  const QString script = DeliveredRowsScript();
  if (script.isEmpty()) throw EDatabaseError("The database scripts are missing");
  const QString mark = QString::fromLatin1(QCryptographicHash::hash(script.toUtf8(), QCryptographicHash::Sha1).toHex());
  if (ReadCaptionMark(connection) == mark) return;
  TTransaction transaction(connection);
  if (ReadCaptionMark(connection) == mark) return;  // another desk was first
  QSet<QString> present;
  {
    TQuery query(connection);
    query.SetSQL(QStringLiteral("Select LangIndex, SectionName, CaptionName From SysCaption"));
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
      present.insert(CaptionKey(query.Fields(0).AsInteger(), query.Fields(1).AsString(), query.Fields(2).AsString()));
  }
  int added = 0;
  const std::vector<TCaptionRow> rows = CaptionRows(script);
  for (const TCaptionRow& row : rows) {
    const QString key = CaptionKey(row.LangIndex, row.Section, row.Name);
    if (present.contains(key)) continue;
    present.insert(key);
    TQuery insert(connection);
    insert.SetSQL("Insert Into SysCaption (LangIndex, SectionName, CaptionName, [Value]) Values (?1, ?2, ?3, ?4)",
                  {row.LangIndex, row.Section, row.Name, row.Value});
    insert.ExecSQL();
    ++added;
  }
  UpdateFormerCaptions(connection, rows);
  {
    TQuery drop(connection);
    drop.SetSQL("Delete From SysConfig Where [Section] = ?1 And Ident = ?2", {"Layout", "Captions"});
    drop.ExecSQL();
    TQuery keep(connection);
    keep.SetSQL("Insert Into SysConfig (ID, [Section], Ident, [Value]) Values (?1, ?2, ?3, ?4)",
                {NewGUID(), "Layout", "Captions", mark});
    keep.ExecSQL();
  }
  transaction.Commit();
  if (added) qInfo().noquote() << QStringLiteral("Database %1: %2 caption(s) added").arg(connection->FileName()).arg(added);
}

namespace {

// "table.column" in lower case for every column of every table the program reads,
// from the shipped schema. Reservation's RowVersion is left out: an older file gains
// it when it is opened.
const QStringList& ProgramColumns() {
  static const QStringList columns = [] {
    QStringList list;
    static const QRegularExpression table(QStringLiteral("CREATE TABLE \\[?(\\w+)\\]? \\((.*?)\\n\\);"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression column(QStringLiteral("^\\s+\\[?([A-Za-z]\\w*)\\]?\\s+[A-Za-z]"),
                                           QRegularExpression::MultilineOption);
    // Tables an older database gets when it is brought up (desks.sql makes them): not
    // asked of it before.
    const QStringList madeByUpgrade = {QStringLiteral("channelfeed"), QStringLiteral("channelstay"),
                                       QStringLiteral("roomoutoforder"), QStringLiteral("reservationhistory"),
                                       QStringLiteral("roomhousekeeping"), QStringLiteral("dayclose")};
    auto tables = table.globalMatch(SchemaScript());
    while (tables.hasNext()) {
      const QRegularExpressionMatch t = tables.next();
      const QString name = t.captured(1).toLower();
      if (madeByUpgrade.contains(name)) continue;
      auto columnMatches = column.globalMatch(t.captured(2));
      while (columnMatches.hasNext()) {
        const QString c = columnMatches.next().captured(1).toLower();
        if (name == QLatin1String("guest") && GuestIdentityColumns().contains(c, Qt::CaseInsensitive)) continue;
        if (c != QLatin1String("primary") && !(name == QLatin1String("reservation") && c == QLatin1String("rowversion")))
          list << name + QLatin1Char('.') + c;
      }
    }
    return list;
  }();
  return columns;
}

}  // namespace

bool HasProgramTables(TConnection* connection) {
  // Every table with every column the program reads: a file of another program that
  // happens to hold a table of the same name would fail later, statement by statement.
  TQuery query(connection);
  query.SetSQL(connection->IsServer()
                   // The catalogue itself: cheaper than information_schema, and
                   // it lists what the user may not read as well.
                   ? QStringLiteral("Select c.relname, a.attname From pg_catalog.pg_class c, pg_catalog.pg_attribute a "
                                    "Where a.attrelid = c.oid And a.attnum > 0 And Not a.attisdropped "
                                    "And c.relkind In ('r', 'p') And c.relnamespace = (Select n.oid From "
                                    "pg_catalog.pg_namespace n Where n.nspname = current_schema())")
                   : QStringLiteral("Select m.name, p.name From sqlite_master As m, pragma_table_info(m.name) As p "
                                    "Where m.type = 'table'"));
  query.Open();
  QSet<QString> found;
  for (query.First(); !query.Eof(); query.Next())
    found.insert(query.Fields(0).AsString().toLower() + QLatin1Char('.') + query.Fields(1).AsString().toLower());
  const QStringList& wanted = ProgramColumns();
  if (wanted.isEmpty()) throw EDatabaseError("The database scripts are missing");
  for (const QString& column : wanted)
    if (!found.contains(column)) return false;
  return true;
}

bool IsProgramDatabase(const QString& fileName) {
  try {
    TConnection connection;
    connection.Open(fileName);
    TQuery query(&connection);
    for (const char* table : {"Staff", "Role", "Department", "SysConfig", "SysCaption"}) {
      query.SetSQL(QStringLiteral("Select * From %1 Where 1 = 0").arg(QLatin1String(table)));
      query.Open();
    }
    // The tables being there says nothing of their pages: a damaged copy would open
    // and then lose rows.
    return EngineCheckProblems(&connection, TEngineCheck::Quick).isEmpty();
  } catch (const EDatabaseError&) {
    return false;  // a file that cannot be read whole is no usable hotel
  }
}

QString ServerFunctionsScript() { return ReadResource(QStringLiteral(":/db/server/functions.sql")); }
QString ServerSchemaScript() { return ReadResource(QStringLiteral(":/db/server/schema.sql")); }
QString ServerDesksScript() { return ReadResource(QStringLiteral(":/db/server/desks.sql")); }

void CreateServerSchema(TConnection* connection) {
  if (!connection->IsServer()) throw EDatabaseError("Not a server database");
  const QString functions = ServerFunctionsScript();
  const QString schema = ServerSchemaScript();
  const QString desks = ServerDesksScript();
  const QString indexes = IndexScript();
  const QString rows = DeliveredRowsScript();
  const QStringList unique = UniqueIndexStatements();
  if (functions.isEmpty() || schema.isEmpty() || desks.isEmpty() || indexes.isEmpty() || rows.isEmpty() ||
      unique.isEmpty())
    throw EDatabaseError("The database scripts are missing");
  if (HasProgramTables(connection))
    throw EDatabaseError("The database already holds a hotel; nothing was changed");
  TTransaction transaction(connection);
  // The server's own scripts run as written; the shared ones (indexes, rules, rows)
  // through the statement rewrite, as the program's statements do.
  TServerSession* server = connection->Server();
  server->Exec(functions);
  server->Exec(schema);
  connection->ExecScript(indexes);
  connection->ExecScript(rows);
  server->Exec(desks);
  connection->ExecScript(unique.join(QLatin1Char('\n')));
  server->Exec(QStringLiteral("INSERT INTO vm_meta (Name, Value) VALUES ('SchemaVersion', %1) "
                              "ON CONFLICT (Name) DO UPDATE SET Value = EXCLUDED.Value")
                   .arg(kSchemaVersion));
  transaction.Commit();
}

QString UniqueRuleOfFailure(const QString& message) {
  static const QRegularExpression failed(QStringLiteral("UNIQUE constraint failed: (.*)$"));
  const QRegularExpressionMatch match = failed.match(message);
  if (!match.hasMatch()) return QString();
  QString table;
  QStringList columns;
  for (const QString& part : match.captured(1).split(QLatin1Char(','))) {
    const QString name = part.trimmed();
    table = name.section(QLatin1Char('.'), 0, 0);
    columns << name.section(QLatin1Char('.'), 1);
  }
  for (const QString& statement : UniqueIndexStatements()) {
    const TUniqueRule rule = ParseUniqueRule(statement);
    QStringList ruleColumns;
    for (const QString& c : rule.Columns.split(QLatin1Char(',')))
      ruleColumns << c.trimmed().remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (rule.Table.compare(table, Qt::CaseInsensitive) == 0 &&
        ruleColumns.join(QLatin1Char(',')).compare(columns.join(QLatin1Char(',')), Qt::CaseInsensitive) == 0)
      return rule.Name;
  }
  return QString();
}
