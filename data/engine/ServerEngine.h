#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <string>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;
struct TCell;

// One connection to a PostgreSQL server through libpq: what TConnection does for the
// embedded file, for a database shared by several desks. Statements arrive already in
// the server's dialect (see RewriteForServer). Every failure raises EDatabaseError and
// leaves FailureCode() (one of the kServer... codes of FailureUtils.h) and, for a
// refused key, ConstraintName().
//
// Writes keep the single-writer behaviour the program was written for: every write
// transaction first takes one database-wide advisory lock, and a write outside a
// transaction is made one. A commit checks that the transaction did not already fail
// (the server answers such a COMMIT with a rollback and no error). A lost connection
// fails the statement; the next statement outside a transaction connects again.
class TServerSession {
 public:
  // For connectionInfo: a libpq connection string, a postgres:// address or a service
  // name. Nothing happens before Open.
  explicit TServerSession(const QString& connectionInfo) : FInfo(connectionInfo) {}
  ~TServerSession();
  TServerSession(const TServerSession&) = delete;
  TServerSession& operator=(const TServerSession&) = delete;

  // Connects and sets the desk's time zone and lock time-out; raises on failure.
  void Open() { Connect(); }
  pg_conn* Handle() const { return FConn; }

  // Runs one statement with text parameters $1..$count. When rows is set the result
  // goes into cells (row-major) and texts, the column names into names (spelled as
  // written, the statement in the program's dialect, or the tables spell them) and the
  // row count into rowCount.
  void Run(const QString& statement, const QString& written, const QStringList& values,
           const std::vector<unsigned char>& numberKinds, int count, bool rows,
           std::vector<TCell>* cells, std::string* texts, QStringList* names, int* rowCount);
  // Runs several statements as they are written, without parameters (a write: inside
  // a write transaction).
  void Exec(const QString& script);

  bool InTransaction() const { return FTransaction; }
  // Begins a write transaction (taking the advisory lock), or a savepoint in the
  // running one when nested.
  void Begin(bool nested);
  void Commit(bool nested);
  // Never raises: used on the way out of a failure.
  void Rollback(bool nested);

  // How a value of Run is sent: as a text the server types from its place, a whole
  // number (bigint), a number (double precision), or NULL (its text is not read).
  enum TValueKind : unsigned char { kTextValue = 0, kWholeValue = 1, kRealValue = 2, kNullValue = 3 };

  // The program's statement (values already parameters) in the server's dialect, kept
  // per text: a desk runs the same few statements again and again.
  const QString& ServerText(const QString& programText);
  // How many statements are kept prepared on this connection (for tests).
  int PreparedCount() const { return static_cast<int>(FPrepared.size()); }
  // Keeps statements prepared on the server (the default), or runs each on its own.
  void SetKeepPrepared(bool keep);

  int FailureCode() const { return FFailureCode; }
  const QString& ConstraintName() const { return FConstraint; }
  void ClearFailure();

  // How long a write waits for another desk's lock before it fails.
  static constexpr int kLockTimeoutMs = 5000;
  // The advisory lock every write transaction takes: one key for the whole database.
  static constexpr long long kWriteLockKey = 0x56454C4D4F5241LL;

 private:
  void Connect();
  // Connects again after a lost connection, unless a transaction was under way (its
  // statements are gone; the caller must see that).
  void EnsureConnected();
  // Values the program wrote as numbers are bound as numbers (bigint or double
  // precision; numberKinds as TValueKind): the server cannot type a parameter of its
  // own in "-$1".
  pg_result* Execute(const QString& statement, const QStringList& values, const std::vector<unsigned char>& numberKinds,
                     int count);
  void ExecChecked(const char* command);
  [[noreturn]] void Fail(pg_result* result, const QString& statement);
  [[noreturn]] void FailLost(const QString& statement);

  // A statement kept prepared on this connection: its name there, and its result's
  // column names once spelled.
  struct TPrepared {
    std::string Name;
    QStringList Names;
    bool Spelled = false;
  };
  // Prepares the statement when it is new (kept by its text and its values' kinds)
  // and runs it; nullptr in prepared when it ran unprepared.
  pg_result* ExecutePrepared(const QString& statement, const QStringList& values,
                             const std::vector<unsigned char>& numberKinds, int count, TPrepared** prepared);
  void ForgetPrepared();

  QString FInfo;
  pg_conn* FConn = nullptr;
  std::unordered_map<std::string, TPrepared> FPrepared;
  unsigned FPreparedNext = 0;
  bool FKeepPrepared = true;
  int FForgotten = 0;
  QHash<QString, QString> FServerTexts;
  bool FTransaction = false;
  int FFailureCode = 0;
  QString FConstraint;
};

// True when a database location names a server rather than a file: a postgres:// or
// postgresql:// address, or a libpq connection string (key=value).
bool IsServerLocation(const QString& location);
// The libpq connection text for a configured Connection value: a connection string or
// address as it is, a bare word as a service name of the service file.
QString ServerConnectionInfo(const QString& connection);
