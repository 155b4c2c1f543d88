#include "data/MainDM.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>

#include "app/ConfigUtils.h"
#include "app/InstallFolderUtils.h"
#include "data/SQLDialect.h"
#include "data/SQLUtils.h"

namespace {

[[noreturn]] void Raise(sqlite3* db, const QString& context) {
  QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("not connected");
  if (!context.isEmpty()) message = context + QStringLiteral(": ") + message;
  throw EDatabaseError(message.toStdString());
}

// Date-times stored with a midnight time read back as the date alone.
bool IsMidnightDateTime(const char* text, int length) {
  return length == 19 && text[4] == '-' && text[7] == '-' &&
         std::memcmp(text + 10, " 00:00:00", 9) == 0;
}

void ReadCell(sqlite3_stmt* stmt, int column, TCell* cell, std::string* texts) {
  // One value handle per cell: its accessors skip the per-call checks of the
  // column functions.
  sqlite3_value* value = sqlite3_column_value(stmt, column);
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      cell->Kind = TCell::Integer;
      cell->Value.Int = sqlite3_value_int64(value);
      return;
    case SQLITE_FLOAT:
      cell->Kind = TCell::Float;
      cell->Value.Float = sqlite3_value_double(value);
      return;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      int length = sqlite3_value_bytes(value);
      if (IsMidnightDateTime(text, length)) length = 10;
      cell->Kind = TCell::Text;
      cell->Value.Text.Offset = static_cast<qint32>(texts->size());
      cell->Value.Text.Length = length;
      texts->append(text, static_cast<size_t>(length));
      return;
    }
    default:
      cell->Kind = TCell::Null;
      cell->Value.Int = 0;
  }
}

struct TStatement {
  sqlite3_stmt* Handle = nullptr;
  ~TStatement() { sqlite3_finalize(Handle); }
};

void Prepare(TConnection* connection, const QString& sql, TStatement* stmt) {
  if (!connection->Connected()) throw EDatabaseError("The database is not connected");
  const QByteArray text = RewriteStatement(sql).toUtf8();
  if (sqlite3_prepare_v2(connection->Handle(), text.constData(), static_cast<int>(text.size()),
                         &stmt->Handle, nullptr) != SQLITE_OK)
    Raise(connection->Handle(), QString());
  if (!stmt->Handle) throw EDatabaseError("Empty statement");
}

}  // namespace

// ---- TField ----

bool TField::IsNull() const { return FCell->Kind == TCell::Null; }

QString TField::Text() const {
  return QString::fromUtf8(FTexts + FCell->Value.Text.Offset, FCell->Value.Text.Length);
}

QString TField::AsString() const {
  switch (FCell->Kind) {
    case TCell::Text:
      return Text();
    case TCell::Integer:
      return QString::number(FCell->Value.Int);
    case TCell::Float:
      return QString::number(FCell->Value.Float, 'g', 15);
    default:
      return QString();
  }
}

int TField::AsInteger() const {
  switch (FCell->Kind) {
    case TCell::Integer:
      return static_cast<int>(FCell->Value.Int);
    case TCell::Float:
      return static_cast<int>(std::llround(FCell->Value.Float));
    case TCell::Text:
      return StrToIntSafe(Text());
    default:
      return 0;
  }
}

double TField::AsFloat() const {
  switch (FCell->Kind) {
    case TCell::Integer:
      return static_cast<double>(FCell->Value.Int);
    case TCell::Float:
      return FCell->Value.Float;
    case TCell::Text:
      return StrToFloatSafe(Text());
    default:
      return 0.0;
  }
}

QDateTime TField::AsDateTime() const {
  return FCell->Kind == TCell::Text ? StrToDateTimeSafe(Text()) : ZeroDateTime();
}

// ---- TQuery ----

void TQuery::Close() {
  FActive = false;
  FRow = 0;
  FColumns = 0;
  FRowCount = 0;
  FNames.clear();
  FLastField = -1;
  FShadowed.clear();
  FCells.clear();
  // Small buffers are kept for the next statement; a large result gives its memory back.
  if (FTexts.capacity() > (1u << 20))
    std::string().swap(FTexts);
  else
    FTexts.clear();
  if (FCells.capacity() > (1u << 16)) std::vector<TCell>().swap(FCells);
}

void TQuery::Open() {
  Close();
  TStatement stmt;
  Prepare(FConnection, FSQL, &stmt);
  FColumns = sqlite3_column_count(stmt.Handle);
  FNames.reserve(FColumns);
  for (int c = 0; c < FColumns; ++c) {
    const QString name = QString::fromUtf8(sqlite3_column_name(stmt.Handle, c));
    bool shadowed = false;
    for (int e = 0; e < c && !shadowed; ++e) shadowed = FNames[e].compare(name, Qt::CaseInsensitive) == 0;
    FShadowed.push_back(shadowed);
    FNames << name;
  }
  int rc;
  while ((rc = sqlite3_step(stmt.Handle)) == SQLITE_ROW) {
    const size_t row = FCells.size();
    FCells.resize(row + static_cast<size_t>(FColumns));
    for (int c = 0; c < FColumns; ++c) ReadCell(stmt.Handle, c, &FCells[row + c], &FTexts);
  }
  if (rc != SQLITE_DONE) {
    Close();
    Raise(FConnection->Handle(), QString());
  }
  FRowCount = FColumns == 0 ? 0 : static_cast<int>(FCells.size() / static_cast<size_t>(FColumns));
  FActive = true;
}

void TQuery::ExecSQL() {
  Close();
  TStatement stmt;
  Prepare(FConnection, FSQL, &stmt);
  int rc;
  while ((rc = sqlite3_step(stmt.Handle)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) Raise(FConnection->Handle(), QString());
}

void TQuery::CheckActive() const {
  if (!FActive) throw EDatabaseError("Operation not allowed on a closed dataset");
}

int TQuery::RecordCount() const {
  CheckActive();
  return FRowCount;
}

void TQuery::First() {
  CheckActive();
  FRow = 0;
}

bool TQuery::Eof() const {
  CheckActive();
  return FRow >= FRowCount;
}

void TQuery::Next() {
  CheckActive();
  if (FRow < RecordCount()) ++FRow;
}

template <typename TName>
int TQuery::IndexOf(TName name) const {
  const int next = FLastField + 1;
  if (next < FColumns && !FShadowed[next] && FNames[next].compare(name, Qt::CaseInsensitive) == 0)
    return FLastField = next;
  // Names are mostly written as the table spells them: try the exact spelling first.
  for (int c = 0; c < FColumns; ++c)
    if (FNames[c] == name) {
      if (!FShadowed[c]) return FLastField = c;
      break;
    }
  // The first column of a name wins, as with the original engine's field lookup.
  for (int c = 0; c < FColumns; ++c)
    if (FNames[c].compare(name, Qt::CaseInsensitive) == 0) return FLastField = c;
  throw EDatabaseError("Field '" + name.toString().toStdString() + "' not found");
}

TField TQuery::FieldByName(QStringView name) const {
  CheckActive();
  return Fields(IndexOf(name));
}

TField TQuery::FieldByName(QLatin1StringView name) const {
  CheckActive();
  return Fields(IndexOf(name));
}

int TQuery::FieldCount() const { return FColumns; }

QString TQuery::FieldName(int index) const { return FNames.value(index); }

TField TQuery::Fields(int index) const {
  CheckActive();
  if (FRow >= RecordCount()) throw EDatabaseError("No current record");
  if (index < 0 || index >= FColumns) throw EDatabaseError("Field index out of range");
  return TField(&FCells[static_cast<size_t>(FRow) * FColumns + index], FTexts.data());
}

// ---- TConnection ----

TConnection::~TConnection() { Close(); }

void TConnection::Open(const QString& fileName, bool create) {
  Close();
  if (!create && !QFileInfo(fileName).isFile())
    throw EDatabaseError(("The database file does not exist: " + fileName).toStdString());
  sqlite3* db = nullptr;
  // The program has one thread: the connection needs none of sqlite's locking of its
  // own calls, which would otherwise cost a mutex round trip for every column read.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, flags, nullptr) != SQLITE_OK) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    throw EDatabaseError((message + ": " + fileName).toStdString());
  }
  // Opening is lazy: read the schema now so that a file that is not a database
  // fails here and not at the first statement.
  if (sqlite3_exec(db, "Select Count(*) From sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    throw EDatabaseError((message + ": " + fileName).toStdString());
  }
  sqlite3_busy_timeout(db, 5000);
  RegisterDialect(db);
  FDB = db;
  FFileName = fileName;
}

void TConnection::Close() {
  if (FDB) sqlite3_close_v2(FDB);
  FDB = nullptr;
  FFileName.clear();
}

void TConnection::ExecScript(const QString& script) {
  if (!FDB) throw EDatabaseError("The database is not connected");
  char* error = nullptr;
  if (sqlite3_exec(FDB, script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "script failed";
    sqlite3_free(error);
    throw EDatabaseError(message);
  }
}

void TConnection::BackupTo(const QString& fileName) {
  if (!FDB) throw EDatabaseError("The database is not connected");
  if (QFileInfo::exists(fileName))
    throw EDatabaseError(("The file already exists: " + fileName).toStdString());
  // Copy into a temporary file beside the target, then move it into place, so that
  // the target name never holds a half-written copy.
  const QString temp = fileName + QStringLiteral(".part");
  QFile::remove(temp);
  sqlite3* target = nullptr;
  bool ok = sqlite3_open_v2(QFile::encodeName(temp).constData(), &target,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  QString message;
  if (ok) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", FDB, "main");
    ok = backup != nullptr;
    if (ok) {
      const int rc = sqlite3_backup_step(backup, -1);
      ok = rc == SQLITE_DONE;
      if (sqlite3_backup_finish(backup) != SQLITE_OK) ok = false;
    }
  }
  if (!ok) message = QString::fromUtf8(sqlite3_errmsg(target));
  sqlite3_close(target);
  if (ok && !QFile::rename(temp, fileName)) {
    ok = false;
    message = QStringLiteral("cannot create ") + fileName;
  }
  if (!ok) {
    QFile::remove(temp);
    throw EDatabaseError(message.toStdString());
  }
}

void TConnection::Vacuum() { ExecScript(QStringLiteral("VACUUM")); }

// ---- TTransaction ----

TTransaction::TTransaction(TConnection* connection) : FConnection(connection) {
  FConnection->ExecScript(QStringLiteral("BEGIN IMMEDIATE"));
  FOpen = true;
}

TTransaction::~TTransaction() {
  if (!FOpen) return;
  try {
    FConnection->ExecScript(QStringLiteral("ROLLBACK"));
  } catch (const EDatabaseError&) {
    // Nothing more can be done from a destructor; SQLite has rolled back already
    // when the failure ended the transaction.
  }
}

void TTransaction::Commit() {
  FConnection->ExecScript(QStringLiteral("COMMIT"));
  FOpen = false;
}

// ---- TMainDataModule ----

TMainDataModule::TMainDataModule() = default;

TMainDataModule::~TMainDataModule() { DisconnectDatabase(); }

bool TMainDataModule::ConnectDatabase() { return ConnectDatabase(DatabaseFileName()); }

bool TMainDataModule::ConnectDatabase(const QString& fileName) {
  try {
    MainConnection.Open(fileName);
    FLastError.clear();
    return true;
  } catch (const EDatabaseError& e) {
    FLastError = QString::fromStdString(e.what());
    return false;
  }
}

void TMainDataModule::DisconnectDatabase() {
  FMainQuery.Close();
  FControlQuery.Close();
  MainConnection.Close();
}

QString DatabaseFileName() { return GetDataFolder() + ReadDBName(); }
