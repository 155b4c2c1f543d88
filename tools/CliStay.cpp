// velmora-cli extend, shorten, move, checkout --early, noshow and history: the stay as
// it really happens, through the frame manager's own stay changes, as the desk makes
// them. Each exits 1 with the reason when refused.
#include <QDate>
#include <memory>
#include <vector>

#include "data/FrameManagerClasses.h"
#include "data/SQLUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/RoomDSClasses.h"
#include "tools/CliCommon.h"

namespace {

// The live reservation with the code; false, said, when there is none.
bool FindReservation(TFrameManager* fm, const QString& code, TReservation* reservation) {
  // The result has three outcomes: success, a database failure (IsFailed) and a plain miss. Only
  // the failure is reported as a read error, so a lookup that errored is never shown as an unknown
  // code.
  const TResult read = fm->LoadReservationByCode(reservation, code);
  if (read) return true;
  if (read.IsFailed())
    CliErr(QStringLiteral("Reservation %1 could not be read from the database (%2); nothing was changed.")
               .arg(code, read.Why()));
  else
    CliErr(QStringLiteral("No live reservation has the code ") + code);
  return false;
}

// Runs the change on the reservation as just read (a change made since is not
// overridden) and says what it did: the totals before and after.
int Run(TFrameManager* fm, const TReservation& reservation, TStayChange change) {
  change.ReservationID = reservation.ID();
  change.ShownVersion = reservation.RowVersion();
  TStayChangeOutcome outcome;
  const TResult done = fm->ChangeStay(change, &outcome);
  // A failed result is a database error and gets the nothing-was-changed sentence. Any other
  // refusal is said in the words ChangeStay gave in Why.
  if (!done) {
    CliErr(done.IsFailed() ? QStringLiteral("The database could not be written (%1); nothing was changed.")
                                 .arg(done.Why())
                           : done.Why());
    return 1;
  }
  CliOut(QStringLiteral("%1: %2").arg(outcome.Action, outcome.Detail));
  // Both totals are printed through FloatToSQL, in the same number form the SQL layer writes.
  CliOut(QStringLiteral("Total %1 -> %2").arg(FloatToSQL(outcome.TotalBefore), FloatToSQL(outcome.TotalAfter)));
  return 0;
}

// extend and shorten: the new check-out date, later or earlier than the booked one.
int ChangeCheckOut(QStringList args, bool later) {
  // name is used only in the messages. later decides which side of the booked check-out is
  // accepted.
  const QString name = later ? QStringLiteral("extend") : QStringLiteral("shorten");
  QDate out;
  if (!CliTakeDate(args, QStringLiteral("--out"), &out)) return 2;
  if (args.size() != 1) return CliUsageError(name + QStringLiteral(" takes one reservation code"));
  // own receives what CliOpenDesk opens for the EditAction right and stays in scope until the
  // change is done. A null fm ends the command with 1 and no further message here.
  std::shared_ptr<void> own;
  TFrameManager* fm = CliOpenDesk(own, "EditAction");
  if (!fm) return 1;
  TReservation reservation;
  if (!FindReservation(fm, args[0], &reservation)) return 1;
  const QDate booked = StrToDateTimeSafe(reservation.CheckOutDate()).date();
  // extend needs a date strictly later and shorten a date strictly earlier. An --out equal to the
  // booked check-out is refused by both, so no empty change is sent.
  if (later ? out <= booked : out >= booked) {
    CliErr(QStringLiteral("The stay ends on %1: %2 needs an --out %3 than that")
               .arg(DateToStr(booked), name, later ? QStringLiteral("later") : QStringLiteral("earlier")));
    return 1;
  }
  TStayChange change;
  // A Dates change sets only the new check-out; the arrival is left as it is.
  change.Kind = TStayChange::Dates;
  change.NewCheckOut = out;
  return Run(fm, reservation, change);
}

}  // namespace

int CliExtend(QStringList args) { return ChangeCheckOut(std::move(args), true); }

int CliShorten(QStringList args) { return ChangeCheckOut(std::move(args), false); }

int CliMove(QStringList args) {
  QString roomName, fromText;
  if (!CliTakeOption(args, QStringLiteral("--room"), &roomName) ||
      !CliTakeOption(args, QStringLiteral("--from"), &fromText))
    return 2;
  // The flag is taken out before the positional arguments are counted, so it may stand before or
  // after the code.
  const bool reprice = CliTakeFlag(args, QStringLiteral("--reprice"));
  if (args.size() != 1) return CliUsageError(QStringLiteral("move takes one reservation code"));
  if (roomName.trimmed().isEmpty()) return CliUsageError(QStringLiteral("move needs --room NAME"));
  QDate from;
  // isNull means --from was not given. From then stays an invalid date and the start is left to
  // ChangeStay. A --from that is given but malformed is wrong usage (2), unlike a bad date in
  // report.
  if (!fromText.isNull()) {
    from = QDate::fromString(fromText, QStringLiteral("yyyy-MM-dd"));
    if (!from.isValid())
      return CliUsageError(QStringLiteral("--from must be a date written YYYY-MM-DD, not \"") + fromText +
                           QLatin1Char('"'));
  }
  std::shared_ptr<void> own;
  TFrameManager* fm = CliOpenDesk(own, "EditAction");
  if (!fm) return 1;
  TReservation reservation;
  if (!FindReservation(fm, args[0], &reservation)) return 1;
  TRoomList rooms;
  // The rooms are searched by the trimmed name. Among the rows found, only the first whose name
  // equals that text ignoring case is taken, so --room a12 finds a room named A12 but not one
  // named A120.
  if (const TResult read = fm->SearchRooms(&rooms, roomName.trimmed()); !read) {
    CliErr(QStringLiteral("The rooms could not be read (%1); nothing was changed.").arg(read.Why()));
    return 1;
  }
  const TRoom* room = rooms.FindFirst(
      [&](const TRoom& r) { return r.Name().compare(roomName.trimmed(), Qt::CaseInsensitive) == 0; });
  if (!room) {
    CliErr(QStringLiteral("No room is named ") + roomName.trimmed());
    return 1;
  }
  TStayChange change;
  change.Kind = TStayChange::Move;
  change.RoomID = room->ID();
  change.From = from;
  change.Reprice = reprice;
  return Run(fm, reservation, change);
}

// Takes the code and the --early choice already parsed by its caller. ReleaseUnused carries that
// choice into the CheckOut change.
int CliCheckOutStay(const QString& code, bool early) {
  std::shared_ptr<void> own;
  TFrameManager* fm = CliOpenDesk(own, "EditAction");
  if (!fm) return 1;
  TReservation reservation;
  if (!FindReservation(fm, code, &reservation)) return 1;
  TStayChange change;
  change.Kind = TStayChange::CheckOut;
  change.ReleaseUnused = early;
  return Run(fm, reservation, change);
}

int CliNoShow(QStringList args) {
  // --fee is taken out before the code is counted. WithFee asks ChangeStay for the no-show fee
  // line.
  const bool fee = CliTakeFlag(args, QStringLiteral("--fee"));
  if (args.size() != 1) return CliUsageError(QStringLiteral("noshow takes one reservation code"));
  std::shared_ptr<void> own;
  TFrameManager* fm = CliOpenDesk(own, "EditAction");
  if (!fm) return 1;
  TReservation reservation;
  if (!FindReservation(fm, args[0], &reservation)) return 1;
  TStayChange change;
  change.Kind = TStayChange::NoShow;
  change.WithFee = fee;
  return Run(fm, reservation, change);
}

// Opens the desk with the SearchAction right only, since nothing is changed. Each history row
// becomes one line of five cells: time, staff, desk, action, detail. Finish tells whether the
// lines could be written, and that decides between 0 and 1.
int CliHistory(QStringList args) {
  if (args.size() != 1) return CliUsageError(QStringLiteral("history takes one reservation code"));
  std::shared_ptr<void> own;
  TFrameManager* fm = CliOpenDesk(own, "SearchAction");
  if (!fm) return 1;
  TReservation reservation;
  if (!FindReservation(fm, args[0], &reservation)) return 1;
  std::vector<TReservationHistoryRow> rows;
  const TResult read = fm->LoadReservationHistory(reservation.ID(), &rows);
  if (!read) {
    CliErr(QStringLiteral("The history of %1 could not be read (%2)").arg(args[0], read.Why()));
    return 1;
  }
  TCliRows out;
  for (const TReservationHistoryRow& row : rows) {
    for (const QString* cell : {&row.ChangeTime, &row.Staff, &row.Desk, &row.Action, &row.Detail}) {
      out.BeginCell()->append(cell->toUtf8());
      out.EndCell();
    }
    out.EndLine();
  }
  return out.Finish() ? 0 : 1;
}
