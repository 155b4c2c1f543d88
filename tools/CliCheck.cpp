// velmora-cli check: the engine's integrity check and the program's own rules over the
// stored rows, for a nightly job or before a backup is trusted.
#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <cmath>
#include <functional>

#include "app/InstallFolderUtils.h"
#include "data/AuditUtils.h"
#include "data/CardUtils.h"
#include "data/DatabaseSetup.h"
#include "data/MainDM.h"
#include "tools/CliCommon.h"

namespace {

// Stored amounts have two decimals; sums of them may differ by rounding dust only.
constexpr double kMoneyTolerance = 0.005;

bool Differ(double a, double b) { return std::fabs(a - b) > kMoneyTolerance; }

QString Money(double value) { return QString::number(value, 'f', 2); }

// Runs one check; a file too damaged to answer it is a problem found, and the other
// checks still run.
void Walk(TConnection* connection, const QString& sql, QStringList* problems, const char* what,
          const std::function<void(TQuery&)>& row) {
  try {
    TQuery query(connection);
    query.SetSQL(sql);
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) row(query);
  } catch (const EDatabaseError& error) {
    *problems << QStringLiteral("%1: cannot be read: %2").arg(QLatin1String(what), QString::fromUtf8(error.what()));
  }
}

}  // namespace

QStringList FindDatabaseProblems(TConnection* connection) {
  QStringList problems;
  // The server checks its own pages; the file's check is the embedded engine's.
  if (!connection->IsServer()) {
    Walk(connection, QStringLiteral("PRAGMA integrity_check"), &problems, "integrity", [&](TQuery& q) {
      const QString text = q.Fields(0).AsString();
      if (text != QLatin1String("ok")) problems << QStringLiteral("integrity: ") + text;
    });
  }

  // A room can hold one stay a night. The rows are grouped here rather than by the
  // statement: a room's name or a reservation's code falls back on an identifier, and
  // the server compares those by another collation than names.
  QMap<QPair<QString, QString>, QStringList> twice;  // (night, room) -> codes
  Walk(connection,
       QStringLiteral("Select r.Name, o.RoomID, substr(o.OccupationDate, 1, 10) As Night, v.Code, o.ReservationID "
                      "From RoomOccupation o Left Join Room r On r.ID = o.RoomID "
                      "Left Join Reservation v On v.ID = o.ReservationID "
                      "Where o.IsDelete = 0 And Exists (Select d.ID From RoomOccupation d Where d.IsDelete = 0 "
                      "And d.RoomID = o.RoomID And substr(d.OccupationDate, 1, 10) = substr(o.OccupationDate, 1, 10) "
                      "And d.ID <> o.ID)"),
       &problems, "nights claimed twice", [&](TQuery& q) {
         const QString room = q.Fields(0).IsNull() ? q.Fields(1).AsString() : q.Fields(0).AsString();
         const QString code = q.Fields(3).IsNull() ? q.Fields(4).AsString() : q.Fields(3).AsString();
         twice[{q.Fields(2).AsString(), room}] << code;
       });
  for (auto it = twice.begin(); it != twice.end(); ++it) {
    QStringList codes = it.value();
    codes.sort();  // the engine gives the rows in no set order
    problems << QStringLiteral("night claimed twice: room %1 on %2 by %3")
                    .arg(it.key().second, it.key().first, codes.join(QStringLiteral(", ")));
  }

  // Live room-nights block the room; only a live, not cancelled, not no-show
  // reservation may hold them.
  Walk(connection,
       QStringLiteral("Select o.ReservationID, Max(v.Code), Max(v.Status), Max(v.IsDelete), Count(*) As Nights, "
                      "Min(substr(o.OccupationDate, 1, 10)) As First "
                      "From RoomOccupation o Left Join Reservation v On v.ID = o.ReservationID "
                      "Where o.IsDelete = 0 And (v.ID Is Null Or v.IsDelete <> 0 Or v.Status In (5, 6)) "
                      "Group By o.ReservationID Order By 6, 1"),
       &problems, "room-nights without a live reservation", [&](TQuery& q) {
         QString why;
         if (q.Fields(1).IsNull() && q.Fields(2).IsNull())
           why = QStringLiteral("no such reservation");
         else if (q.Fields(3).AsInteger() != 0)
           why = QStringLiteral("reservation %1 is deleted").arg(q.Fields(1).AsString());
         else
           why = QStringLiteral("reservation %1 is %2").arg(q.Fields(1).AsString(),
                                                           q.Fields(2).AsInteger() == 5 ? QStringLiteral("cancelled")
                                                                                        : QStringLiteral("a no-show"));
         problems << QStringLiteral("room-nights without a live reservation: %1 night(s) from %2 of %3 (%4)")
                         .arg(q.Fields(4).AsString(), q.Fields(5).AsString(), q.Fields(0).AsString(), why);
       });

  // The stored totals are what the editor computed from the lines it stored with them.
  Walk(connection,
       QStringLiteral("Select v.Code, v.RoomTotal, v.ServiceTotal, v.Total, v.Paid, v.Balance, "
                      "(Select Coalesce(Sum(o.Rate), 0) From RoomOccupation o Where o.ReservationID = v.ID), "
                      "(Select Coalesce(Sum(s.Subtotal), 0) From ReservationService s "
                      "  Where s.ReservationID = v.ID And s.IsDelete = 0), "
                      "(Select Coalesce(Sum(p.Total), 0) From ReservationPayment p "
                      "  Where p.ReservationID = v.ID And p.IsDelete = 0) "
                      "From Reservation v Where v.IsDelete = 0 Order By v.Code"),
       &problems, "totals", [&](TQuery& q) {
         const QString code = q.Fields(0).AsString();
         const double roomTotal = q.Fields(1).AsFloat(), serviceTotal = q.Fields(2).AsFloat();
         const double total = q.Fields(3).AsFloat(), paid = q.Fields(4).AsFloat(), balance = q.Fields(5).AsFloat();
         const double nights = q.Fields(6).AsFloat(), services = q.Fields(7).AsFloat(), payments = q.Fields(8).AsFloat();
         auto differs = [&](const char* what, double stored, const char* lines, double sum) {
           problems << QStringLiteral("totals differ from lines: reservation %1 %2 %3, %4 %5")
                           .arg(code, QLatin1String(what), Money(stored), QLatin1String(lines), Money(sum));
         };
         if (Differ(roomTotal, nights)) differs("room total", roomTotal, "its room-nights", nights);
         if (Differ(serviceTotal, services)) differs("service total", serviceTotal, "its service lines", services);
         if (Differ(paid, payments)) differs("paid", paid, "its payment lines", payments);
         if (Differ(balance, total - paid)) differs("balance", balance, "total less paid", total - paid);
       });
  // Card numbers are kept as their last four digits only; an older database may hold
  // whole ones.
  try {
    problems << FindFullCardNumbers(connection);
  } catch (const EDatabaseError& error) {
    problems << QStringLiteral("card numbers: cannot be read: ") + QString::fromUtf8(error.what());
  }
  return problems;
}

int CliCheck(QStringList args) {
  const bool verbose = CliTakeFlag(args, QStringLiteral("--verbose"));
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("check takes no argument ") + args[0]);
  TConnection connection;
  QString reason;
  if (!CliOpenDatabase(&connection, &reason, false)) {
    CliErr(reason);
    Audit(QStringLiteral("check of %1: cannot be opened").arg(DatabaseLocation()));
    return kCliCannotOpen;
  }
  // A sound file of another program is no hotel with problems: it is not checked at
  // all. A damaged one whose catalogue cannot be read is checked (and its damage said).
  if (CliRefuseForeign(&connection)) return kCliCannotOpen;
  const QStringList problems = FindDatabaseProblems(&connection);
  for (const QString& problem : problems) CliOut(problem);
  const QString place = connection.IsServer() ? connection.FileName() : AuditPath(connection.FileName());
  // The audit keeps the count and the first few; the whole list went to the output.
  constexpr int kProblemsLogged = 3;
  if (problems.isEmpty())
    Audit(QStringLiteral("check of %1: no problems").arg(place));
  else
    Audit(QStringLiteral("check of %1: %2 problem(s): %3%4")
              .arg(place)
              .arg(problems.size())
              .arg(problems.mid(0, kProblemsLogged).join(QStringLiteral("; ")),
                   problems.size() > kProblemsLogged ? QStringLiteral("; ...") : QString()));
  // A clean check says nothing unless asked, as a cron job should.
  if (problems.isEmpty() && verbose) CliOut(QStringLiteral("No problems found in ") + connection.FileName());
  return problems.isEmpty() ? 0 : 1;
}

int CliMaskCards(QStringList args) {
  QString backup;
  if (!CliTakeOption(args, QStringLiteral("--backup"), &backup)) return 2;
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("mask-cards takes no argument ") + args[0]);
  TConnection connection;
  QString reason;
  if (!CliOpenDatabase(&connection, &reason)) {
    CliErr(reason);
    return 1;
  }
  try {
    if (FindFullCardNumbers(&connection).isEmpty()) {
      CliOut(QStringLiteral("No whole card numbers in ") + connection.FileName());
      return 0;
    }
  } catch (const EDatabaseError& error) {
    CliErr(QStringLiteral("Cannot read the card numbers: ") + QString::fromUtf8(error.what()));
    return 1;
  }
  // The numbers are gone for good once masked: a backup first, and nothing without one.
  if (backup.isEmpty())
    backup = QFileInfo(connection.IsServer() ? GetDataFolder() + QStringLiteral("x") : connection.FileName()).absolutePath() +
             QStringLiteral("/VelmoraBeforeMaskCards") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
             QStringLiteral(".bak");
  connection.Close();
  if (CliBackup({QStringLiteral("--to"), backup}) != 0) {
    CliErr(QStringLiteral("Card numbers not masked: the backup failed"));
    return 1;
  }
  if (!CliOpenDatabase(&connection, &reason)) {
    CliErr(reason);
    return 1;
  }
  try {
    const int masked = MaskStoredCardNumbers(&connection);
    CliOut(QStringLiteral("Masked %1 card number(s); the whole ones are kept in the backup %2 only")
               .arg(masked)
               .arg(backup));
    return 0;
  } catch (const EDatabaseError& error) {
    CliErr(QStringLiteral("Card numbers not masked: ") + QString::fromUtf8(error.what()));
    return 1;
  }
}
