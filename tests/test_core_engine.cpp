// The engine layer: the statement dialect, reading results, and opening failures.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/MainDM.h"
#include "data/SQLDialect.h"
#include "data/SQLUtils.h"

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
  for (const auto& c : cases) EXPECT_EQ(RewriteStatement(c.in), c.out) << c.in;
}

TEST(Dialect, TextComparisonIgnoresCaseForAccentedLetters) {
  EXPECT_EQ(CompareTextNoCase(QString::fromUtf8("Muñoz"), QString::fromUtf8("MUÑOZ")), 0);
  EXPECT_NE(CompareTextNoCase(QString::fromUtf8("Munoz"), QString::fromUtf8("Muñoz")), 0);
  EXPECT_LT(CompareTextNoCase("abc", "ABD"), 0);
}

class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    file = dir.path() + "/t.db";
    connection.Open(file, true);
    connection.ExecScript(
        "Create Table Guest(ID TEXT COLLATE JETTEXT PRIMARY KEY, Name TEXT COLLATE JETTEXT, "
        "Total DOUBLE, Visits INTEGER, BuildTime DATETEXT, IsDelete INTEGER NOT NULL DEFAULT 0);"
        "Create Table [Right](ID INTEGER PRIMARY KEY, Name TEXT);");
    Exec("Insert Into Guest(ID, Name, Total, Visits, BuildTime, IsDelete) Values('1', 'O''Hara', 85.50, 2, '2009-05-01', 0)");
    Exec("Insert Into Guest(ID, Name, Total, Visits, BuildTime, IsDelete) Values('2', 'Muñoz', 10, 1, '2009-05-31 18:00:00', 0)");
    Exec("Insert Into Guest(ID, Name, Total, Visits, BuildTime, IsDelete) Values('3', 'Smith', 1.25, 0, '2009-06-01 00:00:00', 0)");
    Exec("Insert Into Guest(ID, Name, Total, Visits, BuildTime, IsDelete) Values('4', 'Late', 4, 0, '2009-04-30 23:59:59', 0)");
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
  QTemporaryDir dir;
  QString file;
  TConnection connection;
  TQuery query{&connection};
};

TEST_F(Engine, EndOfDayRangeIncludesTheWholeLastDay) {
  EXPECT_EQ(Column("Select ID From Guest Where BuildTime Between #2009-05-01# And #2009-05-31 23.59.59# Order By ID", "ID"),
            (QStringList{"1", "2"}));
  EXPECT_EQ(Column("Select ID From Guest Where BuildTime >= #2009-05-01# And BuildTime < #2009-06-01# Order By ID", "ID"),
            (QStringList{"1", "2"}));
}

TEST_F(Engine, MidnightDateTimeReadsBackAsDate) {
  EXPECT_EQ(Column("Select BuildTime From Guest Where ID = '3'", "BuildTime"), QStringList{"2009-06-01"});
  EXPECT_EQ(Column("Select BuildTime From Guest Where ID = '2'", "buildtime"), QStringList{"2009-05-31 18:00:00"});
  query.SetSQL("Select BuildTime From Guest Where ID = '2'");
  query.Open();
  EXPECT_EQ(query.FieldByName("BuildTime").AsDateTime(), QDateTime(QDate(2009, 5, 31), QTime(18, 0)));
}

TEST_F(Engine, NowStoresTheCurrentDateTime) {
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  Exec("Update Guest Set BuildTime = Now Where ID = '1'");
  query.SetSQL("Select BuildTime From Guest Where ID = '1'");
  query.Open();
  const QDateTime stored = query.FieldByName("BuildTime").AsDateTime();
  EXPECT_GE(stored, before.addSecs(-1));
  EXPECT_LE(stored, QDateTime::currentDateTime().addSecs(1));
}

TEST_F(Engine, FormatGroupsByDayAndMonth) {
  query.SetSQL("Select Format(BuildTime, 'yyyy-mm') As BuildMonth, Count(ID) As SumQty, Sum(Total) As SumTotal "
               "From Guest Where IsDelete = 0 Group By Format(BuildTime, 'yyyy-mm') Order By 1");
  query.Open();
  ASSERT_EQ(query.RecordCount(), 3);
  query.Next();
  EXPECT_EQ(query.FieldByName("BuildMonth").AsString(), "2009-05");
  EXPECT_EQ(query.FieldByName("SumQty").AsInteger(), 2);
  EXPECT_DOUBLE_EQ(query.FieldByName("SumTotal").AsFloat(), 95.5);
  EXPECT_EQ(Column("Select Format(BuildTime, 'yyyy-mm-dd') As D From Guest Where ID = '2'", "D"), QStringList{"2009-05-31"});
}

TEST_F(Engine, TextEqualityAndLikeIgnoreCaseIncludingAccents) {
  EXPECT_EQ(Column("Select ID From Guest Where Name = 'MUÑOZ'", "ID"), QStringList{"2"});
  EXPECT_EQ(Column("Select ID From Guest Where Name Like '%ñoz%'", "ID"), QStringList{"2"});
  EXPECT_EQ(Column("Select ID From Guest Where Name Like '%ÑO%'", "ID"), QStringList{"2"});
  EXPECT_EQ(Column("Select ID From Guest Where Name Like '%o''h%'", "ID"), QStringList{"1"});
  EXPECT_EQ(Column("Select ID From Guest Where Name Like 'S_ith'", "ID"), QStringList{"3"});
  EXPECT_TRUE(Column("Select ID From Guest Where Name = 'Munoz'", "ID").isEmpty());
}

TEST_F(Engine, ApostrophesRoundTrip) {
  EXPECT_EQ(Column("Select Name From Guest Where Name = " + QuotedStr("O'Hara"), "Name"), QStringList{"O'Hara"});
}

TEST_F(Engine, ValuesReadAsTheProgramReadsThem) {
  query.SetSQL("Select * From Guest Where ID = '1'");
  query.Open();
  ASSERT_EQ(query.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(query.FieldByName("Total").AsFloat(), 85.5);
  EXPECT_EQ(query.FieldByName("Total").AsString(), "85.5");
  EXPECT_EQ(query.FieldByName("Visits").AsInteger(), 2);
  EXPECT_EQ(query.FieldByName("Name").AsInteger(), 0);
  query.SetSQL("Select Null As N, Sum(Total) As S From Guest Where ID = 'none'");
  query.Open();
  EXPECT_EQ(query.FieldByName("N").AsString(), "");
  EXPECT_EQ(query.FieldByName("N").AsInteger(), 0);
  EXPECT_DOUBLE_EQ(query.FieldByName("S").AsFloat(), 0.0);
}

TEST_F(Engine, BracketedReservedNames) {
  Exec("Insert Into [Right](ID, Name) Values(1, 'View')");
  EXPECT_EQ(Column("Select [Right].Name From [Right] Where ID = 1", "Name"), QStringList{"View"});
}

TEST_F(Engine, ErrorsRaiseAndLeaveTheQueryClosed) {
  query.SetSQL("Select * From NoSuchTable");
  EXPECT_THROW(query.Open(), EDatabaseError);
  EXPECT_FALSE(query.Active());
  EXPECT_THROW(query.RecordCount(), EDatabaseError);
  EXPECT_THROW(query.First(), EDatabaseError);
  query.SetSQL("Select ID From Guest");
  query.Open();
  EXPECT_THROW(query.FieldByName("Nope"), EDatabaseError);
  query.SetSQL("Insert Into Guest(ID) Values('1')");  // duplicate key
  EXPECT_THROW(query.ExecSQL(), EDatabaseError);
}

TEST(EngineOpen, MissingOrForeignFilesFailCleanly) {
  QTemporaryDir dir;
  TMainDataModule module;
  EXPECT_FALSE(module.ConnectDatabase(dir.path() + "/missing.mdb"));
  EXPECT_FALSE(QFile::exists(dir.path() + "/missing.mdb"));  // nothing is created
  QFile junk(dir.path() + "/junk.mdb");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  EXPECT_FALSE(module.ConnectDatabase(junk.fileName()));
  EXPECT_FALSE(module.LastError().isEmpty());
  module.MainQuery()->SetSQL("Select 1");
  EXPECT_THROW(module.MainQuery()->Open(), EDatabaseError);
}

TEST_F(Engine, BackupNeverOverwritesAndCopiesWhileOpen) {
  const QString existing = dir.path() + "/existing.bak";
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
  }
  EXPECT_THROW(connection.BackupTo(existing), EDatabaseError);
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("keep me"));

  const QString copy = dir.path() + "/copy.bak";
  connection.BackupTo(copy);
  TConnection other;
  other.Open(copy);
  TQuery q(&other);
  q.SetSQL("Select Count(*) As N From Guest");
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 4);
}

TEST_F(Engine, TransactionsCommitOrRollBackAsAWhole) {
  auto count = [&] {
    query.SetSQL("Select Count(*) As N From Guest");
    query.Open();
    return query.FieldByName("N").AsInteger();
  };
  {
    TTransaction transaction(&connection);
    Exec("Insert Into Guest(ID, Name, IsDelete) Values('5', 'Kept', 0)");
    transaction.Commit();
  }
  EXPECT_EQ(count(), 5);
  try {
    TTransaction transaction(&connection);
    Exec("Insert Into Guest(ID, Name, IsDelete) Values('6', 'Lost', 0)");
    Exec("Insert Into Guest(ID, Name, IsDelete) Values('6', 'Duplicate', 0)");  // raises
    transaction.Commit();
    FAIL() << "the duplicate key was accepted";
  } catch (const EDatabaseError&) {
  }
  EXPECT_EQ(count(), 5);  // the first insert went with the failed one
  TTransaction again(&connection);  // and the connection is usable for the next one
  again.Commit();
}
