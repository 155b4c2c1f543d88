// A hotel on a PostgreSQL server: choosing the engine in Config.ini, the server's
// schema against the embedded one, failures a server adds (a refused login, a server
// out of reach, a connection lost mid-change) and the transaction checks.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <functional>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "data/DatabaseSetup.h"
#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/IniFile.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "data/engine/ServerEngine.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "tests/PgTestServer.h"
#include "tests/TestSupport.h"
#include "tests/TestDatabase.h"

using namespace Qt::StringLiterals;

namespace {

QStringList Rows(TConnection* connection, const QString& statement) {
  TQuery query(connection);
  query.SetSQL(statement);
  query.Open();
  QStringList rows;
  for (query.First(); !query.Eof(); query.Next()) {
    QStringList cells;
    for (int c = 0; c < query.FieldCount(); ++c) cells << query.Fields(c).AsString();
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// Ends the server side of a connection, as a restarted server or a broken network does.
void BreakConnection(TConnection* connection) {
  const int pid = PQbackendPID(connection->ServerHandle());
  const QString info = connection->FileName();
  PGconn* admin = PQconnectdb(info.toUtf8().constData());
  ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
  PGresult* result = PQexec(admin, QStringLiteral("Select pg_terminate_backend(%1)").arg(pid).toUtf8().constData());
  EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(admin);
}

}  // namespace

// Config.ini's [Database] chooses the engine; a wrong choice is said, not guessed.
TEST(ServerConfig, TheEngineComesFromConfigIni) {
  QTemporaryDir dir;
  SetDataFolderOverride(dir.path() + QStringLiteral("/"));
  EXPECT_EQ(ReadDatabaseEngine(), u"sqlite"_s);  // absent: the embedded file, as always
  EXPECT_EQ(DatabaseLocation(), DatabaseFileName());
  const struct { const char* engine; const char* connection; const char* read; const char* location; } cases[] = {
      {"postgres", "host=/run/pg dbname=hotel", "postgres", "host=/run/pg dbname=hotel"},
      {"PostgreSQL", "postgres://desk@server/hotel", "postgres", "postgres://desk@server/hotel"},
      {"postgres", "hotel", "postgres", "service=hotel"},
      {"SQLite", "", "sqlite", nullptr},
  };
  for (const auto& c : cases) {
    IniWriteString(ConfigFileName(), QStringLiteral("Database"), QStringLiteral("Engine"), QString::fromLatin1(c.engine));
    IniWriteString(ConfigFileName(), QStringLiteral("Database"), QStringLiteral("Connection"),
                   QString::fromLatin1(c.connection));
    EXPECT_EQ(ReadDatabaseEngine(), QString::fromLatin1(c.read)) << c.engine;
    EXPECT_EQ(DatabaseLocation(), c.location ? QString::fromLatin1(c.location) : DatabaseFileName()) << c.engine;
  }
  TMainDataModule module;
  IniWriteString(ConfigFileName(), QStringLiteral("Database"), QStringLiteral("Engine"), QStringLiteral("oracle"));
  EXPECT_FALSE(module.ConnectDatabase());
  EXPECT_TRUE(module.LastError().contains(u"Engine=oracle"_s)) << module.LastError().toStdString();
  IniWriteString(ConfigFileName(), QStringLiteral("Database"), QStringLiteral("Engine"), QStringLiteral("postgres"));
  IniWriteString(ConfigFileName(), QStringLiteral("Database"), QStringLiteral("Connection"), QString());
  EXPECT_FALSE(module.ConnectDatabase());
  EXPECT_TRUE(module.LastError().contains(u"Connection"_s)) << module.LastError().toStdString();
  // The password stays out of the shared Config.ini, however it is written.
  for (const char* connection : {"host=db dbname=hotel password=secret", "host=db PASSWORD = secret dbname=hotel",
                                 "postgres://desk:secret@db/hotel", "postgresql://db/hotel?password=secret"}) {
    IniWriteString(ConfigFileName(), QStringLiteral("Database"), QStringLiteral("Connection"),
                   QString::fromLatin1(connection));
    EXPECT_FALSE(module.ConnectDatabase()) << connection;
    EXPECT_TRUE(module.LastError().contains(u".pgpass"_s)) << connection;
  }
  for (const char* connection : {"host=db dbname=hotel passfile=/etc/velmora/pgpass", "postgres://desk@db/hotel"}) {
    IniWriteString(ConfigFileName(), QStringLiteral("Database"), QStringLiteral("Connection"),
                   QString::fromLatin1(connection));
    EXPECT_EQ(DatabaseConfigError(), u""_s) << connection;
  }
  SetDataFolderOverride(QString());
}

// The server's tables hold the same columns as the embedded file's, and a new
// database the same delivered rows: a column added to one script only shows here.
TEST(ServerSchema, MatchesTheEmbeddedSchemaAndDeliveredRows) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/BDB.mdb");
  QString error;
  ASSERT_TRUE(CreateDeliveredDatabase(file, false, &error)) << error.toStdString();
  const TServerDatabase database;
  const QString server = database.Info();
  ASSERT_FALSE(server.isEmpty()) << database.Error().toStdString();
  TConnection embedded, shared;
  embedded.Open(file);
  shared.OpenServer(server);

  QSet<QString> fileColumns, serverColumns;
  QStringList tables;
  for (const QString& table :
       Rows(&embedded, QStringLiteral("Select name From sqlite_master Where type = 'table' Order By name"))) {
    tables << table;
    for (const QString& row : Rows(&embedded, QStringLiteral("PRAGMA table_info([%1])").arg(table)))
      fileColumns.insert(table.toLower() + QLatin1Char('.') + row.section(QLatin1Char('|'), 1, 1).toLower());
  }
  for (const QString& row : Rows(&shared, QStringLiteral(
                                              "Select table_name, column_name From information_schema.columns "
                                              "Where table_schema = current_schema() And table_name <> 'vm_meta' And column_name <> 'vm_row'")))
    serverColumns.insert(row.section(QLatin1Char('|'), 0, 0) + QLatin1Char('.') + row.section(QLatin1Char('|'), 1, 1));
  EXPECT_EQ(serverColumns, fileColumns);

  for (const QString& table : tables) {
    // The server alone counts the stored changes a list's mark reads (the file's
    // engine keeps its own count).
    const QString count = QStringLiteral("Select Count(*) From [%1]%2")
                              .arg(table, table == QLatin1String("ChangeCount") ? QStringLiteral(" Where Area <> 'Data'")
                                                                                : QString());
    EXPECT_EQ(Rows(&shared, count), Rows(&embedded, count)) << table.toStdString();
  }
  EXPECT_EQ(SchemaVersion(&shared), kSchemaVersion);
  EXPECT_TRUE(HasProgramTables(&shared));
  // initdb fills an empty database only.
  EXPECT_THROW(CreateServerSchema(&shared), EDatabaseError);
  shared.Close();
}

// A server database of an older layout is brought up to date when a desk opens it,
// as a file is: the indexes added since are made, and the version follows.
TEST(ServerSchema, AnOlderServerDatabaseGetsTheIndexesAddedSince) {
  const TServerDatabase database;
  const QString server = database.Info();
  ASSERT_FALSE(server.isEmpty()) << database.Error().toStdString();
  const QString guestIndex = QStringLiteral("Select Count(*) From pg_indexes Where indexname = 'ix_guest_report'");
  {
    TConnection shared;
    shared.OpenServer(server);
    ASSERT_EQ(Rows(&shared, guestIndex), QStringList{u"1"_s});
    shared.Server()->Exec(QStringLiteral("DROP INDEX ix_guest_report; DROP TABLE LoginFailure; "
                                         "DROP INDEX ix_reservationservice_sums; DROP TRIGGER tr_guest_data ON Guest; "
                                         "DELETE FROM ChangeCount WHERE Area = 'Data'; "
                                         "DELETE FROM SysCaption WHERE CaptionName = 'LoginWait'; "
                                         "DELETE FROM SysConfig WHERE Section = 'Layout'; "
                                         "UPDATE vm_meta SET Value = 4 WHERE Name = 'SchemaVersion'"));
    ASSERT_EQ(SchemaVersion(&shared), 4);
  }
  {
    TMainDataModule module;
    ASSERT_TRUE(module.ConnectDatabase(server)) << module.LastError().toStdString();
    EXPECT_EQ(SchemaVersion(&module.MainConnection), kSchemaVersion);
    EXPECT_EQ(Rows(&module.MainConnection, guestIndex), QStringList{u"1"_s});
    // The service report's index and the count of stored changes a list's mark reads.
    EXPECT_EQ(Rows(&module.MainConnection,
                   QStringLiteral("Select Count(*) From pg_indexes Where indexname = 'ix_reservationservice_sums'")),
              QStringList{u"1"_s});
    EXPECT_EQ(Rows(&module.MainConnection,
                   QStringLiteral("Select Count(*) From pg_trigger Where tgname = 'tr_guest_data'")),
              QStringList{u"1"_s});
    const QString counter = QStringLiteral("Select Counter From ChangeCount Where Area = 'Data'");
    const QStringList before = Rows(&module.MainConnection, counter);
    ASSERT_EQ(before.size(), 1);
    module.MainConnection.ExecScript(QStringLiteral("Update Guest Set Name = Name Where 1 = 0"));
    EXPECT_NE(Rows(&module.MainConnection, counter), before);
    // The failed logins kept since layout 6, with their captions.
    EXPECT_EQ(Rows(&module.MainConnection, QStringLiteral("Select Count(*) From LoginFailure")), QStringList{u"0"_s});
    EXPECT_EQ(Rows(&module.MainConnection,
                   QStringLiteral("Select Count(*) From SysCaption Where CaptionName = 'LoginWait'")),
              QStringList{u"1"_s});
  }
  {
    // Older than any server database was made: left alone, and the desk still opens.
    TConnection shared;
    shared.OpenServer(server);
    shared.Server()->Exec(QStringLiteral("UPDATE vm_meta SET Value = 3 WHERE Name = 'SchemaVersion'"));
    EXPECT_THROW(UpgradeDatabase(&shared), EDatabaseError);
    EXPECT_EQ(SchemaVersion(&shared), 3);
  }
}

// The failures a server adds, each with a cause that says what to do.
TEST(ServerFailures, ALoginRefusedOrAServerOutOfReachIsSaid) {
  QString error;
  ASSERT_TRUE(PgTestServer::Ensure(&error)) << error.toStdString();
  const struct { QString info; int code; } cases[] = {
      {PgTestServer::ConnectionInfo(QStringLiteral("no_such_hotel")), kServerNoDatabase},
      {PgTestServer::ConnectionInfo(QStringLiteral("postgres")).replace(QStringLiteral("user=velmora"),
                                                                        QStringLiteral("user=nobody")),
       kServerLoginRefused},
      {QStringLiteral("host=/nonexistent/folder port=5432 dbname=hotel connect_timeout=2"), kServerUnreachable},
  };
  for (const auto& c : cases) {
    TConnection connection;
    EXPECT_THROW(connection.OpenServer(c.info), EDatabaseError) << c.info.toStdString();
    EXPECT_EQ(connection.LastFailureCode(), c.code) << c.info.toStdString();
    EXPECT_FALSE(connection.Connected());
    EXPECT_FALSE(DatabaseFailureCause(c.code, 0).isEmpty());
  }
  EXPECT_NE(DatabaseFailureCause(kServerLoginRefused, 0), DatabaseFailureCause(kServerUnreachable, 0));
}

// A connection lost in the middle of a save stores nothing of it and says so; the next
// action connects again and works.
TEST(ServerFailures, ALostConnectionStoresNothingAndTheNextActionConnectsAgain) {
  TTestDatabase db(TTestEngine::Postgres);
  TFrameManager* fm = db.Manager();
  ASSERT_EQ(fm->Login(u"Admin"_s, u""_s), u"Admin"_s);
  TConnection& connection = db.DataModule()->MainConnection;

  TReservation r;
  r.SetCode(QStringLiteral("LOST1"));
  r.SetStatus(rsConfirmed);
  TRoomOccupationList nights;
  auto* night = new TRoomOccupation;
  night->SetRoomID(QStringLiteral("{R1}"));
  night->SetOccupationDate(QStringLiteral("2027-07-01"));
  nights.Add(night);
  TReservationPaymentList payments;
  TReservationServiceList services;
  {
    // Lost while the change is under way: its statements are gone with the server's
    // side of the connection, and the commit must not be taken for a success.
    TTransaction transaction(&connection);
    ASSERT_TRUE(fm->ExecQuery(u"Insert Into BillNo(ID, BillSN, BillName) Values('{B}', 7, 'Lost')"_s));
    BreakConnection(&connection);
    EXPECT_FALSE(fm->ExecQuery(u"Insert Into BillNo(ID, BillSN, BillName) Values('{C}', 8, 'Lost2')"_s));
    EXPECT_THROW(transaction.Commit(), EDatabaseError);
    EXPECT_EQ(connection.LastFailureCode(), kServerLost);
    EXPECT_TRUE(DatabaseFailureCause(connection.LastFailureCode(), 0).contains(u"lost"_s));
  }
  // The next action connects again; nothing of the lost change is there.
  EXPECT_TRUE(fm->SaveReservation(&r, &nights, &payments, &services));
  EXPECT_EQ(Rows(&connection, QStringLiteral("Select BillName From BillNo Where BillName Like 'Lost%'")), QStringList());
  EXPECT_EQ(Rows(&connection, QStringLiteral("Select Code From Reservation")), QStringList{u"LOST1"_s});

  // Lost between two actions: the save fails whole and says why, the next one works.
  BreakConnection(&connection);
  TReservation other;
  other.SetCode(QStringLiteral("LOST2"));
  TRoomOccupationList none;
  TStoreRefusal refusal;
  const TResult saved = fm->SaveReservation(&other, &none, &payments, &services, &refusal);
  if (!saved) {
    EXPECT_EQ(refusal.Kind, TStoreRefusal::Failed);
    EXPECT_TRUE(saved.IsFailed());
    EXPECT_FALSE(saved.Why().isEmpty());
    EXPECT_EQ(connection.LastFailureCode(), kServerLost);
  }
  EXPECT_TRUE(fm->SaveReservation(&other, &none, &payments, &services));
  EXPECT_EQ(Rows(&connection, QStringLiteral("Select Code From Reservation Order By Code")),
            (QStringList{u"LOST1"_s, u"LOST2"_s}));
}

// A transaction one of whose statements failed is never reported committed (the
// server would answer its COMMIT with a rollback and no error).
TEST(ServerTransactions, ACommitAfterAFailedStatementFailsAndStoresNothing) {
  TTestDatabase db(TTestEngine::Postgres);
  TConnection& connection = db.DataModule()->MainConnection;
  TQuery query(&connection);
  try {
    TTransaction transaction(&connection);
    query.SetSQL(u"Insert Into BillNo(ID, BillSN, BillName) Values('{B1}', 1, 'Kept?')"_s);
    query.ExecSQL();
    query.SetSQL(u"Insert Into NoSuchTable(ID) Values('x')"_s);
    EXPECT_THROW(query.ExecSQL(), EDatabaseError);  // caught, as a careless caller might
    transaction.Commit();
    FAIL() << "the commit of a failed transaction was taken for a success";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"not stored"_s)) << e.what();
  }
  EXPECT_EQ(Rows(&connection, QStringLiteral("Select BillName From BillNo Where ID = '{B1}'")), QStringList());
  // The connection is usable for the next change.
  TTransaction next(&connection);
  query.SetSQL(u"Insert Into BillNo(ID, BillSN, BillName) Values('{B2}', 1, 'Next')"_s);
  query.ExecSQL();
  next.Commit();
  EXPECT_EQ(Rows(&connection, QStringLiteral("Select BillName From BillNo Where ID = '{B2}'")), QStringList{u"Next"_s});
}

// Statements are kept prepared on the server per connection; what the program reads
// through them is what it reads without, across a lost connection, a change given up
// and a table that changed its columns.
TEST(ServerStatements, KeptPreparedTheyReadTheSameAcrossReconnectsAndChanges) {
  TTestDatabase db(TTestEngine::Postgres);
  TFrameManager* fm = db.Manager();
  ASSERT_EQ(fm->Login(u"Admin"_s, u""_s), u"Admin"_s);
  TConnection& connection = db.DataModule()->MainConnection;
  TServerSession* server = connection.Server();
  ASSERT_TRUE(fm->ExecQuery(u"Insert Into BillNo(ID, BillSN, BillName) Values('{B1}', 7, 'Kept')"_s));
  const QString read = QStringLiteral("Select BillSN, BillName From BillNo Where BillName = 'Kept'");
  const QStringList expected{u"7|Kept"_s};
  EXPECT_EQ(Rows(&connection, read), expected);
  const int kept = server->PreparedCount();
  EXPECT_GT(kept, 0);
  // The same statement with other values is the one kept.
  EXPECT_EQ(Rows(&connection, QStringLiteral("Select BillSN, BillName From BillNo Where BillName = 'None'")),
            QStringList());
  EXPECT_EQ(server->PreparedCount(), kept);

  struct TCase {
    const char* Name;
    std::function<void()> Before;
  };
  const TCase cases[] = {
      {"the server's side of the connection ended", [&] { BreakConnection(&connection); }},
      {"prepared inside a change that was given up",
       [&] {
         TTransaction dropped(&connection);
         EXPECT_EQ(Rows(&connection, QStringLiteral("Select BillSN, BillName From BillNo Where ID = '{B1}'")),
                   expected);
       }},
      {"the server forgot what was prepared", [&] { connection.ExecScript(QStringLiteral("DEALLOCATE ALL")); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Before();
    EXPECT_EQ(Rows(&connection, read), expected);
    EXPECT_EQ(Rows(&connection, QStringLiteral("Select BillSN, BillName From BillNo Where ID = '{B1}'")), expected);
    EXPECT_TRUE(fm->ExecQuery(u"Update BillNo Set BillSN = BillSN Where ID = '{B1}'"_s));
    EXPECT_GT(server->PreparedCount(), 0);
  }
  // A column added since a statement was prepared comes back with "Select *".
  TConnection second;
  second.OpenServer(db.Location());
  const QString all = QStringLiteral("Select * From BillNo Where ID = '{B1}'");
  const QStringList before = Rows(&second, all);
  ASSERT_EQ(before.size(), 1);
  {
    TConnection other;
    other.OpenServer(db.Location());
    other.Server()->Exec(QStringLiteral("ALTER TABLE BillNo ADD COLUMN Extra integer DEFAULT 5"));
  }
  const QStringList after = Rows(&second, all);
  ASSERT_EQ(after.size(), 1);
  EXPECT_EQ(after.first(), before.first() + QStringLiteral("|5"));
}
