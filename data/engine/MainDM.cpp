#include "data/engine/MainDM.h"

#include <QtDebug>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <limits>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <climits>
#include <system_error>
#include <cerrno>
#include <cmath>
#include <type_traits>
#include <cstring>
#include <sys/stat.h>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "data/DatabaseSetup.h"
#include "data/engine/FailureUtils.h"
#include "data/LogUtils.h"
#include "data/engine/SQLDialect.h"
#include "data/SQLUtils.h"
#include "data/engine/ServerEngine.h"

using namespace Qt::StringLiterals;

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
      // Kept as stored: TextBytes reads a midnight as the date alone, StoredTextBytes
      // as it was written.
      const int length = sqlite3_value_bytes(value);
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

// The UTF-8 form of text into a buffer that keeps its memory; plain ASCII (dates,
// keys) is copied byte by byte.
void Utf8Into(const QString& text, QByteArray* bytes) {
  const qsizetype n = text.size();
  const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
  bool ascii = true;
  for (qsizetype k = 0; k < n && ascii; ++k) ascii = p[k] < 0x80;
  if (!ascii) {
    *bytes = text.toUtf8();
    return;
  }
  bytes->resize(n);
  char* out = bytes->data();
  for (qsizetype k = 0; k < n; ++k) out[k] = static_cast<char>(p[k]);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// True when the text after a statement holds nothing that would run: blanks,
// semicolons and comments only.
bool IsEmptyTail(const char* p, const char* end) {
  while (p < end) {
    if (IsBlank(*p) || *p == ';') {
      ++p;
    } else if (*p == '-' && p + 1 < end && p[1] == '-') {
      while (p < end && *p != '\n') ++p;
    } else if (*p == '/' && p + 1 < end && p[1] == '*') {
      p += 2;
      while (p + 1 < end && !(p[0] == '*' && p[1] == '/')) ++p;
      p = p + 1 < end ? p + 2 : end;
    } else {
      return false;
    }
  }
  return true;
}

// Statements that only read are kept prepared for the next use of the same text;
// the program repeats the same reads (lists, lookups, captions) many times.
constexpr size_t kKeptStatements = 48;

}  // namespace

namespace {
quint64 NextColumnsID() {
  static quint64 last = 0;
  return ++last;
}
}  // namespace

struct TColumnNames {
  quint64 ID = NextColumnsID();  // see TQuery::ColumnsID
  QStringList Names;
  std::vector<QByteArray> Bytes;  // UTF-8 spelling, for names given as Latin-1 text
  std::vector<bool> Shadowed;     // an earlier column has the same name
};

struct TPreparedStatement {
  QString SQL;  // the text prepared (values as parameters)
  size_t Hash = 0;  // of SQL, to pass over other statements quickly
  // The statement as the program wrote it whose values are bound now: the same text
  // again (a list refreshed, a check repeated) runs without rewriting or binding.
  QString Source;
  size_t SourceHash = 0;
  sqlite3_stmt* Handle = nullptr;
  std::shared_ptr<const TColumnNames> Names;
  // The values bound now: a value equal to the one already bound is not bound again
  // (bindings outlive a reset), which matters for long Or lists of the same keys.
  QStringList Bound;
  std::vector<TRewrittenStatement::TKind> BoundKinds;  // text, or a number given as text
  std::vector<QByteArray> BoundBytes;  // their UTF-8 form, which the engine reads in place
  bool BoundValid = false;  // Bound holds what the statement has bound
  // A statement with parameters (TQuery::SetSQL) is found by its UTF-8 text instead:
  // then SQL and Source stay empty.
  bool WithParams = false;
  QByteArray ParamSQL;
  bool Kept = false;
  bool InUse = false;
  quint64 LastUse = 0;
};

namespace {

std::shared_ptr<const TColumnNames> ReadColumnNames(sqlite3_stmt* stmt) {
  auto names = std::make_shared<TColumnNames>();
  const int count = sqlite3_column_count(stmt);
  for (int c = 0; c < count; ++c) {
    const char* raw = sqlite3_column_name(stmt, c);
    const QString name = QString::fromUtf8(raw);
    bool shadowed = false;
    for (int e = 0; e < c && !shadowed; ++e)
      shadowed = names->Names[e].compare(name, Qt::CaseInsensitive) == 0;
    names->Shadowed.push_back(shadowed);
    names->Names << name;
    names->Bytes.emplace_back(raw);
  }
  return names;
}

}  // namespace

// ---- TField ----

TCell::TKind TField::Kind() const {
  if (!FValue) return FCell->Kind;
  switch (sqlite3_value_type(FValue)) {
    case SQLITE_INTEGER:
      return TCell::Integer;
    case SQLITE_FLOAT:
      return TCell::Float;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      return TCell::Text;
    default:
      return TCell::Null;
  }
}

bool TField::IsNull() const { return Kind() == TCell::Null; }

QByteArrayView TField::StoredTextBytes() const {
  if (!FValue) {
    if (FCell->Kind != TCell::Text) return {};
    return QByteArrayView(FTexts + FCell->Value.Text.Offset, FCell->Value.Text.Length);
  }
  const int type = sqlite3_value_type(FValue);
  if (type != SQLITE_TEXT && type != SQLITE_BLOB) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(FValue));
  return QByteArrayView(text, sqlite3_value_bytes(FValue));
}

QByteArrayView TField::TextBytes() const {
  const QByteArrayView stored = StoredTextBytes();
  if (IsMidnightDateTime(stored.data(), static_cast<int>(stored.size()))) return stored.first(10);
  return stored;
}

QString TField::Text() const {
  const QByteArrayView bytes = TextBytes();
  return QString::fromUtf8(bytes.data(), bytes.size());
}

namespace {

// Numbers as text by std::to_chars: no locale, no allocation. precision 0 asks for the
// shortest text that reads back as the same number, otherwise that many significant
// digits as "%.*g" gives them.
QString NumberText(qint64 value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return QString::fromLatin1(digits, end - digits);
}

qsizetype NumberTextInto(double value, int precision, char* digits, qsizetype size) {
  const auto result = precision > 0
                          ? std::to_chars(digits, digits + size, value, std::chars_format::general, precision)
                          : std::to_chars(digits, digits + size, value);
  return result.ec == std::errc() ? result.ptr - digits : 0;
}

QString NumberText(double value) {
  char digits[40];
  return QString::fromLatin1(digits, NumberTextInto(value, 15, digits, sizeof digits));
}

}  // namespace

QString TField::AsString() const {
  if (FValue && sqlite3_value_type(FValue) == SQLITE_TEXT) {
    // The common case, a text of the row the engine stands on, with one type check.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(FValue));
    int length = sqlite3_value_bytes(FValue);
    if (IsMidnightDateTime(text, length)) length = 10;
    return QString::fromUtf8(text, length);
  }
  switch (Kind()) {
    case TCell::Integer:
      return NumberText(FValue ? sqlite3_value_int64(FValue) : FCell->Value.Int);
    case TCell::Float:
      return NumberText(FValue ? sqlite3_value_double(FValue) : FCell->Value.Float);
    case TCell::Text:
      return Text();
    default:
      return QString();
  }
}

void TField::AppendText(QByteArray* out) const {
  char digits[40];
  switch (Kind()) {
    case TCell::Integer: {
      const qint64 value = FValue ? sqlite3_value_int64(FValue) : FCell->Value.Int;
      out->append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
      break;
    }
    case TCell::Float: {
      const double value = FValue ? sqlite3_value_double(FValue) : FCell->Value.Float;
      out->append(digits, NumberTextInto(value, 0, digits, sizeof digits));
      break;
    }
    case TCell::Text:
      out->append(TextBytes());
      break;
    default:
      break;
  }
}

int TField::AsInteger() const {
  switch (Kind()) {
    case TCell::Integer:
      return static_cast<int>(FValue ? sqlite3_value_int64(FValue) : FCell->Value.Int);
    case TCell::Float:
      return static_cast<int>(std::llround(FValue ? sqlite3_value_double(FValue) : FCell->Value.Float));
    case TCell::Text:
      return StrToIntSafe(Text());
    default:
      return 0;
  }
}

double TField::AsFloat() const {
  switch (Kind()) {
    case TCell::Integer:
      return static_cast<double>(FValue ? sqlite3_value_int64(FValue) : FCell->Value.Int);
    case TCell::Float:
      return FValue ? sqlite3_value_double(FValue) : FCell->Value.Float;
    case TCell::Text:
      return StrToFloatSafe(Text());
    default:
      return 0.0;
  }
}

namespace {

bool ReadDigits(const char* p, int n, int* value) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    v = v * 10 + (p[i] - '0');
  }
  *value = v;
  return true;
}

// The stored forms "yyyy-mm-dd" and "yyyy-mm-dd hh:nn:ss", read without the cost of
// a format parser; false for anything else.
bool ReadStamp(QByteArrayView text, QDate* date, QTime* time) {
  const char* p = text.data();
  const qsizetype n = text.size();
  if ((n != 10 && n != 19) || p[4] != '-' || p[7] != '-') return false;
  int y, m, d, h = 0, i = 0, s = 0;
  if (!ReadDigits(p, 4, &y) || !ReadDigits(p + 5, 2, &m) || !ReadDigits(p + 8, 2, &d)) return false;
  if (n == 19 && (p[10] != ' ' || p[13] != ':' || p[16] != ':' || !ReadDigits(p + 11, 2, &h) ||
                  !ReadDigits(p + 14, 2, &i) || !ReadDigits(p + 17, 2, &s)))
    return false;
  *date = QDate(y, m, d);
  *time = QTime(h, i, s);
  return date->isValid() && time->isValid();
}

// Local date-times cost a time-zone lookup each; dates (midnight) repeat a lot in a
// result (plan days, nights), so the last few thousand are kept.
QDateTime LocalMidnight(const QDate& date) {
  thread_local QHash<qint64, QDateTime> known;
  const auto found = known.constFind(date.toJulianDay());
  if (found != known.constEnd()) return *found;
  if (known.size() >= 4096) known.clear();
  const QDateTime value(date, QTime(0, 0, 0));
  known.insert(date.toJulianDay(), value);
  return value;
}

}  // namespace

QDateTime TField::AsDateTime() const {
  if (Kind() != TCell::Text) return ZeroDateTime();
  QDate date;
  QTime time;
  if (ReadStamp(TextBytes(), &date, &time))
    return time == QTime(0, 0, 0) ? LocalMidnight(date) : QDateTime(date, time);
  return StrToDateTimeSafe(Text());
}

QDate TField::AsDate() const {
  QDate date;
  QTime time;
  if (Kind() == TCell::Text && ReadStamp(TextBytes(), &date, &time)) return date;
  return AsDateTime().date();
}

// ---- TQuery ----

TQuery::~TQuery() { Close(); }

void TQuery::ReleaseStatement() {
  if (!FStatement) return;
  auto& reading = FConnection->FReading;
  reading.erase(std::remove(reading.begin(), reading.end(), this), reading.end());
  FConnection->Release(FStatement);
  FStatement = nullptr;
}

void TQuery::Close() {
  ReleaseStatement();
  // A server's result is read whole, yet counts as reading until closed, so that
  // closing the connection closes it too.
  if (!FConnection->FReading.empty()) {
    auto& reading = FConnection->FReading;
    reading.erase(std::remove(reading.begin(), reading.end(), this), reading.end());
  }
  FActive = false;
  FRow = 0;
  FStreamRow = -1;
  FStreamAtEnd = true;
  FRowCount = -1;
  FColumns = 0;
  FNames.reset();
  FLastField = -1;
  FBase = 0;
  FBuffered = 0;
  // Small buffers are kept for the next statement; a large result gives its memory back.
  if (FCells.capacity() > (1u << 16))
    std::vector<TCell>().swap(FCells);
  else
    FCells.clear();
  if (FTexts.capacity() > (1u << 20))
    std::string().swap(FTexts);
  else
    FTexts.clear();
}

void TQuery::Run(bool rows) {
  Close();
  if (FConnection->IsServer()) return RunOnServer(rows);
  FOpenedWithParams = FWithParams;
  FOpenedSaved = false;
  if (!FWithParams) FOpenedSQL = FSQL;
  try {
    FStatement = AcquireOpened();
  } catch (const EDatabaseError& error) {
    LogEngineError(error.what(), StatementText(true));
    throw;
  }
  FConnection->FReading.push_back(this);
  if (!sqlite3_stmt_readonly(FStatement->Handle)) {
    FConnection->ClearFailure();  // a new change: an older failure is no longer its cause
    if (!FConnection->InTransaction()) {
      try {
        FConnection->CheckNotReplaced();
      } catch (const EDatabaseError&) {
        ReleaseStatement();
        throw;
      }
    }
    FConnection->BeforeWrite(this);
  }
  FNames = FStatement->Names;
  FColumns = static_cast<int>(FNames->Names.size());
  FStreamAtEnd = false;
  FStreamRow = -1;
  TPreparedStatement* statement = FStatement;
  const bool kept = statement->Kept;  // one not kept is gone when its last row was read
  Step();  // raises and closes on an engine error
  // A kept statement is compiled again by its first step after a schema change,
  // and "Select *" may then give other columns.
  if (kept && sqlite3_column_count(statement->Handle) != FColumns) {
    statement->Names = ReadColumnNames(statement->Handle);
    FNames = statement->Names;
    FColumns = static_cast<int>(FNames->Names.size());
  }
  if (!rows) {
    while (FStatement) Step();
    Close();
    return;
  }
  FActive = true;
}

namespace {
std::function<bool(const QString&, int)> ReadFaultHook;
}  // namespace

void TConnection::SetReadFaultHook(std::function<bool(const QString&, int)> hook) { ReadFaultHook = std::move(hook); }

void TQuery::FailAsBusy(const QString& statement) {
  Close();
  FConnection->FFailureCode = FConnection->IsServer() ? kServerLocked : SQLITE_BUSY;
  FConnection->FFailureSystemError = 0;
  Fail("database is locked", statement);
}

void TQuery::Open() {
  if (ReadFaultHook && ReadFaultHook(StatementText(false), 0)) FailAsBusy(StatementText(false));
  Run(true);
}

void TQuery::SetSQL(const char* statement, std::initializer_list<TSQLParam> params) {
  SetParamSQL(statement);
  FParams.assign(params.begin(), params.end());
}

void TQuery::SetSQL(const char* statement, const std::vector<TSQLParam>& params) {
  SetParamSQL(statement);
  FParams = params;
}

void TQuery::SetParamSQL(const char* statement) {
  if (FActive && FOpenedWithParams && !FOpenedSaved) {
    // A walk still open may go back to its first row: it keeps its own statement.
    FOpenedParamSQL = FParamSQL;
    FOpenedParamHash = FParamHash;
    FOpenedParams = FParams;
    FOpenedSaved = true;
  }
  // The same text as last time (the usual case: one operation repeated) is neither
  // copied nor hashed again.
  const size_t length = std::strlen(statement);
  if (static_cast<size_t>(FParamSQL.size()) != length || std::memcmp(FParamSQL.constData(), statement, length) != 0) {
    FParamSQL = QByteArray(statement, static_cast<qsizetype>(length));
    FParamHash = qHash(FParamSQL);
  }
  FWithParams = true;
}

TPreparedStatement* TQuery::AcquireOpened() {
  if (!FOpenedWithParams) return FConnection->Acquire(FOpenedSQL);
  return FOpenedSaved ? FConnection->Acquire(FOpenedParamSQL, FOpenedParamHash, FOpenedParams)
                      : FConnection->Acquire(FParamSQL, FParamHash, FParams);
}

QString TQuery::StatementText(bool opened) const {
  if (opened ? !FOpenedWithParams : !FWithParams) return opened ? FOpenedSQL : FSQL;
  const bool saved = opened && FOpenedSaved;
  QString text = QString::fromUtf8(saved ? FOpenedParamSQL : FParamSQL);
  // The values as well: the text alone does not tell which call failed.
  const std::vector<TSQLParam>& params = saved ? FOpenedParams : FParams;
  for (size_t i = 0; i < params.size(); ++i)
    text += QStringLiteral(" ?%1=").arg(i + 1) +
            (params[i].Kind() == TSQLParam::kNull   ? QStringLiteral("NULL")
             : params[i].Kind() == TSQLParam::kText || params[i].Kind() == TSQLParam::kDate ? QuotedStr(params[i].Text())
                                                    : params[i].ServerText());
  return text;
}

void TQuery::RunOnServer(bool rows) {
  QStringList names;
  int count = 0;
  try {
    if (FWithParams)
      FConnection->RunOnServer(FParamSQL, FParams, rows, &FCells, &FTexts, &names, &count);
    else
      FConnection->RunOnServer(FSQL, rows, &FCells, &FTexts, &names, &count);
  } catch (const EDatabaseError&) {
    Close();
    throw;
  }
  if (!rows) {
    Close();
    return;
  }
  auto columnNames = std::make_shared<TColumnNames>();
  for (const QString& name : names) {
    bool shadowed = false;
    for (const QString& earlier : columnNames->Names)
      shadowed = shadowed || earlier.compare(name, Qt::CaseInsensitive) == 0;
    columnNames->Shadowed.push_back(shadowed);
    columnNames->Names << name;
    columnNames->Bytes.push_back(name.toUtf8());
  }
  FConnection->FReading.push_back(this);
  FOpenedWithParams = FWithParams;
  FOpenedSaved = false;
  if (!FWithParams) FOpenedSQL = FSQL;
  FNames = std::move(columnNames);
  FColumns = static_cast<int>(names.size());
  FBase = 0;
  FBuffered = count;
  FRowCount = count;
  FStreamRow = count;
  FStreamAtEnd = true;
  FActive = true;
}

void TQuery::Fail(const std::string& message, const QString& statement) const {
  LogEngineError(message.c_str(), statement);
  throw EDatabaseError(message);
}

void TQuery::ExecSQL() { Run(false); }

namespace {
int BusyTimeoutMs();
// Why a statement gave up waiting, and what to do, added to the engine's bare words.
std::string LockWaitAdvice() {
  return QStringLiteral(" (another desk or program kept the database busy longer than the %1 s a change waits; wait "
                        "until it has finished, then try again)")
      .arg(BusyTimeoutMs() / 1000.0)
      .toStdString();
}
}  // namespace

void TQuery::Step() {
  const int rc = sqlite3_step(FStatement->Handle);
  ++FStreamRow;
  if (rc == SQLITE_ROW) {
    FConnection->EndLockWait();
    return;
  }
  if (rc == SQLITE_DONE) {
    FConnection->EndLockWait();
    FStreamAtEnd = true;
    FRowCount = FStreamRow;
    ReleaseStatement();
    return;
  }
  FConnection->EndLockWait();
  FConnection->NoteFailure();
  std::string message = QString::fromUtf8(sqlite3_errmsg(FConnection->Handle())).toStdString();
  if ((rc & 0xFF) == SQLITE_BUSY) message += LockWaitAdvice();
  const QString statement = StatementText(true);
  Close();
  Fail(message, statement);
}

void TQuery::BufferRow() {
  const size_t at = FCells.size();
  FCells.resize(at + static_cast<size_t>(FColumns));
  for (int c = 0; c < FColumns; ++c) ReadCell(FStatement->Handle, c, &FCells[at + c], &FTexts);
  ++FBuffered;
}

void TQuery::Materialize() {
  if (!FStatement) return;
  if (FBuffered == 0) FBase = FStreamRow;
  while (FStatement) {
    BufferRow();
    Step();
  }
}

void TQuery::CheckActive() const {
  if (!FActive) Fail("Operation not allowed on a closed dataset", StatementText(false));
}

int TQuery::RecordCount() const {
  CheckActive();
  if (FRowCount < 0) const_cast<TQuery*>(this)->Materialize();
  return FRowCount;
}

void TQuery::First() {
  CheckActive();
  FRow = 0;
  const bool available = (FBuffered > 0 && FBase == 0) || (FStatement && FStreamRow == 0) || FRowCount == 0;
  if (available) return;
  // Rows already passed were not kept: read the result again from its start.
  ReleaseStatement();
  FCells.clear();
  FTexts.clear();
  FBase = 0;
  FBuffered = 0;
  try {
    FStatement = AcquireOpened();
  } catch (const EDatabaseError& error) {
    LogEngineError(error.what(), StatementText(true));
    throw;
  }
  FConnection->FReading.push_back(this);
  FStreamAtEnd = false;
  FStreamRow = -1;
  FRowCount = -1;
  Step();
  Materialize();
}

bool TQuery::Eof() const {
  CheckActive();
  return FRowCount >= 0 && FRow >= FRowCount;
}

void TQuery::Next() {
  CheckActive();
  if (Eof()) return;
  if (ReadFaultHook && FRow + 1 < (FRowCount >= 0 ? FRowCount : INT_MAX) && ReadFaultHook(StatementText(true), FRow + 1))
    FailAsBusy(StatementText(true));
  ++FRow;
  if (FStatement && FRow > FStreamRow) Step();
}

template <typename TName>
int TQuery::IndexOf(TName name) const {
  const int found = Find(name);
  if (found < 0) Fail("Field '" + name.toString().toStdString() + "' not found", StatementText(true));
  return found;
}

template <typename TName>
int TQuery::Find(TName name) const {
  const TColumnNames& names = *FNames;
  auto same = [&](int c) {
    if constexpr (std::is_same_v<TName, QLatin1StringView>)
      return names.Bytes[c].size() == name.size() && std::memcmp(names.Bytes[c].constData(), name.data(), name.size()) == 0;
    else
      return names.Names[c] == name;
  };
  const int next = FLastField + 1;
  if (next < FColumns && !names.Shadowed[next] && same(next)) return FLastField = next;
  // Names are mostly written as the table spells them: try the exact spelling first.
  for (int c = 0; c < FColumns; ++c)
    if (same(c)) {
      if (!names.Shadowed[c]) return FLastField = c;
      break;
    }
  // The first column of a name wins, as with the original engine's field lookup.
  for (int c = 0; c < FColumns; ++c)
    if (names.Names[c].compare(name, Qt::CaseInsensitive) == 0) return FLastField = c;
  return -1;
}

int TQuery::FieldIndex(QLatin1StringView name) const {
  CheckActive();
  return Find(name);
}

quint64 TQuery::ColumnsID() const { return FActive && FNames ? FNames->ID : 0; }

TField TQuery::FieldByName(QStringView name) const {
  CheckActive();
  return Fields(IndexOf(name));
}

TField TQuery::FieldByName(QLatin1StringView name) const {
  CheckActive();
  return Fields(IndexOf(name));
}

int TQuery::FieldCount() const { return FColumns; }

QString TQuery::FieldName(int index) const {
  return FNames && index >= 0 && index < FColumns ? FNames->Names[index] : QString();
}

TField TQuery::Fields(int index) const {
  CheckActive();
  if (index < 0 || index >= FColumns) Fail("Field index out of range", StatementText(true));
  if (FBuffered > 0 && FRow >= FBase && FRow < FBase + FBuffered)
    return TField(&FCells[static_cast<size_t>(FRow - FBase) * FColumns + index], FTexts.data());
  if (FStatement && FRow == FStreamRow) return TField(sqlite3_column_value(FStatement->Handle, index));
  Fail("No current record", StatementText(true));
}

// ---- TConnection ----

TConnection::TConnection() = default;

TConnection::~TConnection() { Close(); }

void TConnection::Open(const QString& fileName, bool create) {
  if (IsServerLocation(fileName)) return OpenServer(fileName);
  Close();
  if (!create && !QFileInfo(fileName).isFile())
    throw EDatabaseError((u"The database file does not exist: "_s + fileName).toStdString());
  sqlite3* db = nullptr;
  // The program has one thread: the connection needs none of sqlite's locking of its
  // own calls, which would otherwise cost a mutex round trip for every column read.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  ClearFailure();
  if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, flags, nullptr) != SQLITE_OK) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    // Kept for the cause the caller says (no permission, a full disk, ...).
    FFailureCode = sqlite3_extended_errcode(db);
    FFailureSystemError = sqlite3_system_errno(db);
    sqlite3_close(db);
    qCWarning(lcEngine).noquote() << message << QStringLiteral("| opening") << fileName;
    throw EDatabaseError((message + u": "_s + fileName).toStdString());
  }
  // Wait for another process's lock from the first read on: the compaction started
  // when the program ends may still hold the file when the next start opens it.
  sqlite3_busy_handler(db, &TConnection::BusyWait, this);
  // Opening is lazy: read the schema now so that a file that is not a database
  // fails here and not at the first statement.
  const int rc = sqlite3_exec(db, "Select Count(*) From sqlite_master", nullptr, nullptr, nullptr);
  EndLockWait();
  if (rc != SQLITE_OK) {
    QString message = QString::fromUtf8(sqlite3_errmsg(db));
    if (rc == SQLITE_NOTADB) message = QStringLiteral("not a hotel of this program (") + message + QLatin1Char(')');
    if ((rc & 0xFF) == SQLITE_BUSY) message += QString::fromStdString(LockWaitAdvice());
    // Kept for the cause the caller says (locked by another program, damaged, ...).
    FFailureCode = sqlite3_extended_errcode(db);
    FFailureSystemError = sqlite3_system_errno(db);
    sqlite3_close(db);
    qCWarning(lcEngine).noquote() << message << QStringLiteral("| opening") << fileName;
    throw EDatabaseError((message + u": "_s + fileName).toStdString());
  }
  RegisterDialect(db);
  FDB = db;
  FFileName = fileName;
}

namespace {
int BusyTimeoutMsValue = TConnection::kBusyTimeoutMs;
int BusyTimeoutMs() { return BusyTimeoutMsValue; }
std::function<void(bool)>& LockWaitHook() {
  static std::function<void(bool)> hook;
  return hook;
}
}  // namespace

void TConnection::SetBusyTimeout(int milliseconds) { BusyTimeoutMsValue = milliseconds; }

void TConnection::SetLockWaitHook(std::function<void(bool)> hook) { LockWaitHook() = std::move(hook); }

int TConnection::BusyWait(void* data, int count) {
  auto* connection = static_cast<TConnection*>(data);
  // One wait per statement: the engine starts counting again for each lock it asks for.
  if (count == 0 || !connection->FWaiting) {
    connection->FWaitStart = QDateTime::currentMSecsSinceEpoch();
    if (!connection->FWaiting) {
      connection->FWaiting = true;
      if (LockWaitHook()) LockWaitHook()(true);
    }
  }
  const qint64 left = BusyTimeoutMs() - (QDateTime::currentMSecsSinceEpoch() - connection->FWaitStart);
  if (left <= 0) return 0;
  sqlite3_sleep(int(std::min<qint64>(left, 20)));
  return 1;
}

void TConnection::EndLockWait() {
  if (!FWaiting) return;
  FWaiting = false;
  if (LockWaitHook()) LockWaitHook()(false);
}

void TConnection::NoteFailure() {
  if (FServer) {
    FFailureCode = FServer->FailureCode();
    FFailureSystemError = 0;
    return;
  }
  if (!FDB) return;
  FFailureMessage = QString::fromUtf8(sqlite3_errmsg(FDB));
  FFailureCode = sqlite3_extended_errcode(FDB);
  FFailureSystemError = sqlite3_system_errno(FDB);
}

void TConnection::Close() {
  // Queries still reading end with the connection.
  for (TQuery* query : std::vector<TQuery*>(FReading)) query->Close();
  FinalizeStatements();
  // The last desk to leave puts the file back in the rollback journal, so that at rest
  // it is one file that opens anywhere, a read-only disk too. With another connection
  // on it the change fails at once, and the log stays for them.
  if (FDB && FWatch && !FReplaced) {
    sqlite3_busy_handler(FDB, nullptr, nullptr);
    sqlite3_exec(FDB, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
  }
  if (FDB) sqlite3_close_v2(FDB);
  FDB = nullptr;
  FServer.reset();
  FFileName.clear();
  FWatch = FReplaced = false;
}

namespace {

// Statements whose text and date values may become parameters: the data statements.
// Definitions and pragmas are prepared as they are written.
bool TakesParameters(const QString& sql) {
  qsizetype i = 0;
  while (i < sql.size() && sql[i].isSpace()) ++i;
  const QStringView head = QStringView(sql).mid(i, 6);
  for (const char* word : {"select", "insert", "update", "delete"})
    if (head.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool NamesShowParameters(const TColumnNames& names) {
  for (const QString& name : names.Names)
    if (name.contains(QLatin1Char('?'))) return true;
  return false;
}

}  // namespace

sqlite3_stmt* TConnection::Prepare(const QString& text, bool* tailFound) { return Prepare(text.toUtf8(), tailFound); }

sqlite3_stmt* TConnection::Prepare(const QByteArray& bytes, bool* tailFound) {
  sqlite3_stmt* handle = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v3(FDB, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_PREPARE_PERSISTENT, &handle,
                         &tail) != SQLITE_OK)
    return nullptr;
  *tailFound = handle && !IsEmptyTail(tail, bytes.constData() + bytes.size());
  return handle;
}

TPreparedStatement* TConnection::Acquire(const QString& sql) {
  if (!FDB) throw EDatabaseError("The database is not connected");
  const size_t sourceHash = qHash(sql);
  for (const auto& kept : FStatements)
    if (kept->SourceHash == sourceHash && kept->Kept && !kept->InUse && kept->BoundValid && kept->Source == sql) {
      TPreparedStatement* statement = kept.get();
      if (sqlite3_column_count(statement->Handle) != static_cast<int>(statement->Names->Names.size()))
        statement->Names = ReadColumnNames(statement->Handle);  // after a schema change
      statement->InUse = true;
      statement->LastUse = ++FTick;
      return statement;
    }
  const bool parameters = TakesParameters(sql);
  RewriteStatement(sql, &FRewrite, parameters);
  const QString& shape = FRewrite.Text;
  const QStringList& values = FRewrite.Values;
  int valueCount = FRewrite.Count;
  const size_t hash = qHash(shape);
  TPreparedStatement* statement = nullptr;
  if (parameters)
    for (const auto& kept : FStatements)
      if (kept->Hash == hash && !kept->InUse && kept->Kept && kept->SQL == shape) {
        statement = kept.get();
        break;
      }
  if (!statement) {
    bool tail = false;
    sqlite3_stmt* handle = parameters ? Prepare(shape, &tail) : nullptr;
    std::shared_ptr<const TColumnNames> names;
    if (handle) names = ReadColumnNames(handle);
    // A value the engine does not take as a parameter there (a quoted name), or an
    // unnamed result column that would be named after the parameter: as written.
    bool asWritten = !handle || NamesShowParameters(*names);
    if (asWritten) {
      sqlite3_finalize(handle);
      valueCount = 0;
      handle = Prepare(RewriteStatement(sql), &tail);
      if (!handle) {
        EndLockWait();
        if (sqlite3_errcode(FDB) == SQLITE_OK) throw EDatabaseError("Empty statement");
        NoteFailure();
        Raise(FDB, QString());
      }
      names = ReadColumnNames(handle);
    }
    if (tail) {
      sqlite3_finalize(handle);
      throw EDatabaseError("Only one statement can be run at a time");
    }
    auto made = std::make_unique<TPreparedStatement>();
    made->SQL = shape;
    made->Hash = hash;
    made->Handle = handle;
    made->Names = std::move(names);
    made->Kept = !asWritten;
    if (made->Kept) KeepRoom();
    FStatements.push_back(std::move(made));
    statement = FStatements.back().get();
  } else if (sqlite3_column_count(statement->Handle) != static_cast<int>(statement->Names->Names.size())) {
    statement->Names = ReadColumnNames(statement->Handle);  // after a schema change
  }
  statement->InUse = true;
  statement->LastUse = ++FTick;
  QStringList& bound = statement->Bound;
  if (bound.size() != valueCount) {
    bound.resize(valueCount);
    statement->BoundValid = false;
  }
  if (statement->BoundBytes.size() != static_cast<size_t>(valueCount)) statement->BoundBytes.resize(valueCount);
  if (statement->BoundKinds.size() != static_cast<size_t>(valueCount)) statement->BoundKinds.resize(valueCount);
  const bool valid = statement->BoundValid;
  statement->BoundValid = false;  // until every value is bound
  for (int i = 0; i < valueCount; ++i) {
    const auto kind = valueCount > 0 ? FRewrite.Kinds[static_cast<size_t>(i)] : TRewrittenStatement::kText;
    auto& boundKind = statement->BoundKinds[static_cast<size_t>(i)];
    if (valid && boundKind == kind && bound[i] == values[i]) continue;
    boundKind = kind;
    int rc;
    if (kind != TRewrittenStatement::kText) {
      // Digits, a point and an exponent only (the rewrite found them so): read in ASCII
      // without the locale machinery of QString's conversions.
      char digits[64];
      const qsizetype n = std::min<qsizetype>(values[i].size(), sizeof digits);
      for (qsizetype k = 0; k < n; ++k) digits[k] = static_cast<char>(values[i][k].unicode());
      if (kind == TRewrittenStatement::kInteger) {
        qint64 number = 0;
        std::from_chars(digits, digits + n, number);
        rc = sqlite3_bind_int64(statement->Handle, i + 1, number);
      } else {
        double number = 0;
        if (values[i].size() <= qsizetype(sizeof digits))
          std::from_chars(digits, digits + n, number);
        else
          number = values[i].toDouble();
        rc = sqlite3_bind_double(statement->Handle, i + 1, number);
      }
    } else {
      QByteArray& value = statement->BoundBytes[static_cast<size_t>(i)];
      Utf8Into(values[i], &value);
      // Bound without a copy: the bytes stay as they are until this value is bound
      // again or the statement is finalized.
      rc = sqlite3_bind_text(statement->Handle, i + 1, value.constData(), static_cast<int>(value.size()), SQLITE_STATIC);
    }
    if (rc != SQLITE_OK) {
      Release(statement);
      Raise(FDB, QString());
    }
    // A copy of its own, so that the rewrite's buffer is not shared and keeps its memory.
    // (append of a whole string into an empty one would share it instead.)
    bound[i].resize(0);
    bound[i].append(values[i].constData(), values[i].size());
  }
  statement->BoundValid = true;
  statement->Source = sql;
  statement->SourceHash = sourceHash;
  return statement;
}

void TConnection::KeepRoom() {
  size_t kept = 0;
  TPreparedStatement* oldest = nullptr;
  for (const auto& s : FStatements)
    if (s->Kept) {
      ++kept;
      if (!s->InUse && (!oldest || s->LastUse < oldest->LastUse)) oldest = s.get();
    }
  if (kept >= kKeptStatements && oldest) {
    oldest->Kept = false;
    Release(oldest);
  }
}

TPreparedStatement* TConnection::Acquire(const QByteArray& sql, size_t hash, const std::vector<TSQLParam>& params) {
  if (!FDB) throw EDatabaseError("The database is not connected");
  TPreparedStatement*& hint = FParamHints[hash % kParamHints];
  TPreparedStatement* statement = nullptr;
  if (hint && hint->Hash == hash && hint->Kept && !hint->InUse && hint->ParamSQL == sql) {
    statement = hint;
  } else {
    for (const auto& kept : FStatements)
      if (kept->Hash == hash && kept->WithParams && kept->Kept && !kept->InUse && kept->ParamSQL == sql) {
        statement = kept.get();
        break;
      }
  }
  if (!statement) {
    bool tail = false;
    sqlite3_stmt* handle = Prepare(sql, &tail);
    if (!handle) {
      EndLockWait();
      if (sqlite3_errcode(FDB) == SQLITE_OK) throw EDatabaseError("Empty statement");
      NoteFailure();
      Raise(FDB, QString());
    }
    if (tail) {
      sqlite3_finalize(handle);
      throw EDatabaseError("Only one statement can be run at a time");
    }
    KeepRoom();
    auto made = std::make_unique<TPreparedStatement>();
    made->WithParams = true;
    made->ParamSQL = sql;
    made->Hash = hash;
    made->Handle = handle;
    made->Names = ReadColumnNames(handle);
    made->Kept = true;
    FStatements.push_back(std::move(made));
    statement = FStatements.back().get();
  } else if (sqlite3_column_count(statement->Handle) != static_cast<int>(statement->Names->Names.size())) {
    statement->Names = ReadColumnNames(statement->Handle);  // after a schema change
  }
  hint = statement;
  statement->InUse = true;
  statement->LastUse = ++FTick;
  const int count = static_cast<int>(params.size());
  // Values left bound from an earlier call must never stand in for a missing one.
  if (sqlite3_bind_parameter_count(statement->Handle) != count) {
    const int wanted = sqlite3_bind_parameter_count(statement->Handle);
    Release(statement);
    throw EDatabaseError(QStringLiteral("The statement has %1 parameters, %2 values were given")
                             .arg(wanted)
                             .arg(count)
                             .toStdString());
  }
  if (statement->BoundBytes.size() < params.size()) statement->BoundBytes.resize(params.size());
  for (int i = 0; i < count; ++i) {
    const TSQLParam& param = params[static_cast<size_t>(i)];
    int rc;
    switch (param.Kind()) {
      case TSQLParam::kText: {
        QByteArray& bytes = statement->BoundBytes[static_cast<size_t>(i)];
        Utf8Into(param.Text(), &bytes);
        // Bound without a copy: the bytes stay as they are until this value is bound
        // again or the statement is finalized.
        rc = sqlite3_bind_text(statement->Handle, i + 1, bytes.constData(), static_cast<int>(bytes.size()),
                               SQLITE_STATIC);
        break;
      }
      case TSQLParam::kDate: {
        QByteArray& bytes = statement->BoundBytes[static_cast<size_t>(i)];
        bytes.resize(10);
        param.DateInto(bytes.data());
        rc = sqlite3_bind_text(statement->Handle, i + 1, bytes.constData(), 10, SQLITE_STATIC);
        break;
      }
      case TSQLParam::kInteger:
        rc = sqlite3_bind_int64(statement->Handle, i + 1, param.Integer());
        break;
      case TSQLParam::kReal:
        rc = sqlite3_bind_double(statement->Handle, i + 1, param.Real());
        break;
      default:
        rc = sqlite3_bind_null(statement->Handle, i + 1);
    }
    if (rc != SQLITE_OK) {
      Release(statement);
      Raise(FDB, QString());
    }
  }
  return statement;
}

void TConnection::Release(TPreparedStatement* statement) {
  sqlite3_reset(statement->Handle);
  statement->InUse = false;
  if (statement->Kept) return;
  for (TPreparedStatement*& hint : FParamHints)
    if (hint == statement) hint = nullptr;
  sqlite3_finalize(statement->Handle);
  FStatements.erase(std::find_if(FStatements.begin(), FStatements.end(),
                                 [statement](const auto& s) { return s.get() == statement; }));
}

void TConnection::FinalizeStatements() {
  for (const auto& statement : FStatements) sqlite3_finalize(statement->Handle);
  FStatements.clear();
  for (TPreparedStatement*& hint : FParamHints) hint = nullptr;
  for (sqlite3_stmt*& control : FControls) {
    sqlite3_finalize(control);
    control = nullptr;
  }
}

void TConnection::BeforeWrite(const TQuery* except) {
  ++FWrites;
  // Mostly nothing else is reading: no copy of the list then.
  if (FReading.empty() || (FReading.size() == 1 && FReading.front() == except)) return;
  for (TQuery* query : std::vector<TQuery*>(FReading)) {
    if (query == except) continue;
    try {
      query->Materialize();
    } catch (const EDatabaseError&) {
      // The query was closed by its failure; the write goes on.
    }
  }
}

bool TConnection::IsSingleStatement(const QString& statement) {
  const QByteArray text = statement.toUtf8();
  const char* p = text.constData();
  const char* end = p + text.size();
  // Find the end of the first statement: a semicolon outside quotes, brackets and
  // comments that completes it (a trigger body holds semicolons of its own).
  for (const char* s = p; s < end; ++s) {
    const char c = *s;
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : c;
      for (++s; s < end && *s != close; ++s) {
      }
    } else if (c == '-' && s + 1 < end && s[1] == '-') {
      while (s < end && *s != '\n') ++s;
    } else if (c == '/' && s + 1 < end && s[1] == '*') {
      s += 2;
      while (s + 1 < end && !(s[0] == '*' && s[1] == '/')) ++s;
      ++s;
    } else if (c == ';' && sqlite3_complete(QByteArray(p, static_cast<int>(s - p + 1)).constData())) {
      return IsEmptyTail(s + 1, end);
    }
  }
  return true;
}

void TConnection::ExecScript(const QString& script) {
  if (FServer) return ExecOnServer(script);
  if (!FDB) throw EDatabaseError("The database is not connected");
  BeforeWrite(nullptr);
  ClearFailure();
  char* error = nullptr;
  const int rc = sqlite3_exec(FDB, script.toUtf8().constData(), nullptr, nullptr, &error);
  EndLockWait();
  if (rc != SQLITE_OK) {
    NoteFailure();
    const std::string message = error ? error : "script failed";
    sqlite3_free(error);
    LogEngineError(message.c_str(), script);
    throw EDatabaseError(message);
  }
}

void TConnection::BackupTo(const QString& fileName) {
  if (FServer) throw EDatabaseError("A server database is copied with velmora-cli copy");
  if (!FDB) throw EDatabaseError("The database is not connected");
  ClearFailure();
  if (QFileInfo::exists(fileName))
    throw EDatabaseError((u"The file already exists: "_s + fileName).toStdString());
  // Copy into a temporary file beside the target, then move it into place, so that
  // the target name never holds a half-written copy.
  const QString temp = fileName + QStringLiteral(".part");
  // A backup killed midway leaves its copy and the copy's journal.
  RemoveBackupLeftover(temp);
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
  if (!ok) {
    message = QString::fromUtf8(sqlite3_errmsg(target));
    FFailureCode = target ? sqlite3_extended_errcode(target) : SQLITE_CANTOPEN;
    FFailureSystemError = target ? sqlite3_system_errno(target) : 0;
  }
  sqlite3_close(target);
  if (ok && !QFile::rename(temp, fileName)) {
    ok = false;
    FFailureCode = SQLITE_CANTOPEN;
    FFailureSystemError = errno;
    message = QStringLiteral("cannot create ") + fileName;
  }
  if (!ok) {
    // Said once, by the caller, with what it was doing.
    RemoveBackupLeftover(temp);
    throw EDatabaseError(message.toStdString());
  }
}

void TConnection::RemoveBackupLeftover(const QString& partFile) {
  QFile::remove(partFile);
  QFile::remove(partFile + QStringLiteral("-journal"));
}

void TConnection::RemoveBackupLeftovers(const QString& folder) {
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.bak.part"), QStringLiteral("*.bak.part-journal")},
                                           QDir::Files | QDir::Hidden))
    QFile::remove(dir.filePath(name));
}

void TConnection::RemoveSideFiles(const QString& databaseFile) {
  for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(databaseFile + QLatin1String(suffix));
}

void TConnection::UseWriteAheadLog() {
  if (!FDB) return;
  const QFileInfo file(FFileName);
  // The log and its index are made beside the file: a folder closed to writing would
  // leave the hotel unreadable for this account.
  if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable()) return;
  sqlite3_stmt* statement = nullptr;
  QByteArray mode;
  if (sqlite3_prepare_v2(FDB, "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  EndLockWait();
  if (mode.compare("wal", Qt::CaseInsensitive) == 0) return;
  char* error = nullptr;
  // Changing the mode needs the file alone for a moment: a desk reading it makes this
  // wait as any write would, and the next start tries again when it could not.
  const int rc = sqlite3_exec(FDB, "PRAGMA journal_mode = WAL", nullptr, nullptr, &error);
  EndLockWait();
  if (rc != SQLITE_OK)
    qCWarning(lcEngine).noquote() << QStringLiteral("%1 stays without write-ahead logging for now: %2")
                                         .arg(FFileName, QString::fromUtf8(error ? error : "unknown"));
  sqlite3_free(error);
}

namespace {
// The mark a restore or a copy gives the hotel it writes: desks that opened another
// hotel under the same name find it changed.
const char* const kGenerationRead = "Select Counter From ChangeCount Where Area = 'Generation'";
}  // namespace

qint64 TConnection::ReadGeneration() {
  TQuery query(this);
  try {
    query.SetSQL(QLatin1String(kGenerationRead));
    query.Open();
    return query.Eof() ? 0 : query.Fields(0).AsInteger();
  } catch (const EDatabaseError&) {
    return 0;  // a hotel from before the mark, or one without the table
  }
}

void TConnection::MarkNewGeneration() {
  // Drawn at random, so that two restores of the same backup still differ; it fits the
  // server's 32-bit column.
  qint64 mark = ReadGeneration();
  const qint64 old = mark;
  while (mark == old) mark = QRandomGenerator::global()->bounded(1, std::numeric_limits<int>::max());
  TQuery query(this);
  query.SetSQL(QStringLiteral("Delete From ChangeCount Where Area = 'Generation'"));
  query.ExecSQL();
  query.SetSQL(QStringLiteral("Insert Into ChangeCount (Area, Counter) Values ('Generation', %1)").arg(mark));
  query.ExecSQL();
}

void TConnection::WatchReplacement() {
  FWatch = false;
  FReplaced = false;
  if (FDB) {
    struct stat info {};
    if (::stat(QFile::encodeName(FFileName).constData(), &info) == 0) {
      FDevice = static_cast<quint64>(info.st_dev);
      FInode = static_cast<quint64>(info.st_ino);
    }
  } else if (FServer) {
    FGeneration = ReadGeneration();
  } else {
    return;
  }
  FWatch = true;
}

void TConnection::CheckNotReplaced() {
  if (!FWatch || FChecking) return;
  if (!FReplaced) {
    if (FDB) {
      // A file put in place under the name: this connection still holds the old one,
      // and what it wrote there would be lost.
      struct stat info {};
      FReplaced = ::stat(QFile::encodeName(FFileName).constData(), &info) != 0 ||
                  static_cast<quint64>(info.st_dev) != FDevice || static_cast<quint64>(info.st_ino) != FInode;
    } else if (FServer) {
      FChecking = true;
      const qint64 generation = ReadGeneration();
      FChecking = false;
      FReplaced = generation != FGeneration;
    }
    if (FReplaced)
      qCWarning(lcEngine).noquote() << QStringLiteral("The hotel %1 was replaced (restored or copied over) since this "
                                                      "desk opened it; no change is written any more")
                                           .arg(FFileName);
  }
  if (!FReplaced) return;
  FFailureCode = kHotelReplaced;
  FFailureSystemError = 0;
  throw EDatabaseError("The hotel was restored at another desk; the program must restart");
}

bool TConnection::LastFailureBusy() const {
  if (FServer) return FFailureCode == kServerLocked;
  return (FFailureCode & 0xFF) == SQLITE_BUSY || (FFailureCode & 0xFF) == SQLITE_LOCKED;
}

void TConnection::Vacuum() {
  // The server compacts on its own (autovacuum).
  if (!FServer) ExecScript(QStringLiteral("VACUUM"));
}

// ---- TTransaction ----

void TConnection::Control(TControl which) {
  static const char* const kTexts[kControlCount] = {"BEGIN IMMEDIATE", "COMMIT", "ROLLBACK", "SAVEPOINT nested_change",
                                                    "RELEASE nested_change", "ROLLBACK TO nested_change"};
  if (!FDB) throw EDatabaseError("The database is not connected");
  BeforeWrite(nullptr);
  ClearFailure();
  // Prepared once per connection: a batch of saves runs these around every save.
  sqlite3_stmt*& statement = FControls[which];
  int rc = SQLITE_OK;
  if (!statement) rc = sqlite3_prepare_v2(FDB, kTexts[which], -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    sqlite3_reset(statement);
  }
  EndLockWait();
  if (rc != SQLITE_DONE && rc != SQLITE_OK) {
    NoteFailure();
    const std::string message = sqlite3_errmsg(FDB);
    LogEngineError(message.c_str(), QLatin1String(kTexts[which]));
    if ((rc & 0xFF) == SQLITE_BUSY) throw EDatabaseError(message + LockWaitAdvice());
    throw EDatabaseError(message);
  }
  if (which == kBegin) {
    try {
      CheckNotReplaced();
    } catch (const EDatabaseError&) {
      const int code = FFailureCode;
      sqlite3_stmt*& rollback = FControls[kRollback];
      if (!rollback) sqlite3_prepare_v2(FDB, kTexts[kRollback], -1, &rollback, nullptr);
      if (rollback) {
        sqlite3_step(rollback);
        sqlite3_reset(rollback);
      }
      FFailureCode = code;
      throw;
    }
  }
}

TTransaction::TTransaction(TConnection* connection) : FConnection(connection) {
  // Inside a running transaction (a batch of saves made as one change) a save becomes a
  // savepoint: its failure still undoes only its own statements.
  FNested = FConnection->InTransaction();
  if (FConnection->IsServer()) {
    try {
      FConnection->FServer->Begin(FNested);
    } catch (const EDatabaseError&) {
      FConnection->NoteFailure();
      throw;
    }
    if (!FNested) {
      try {
        FConnection->CheckNotReplaced();
      } catch (const EDatabaseError&) {
        try {
          FConnection->FServer->Rollback(false);
        } catch (const EDatabaseError&) {
          // Nothing of the change is kept either way; the failure code set below says why.
        }
        FConnection->FFailureCode = kHotelReplaced;
        throw;
      }
    }
  } else {
    FConnection->Control(FNested ? TConnection::kSavepoint : TConnection::kBegin);
  }
  FOpen = true;
}

TTransaction::~TTransaction() {
  if (!FOpen) return;
  // The failure that led here stays the one to report.
  const int code = FConnection->FFailureCode;
  const int systemError = FConnection->FFailureSystemError;
  try {
    if (FConnection->IsServer()) {
      FConnection->FServer->Rollback(FNested);
    } else if (FConnection->FDB && sqlite3_get_autocommit(FConnection->FDB)) {
      // The engine ended the transaction itself when the failure struck (a full disk,
      // an I/O error): nothing is left to roll back, and asking would only log a
      // second, misleading error.
    } else if (FNested) {
      FConnection->Control(TConnection::kRollbackTo);
      FConnection->Control(TConnection::kRelease);
    } else {
      FConnection->Control(TConnection::kRollback);
    }
  } catch (const EDatabaseError&) {
    // Nothing more can be done from a destructor; SQLite has rolled back already
    // when the failure ended the transaction.
  }
  FConnection->FFailureCode = code;
  FConnection->FFailureSystemError = systemError;
}

void TTransaction::Commit() {
  if (FConnection->IsServer()) {
    try {
      FConnection->FServer->Commit(FNested);
    } catch (const EDatabaseError&) {
      FConnection->NoteFailure();
      // The server ended the transaction (or the savepoint is undone by the destructor).
      if (!FNested) FOpen = false;
      throw;
    }
  } else {
    FConnection->Control(FNested ? TConnection::kRelease : TConnection::kCommit);
  }
  FOpen = false;
}

// ---- TMainDataModule ----

TMainDataModule::TMainDataModule() = default;

TMainDataModule::~TMainDataModule() { DisconnectDatabase(); }

bool TMainDataModule::ConnectDatabase() {
  FLastError = DatabaseConfigError();
  if (!FLastError.isEmpty()) return false;
  return ConnectDatabase(DatabaseLocation());
}

bool TMainDataModule::ConnectDatabase(const QString& fileName) {
  try {
    MainConnection.Open(fileName);
    if (!HasProgramTables(&MainConnection)) {
      const bool server = MainConnection.IsServer();
      MainConnection.Close();
      FLastError = QStringLiteral("not a hotel of this program (its tables are missing or have other columns): ") + fileName;
      if (server) FLastError += QStringLiteral("\nFill an empty database with: velmora-cli initdb");
      return false;
    }
  } catch (const EDatabaseError& e) {
    const int code = MainConnection.LastFailureCode();
    const int systemError = MainConnection.LastFailureSystemError();
    MainConnection.Close();
    FLastError = QString::fromStdString(e.what());
    // A server adds causes of its own (out of reach, login refused, no such database);
    // a file its own (locked by another program, damaged, not a database).
    FLastError = WithCause(FLastError, IsServerLocation(fileName)
                                           ? DatabaseFailureCause(code, 0)
                                           : DatabaseReadFailureCause(code, systemError));
    return false;
  }
  try {
    const int version = SchemaVersion(&MainConnection);
    if (version < kSchemaVersion)
      UpgradeDatabase(&MainConnection);
    else if (version == kSchemaVersion)
      EnsureUniqueIndexes(&MainConnection);  // a rule left out over conflicting rows
    EnsureCaptions(&MainConnection);
  } catch (const EDatabaseError& e) {
    // The program works without the new indexes, slower and unguarded, and the next
    // start tries again (a read-only file, or one locked past the time-out).
    qWarning().noquote() << QStringLiteral("Database %1 was not brought up to date: %2")
                                .arg(fileName, QString::fromStdString(e.what()));
  }
  if (!MainConnection.IsServer()) {
    FPresence.Enter(fileName);
    MainConnection.UseWriteAheadLog();
  }
  MainConnection.WatchReplacement();
  FLastError.clear();
  return true;
}

void TMainDataModule::DisconnectDatabase() {
  FMainQuery.Close();
  FControlQuery.Close();
  MainConnection.Close();
  FPresence.Leave();
}

QString DatabaseFileName() { return GetDataFolder() + ReadDBName(); }

QString DatabaseLocation() {
  if (ReadDatabaseEngine() == QLatin1String("postgres")) return ServerConnectionInfo(ReadServerConnection());
  return DatabaseFileName();
}

// ---- the server engine's hooks ----

void TConnection::OpenServer(const QString& connectionInfo) {
  Close();
  ClearFailure();
  auto session = std::make_unique<TServerSession>(connectionInfo);
  try {
    session->Open();
  } catch (const EDatabaseError&) {
    FFailureCode = session->FailureCode();
    throw;
  }
  FServer = std::move(session);
  FFileName = connectionInfo;
}

pg_conn* TConnection::ServerHandle() const { return FServer ? FServer->Handle() : nullptr; }

bool TConnection::InTransaction() const {
  if (FServer) return FServer->InTransaction();
  return FDB && sqlite3_get_autocommit(FDB) == 0;
}

namespace {
bool ChangesRows(QStringView sql) {
  sql = sql.trimmed();
  for (const char* word : {"insert", "update", "delete"})
    if (sql.left(6).compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return true;
  return false;
}
// A statement that only reads: anything else may write.
bool ReadsOnly(QStringView sql) {
  sql = sql.trimmed();
  while (sql.startsWith(QLatin1Char('('))) sql = sql.mid(1).trimmed();
  return sql.left(6).compare(QLatin1String("select"), Qt::CaseInsensitive) == 0;
}
}  // namespace

void TConnection::RunOnServer(const QString& sql, bool rows, std::vector<TCell>* cells, std::string* texts,
                              QStringList* names, int* count) {
  if (!IsSingleStatement(sql)) throw EDatabaseError("Only one statement can be run at a time");
  if (FWatch && !FServer->InTransaction() && ChangesRows(sql)) CheckNotReplaced();
  RewriteStatement(sql, &FRewrite, TakesParameters(sql));
  const QString& statement = FServer->ServerText(FRewrite.Text);
  if (!ReadsOnly(sql)) ++FWrites;
  ClearFailure();
  FServer->ClearFailure();
  try {
    const std::vector<unsigned char> kinds(FRewrite.Kinds.begin(), FRewrite.Kinds.end());
    FServer->Run(statement, sql, FRewrite.Values, kinds, FRewrite.Count, rows, cells, texts, names, count);
  } catch (const EDatabaseError&) {
    NoteFailure();
    throw;
  }
}

void TConnection::RunOnServer(const QByteArray& sql, const std::vector<TSQLParam>& params, bool rows,
                              std::vector<TCell>* cells, std::string* texts, QStringList* names, int* count) {
  const QString written = QString::fromUtf8(sql);
  if (!IsSingleStatement(written)) throw EDatabaseError("Only one statement can be run at a time");
  if (FWatch && !FServer->InTransaction() && ChangesRows(written)) CheckNotReplaced();
  const QString& statement = FServer->ServerText(written);
  if (!ReadsOnly(written)) ++FWrites;
  QStringList values;
  std::vector<unsigned char> kinds;
  values.reserve(static_cast<qsizetype>(params.size()));
  kinds.reserve(params.size());
  for (const TSQLParam& param : params) {
    values << param.ServerText();
    kinds.push_back(param.Kind() == TSQLParam::kInteger ? TServerSession::kWholeValue
                    : param.Kind() == TSQLParam::kReal  ? TServerSession::kRealValue
                    : param.Kind() == TSQLParam::kNull  ? TServerSession::kNullValue
                                                        : TServerSession::kTextValue);
  }
  ClearFailure();
  FServer->ClearFailure();
  try {
    FServer->Run(statement, written, values, kinds, static_cast<int>(params.size()), rows, cells, texts, names, count);
  } catch (const EDatabaseError&) {
    NoteFailure();
    throw;
  }
}

void TConnection::ExecOnServer(const QString& script) {
  const QString trimmed = script.trimmed();
  // The embedded engine's settings and compaction mean nothing to the server.
  if (trimmed.startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive) ||
      trimmed.compare(QLatin1String("VACUUM"), Qt::CaseInsensitive) == 0)
    return;
  ClearFailure();
  ++FWrites;
  try {
    FServer->Exec(RewriteForServer(RewriteStatement(script)));
  } catch (const EDatabaseError&) {
    NoteFailure();
    throw;
  }
}

QString TConnection::LastConstraintName() const {
  if (FServer) return FServer->ConstraintName();
  if ((FFailureCode & 0xFF) != SQLITE_CONSTRAINT) return QString();
  return UniqueRuleOfFailure(FFailureMessage);
}
