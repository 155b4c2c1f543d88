// Copying a hotel between databases: every table and value arrives, the target keeps
// the program's rules, rows those rules would refuse stop the copy and are named, and
// an existing target is replaced only when asked and never while a desk has it open.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/DatabaseSetup.h"
#include "data/DeskPresenceUtils.h"
#include "data/HotelCopy.h"
#include "data/IniFile.h"
#include "data/engine/MainDM.h"
#include "tests/PgTestServer.h"
#include "tests/TestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// A delivered database in a temporary folder, open, with the rows a case adds.
class CopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    ASSERT_TRUE(QDir().mkpath(Dir.path() + QStringLiteral("/source")));
    // The source lives in its own subfolder, so the target folder next to it can be checked for
    // leftovers without the source file showing up in the listing.
    ASSERT_TRUE(CreateDeliveredDatabase(SourceFile(), false, &error)) << error.toStdString();
    // Source stays open for the whole test, and every copy reads the hotel through this
    // connection.
    Source.Open(SourceFile());
    // The target folder is made here but left empty, so FolderEntries can show that a copy leaves
    // only the database file, or nothing at all when it is refused.
    ASSERT_TRUE(QDir().mkpath(TargetFolder()));
  }

  QString SourceFile() const { return Dir.path() + QStringLiteral("/source/BDB.mdb"); }
  QString TargetFolder() const { return Dir.path() + QStringLiteral("/target/"); }
  // TargetFile sits inside TargetFolder, so any side file a copy leaves beside it also shows up in
  // FolderEntries.
  QString TargetFile() const { return TargetFolder() + QStringLiteral("BDB.mdb"); }

  // A small hotel with the values a copy could spoil: quotes, other alphabets, NULLs,
  // amounts that are not whole cents in binary, a deleted night beside a live one.
  void AddHotel() {
    // N3 has the same room and night as N1 but is deleted, so the live-night rule must let it
    // pass. The 100.05 amounts, the quotes, the Greek text, the newline and tab, and the NULLs of
    // G2 all check that values survive the copy exactly.
    Source.ExecScript(QStringLiteral(
        "INSERT INTO Guest (ID, Name, Country, ExpireYear, IsDelete, InsertTime, Nationality, BirthDate, IDType, "
        "IDNumber, IDCountry, IDExpiry) VALUES "
        "('{G1}', 'O''Hara', 'Ελλάδα', 2027, 0, '2024-03-01 09:30:00', 'Greece', '1970-01-31', 'Passport', "
        "'AE 0441', 'Ελλάδα', '2031-12-31'),"
        "('{G2}', 'Müller', NULL, NULL, 1, '2024-03-02 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO DayClose (ID, CloseDate, ClosedByID, ClosedBy, ClosedTime, RoomsAvailable, RoomsSold, "
        "RoomRevenue, ServiceRevenue, Payments, ReportRows) VALUES ('{D1}', '2024-03-01', '{S}', 'Admin', "
        "'2024-03-02 01:00:00', 1, 1, 100.05, 0, 100.05, '[[\"Payments\",\"Total\",\"0\",\"0.00\",\"\"]]');"
        "INSERT INTO Room (ID, Name, RoomTypeID, IsDelete) VALUES ('{R1}', '101', '{T1}', 0);"
        "INSERT INTO Reservation (ID, Code, Status, RoomID, GuestID, GuestName, RoomTotal, Tax, Total, Paid, "
        "Balance, IsDelete, RowVersion, SpecialRequest) VALUES "
        "('{V1}', '240301001', 3, '{R1}', '{G1}', 'O''Hara', 200.1, 0.1, 200.2, 100.05, 100.15, 0, 4, 'line one\n"
        "line two\ta tab');"
        "INSERT INTO RoomOccupation (ID, RoomID, ReservationID, OccupationDate, Rate, IsDelete) VALUES "
        "('{N1}', '{R1}', '{V1}', '2024-03-01', 100.05, 0),"
        "('{N2}', '{R1}', '{V1}', '2024-03-02', 100.05, 0),"
        "('{N3}', '{R1}', '{VX}', '2024-03-01', 90, 1);"
        "INSERT INTO RatePlan (RoomRateID, RateDate, Rate, RoomTypeID) VALUES ('{RR}', '2024-03-01', 0.3, '{T1}');"
        // The reservation's history goes with it.
        "INSERT INTO ReservationHistory (ID, ReservationID, ChangeTime, StaffID, Staff, Desk, Action, Detail, "
        "ListOrder) VALUES ('{H1}', '{V1}', '2024-03-01 09:31:00', '{S1}', 'Admin', 'front (velmora)', 'Moved', "
        "'room 101 \u2192 102 from the night of 2024-03-02 (1 nights, price kept)', 1);"));
  }

  // Every row of every table of the schema as the program reads it, one line each in
  // a fixed order, to compare two databases (of either engine).
  static QString Dump(TConnection* connection) {
    // Both sides read the same CopyTables columns by name, so a column that one engine stores in a
    // different position still lines up.
    QStringList lines;
    TQuery query(connection);
    for (const TCopyTable& table : CopyTables()) {
      QStringList names;
      for (const TCopyColumn& column : table.Columns)
        names << QStringLiteral("[%1]").arg(column.Name);
      // Names are bracket-quoted, and this same statement runs on both file and server
      // connections, since Dump is called on each.
      query.SetSQL(QStringLiteral("Select %1 From [%2]").arg(names.join(QStringLiteral(", ")), table.Name));
      query.Open();
      for (query.First(); !query.Eof(); query.Next()) {
        QString line = table.Name;
        for (int c = 0; c < query.FieldCount(); ++c)
          line += QLatin1Char('|') + (query.Fields(c).IsNull() ? QStringLiteral("<null>") : query.Fields(c).AsString());
        lines << line;
      }
    }
    // The lines are sorted so that the row order each engine returns does not matter. Because each
    // line starts with its table name, the sort also keeps every table's rows together.
    lines.sort();
    return lines.join(QLatin1Char('\n'));
  }

  // The first value of the statement's result as it is stored.
  static std::string StoredText(TConnection* connection, const char* statement) {
    TQuery query(connection);
    query.SetSQL(QString::fromLatin1(statement));
    query.Open();
    // The bytes are read as stored rather than as a converted value. This shows whether a midnight
    // date-time kept its time part. Only the first field of the first row is read, so the
    // statement must return a row.
    const QByteArrayView bytes = query.Fields(0).StoredTextBytes();
    return std::string(bytes.data(), static_cast<size_t>(bytes.size()));
  }

  QStringList FolderEntries() const {
    // Hidden files are listed too, so a journal or temporary file left by a copy would make the
    // folder non-empty.
    return QDir(TargetFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  // Dir is declared before Source, so Source is destroyed first and the connection closes before
  // the temporary folder is removed.
  QTemporaryDir Dir;
  TConnection Source;
};

TEST_F(CopyTest, TheTableListCoversEveryTableOfADatabase) {
  TQuery query(&Source);
  // The desks' own bookkeeping is not the hotel's: the copy starts its change counter
  // and its failed logins afresh.
  query.SetSQL(QStringLiteral("Select name From sqlite_master Where type = 'table' "
                              "And name Not In ('ChangeCount', 'LoginFailure') Order By name"));
  query.Open();
  QStringList inFile, listed;
  for (query.First(); !query.Eof(); query.Next()) inFile << query.Fields(0).AsString();
  for (const TCopyTable& table : CopyTables()) listed << table.Name;
  // Sorting makes the comparison independent of the order CopyTables lists its tables in.
  listed.sort(Qt::CaseInsensitive);
  // Joining both lists with spaces means a failure prints each list whole, so a missing or extra
  // table can be read straight off the message.
  EXPECT_EQ(inFile.join(QLatin1Char(' ')).toStdString(), listed.join(QLatin1Char(' ')).toStdString());
}

TEST_F(CopyTest, EveryRowArrivesAsTheProgramReadsIt) {
  AddHotel();
  TCopyReport report;
  QStringList steps;
  // The lambda gathers every progress text the copy reports, so a single step can be looked up
  // afterwards.
  ASSERT_TRUE(CopyHotelToFile(&Source, TargetFile(), false, &report, [&](const QString& s) { steps << s; }))
      << report.Error.toStdString() << report.Conflicts.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(QStringList{QStringLiteral("BDB.mdb")}, FolderEntries()) << "nothing but the database is left";
  // Three rows counts the deleted night N3 as well: deleted rows are copied too, not filtered out.
  EXPECT_TRUE(steps.contains(QStringLiteral("RoomOccupation: 3 rows")));

  TConnection target;
  target.Open(TargetFile());
  EXPECT_EQ(Dump(&Source).toStdString(), Dump(&target).toStdString());
  // A midnight time must come through as "00:00:00" and not be shortened to the date alone.
  EXPECT_EQ(StoredText(&target, "Select InsertTime From Guest Where ID = '{G2}'"), "2024-03-02 00:00:00");
  EXPECT_EQ(kSchemaVersion, SchemaVersion(&target));
  // Each table's figures must agree between source and target, for example three RoomOccupation
  // rows read and three written.
  for (const TCopyFigures& figures : report.Tables) EXPECT_TRUE(figures.Matches()) << figures.Table.toStdString();

  // The copy keeps the rules: a second live claim of a night is refused there.
  EXPECT_THROW(target.ExecScript(QStringLiteral("INSERT INTO RoomOccupation (ID, RoomID, OccupationDate, IsDelete) "
                                                "VALUES ('{N9}', '{R1}', '2024-03-02', 0)")),
               EDatabaseError);
  // And its change counter moves when another desk changes the staff.
  TQuery counter(&target);
  counter.SetSQL(QStringLiteral("Select Counter From ChangeCount"));
  counter.Open();
  const int before = counter.Fields(0).AsInteger();
  target.ExecScript(QStringLiteral("UPDATE Staff SET Code = 'X'"));
  // Opening the query again re-runs it, so the value read is the one after the update.
  counter.Open();
  EXPECT_GT(counter.Fields(0).AsInteger(), before);
}

TEST_F(CopyTest, AnOlderFileGetsTheColumnsItLacked) {
  AddHotel();
  // Dropping RowVersion makes the source look like a file from before that column existed.
  Source.ExecScript(QStringLiteral("ALTER TABLE Reservation DROP COLUMN RowVersion"));
  TCopyReport report;
  ASSERT_TRUE(CopyHotelToFile(&Source, TargetFile(), false, &report)) << report.Error.toStdString();
  TConnection target;
  target.Open(TargetFile());
  TQuery query(&target);
  query.SetSQL(QStringLiteral("Select RowVersion, Total From Reservation"));
  query.Open();
  // The source row had RowVersion 4, but that column is gone, so the target's own 0 is expected.
  // The Total beside it shows the rest of the row still arrived.
  EXPECT_EQ(0, query.Fields(0).AsInteger());
  EXPECT_DOUBLE_EQ(200.2, query.Fields(1).AsFloat());
}

// Rows the target's rules refuse: the copy stops before writing anything and names
// them; rows that only look alike (a deleted night, another room) pass.
TEST_F(CopyTest, RowsTheTargetWouldRefuseAreListedAndNothingIsWritten) {
  struct TCase {
    const char* Name;
    // The indexes that enforce these rules are dropped first, so these inserts succeed in the
    // source.
    const char* Rows;  // written past the rules, as an older or hand-edited file holds them
    QStringList Expected;  // each found in one conflict line; none: the copy passes
  };
  // In the second case A2 is deleted and A3 is in another room, so nothing conflicts. In the third
  // case the % signs check that the report keeps values literally, and B3, being deleted, is not
  // counted among the 2 rows. The fourth case needs names to clash across letter case. The fifth
  // needs a NULL key reported with the row's other values.
  const TCase cases[] = {
      {"two live claims of one room-night",
       "INSERT INTO RoomOccupation (ID, RoomID, ReservationID, GuestName, OccupationDate, IsDelete) VALUES "
       "('{A1}', '{R7}', '{V1}', 'Ann', '2024-05-01', 0), ('{A2}', '{R7}', '{V2}', 'Bob', '2024-05-01', 0)",
       {u"RoomOccupation: RoomID {R7}, OccupationDate 2024-05-01 is held by 2 rows"_s, u"ID {A1} (ReservationID {V1}, GuestName Ann)"_s,
        u"ID {A2} (ReservationID {V2}, GuestName Bob)"_s}},
      {"a deleted night beside a live one",
       "INSERT INTO RoomOccupation (ID, RoomID, OccupationDate, IsDelete) VALUES "
       "('{A1}', '{R7}', '2024-05-01', 0), ('{A2}', '{R7}', '2024-05-01', 1), ('{A3}', '{R8}', '2024-05-01', 0)",
       {}},
      {"a live code held twice",
       "INSERT INTO Reservation (ID, Code, GuestName, IsDelete) VALUES ('{B1}', '24%1%2', 'Ann', 0), "
       "('{B2}', '24%1%2', 'Bob %3', 0), ('{B3}', '24%1%2', 'Cy', 1)",
       {u"Reservation: Code 24%1%2 is held by 2 rows"_s, u"ID {B1}"_s, u"ID {B2} (GuestName Bob %3"_s}},
      {"two live staff members of one name in other letter case",
       "INSERT INTO Staff (ID, Name, IsDelete) VALUES ('{S1}', 'ann', 0), ('{S2}', 'ANN', 0)",
       {u"is held by 2 rows (rule UX_Staff_LiveName)"_s, u"ID {S1}"_s, u"ID {S2}"_s}},
      {"a guest without its ID",
       "INSERT INTO Guest (ID, Name, IsDelete) VALUES (NULL, 'Nobody', 0)",
       {u"Guest: a row without its key (ID): Name Nobody"_s}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The connection is closed before its files are removed. SetUp then makes a fresh source
    // database, and the existing target folder is accepted by mkpath.
    Source.Close();
    QDir(Dir.path() + QStringLiteral("/source")).removeRecursively();
    SetUp();
    // The file's own rules are lifted, as in a file from before they existed.
    for (const char* index : {"UX_RoomOccupation_LiveNight", "UX_Reservation_LiveCode", "UX_Staff_LiveName"})
      Source.ExecScript(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index)));
    Source.ExecScript(QString::fromUtf8(c.Rows));
    TCopyReport report;
    const bool done = CopyHotelToFile(&Source, TargetFile(), false, &report);
    // The copy must succeed exactly when no conflict is expected.
    EXPECT_EQ(c.Expected.isEmpty(), done) << report.Error.toStdString();
    for (const QString& expected : c.Expected)
      EXPECT_TRUE(report.Conflicts.join(QLatin1Char('\n')).contains(expected))
          << expected.toStdString() << " not in:\n" << report.Conflicts.join(QLatin1Char('\n')).toStdString();
    if (!c.Expected.isEmpty()) {
      // A refused copy must leave the target folder empty, not a partial database.
      EXPECT_TRUE(FolderEntries().isEmpty()) << FolderEntries().join(QLatin1Char(' ')).toStdString();
    }
    // Removing the target after a passing case lets the next case copy again without the exists
    // refusal, since replace is false.
    QFile::remove(TargetFile());
  }
}

TEST_F(CopyTest, AnExistingTargetIsReplacedOnlyWhenAskedAndNotWhileADeskHasIt) {
  AddHotel();
  // The target is made beforehand, so the copy finds a database already in place.
  ASSERT_TRUE(CreateDeliveredDatabase(TargetFile(), false, nullptr));
  const auto digest = [this] {
    QFile file(TargetFile());
    file.open(QIODevice::ReadOnly);
    // An MD5 of the whole file shows that neither refused copy touched a single byte.
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5);
  };
  const QByteArray before = digest();
  TCopyReport report;
  // Without permission to replace, the copy is refused because the target exists.
  EXPECT_FALSE(CopyHotelToFile(&Source, TargetFile(), false, &report));
  EXPECT_TRUE(report.Error.contains(QStringLiteral("exists"))) << report.Error.toStdString();
  {
    // The desk's presence lasts only for this block. Once the block ends it is gone, which is why
    // the replacement after it is allowed.
    TDeskPresence desk;
    desk.Enter(TargetFile());
    // Even when replacement is asked for, a target held open at a desk is refused.
    EXPECT_FALSE(CopyHotelToFile(&Source, TargetFile(), true, &report));
    EXPECT_TRUE(report.Error.contains(QStringLiteral("open at a desk"))) << report.Error.toStdString();
  }
  EXPECT_EQ(before, digest());

  ASSERT_TRUE(CopyHotelToFile(&Source, TargetFile(), true, &report)) << report.Error.toStdString();
  TConnection target;
  target.Open(TargetFile());
  EXPECT_EQ(Dump(&Source).toStdString(), Dump(&target).toStdString());
}

// ---- on the tests' private PostgreSQL server ----

class ServerCopyTest : public CopyTest {
 protected:
  void SetUp() override {
    CopyTest::SetUp();
    QString error;
    // If creating the database fails, Info stays empty. TearDown checks for this, so it drops
    // nothing.
    Info = PgTestServer::NewDatabase(&error, true);
    ASSERT_FALSE(Info.isEmpty()) << error.toStdString();
    Server.OpenServer(Info);
  }
  void TearDown() override {
    // The connection is closed first, because PostgreSQL will not drop a database while a session
    // is connected to it.
    Server.Close();
    if (!Info.isEmpty()) PgTestServer::DropDatabase(Info);
  }
  QStringList Indexes() {
    TQuery query(&Server);
    // Index names are sorted so that two databases can be compared as a single joined string.
    query.SetSQL(QStringLiteral("Select indexname From pg_indexes Where schemaname = current_schema() Order By indexname"));
    query.Open();
    QStringList names;
    for (query.First(); !query.Eof(); query.Next()) names << query.Fields(0).AsString();
    return names;
  }

  QString Info;
  TConnection Server;
};

TEST_F(ServerCopyTest, AHotelGoesToTheServerAndBackUnchanged) {
  AddHotel();
  TCopyReport report;
  QStringList steps;
  ASSERT_TRUE(CopyHotelToServer(&Source, &Server, false, &report, [&](const QString& s) { steps << s; }))
      << report.Error.toStdString() << report.Conflicts.join(QLatin1Char('\n')).toStdString();
  // The dump of the server must match the file's dump line for line, so both engines return the
  // same text for every value.
  EXPECT_EQ(Dump(&Source).toStdString(), Dump(&Server).toStdString());
  EXPECT_EQ(kSchemaVersion, SchemaVersion(&Server));
  EXPECT_TRUE(steps.contains(QStringLiteral("Refreshing the server's statistics (ANALYZE)")));
  TQuery analyzed(&Server);
  // relname is matched in lower case, the form in which the server stores unquoted table names.
  analyzed.SetSQL(QStringLiteral("Select Count(*) From pg_stat_user_tables Where relname = 'roomoccupation' And "
                                 "last_analyze Is Not Null"));
  analyzed.Open();
  EXPECT_EQ(1, analyzed.Fields(0).AsInteger());

  // Every index of a database the program makes is there again, the rules among them.
  {
    // A database the program makes itself serves as the reference. Its index names must equal
    // those the copy built.
    const TServerDatabase fresh;
    ASSERT_FALSE(fresh.Info().isEmpty()) << fresh.Error().toStdString();
    TConnection made;
    made.OpenServer(fresh.Info());
    TQuery query(&made);
    query.SetSQL(QStringLiteral("Select indexname From pg_indexes Where schemaname = current_schema() Order By indexname"));
    query.Open();
    QStringList names;
    for (query.First(); !query.Eof(); query.Next()) names << query.Fields(0).AsString();
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), Indexes().join(QLatin1Char(' ')).toStdString());
  }
  // The same second claim on R1's night as in the file test must be refused by the server too.
  EXPECT_THROW(Server.ExecScript(QStringLiteral("Insert Into RoomOccupation (ID, RoomID, OccupationDate, IsDelete) "
                                                "Values ('{N9}', '{R1}', '2024-03-02', 0)")),
               EDatabaseError);

  // And back into a file: a backup of the server any desk can open.
  ASSERT_TRUE(CopyHotelToFile(&Server, TargetFile(), false, &report)) << report.Error.toStdString();
  TConnection file;
  file.Open(TargetFile());
  // The comparison is against the original source, so the round trip file, then server, then file
  // loses nothing.
  EXPECT_EQ(Dump(&Source).toStdString(), Dump(&file).toStdString());
  // A date-time of midnight stays as it was written, on the server and back.
  EXPECT_EQ(StoredText(&Server, "Select InsertTime From Guest Where ID = '{G2}'"), "2024-03-02 00:00:00");
  EXPECT_EQ(StoredText(&file, "Select InsertTime From Guest Where ID = '{G2}'"), "2024-03-02 00:00:00");
}

TEST_F(ServerCopyTest, AServerHotelIsReplacedOnlyWhenAsked) {
  AddHotel();
  TCopyReport report;
  ASSERT_TRUE(CopyHotelToServer(&Source, &Server, false, &report)) << report.Error.toStdString();
  // This dump is kept to show that a refused second copy leaves the server exactly as it was.
  const QString first = Dump(&Server);
  // The source now differs from the server by a renamed guest and an empty RatePlan, so a
  // replacement can be seen to take effect.
  Source.ExecScript(QStringLiteral("UPDATE Guest SET Name = 'Renamed'; DELETE FROM RatePlan"));
  // Without permission to replace, a server that already holds a hotel is refused.
  EXPECT_FALSE(CopyHotelToServer(&Source, &Server, false, &report));
  EXPECT_TRUE(report.Error.contains(QStringLiteral("holds a hotel already"))) << report.Error.toStdString();
  EXPECT_EQ(first.toStdString(), Dump(&Server).toStdString());

  ASSERT_TRUE(CopyHotelToServer(&Source, &Server, true, &report)) << report.Error.toStdString();
  EXPECT_EQ(Dump(&Source).toStdString(), Dump(&Server).toStdString());

  TConnection again;
  again.OpenServer(Info);
  // again is a second connection to the very same database. Copying onto it is refused even with
  // replacement asked for, as it would empty the source it reads.
  EXPECT_FALSE(CopyHotelToServer(&Server, &again, true, &report));
  EXPECT_TRUE(report.Error.contains(QStringLiteral("same database"))) << report.Error.toStdString();
}

// Values an old file holds that the server's typed columns refuse: each is named, and
// the empty database stays empty.
TEST_F(ServerCopyTest, ValuesTheServerRefusesAreNamedAndNothingIsStored) {
  AddHotel();
  // Each of these values fits the file but not the server: text and a fraction in whole-number
  // columns, text in a number column, and 9999999999 in Gender.
  Source.ExecScript(QStringLiteral(
      "INSERT INTO Reservation (ID, Code, Status, Total, IsDelete) VALUES ('{V8}', 'X8', 'New', 10, 0), "
      "('{V9}', 'X9', 3, 'ten', 0), ('{VA}', 'XA', 2.5, 10, 0);"
      "INSERT INTO Guest (ID, Name, Gender, IsDelete) VALUES ('{GZ}', 'Zed', 9999999999, 0)"));
  TCopyReport report;
  EXPECT_FALSE(CopyHotelToServer(&Source, &Server, false, &report));
  const QString said = report.Conflicts.join(QLatin1Char('\n'));
  for (const char* expected : {"Reservation: ID {V8}: Status holds \"New\", not a whole number",
                               "Reservation: ID {V9}: Total holds \"ten\", not a number",
                               "Reservation: ID {VA}: Status holds \"2.5\", not a whole number",
                               "Guest: ID {GZ}: Gender holds \"9999999999\", not a whole number"})
    EXPECT_TRUE(said.contains(QString::fromUtf8(expected))) << expected << " not in:\n" << said.toStdString();
  // No program tables exist afterwards, so the refusal came before anything was created on the
  // server.
  EXPECT_FALSE(HasProgramTables(&Server));
}

// A replacement refused half-way (the server emptied the tables before the refused
// row came) leaves the hotel the server held.
TEST_F(ServerCopyTest, ARefusedReplacementKeepsTheHotelTheServerHeld) {
  AddHotel();
  TCopyReport report;
  ASSERT_TRUE(CopyHotelToServer(&Source, &Server, false, &report)) << report.Error.toStdString();
  const QString held = Dump(&Server);
  Source.ExecScript(QStringLiteral("INSERT INTO ReservationPayment (ID, ReservationID, Total, ListOrder, IsDelete) "
                                   "VALUES ('{P1}', '{V1}', 10, 'first', 0)"));
  EXPECT_FALSE(CopyHotelToServer(&Source, &Server, true, &report));
  EXPECT_TRUE(report.Conflicts.join(QLatin1Char('\n')).contains(QStringLiteral("ID {P1}: ListOrder holds \"first\"")))
      << report.Conflicts.join(QLatin1Char('\n')).toStdString();
  // The server must still hold the dump taken after the first copy, including its schema version.
  EXPECT_EQ(held.toStdString(), Dump(&Server).toStdString());
  EXPECT_EQ(kSchemaVersion, SchemaVersion(&Server));
}

TEST(CopyEnd, ServersAndDataFolders) {
  QTemporaryDir dir;
  const QString named = dir.path() + QStringLiteral("/named");
  const QString server = dir.path() + QStringLiteral("/server");
  QDir().mkpath(named);
  QDir().mkpath(server);
  // The named folder's Config.ini names its database file Hotel.mdb.
  IniWriteString(named + QStringLiteral("/Config.ini"), QStringLiteral("Config"), QStringLiteral("DBName"),
                 QStringLiteral("Hotel.mdb"));
  // The server folder's Config.ini selects the postgres engine and gives its connection text.
  IniWriteValues(server + QStringLiteral("/Config.ini"), QStringLiteral("Database"),
                 {{QStringLiteral("Engine"), QStringLiteral("postgres")},
                  {QStringLiteral("Connection"), QStringLiteral("service=velmora")}});
  struct TCase {
    QString Argument;
    bool Server;
    QString Expected;  // the connection text, or the database file
  };
  // URIs and key=value strings pass through unchanged as server connections. A folder with no
  // Config.ini, even one that does not exist, gets BDB.mdb inside it. A folder whose Config.ini
  // gives DBName points to that file. A folder whose config names postgres turns into its
  // connection. A path to a file, even Config.ini itself, is taken as the database file.
  const TCase cases[] = {
      {QStringLiteral("postgres://desk@db.hotel/velmora"), true, QStringLiteral("postgres://desk@db.hotel/velmora")},
      {QStringLiteral("postgresql:///velmora"), true, QStringLiteral("postgresql:///velmora")},
      {QStringLiteral("service=velmora"), true, QStringLiteral("service=velmora")},
      {QStringLiteral("host=/tmp dbname=velmora"), true, QStringLiteral("host=/tmp dbname=velmora")},
      {dir.path() + QStringLiteral("/none"), false, dir.path() + QStringLiteral("/none/BDB.mdb")},
      {named + QLatin1Char('/'), false, named + QStringLiteral("/Hotel.mdb")},
      {server, true, QStringLiteral("service=velmora")},
      {named + QStringLiteral("/Config.ini"), false, named + QStringLiteral("/Config.ini")},
  };
  for (const TCase& c : cases) {
    const TCopyEnd end = CopyEndFromArgument(c.Argument);
    EXPECT_EQ(c.Server, end.Server) << c.Argument.toStdString();
    // Describe returns the connection text for a server end and the file path for a file end.
    EXPECT_EQ(c.Expected.toStdString(), end.Describe().toStdString()) << c.Argument.toStdString();
  }
}

}  // namespace
