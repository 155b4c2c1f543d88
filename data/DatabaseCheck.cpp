#include "data/DatabaseCheck.h"

#include <QMap>
#include <QPair>
#include <cmath>
#include <functional>

#include "data/CardUtils.h"
#include "data/engine/MainDM.h"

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

QStringList EngineCheckProblems(TConnection* connection, TEngineCheck kind) {
  QStringList problems;
  if (connection->IsServer()) return problems;
  // The engine answers one row "ok" when all is well, otherwise a row per problem.
  TQuery query(connection);
  query.SetSQL(kind == TEngineCheck::Quick ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA integrity_check"));
  query.Open();
  for (query.First(); !query.Eof(); query.Next())
    if (query.Fields(0).AsString() != QLatin1String("ok")) problems << query.Fields(0).AsString();
  if (query.RecordCount() < 1) problems << QStringLiteral("the engine's check answered nothing");
  return problems;
}

TFilePages ReadFilePages(TConnection* connection) {
  if (connection->IsServer()) throw EDatabaseError("A server database has no file to compact");
  const auto value = [connection](const char* pragma) {
    TQuery query(connection);
    query.SetSQL(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma)));
    query.Open();
    return query.Fields(0).AsInteger();
  };
  TFilePages pages;
  pages.Pages = value("page_count");
  pages.FreePages = value("freelist_count");
  pages.PageSize = value("page_size");
  return pages;
}

QStringList FindDatabaseProblems(TConnection* connection) {
  QStringList problems;
  try {
    for (const QString& text : EngineCheckProblems(connection, TEngineCheck::Full))
      problems << QStringLiteral("integrity: ") + text;
  } catch (const EDatabaseError& error) {
    problems << QStringLiteral("integrity: cannot be read: ") + QString::fromUtf8(error.what());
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

