#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "data/DeskPresenceUtils.h"
#include "data/engine/SQLDialect.h"
#include "data/SQLUtils.h"
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
struct pg_conn;
class TServerSession;

// An engine error (failed open, bad statement, reading rows of a closed query, unknown
// column). The frame manager's query operations catch it.
class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TConnection;
struct TPreparedStatement;
struct TColumnNames;

// One stored value of a result kept in memory: NULL, integer, number or text (UTF-8
// bytes kept in the result's text buffer).
struct TCell {
  enum TKind : unsigned char { Null, Integer, Float, Text };
  union {
    qint64 Int;
    double Float;
    struct {
      qint32 Offset;
      qint32 Length;
    } Text;
  } Value;
  TKind Kind;
};

// One value of a result row, read the ways the program reads columns. Valid until its
// query moves to another row or closes.
class TField {
 public:
  bool IsNull() const;
  // Date-times in "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd" when the time is midnight; NULL
  // gives an empty text.
  QString AsString() const;
  int AsInteger() const;    // NULL or non-number gives 0
  double AsFloat() const;   // NULL or non-number gives 0
  QDateTime AsDateTime() const;  // NULL or non-date gives the zero date-time
  QDate AsDate() const;          // its day: AsDateTime().date(), without making the date-time
  // The UTF-8 bytes of what AsString gives for a text value, without making a string;
  // empty for NULL and numbers. Valid as long as the field.
  QByteArrayView TextBytes() const;
  // The text as it is stored, a midnight time included: what a copy writes, so that
  // "yyyy-mm-dd 00:00:00" stays as it was written. Empty for NULL and numbers.
  QByteArrayView StoredTextBytes() const;
  // Appends the value's text in UTF-8 to out, without making a string: texts as
  // AsString gives them, integers in decimal, numbers in their shortest form that reads
  // back as the same number (0.1, not 0.100000000000000006); nothing for NULL.
  void AppendText(QByteArray* out) const;

 private:
  friend class TQuery;
  TField(const TCell* cell, const char* texts) : FCell(cell), FTexts(texts) {}
  explicit TField(sqlite3_value* value) : FValue(value) {}
  TCell::TKind Kind() const;
  QString Text() const;

  const TCell* FCell = nullptr;
  const char* FTexts = nullptr;
  // A value of the row the engine stands on, read through its value handle: one
  // look-up per field rather than one per call.
  sqlite3_value* FValue = nullptr;
};

// A query object: statement text, open (rows) or execute (no rows), and a result
// walked with First/Eof/Next. Rows are read from the engine as the walk goes on; the
// rest of a result is kept in memory when the row count is asked for, when the
// connection is about to write while the walk is under way, or when the walk goes
// back to rows already passed. Every failure raises EDatabaseError and leaves the
// query closed.
class TQuery {
 public:
  explicit TQuery(TConnection* connection) : FConnection(connection) {}
  ~TQuery();
  TQuery(const TQuery&) = delete;
  TQuery& operator=(const TQuery&) = delete;

  void Close();
  void SetSQL(const QString& statement) {
    FSQL = statement;
    FWithParams = false;
  }
  // A statement with numbered parameters ?1, ?2, ... (one may appear several times)
  // and their values, one for each number. The text is in the engine's own form (dates
  // and texts are values, Now is Now()) and stays the same from call to call: it is
  // found prepared without rewriting, and only its values are bound. A value count
  // that does not match the statement's parameters raises when it runs.
  void SetSQL(const char* statement, std::initializer_list<TSQLParam> params);
  void SetSQL(const char* statement, const std::vector<TSQLParam>& params);
  const QString& SQL() const { return FSQL; }
  // Runs the statement and stands on its first row. A text holding more than one
  // statement is refused (see TConnection::IsSingleStatement).
  void Open();
  void ExecSQL();  // runs a statement without rows; refuses several statements too
  bool Active() const { return FActive; }

  int RecordCount() const;  // exact; reads the rest of the result into memory
  void First();
  bool Eof() const;
  void Next();
  // The column of the current row, by name (letter case ignored; with two columns of
  // one name the first wins).
  TField FieldByName(QStringView name) const;
  TField FieldByName(QLatin1StringView name) const;
  TField FieldByName(const char* name) const { return FieldByName(QLatin1StringView(name)); }

  int FieldCount() const;
  QString FieldName(int index) const;
  TField Fields(int index) const;
  // The position FieldByName finds for the name, or -1 when the result has no such
  // column. Records read many rows of one statement: they find their columns once.
  int FieldIndex(QLatin1StringView name) const;
  // Names the result's columns: it changes whenever they may have changed (another
  // statement, or one prepared again), so positions found by FieldIndex stay right for
  // as long as it stays the same. 0 while closed.
  quint64 ColumnsID() const;

 private:
  friend class TConnection;
  void CheckActive() const;
  // Logs the engine error with its statement, then raises it.
  [[noreturn]] void Fail(const std::string& message, const QString& statement) const;
  // Closes and fails as a lock held past the wait (the read fault hook's failure).
  [[noreturn]] void FailAsBusy(const QString& statement);
  template <typename TName>
  int IndexOf(TName name) const;  // raises when there is no such column
  template <typename TName>
  int Find(TName name) const;     // -1 when there is no such column
  void Run(bool rows);
  // The statement of the result (or the one set), for messages.
  QString StatementText(bool opened) const;
  TPreparedStatement* AcquireOpened();
  void SetParamSQL(const char* statement);
  void RunOnServer(bool rows);  // the whole result into memory
  void Step();         // the engine's cursor one row on; raises on an engine error
  void BufferRow();    // appends the engine's current row to the rows in memory
  void Materialize();  // the whole result into memory; gives the statement back
  void ReleaseStatement();

  TConnection* FConnection;
  QString FSQL;
  QString FOpenedSQL;  // the text the current result comes from
  // A statement with parameters: its UTF-8 text, the text's hash and the values. The
  // current result comes from them, unless another statement was set while it was
  // open: then from the opened ones saved at that moment.
  bool FWithParams = false;
  bool FOpenedWithParams = false;
  bool FOpenedSaved = false;
  QByteArray FParamSQL;
  size_t FParamHash = 0;
  std::vector<TSQLParam> FParams;
  QByteArray FOpenedParamSQL;
  size_t FOpenedParamHash = 0;
  std::vector<TSQLParam> FOpenedParams;
  bool FActive = false;
  TPreparedStatement* FStatement = nullptr;  // while rows come from the engine
  bool FStreamAtEnd = true;  // the engine's cursor has passed the last row
  int FStreamRow = 0;        // the row the engine's cursor stands on
  int FRow = 0;              // the current row
  int FRowCount = -1;        // known once the end was reached
  int FColumns = 0;
  std::shared_ptr<const TColumnNames> FNames;  // kept after the statement goes back
  mutable int FLastField = -1;  // fields are mostly read in column order
  // Rows [FBase, FBase + FBuffered) kept in memory, row-major.
  std::vector<TCell> FCells;
  std::string FTexts;
  int FBase = 0;
  int FBuffered = 0;
};

// The engine connection: one database file opened once, closed at the end.
class TConnection {
 public:
  TConnection();
  ~TConnection();
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  // Opens an existing database file; raises EDatabaseError when it is missing, is not
  // a database, or stays locked by another process longer than kBusyTimeoutMs.
  // create = true makes a new empty file (only the installer does that).
  // A server location (see IsServerLocation) opens as OpenServer does.
  void Open(const QString& fileName, bool create = false);
  // Opens a database on a PostgreSQL server: connectionInfo is a libpq connection
  // string, a postgres:// address or a service name. Raises EDatabaseError when the
  // server cannot be reached or refuses the login (LastFailureCode says which).
  void OpenServer(const QString& connectionInfo);
  void Close();
  bool Connected() const { return FDB != nullptr || FServer != nullptr; }
  // The file, or the server's connection text.
  const QString& FileName() const { return FFileName; }
  // True on a PostgreSQL server.
  bool IsServer() const { return FServer != nullptr; }
  // The server connection (for bulk copies); nullptr on the embedded engine. Owned by
  // the connection.
  pg_conn* ServerHandle() const;
  TServerSession* Server() const { return FServer.get(); }
  // True while a transaction (TTransaction) is open.
  bool InTransaction() const;
  // The name of the unique rule that refused the last failed change (as the rules are
  // named in the schema, letter case aside); empty when none did.
  QString LastConstraintName() const;

  // Runs a script of several statements as they are, without the dialect rewrite.
  void ExecScript(const QString& script);
  // Copies the open database into a new file that must not exist, safely while open.
  // The copy is made as NAME.part and renamed when whole; on failure LastFailureCode()
  // says why.
  void BackupTo(const QString& fileName);
  // Removes what a backup killed midway leaves in the folder: NAME.bak.part and its
  // journal.
  static void RemoveBackupLeftovers(const QString& folder);
  // Compacts the file.
  void Vacuum();
  // Removes the engine's side files of a database file (-journal, -wal, -shm). Only
  // for a file no connection has open: a stale journal or log would otherwise be
  // played onto whatever file is put under that name next.
  static void RemoveSideFiles(const QString& databaseFile);
  // Keeps the open file in write-ahead logging, so that a long read (a check, a
  // backup, a year's report) never makes another desk's write wait. Quietly nothing
  // on a server, or when the file or its folder may not be written (logged).
  void UseWriteAheadLog();
  // From now on every change first makes sure the hotel it writes is still the one
  // opened: the file under the name is the same file, and the generation mark in the
  // database (moved by a restore or a copy over it) is unchanged. When it is not,
  // that change and every later one fail with LastFailureCode() kHotelReplaced.
  void WatchReplacement();
  bool Replaced() const { return FReplaced; }
  // The generation mark of an open database (0 when it has none).
  qint64 ReadGeneration();
  // Gives the open database a new generation mark, which desks still on the hotel it
  // had find changed.
  void MarkNewGeneration();
  // True when the last failure was a lock another connection held past the wait.
  bool LastFailureBusy() const;
  // Moves with every statement or script of this connection that may have written
  // (from 0 when made): what was read before it moved may be stale.
  quint64 Writes() const { return FWrites; }

  // False when the text holds another statement after the first one (blanks,
  // comments and semicolons after it do not count).
  static bool IsSingleStatement(const QString& statement);

  // How long a statement waits for another process's lock on the file (the
  // compaction run at exit holds it for a moment) before it fails.
  static constexpr int kBusyTimeoutMs = 5000;
  // The wait of every connection of the process, kBusyTimeoutMs unless changed (tests
  // shorten it).
  static void SetBusyTimeout(int milliseconds);
  // Called with true when a statement starts to wait for another program's lock and
  // with false when the wait is over, so that the program can show it is busy.
  static void SetLockWaitHook(std::function<void(bool waiting)> hook);
  // For tests of failed reads on either engine: asked before a statement opened for
  // rows runs (row 0) and before each further row of it is read (row 1, 2, ...); true
  // makes that step fail as a lock held past the wait would. Empty (the default) asks
  // nothing.
  static void SetReadFaultHook(std::function<bool(const QString& statement, int row)> hook);

  // The engine's extended result code and the system error number (errno) of the
  // last failure, 0 when there was none since the last change began. A rollback after
  // a failure keeps them; reads that succeed do not clear them.
  int LastFailureCode() const { return FFailureCode; }
  int LastFailureSystemError() const { return FFailureSystemError; }

  sqlite3* Handle() const { return FDB; }

 private:
  friend class TQuery;
  friend class TTransaction;  // keeps the failure across its rollback
  // A prepared statement for the text, marked in use; statements that only read are
  // kept and handed out again for the same text.
  TPreparedStatement* Acquire(const QString& sql);
  // The same for a statement with parameters (see TQuery::SetSQL): found by its text
  // alone, then every value bound.
  TPreparedStatement* Acquire(const QByteArray& sql, size_t hash, const std::vector<TSQLParam>& params);
  // Makes room among the kept statements for one more.
  void KeepRoom();
  // The statements with parameters last found, by their text's hash: an operation
  // repeats two or three statements in turn, found here without a search of all.
  static constexpr size_t kParamHints = 16;
  TPreparedStatement* FParamHints[kParamHints] = {};
  // Prepares text; nullptr on an engine error. tailFound: more statements follow.
  sqlite3_stmt* Prepare(const QString& text, bool* tailFound);
  sqlite3_stmt* Prepare(const QByteArray& bytes, bool* tailFound);
  void Release(TPreparedStatement* statement);
  void FinalizeStatements();
  // Queries still reading from the engine take the rest of their rows into memory
  // before the file changes, so they go on seeing the result they opened.
  void BeforeWrite(const TQuery* except);
  void NoteFailure();
  // The statements a transaction runs, kept prepared.
  enum TControl { kBegin, kCommit, kRollback, kSavepoint, kRelease, kRollbackTo, kControlCount };
  void Control(TControl which);  // raises EDatabaseError as ExecScript does
  static void RemoveBackupLeftover(const QString& partFile);
  void ClearFailure() { FFailureCode = FFailureSystemError = 0; }
  // The server engine's side of a query and of a script.
  void RunOnServer(const QString& sql, bool rows, std::vector<TCell>* cells, std::string* texts, QStringList* names,
                   int* count);
  void RunOnServer(const QByteArray& sql, const std::vector<TSQLParam>& params, bool rows, std::vector<TCell>* cells,
                   std::string* texts, QStringList* names, int* count);
  void ExecOnServer(const QString& script);
  // Ends a wait for a lock the busy handler began.
  void EndLockWait();
  // Raises EDatabaseError (kHotelReplaced) when, being watched, the hotel was
  // replaced (see WatchReplacement).
  void CheckNotReplaced();
  static int BusyWait(void* connection, int count);

  sqlite3* FDB = nullptr;
  std::unique_ptr<TServerSession> FServer;
  QString FFailureMessage;  // the embedded engine's words for the last failure
  int FFailureCode = 0;
  int FFailureSystemError = 0;
  bool FWaiting = false;
  qint64 FWaitStart = 0;
  bool FWatch = false;
  bool FReplaced = false;
  bool FChecking = false;
  quint64 FDevice = 0;
  quint64 FInode = 0;
  qint64 FGeneration = 0;
  QString FFileName;
  std::vector<std::unique_ptr<TPreparedStatement>> FStatements;
  std::vector<TQuery*> FReading;
  quint64 FTick = 0;
  TRewrittenStatement FRewrite;  // the statement being acquired, its buffers reused
  sqlite3_stmt* FControls[kControlCount] = {};
  quint64 FWrites = 0;
};

// Makes several statements one change: begins in the constructor and rolls back in
// the destructor unless Commit() was called, so an error part-way through a save
// leaves the database as it was. Made while another is open on the connection, it is a
// savepoint inside that one: Commit keeps its statements for the outer commit, and
// dropping it undoes only them.
class TTransaction {
 public:
  explicit TTransaction(TConnection* connection);  // raises EDatabaseError
  ~TTransaction();
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;

  void Commit();  // raises EDatabaseError; afterwards the destructor does nothing

 private:
  TConnection* FConnection;
  bool FOpen = false;
  bool FNested = false;
};

// The data module: the connection and the two query objects bound to it.
class TMainDataModule {
 public:
  TMainDataModule();
  ~TMainDataModule();
  TMainDataModule(const TMainDataModule&) = delete;
  TMainDataModule& operator=(const TMainDataModule&) = delete;

  // Opens the configured database (data folder + ReadDBName); false on failure.
  bool ConnectDatabase();
  // Opens the given database file, which must hold this program's tables, and brings
  // its indexes up to date; false on failure (LastError tells why).
  bool ConnectDatabase(const QString& fileName);
  void DisconnectDatabase();
  const QString& LastError() const { return FLastError; }

  TConnection MainConnection;
  TQuery* MainQuery() { return &FMainQuery; }
  TQuery* ControlQuery() { return &FControlQuery; }

 private:
  TQuery FMainQuery{&MainConnection};
  TQuery FControlQuery{&MainConnection};
  QString FLastError;
  TDeskPresence FPresence;  // while connected: this process is a desk on the file
};

// The configured database file: data folder + ReadDBName().
QString DatabaseFileName();
// Where the configured database is: the server's connection text when Config.ini
// chooses the PostgreSQL engine, otherwise DatabaseFileName().
QString DatabaseLocation();
