// Several desks on one data folder: N processes each make M bookings in a small hotel
// (so that they meet over rooms and nights), and pay and check in reservations any
// desk made. Prints what was saved and refused, and what must never happen: duplicate
// codes, nights claimed twice, payments a desk was told were stored but are not.
//
//   bench_desks [--desks N] [--bookings M] [--rooms R] [--data DIR] [--seed S]
//               [--postgres | --server CONNECTION]
//
// Defaults: 4 desks, 100 bookings each, 8 rooms over 30 nights; a new database in a
// temporary folder unless --data names one (which is then replaced). --postgres runs
// the desks on a new database of a private PostgreSQL server started for the run,
// --server on the given database, which must be empty.
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/BenchHotel.h"
#include "bench/BenchServer.h"
#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"

namespace {

// Every stay falls in the 30 nights from this day, far from any real date.
const QDate kFirstNight(2030, 1, 1);
constexpr int kNights = 30;

// What one desk did, as it was told by the store.
struct TDeskTally {
  // Refusals, split by kind (see Count); Saved counts only new bookings that were stored.
  qint64 Saved = 0, RoomTaken = 0, Changed = 0, StatusRefused = 0, Failed = 0;
  qint64 Payments = 0, CheckIns = 0;
  double PaidCents = 0;  // the payments the desk was told were stored
};

// For a file, CreateDeliveredDatabase makes the database; for a server, the schema is created on
// the given connection and a database error gives false.
bool MakeHotel(const QString& file, int rooms, bool server) {
  QString error;
  TConnection connection;
  if (server) {
    try {
      connection.OpenServer(file);
      CreateServerSchema(&connection);
    } catch (const EDatabaseError& e) {
      std::fprintf(stderr, "cannot make the database on the server: %s\n", e.what());
      return false;
    }
  } else {
    if (!CreateDeliveredDatabase(file, true, &error)) {
      std::fprintf(stderr, "cannot make the database: %s\n", qPrintable(error));
      return false;
    }
    connection.Open(file);
  }
  // One change either way (the server makes a script one change of its own).
  QString script = server ? QString() : QStringLiteral("BEGIN;");
  // Room r gets ID {ROOM-r} and name 101+r, so room 0 is '101'. RunDesk builds the same pair from
  // its random room number.
  for (int r = 0; r < rooms; ++r)
    script += QStringLiteral("Insert Into Room(ID, Name, RoomTypeID, IsDelete) Values('{ROOM-%1}', '%2', '{TYPE}', 0);")
                  .arg(r)
                  .arg(101 + r);
  if (!server) script += QStringLiteral("COMMIT;");
  connection.ExecScript(script);
  return true;
}

// Gives an empty string when the statement fails or returns no row; otherwise the first field of
// the first row.
QString Field(TFrameManager* fm, const QString& statement) {
  if (!fm->OpenQuery(statement) || fm->MainQuery()->RecordCount() < 1) return QString();
  fm->MainQuery()->First();
  return fm->MainQuery()->Fields(0).AsString();
}

// StatusChanged, WrongStatus and NotFound all count as status refusals; any kind not listed counts
// as Failed.
void Count(TDeskTally* tally, const TStoreRefusal& refusal) {
  switch (refusal.Kind) {
    case TStoreRefusal::RoomTaken: ++tally->RoomTaken; break;
    case TStoreRefusal::Changed: ++tally->Changed; break;
    case TStoreRefusal::StatusChanged:
    case TStoreRefusal::WrongStatus:
    case TStoreRefusal::NotFound: ++tally->StatusRefused; break;
    default: ++tally->Failed; break;
  }
}

// One desk: books, then pays or checks in a reservation some desk made.
TDeskTally RunDesk(const QString& file, int bookings, int rooms, quint32 seed) {
  TDeskTally tally;
  QRandomGenerator random(seed);
  TMainDataModule module;
  TFrameManager fm(&module, file);
  fm.InitCaches();
  if (fm.Login(QStringLiteral("Admin"), QString()).isEmpty()) return tally;
  for (int b = 0; b < bookings; ++b) {
    // With the default 8 rooms and 30 nights, desks often pick the same room and night, which is
    // what forces RoomTaken refusals.
    const int room = random.bounded(rooms);
    // The start night is 0–29 days in and the stay is 1–3 nights, so a stay can end up to two
    // nights after the 30th.
    const QDate from = kFirstNight.addDays(random.bounded(kNights));
    const int nights = 1 + random.bounded(3);
    TReservation r;
    // The code comes from this desk's GetBillNo call on Reservation; the final check for duplicate
    // codes tests whether those numbers ever repeat across desks.
    r.SetCode(TFrameManager::FormatReservationCode(2, fm.GetBillNo(QStringLiteral("Reservation"))));
    r.SetStatus(rsConfirmed);
    r.SetRoomID(QStringLiteral("{ROOM-%1}").arg(room));
    r.SetRoom(QString::number(101 + room));
    r.SetGuestName(QStringLiteral("Guest %1").arg(b));
    r.SetCheckInDate(DateToStr(from));
    r.SetCheckOutDate(DateToStr(from.addDays(nights)));
    TRoomOccupationList lines;
    for (int n = 0; n < nights; ++n) {
      auto* night = new TRoomOccupation;
      night->SetRoomID(r.RoomID());
      night->SetRoomTypeID(QStringLiteral("{TYPE}"));
      night->SetOccupationDate(DateToStr(from.addDays(n)));
      night->SetRate(80);
      lines.Add(night);
    }
    TReservationServiceList services;
    TReservationPaymentList payments;
    r.SetTotals(RecalculateTotals(lines, services, payments, 0, false, 0));
    TStoreRefusal refusal;
    // A refused save counts under its refusal kind; the desk then goes on to touch another
    // reservation anyway.
    if (fm.SaveReservation(&r, &lines, &payments, &services, &refusal))
      ++tally.Saved;
    else
      Count(&tally, refusal);

    // Any desk's reservation: the one most likely to be touched at another desk too.
    const QString code = Field(&fm, QStringLiteral("Select Code From Reservation Where IsDelete = 0 And Status = %1 "
                                                   "Order By Random() Limit 1")
                                        .arg(rsConfirmed));
    // When no confirmed reservation exists yet, or it cannot be loaded, this round does nothing
    // more.
    if (code.isEmpty()) continue;
    TReservation other;
    if (!fm.LoadReservationByCode(&other, code)) continue;
    // About one round in three checks the reservation in; the rest add a payment to it.
    if (random.bounded(3) == 0) {
      if (fm.CheckInReservation(other.ID(), other.Status(), &refusal))
        ++tally.CheckIns;
      else
        Count(&tally, refusal);
      continue;
    }
    TRoomOccupationList otherNights;
    TReservationServiceList otherServices;
    TReservationPaymentList otherPayments;
    // Loads the reservation's current nights, services and payments so the save below writes back
    // everything already stored plus one new payment.
    Must(fm.LoadRoomOccupations(&otherNights, other.ID()), "LoadRoomOccupations");
    Must(fm.LoadReservationServices(&otherServices, other.ID()), "LoadReservationServices");
    Must(fm.LoadReservationPayments(&otherPayments, other.ID()), "LoadReservationPayments");
    auto* payment = new TReservationPayment;
    payment->SetPayType(QStringLiteral("Cash"));
    payment->SetTotal(10 + random.bounded(90));
    payment->SetPayTime(DateTimeToStr(QDateTime::currentDateTime()));
    // The amount is read before the list takes the payment; only an accepted save adds it to
    // PaidCents.
    const double amount = payment->Total();
    otherPayments.Add(payment);
    other.SetTotals(RecalculateTotals(otherNights, otherServices, otherPayments, 0, false, 0));
    if (fm.SaveReservation(&other, &otherNights, &otherPayments, &otherServices, &refusal)) {
      ++tally.Payments;
      tally.PaidCents += amount * 100;
    } else {
      Count(&tally, refusal);
    }
  }
  return tally;
}

// Removes the option and its value from args. A value that is missing, not a number or not
// positive gives the default.
int TakeInt(QStringList& args, const char* name, int def) {
  const int at = args.indexOf(QLatin1String(name));
  if (at < 0 || at + 1 >= args.size()) return def;
  const int value = args[at + 1].toInt();
  args.remove(at, 2);
  return value > 0 ? value : def;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const int desks = TakeInt(args, "--desks", 4);
  const int bookings = TakeInt(args, "--bookings", 100);
  const int rooms = TakeInt(args, "--rooms", 8);
  // Each desk gets seed*1000+d as its seed (seed 1, desk 2 → 1002), so with the same seed a run
  // repeats each desk's choices.
  const int seed = TakeInt(args, "--seed", 1);
  QTemporaryDir temp;
  QString folder = temp.path();
  const int data = args.indexOf(QStringLiteral("--data"));
  if (data >= 0 && data + 1 < args.size()) folder = args[data + 1];
  QDir().mkpath(folder);
  QString serverGiven;
  const int serverAt = args.indexOf(QStringLiteral("--server"));
  if (serverAt >= 0 && serverAt + 1 < args.size()) serverGiven = args[serverAt + 1];
  // --server names a database to use; --postgres alone makes BenchServerDatabase start a private
  // one.
  const bool onServer = !serverGiven.isEmpty() || args.contains(QStringLiteral("--postgres"));
  // The desks' database: a file of the folder, or a server's connection text.
  const QString file = onServer ? BenchServerDatabase(serverGiven) : folder + QStringLiteral("/BDB.mdb");
  // An empty file means no server database could be had; the reason is already on stderr.
  if (file.isEmpty() || !MakeHotel(file, rooms, onServer)) return 1;

  QElapsedTimer timer;
  timer.start();
  std::vector<pid_t> children;
  for (int d = 0; d < desks; ++d) {
    const pid_t pid = fork();
    if (pid < 0) return 1;
    // Each child is one desk with its own connection to the same store.
    if (pid == 0) {
      const TDeskTally tally = RunDesk(file, bookings, rooms, static_cast<quint32>(seed * 1000 + d));
      QFile out(QStringLiteral("%1/desk-%2.tally").arg(folder).arg(d));
      if (!out.open(QIODevice::WriteOnly)) _exit(2);
      // The child hands its tally back to the parent as the raw bytes of the struct. This works
      // because a forked child has the same struct layout as the parent.
      out.write(reinterpret_cast<const char*>(&tally), sizeof tally);
      out.close();
      // _exit skips destructors, so the child's copy of QTemporaryDir does not remove the folder
      // the parent still reads tallies from.
      _exit(0);
    }
    children.push_back(pid);
  }
  // Exit statuses are ignored; a desk that died shows up as a missing or short tally file below.
  for (const pid_t pid : children) waitpid(pid, nullptr, 0);
  const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;

  TDeskTally total;
  for (int d = 0; d < desks; ++d) {
    QFile in(QStringLiteral("%1/desk-%2.tally").arg(folder).arg(d));
    TDeskTally tally;
    // A missing or short tally file ends the bench with 1 before anything is printed.
    if (!in.open(QIODevice::ReadOnly) || in.read(reinterpret_cast<char*>(&tally), sizeof tally) != sizeof tally) {
      std::fprintf(stderr, "desk %d left no tally\n", d);
      return 1;
    }
    total.Saved += tally.Saved;
    total.RoomTaken += tally.RoomTaken;
    total.Changed += tally.Changed;
    total.StatusRefused += tally.StatusRefused;
    total.Failed += tally.Failed;
    total.Payments += tally.Payments;
    total.CheckIns += tally.CheckIns;
    total.PaidCents += tally.PaidCents;
  }

  // A fresh connection in the parent reads the store once every desk has ended.
  TMainDataModule module;
  TFrameManager fm(&module, file);
  // Counts the codes that more than one live reservation carries.
  const QString duplicateCodes = Field(&fm, QStringLiteral(
      "Select Count(*) From (Select Code From Reservation Where IsDelete = 0 Group By Code Having Count(*) > 1) As D"));
  // Counts the room-and-night pairs that more than one live occupation row holds.
  const QString doubleNights = Field(&fm, QStringLiteral(
      "Select Count(*) From (Select RoomID From RoomOccupation Where IsDelete = 0 Group By RoomID, OccupationDate "
      "Having Count(*) > 1) As D"));
  const qint64 storedPayments = Field(&fm, QStringLiteral("Select Count(*) From ReservationPayment Where IsDelete = 0")).toLongLong();
  // Both sides are in cents, so a lost amount shows as the difference between what desks were told
  // and what the store holds.
  const double storedCents =
      Field(&fm, QStringLiteral("Select Round(Coalesce(Sum(Total), 0) * 100) From ReservationPayment Where IsDelete = 0"))
          .toDouble();
  const QString storedReservations = Field(&fm, QStringLiteral("Select Count(*) From Reservation Where IsDelete = 0"));

  std::printf("desks %d x bookings %d, %d rooms over %d nights, %.2f s, on %s\n", desks, bookings, rooms, kNights, seconds,
              onServer ? "PostgreSQL" : "SQLite");
  std::printf("saved                 %lld (stored: %s)\n", static_cast<long long>(total.Saved), qPrintable(storedReservations));
  std::printf("refused, room taken   %lld\n", static_cast<long long>(total.RoomTaken));
  std::printf("refused, changed      %lld\n", static_cast<long long>(total.Changed));
  std::printf("refused, status       %lld\n", static_cast<long long>(total.StatusRefused));
  std::printf("failed (busy, error)  %lld\n", static_cast<long long>(total.Failed));
  std::printf("payments stored       %lld (rows: %lld)\n", static_cast<long long>(total.Payments),
              static_cast<long long>(storedPayments));
  std::printf("check-ins             %lld\n", static_cast<long long>(total.CheckIns));
  std::printf("duplicate codes       %s\n", qPrintable(duplicateCodes));
  std::printf("double-claimed nights %s\n", qPrintable(doubleNights));
  // Positive numbers here mean payments a desk was told were stored but that are not in the store.
  std::printf("lost payments         %lld (amount %.2f)\n", static_cast<long long>(total.Payments - storedPayments),
              (total.PaidCents - storedCents) / 100.0);
  // Rate over the whole span from the first fork to the last child ending, counting only saved
  // bookings.
  std::printf("bookings per second   %.1f\n", static_cast<double>(total.Saved) / seconds);
  // Refusals never fail the run. Only duplicate codes, double-claimed nights or a payment count
  // mismatch give exit 1, and so does any check query that returns nothing.
  return duplicateCodes == QLatin1String("0") && doubleNights == QLatin1String("0") && total.Payments == storedPayments
             ? 0
             : 1;
}
