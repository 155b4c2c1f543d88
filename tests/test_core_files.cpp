// Writes that fail: files written whole or not at all on a full or read-only disk, the
// cause a failed change reports, the wait for another program's lock, and what a
// killed backup leaves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "data/DatabaseCheck.h"
#include "data/DatabaseSetup.h"
#include "data/DeskPresenceUtils.h"
#include "data/HotelBackup.h"
#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/IniFile.h"
#include "data/engine/MainDM.h"
#include "data/SafeFileUtils.h"
#include "model/LookupDSClasses.h"
#include "tests/SmallDisk.h"
#include "tests/TestDatabase.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteText(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

// ---------------------------------------------------------------- files

// Every way the program writes a file, on a full disk and on a read-only one: the
// write says so and why, the file that was there keeps its bytes, and no temporary
// file is left. A small file on a full disk used to come out empty and "written".
TEST(WholeFiles, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  const QString config =
      u"[Config]\nLastUserName=Maria\nDBName=BDB20260101.mdb\nPeriodType=1\n[GuestSectionForm]\ncolName=120\n"_s;
  const struct {
    const char* Name;
    std::function<bool(const QString& folder, QString* reason)> Write;
  } writers[] = {
      {"small file", [](const QString& folder, QString* reason) {
         return WriteFileWhole(folder + u"target"_s, QByteArray(100, 'n'), reason);
       }},
      {"file larger than Qt's buffer", [](const QString& folder, QString* reason) {
         return WriteFileWhole(folder + u"target"_s, QByteArray(40000, 'n'), reason);
       }},
      {"copy", [](const QString& folder, QString* reason) {
         return CopyFileWhole(folder + u"source"_s, folder + u"target"_s, reason);
       }},
      {"Config.ini database name", [](const QString& folder, QString* reason) {
         SetDataFolderOverride(folder);
         return WriteDBName(u"BDB20271231.mdb"_s, reason);
       }},
      {"Look.ini key", [](const QString& folder, QString* reason) {
         SetLookFolderOverride(folder);
         return WriteLastUserName(u"Pedro"_s, reason);
       }},
      {"Look.ini grid layout", [](const QString& folder, QString* reason) {
         SetLookFolderOverride(folder);
         return WriteGridColumnWidths(u"GuestSectionForm"_s, {{u"colName"_s, 90}, {u"colPhone"_s, 80}}, reason);
       }},
  };
  const struct {
    const char* Name;
    bool ReadOnly;
    const char* Cause;
  } disks[] = {{"full", false, "The disk is full"}, {"read-only", true, "read-only"}};
  for (const auto& disk : disks) {
    for (const auto& writer : writers) {
      SCOPED_TRACE(std::string(disk.Name) + " disk, " + writer.Name);
      TSmallDisk small;
      REQUIRE_SMALL_DISK(small);
      const QString folder = small.Folder();
      const bool isConfig = QString::fromUtf8(writer.Name).contains(u".ini"_s);
      const QString target =
          folder + (isConfig ? QString::fromUtf8(writer.Name).section(u' ', 0, 0) : QStringLiteral("target"));
      const QByteArray before = isConfig ? config.toUtf8() : QByteArray("old contents");
      WriteText(target, before);
      WriteText(folder + u"source"_s, QByteArray(30000, 's'));
      if (disk.ReadOnly)
        ASSERT_TRUE(small.SetReadOnly());
      else
        small.Fill();
      const QStringList files = FilesIn(folder);
      QString reason;
      EXPECT_FALSE(writer.Write(folder, &reason));
      SetDataFolderOverride(QString());
      SetLookFolderOverride(QString());
      EXPECT_TRUE(reason.contains(QString::fromUtf8(disk.Cause))) << reason.toStdString();
      EXPECT_EQ(ReadAll(target), before);
      EXPECT_EQ(FilesIn(folder), files) << "a temporary file was left";
    }
  }
}

TEST(WholeFiles, ConfigKeepsTheRestoredDatabaseNameWhenTheDiskIsFull) {
  TSmallDisk small;
  REQUIRE_SMALL_DISK(small);
  SetDataFolderOverride(small.Folder());
  SetLookFolderOverride(small.Folder());
  ASSERT_TRUE(WriteDBName(u"BDB20260101.mdb"_s));
  ASSERT_TRUE(WritePeriodType(2));
  small.Fill();
  // Login, the list's date kind and closing a section each write a settings file.
  EXPECT_FALSE(WriteLastUserName(u"Maria"_s));
  EXPECT_FALSE(WritePeriodType(0));
  EXPECT_FALSE(WriteGridColumnWidths(u"GuestSectionForm"_s, {{u"colName"_s, 77}}));
  EXPECT_EQ(ReadDBName(), u"BDB20260101.mdb"_s);  // the next start opens the restored database
  EXPECT_EQ(ReadPeriodType(), 2);
  small.Free();
  EXPECT_TRUE(WriteLastUserName(u"Maria"_s));
  EXPECT_EQ(ReadLastUserName(), u"Maria"_s);
  EXPECT_EQ(ReadDBName(), u"BDB20260101.mdb"_s);
  SetDataFolderOverride(QString());
  SetLookFolderOverride(QString());
}

// A grid's widths go in with one rewrite that keeps every other line.
TEST(WholeFiles, SeveralKeysOfASectionAreWrittenTogether) {
  QTemporaryDir dir;
  const QString file = dir.filePath(u"Config.ini"_s);
  WriteText(file, "; kept\n[Config]\nDBName=A.mdb\n[GuestSectionForm]\ncolName=10\n\n[Other]\nx=1\n");
  ASSERT_TRUE(IniWriteValues(file, u"guestsectionform"_s, {{u"colName"_s, u"120"_s}, {u"colPhone"_s, u"80"_s}, {u"colName"_s, u"130"_s}}));
  EXPECT_EQ(ReadAll(file),
            "; kept\n[Config]\nDBName=A.mdb\n[GuestSectionForm]\ncolName=130\ncolPhone=80\n\n[Other]\nx=1\n");
  ASSERT_TRUE(IniWriteValues(dir.filePath(u"New.ini"_s), u"S"_s, {{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}}));
  EXPECT_EQ(ReadAll(dir.filePath(u"New.ini"_s)), "[S]\na=1\nb=2\n");
}

// ---------------------------------------------------------------- database changes

// A change that fails says why: another program's lock, a full disk or a read-only
// file each give their own cause, and nothing is stored.
class DatabaseFailures : public ::testing::Test {
 protected:
  void SetUp() override { TConnection::SetBusyTimeout(300); }
  void TearDown() override {
    TConnection::SetBusyTimeout(TConnection::kBusyTimeoutMs);
    TConnection::SetLockWaitHook({});
    SetDataFolderOverride(QString());
  }
};

TEST_F(DatabaseFailures, EachCauseIsNamed) {
  const struct {
    const char* Name;
    std::function<void(TSmallDisk&, const QString& file, TConnection& other)> Make;
    const char* Cause;
  } cases[] = {
      {"lock held by another program",
       [](TSmallDisk&, const QString& file, TConnection& other) {
         other.Open(file);
         other.ExecScript(u"BEGIN IMMEDIATE"_s);
       },
       "Another program is writing to the database"},
      {"full disk", [](TSmallDisk& disk, const QString&, TConnection&) { disk.Fill(); }, "The disk is full"},
      {"read-only file system",
       [](TSmallDisk& disk, const QString&, TConnection&) { ASSERT_TRUE(disk.SetReadOnly()); },
       "read-only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSmallDisk disk(2048);
    REQUIRE_SMALL_DISK(disk);
    SetDataFolderOverride(disk.Folder());
    const QString file = disk.Folder() + u"BDB.mdb"_s;
    QString error;
    ASSERT_TRUE(CreateDeliveredDatabase(file, false, &error)) << error.toStdString();
    TLookup before;
    before.SetLookupTypeID(1);
    before.SetLookupName(u"Kept"_s);
    {
      TMainDataModule module;
      TFrameManager manager(&module, file);
      FrameManager = &manager;
      ASSERT_TRUE(manager.SaveLookup(&before));
      EXPECT_EQ(manager.FailureCause(), u""_s);
    }
    // The condition comes first: a file system with a file open for writing cannot
    // be made read-only.
    TConnection other;
    c.Make(disk, file, other);
    TMainDataModule module;
    TFrameManager manager(&module, file);
    FrameManager = &manager;
    manager.InitCaches();
    TLookup entry;
    entry.SetLookupTypeID(1);
    entry.SetLookupName(u"Pilot"_s);
    EXPECT_FALSE(manager.SaveLookup(&entry));
    EXPECT_TRUE(manager.FailureCause().contains(QString::fromUtf8(c.Cause))) << manager.FailureCause().toStdString();
    EXPECT_FALSE(manager.DeleteLookup(before.ID()));
    EXPECT_TRUE(manager.FailureCause().contains(QString::fromUtf8(c.Cause))) << manager.FailureCause().toStdString();
    // A read that works afterwards does not hide the cause from the screen asking.
    TLookupList list;
    EXPECT_TRUE(manager.LoadLookupList(&list, 1));
    EXPECT_TRUE(manager.FailureCause().contains(QString::fromUtf8(c.Cause)));
    bool found = false;
    for (int i = 0; i < list.Count(); ++i) found = found || list.Items(i)->LookupName() == u"Kept"_s;
    EXPECT_TRUE(found) << "the failed delete removed the entry";
    FrameManager = nullptr;
  }
}

// The cause outlives the rollback of the change it broke, and the next change that
// works clears it.
TEST_F(DatabaseFailures, TheCauseSurvivesTheRollbackAndClearsOnSuccess) {
  QTemporaryDir dir;
  const QString file = dir.filePath(u"BDB.mdb"_s);
  QString error;
  ASSERT_TRUE(CreateDeliveredDatabase(file, false, &error));
  TConnection connection;
  connection.Open(file);
  connection.ExecScript(u"Create Table T(X Primary Key); Insert Into T Values(1)"_s);
  {
    TTransaction transaction(&connection);
    EXPECT_THROW(connection.ExecScript(u"Insert Into T Values(1)"_s), EDatabaseError);
  }  // rolled back here
  EXPECT_TRUE(DatabaseFailureCause(connection.LastFailureCode(), connection.LastFailureSystemError())
                  .contains(u"constraint failed"_s));
  connection.ExecScript(u"Insert Into T Values(2)"_s);
  EXPECT_EQ(connection.LastFailureCode(), 0);
}

TEST_F(DatabaseFailures, WaitingForALockIsShownAndEnds) {
  QTemporaryDir dir;
  const QString file = dir.filePath(u"BDB.mdb"_s);
  QString error;
  ASSERT_TRUE(CreateDeliveredDatabase(file, false, &error));
  std::vector<bool> calls;
  TConnection::SetLockWaitHook([&calls](bool waiting) { calls.push_back(waiting); });
  TConnection connection;
  connection.Open(file);
  TConnection other;
  other.Open(file);
  other.ExecScript(u"BEGIN IMMEDIATE"_s);
  EXPECT_THROW(connection.ExecScript(u"Update SysConfig Set [Value] = [Value]"_s), EDatabaseError);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(DatabaseFailureCause(connection.LastFailureCode(), connection.LastFailureSystemError()),
            DatabaseFailureCause(5 /* busy */, 0));
  other.ExecScript(u"ROLLBACK"_s);
  calls.clear();
  connection.ExecScript(u"Update SysConfig Set [Value] = [Value]"_s);
  EXPECT_TRUE(calls.empty()) << "no wait, nothing shown";
  EXPECT_EQ(connection.LastFailureCode(), 0);
}

// Causes the engine gives in more than one way.
TEST(FailureCauseTexts, EngineCodesAndSystemErrorsMeetInOneCause) {
  const struct {
    int Code, SystemError;
    const char* Cause;
  } cases[] = {
      {0, 0, ""},
      {13, 0, "The disk is full"},                                 // full
      {10 | (3 << 8), ENOSPC, "The disk is full"},                 // write error: no space
      {10 | (4 << 8), EIO, "a disk error"},                        // read error
      {14, EROFS, "read-only"},                                    // journal cannot be made
      {5, 0, "Another program is writing"},                        // busy
      {6, 0, "Another program is writing"},                        // locked
      {8, 0, "read-only"},                                         // read-only
      {19, 0, "refused the change (constraint failed)"},           // anything else, named
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    const QString cause = DatabaseFailureCause(c.Code, c.SystemError);
    if (*c.Cause == 0)
      EXPECT_TRUE(cause.isEmpty());
    else
      EXPECT_TRUE(cause.contains(QString::fromUtf8(c.Cause))) << cause.toStdString();
  }
  EXPECT_TRUE(FileFailureCause(EACCES).contains(u"no permission"_s));
  EXPECT_TRUE(FileFailureCause(ENOENT).contains(u"No such file"_s)) << FileFailureCause(ENOENT).toStdString();
}

// A statement that only read is not told of as a change refused or lost; the causes the
// user can act on read the same as for a change.
TEST(FailureCauseTexts, AFailedReadIsToldAsARead) {
  const struct {
    int Code, SystemError;
    const char* Cause;
  } cases[] = {
      {0, 0, ""},
      {1, 0, "could not answer the read (SQL logic error)"},
      {19, 0, "could not answer the read (constraint failed)"},
      {10 | (4 << 8), EIO, "a disk error"},
      {5, 0, "Another program is writing"},
      {11, 0, "damaged"},
      {kServerLost, 0, "was lost. Search again"},
      {kServerRefused, 0, "could not answer the read"},
      {kServerUnreachable, 0, "cannot be reached"},
      {kServerNoPermission, 0, "does not let this user read that"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    const QString cause = DatabaseReadFailureCause(c.Code, c.SystemError);
    if (*c.Cause == 0)
      EXPECT_TRUE(cause.isEmpty());
    else
      EXPECT_TRUE(cause.contains(QString::fromUtf8(c.Cause))) << cause.toStdString();
    EXPECT_FALSE(cause.contains(u"change"_s)) << cause.toStdString();
  }
}

// ---------------------------------------------------------------- backups

TEST(Backups, AFailedBackupLeavesNothingAndAKilledOnesLeftoversGo) {
  TSmallDisk disk(1024);
  REQUIRE_SMALL_DISK(disk);
  QTemporaryDir dir;
  const QString file = dir.filePath(u"BDB.mdb"_s);
  QString error;
  ASSERT_TRUE(CreateDeliveredDatabase(file, false, &error));
  TConnection connection;
  connection.Open(file);
  connection.ExecScript(u"Create Table Filler(X); Insert Into Filler Values(randomblob(1500000));"_s);
  const QString target = disk.Folder() + u"Hotel.bak"_s;
  EXPECT_THROW(connection.BackupTo(target), EDatabaseError);
  EXPECT_TRUE(DatabaseFailureCause(connection.LastFailureCode(), connection.LastFailureSystemError())
                  .contains(u"The disk is full"_s));
  EXPECT_EQ(FilesIn(disk.Folder()), QStringList()) << "a part of the copy was left";

  // What a backup killed midway leaves, beside files that are not its.
  for (const char* name : {"Hotel.bak.part", "Hotel.bak.part-journal", "Hotel.bak", "notes.part", "Other.mdb"})
    WriteText(dir.filePath(QString::fromUtf8(name)), "x");
  TConnection::RemoveBackupLeftovers(dir.path() + u"/"_s);
  EXPECT_EQ(FilesIn(dir.path()), QStringList({u"BDB.mdb"_s, u"Hotel.bak"_s, u"Other.mdb"_s, u"notes.part"_s}));
}

// ---------------------------------------------------------------- restore

namespace {

// A hotel in a data folder of its own, with a backup of it taken through the backup
// operation and one guest added after it.
class Restore : public ::testing::Test {
 protected:
  void SetUp() override {
    TConnection::SetBusyTimeout(300);
    ASSERT_TRUE(Dir.isValid());
    SetDataFolderOverride(Folder);
    QString error;
    ASSERT_TRUE(CreateDeliveredDatabase(File, false, &error)) << error.toStdString();
    TConnection connection;
    connection.Open(File);
    connection.ExecScript(u"Insert Into Guest (ID, Name, IsDelete) Values ('{G1}', 'Kept', 0)"_s);
    TBackupReport report;
    ASSERT_TRUE(BackupHotel(&connection, Backup, false, &report)) << report.Error.toStdString();
    connection.ExecScript(u"Insert Into Guest (ID, Name, IsDelete) Values ('{G2}', 'Later', 0)"_s);
  }
  void TearDown() override {
    TConnection::SetBusyTimeout(TConnection::kBusyTimeoutMs);
    SetDataFolderOverride(QString());
  }
  static int Guests(const QString& file) {
    TConnection connection;
    connection.Open(file);
    TQuery query(&connection);
    query.SetSQL(u"Select Count(*) From Guest"_s);
    query.Open();
    return query.Fields(0).AsInteger();
  }
  // A process that writes to the file and is killed in the middle of the change, as
  // a desk that dies while saving: its journal (or log) stays beside the file.
  void KillWriterMidway(const char* journalMode) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        TConnection writer;
        writer.Open(File);
        // A small cache spills the change into the file long before its end.
        writer.ExecScript(QStringLiteral("PRAGMA journal_mode = %1; PRAGMA cache_size = 1; BEGIN; "
                                         "With Recursive N(I) As (Select 1 Union All Select I + 1 From N "
                                         "Where I < 20000) Insert Into Guest (ID, Name, IsDelete) "
                                         "Select 'K' || I, 'Killed', 0 From N;")
                              .arg(QLatin1String(journalMode)));
        raise(SIGKILL);  // in the middle of the change
      } catch (...) {
      }
      _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer failed before it was killed";
  }
  QTemporaryDir Dir;
  const QString Folder = Dir.path() + u"/"_s;
  const QString File = Folder + u"BDB.mdb"_s;
  const QString Backup = Dir.path() + u"/saved.mdb"_s;
};

}  // namespace

// The fault this mends: a stale journal beside the hotel was played onto the restored
// copy at its first open, mixing today's pages into the backup's hotel.
TEST_F(Restore, OverAKilledWritersJournalTheBackupComesInWholeAndTheOldHotelIsKept) {
  for (const char* mode : {"delete", "wal"}) {
    SCOPED_TRACE(mode);
    KillWriterMidway(mode);
    const QString side = File + (QByteArray(mode) == "wal" ? u"-wal"_s : u"-journal"_s);
    ASSERT_GT(QFileInfo(side).size(), 0) << "the killed writer left no journal";
    TRestoreReport report;
    ASSERT_TRUE(RestoreHotel(Backup, &report)) << report.Error.toStdString();
    EXPECT_EQ(report.Target, File);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
      EXPECT_FALSE(QFileInfo::exists(File + QString::fromUtf8(suffix))) << suffix;
    EXPECT_EQ(Guests(File), 1);
    EXPECT_TRUE(IsProgramDatabase(File));
    ASSERT_FALSE(report.Kept.isEmpty());
    EXPECT_EQ(Guests(report.Kept), 2) << "the hotel replaced is kept as it was before the killed change";
    QFile::remove(report.Kept);
    TConnection connection;
    connection.Open(File);
    connection.ExecScript(u"Insert Into Guest (ID, Name, IsDelete) Values ('{G2}', 'Later', 0)"_s);
  }
}

TEST_F(Restore, IsRefusedWhileDesksHaveTheHotelOpenAndSaysHowMany) {
  const QByteArray before = ReadAll(File);
  TDeskPresence first, second;
  first.Enter(File);
  second.Enter(File);
  TRestoreReport report;
  EXPECT_FALSE(RestoreHotel(Backup, &report));
  EXPECT_EQ(report.Desks, 2);
  EXPECT_TRUE(report.Error.contains(u"2 desks have the hotel open"_s)) << report.Error.toStdString();
  EXPECT_EQ(ReadAll(File), before);
  second.Leave();
  EXPECT_FALSE(RestoreHotel(Backup, &report));
  EXPECT_TRUE(report.Error.contains(u"1 desk has the hotel open"_s)) << report.Error.toStdString();
  first.Leave();
  EXPECT_TRUE(RestoreHotel(Backup, &report)) << report.Error.toStdString();
}

// A backup that meets a write keeping readers out waits for it, telling once, and
// gives up only after its limit.
TEST_F(Restore, ABackupWaitsForALongWriteUpToItsLimit) {
  const auto holdFile = [this](int milliseconds) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      try {
        TConnection writer;
        writer.Open(File);
        writer.ExecScript(u"PRAGMA journal_mode = delete; BEGIN EXCLUSIVE; Update Staff Set Code = 'LONG'"_s);
        (void)!write(ready[1], "x", 1);
        usleep(static_cast<useconds_t>(milliseconds) * 1000);
        writer.ExecScript(u"COMMIT"_s);
      } catch (...) {
      }
      _exit(0);
    }
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    return pid;
  };
  TConnection connection;
  connection.Open(File);
  const struct {
    int HoldMs;
    int WaitMs;
    bool Done;
  } cases[] = {{1500, 10000, true}, {3000, 800, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.HoldMs);
    const QString target = Dir.path() + QStringLiteral("/late%1.mdb").arg(c.HoldMs);
    const pid_t writer = holdFile(c.HoldMs);
    QStringList told;
    TBackupReport report;
    EXPECT_EQ(BackupHotel(&connection, target, false, &report, [&](const QString& text) { told << text; }, c.WaitMs),
              c.Done)
        << report.Error.toStdString();
    waitpid(writer, nullptr, 0);
    EXPECT_TRUE(report.Waited);
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(QFileInfo::exists(target), c.Done);
    if (!c.Done) {
      EXPECT_TRUE(report.Error.contains(u"kept writing"_s)) << report.Error.toStdString();
    }
  }
  EXPECT_EQ(FilesIn(Dir.path()), QStringList({u"BDB.mdb"_s, u"late1500.mdb"_s, u"saved.mdb"_s}));
}

// ---------------------------------------------------------------- database check

namespace {

// A small hotel that holds together: one room, one reservation with a night, a service
// line and a payment, and a cancelled one whose night is not live.
class DatabaseCheck : public ::testing::TestWithParam<TTestEngine> {
 protected:
  void SetUp() override {
    Db.reset();  // one test database at a time: it owns the global frame manager
    Db = std::make_unique<TTestDatabase>(GetParam());
    Exec({"Insert Into Room(ID, Name, IsDelete) Values('{R1}', '101', 0)",
          "Insert Into Reservation(ID, Code, Status, RoomID, RoomTotal, ServiceTotal, Discount, Tax, Total, Paid, "
          "Balance, IsDelete) Values('{A}', 'A1', 7, '{R1}', 90, 10, 0, 0, 100, 40, 60, 0)",
          "Insert Into RoomOccupation(ID, RoomID, ReservationID, ReservationStatus, OccupationDate, Rate, IsDelete) "
          "Values('{N1}', '{R1}', '{A}', 7, '2026-05-01', 90, 0)",
          "Insert Into ReservationService(ID, ReservationID, Rate, Quantity, Subtotal, IsDelete) "
          "Values('{S1}', '{A}', 5, 2, 10, 0)",
          "Insert Into ReservationPayment(ID, ReservationID, Total, IsDelete) Values('{P1}', '{A}', 40, 0)",
          "Insert Into Reservation(ID, Code, Status, RoomID, RoomTotal, ServiceTotal, Discount, Tax, Total, Paid, "
          "Balance, IsDelete) Values('{C}', 'C1', 5, '{R1}', 90, 0, 0, 0, 90, 0, 90, 0)",
          "Insert Into RoomOccupation(ID, RoomID, ReservationID, ReservationStatus, OccupationDate, Rate, IsDelete) "
          "Values('{N2}', '{R1}', '{C}', 5, '2026-05-01', 90, 1)"});
  }
  void Exec(const std::vector<const char*>& statements) {
    for (const char* statement : statements) ASSERT_TRUE(Db->Manager()->ExecQuery(QString::fromUtf8(statement))) << statement;
  }
  TConnection* Connection() { return &Db->DataModule()->MainConnection; }

  std::unique_ptr<TTestDatabase> Db;
};

// Each broken rule is one line that names what is wrong; a sound hotel has none. The
// same lines on both engines, so that a nightly check reads the same anywhere.
TEST_P(DatabaseCheck, EachBrokenRuleIsOneLineOnEitherEngine) {
  const struct {
    const char* Name;
    std::vector<const char*> Breaks;
    const char* Problem;  // empty: none
  } cases[] = {
      {"the sound hotel", {}, ""},
      {"a night of a reservation that is gone",
       {"Insert Into RoomOccupation(ID, RoomID, ReservationID, OccupationDate, Rate, IsDelete) "
        "Values('{N3}', '{R1}', '{GONE}', '2026-06-01', 80, 0)"},
       "room-nights without a live reservation: 1 night(s) from 2026-06-01 of {GONE} (no such reservation)"},
      {"a live night of a deleted reservation",
       {"Update Reservation Set IsDelete = 1 Where ID = '{A}'"},
       "room-nights without a live reservation: 1 night(s) from 2026-05-01 of {A} (reservation A1 is deleted)"},
      {"a room total that is not its nights",
       {"Update RoomOccupation Set Rate = 85 Where ID = '{N1}'"},
       "totals differ from lines: reservation A1 room total 90.00, its room-nights 85.00"},
      {"a deleted service line does not count",
       {"Insert Into ReservationService(ID, ReservationID, Subtotal, IsDelete) Values('{S2}', '{A}', 7.5, 1)"},
       ""},
      {"a balance that is not total less paid",
       {"Update Reservation Set Balance = 61 Where ID = '{A}'"},
       "totals differ from lines: reservation A1 balance 61.00, total less paid 60.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();  // each case breaks a sound hotel of its own
    Exec(c.Breaks);
    const QStringList problems = FindDatabaseProblems(Connection());
    if (*c.Problem) {
      EXPECT_EQ(problems, QStringList{QString::fromUtf8(c.Problem)});
    } else {
      EXPECT_EQ(problems, QStringList());
    }
  }
}

// The engine's own check of its pages: a sound file passes both ways; a server checks
// its own pages and the program has nothing to add there.
TEST_P(DatabaseCheck, TheEnginesOwnCheckPassesASoundHotel) {
  EXPECT_EQ(EngineCheckProblems(Connection(), TEngineCheck::Quick), QStringList());
  EXPECT_EQ(EngineCheckProblems(Connection(), TEngineCheck::Full), QStringList());
  if (Db->IsServer()) {
    EXPECT_THROW(ReadFilePages(Connection()), EDatabaseError);
  } else {
    const TFilePages pages = ReadFilePages(Connection());
    EXPECT_GT(pages.Pages, 0);
    EXPECT_GE(pages.FreePages, 0);
    EXPECT_GT(pages.PageSize, 0);
  }
}

VELMORA_ON_BOTH_ENGINES(DatabaseCheck);

}  // namespace
