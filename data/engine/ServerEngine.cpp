#include "data/engine/ServerEngine.h"

#include <libpq-fe.h>

#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>
#include <QtDebug>
#include <charconv>
#include <cstring>

#include "data/DatabaseSetup.h"
#include "data/engine/FailureUtils.h"
#include "data/LogUtils.h"
#include "data/engine/MainDM.h"
#include "data/engine/SQLDialect.h"

using namespace Qt::StringLiterals;

namespace {

// Type numbers of the server's built-in types that come back as numbers.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

// The failure code for a server error state (SQLSTATE).
int CodeOfState(const char* state) {
  if (!state) return kServerRefused;
  const QLatin1StringView s(state);
  if (s.startsWith(QLatin1String("08"))) return kServerLost;
  if (s == QLatin1String("55P03") || s == QLatin1String("40P01") || s == QLatin1String("57014") ||
      s == QLatin1String("40001"))
    return kServerLocked;
  if (s.startsWith(QLatin1String("28"))) return kServerLoginRefused;
  if (s == QLatin1String("3D000")) return kServerNoDatabase;
  if (s == QLatin1String("25006")) return kServerReadOnly;
  if (s == QLatin1String("42501")) return kServerNoPermission;
  if (s.startsWith(QLatin1String("53"))) return kServerDiskFull;
  if (s == QLatin1String("23505")) return kServerKeyTaken;
  if (s == QLatin1String("57P01") || s == QLatin1String("57P02") || s == QLatin1String("57P03")) return kServerLost;
  return kServerRefused;
}

// A refused connection, told apart by libpq's words (it gives no error state for a
// connection that failed). Several hosts each add their own line: the login or the
// database refused by one that answered says more than another that did not answer.
int CodeOfConnectFailure(const QString& message) {
  static const QRegularExpression noDatabase(QStringLiteral("FATAL:\\s+database \".*\" does not exist"));
  static const QRegularExpression loginRefused(
      QStringLiteral("password authentication failed|no password supplied|fe_sendauth|pg_hba\\.conf|"
                     "authentication failed|FATAL:\\s+role \".*\" does not exist|"
                     "password retrieved from file .* was rejected"));
  static const QRegularExpression readOnly(
      QStringLiteral("session is read-only|in hot standby mode|is in recovery mode"));
  if (noDatabase.match(message).hasMatch()) return kServerNoDatabase;
  if (loginRefused.match(message).hasMatch()) return kServerLoginRefused;
  // target_session_attrs=read-write found only standbys.
  if (readOnly.match(message).hasMatch()) return kServerReadOnly;
  return kServerUnreachable;
}

// What a failed connection says first, by its cause.
std::string ConnectFailureText(int code, const QString& message) {
  switch (code) {
    case kServerNoDatabase:
      return (u"The database does not exist on the server: "_s + message).toStdString();
    case kServerLoginRefused:
      return (u"The database server refused the login: "_s + message).toStdString();
    case kServerReadOnly:
      return (u"The database server takes no changes: "_s + message).toStdString();
    default:
      return (u"The database server cannot be reached: "_s + message).toStdString();
  }
}

bool StartsWithWord(const QString& text, const char* word) {
  qsizetype i = 0;
  while (i < text.size() && (text[i].isSpace() || text[i] == QLatin1Char('('))) ++i;
  const auto n = static_cast<qsizetype>(std::strlen(word));
  return QStringView(text).mid(i, n).compare(QLatin1String(word), Qt::CaseInsensitive) == 0 &&
         (i + n >= text.size() || !text[i + n].isLetterOrNumber());
}

// A statement that only reads needs no write transaction.
bool OnlyReads(const QString& statement) {
  return StartsWithWord(statement, "select") || StartsWithWord(statement, "show") ||
         StartsWithWord(statement, "explain") || StartsWithWord(statement, "values");
}

// The server names unquoted columns in lower case; the program reads them by the
// spelling of the tables (letter case ignored, but shown by `sql` and exports).
const QHash<QString, QString>& TableSpellings() {
  static const QHash<QString, QString> spellings = [] {
    QHash<QString, QString> map;
    static const QRegularExpression column(QStringLiteral("^\\s+\\[?([A-Za-z]\\w*)\\]?\\s+[A-Za-z]"),
                                           QRegularExpression::MultilineOption);
    auto it = column.globalMatch(SchemaScript());
    while (it.hasNext()) {
      const QString name = it.next().captured(1);
      if (name.compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) != 0) map.insert(name.toLower(), name);
    }
    return map;
  }();
  return spellings;
}

// Each name as the statement writes it (an alias, a column), else as the tables do.
void Spell(QStringList* names, const QString& statement) {
  QHash<QString, QString> written;
  const QChar* t = statement.constData();
  const qsizetype n = statement.size();
  for (qsizetype i = 0; i < n;) {
    if (t[i] == QLatin1Char('\'') || t[i] == QLatin1Char('"')) {
      const QChar close = t[i];
      for (++i; i < n && t[i] != close; ++i) {
      }
      ++i;
    } else if (t[i].isLetter() || t[i] == QLatin1Char('_')) {
      qsizetype j = i;
      while (j < n && (t[j].isLetterOrNumber() || t[j] == QLatin1Char('_'))) ++j;
      const QString word(t + i, j - i);
      written.insert(word.toLower(), word);  // the last spelling: aliases follow the columns
      i = j;
    } else {
      ++i;
    }
  }
  for (QString& name : *names) {
    const QString key = name.toLower();
    auto found = written.constFind(key);
    if (found != written.constEnd()) {
      name = *found;
      continue;
    }
    auto table = TableSpellings().constFind(key);
    if (table != TableSpellings().constEnd()) name = *table;
  }
}

}  // namespace

bool IsServerLocation(const QString& location) {
  const QString t = location.trimmed();
  return t.startsWith(QLatin1String("postgres://")) || t.startsWith(QLatin1String("postgresql://")) ||
         t.contains(QLatin1Char('='));
}

QString ServerConnectionInfo(const QString& connection) {
  const QString t = connection.trimmed();
  if (t.isEmpty() || IsServerLocation(t)) return t;
  return QStringLiteral("service=") + t;
}

TServerSession::~TServerSession() {
  if (FConn) PQfinish(FConn);
}

void TServerSession::Connect() {
  if (FConn) PQfinish(FConn);
  // A new connection has nothing prepared.
  ForgetPrepared();
  const QByteArray info = ServerConnectionInfo(FInfo).toUtf8();
  const char* keys[] = {"dbname", "client_encoding", "application_name", "connect_timeout", nullptr};
  const char* values[] = {info.constData(), "UTF8", "velmora", "10", nullptr};
  FConn = PQconnectdbParams(keys, values, 1);
  if (!FConn || PQstatus(FConn) != CONNECTION_OK) {
    const QString message = FConn ? QString::fromUtf8(PQerrorMessage(FConn)).trimmed()
                                  : QStringLiteral("out of memory");
    if (FConn) PQfinish(FConn);
    FConn = nullptr;
    FFailureCode = CodeOfConnectFailure(message);
    qCWarning(lcEngine).noquote() << message << QStringLiteral("| connecting to") << FInfo;
    throw EDatabaseError(ConnectFailureText(FFailureCode, message));
  }
  // The desk's own clock for Now (one of the settings a pooler keeps per client), and
  // the lock wait of the reads made outside a change. Behind a pooler that hands out
  // server connections per transaction these session settings may not follow the desk:
  // every change sets its own waits again (see Begin).
  QByteArray zone = QTimeZone::systemTimeZoneId();
  if (zone.isEmpty()) zone = "UTC";
  const QByteArray setup = "SET lock_timeout = '" + QByteArray::number(kLockTimeoutMs) +
                           "ms'; SET statement_timeout = '300s'; SET TimeZone = '" + zone.replace('\'', "") + "'";
  PGresult* result = PQexec(FConn, setup.constData());
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    qCWarning(lcEngine).noquote() << QString::fromUtf8(PQerrorMessage(FConn)).trimmed()
                                  << QStringLiteral("| setting up the connection");
  PQclear(result);
}

void TServerSession::EnsureConnected() {
  if (FConn && PQstatus(FConn) == CONNECTION_OK) return;
  if (FTransaction) FailLost(QString());
  FFailureCode = 0;
  Connect();
}

void TServerSession::ClearFailure() {
  FFailureCode = 0;
  FConstraint.clear();
}

void TServerSession::FailLost(const QString& statement) {
  FFailureCode = kServerLost;
  const char* message = "The connection to the database server was lost; nothing of the change was stored";
  LogEngineError(message, statement);
  throw EDatabaseError(message);
}

void TServerSession::Fail(PGresult* result, const QString& statement) {
  const bool lost = !FConn || PQstatus(FConn) != CONNECTION_OK;
  QString message = result ? QString::fromUtf8(PQresultErrorMessage(result)).trimmed() : QString();
  if (message.isEmpty() && FConn) message = QString::fromUtf8(PQerrorMessage(FConn)).trimmed();
  FFailureCode = lost ? kServerLost : CodeOfState(result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr);
  const char* constraint = result ? PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME) : nullptr;
  FConstraint = constraint ? QString::fromUtf8(constraint) : QString();
  if (result) PQclear(result);
  if (lost) message = QStringLiteral("The connection to the database server was lost: ") + message;
  const std::string text = message.toStdString();
  LogEngineError(text.c_str(), statement);
  throw EDatabaseError(text);
}

namespace {

// The values of a statement as libpq takes them, and their kinds as one letter each.
struct TBoundValues {
  std::vector<QByteArray> Bytes;
  std::vector<const char*> Pointers;
  std::vector<Oid> Types;
  std::string Kinds;
};

void BindValues(const QStringList& values, const std::vector<unsigned char>& numberKinds, int count,
                TBoundValues* bound) {
  constexpr Oid kUntyped = 0, kBigInt = 20, kDouble = 701;
  bound->Bytes.resize(static_cast<size_t>(count));
  bound->Pointers.assign(static_cast<size_t>(count), nullptr);
  bound->Types.assign(static_cast<size_t>(count), kUntyped);
  bound->Kinds.assign(static_cast<size_t>(count), '0');
  for (int i = 0; i < count; ++i) {
    const unsigned char kind = static_cast<size_t>(i) < numberKinds.size()
                                   ? numberKinds[i]
                                   : static_cast<unsigned char>(TServerSession::kTextValue);
    bound->Kinds[i] = static_cast<char>('0' + kind);
    if (kind == TServerSession::kNullValue) continue;  // a null pointer is NULL
    bound->Bytes[i] = values[i].toUtf8();
    bound->Pointers[i] = bound->Bytes[i].constData();
    if (kind == TServerSession::kWholeValue) bound->Types[i] = kBigInt;
    else if (kind == TServerSession::kRealValue) bound->Types[i] = kDouble;
  }
}

bool HasState(const PGresult* result, const char* state) {
  const char* found = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  return found && std::strcmp(found, state) == 0;
}

// More statements than a desk's screens run: past it the server forgets them all and
// the ones in use are prepared again.
constexpr size_t kMostPrepared = 400;

}  // namespace

PGresult* TServerSession::Execute(const QString& statement, const QStringList& values,
                                  const std::vector<unsigned char>& numberKinds, int count) {
  const QByteArray text = statement.toUtf8();
  TBoundValues bound;
  BindValues(values, numberKinds, count, &bound);
  return PQexecParams(FConn, text.constData(), count, count ? bound.Types.data() : nullptr,
                      count ? bound.Pointers.data() : nullptr, nullptr, nullptr, 0);
}

PGresult* TServerSession::ExecutePrepared(const QString& statement, const QStringList& values,
                                          const std::vector<unsigned char>& numberKinds, int count,
                                          TPrepared** prepared) {
  *prepared = nullptr;
  if (!FKeepPrepared) return Execute(statement, values, numberKinds, count);
  const QByteArray text = statement.toUtf8();
  TBoundValues bound;
  BindValues(values, numberKinds, count, &bound);
  // A value sent as a number is typed so on the server: the same text with other
  // kinds is another statement there.
  std::string key(text.constData(), static_cast<size_t>(text.size()));
  key += '\0';
  key += bound.Kinds;
  auto found = FPrepared.find(key);
  if (found == FPrepared.end()) {
    if (FPrepared.size() >= kMostPrepared) {
      PQclear(PQexec(FConn, "DEALLOCATE ALL"));
      FPrepared.clear();
    }
    std::string name = "vm_p" + std::to_string(++FPreparedNext);
    PGresult* made = PQprepare(FConn, name.c_str(), text.constData(), count, count ? bound.Types.data() : nullptr);
    if (PQresultStatus(made) != PGRES_COMMAND_OK) {
      if (HasState(made, "42P05")) {
        // The name is taken: the server connection is shared (a pooler), and what is
        // prepared on it is not this desk's. Statements run on their own from now on.
        PQclear(made);
        ForgetPrepared();
        FKeepPrepared = false;
        return Execute(statement, values, numberKinds, count);
      }
      return made;  // the statement's own failure, told as its run would tell it
    }
    PQclear(made);
    found = FPrepared.emplace(std::move(key), TPrepared{std::move(name), {}, false}).first;
  }
  PGresult* result = PQexecPrepared(FConn, found->second.Name.c_str(), count, count ? bound.Pointers.data() : nullptr,
                                    nullptr, nullptr, 0);
  const ExecStatusType status = PQresultStatus(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
    *prepared = &found->second;
    return result;
  }
  // Forgotten by the server (a pooler gave another connection, or it was discarded),
  // or its tables changed their columns since: asked again unprepared, when nothing
  // of a change depends on the failed attempt.
  const bool forgotten = HasState(result, "26000");
  const bool reshaped = HasState(result, "0A000");
  if (!forgotten && !reshaped) return result;
  if (forgotten) {
    // Now and then (a pooler's reset between clients) they are prepared again; a
    // server that keeps forgetting them runs each statement on its own.
    ForgetPrepared();
    if (++FForgotten >= 3) FKeepPrepared = false;
  } else {
    FPrepared.erase(found);
  }
  if (FTransaction || PQtransactionStatus(FConn) != PQTRANS_IDLE) return result;
  PQclear(result);
  return Execute(statement, values, numberKinds, count);
}

void TServerSession::ForgetPrepared() { FPrepared.clear(); }

void TServerSession::SetKeepPrepared(bool keep) {
  if (!keep && !FPrepared.empty() && FConn && PQstatus(FConn) == CONNECTION_OK)
    PQclear(PQexec(FConn, "DEALLOCATE ALL"));
  if (!keep) ForgetPrepared();
  FKeepPrepared = keep;
}

const QString& TServerSession::ServerText(const QString& programText) {
  auto found = FServerTexts.constFind(programText);
  if (found != FServerTexts.constEnd()) return *found;
  // Statements made with values written in (names, codes) are many: the whole
  // memory is dropped now and then rather than grown without end.
  if (FServerTexts.size() >= 4096) FServerTexts.clear();
  return *FServerTexts.insert(programText, RewriteForServer(programText));
}

void TServerSession::ExecChecked(const char* command) {
  PGresult* result = PQexec(FConn, command);
  const ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result, QString::fromLatin1(command));
  PQclear(result);
}

void TServerSession::Run(const QString& statement, const QString& written, const QStringList& values,
                         const std::vector<unsigned char>& numberKinds, int count, bool rows,
                         std::vector<TCell>* cells, std::string* texts, QStringList* names, int* rowCount) {
  EnsureConnected();
  // A write on its own is a write transaction of its own, so that it too waits for
  // the desk that is saving.
  const bool own = !FTransaction && !OnlyReads(statement);
  if (own) Begin(false);
  TPrepared* prepared = nullptr;
  PGresult* result = ExecutePrepared(statement, values, numberKinds, count, &prepared);
  ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && !own && !FTransaction &&
      PQstatus(FConn) != CONNECTION_OK) {
    // A read outside a change found the connection gone (a restarted server): asked
    // again on a new one, as nothing depends on the broken one.
    PQclear(result);
    Connect();
    result = ExecutePrepared(statement, values, numberKinds, count, &prepared);
    status = PQresultStatus(result);
  }
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    if (own) {
      const int code = FFailureCode;
      Rollback(false);
      FFailureCode = code;
    }
    Fail(result, statement);
  }
  if (rows && status == PGRES_TUPLES_OK) {
    const int n = PQntuples(result);
    // The row numbers of the storage order stay the server's own: "Select *" gives the
    // columns the embedded file has.
    std::vector<int> shown;
    for (int c = 0; c < PQnfields(result); ++c)
      if (std::strcmp(PQfname(result, c), "vm_row") != 0) shown.push_back(c);
    const int columns = static_cast<int>(shown.size());
    // A prepared statement's columns are spelled once.
    if (prepared && prepared->Spelled && prepared->Names.size() == columns) {
      *names = prepared->Names;
    } else {
      names->clear();
      for (const int c : shown) names->append(QString::fromUtf8(PQfname(result, c)));
      Spell(names, written);
      if (prepared) {
        prepared->Names = *names;
        prepared->Spelled = true;
      }
    }
    std::vector<Oid> types(static_cast<size_t>(columns));
    for (int k = 0; k < columns; ++k) types[k] = PQftype(result, shown[k]);
    cells->resize(static_cast<size_t>(n) * columns);
    TCell* cell = cells->data();
    for (int r = 0; r < n; ++r)
      for (int k = 0; k < columns; ++k, ++cell) {
        const int c = shown[k];
        if (PQgetisnull(result, r, c)) {
          cell->Kind = TCell::Null;
          cell->Value.Int = 0;
          continue;
        }
        const char* value = PQgetvalue(result, r, c);
        int length = PQgetlength(result, r, c);
        switch (types[k]) {
          case kInt2:
          case kInt4:
          case kInt8:
          case kOid:
            cell->Kind = TCell::Integer;
            cell->Value.Int = 0;
            std::from_chars(value, value + length, cell->Value.Int);
            break;
          case kBool:
            cell->Kind = TCell::Integer;
            cell->Value.Int = value[0] == 't' ? 1 : 0;
            break;
          case kFloat4:
          case kFloat8:
          case kNumeric:
            cell->Kind = TCell::Float;
            cell->Value.Float = std::strtod(value, nullptr);
            break;
          default:
            // Kept as stored, as on the file: the field reads a midnight as the date
            // alone, and a copy takes the text as it was written.
            cell->Kind = TCell::Text;
            cell->Value.Text.Offset = static_cast<qint32>(texts->size());
            cell->Value.Text.Length = length;
            texts->append(value, static_cast<size_t>(length));
        }
      }
    *rowCount = n;
  } else if (rows) {
    names->clear();
    *rowCount = 0;
  }
  PQclear(result);
  if (own) Commit(false);
}

void TServerSession::Exec(const QString& script) {
  EnsureConnected();
  const bool own = !FTransaction;
  if (own) Begin(false);
  PGresult* result = PQexec(FConn, script.toUtf8().constData());
  const ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) {
    if (own) {
      const int code = FFailureCode;
      Rollback(false);
      FFailureCode = code;
    }
    Fail(result, script);
  }
  PQclear(result);
  // A script that changes tables may change what a kept statement returns.
  if (!FPrepared.empty() && (script.contains(QLatin1String("ALTER"), Qt::CaseInsensitive) ||
                             script.contains(QLatin1String("DROP"), Qt::CaseInsensitive))) {
    PQclear(PQexec(FConn, "DEALLOCATE ALL"));
    ForgetPrepared();
  }
  if (own) Commit(false);
}

void TServerSession::Begin(bool nested) {
  EnsureConnected();
  ClearFailure();
  if (nested) {
    ExecChecked("SAVEPOINT nested_change");
    return;
  }
  // One writer at a time for the whole database, as with the embedded file: the
  // numbering and the availability checks read, then write, within the lock. The
  // waits are the change's own (SET LOCAL), so that they hold behind a pooler too.
  static const QByteArray begin = "BEGIN; SET LOCAL lock_timeout = '" + QByteArray::number(kLockTimeoutMs) +
                                  "ms'; SET LOCAL statement_timeout = '300s'; SELECT pg_advisory_xact_lock(" +
                                  QByteArray::number(kWriteLockKey) + ")";
  PGresult* result = PQexec(FConn, begin.constData());
  if (PQresultStatus(result) != PGRES_TUPLES_OK && PQstatus(FConn) != CONNECTION_OK) {
    // Nothing of the change has run yet: it starts again on a new connection.
    PQclear(result);
    Connect();
    result = PQexec(FConn, begin.constData());
  }
  if (PQresultStatus(result) != PGRES_TUPLES_OK) {
    try {
      Fail(result, QString::fromLatin1(begin));
    } catch (const EDatabaseError&) {
      const int code = FFailureCode;
      if (FConn && PQstatus(FConn) == CONNECTION_OK) PQclear(PQexec(FConn, "ROLLBACK"));
      FFailureCode = code;
      throw;
    }
  }
  PQclear(result);
  FTransaction = true;
}

void TServerSession::Commit(bool nested) {
  if (!FConn || PQstatus(FConn) != CONNECTION_OK) {
    if (!nested) FTransaction = false;
    FailLost(QStringLiteral("COMMIT"));
  }
  if (nested) {
    ExecChecked("RELEASE nested_change");
    return;
  }
  // A transaction that already failed would answer COMMIT with a rollback and no error:
  // a change reported stored that was not.
  if (PQtransactionStatus(FConn) != PQTRANS_INTRANS) {
    PQclear(PQexec(FConn, "ROLLBACK"));
    FTransaction = false;
    if (FFailureCode == 0) FFailureCode = kServerRefused;
    const char* message = "The change was not stored: a statement of it failed";
    LogEngineError(message, QStringLiteral("COMMIT"));
    throw EDatabaseError(message);
  }
  PGresult* result = PQexec(FConn, "COMMIT");
  FTransaction = false;
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK && std::strcmp(PQcmdStatus(result), "COMMIT") == 0;
  if (!ok) {
    if (PQresultStatus(result) == PGRES_COMMAND_OK) {
      PQclear(result);
      FFailureCode = kServerRefused;
      throw EDatabaseError("The change was not stored: the server rolled it back");
    }
    Fail(result, QStringLiteral("COMMIT"));
  }
  PQclear(result);
}

void TServerSession::Rollback(bool nested) {
  if (!nested) FTransaction = false;
  if (!FConn || PQstatus(FConn) != CONNECTION_OK) return;
  PQclear(PQexec(FConn, nested ? "ROLLBACK TO nested_change; RELEASE nested_change" : "ROLLBACK"));
}
