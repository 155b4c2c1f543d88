#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

// An engine error (failed open, bad statement, reading rows of a closed query, unknown
// column). The frame manager's query operations catch it.
class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TConnection;

// One stored value of a result: NULL, integer, number or text (UTF-8 bytes kept in the
// result's text buffer).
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

// One value of a result row, read the ways the program reads columns.
class TField {
 public:
  TField(const TCell* cell, const char* texts) : FCell(cell), FTexts(texts) {}
  bool IsNull() const;
  // Date-times in "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd" when the time is midnight; NULL
  // gives an empty text.
  QString AsString() const;
  int AsInteger() const;    // NULL or non-number gives 0
  double AsFloat() const;   // NULL or non-number gives 0
  QDateTime AsDateTime() const;  // NULL or non-date gives the zero date-time

 private:
  QString Text() const;
  const TCell* FCell;
  const char* FTexts;
};

// A query object: statement text, open (rows) or execute (no rows), and a fully read
// result walked with First/Eof/Next. Every failure raises EDatabaseError.
class TQuery {
 public:
  explicit TQuery(TConnection* connection) : FConnection(connection) {}
  TQuery(const TQuery&) = delete;
  TQuery& operator=(const TQuery&) = delete;

  void Close();
  void SetSQL(const QString& statement) { FSQL = statement; }
  const QString& SQL() const { return FSQL; }
  void Open();     // runs the statement and reads every row
  void ExecSQL();  // runs a statement without rows
  bool Active() const { return FActive; }

  int RecordCount() const;
  void First();
  bool Eof() const;
  void Next();
  // The column of the current row, by name (letter case ignored).
  TField FieldByName(QStringView name) const;
  TField FieldByName(QLatin1StringView name) const;
  TField FieldByName(const char* name) const { return FieldByName(QLatin1StringView(name)); }

  int FieldCount() const;
  QString FieldName(int index) const;
  TField Fields(int index) const;

 private:
  void CheckActive() const;
  TConnection* FConnection;
  QString FSQL;
  bool FActive = false;
  int FRow = 0;
  QStringList FNames;
  template <typename TName>
  int IndexOf(TName name) const;
  std::vector<bool> FShadowed;  // an earlier column has the same name
  mutable int FLastField = -1;  // fields are mostly read in column order
  std::vector<TCell> FCells;  // row-major
  std::string FTexts;  // UTF-8 bytes of every text cell
  int FColumns = 0;
  int FRowCount = 0;
};

// The engine connection: one database file opened once, closed at the end.
class TConnection {
 public:
  TConnection() = default;
  ~TConnection();
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  // Opens an existing database file; raises EDatabaseError when it is missing or not
  // a database. create = true makes a new empty file (only the installer does that).
  void Open(const QString& fileName, bool create = false);
  void Close();
  bool Connected() const { return FDB != nullptr; }
  const QString& FileName() const { return FFileName; }

  // Runs a script of several statements as they are, without the dialect rewrite.
  void ExecScript(const QString& script);
  // Copies the open database into a new file that must not exist, safely while open.
  void BackupTo(const QString& fileName);
  // Compacts the file.
  void Vacuum();

  sqlite3* Handle() const { return FDB; }

 private:
  sqlite3* FDB = nullptr;
  QString FFileName;
};

// Makes several statements one change: begins in the constructor and rolls back in
// the destructor unless Commit() was called, so an error part-way through a save
// leaves the database as it was. Not nestable.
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
  // Opens the given database file; false on failure (LastError tells why).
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
};

// The configured database file: data folder + ReadDBName().
QString DatabaseFileName();
