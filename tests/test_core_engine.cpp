// The engine layer: the statement dialect, reading results, and opening failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "data/InstallFolderUtils.h"
#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/engine/SQLDialect.h"
#include "data/SQLUtils.h"
#include "data/engine/ServerEngine.h"
#include "tests/PgTestServer.h"
#include "tests/TestDatabase.h"

using namespace Qt::StringLiterals;

TEST(Dialect, RewriteOutsideQuotedText) {
  const struct { const char* in; const char* out; } cases[] = {
      {"Where D Between #2009-05-01# And #2009-05-31 23.59.59#",
       "Where D Between '2009-05-01' And '2009-05-31 23:59:59'"},
      {"Where D = #2009-5-1 8:05:00#", "Where D = '2009-05-01 08:05:00'"},
      {"Where D = #2009-05-01 00.00.00#", "Where D = '2009-05-01'"},
      {"Set UpdateTime = Now Where ID = 'a'", "Set UpdateTime = Now() Where ID = 'a'"},
      {"Values(0, Now, 'x')", "Values(0, Now(), 'x')"},
      {"Set T = Now() ", "Set T = Now() "},
      {"Set T = NOW", "Set T = NOW()"},
      {"Where Name = 'Now #2009-05-01#'", "Where Name = 'Now #2009-05-01#'"},
      {"Where Name = 'O''Hara' And X = Now", "Where Name = 'O''Hara' And X = Now()"},
      {"Select [Right].Name, Known, NowX, T.Now From [Right]", "Select [Right].Name, Known, NowX, T.Now From [Right]"},
      {"Where A = #not a date#", "Where A = #not a date#"},
  };
  for (const auto& c : cases) EXPECT_EQ(RewriteStatement(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The program's statements for the server: parameters, quoted names, the functions
// installed under other names, and Like made case-blind without an escape character.
TEST(Dialect, ServerRewrite) {
  const struct { const char* in; const char* out; } cases[] = {
      {"Select * From T Where A = ?1 And B = ?2Or C = ?1", "Select * From T Where A = $1 And B = $2 Or C = $1"},
      {"Select * From Guest Where A = ?1", "Select * From Guest Where A = $1 Order By vm_row"},
      {"Select [Right].Name From [Right] Where [Section] = 1", "Select \"right\".Name From \"right\" Where \"section\" = 1"},
      {"Select Format(T, ?1) From X Group By Format(T, ?1)", "Select vm_format(T, $1) From X Group By vm_format(T, $1)"},
      {"Update X Set T = Now() Where Unaccent(N) = Unaccent(?1)",
       "Update X Set T = vm_now() Where vm_unaccent(N) = vm_unaccent($1)"},
      {"Select * From Guest Order By Instr(Name, ?1) = 0, RowID", "Select * From Guest Order By vm_instr(Name, $1) = 0, vm_row"},
      // Plain listings keep the order rows were stored in; others are left alone.
      {"Select * From Room Where IsDelete = 0 And (Name Like ?1)",
       "Select * From Room Where IsDelete = 0 And (Name COLLATE \"und-x-icu\" ILIKE $1 ESCAPE '') Order By vm_row"},
      {"Select ID, Name From Staff", "Select ID, Name From Staff Order By vm_row"},
      {"Select * From NotOurs", "Select * From NotOurs"},
      {"Select Count(*) From Staff", "Select Count(*) From Staff"},
      {"Select Distinct RoomID From RoomOccupation", "Select Distinct RoomID From RoomOccupation"},
      {"Select * From A, B Where A.ID = B.ID", "Select * From A, B Where A.ID = B.ID"},
      {"Select * From Guest Where ID In (Select GuestID From Reservation)",
       "Select * From Guest Where ID In (Select GuestID From Reservation) Order By vm_row"},
      {"Where Name Like ?1 And X = 1", "Where Name COLLATE \"und-x-icu\" ILIKE $1 ESCAPE '' And X = 1"},
      {"Where Unaccent(Name) Like Unaccent(?1)",
       "Where vm_unaccent(Name) COLLATE \"und-x-icu\" ILIKE vm_unaccent($1) ESCAPE ''"},
      {"Where (A Like ?1 Or B Like ?2)",
       "Where (A COLLATE \"und-x-icu\" ILIKE $1 ESCAPE '' Or B COLLATE \"und-x-icu\" ILIKE $2 ESCAPE '')"},
      {"Where A Not Like '%' || B || '%'", "Where A COLLATE \"und-x-icu\" Not ILIKE '%' || B || '%' ESCAPE ''"},
      {"Where A Like 'x\\_%' Escape '\\'", "Where A COLLATE \"und-x-icu\" ILIKE 'x\\_%' Escape '\\'"},
      {"Select 'Like [x] ?1 Now()' As \"Format(\"", "Select 'Like [x] ?1 Now()' As \"Format(\""},
      {"Select group_concat(a, ', '), T.Format(1)", "Select string_agg(a, ', '), T.Format(1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(RewriteForServer(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The numbers written into a row become parameters, so that saves differing only in
// their amounts share one prepared statement; conditions keep theirs (a partial index
// is only chosen for a condition it can see, "IsDelete = 0"), and selects are left alone
// ("Order By 1" names a column).
TEST(Dialect, RowNumbersBecomeParameters) {
  const struct {
    const char* in;
    const char* out;
    const char* values;
  } cases[] = {
      {"Insert Into T(A, Phone1) Values('x', 5, 2.50, -3, 1e3, 0x10, Now)",
       "Insert Into T(A, Phone1) Values(?1, ?2, ?3, -?4, ?5, 0x10, Now())", "x|5|2.50|3|1e3"},
      {"Update T Set A = 5, B = 'y', C = C + 1 Where D = 7 And E = 'z' And F = 5",
       "Update T Set A = ?1, B = ?2, C = C + ?3 Where D = 7 And E = ?4 And F = 5", "5|y|1|z"},
      {"Insert Into T(A, B) Values('5', 5)", "Insert Into T(A, B) Values(?1, ?2)", "5|5"},
      // Equal values of a save keep their own places: one shape whatever the values.
      {"Insert Into T(A, B, C) Values('', '', 'x')", "Insert Into T(A, B, C) Values(?1, ?2, ?3)", "||x"},
      {"Update T Set A = 'x', B = 'x' Where C = 'x'", "Update T Set A = ?1, B = ?2 Where C = ?3", "x|x|x"},
      {"Select A From T Where B = 'x' Or C = 'x'", "Select A From T Where B = ?1 Or C = ?1", "x"},
      {"Update T Set A = (Select Max(B) + 1 From U Where C = 0)", "Update T Set A = (Select Max(B) + 1 From U Where C = 0)",
       ""},
      {"Insert Into T(A) Select 2 From U", "Insert Into T(A) Select 2 From U", ""},
      {"Select 1, A From T Where B = 2 Order By 1", "Select 1, A From T Where B = 2 Order By 1", ""},
      {"Delete From T Where A = 3", "Delete From T Where A = 3", ""},
      {"Insert Into T(A) Values(99999999999999999999)", "Insert Into T(A) Values(99999999999999999999)", ""},
      {"Insert Into [T 2](A1) Values(1.5.2, X2)", "Insert Into [T 2](A1) Values(1.5.2, X2)", ""},
  };
  for (const auto& c : cases) {
    QStringList values;
    EXPECT_EQ(RewriteStatement(QString::fromUtf8(c.in), &values), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(values.join(u'|'), QString::fromUtf8(c.values)) << c.in;
  }
}

TEST(Dialect, TextComparisonIgnoresCaseForAccentedLetters) {
  EXPECT_EQ(CompareTextNoCase(QString::fromUtf8("Muñoz"), QString::fromUtf8("MUÑOZ")), 0);
  EXPECT_NE(CompareTextNoCase(QString::fromUtf8("Munoz"), QString::fromUtf8("Muñoz")), 0);
  EXPECT_LT(CompareTextNoCase(u"abc"_s, u"ABD"_s), 0);
}

// A small table on each engine: the embedded file, or a database of the tests'
// PostgreSQL server with the functions and collation the statements need.
class Engine : public ::testing::TestWithParam<TTestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TTestEngine::Postgres) {
      QString error;
      server = PgTestServer::NewDatabase(&error, true);
      ASSERT_FALSE(server.isEmpty()) << error.toStdString();
      connection.OpenServer(server);
      connection.Server()->Exec(ServerFunctionsScript());
      connection.Server()->Exec(
          u"Create Table Guest(ID text COLLATE \"C\" PRIMARY KEY, Name text COLLATE vm_text, "
          "Total double precision, Visits integer, BuildTime text COLLATE \"C\", IsDelete integer NOT NULL DEFAULT 0, "
          "vm_row bigint GENERATED BY DEFAULT AS IDENTITY);"
          "Create Table \"right\"(ID integer PRIMARY KEY, Name text COLLATE vm_text);"_s);
    } else {
      file = dir.path() + u"/t.db"_s;
      connection.Open(file, true);
      connection.ExecScript(
          u"Create Table Guest(ID TEXT COLLATE JETTEXT PRIMARY KEY, Name TEXT COLLATE JETTEXT, "
          "Total DOUBLE, Visits INTEGER, BuildTime DATETEXT, IsDelete INTEGER NOT NULL DEFAULT 0);"
          "Create Table [Right](ID INTEGER PRIMARY KEY, Name TEXT);"_s);
    }
    Exec(u"Insert Into Guest(ID, Name, Total, Visits, BuildTime, IsDelete) Values('1', 'O''Hara', 85.50, 2, '2009-05-01', 0)"_s);
    Exec(u"Insert Into Guest(ID, Name, Total, Visits, BuildTime, IsDelete) Values('2', 'Muñoz', 10, 1, '2009-05-31 18:00:00', 0)"_s);
    Exec(u"Insert Into Guest(ID, Name, Total, Visits, BuildTime, IsDelete) Values('3', 'Smith', 1.25, 0, '2009-06-01 00:00:00', 0)"_s);
    Exec(u"Insert Into Guest(ID, Name, Total, Visits, BuildTime, IsDelete) Values('4', 'Late', 4, 0, '2009-04-30 23:59:59', 0)"_s);
  }
  void Exec(const QString& sql) {
    query.SetSQL(sql);
    query.ExecSQL();
  }
  QStringList Column(const QString& sql, const QString& field) {
    query.SetSQL(sql);
    query.Open();
    QStringList values;
    for (query.First(); !query.Eof(); query.Next()) values << query.FieldByName(field).AsString();
    return values;
  }
  void TearDown() override {
    query.Close();
    connection.Close();
    if (!server.isEmpty()) PgTestServer::DropDatabase(server);
  }
  QTemporaryDir dir;
  QString file;
  QString server;
  TConnection connection;
  TQuery query{&connection};
};
VELMORA_ON_BOTH_ENGINES(Engine);

// What only the embedded file does: its backup, its kept statements, its numbers.
class EngineFile : public Engine {};
INSTANTIATE_TEST_SUITE_P(File, EngineFile, ::testing::Values(TTestEngine::SQLite), TTestEngineName());

TEST_P(Engine, EndOfDayRangeIncludesTheWholeLastDay) {
  EXPECT_EQ(Column(u"Select ID From Guest Where BuildTime Between #2009-05-01# And #2009-05-31 23.59.59# Order By ID"_s, u"ID"_s),
            (QStringList{u"1"_s, u"2"_s}));
  EXPECT_EQ(Column(u"Select ID From Guest Where BuildTime >= #2009-05-01# And BuildTime < #2009-06-01# Order By ID"_s, u"ID"_s),
            (QStringList{u"1"_s, u"2"_s}));
}

TEST_P(Engine, MidnightDateTimeReadsBackAsDate) {
  EXPECT_EQ(Column(u"Select BuildTime From Guest Where ID = '3'"_s, u"BuildTime"_s), QStringList{u"2009-06-01"_s});
  EXPECT_EQ(Column(u"Select BuildTime From Guest Where ID = '2'"_s, u"buildtime"_s), QStringList{u"2009-05-31 18:00:00"_s});
  query.SetSQL(u"Select BuildTime From Guest Where ID = '2'"_s);
  query.Open();
  EXPECT_EQ(query.FieldByName("BuildTime").AsDateTime(), QDateTime(QDate(2009, 5, 31), QTime(18, 0)));
}

// A field's day, read without its date-time, is the date-time's day in every form a
// date comes in (and the zero date for what is no date).
TEST_P(Engine, AFieldsDayIsItsDateTimesDay) {
  const struct {
    const char* Value;
    QDate Day;
  } cases[] = {
      {"'2009-06-01'", QDate(2009, 6, 1)},          {"'2009-05-31 18:00:00'", QDate(2009, 5, 31)},
      {"'2009-05-31 23:59:59'", QDate(2009, 5, 31)}, {"'2009-02-30'", ZeroDateTime().date()},
      {"'soon'", ZeroDateTime().date()},             {"Null", ZeroDateTime().date()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    query.SetSQL(QStringLiteral("Select %1 As Day").arg(QLatin1String(c.Value)));
    query.Open();
    EXPECT_EQ(query.Fields(0).AsDate(), query.Fields(0).AsDateTime().date());
    EXPECT_EQ(query.Fields(0).AsDate(), c.Day);
    query.Close();
  }
}

TEST_P(Engine, NowStoresTheCurrentDateTime) {
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  Exec(u"Update Guest Set BuildTime = Now Where ID = '1'"_s);
  query.SetSQL(u"Select BuildTime From Guest Where ID = '1'"_s);
  query.Open();
  const QDateTime stored = query.FieldByName("BuildTime").AsDateTime();
  EXPECT_GE(stored, before.addSecs(-1));
  EXPECT_LE(stored, QDateTime::currentDateTime().addSecs(1));
}

TEST_P(Engine, FormatGroupsByDayAndMonth) {
  query.SetSQL(u"Select Format(BuildTime, 'yyyy-mm') As BuildMonth, Count(ID) As SumQty, Sum(Total) As SumTotal "
               "From Guest Where IsDelete = 0 Group By Format(BuildTime, 'yyyy-mm') Order By 1"_s);
  query.Open();
  ASSERT_EQ(query.RecordCount(), 3);
  query.Next();
  EXPECT_EQ(query.FieldByName(u"BuildMonth"_s).AsString(), u"2009-05"_s);
  EXPECT_EQ(query.FieldByName("SumQty").AsInteger(), 2);
  EXPECT_DOUBLE_EQ(query.FieldByName("SumTotal").AsFloat(), 95.5);
  EXPECT_EQ(Column(u"Select Format(BuildTime, 'yyyy-mm-dd') As D From Guest Where ID = '2'"_s, u"D"_s), QStringList{u"2009-05-31"_s});
}

TEST_P(Engine, TextEqualityAndLikeIgnoreCaseIncludingAccents) {
  EXPECT_EQ(Column(u"Select ID From Guest Where Name = 'MUÑOZ'"_s, u"ID"_s), QStringList{u"2"_s});
  EXPECT_EQ(Column(u"Select ID From Guest Where Name Like '%ñoz%'"_s, u"ID"_s), QStringList{u"2"_s});
  EXPECT_EQ(Column(u"Select ID From Guest Where Name Like '%ÑO%'"_s, u"ID"_s), QStringList{u"2"_s});
  EXPECT_EQ(Column(u"Select ID From Guest Where Name Like '%o''h%'"_s, u"ID"_s), QStringList{u"1"_s});
  EXPECT_EQ(Column(u"Select ID From Guest Where Name Like 'S_ith'"_s, u"ID"_s), QStringList{u"3"_s});
  EXPECT_TRUE(Column(u"Select ID From Guest Where Name = 'Munoz'"_s, u"ID"_s).isEmpty());
}

TEST_P(Engine, UnaccentDropsAccentsAndFoldsCase) {
  const struct { const char* text; const char* out; } cases[] = {
      {"Núñez", "nunez"},
      {"MÜLLER", "muller"},
      {"Ærø Łódź", "aero lodz"},     // letters that hold their mark inside
      {"Straße", "strasse"},
      {"O'Hara 42%_", "o'hara 42%_"},  // plain text only lowered; wildcards kept
      {"Ἀθῆναι", "αθηναι"},
      {"", ""},
  };
  for (const auto& c : cases) {
    query.SetSQL(QString(u"Select Unaccent(%1) As U"_s).arg(QuotedStr(QString::fromUtf8(c.text))));
    query.Open();
    EXPECT_EQ(query.FieldByName("U").AsString(), QString::fromUtf8(c.out)) << c.text;
  }
  query.SetSQL(u"Select Unaccent(Null) As U"_s);
  query.Open();
  EXPECT_TRUE(query.FieldByName("U").IsNull());
}

// The program's rules for texts, the same on both engines: case ignored for every
// alphabet (a final sigma too), accents kept, and Like with % and _ as wildcards and no
// escape character (a backslash is a plain letter).
TEST_P(Engine, TextRulesAreTheSameOnBothEngines) {
  const char* names[] = {"Müller", "ΟΔΟΣ", "50%", "500", "a_b", "axb", "a\\b", "ab", "Mueller"};
  int id = 10;
  for (const char* name : names)
    Exec(QStringLiteral("Insert Into Guest(ID, Name, IsDelete) Values('%1', %2, 0)")
             .arg(id++)
             .arg(QuotedStr(QString::fromUtf8(name))));
  const struct { const char* where; const char* names; } cases[] = {
      {"Name = 'MÜLLER'", "Müller"},
      {"Name = 'müller'", "Müller"},
      {"Name Like '%ÜLL%'", "Müller"},
      {"Name = 'οδος'", "ΟΔΟΣ"},
      {"Name Like '%οδος'", "ΟΔΟΣ"},
      {"Name Like '%50%%'", "50%|500"},
      {"Name Like '%a_b%'", "a_b|axb|a\\b"},
      {"Name Like '%a\\b%'", "a\\b"},
      {"Name Like 'A\\B'", "a\\b"},
      {"Name Not Like '%u%' And ID Like '1_'", "Müller|ΟΔΟΣ|50%|500|a_b|axb|a\\b|ab"},
      {"Name = 'Muller'", ""},
      {"Unaccent(Name) Like Unaccent('%MULL%')", "Müller"},
  };
  for (const auto& c : cases) {
    QStringList found = Column(QStringLiteral("Select Name From Guest Where %1 Order By ID").arg(QString::fromUtf8(c.where)),
                               u"Name"_s);
    EXPECT_EQ(found.join(u'|'), QString::fromUtf8(c.names)) << c.where;
  }
}

TEST_P(Engine, ApostrophesRoundTrip) {
  EXPECT_EQ(Column(u"Select Name From Guest Where Name = "_s + QuotedStr(u"O'Hara"_s), u"Name"_s), QStringList{u"O'Hara"_s});
}

TEST_P(Engine, ValuesReadAsTheProgramReadsThem) {
  query.SetSQL(u"Select * From Guest Where ID = '1'"_s);
  query.Open();
  ASSERT_EQ(query.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(query.FieldByName("Total").AsFloat(), 85.5);
  EXPECT_EQ(query.FieldByName(u"Total"_s).AsString(), u"85.5"_s);
  EXPECT_EQ(query.FieldByName("Visits").AsInteger(), 2);
  EXPECT_EQ(query.FieldByName("Name").AsInteger(), 0);
  query.SetSQL(u"Select Null As N, Sum(Total) As S From Guest Where ID = 'none'"_s);
  query.Open();
  EXPECT_EQ(query.FieldByName(u"N"_s).AsString(), u""_s);
  EXPECT_EQ(query.FieldByName("N").AsInteger(), 0);
  EXPECT_DOUBLE_EQ(query.FieldByName("S").AsFloat(), 0.0);
}

// AsString keeps fifteen digits as the screens have always shown them; the command
// line's rows take the shortest text that reads back as the stored number. Both read a
// row straight from the engine and one kept in memory alike.
TEST_P(EngineFile, NumbersAsText) {
  const struct {
    const char* expression;
    const char* asString;
    const char* appended;
  } cases[] = {
      {"85.5", "85.5", "85.5"},
      {"0.1 + 0.2", "0.3", "0.30000000000000004"},
      {"1.0 / 3", "0.333333333333333", "0.3333333333333333"},
      {"229001.47", "229001.47", "229001.47"},
      {"-12.5", "-12.5", "-12.5"},
      {"2.0", "2", "2"},
      {"1e20", "1e+20", "1e+20"},
      {"1.5e-7", "1.5e-07", "1.5e-07"},
      {"9223372036854775807", "9223372036854775807", "9223372036854775807"},
      {"-42", "-42", "-42"},
      {"'Muñoz\t1'", "Muñoz\t1", "Muñoz\t1"},
      {"Null", "", ""},
  };
  for (const auto& c : cases) {
    for (const bool kept : {false, true}) {
      query.SetSQL(QStringLiteral("Select %1 As V").arg(QString::fromUtf8(c.expression)));
      query.Open();
      if (kept) query.RecordCount();  // reads the result into memory
      EXPECT_EQ(query.Fields(0).AsString(), QString::fromUtf8(c.asString)) << c.expression;
      QByteArray appended("|");
      query.Fields(0).AppendText(&appended);
      EXPECT_EQ(appended, QByteArray("|") + c.appended) << c.expression << (kept ? " kept" : " streamed");
    }
  }
}

TEST_P(Engine, BracketedReservedNames) {
  Exec(u"Insert Into [Right](ID, Name) Values(1, 'View')"_s);
  EXPECT_EQ(Column(u"Select [Right].Name From [Right] Where ID = 1"_s, u"Name"_s), QStringList{u"View"_s});
}

TEST_P(Engine, ErrorsRaiseAndLeaveTheQueryClosed) {
  query.SetSQL(u"Select * From NoSuchTable"_s);
  EXPECT_THROW(query.Open(), EDatabaseError);
  EXPECT_FALSE(query.Active());
  EXPECT_THROW(query.RecordCount(), EDatabaseError);
  EXPECT_THROW(query.First(), EDatabaseError);
  query.SetSQL(u"Select ID From Guest"_s);
  query.Open();
  EXPECT_THROW(query.FieldByName("Nope"), EDatabaseError);
  query.SetSQL(u"Insert Into Guest(ID) Values('1')"_s);  // duplicate key
  EXPECT_THROW(query.ExecSQL(), EDatabaseError);
}

TEST(EngineOpen, MissingOrForeignFilesFailCleanly) {
  QTemporaryDir dir;
  TMainDataModule module;
  EXPECT_FALSE(module.ConnectDatabase(dir.path() + u"/missing.mdb"_s));
  EXPECT_FALSE(QFile::exists(dir.path() + u"/missing.mdb"_s));  // nothing is created
  QFile junk(dir.path() + u"/junk.mdb"_s);
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  EXPECT_FALSE(module.ConnectDatabase(junk.fileName()));
  EXPECT_FALSE(module.LastError().isEmpty());
  module.MainQuery()->SetSQL(u"Select 1"_s);
  EXPECT_THROW(module.MainQuery()->Open(), EDatabaseError);
}

TEST_P(EngineFile, BackupNeverOverwritesAndCopiesWhileOpen) {
  const QString existing = dir.path() + u"/existing.bak"_s;
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
  }
  EXPECT_THROW(connection.BackupTo(existing), EDatabaseError);
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("keep me"));

  const QString copy = dir.path() + u"/copy.bak"_s;
  connection.BackupTo(copy);
  TConnection other;
  other.Open(copy);
  TQuery q(&other);
  q.SetSQL(u"Select Count(*) As N From Guest"_s);
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 4);
}

TEST_P(Engine, TransactionsCommitOrRollBackAsAWhole) {
  auto count = [&] {
    query.SetSQL(u"Select Count(*) As N From Guest"_s);
    query.Open();
    return query.FieldByName("N").AsInteger();
  };
  {
    TTransaction transaction(&connection);
    Exec(u"Insert Into Guest(ID, Name, IsDelete) Values('5', 'Kept', 0)"_s);
    transaction.Commit();
  }
  EXPECT_EQ(count(), 5);
  try {
    TTransaction transaction(&connection);
    Exec(u"Insert Into Guest(ID, Name, IsDelete) Values('6', 'Lost', 0)"_s);
    Exec(u"Insert Into Guest(ID, Name, IsDelete) Values('6', 'Duplicate', 0)"_s);  // raises
    transaction.Commit();
    FAIL() << "the duplicate key was accepted";
  } catch (const EDatabaseError&) {
  }
  EXPECT_EQ(count(), 5);  // the first insert went with the failed one
  TTransaction again(&connection);  // and the connection is usable for the next one
  again.Commit();
}

// A save made inside a batch (the demo hotel's) keeps its own all-or-nothing: a failed
// one takes only its statements back, and a dropped batch takes its saves with it.
TEST_P(Engine, ATransactionInsideAnotherIsOneChangeOfIt) {
  auto names = [&] {
    query.SetSQL(u"Select Name From Guest Where ID In ('5', '6', '7') Order By ID"_s);
    query.Open();
    QStringList found;
    for (query.First(); !query.Eof(); query.Next()) found << query.Fields(0).AsString();
    return found.join(u',');
  };
  {
    TTransaction batch(&connection);
    {
      TTransaction save(&connection);
      Exec(u"Insert Into Guest(ID, Name, IsDelete) Values('5', 'Kept', 0)"_s);
      save.Commit();
    }
    try {
      TTransaction save(&connection);
      Exec(u"Insert Into Guest(ID, Name, IsDelete) Values('6', 'Lost', 0)"_s);
      Exec(u"Insert Into Guest(ID, Name, IsDelete) Values('5', 'Duplicate', 0)"_s);  // raises
      save.Commit();
      FAIL() << "the duplicate key was accepted";
    } catch (const EDatabaseError&) {
    }
    Exec(u"Insert Into Guest(ID, Name, IsDelete) Values('7', 'After', 0)"_s);
    EXPECT_EQ(names(), u"Kept,After"_s);
    batch.Commit();
  }
  EXPECT_EQ(names(), u"Kept,After"_s);
  {
    TTransaction batch(&connection);  // dropped: the saves inside go with it
    TTransaction save(&connection);
    Exec(u"Update Guest Set Name = 'Changed' Where ID = '5'"_s);
    save.Commit();
  }
  EXPECT_EQ(names(), u"Kept,After"_s);
}

TEST_P(Engine, LikeMatchesAsTheProgramExpects) {
  connection.ExecScript(u"Create Table P(Pat TEXT);"
                        "Insert Into P Values('%MITH'), ('s%'), ('%x%'), ('_mith'), ('smith%');"_s);
  const struct { const char* text; const char* pattern; int match; } cases[] = {
      {"Muñoz", "%ÑO%", 1},          // folded outside ASCII
      {"MUÑOZ", "%ñoz", 1},
      {"Munoz", "%ñ%", 0},           // accents kept
      {"Ærø", "%ÆRØ%", 1},
      {"O'Hara", "%o'h%", 1},
      {"Smith", "S_ith", 1},
      {"Smith", "S_th", 0},
      {"Smith", "%", 1},
      {"", "%", 1},
      {"", "%a%", 0},
      {"abcabd", "%abd", 1},         // backtracks after a false start
      {"100%", "%0\\%", 1},         // with the escape below
      {"1000", "%0\\%", 0},
  };
  for (const auto& c : cases) {
    const bool escaped = QByteArray(c.pattern).contains('\\');
    query.SetSQL(QString(u"Select %1 Like %2%3 As M"_s).arg(QuotedStr(QString::fromUtf8(c.text)), QuotedStr(QString::fromUtf8(c.pattern)),
                                                         escaped ? u" Escape '\\'"_s : u""_s));
    query.Open();
    EXPECT_EQ(query.FieldByName("M").AsInteger(), c.match) << c.text << " like " << c.pattern;
  }
  // A pattern that changes from row to row is read for each row.
  query.SetSQL(u"Select Count(*) As N From P Where 'Smith' Like Pat"_s);
  query.Open();
  EXPECT_EQ(query.FieldByName("N").AsInteger(), 4);
  query.SetSQL(u"Select 'a' Like 'a' Escape 'xy'"_s);
  EXPECT_THROW(query.Open(), EDatabaseError);
}

TEST_P(Engine, FormatReadsStoredDateTimesWithoutTimeZones) {
  const struct { const char* value; const char* pattern; const char* out; } cases[] = {
      {"2009-05-31 18:00:00", "yyyy-mm-dd", "2009-05-31"},
      {"2009-05-31", "yyyy-mm", "2009-05"},
      {"2009-05-31", "YYYY-MM", "2009-05"},
      {" 2009-05-31 ", "yyyy-mm-dd", "2009-05-31"},
      {"2009-05-31 18:07:09", "hh:mm:ss", "18:07:09"},
      {"2009-05-31 18:07:09", "yy/mm/dd nn", "09/05/31 07"},
      {"2024-03-31 02:30:00", "yyyy-mm-dd hh:nn", "2024-03-31 02:30"},  // a spring-forward hour in Europe
      {"not a date", "yyyy-mm", "not a date"},
      {"2009-02-30", "yyyy-mm", "2009-02-30"},
      {"2009-05-31 25:00:00", "yyyy-mm-dd", "2009-05-31 25:00:00"},
      // The day and the month as the reports group by them: the day checked against
      // its month and year, the time when there is one, blanks around.
      {"2024-02-29", "yyyy-mm-dd", "2024-02-29"},
      {"2023-02-29", "yyyy-mm-dd", "2023-02-29"},
      {"2000-02-29 12:00:00", "yyyy-mm", "2000-02"},
      {"1900-02-29", "yyyy-mm", "1900-02-29"},
      {"2009-04-30", "yyyy-mm", "2009-04"},
      {"2009-04-31", "yyyy-mm", "2009-04-31"},
      {"2009-12-31 23:59:59", "yyyy-mm-dd", "2009-12-31"},
      {"2009-01-31", "YYYY-MM-DD", "2009-01-31"},
      {"2009-00-10", "yyyy-mm", "2009-00-10"},
      {"2009-13-10", "yyyy-mm", "2009-13-10"},
      {"2009-05-00", "yyyy-mm-dd", "2009-05-00"},
      {"0000-05-10", "yyyy-mm", "0000-05-10"},
      {"2009-5-31", "yyyy-mm", "2009-5-31"},
      {"2009-05-31T18:00:00", "yyyy-mm-dd", "2009-05-31T18:00:00"},
      {"2009-05-31 18:60:00", "yyyy-mm-dd", "2009-05-31 18:60:00"},
      {"2009-05-31 24:00:00", "yyyy-mm", "2009-05-31 24:00:00"},
      {"\t2009-05-31 18:00:00  ", "yyyy-mm-dd", "2009-05-31"},
      {"2009-05-31 x", "yyyy-mm-dd", "2009-05-31 x"},
      {"", "yyyy-mm", ""},
      {"2009-05-31", "dd.mm.yyyy", "31.05.2009"},
  };
  for (const auto& c : cases) {
    query.SetSQL(QString(u"Select Format(%1, %2) As F"_s).arg(QuotedStr(QString::fromUtf8(c.value)), QuotedStr(QString::fromUtf8(c.pattern))));
    query.Open();
    EXPECT_EQ(query.FieldByName("F").AsString(), QString::fromUtf8(c.out)) << c.value << " / " << c.pattern;
  }
  // The same from stored rows, as the reports read them: from a date column and from
  // a name column (whose comparison ignores letter case), and grouped by.
  int row = 0;
  for (const auto& c : cases) {
    const QString id = QStringLiteral("F%1").arg(++row);
    connection.ExecScript(QStringLiteral("Insert Into Guest(ID, Name, BuildTime) Values(%1, %2, %2)")
                              .arg(QuotedStr(id), QuotedStr(QString::fromUtf8(c.value))));
    query.SetSQL(QStringLiteral("Select Format(BuildTime, %1) As F, Format(Name, %1) As G, Count(*) As N From Guest "
                                "Where ID = %2 Group By Format(BuildTime, %1), Format(Name, %1)")
                     .arg(QuotedStr(QString::fromUtf8(c.pattern)), QuotedStr(id)));
    query.Open();
    EXPECT_EQ(query.FieldByName("F").AsString(), QString::fromUtf8(c.out)) << c.value << " / " << c.pattern;
    EXPECT_EQ(query.FieldByName("G").AsString(), QString::fromUtf8(c.out)) << c.value << " / " << c.pattern;
  }
  query.SetSQL(u"Select Format(Null, 'yyyy-mm') As F"_s);
  query.Open();
  EXPECT_TRUE(query.FieldByName("F").IsNull());
}

TEST(Statements, OneStatementPerText) {
  const struct { const char* text; bool single; } cases[] = {
      {"Select 1", true},
      {"Select 1;", true},
      {"Select 1; -- a note", true},
      {"Select 1 /* ; Select 2 */", true},
      {"Select 'a;b' From T", true},
      {"Select [a;b] From T", true},
      {"Select 1; Select 2", false},
      {"Insert Into T Values('x'); Drop Table T", false},
      {"Select 1;;\n  ;", true},
      {"Create Trigger G After Insert On T Begin Delete From U; Delete From V; End", true},
      {"Create Trigger G After Insert On T Begin Delete From U; End; Drop Table T", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TConnection::IsSingleStatement(QString::fromUtf8(c.text)), c.single) << c.text;
}

TEST_P(Engine, ASecondStatementIsRefusedAndNothingRuns) {
  query.SetSQL(u"Update Guest Set Name = 'X' Where ID = '1'; Delete From Guest"_s);
  EXPECT_THROW(query.ExecSQL(), EDatabaseError);
  query.SetSQL(u"Select ID From Guest; Delete From Guest"_s);
  EXPECT_THROW(query.Open(), EDatabaseError);
  EXPECT_EQ(Column(u"Select Name From Guest Where ID = '1'"_s, u"Name"_s), QStringList{u"O'Hara"_s});
  EXPECT_EQ(Column(u"Select ID From Guest Order By ID;"_s, u"ID"_s).size(), 4);  // a closing semicolon is fine
}

// Results are read from the engine while they are walked; these are the ways a walk
// can be interrupted.
TEST_P(Engine, AWalkSeesItsResultAsItWasOpened) {
  TQuery control(&connection);
  query.SetSQL(u"Select ID, Name From Guest Order By ID"_s);
  query.Open();
  query.First();
  QStringList seen;
  while (!query.Eof()) {
    seen << query.FieldByName("ID").AsString() + u"="_s + query.FieldByName("Name").AsString();
    if (seen.size() == 1) {
      // A write through the other query while the walk goes on, as a loop that
      // updates each row does.
      control.SetSQL(u"Insert Into Guest(ID, Name, IsDelete) Values('9', 'New', 0)"_s);
      control.ExecSQL();
      control.SetSQL(u"Update Guest Set Name = 'Changed' Where ID = '3'"_s);
      control.ExecSQL();
    }
    query.Next();
  }
  EXPECT_EQ(seen, (QStringList{u"1=O'Hara"_s, u"2=Muñoz"_s, u"3=Smith"_s, u"4=Late"_s}));
}

TEST_P(Engine, RowCountAndFirstWorkAtAnyPointOfAWalk) {
  query.SetSQL(u"Select ID From Guest Order By ID"_s);
  query.Open();
  query.Next();
  EXPECT_EQ(query.FieldByName(u"ID"_s).AsString(), u"2"_s);
  EXPECT_EQ(query.RecordCount(), 4);
  EXPECT_EQ(query.FieldByName(u"ID"_s).AsString(), u"2"_s);
  query.Next();
  EXPECT_EQ(query.FieldByName(u"ID"_s).AsString(), u"3"_s);
  query.First();  // rows passed before the count are read again
  QStringList ids;
  for (; !query.Eof(); query.Next()) ids << query.FieldByName("ID").AsString();
  EXPECT_EQ(ids, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
  query.Next();  // past the end stays at the end
  EXPECT_TRUE(query.Eof());
  EXPECT_THROW(query.FieldByName("ID"), EDatabaseError);

  // The same when the count comes first and when the walk ran to its end.
  query.SetSQL(u"Select ID From Guest Where ID > '2' Order By ID"_s);
  query.Open();
  EXPECT_EQ(query.RecordCount(), 2);
  ids.clear();
  for (query.First(); !query.Eof(); query.Next()) ids << query.FieldByName("ID").AsString();
  for (query.First(); !query.Eof(); query.Next()) ids << query.FieldByName("ID").AsString();
  EXPECT_EQ(ids, (QStringList{u"3"_s, u"4"_s, u"3"_s, u"4"_s}));
  EXPECT_EQ(query.RecordCount(), 2);
}

TEST_P(Engine, TheSameStatementMayBeOpenTwice) {
  TQuery control(&connection);
  const QString sql = u"Select ID From Guest Order By ID"_s;
  QStringList pairs;
  query.SetSQL(sql);
  query.Open();
  for (; !query.Eof(); query.Next()) {
    control.SetSQL(sql);
    control.Open();
    control.Next();
    pairs << query.FieldByName("ID").AsString() + control.FieldByName("ID").AsString();
  }
  EXPECT_EQ(pairs, (QStringList{u"12"_s, u"22"_s, u"32"_s, u"42"_s}));
}

TEST_P(EngineFile, AKeptStatementFollowsASchemaChange) {
  query.SetSQL(u"Select * From [Right]"_s);
  query.Open();
  EXPECT_EQ(query.FieldCount(), 2);
  query.Close();
  connection.ExecScript(u"Alter Table [Right] Add Column Extra TEXT"_s);
  query.Open();
  EXPECT_EQ(query.FieldCount(), 3);
  EXPECT_EQ(query.FieldName(2), u"Extra"_s);
}

TEST_P(Engine, ClosingTheConnectionEndsOpenWalks) {
  query.SetSQL(u"Select ID From Guest"_s);
  query.Open();
  connection.Close();
  EXPECT_FALSE(query.Active());
  EXPECT_THROW(query.Eof(), EDatabaseError);
}

namespace {

QString NewDatabase(const QTemporaryDir& dir, const QString& name = u"BDB.mdb"_s) {
  const QString file = dir.path() + u"/"_s + name;
  QString error;
  EXPECT_TRUE(CreateDeliveredDatabase(file, false, &error)) << error.toStdString();
  return file;
}

// The plan lines of a statement that read a whole table, directly or through an index
// on IsDelete alone (which holds nearly every row under 0).
QStringList FullScans(TConnection* connection, const QString& statement) {
  TQuery query(connection);
  query.SetSQL(u"Explain Query Plan "_s + statement);
  query.Open();
  QStringList scans, subqueries;
  for (; !query.Eof(); query.Next()) {
    const QString detail = query.FieldByName("detail").AsString();
    const QString name = detail.section(u' ', 1, 1);
    // Reading a sub-select's own result is fine; reading a table is not.
    if (detail.startsWith(u"MATERIALIZE "_s) || detail.startsWith(u"CO-ROUTINE "_s)) subqueries << name;
    else if (detail.startsWith(u"SCAN "_s) && !subqueries.contains(name) && name != u"CONSTANT"_s) scans << detail;
    else if (detail.endsWith(u"(IsDelete=?)"_s)) scans << detail;
  }
  return scans;
}

const char* const kHotStatements[] = {
    // The code check on every save of a reservation.
    "Select ID From Reservation Where IsDelete = 0 And ID <> '' And Code = '240315007' ",
    // The reservation list's period on each of its three dates.
    "Select * From Reservation Where IsDelete = 0 And (BuildTime Between #2024-05-01# And #2024-05-31 23.59.59#) ",
    "Select * From Reservation Where IsDelete = 0 And (CheckInDate Between #2024-05-01# And #2024-05-31 23.59.59#) "
    "And (GuestName Like '%ana%' Or GuestEmail Like '%ana%'Or GuestPhone Like '%ana%') ",
    "Select * From Reservation Where IsDelete = 0 And (CheckOutDate Between #2024-05-01# And #2024-05-31 23.59.59#) ",
    // A reservation's lines.
    "Select * From RoomOccupation Where ReservationID = '{R}' ",
    "Select * From ReservationService Where IsDelete = 0 And ReservationID = '{R}' ",
    "Select * From ReservationPayment Where IsDelete = 0 And ReservationID = '{R}' Order By ListOrder ",
    // Room-nights by date: a room on a night, the rooms taken over a stay, the chart's day.
    "Select ReservationID From RoomOccupation Where IsDelete = 0 And RoomID = '{A}' And OccupationDate = #2024-05-10# ",
    "Select Distinct RoomID From RoomOccupation Where IsDelete = 0 And OccupationDate >= #2024-05-10# "
    "And OccupationDate < #2024-05-17# And (RoomTypeID = '{T}' Or RoomTypeID = '{U}' ) ",
    "Select * From RoomOccupation Where IsDelete = 0 And OccupationDate = #2024-05-10# And (RoomID = '{A}' Or RoomID = '{B}' ) ",
    // Rate plans by rate and date.
    "Select * From RatePlan Where RoomRateID = '{P}' And RateDate >= #2024-05-10# Order By RateDate ",
    "Select Rate From RatePlan Where RateDate = #2024-05-10# And RoomRateID = '{P}' ",
    "Select RoomRateID, Count(RateDate) As DateCount From RatePlan Where RateDate >= #2024-05-10# "
    "And RateDate < #2024-05-17# And (RoomTypeID = '{T}' ) Group By RoomRateID ",
    // The reports' periods.
    "Select Format(BuildTime, 'yyyy-mm-dd') As BuildDate, Count(ID) As SumQty, Sum(Total) As SumTotal From Reservation "
    "Where IsDelete = 0 And BuildTime Between #2024-01-01# And #2024-12-31 23.59.59# Group By Format(BuildTime, 'yyyy-mm-dd') ",
    "Select S.Name, S.ServiceType, RS.SumQty, RS.SumTotal From (Select ServiceID, Sum(Quantity) As SumQty, "
    "Sum(Subtotal) As SumTotal From ReservationService Where IsDelete = 0 And ServiceTime Between #2024-01-01# And "
    "#2024-12-31 23.59.59# Group By ServiceID) As RS, Service As S Where RS.ServiceID = S.ID Order By SumTotal Desc ",
};

}  // namespace

TEST(Schema, HotStatementsNeverReadAWholeTable) {
  QTemporaryDir dir;
  TMainDataModule module;
  ASSERT_TRUE(module.ConnectDatabase(NewDatabase(dir))) << module.LastError().toStdString();
  for (const char* statement : kHotStatements)
    EXPECT_EQ(FullScans(&module.MainConnection, QString::fromUtf8(statement)), QStringList()) << statement;
}

TEST(Schema, AnOlderDatabaseGetsTheCurrentIndexesWhenOpened) {
  QTemporaryDir dir;
  const QString file = NewDatabase(dir);
  {
    // As the first databases were made: IsDelete indexed alone, no version.
    TConnection old;
    old.Open(file);
    old.ExecScript(u"Drop Index IX_Reservation_Code; Create Index IX_Reservation_Code On Reservation (Code);"
                   "Create Index IX_Reservation_IsDelete On Reservation (IsDelete);"
                   "Create Index IX_Guest_IsDelete On Guest (IsDelete); PRAGMA user_version = 0;"_s);
    EXPECT_EQ(SchemaVersion(&old), 0);
    EXPECT_NE(FullScans(&old, QString::fromUtf8(kHotStatements[0])), QStringList());  // the fault the upgrade mends
  }
  TMainDataModule module;
  ASSERT_TRUE(module.ConnectDatabase(file)) << module.LastError().toStdString();
  EXPECT_EQ(SchemaVersion(&module.MainConnection), kSchemaVersion);
  TQuery query(&module.MainConnection);
  query.SetSQL(u"Select name From sqlite_master Where type = 'index' And name Like '%IsDelete%'"_s);
  query.Open();
  EXPECT_TRUE(query.Eof()) << query.FieldByName("name").AsString().toStdString();
  for (const char* statement : kHotStatements)
    EXPECT_EQ(FullScans(&module.MainConnection, QString::fromUtf8(statement)), QStringList()) << statement;
  // A database made by a newer program is left as it is.
  module.MainConnection.ExecScript(u"PRAGMA user_version = 99;"_s);
  module.DisconnectDatabase();
  ASSERT_TRUE(module.ConnectDatabase(file));
  EXPECT_EQ(SchemaVersion(&module.MainConnection), 99);
}

// Captions shipped with a newer version reach a database made before it, on both
// engines, and a caption the hotel edited stays as the hotel wrote it.
class CaptionUpgrade : public ::testing::TestWithParam<TTestEngine> {};
VELMORA_ON_BOTH_ENGINES(CaptionUpgrade);

TEST_P(CaptionUpgrade, MissingRowsAreAddedWhenOpenedAndEditedOnesKept) {
  TTestDatabase db(GetParam());
  TMainDataModule* module = db.DataModule();
  const auto exec = [&](const char* statement, std::initializer_list<TSQLParam> params) {
    TQuery query(&module->MainConnection);
    query.SetSQL(statement, params);
    query.ExecSQL();
  };
  const auto values = [&](const char* section, const char* name) {
    TQuery query(&module->MainConnection);
    query.SetSQL("Select [Value] From SysCaption Where LangIndex = 2 And SectionName = ?1 And CaptionName = ?2",
                 {section, name});
    query.Open();
    QStringList found;
    for (query.First(); !query.Eof(); query.Next()) found << query.Fields(0).AsString();
    return found;
  };
  const QStringList shipped = values("Failure", "HotelReplaced");
  ASSERT_EQ(shipped.size(), 1);
  // As a database of an older version: a later caption missing, one edited by the
  // hotel, and no mark of the shipped set.
  exec("Delete From SysCaption Where LangIndex = 2 And SectionName = ?1 And CaptionName = ?2",
       {"Failure", "HotelReplaced"});
  exec("Update SysCaption Set [Value] = ?1 Where LangIndex = 2 And SectionName = ?2 And CaptionName = ?3",
       {"Editado por el hotel", "Failure", "ServerRefused"});
  // A caption shipped before with a letter taken twice in its window, and one the
  // hotel wrote itself over another such caption.
  exec("Update SysCaption Set [Value] = ?1 Where LangIndex = 2 And SectionName = ?2 And CaptionName = ?3",
       {QString::fromUtf8("&Huésped"), "ReservationSectionForm", "lblGuest"});
  exec("Update SysCaption Set [Value] = ?1 Where LangIndex = 2 And SectionName = ?2 And CaptionName = ?3",
       {"&Cliente", "RoomSearchCenterSectionForm", "lblGuest"});
  exec("Delete From SysConfig Where [Section] = ?1 And Ident = ?2", {"Layout", "Captions"});
  module->DisconnectDatabase();

  for (int open = 0; open < 2; ++open) {  // the second open finds the mark and adds nothing
    ASSERT_TRUE(module->ConnectDatabase(db.Location())) << module->LastError().toStdString();
    EXPECT_EQ(values("Failure", "HotelReplaced"), shipped);
    EXPECT_EQ(values("Failure", "ServerRefused"), QStringList{u"Editado por el hotel"_s});
    EXPECT_EQ(values("ReservationSectionForm", "lblGuest"), QStringList{QString::fromUtf8("H&uésped")});
    EXPECT_EQ(values("RoomSearchCenterSectionForm", "lblGuest"), QStringList{u"&Cliente"_s});
    module->DisconnectDatabase();
  }
  ASSERT_TRUE(module->ConnectDatabase(db.Location()));
}

// The plan lines of statement joined, as the engine explains them.
QString PlanOf(TConnection* connection, const QString& statement) {
  TQuery query(connection);
  query.SetSQL(u"Explain Query Plan "_s + statement);
  query.Open();
  QStringList lines;
  for (; !query.Eof(); query.Next()) lines << query.FieldByName("detail").AsString();
  return lines.join(u'\n');
}

TEST(Schema, TheYearChartAndReportsReadTheirIndexesAloneAlsoInAnOlderDatabase) {
  // A year of room-nights or bookings: fetching each row from its table is what made
  // the room chart and the reports slow.
  const struct {
    const char *Statement, *Index;
  } reads[] = {
      {"Select RoomID, OccupationDate, GuestName, ReservationID, ReservationStatus From RoomOccupation "
       "Where IsDelete = 0 And OccupationDate >= #2024-01-01# And OccupationDate <= #2024-12-31 23.59.59# "
       "Order By OccupationDate ",
       "COVERING INDEX IX_RoomOccupation_Period"},
      {"Select GuestID, Count(ID) As SumQty, Sum(Total) As SumTotal, Sum(Paid) As SumPaid, Sum(Balance) As SumBalance "
       "From Reservation Where IsDelete = 0 And BuildTime Between #2024-01-01# And #2024-12-31 23.59.59# "
       "Group By GuestID ",
       "COVERING INDEX IX_Reservation_BuildTimeSums"},
      {"Select Format(BuildTime, 'yyyy-mm') As BuildMonth, Count(ID) As SumQty, Sum(Total) As SumTotal From "
       "Reservation Where IsDelete = 0 And BuildTime Between #2024-01-01# And #2024-12-31 23.59.59# "
       "Group By Format(BuildTime, 'yyyy-mm') ",
       "COVERING INDEX IX_Reservation_BuildTimeSums"},
      // The guest report reads the guests' index whole beside the year's sums.
      {"Select G.Name, G.GuestType, G.Email, G.Phone1, G.Phone2, RS.SumQty, RS.SumTotal, RS.SumPaid, RS.SumBalance "
       "From Guest As G Cross Join (Select GuestID, Count(ID) As SumQty, Sum(Total) As SumTotal, Sum(Paid) As SumPaid, "
       "Sum(Balance) As SumBalance From Reservation Where IsDelete = 0 And BuildTime Between #2024-01-01# And "
       "#2024-12-31 23.59.59# Group By GuestID) As RS Where RS.GuestID = G.ID Order By SumTotal Desc ",
       "SCAN G USING COVERING INDEX IX_Guest_Report"},
  };
  QTemporaryDir dir;
  const QString file = NewDatabase(dir);
  {
    TConnection fresh;
    fresh.Open(file);
    for (const auto& read : reads) EXPECT_TRUE(PlanOf(&fresh, QString::fromUtf8(read.Statement)).contains(QString::fromUtf8(read.Index))) << read.Index;
    // The chart's rows come in date order without sorting.
    EXPECT_FALSE(PlanOf(&fresh, QString::fromUtf8(reads[0].Statement)).contains(u"TEMP B-TREE"_s));
    // As version 3 left them: the date indexes without the columns read, no guests' index.
    fresh.ExecScript(u"Drop Index IX_RoomOccupation_Period; Drop Index IX_Reservation_BuildTimeSums;"
                     "Drop Index IX_Guest_Report;"
                     "Create Index IX_RoomOccupation_Date On RoomOccupation (OccupationDate, IsDelete);"
                     "PRAGMA user_version = 3;"_s);
    for (const auto& read : reads) EXPECT_FALSE(PlanOf(&fresh, QString::fromUtf8(read.Statement)).contains(QString::fromUtf8(read.Index))) << read.Index;
  }
  TMainDataModule module;
  ASSERT_TRUE(module.ConnectDatabase(file)) << module.LastError().toStdString();
  EXPECT_EQ(SchemaVersion(&module.MainConnection), kSchemaVersion);
  for (const auto& read : reads) {
    const QString plan = PlanOf(&module.MainConnection, QString::fromUtf8(read.Statement));
    EXPECT_TRUE(plan.contains(QString::fromUtf8(read.Index))) << plan.toStdString();
  }
}

TEST(EngineOpen, AFileThatIsNotOursIsNamedSo) {
  QTemporaryDir dir;
  const QString empty = dir.path() + u"/empty.mdb"_s;
  QFile(empty).open(QIODevice::WriteOnly);
  const QString foreign = dir.path() + u"/foreign.mdb"_s;
  {
    TConnection c;
    c.Open(foreign, true);
    c.ExecScript(u"Create Table Notes(Text TEXT);"_s);
  }
  const QString junk = dir.path() + u"/junk.mdb"_s;
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
  }
  // Another program's tables under our names: the catalogue, not the names, tells.
  const QString sameNames = dir.path() + u"/same-names.mdb"_s;
  {
    TConnection c;
    c.Open(sameNames, true);
    c.ExecScript(u"Create Table Staff(Login TEXT); Create Table Role(X); Create Table Department(X);"
                 "Create Table SysConfig(K, V); Create Table SysCaption(K, V);"_s);
  }
  // Ours but for one column: a table of another program's version, not an older one of ours.
  const QString otherColumn = NewDatabase(dir, u"other-column.mdb"_s);
  {
    TConnection c;
    c.Open(otherColumn);
    c.ExecScript(u"Alter Table Service Drop Column Rate"_s);
  }
  for (const QString& file : {empty, foreign, junk, sameNames, otherColumn}) {
    const qint64 size = QFileInfo(file).size();
    TMainDataModule module;
    EXPECT_FALSE(module.ConnectDatabase(file));
    EXPECT_TRUE(module.LastError().contains(u"not a hotel of this program"_s)) << module.LastError().toStdString();
    EXPECT_FALSE(module.MainConnection.Connected());
    EXPECT_EQ(QFileInfo(file).size(), size);  // nothing was written into it
  }
}

TEST(EngineOpen, AnOlderFileOfOursIsStillOurs) {
  // Files from before the row version gain it when they are opened.
  QTemporaryDir dir;
  const QString file = NewDatabase(dir);
  {
    TConnection c;
    c.Open(file);
    c.ExecScript(u"Drop Index If Exists IX_Reservation_RowVersion; Alter Table Reservation Drop Column RowVersion"_s);
    EXPECT_TRUE(HasProgramTables(&c));
  }
  TMainDataModule module;
  EXPECT_TRUE(module.ConnectDatabase(file)) << module.LastError().toStdString();
}

TEST(EngineOpen, AnUnreadableConfigIniIsNeverPassedOver) {
  // Config.ini names the hotel's file; unread, the default BDB.mdb beside it would be
  // opened as if it were the hotel.
  QTemporaryDir dir;
  NewDatabase(dir, u"BDB.mdb"_s);
  ASSERT_TRUE(QDir(dir.path()).mkdir(u"Config.ini"_s));  // unreadable even for root
  SetDataFolderOverride(dir.path() + u"/"_s);
  TMainDataModule module;
  EXPECT_FALSE(module.ConnectDatabase());
  EXPECT_TRUE(module.LastError().contains(u"Config.ini cannot be read"_s)) << module.LastError().toStdString();
  EXPECT_FALSE(module.MainConnection.Connected());
  SetDataFolderOverride(QString());
}

TEST(EngineOpen, OpeningWaitsForAnotherProcesssLock) {
  QTemporaryDir dir;
  const QString file = NewDatabase(dir);
  TConnection holder;  // stands for the compaction still running from the last exit
  holder.Open(file);
  holder.ExecScript(u"BEGIN EXCLUSIVE; Update SysConfig Set [Value] = [Value];"_s);
  std::thread release([&holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder.ExecScript(u"COMMIT;"_s);
  });
  TMainDataModule module;
  const bool connected = module.ConnectDatabase(file);
  release.join();
  EXPECT_TRUE(connected) << module.LastError().toStdString();
}

// Statements that differ only in their values share one prepared statement; each run
// must still see its own values.
TEST_P(Engine, ValuesOfARepeatedStatementAreEachRunsOwn) {
  const struct { const char* sql; const char* ids; } cases[] = {
      {"Select ID From Guest Where Name Like '%o%' Order By ID", "1,2"},
      {"Select ID From Guest Where Name Like '%mi%' Order By ID", "3"},
      {"Select ID From Guest Where Name Like '%ÑO%' Order By ID", "2"},
      {"Select ID From Guest Where BuildTime Between #2009-05-01# And #2009-05-31 23.59.59# Order By ID", "1,2"},
      {"Select ID From Guest Where BuildTime Between #2009-04-01# And #2009-04-30 23.59.59# Order By ID", "4"},
      {"Select ID From Guest Where Name = 'smith' Or Name = 'late' Order By ID", "3,4"},
      {"Select ID From Guest Where Name = 'o''hara' Or Name = 'o''hara' Order By ID", "1"},
  };
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) EXPECT_EQ(Column(QString::fromUtf8(c.sql), u"ID"_s).join(u","_s), QString::fromUtf8(c.ids)) << c.sql;
  // The embedded engine's own leniency: unnamed columns keep the names they are
  // written with; a name in single quotes still works.
  if (GetParam() != TTestEngine::SQLite) return;
  query.SetSQL(u"Select Format(BuildTime, 'yyyy-mm'), 'x' From 'Guest' Where ID = '2'"_s);
  query.Open();
  EXPECT_EQ(query.FieldName(0), u"Format(BuildTime, 'yyyy-mm')"_s);
  EXPECT_EQ(query.Fields(0).AsString(), u"2009-05"_s);
  EXPECT_EQ(query.Fields(1).AsString(), u"x"_s);
}

// A refund or a correction writes negative amounts: a number after a minus is stored
// as that number on both engines, into money, whole-number and text columns.
TEST_P(Engine, NegativeNumbersInARowAreStoredAsWritten) {
  Exec(u"Insert Into Guest(ID, Name, Total, Visits, BuildTime, IsDelete) Values('7', -12, -2.50, -3, '2009-01-01', 0)"_s);
  Exec(u"Update Guest Set Total = -7.25, Visits = Visits - 1 Where ID = '7'"_s);
  query.SetSQL(u"Select Name, Total, Visits From Guest Where ID = '7'"_s);
  query.Open();
  EXPECT_EQ(query.FieldByName(u"Name"_s).AsString(), u"-12"_s);
  EXPECT_DOUBLE_EQ(query.FieldByName("Total").AsFloat(), -7.25);
  EXPECT_EQ(query.FieldByName("Visits").AsInteger(), -4);
}

// One prepared statement takes a number at one run and a text at the next for the same
// place; each row keeps the kind of value it was given.
TEST_P(EngineFile, RowNumbersAndTextsKeepTheirKind) {
  Exec(u"Create Table Loose(A, B)"_s);
  const struct { const char* values; const char* kinds; } cases[] = {
      {"5, '5'", "integer|text"},
      {"'5', 5", "text|integer"},
      {"2.5, -7", "real|integer"},
      {"'2.5', '-7'", "text|text"},
      {"5, '5'", "integer|text"},
  };
  for (const auto& c : cases) {
    Exec(u"Delete From Loose"_s);
    Exec(QString(u"Insert Into Loose(A, B) Values(%1)"_s).arg(QString::fromUtf8(c.values)));
    query.SetSQL(u"Select typeof(A) || '|' || typeof(B) As Kinds, A, B From Loose"_s);
    query.Open();
    EXPECT_EQ(query.FieldByName("Kinds").AsString(), QString::fromUtf8(c.kinds)) << c.values;
  }
  // An update's assignments likewise, its condition as written.
  Exec(u"Update Loose Set A = 9, B = 'nine' Where A = 5"_s);
  EXPECT_EQ(Column(u"Select A || B As AB From Loose"_s, u"AB"_s), QStringList{u"9nine"_s});
  Exec(u"Update Guest Set Total = 7.25, Visits = 3 Where ID = '2'"_s);
  query.SetSQL(u"Select Total, Visits From Guest Where ID = '2'"_s);
  query.Open();
  EXPECT_EQ(query.FieldByName(u"Total"_s).AsString(), u"7.25"_s);
  EXPECT_EQ(query.FieldByName("Visits").AsInteger(), 3);
}

// A statement repeated word for word skips its rewrite and binding: it must still read
// the rows as they are now, and its values again after another value ran in between.
TEST_P(Engine, AStatementRepeatedWordForWordReadsTheRowsAsTheyAreNow) {
  const QString smith = u"Select ID From Guest Where Name = 'smith' Order By ID"_s;
  EXPECT_EQ(Column(smith, u"ID"_s), QStringList{u"3"_s});
  EXPECT_EQ(Column(u"Select ID From Guest Where Name = 'late' Order By ID"_s, u"ID"_s), QStringList{u"4"_s});
  EXPECT_EQ(Column(smith, u"ID"_s), QStringList{u"3"_s});
  Exec(u"Insert Into Guest(ID, Name, Total, Visits, BuildTime, IsDelete) Values('5', 'SMITH', 0, 0, '2009-01-01', 0)"_s);
  EXPECT_EQ(Column(smith, u"ID"_s), (QStringList{u"3"_s, u"5"_s}));
  EXPECT_EQ(Column(smith, u"ID"_s), (QStringList{u"3"_s, u"5"_s}));
}

// Records find their columns once per statement by these two.
TEST_P(EngineFile, ColumnPositionsAndTheirStatement) {
  EXPECT_EQ(query.ColumnsID(), 0u);
  query.SetSQL(u"Select Name, ID, Name From Guest Where ID = '1'"_s);
  query.Open();
  const quint64 first = query.ColumnsID();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(query.FieldIndex(QLatin1StringView("id")), 1);
  EXPECT_EQ(query.FieldIndex(QLatin1StringView("NAME")), 0);  // the first of two wins
  EXPECT_EQ(query.FieldIndex(QLatin1StringView("Total")), -1);
  query.Open();  // the same statement again: the same columns
  EXPECT_EQ(query.ColumnsID(), first);
  query.SetSQL(u"Select ID, Name From Guest Where ID = '1'"_s);
  query.Open();
  EXPECT_NE(query.ColumnsID(), first);
  // A kept "Select *" prepared again after a schema change has other columns.
  query.SetSQL(u"Select * From Guest Where ID = '1'"_s);
  query.Open();
  const quint64 before = query.ColumnsID();
  query.Close();
  EXPECT_EQ(query.ColumnsID(), 0u);
  Exec(u"Alter Table Guest Add Column Extra TEXT"_s);
  query.SetSQL(u"Select * From Guest Where ID = '1'"_s);
  query.Open();
  EXPECT_NE(query.ColumnsID(), before);
  EXPECT_EQ(query.FieldIndex(QLatin1StringView("Extra")), 6);
}

TEST_P(Engine, ALongValueListReadsRightWhenOnlySomeOfItsValuesChange) {
  // A repeated statement keeps the values that did not change bound; each run must
  // still see all of its own values, also when the list's shape changes in between.
  QString others;
  for (int k = 0; k < 18; ++k) others += QString(u"Name = 'nobody%1' Or "_s).arg(k);
  const struct { const char* first; const char* second; const char* ids; } cases[] = {
      {"smith", "late", "3,4"},
      {"smith", "nobody", "3"},
      {"", "late", "4"},
      {"", "", ""},
      {"smith", "smith", "3"},      // one value fewer: another shape
      {"nobody3", "muñoz", "2"},   // equal to a value earlier in the list
      {"o''hara", "SMITH", "1,3"},
      {"smith", "late", "3,4"},
  };
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) {
      const QString sql = QString(u"Select ID From Guest Where %1Name = '%2' Or Name = '%3' Order By ID"_s)
                              .arg(others, QString::fromUtf8(c.first), QString::fromUtf8(c.second));
      EXPECT_EQ(Column(sql, u"ID"_s).join(u","_s), QString::fromUtf8(c.ids)) << c.first << " / " << c.second;
    }
}

// ---------------------------------------------------------------- parameters

// Values bound to a statement's parameters reach the engine as they are: no quoting
// by the caller, wildcards only where Like reads them, texts compared as the program
// compares them, dates as the dialect writes them, numbers at their extremes. Each
// case runs twice, so that the second round finds the statement prepared and must
// still bind its own values.
TEST_P(Engine, ParameterValuesReachTheEngineAsTheyAre) {
  const QDateTime dayEnd(QDate(2009, 5, 31), QTime(23, 59, 59));
  const struct {
    const char* SQL;
    std::vector<TSQLParam> Params;
    const char* IDs;
  } cases[] = {
      {"Select ID From Guest Where Name = ?1 Order By ID", {"O'Hara"}, "1"},
      {"Select ID From Guest Where Name = ?1 Order By ID", {"o'hara"}, "1"},
      {"Select ID From Guest Where Name = ?1 Order By ID", {"O''Hara"}, ""},
      {"Select ID From Guest Where Name = ?1 Order By ID", {QString::fromUtf8("MUÑOZ")}, "2"},
      {"Select ID From Guest Where Name = ?1 Order By ID", {"%"}, ""},
      {"Select ID From Guest Where Name = ?1 Order By ID", {""}, ""},
      {"Select ID From Guest Where Name Like ?1 Order By ID", {"%'h%"}, "1"},
      {"Select ID From Guest Where Name Like ?1 Order By ID", {"_mith"}, "3"},
      {"Select ID From Guest Where Name Like ?1 Order By ID", {"%"}, "1,2,3,4"},
      {"Select ID From Guest Where BuildTime Between ?1 And ?2 Order By ID", {QDate(2009, 5, 1), dayEnd}, "1,2"},
      {"Select ID From Guest Where BuildTime Between ?1 And ?2 Order By ID",
       {QDate(2009, 4, 30), QDateTime(QDate(2009, 4, 30), QTime(23, 59, 59))}, "4"},
      {"Select ID From Guest Where BuildTime Between ?1 And ?2 Order By ID", {QDate(2009, 5, 1), QDate(2009, 5, 31)}, "1"},
      {"Select ID From Guest Where Total = ?1 Order By ID", {85.5}, "1"},
      {"Select ID From Guest Where Total > ?1 And Visits < ?2 Order By ID", {-1.5, qint64(9000000000000000000)}, "1,2,3,4"},
      {"Select ID From Guest Where Visits > ?1 Order By ID", {qint64(-9000000000000000000)}, "1,2,3,4"},
      {"Select ID From Guest Where Visits >= ?1 Order By ID", {1}, "1,2"},
      {"Select ID From Guest Where Name = ?1 Or ID = ?1 Order By ID", {"3"}, "3"},
  };
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) {
      query.SetSQL(c.SQL, c.Params);
      query.Open();
      QStringList ids;
      for (; !query.Eof(); query.Next()) ids << query.FieldByName("ID").AsString();
      EXPECT_EQ(ids.join(u","_s), QString::fromUtf8(c.IDs)) << c.SQL << " " << c.Params.front().ServerText().toStdString();
    }
}

// What a statement with parameters writes reads back as it was given: a text with
// quotes, wildcards and letters outside Latin-1, an empty text (not NULL), NULL, and
// numbers negative, tiny and large.
TEST_P(Engine, ParametersStoreTextsNullsAndNumbersAsGiven) {
  const char* insert = "Insert Into Guest(ID, Name, Total, Visits, BuildTime) Values(?1, ?2, ?3, ?4, ?5)";
  const struct {
    const char* ID;
    TSQLParam Name, Total, Visits, Time;
    bool Null;
    const char* NameRead;
    double TotalRead;
    int VisitsRead;
    const char* TimeRead;
  } cases[] = {
      {"p1", "It's 100% _x_ \\", -0.01, -7, QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59)), false,
       "It's 100% _x_ \\", -0.01, -7, "2009-12-31 23:59:59"},
      {"p2", "", 1e15, 2147483647, QDate(2010, 1, 1), false, "", 1e15, 2147483647, "2010-01-01"},
      {"p3", TSQLParam::Null(), TSQLParam::Null(), TSQLParam::Null(), TSQLParam::Null(), true, "", 0, 0, ""},
      {"p4", QString::fromUtf8("Ελένη 😀 Ñ"), 0.1, -2147483647, QDateTime(QDate(2010, 1, 2), QTime(0, 0)), false,
       "Ελένη 😀 Ñ", 0.1, -2147483647, "2010-01-02"},
  };
  for (const auto& c : cases) {
    query.SetSQL(insert, {c.ID, c.Name, c.Total, c.Visits, c.Time});
    query.ExecSQL();
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ID);
    query.SetSQL("Select Name, Total, Visits, BuildTime From Guest Where ID = ?1", {c.ID});
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.FieldByName("Name").IsNull(), c.Null);
    EXPECT_EQ(query.FieldByName("Name").AsString(), QString::fromUtf8(c.NameRead));
    EXPECT_EQ(query.FieldByName("Total").IsNull(), c.Null);
    EXPECT_DOUBLE_EQ(query.FieldByName("Total").AsFloat(), c.TotalRead);
    EXPECT_EQ(query.FieldByName("Visits").AsInteger(), c.VisitsRead);
    EXPECT_EQ(query.FieldByName("BuildTime").AsString(), QString::fromUtf8(c.TimeRead));
  }
  query.SetSQL("Update Guest Set Total = Total + ?1 Where ID = ?2", {-1000000000000000.0, "p2"});
  query.ExecSQL();
  EXPECT_EQ(Column(u"Select Total From Guest Where ID = 'p2'"_s, u"Total"_s), QStringList{u"0"_s});
}

// A value missing or left over is refused before anything runs: a value bound at an
// earlier call must never stand in for the missing one.
TEST_P(Engine, AParameterCountThatDoesNotMatchIsRefused) {
  const char* select = "Select ID From Guest Where Name = ?1 And ID = ?2";
  query.SetSQL(select, {"Smith", "3"});
  query.Open();
  EXPECT_EQ(query.FieldByName(u"ID"_s).AsString(), u"3"_s);
  for (const std::vector<TSQLParam>& params :
       {std::vector<TSQLParam>{"Smith"}, std::vector<TSQLParam>{"Smith", "3", "x"}}) {
    query.SetSQL(select, params);
    EXPECT_THROW(query.Open(), EDatabaseError) << params.size();
    EXPECT_FALSE(query.Active());
  }
  query.SetSQL("Insert Into Guest(ID, Name) Values(?1, ?2)", {"9"});
  EXPECT_THROW(query.ExecSQL(), EDatabaseError);
  EXPECT_TRUE(Column(u"Select ID From Guest Where ID = '9'"_s, u"ID"_s).isEmpty());
  query.SetSQL(select, {"Smith", "3"});
  query.Open();
  EXPECT_EQ(query.FieldByName(u"ID"_s).AsString(), u"3"_s);
}

// A walk that goes back to rows it passed reads its own statement again, with its own
// values, even when the query was given another statement meanwhile; texts and
// statements with parameters alternate on one query.
TEST_P(Engine, AWalkWithParametersGoesBackToItsOwnRows) {
  query.SetSQL("Select ID From Guest Where Total > ?1 Order By ID", {1.0});
  query.Open();
  query.Next();
  query.Next();
  query.SetSQL("Select ID From Guest Where Total > ?1 Order By ID", {1000.0});
  QStringList ids;
  for (query.First(); !query.Eof(); query.Next()) ids << query.FieldByName("ID").AsString();
  EXPECT_EQ(ids, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
  EXPECT_EQ(Column(u"Select ID From Guest Where Total > 1000 Order By ID"_s, u"ID"_s), QStringList{});
  query.SetSQL("Select ID From Guest Where Total > ?1 Order By ID", {5.0});
  query.Open();
  EXPECT_EQ(query.RecordCount(), 2);
  EXPECT_EQ(Column(u"Select ID From Guest Where Name = 'late'"_s, u"ID"_s), QStringList{u"4"_s});
}

// The frame manager's operations that run on parameters, on both engines.
class ParameterOperations : public ::testing::TestWithParam<TTestEngine> {
 protected:
  void Exec(const QString& sql) { ASSERT_TRUE(FrameManager->ExecQuery(sql)) << sql.toStdString(); }
  QStringList Plan(const QString& rateID) {
    QStringList rows;
    EXPECT_TRUE(FrameManager->OpenQuery(
        "Select RateDate, Rate, RoomTypeID, RoomRate From RatePlan Where RoomRateID = ?1 Order By RateDate", {rateID}));
    TQuery* q = FrameManager->MainQuery();
    for (; !q->Eof(); q->Next())
      rows << QStringLiteral("%1=%2 %3 %4")
                  .arg(q->FieldByName("RateDate").AsString(), FloatToSQL(q->FieldByName("Rate").AsFloat()),
                       q->FieldByName("RoomTypeID").AsString(), q->FieldByName("RoomRate").AsString());
    return rows;
  }
  TTestDatabase Db{GetParam()};
};
VELMORA_ON_BOTH_ENGINES(ParameterOperations);

TEST_P(ParameterOperations, TheRatePlanWriteAddsUpdatesAndRollsBackAsAWhole) {
  Exec(u"Insert Into RoomRate(ID, RoomTypeID, Name, IsDelete) Values('{R}', '{T}', 'Rack ''A''', 0)"_s);
  const QDate monday(2030, 1, 7);
  // Monday to Wednesday, then Tuesday and Thursday: one updated, one added.
  ASSERT_TRUE(FrameManager->UpdateRatePlan(u"{R}"_s, monday, monday.addDays(2), 1, 1, 1, 1, 1, 1, 1, 80));
  ASSERT_TRUE(FrameManager->UpdateRatePlan(u"{R}"_s, monday, monday.addDays(3), 0, 0, 1, 0, 1, 0, 0, 85.555));
  const QStringList expected = {u"2030-01-07=80.00 {T} Rack 'A'"_s, u"2030-01-08=85.56 {T} Rack 'A'"_s,
                                u"2030-01-09=80.00 {T} Rack 'A'"_s, u"2030-01-10=85.56 {T} Rack 'A'"_s};
  EXPECT_EQ(Plan(u"{R}"_s), expected);
  // A day that cannot be added undoes the days already updated.
  ASSERT_TRUE(Db.FailWrites(u"fail_plan"_s, u"Insert"_s, u"RatePlan"_s));
  EXPECT_FALSE(FrameManager->UpdateRatePlan(u"{R}"_s, monday, monday.addDays(4), 1, 1, 1, 1, 1, 1, 1, -5));
  ASSERT_TRUE(Db.StopFailingWrites(u"fail_plan"_s, u"RatePlan"_s));
  EXPECT_EQ(Plan(u"{R}"_s), expected);
}

TEST_P(ParameterOperations, TheCodeCheckComparesTheCodeAsItIsTyped) {
  Exec(u"Insert Into Reservation(ID, Code, IsDelete) Values('{A}', 'Ab''1%', 0)"_s);
  Exec(u"Insert Into Reservation(ID, Code, IsDelete) Values('{B}', 'Gone', 1)"_s);
  Exec(QString::fromUtf8("Insert Into Reservation(ID, Code, IsDelete) Values('{C}', 'Ñu-1', 0)"));
  const struct {
    const char* ID;
    const char* Code;
    bool Exists;
  } cases[] = {
      {"", "Ab'1%", true},  {"", "ab'1%", true},   {"{A}", "Ab'1%", false}, {"", "Ab''1%", false},
      {"", "Ab'1_", false}, {"", "%", false},      {"", "", false},         {"", "Gone", false},
      {"", "ñu-1", true},   {"{Z}", "Ñu-1", true}, {"{C}", "Ñu-1", false},
  };
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases)
      EXPECT_EQ(FrameManager->ReservationCodeExists(QString::fromUtf8(c.ID), QString::fromUtf8(c.Code)), c.Exists ? TNameCheck::Taken : TNameCheck::Free)
          << c.ID << " " << c.Code;
}
