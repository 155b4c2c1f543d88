// Several desks on one database file: the rules the file keeps (unique live nights,
// codes, counters, staff names, settings keys), the row version that stops one desk
// storing over another's work, status changes that act only on the status shown,
// settings saved entry by entry, caches that follow other desks, and bringing an
// older database up to date.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "data/CardUtils.h"
#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/HotelCopy.h"
#include "model/LookupDSClasses.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/GuestDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "tests/TestDatabase.h"

using namespace Qt::StringLiterals;

namespace {

// A second program on the same file, logged in as the administrator.
struct TDesk {
  explicit TDesk(const QString& file) {
    Manager = std::make_unique<TFrameManager>(&DataModule, file);
    Manager->InitCaches();
    EXPECT_EQ(Manager->Login(QStringLiteral("Admin"), QString()), u"Admin"_s);
  }
  TMainDataModule DataModule;
  std::unique_ptr<TFrameManager> Manager;
};

// A reservation as a desk holds it while editing: the record and its lines.
struct TBooking {
  TReservation Reservation;
  TRoomOccupationList Nights;
  TReservationPaymentList Payments;
  TReservationServiceList Services;

  TBooking(const QString& code, const QString& roomID, const QString& room, QDate from, int nights) {
    Reservation.SetCode(code);
    Reservation.SetStatus(rsConfirmed);
    Reservation.SetRoomID(roomID);
    Reservation.SetRoom(room);
    Reservation.SetGuestName(QStringLiteral("Guest ") + code);
    Reservation.SetCheckInDate(DateToStr(from));
    Reservation.SetCheckOutDate(DateToStr(from.addDays(nights)));
    for (int n = 0; n < nights; ++n) {
      auto* night = new TRoomOccupation;
      night->SetRoomID(roomID);
      night->SetOccupationDate(DateToStr(from.addDays(n)));
      night->SetRate(90);
      Nights.Add(night);
    }
  }
  // The reservation and its lines as stored now, as the editor opens them.
  static std::unique_ptr<TBooking> Open(TFrameManager* fm, const QString& code) {
    auto booking = std::make_unique<TBooking>(code, QString(), QString(), QDate(), 0);
    EXPECT_TRUE(fm->LoadReservationByCode(&booking->Reservation, code)) << code.toStdString();
    EXPECT_TRUE(fm->LoadRoomOccupations(&booking->Nights, booking->Reservation.ID()));
    EXPECT_TRUE(fm->LoadReservationPayments(&booking->Payments, booking->Reservation.ID()));
    EXPECT_TRUE(fm->LoadReservationServices(&booking->Services, booking->Reservation.ID()));
    return booking;
  }
  void AddPayment(double total) {
    auto* payment = new TReservationPayment;
    payment->SetPayType(QStringLiteral("Cash"));
    payment->SetTotal(total);
    payment->SetPayTime(QStringLiteral("2027-07-01 10:00:00"));
    Payments.Add(payment);
    Reservation.SetPaid(Reservation.Paid() + total);
  }
  TResult Save(TFrameManager* fm, TStoreRefusal* refusal = nullptr) {
    return fm->SaveReservation(&Reservation, &Nights, &Payments, &Services, refusal);
  }
};

int Count(TFrameManager* fm, const QString& statement) {
  EXPECT_TRUE(fm->OpenQuery(statement)) << statement.toStdString();
  return fm->MainQuery()->RecordCount();
}

QString Value(TFrameManager* fm, const QString& statement) {
  if (!fm->OpenQuery(statement) || fm->MainQuery()->RecordCount() < 1) return QStringLiteral("<none>");
  fm->MainQuery()->First();
  return fm->MainQuery()->Fields(0).AsString();
}

const QDate kJuly1(2027, 7, 1);

// Two desks on one database: the embedded file, or a database of the server.
class Desks : public ::testing::TestWithParam<TTestEngine> {
 protected:
  void SetUp() override {
    ASSERT_EQ(A->Login(u"Admin"_s, u""_s), u"Admin"_s);
    B = std::make_unique<TDesk>(Db.Location());
  }
  TTestDatabase Db{GetParam()};
  TFrameManager* A = Db.Manager();
  std::unique_ptr<TDesk> B;
};
VELMORA_ON_BOTH_ENGINES(Desks);

// ---- the rules the file keeps ----

TEST_P(Desks, TheFileRefusesWhatWouldDoubleBookOrDoubleAKey) {
  const char* setup[] = {
      "Insert Into RoomOccupation(ID, RoomID, ReservationID, OccupationDate, IsDelete) "
      "Values('{N1}', '{ROOM}', '{R1}', '2027-07-01', 0)",
      "Insert Into Reservation(ID, Code, Status, IsDelete) Values('{R1}', '270701001', 1, 0)",
      "Insert Into BillNo(ID, BillSN, BillName) Values('{B1}', 5, 'Reservation')",
      "Insert Into Staff(ID, Name, Status, IsDelete) Values('{S1}', 'Clerk', 1, 0)",
      "Insert Into SysConfig(ID, [Section], Ident, [Value]) Values('{C1}', 'Config', 'Extra', '1')",
  };
  for (const char* statement : setup) ASSERT_TRUE(A->ExecQuery(QString::fromUtf8(statement))) << statement;
  const struct {
    const char* Statement;
    bool Stored;
  } cases[] = {
      // A second live claim on the night; a cancelled one, another room, another night.
      {"Insert Into RoomOccupation(ID, RoomID, ReservationID, OccupationDate, IsDelete) "
       "Values('{N2}', '{ROOM}', '{R2}', '2027-07-01', 0)", false},
      {"Insert Into RoomOccupation(ID, RoomID, ReservationID, OccupationDate, IsDelete) "
       "Values('{N3}', '{ROOM}', '{R3}', '2027-07-01', 1)", true},
      {"Insert Into RoomOccupation(ID, RoomID, ReservationID, OccupationDate, IsDelete) "
       "Values('{N4}', '{OTHER}', '{R4}', '2027-07-01', 0)", true},
      {"Insert Into RoomOccupation(ID, RoomID, ReservationID, OccupationDate, IsDelete) "
       "Values('{N5}', '{ROOM}', '{R5}', '2027-07-02', 0)", true},
      // Bringing a cancelled night back to life over a live one.
      {"Update RoomOccupation Set IsDelete = 0 Where ID = '{N3}'", false},
      // Codes: live twice no; deleted, or empty (not yet given), yes.
      {"Insert Into Reservation(ID, Code, Status, IsDelete) Values('{R2}', '270701001', 1, 0)", false},
      {"Insert Into Reservation(ID, Code, Status, IsDelete) Values('{R3}', '270701001', 5, 1)", true},
      {"Insert Into Reservation(ID, Code, Status, IsDelete) Values('{R6}', '', 1, 0)", true},
      {"Insert Into Reservation(ID, Code, Status, IsDelete) Values('{R7}', '', 1, 0)", true},
      {"Insert Into BillNo(ID, BillSN, BillName) Values('{B2}', 1, 'Reservation')", false},
      {"Insert Into Staff(ID, Name, Status, IsDelete) Values('{S2}', 'clerk', 1, 0)", false},
      {"Insert Into Staff(ID, Name, Status, IsDelete) Values('{S3}', 'Clerk', 1, 1)", true},
      {"Insert Into SysConfig(ID, [Section], Ident, [Value]) Values('{C2}', 'Config', 'Extra', '2')", false},
  };
  for (const auto& c : cases) EXPECT_EQ(A->ExecQuery(QString::fromUtf8(c.Statement)), c.Stored) << c.Statement;
}

// ---- saving over another desk's work ----

TEST_P(Desks, OfTwoDesksBookingOneRoomNightOneIsSavedAndTheOtherToldWhy) {
  TBooking first(QStringLiteral("A1"), QStringLiteral("{R1001}"), QStringLiteral("1001"), kJuly1, 2);
  TBooking second(QStringLiteral("B1"), QStringLiteral("{R1001}"), QStringLiteral("1001"), kJuly1.addDays(1), 2);
  second.AddPayment(50);
  ASSERT_TRUE(first.Save(A));
  TStoreRefusal refusal;
  EXPECT_FALSE(second.Save(B->Manager.get(), &refusal));
  EXPECT_EQ(refusal.Kind, TStoreRefusal::RoomTaken);
  EXPECT_EQ(refusal.Room, u"1001"_s);
  EXPECT_EQ(refusal.Night, u"2027-07-02"_s);
  // Nothing of the refused booking is stored, and it may be tried again as new.
  EXPECT_TRUE(second.Reservation.ID().isEmpty());
  for (const char* table : {"Reservation", "RoomOccupation", "ReservationPayment"})
    EXPECT_EQ(Count(A, QStringLiteral("Select * From %1").arg(QLatin1String(table))),
              QLatin1String(table) == QLatin1String("Reservation") ? 1 : QLatin1String(table) == QLatin1String("RoomOccupation") ? 2 : 0)
        << table;

  // Once the first is cancelled its nights free the room.
  ASSERT_TRUE(B->Manager->CancelReservation(first.Reservation.ID(), rsConfirmed));
  EXPECT_TRUE(second.Save(B->Manager.get(), &refusal));
  EXPECT_EQ(refusal.Kind, TStoreRefusal::None);
}

TEST_P(Desks, ASaveOverAnotherDesksChangeIsRefusedAndTheChangeKept) {
  const struct {
    const char* Name;
    void (*ChangeAtB)(TFrameManager* b, const QString& code);
    const char* Kept;  // a statement whose first value shows B's change
    const char* Expected;
  } cases[] = {
      {"payment",
       [](TFrameManager* b, const QString& code) {
         auto booking = TBooking::Open(b, code);
         booking->AddPayment(100);
         EXPECT_TRUE(booking->Save(b));
       },
       "Select Sum(Total) From ReservationPayment Where IsDelete = 0", "100"},
      {"check-in",
       [](TFrameManager* b, const QString& code) {
         auto booking = TBooking::Open(b, code);
         EXPECT_TRUE(b->CheckInReservation(booking->Reservation.ID(), rsConfirmed));
       },
       "Select Min(ReservationStatus) From RoomOccupation", "3"},
      {"note",
       [](TFrameManager* b, const QString& code) {
         auto booking = TBooking::Open(b, code);
         EXPECT_TRUE(b->SaveReservationDescription(booking->Reservation.ID(), QStringLiteral("late arrival")));
       },
       "Select Description From ReservationDescription", "late arrival"},
      {"delete",
       [](TFrameManager* b, const QString& code) {
         auto booking = TBooking::Open(b, code);
         EXPECT_TRUE(b->DeleteReservation(booking->Reservation.ID(), rsConfirmed));
       },
       "Select IsDelete From Reservation", "1"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(A->ExecQuery(u"Delete From Reservation"_s) && A->ExecQuery(u"Delete From RoomOccupation"_s) &&
                A->ExecQuery(u"Delete From ReservationPayment"_s) && A->ExecQuery(u"Delete From ReservationDescription"_s));
    const QString code = QStringLiteral("C%1").arg(++n);
    TBooking made(code, QStringLiteral("{R102}"), QStringLiteral("102"), kJuly1, 2);
    ASSERT_TRUE(made.Save(A));

    auto atA = TBooking::Open(A, code);  // desk A opens the editor
    c.ChangeAtB(B->Manager.get(), code);
    atA->Reservation.SetGuestPhone(QStringLiteral("555-0199"));  // and saves a phone change
    TStoreRefusal refusal;
    EXPECT_FALSE(atA->Save(A, &refusal));
    EXPECT_EQ(refusal.Kind, TStoreRefusal::Changed);
    EXPECT_EQ(Value(A, QString::fromUtf8(c.Kept)), QString::fromUtf8(c.Expected));
    EXPECT_EQ(Value(A, u"Select GuestPhone From Reservation"_s), u""_s);
  }
}

TEST_P(Desks, SavingTheSameRecordAgainGoesOnFromTheVersionItStored) {
  TBooking booking(QStringLiteral("V1"), QStringLiteral("{R1}"), QStringLiteral("1"), kJuly1, 1);
  ASSERT_TRUE(booking.Save(A));
  EXPECT_EQ(booking.Reservation.RowVersion(), 1);
  booking.AddPayment(20);
  ASSERT_TRUE(booking.Save(A));
  EXPECT_EQ(booking.Reservation.RowVersion(), 2);
  EXPECT_EQ(Value(A, u"Select RowVersion From Reservation"_s), u"2"_s);
  // A failed save leaves the record's version as it was, so a retry is not refused.
  ASSERT_TRUE(Db.FailWrites(u"FailLines"_s, u"Insert"_s, u"ReservationPayment"_s));
  TStoreRefusal refusal;
  EXPECT_FALSE(booking.Save(A, &refusal));
  EXPECT_EQ(refusal.Kind, TStoreRefusal::Failed);
  EXPECT_EQ(booking.Reservation.RowVersion(), 2);
  ASSERT_TRUE(Db.StopFailingWrites(u"FailLines"_s, u"ReservationPayment"_s));
  EXPECT_TRUE(booking.Save(A));
}

// ---- status changes from the list, the chart and the command line ----

TEST_P(Desks, StatusChangesActOnlyOnTheStatusShownAndAllowed) {
  using K = TStoreRefusal;
  enum TStep { CheckIn, CheckOut, Cancel, Delete };
  const struct {
    TStep Step;
    int Stored, Shown;
    K::TKind Refused;  // None: done
    int After;
  } cases[] = {
      {CheckIn, rsConfirmed, rsConfirmed, K::None, rsCheckIn},
      {CheckIn, rsNew, 0, K::None, rsCheckIn},
      {CheckIn, rsCheckIn, rsConfirmed, K::StatusChanged, rsCheckIn},  // another desk was first
      {CheckIn, rsCheckOut, rsCheckOut, K::WrongStatus, rsCheckOut},
      {CheckOut, rsCheckIn, rsCheckIn, K::None, rsCheckOut},
      {CheckOut, rsConfirmed, rsConfirmed, K::WrongStatus, rsConfirmed},
      {CheckOut, rsCancel, rsCheckIn, K::StatusChanged, rsCancel},
      {Cancel, rsCheckOut, rsCheckOut, K::None, rsCancel},
      {Cancel, rsCancel, rsCancel, K::WrongStatus, rsCancel},
      {Delete, rsNew, rsNew, K::None, rsNew},
      {Delete, rsCheckIn, rsNew, K::StatusChanged, rsCheckIn},
  };
  int n = 0;
  for (const auto& c : cases) {
    const QString trace = QStringLiteral("step %1 from %2 shown %3").arg(c.Step).arg(c.Stored).arg(c.Shown);
    SCOPED_TRACE(trace.toStdString());
    ++n;
    TBooking booking(QStringLiteral("S%1").arg(n), QStringLiteral("{R%1}").arg(n), QStringLiteral("R"), kJuly1, 1);
    booking.Reservation.SetStatus(c.Stored);
    ASSERT_TRUE(booking.Save(A));
    const QString id = booking.Reservation.ID();
    TStoreRefusal refusal;
    TFrameManager* b = B->Manager.get();
    const TResult result = c.Step == CheckIn    ? b->CheckInReservation(id, c.Shown, &refusal)
                           : c.Step == CheckOut ? b->CheckOutReservation(id, c.Shown, &refusal)
                           : c.Step == Cancel   ? b->CancelReservation(id, c.Shown, &refusal)
                                                : b->DeleteReservation(id, c.Shown, &refusal);
    const bool done = result.IsOk();
    EXPECT_EQ(done, c.Refused == K::None);
    // A refusal is told as one, with its reason, not as a failure of the database.
    EXPECT_EQ(result.IsRefused(), c.Refused != K::None && c.Refused != K::Failed);
    EXPECT_EQ(result.Why().isEmpty(), done);
    EXPECT_EQ(refusal.Kind, c.Refused);
    if (!done) {
      EXPECT_EQ(refusal.Status, c.Stored);
    }
    const QString quoted = QuotedStr(id);
    EXPECT_EQ(Value(A, u"Select Status From Reservation Where ID = "_s + quoted), QString::number(c.After));
    EXPECT_EQ(Value(A, u"Select ReservationStatus From RoomOccupation Where ReservationID = "_s + quoted),
              QString::number(c.After));
    // Every change raises the version, so an editor opened before it is refused.
    EXPECT_EQ(Value(A, u"Select RowVersion From Reservation Where ID = "_s + quoted), done ? u"2"_s : u"1"_s);
    const bool freed = c.After == rsCancel || (c.Step == Delete && done);
    EXPECT_EQ(Value(A, u"Select IsDelete From RoomOccupation Where ReservationID = "_s + quoted), freed ? u"1"_s : u"0"_s);
  }
  TStoreRefusal refusal;
  EXPECT_FALSE(A->CheckInReservation(QStringLiteral("{NO-SUCH}"), 0, &refusal));
  EXPECT_EQ(refusal.Kind, K::NotFound);
}

// Four processes draw 250 running numbers each from one counter.
TEST_P(Desks, RunningNumbersDrawnByFourProcessesAreAllDistinct) {
  constexpr int kProcesses = 4;
  constexpr int kNumbers = 250;
  const QString file = Db.Location();
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      TMainDataModule module;
      TFrameManager desk(&module, file);
      QFile out(QStringLiteral("%1numbers-%2.txt").arg(Db.Folder()).arg(p));
      if (!out.open(QIODevice::WriteOnly)) _exit(2);
      for (int i = 0; i < kNumbers; ++i) out.write(QByteArray::number(desk.GetBillNo(QStringLiteral("Reservation"))) + '\n');
      out.close();
      _exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // A draw may fail when another desk holds the file past the wait (it answers 0);
  // every number handed out is handed out once, and none is skipped.
  QSet<int> numbers;
  int drawn = 0;
  for (int p = 0; p < kProcesses; ++p) {
    QFile in(QStringLiteral("%1numbers-%2.txt").arg(Db.Folder()).arg(p));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    for (const QByteArray& line : in.readAll().split('\n'))
      if (!line.isEmpty() && line.toInt() != 0) {
        ++drawn;
        numbers.insert(line.toInt());
      }
  }
  EXPECT_EQ(numbers.size(), drawn);
  EXPECT_EQ(Value(A, u"Select BillSN From BillNo Where BillName = 'Reservation'"_s), QString::number(drawn));
}

// Processes that start their work together: each prepares (connects, logs in), calls
// the go function given to it, and is released when all have been made; their exit
// statuses, sorted.
std::vector<int> RunTogether(int count, const std::function<int(int, const std::function<void()>&)>& body) {
  int go[2];
  EXPECT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < count; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(go[1]);
      const auto wait = [&] {
        char c;
        while (read(go[0], &c, 1) > 0) {
        }
      };
      _exit(body(p, wait));
    }
    children.push_back(pid);
  }
  close(go[0]);
  close(go[1]);  // end of file for every child: they all start now
  std::vector<int> statuses;
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status));
  }
  std::sort(statuses.begin(), statuses.end());
  return statuses;
}

// Two desks of their own processes save the same room-night at the same moment: one
// is stored, the other is told the room was taken, and nothing of it stays.
TEST_P(Desks, OfTwoProcessesRacingForARoomNightExactlyOneIsStored) {
  const QString location = Db.Location();
  const std::vector<int> statuses = RunTogether(2, [&](int p, const std::function<void()>& go) {
    TDesk desk(location);
    TBooking booking(QStringLiteral("RACE%1").arg(p), QStringLiteral("{R1001}"), QStringLiteral("1001"), kJuly1, 2);
    TStoreRefusal refusal;
    go();
    if (booking.Save(desk.Manager.get(), &refusal)) return 0;
    return refusal.Kind == TStoreRefusal::RoomTaken && refusal.Room == QLatin1String("1001") ? 1 : 2;
  });
  EXPECT_EQ(statuses, (std::vector<int>{0, 1}));
  EXPECT_EQ(Count(A, u"Select ID From Reservation"_s), 1);
  EXPECT_EQ(Count(A, u"Select ID From RoomOccupation Where IsDelete = 0"_s), 2);
}

// Ten desks make a hundred bookings each in a small hotel, drawing a code for each:
// every stored reservation has a code of its own and no night is claimed twice; every
// booking a desk was told was stored is there.
TEST_P(Desks, TenProcessesBookingAHundredTimesEachNeverShareACodeOrANight) {
  constexpr int kDesks = 10;
  constexpr int kBookings = 100;
  const QString location = Db.Location();
  const QString folder = Db.Folder();
  const std::vector<int> statuses = RunTogether(kDesks, [&](int p, const std::function<void()>& go) {
    TDesk desk(location);
    TFrameManager* fm = desk.Manager.get();
    QFile out(QStringLiteral("%1bookings-%2.txt").arg(folder).arg(p));
    if (!out.open(QIODevice::WriteOnly)) return 3;
    quint32 seed = 7919u * static_cast<quint32>(p + 1);
    const auto next = [&seed](int n) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 16) % static_cast<quint32>(n));
    };
    go();
    for (int b = 0; b < kBookings; ++b) {
      const int number = fm->GetBillNo(QStringLiteral("Reservation"));
      if (number == 0) {
        out.write("failed\n");
        continue;
      }
      const QString code = TFrameManager::FormatReservationCode(0, number);
      const int room = next(6);
      TBooking booking(code, QStringLiteral("{ROOM-%1}").arg(room), QStringLiteral("%1").arg(101 + room),
                       kJuly1.addDays(next(30)), 1 + next(3));
      TStoreRefusal refusal;
      if (booking.Save(fm, &refusal))
        out.write("stored " + code.toUtf8() + '\n');
      else
        out.write(refusal.Kind == TStoreRefusal::RoomTaken ? "taken\n" : "failed\n");
    }
    return out.flush() ? 0 : 4;
  });
  EXPECT_EQ(statuses, std::vector<int>(kDesks, 0));
  QSet<QString> told;
  int stored = 0, taken = 0, failed = 0;
  for (int p = 0; p < kDesks; ++p) {
    QFile in(QStringLiteral("%1bookings-%2.txt").arg(folder).arg(p));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    for (const QByteArray& line : in.readAll().split('\n')) {
      if (line.startsWith("stored ")) {
        ++stored;
        told.insert(QString::fromUtf8(line.mid(7)));
      } else if (line == "taken") {
        ++taken;
      } else if (line == "failed") {
        ++failed;
      }
    }
  }
  EXPECT_EQ(stored + taken + failed, kDesks * kBookings);
  EXPECT_EQ(told.size(), stored);  // no code was told twice
  EXPECT_GT(stored, 50);
  EXPECT_GT(taken, 0);  // the hotel is small: desks did meet
  EXPECT_EQ(Count(A, u"Select ID From Reservation Where IsDelete = 0"_s), stored);
  EXPECT_EQ(Count(A, u"Select Distinct Code From Reservation Where IsDelete = 0"_s), stored);
  EXPECT_EQ(Count(A, u"Select RoomID, OccupationDate From RoomOccupation Where IsDelete = 0 "
                     "Group By RoomID, OccupationDate Having Count(*) > 1"_s),
            0);
  QSet<QString> codes;
  EXPECT_TRUE(A->OpenQuery(u"Select Code From Reservation Where IsDelete = 0"_s));
  for (A->MainQuery()->First(); !A->MainQuery()->Eof(); A->MainQuery()->Next())
    codes.insert(A->MainQuery()->Fields(0).AsString());
  EXPECT_EQ(codes, told);
}

// The rule that refused a change is named the same way on both engines, so that a
// taken room is told apart from other failures.
TEST_P(Desks, TheRuleThatRefusedAChangeIsNamed) {
  const char* night = "Insert Into RoomOccupation(ID, RoomID, ReservationID, OccupationDate, IsDelete) "
                      "Values('%1', '{ROOM}', '{R1}', '2027-07-01', 0)";
  ASSERT_TRUE(A->ExecQuery(QString::fromLatin1(night).arg(u"{N1}"_s)));
  TConnection& connection = Db.DataModule()->MainConnection;
  EXPECT_EQ(connection.LastConstraintName(), u""_s);
  EXPECT_FALSE(A->ExecQuery(QString::fromLatin1(night).arg(u"{N2}"_s)));
  EXPECT_EQ(connection.LastConstraintName().toLower(), u"ux_roomoccupation_livenight"_s);
  EXPECT_FALSE(A->ExecQuery(u"Insert Into Staff(ID, Name, Status, IsDelete) Values('{AE4510FE-10A1-11DF-BC0D-91E1B6EC7A9D}', 'X', 1, 0)"_s));
  EXPECT_NE(connection.LastConstraintName().toLower(), u"ux_roomoccupation_livenight"_s);
}

// ---- settings ----

TEST_P(Desks, ASettingsSaveWritesOnlyWhatThisDeskChanged) {
  TFrameManager* b = B->Manager.get();
  // B changes the currency; A, started earlier, changes the hotel's name.
  b->SetConfigStr(u"Config"_s, u"Currency"_s, u"€"_s);
  ASSERT_TRUE(b->SaveSysConfigSection(u"Config"_s));
  A->SetConfigStr(u"Company"_s, u"Name"_s, u"Hotel Velmora"_s);
  A->SetConfigStr(u"Config"_s, u"ReservationCode"_s, u"2"_s);
  ASSERT_TRUE(A->SaveSysConfigSection(u"Config"_s));
  ASSERT_TRUE(A->SaveSysConfigSection(u"Company"_s));
  EXPECT_EQ(Value(A, u"Select [Value] From SysConfig Where Ident = 'Currency'"_s), u"€"_s);
  EXPECT_EQ(Value(A, u"Select [Value] From SysConfig Where Ident = 'ReservationCode'"_s), u"2"_s);
  EXPECT_EQ(Value(A, u"Select [Value] From SysConfig Where [Section] = 'Company' And Ident = 'Name'"_s),
            u"Hotel Velmora"_s);

  // Both desks add one new key: one row, the later value.
  A->SetConfigStr(u"Company"_s, u"Fax"_s, u"555-1"_s);
  b->SetConfigStr(u"Company"_s, u"Fax"_s, u"555-2"_s);
  ASSERT_TRUE(A->SaveSysConfigSection(u"Company"_s));
  ASSERT_TRUE(b->SaveSysConfigSection(u"Company"_s));
  EXPECT_EQ(Count(A, u"Select * From SysConfig Where Ident = 'Fax'"_s), 1);
  EXPECT_EQ(Value(A, u"Select [Value] From SysConfig Where Ident = 'Fax'"_s), u"555-2"_s);

  // A save that fails part-way writes nothing and keeps the entries to write.
  A->SetConfigStr(u"Company"_s, u"City"_s, u"Lugo"_s);
  A->SetConfigStr(u"Company"_s, u"Phone"_s, u"555-3"_s);
  ASSERT_TRUE(Db.FailWrites(u"FailPhone"_s, u"Insert"_s, u"SysConfig"_s, u"New.Ident = 'Phone'"_s));
  EXPECT_FALSE(A->SaveSysConfigSection(u"Company"_s));
  EXPECT_EQ(Count(A, u"Select * From SysConfig Where Ident = 'City'"_s), 0);
  ASSERT_TRUE(Db.StopFailingWrites(u"FailPhone"_s, u"SysConfig"_s));
  EXPECT_TRUE(A->SaveSysConfigSection(u"Company"_s));
  EXPECT_EQ(Value(A, u"Select [Value] From SysConfig Where Ident = 'Phone'"_s), u"555-3"_s);
}

// ---- a long read ----

// A desk reading through a long result (a check, a backup, a year's report) holds the
// file for reading all the while: another desk's save goes through meanwhile, without
// waiting for the read to end.
TEST_P(Desks, ALongReadNeverFailsAnotherDesksWrite) {
  TConnection::SetBusyTimeout(300);
  TQuery reading(&Db.DataModule()->MainConnection);
  reading.SetSQL(u"Select * From SysCaption"_s);
  reading.Open();
  ASSERT_FALSE(reading.Eof());
  TLookup entry;
  entry.SetLookupTypeID(1);
  entry.SetLookupName(u"During the read"_s);
  const TResult saved = B->Manager->SaveLookup(&entry);
  int rows = 0;
  for (; !reading.Eof(); reading.Next()) ++rows;
  TConnection::SetBusyTimeout(TConnection::kBusyTimeoutMs);
  EXPECT_TRUE(saved) << saved.Why().toStdString();
  EXPECT_GT(rows, 100);
  EXPECT_EQ(Count(A, u"Select ID From Lookup Where LookupName = 'During the read'"_s), 1);
}

// ---- a hotel replaced under a desk ----

// A restore or a copy over the hotel while a desk still holds the old one (on the
// file, a desk it could not see; on a server, every connected desk): that desk stops
// writing, every change saying why, while a desk that opens the hotel anew works.
TEST_P(Desks, AHotelReplacedUnderADeskStopsItsWritesAndSaysWhy) {
  ASSERT_TRUE(A->ExecQuery(u"Insert Into Guest (ID, Name, IsDelete) Values ('{G1}', 'Before', 0)"_s));
  const QString backup = Db.Folder() + u"replacement.mdb"_s;
  TCopyReport report;
  ASSERT_TRUE(CopyHotelToFile(&Db.DataModule()->MainConnection, backup, false, &report))
      << report.Error.toStdString();
  if (Db.IsServer()) {
    TConnection source, server;
    source.Open(backup);
    server.OpenServer(Db.Location());
    ASSERT_TRUE(CopyHotelToServer(&source, &server, true, &report)) << report.Error.toStdString();
  } else {
    // As an administrator's install of a backup over the file does it: a new file
    // under the name.
    ASSERT_TRUE(QFile::remove(Db.FileName()));
    ASSERT_TRUE(QFile::copy(backup, Db.FileName()));
  }
  const QString said = u"The hotel was restored at another desk; the program must restart."_s;
  TLookup entry;
  entry.SetLookupTypeID(1);
  entry.SetLookupName(u"After"_s);
  EXPECT_FALSE(B->Manager->SaveLookup(&entry));
  EXPECT_EQ(B->Manager->FailureCause(), said);
  TBooking booking(u"270701001"_s, u"{ROOM}"_s, u"101"_s, kJuly1, 1);
  TStoreRefusal refusal;
  EXPECT_FALSE(booking.Save(B->Manager.get(), &refusal));
  EXPECT_EQ(B->Manager->FailureCause(), said);
  EXPECT_EQ(Count(B->Manager.get(), u"Select ID From Guest Where ID = '{G1}'"_s), 1) << "reads go on";

  TDesk fresh(Db.Location());
  EXPECT_TRUE(fresh.Manager->SaveLookup(&entry)) << fresh.Manager->FailureCause().toStdString();
  EXPECT_EQ(Count(fresh.Manager.get(), u"Select ID From Lookup Where LookupName = 'After'"_s), 1);
  EXPECT_EQ(Count(fresh.Manager.get(), u"Select ID From Guest Where ID = '{G1}'"_s), 1);
}

// ---- caches follow other desks ----

// Within one action the rights are looked up against one reading of the change
// counter; the next action, or a change stored by this desk, reads it again.
TEST_P(Desks, RightsAskedInOneActionReadTheCounterOnceAndTheNextActionSeesAChange) {
  Db.AddStaff(u"Clerk"_s, u"pw"_s, u"1|16"_s);
  TFrameManager* b = B->Manager.get();
  ASSERT_EQ(b->Login(u"Clerk"_s, u"pw"_s), u"Clerk"_s);
  (void)b->RefreshChangedCaches();
  ASSERT_TRUE(b->HasRight(u"ReservationSectionForm"_s, u"AddAction"_s));
  {
    TChangeCounterHold action(b);
    ASSERT_TRUE(b->HasRight(u"ReservationSectionForm"_s, u"AddAction"_s));
    ASSERT_TRUE(A->ExecQuery(QStringLiteral("Update Role Set RightStr = '1' Where Name = 'Clerk role'")));
    // Taken away meanwhile: the action under way goes on with what it read.
    EXPECT_TRUE(b->HasRight(u"ReservationSectionForm"_s, u"AddAction"_s));
    {
      TChangeCounterHold inner(b);  // a hold inside another is the same action
      EXPECT_TRUE(b->HasRight(u"ReservationSectionForm"_s, u"AddAction"_s));
    }
    EXPECT_TRUE(b->HasRight(u"ReservationSectionForm"_s, u"AddAction"_s));
  }
  // The next action.
  EXPECT_FALSE(b->HasRight(u"ReservationSectionForm"_s, u"AddAction"_s));
  {
    TChangeCounterHold action(b);
    EXPECT_TRUE(b->HasRight(u"ReservationSectionForm"_s, u"SearchAction"_s));
    ASSERT_TRUE(A->ExecQuery(QStringLiteral("Update Staff Set Status = 0 Where Name = 'Clerk'")));
    EXPECT_TRUE(b->HasRight(u"ReservationSectionForm"_s, u"SearchAction"_s));
    // A change this desk stores makes it look again within the action.
    ASSERT_TRUE(b->ExecQuery(QStringLiteral("Update Lookup Set LookupName = LookupName Where 1 = 0")));
    EXPECT_FALSE(b->HasRight(u"ReservationSectionForm"_s, u"SearchAction"_s));
  }
  // Outside any action (no event loop runs here) every question looks.
  ASSERT_TRUE(A->ExecQuery(QStringLiteral("Update Staff Set Status = 1 Where Name = 'Clerk'")));
  EXPECT_TRUE(b->HasRight(u"ReservationSectionForm"_s, u"SearchAction"_s));
  ASSERT_TRUE(A->ExecQuery(QStringLiteral("Update Staff Set Status = 0 Where Name = 'Clerk'")));
  EXPECT_FALSE(b->HasRight(u"ReservationSectionForm"_s, u"SearchAction"_s));
}

TEST_P(Desks, ARightRemovedAtOneDeskStopsWorkingAtTheOtherWithoutANewLogin) {
  Db.AddStaff(u"Clerk"_s, u"pw"_s, u"1|16"_s);
  TFrameManager* b = B->Manager.get();
  ASSERT_EQ(b->Login(u"Clerk"_s, u"pw"_s), u"Clerk"_s);
  ASSERT_TRUE(b->HasRight(u"ReservationSectionForm"_s, u"AddAction"_s));
  (void)b->RefreshChangedCaches();  // the clerk was added after B started
  EXPECT_FALSE(b->RefreshChangedCaches());  // nothing changed since

  // A takes the right away from the clerk's role.
  ASSERT_TRUE(A->ExecQuery(u"Update Role Set RightStr = '1' Where Name = 'Clerk role'"_s));
  EXPECT_FALSE(b->HasRight(u"ReservationSectionForm"_s, u"AddAction"_s));
  EXPECT_TRUE(b->HasRight(u"ReservationSectionForm"_s, u"SearchAction"_s));
  // Switched off at A: nothing is left.
  ASSERT_TRUE(A->ExecQuery(u"Update Staff Set Status = 0 Where Name = 'Clerk'"_s));
  EXPECT_FALSE(b->HasRight(u"ReservationSectionForm"_s, u"SearchAction"_s));

  // Settings, captions and staff are read again when a section is shown.
  A->SetConfigStr(u"Config"_s, u"Currency"_s, u"£"_s);
  ASSERT_TRUE(A->SaveSysConfigSection(u"Config"_s));
  ASSERT_TRUE(A->ExecQuery(u"Insert Into SysCaption(LangIndex, SectionName, CaptionName, [Value]) "
                           "Values(1, 'TestForm', 'btnX', 'From A')"_s));
  b->SetConfigStr(u"Company"_s, u"City"_s, u"typed at B, not saved yet"_s);
  EXPECT_TRUE(b->RefreshChangedCaches());
  EXPECT_EQ(b->GetConfigStr(u"Config"_s, u"Currency"_s, u"$"_s), u"£"_s);
  EXPECT_EQ(b->GetCaption(u"TestForm"_s, u"btnX"_s, u"English"_s), u"From A"_s);
  EXPECT_EQ(b->GetConfigStr(u"Company"_s, u"City"_s, u""_s), u"typed at B, not saved yet"_s);
  EXPECT_EQ(b->GetStaffList()->FindFirst([](const TStaff& s) { return s.Name() == u"Clerk"_s; })->Status(), 0);
  EXPECT_FALSE(b->RefreshChangedCaches());
}

// ---- logins that resist guessing ----

// Failures are counted in the database per name, known or not: after the third the
// name waits at every desk (and in every process), even with the right password;
// once the wait is over the right password logs in and the count starts again.
TEST_P(Desks, FailedLoginsMakeTheNameWaitAtEveryDesk) {
  Db.AddStaff(u"Clerk"_s, u"pw"_s, u"1"_s);
  TFrameManager* b = B->Manager.get();
  for (const char* name : {"Clerk", "Nobody"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(A->Login(QString::fromUtf8(name), u"guess1"_s).isEmpty());
    EXPECT_EQ(A->LoginWaitSeconds(), 0);
    EXPECT_TRUE(b->Login(QString::fromUtf8(name), u"guess2"_s).isEmpty());  // another desk counts on
    EXPECT_EQ(b->LoginWaitSeconds(), 0);
    EXPECT_TRUE(A->Login(QString::fromLatin1(name).toUpper(), u"guess3"_s).isEmpty());  // the case does not matter
    // Waiting now, at both desks, whatever the password.
    EXPECT_TRUE(b->Login(QString::fromUtf8(name), u"pw"_s).isEmpty());
    EXPECT_GT(b->LoginWaitSeconds(), 0);
    EXPECT_LE(b->LoginWaitSeconds(), TFrameManager::LoginDelaySeconds(3));
    EXPECT_TRUE(A->Login(QString::fromUtf8(name), u"pw"_s).isEmpty());
    EXPECT_GT(A->LoginWaitSeconds(), 0);
  }
  EXPECT_EQ(Value(A, u"Select Failures From LoginFailure Where Name = 'clerk'"_s), u"3"_s);
  // The wait ends (moved into the past here): the right password, then a clean slate.
  ASSERT_TRUE(A->ExecQuery(u"Update LoginFailure Set NextTry = 0"_s));
  EXPECT_EQ(b->Login(u"Clerk"_s, u"pw"_s), u"Clerk"_s);
  EXPECT_EQ(Count(A, u"Select Name From LoginFailure Where Name = 'clerk'"_s), 0);
  // A name that goes on failing waits longer each time.
  EXPECT_TRUE(A->Login(u"Nobody"_s, u"guess4"_s).isEmpty());
  EXPECT_EQ(Value(A, u"Select Failures From LoginFailure Where Name = 'nobody'"_s), u"4"_s);
}

// ---- rights are given only by who holds them ----

// A receptionist who may view reservations and staff and edit staff members edits
// staff; what he may give is what he holds, and another role only with the right to
// edit roles.
TEST_P(Desks, ARoleIsGivenOnlyByWhoHoldsItsRights) {
  const QString clerk = Db.AddStaff(u"Receptionist"_s, u"pw"_s, u"1|8|46"_s);
  const QString lesser = Db.AddStaff(u"Viewer"_s, u"pw"_s, u"1"_s);
  Db.AddStaff(u"Peer"_s, u"pw"_s, u"1|8|46"_s);
  TFrameManager* b = B->Manager.get();
  ASSERT_EQ(b->Login(u"Receptionist"_s, u"pw"_s), u"Receptionist"_s);
  EXPECT_TRUE(b->LoadStaffList());
  EXPECT_TRUE(b->LoadRoles());
  const auto roleOf = [&](const QString& name) {
    return Value(A, FormatSQL("Select ID From Role Where Name = %s", {QuotedStr(name)}));
  };
  const QString administrator = QString::fromLatin1(kAdministratorRoleID);
  using R = TFrameManager::TStaffRefusal;
  const struct {
    const char* what;
    QString staffID;  // empty: a new member
    QString roleID;
    R refusal;
  } cases[] = {
      {"his own record to Administrator", clerk, administrator, R::RoleChangeNotAllowed},
      {"his own record, his role, another phone", clerk, roleOf(u"Receptionist role"_s), R::None},
      {"another member to Administrator", lesser, administrator, R::RoleChangeNotAllowed},
      {"another member to a role he holds too", lesser, roleOf(u"Peer role"_s), R::RoleChangeNotAllowed},
      {"a new member as Administrator", QString(), administrator, R::RoleNotHeld},
      {"a new member with a lesser role", QString(), roleOf(u"Viewer role"_s), R::None},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TStaff staff;
    if (!c.staffID.isEmpty()) staff.Assign(*b->GetStaffList()->FindByID(c.staffID));
    else staff.SetName(QStringLiteral("New %1").arg(++n));
    staff.SetPhone1(u"555"_s);
    staff.SetRoleID(c.roleID);
    staff.SetStatus(1);
    R refusal = R::Failed;
    const TResult saved = b->SaveStaff(&staff, &refusal);
    EXPECT_EQ(saved.IsOk(), c.refusal == R::None);
    EXPECT_EQ(saved.IsRefused(), c.refusal == R::RoleNotHeld || c.refusal == R::RoleChangeNotAllowed);
    EXPECT_EQ(refusal, c.refusal);
    if (!c.staffID.isEmpty() && c.refusal != R::None) {
      EXPECT_NE(Value(A, FormatSQL("Select RoleID From Staff Where ID = %s", {QuotedStr(c.staffID)})), c.roleID);
    }
  }
  EXPECT_EQ(Count(A, u"Select ID From Staff Where RoleID = '"_s + administrator + u"'"_s), 1);  // Admin alone

  // With the right to edit roles he may move a member, but still only to what he holds.
  ASSERT_TRUE(A->ExecQuery(u"Update Role Set RightStr = '1|8|46|51' Where Name = 'Receptionist role'"_s));
  TStaff viewer;
  viewer.Assign(*b->GetStaffList()->FindByID(lesser));
  viewer.SetRoleID(administrator);
  R refusal = R::None;
  EXPECT_FALSE(b->SaveStaff(&viewer, &refusal));
  EXPECT_EQ(refusal, R::RoleNotHeld);
  viewer.SetRoleID(roleOf(u"Peer role"_s));
  EXPECT_TRUE(b->SaveStaff(&viewer, &refusal));
  EXPECT_EQ(refusal, R::None);

  // Nor can a role he edits gain a right he lacks.
  TRole role;
  role.Assign(*b->GetRoles()->FindFirst([](const TRole& r) { return r.Name() == u"Viewer role"_s; }));
  role.SetRightStr(u"1|8|13"_s);
  bool notHeld = false;
  EXPECT_FALSE(b->SaveRole(&role, &notHeld));
  EXPECT_TRUE(notHeld);
  role.SetRightStr(u"1|8"_s);
  EXPECT_TRUE(b->SaveRole(&role, &notHeld));
  EXPECT_FALSE(notHeld);

  // The administrator holds every right.
  EXPECT_TRUE(A->LoadStaffList());
  TStaff promoted;
  promoted.Assign(*A->GetStaffList()->FindByID(lesser));
  promoted.SetRoleID(administrator);
  EXPECT_TRUE(A->SaveStaff(&promoted));
}

// ---- card numbers ----

// A card typed for a guest or a payment is stored as its last four digits; whole ones
// an older database kept are found by check and masked by mask-cards.
TEST_P(Desks, CardNumbersAreKeptAsTheirLastFourDigits) {
  TGuest guest;
  guest.SetName(u"Ann Lee"_s);
  guest.SetCreditCardNo(u"4111 1111 1111 1111"_s);
  ASSERT_TRUE(A->SaveGuest(&guest));
  EXPECT_EQ(guest.CreditCardNo(), u"**** **** **** 1111"_s);
  EXPECT_EQ(Value(A, u"Select CreditCardNo From Guest Where Name = 'Ann Lee'"_s), u"**** **** **** 1111"_s);

  TBooking booking(u"C1"_s, u"{ROOM}"_s, u"101"_s, kJuly1, 1);
  booking.AddPayment(50);
  booking.Payments.Items(0)->SetCreditCardNo(u"5500000000000004"_s);
  ASSERT_TRUE(booking.Save(A));
  EXPECT_EQ(Value(A, u"Select CreditCardNo From ReservationPayment Where IsDelete = 0"_s), u"**** **** **** 0004"_s);

  TConnection* connection = &Db.DataModule()->MainConnection;
  EXPECT_TRUE(FindFullCardNumbers(connection).isEmpty());
  ASSERT_TRUE(A->ExecQuery(u"Update Guest Set CreditCardNo = '4111111111111111' Where Name = 'Ann Lee'"_s));
  ASSERT_TRUE(A->ExecQuery(u"Update ReservationPayment Set CreditCardNo = '5500 0000 0000 0004'"_s));
  const QStringList found = FindFullCardNumbers(connection);
  ASSERT_EQ(found.size(), 2) << found.join(u'\n').toStdString();
  EXPECT_TRUE(found[0].contains(u"guest Ann Lee"_s)) << found[0].toStdString();
  EXPECT_EQ(MaskStoredCardNumbers(connection), 2);
  EXPECT_EQ(Value(A, u"Select CreditCardNo From Guest Where Name = 'Ann Lee'"_s), u"**** **** **** 1111"_s);
  EXPECT_EQ(Value(A, u"Select CreditCardNo From ReservationPayment Where IsDelete = 0"_s), u"**** **** **** 0004"_s);
  EXPECT_TRUE(FindFullCardNumbers(connection).isEmpty());
  EXPECT_EQ(MaskStoredCardNumbers(connection), 0);
}

TEST_P(Desks, AMarkOfTheStoredDataMovesWithEveryStoreHereOrAtAnotherDeskAndWithNothingElse) {
  TFrameManager* b = B->Manager.get();
  const TDataMark start = b->DataMark();
  ASSERT_TRUE(start.Known());
  // Reading, here or at the other desk, stores nothing.
  ASSERT_TRUE(b->OpenQuery(u"Select * From Guest"_s));
  ASSERT_TRUE(A->OpenQuery(u"Select * From Reservation"_s));
  b->MainQuery()->Close();
  A->MainQuery()->Close();
  EXPECT_FALSE(b->DataChangedSince(start));

  struct TCase {
    const char* Name;
    TFrameManager* Writer;
    const char* Statement;
  };
  const TCase cases[] = {
      {"another desk stores", A, "Insert Into Guest(ID, Name, IsDelete) Values('{G1}', 'Ann', 0)"},
      {"this desk stores", b, "Update Guest Set Name = 'Ann Lee' Where ID = '{G1}'"},
      {"another desk deletes", A, "Update Guest Set IsDelete = 1 Where ID = '{G1}'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TDataMark before = b->DataMark();
    ASSERT_TRUE(c.Writer->ExecQuery(QString::fromLatin1(c.Statement)));
    EXPECT_TRUE(b->DataChangedSince(before));
    EXPECT_FALSE(b->DataChangedSince(b->DataMark()));
  }
  {
    // A change another desk gave up stored nothing; one under way counts when it
    // commits, not before.
    const TDataMark before = b->DataMark();
    {
      TTransaction dropped(&Db.DataModule()->MainConnection);
      ASSERT_TRUE(A->ExecQuery(QStringLiteral("Insert Into Guest(ID, Name, IsDelete) Values('{G2}', 'Bo', 0)")));
      EXPECT_FALSE(b->DataChangedSince(before));
    }
    EXPECT_FALSE(b->DataChangedSince(before));
    TTransaction kept(&Db.DataModule()->MainConnection);
    ASSERT_TRUE(A->ExecQuery(QStringLiteral("Insert Into Guest(ID, Name, IsDelete) Values('{G3}', 'Cy', 0)")));
    EXPECT_FALSE(b->DataChangedSince(before));
    kept.Commit();
    EXPECT_TRUE(b->DataChangedSince(before));
  }
  // A mark that was never taken (an engine without these counts) always counts as changed.
  EXPECT_TRUE(b->DataChangedSince(TDataMark()));
}

// ---- older databases ----

class OlderDatabase : public ::testing::Test {
 protected:
  static void Capture(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) Warnings << message;
  }
  void SetUp() override {
    File = Dir.path() + QStringLiteral("/old.mdb");
    QString error;
    ASSERT_TRUE(CreateDeliveredDatabase(File, false, &error)) << error.toStdString();
    // As version 2 made it: no row version, no counter, no unique indexes; and one
    // night claimed twice.
    TConnection old;
    old.Open(File);
    QString script;
    for (const QString& trigger : {QStringLiteral("Staff"), QStringLiteral("Role"), QStringLiteral("Department"),
                                   QStringLiteral("SysConfig"), QStringLiteral("SysCaption")})
      for (const char* event : {"Insert", "Update", "Delete"})
        script += QStringLiteral("Drop Trigger TR_%1_%2;").arg(trigger, QLatin1String(event));
    script += QStringLiteral("Drop Table ChangeCount; Alter Table Reservation Drop Column RowVersion;"
                             "Delete From SysCaption Where [Value] Like '%otro puesto%';"
                             "Drop Table LoginFailure; Delete From SysCaption Where CaptionName = 'LoginWait';"
                             "Delete From SysConfig Where [Section] = 'Layout';");
    for (const QString& statement : UniqueIndexStatements())
      script += QStringLiteral("Drop Index %1;").arg(statement.section(QLatin1Char(' '), 6, 6));
    script += QStringLiteral(
        "Insert Into Reservation(ID, Code, Status, IsDelete) Values('{A}', 'A', 1, 0), ('{B}', 'B', 1, 0);"
        "Insert Into RoomOccupation(ID, RoomID, ReservationID, OccupationDate, IsDelete) Values"
        "('{A1}', '{ROOM}', '{A}', '2027-07-01', 0), ('{B1}', '{ROOM}', '{B}', '2027-07-01', 0);"
        "PRAGMA user_version = 2;");
    old.ExecScript(script);
    Warnings.clear();
    Previous = qInstallMessageHandler(Capture);
  }
  void TearDown() override { qInstallMessageHandler(Previous); }
  QStringList IndexNames(TConnection* connection) {
    QStringList names;
    TQuery query(connection);
    query.SetSQL(u"Select name From sqlite_master Where type = 'index' And name Like 'UX%'"_s);
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) names << query.Fields(0).AsString();
    names.sort();
    return names;
  }
  QTemporaryDir Dir;
  QString File;
  QtMessageHandler Previous = nullptr;
  static inline QStringList Warnings;
};

TEST_F(OlderDatabase, OpensWithTheNewColumnsAndLogsTheNightClaimedTwice) {
  TMainDataModule module;
  ASSERT_TRUE(module.ConnectDatabase(File)) << module.LastError().toStdString();
  EXPECT_EQ(SchemaVersion(&module.MainConnection), kSchemaVersion);
  // Every rule but the broken one is in place, and the log names the conflict.
  EXPECT_EQ(IndexNames(&module.MainConnection),
            QStringList({u"UX_BillNo_BillName"_s, u"UX_Reservation_LiveCode"_s, u"UX_Staff_LiveName"_s, u"UX_SysConfig_Key"_s}));
  ASSERT_EQ(Warnings.size(), 1) << Warnings.join(u'\n').toStdString();
  EXPECT_TRUE(Warnings[0].contains(u"UX_RoomOccupation_LiveNight"_s)) << Warnings[0].toStdString();
  EXPECT_TRUE(Warnings[0].contains(u"{ROOM}/2027-07-01"_s)) << Warnings[0].toStdString();

  TFrameManager fm(&module, File);
  fm.InitCaches();
  ASSERT_EQ(fm.Login(u"Admin"_s, u""_s), u"Admin"_s);
  TReservation loaded;
  ASSERT_TRUE(fm.LoadReservationByCode(&loaded, u"A"_s));
  EXPECT_EQ(loaded.RowVersion(), 0);
  const qint64 counter = fm.ReadChangeCounter();
  EXPECT_GE(counter, 0);
  ASSERT_TRUE(fm.ExecQuery(u"Update Staff Set Code = 'x' Where Name = 'Admin'"_s));
  EXPECT_EQ(fm.ReadChangeCounter(), counter + 1);
  fm.SetConfigInt(u"Config"_s, u"LangIndex"_s, kLangSpanish);
  EXPECT_TRUE(fm.ReloadCaptions());
  EXPECT_TRUE(fm.GetCaption(u"ReservationEditForm"_s, u"ReservationRoomTaken"_s, u""_s).contains(u"%2"_s))
      << "the new captions are in too";
  EXPECT_TRUE(fm.GetCaption(u"LoginForm"_s, u"LoginWait"_s, u""_s).startsWith(u"Demasiados"_s)) << "and those of the logins";
  // Failed logins are counted from now on.
  EXPECT_TRUE(fm.Login(u"Admin"_s, u"guess"_s).isEmpty());
  EXPECT_EQ(Value(&fm, u"Select Failures From LoginFailure Where Name = 'admin'"_s), u"1"_s);

  // Mended at another desk: the next open makes the index, quietly.
  ASSERT_TRUE(fm.ExecQuery(u"Update RoomOccupation Set IsDelete = 1 Where ID = '{B1}'"_s));
  module.DisconnectDatabase();
  Warnings.clear();
  ASSERT_TRUE(module.ConnectDatabase(File));
  EXPECT_TRUE(IndexNames(&module.MainConnection).contains(u"UX_RoomOccupation_LiveNight"_s));
  EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(u'\n').toStdString();
}

}  // namespace
