// velmora-cli today, rooms and room-state: the day's board and housekeeping from a
// script or a terminal, through the frame manager operations the screens use.
#include <QDate>
#include <memory>

#include "data/FrameManagerClasses.h"
#include "data/FrontDeskDay.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "data/engine/FailureUtils.h"
#include "data/engine/MainDM.h"
#include "documents/HousekeepingPDF.h"
#include "documents/PDFUtils.h"
#include "tools/CliCommon.h"

namespace {

// The database opened and VELMORA_USER (default Admin, password VELMORA_PASSWORD)
// logged in holding formName.actionName; false, said, otherwise.
struct TDaySession {
  // Declared before Manager, so the manager, built over this data module's address, is destroyed
  // first.
  TMainDataModule DataModule;
  std::unique_ptr<TFrameManager> Manager;

  // Order matters: the database is opened and cached, then the login is tried, then the right is
  // checked; each step stops with its own message.
  bool Connect(const char* formName, const char* actionName) {
    Manager = CliStartManager(&DataModule);
    if (!Manager) return false;
    const QString user = CliUserName();
    // An empty answer from Login means refused; an unset VELMORA_PASSWORD is tried as an empty
    // password.
    if (Manager->Login(user, qEnvironmentVariable("VELMORA_PASSWORD")).isEmpty()) {
      // A positive wait tells a refusal for too many attempts apart from wrong credentials.
      CliErr(Manager->LoginWaitSeconds() > 0
                 ? QStringLiteral("Login refused for %1: too many failed attempts; try again in %2 s")
                       .arg(user)
                       .arg(Manager->LoginWaitSeconds())
                 : QStringLiteral("Login refused for %1 (set VELMORA_USER and VELMORA_PASSWORD)").arg(user));
      return false;
    }
    if (!Manager->HasRight(QLatin1String(formName), QLatin1String(actionName))) {
      CliErr(QStringLiteral("%1 has no right to %2 in %3").arg(user, QLatin1String(actionName), QLatin1String(formName)));
      return false;
    }
    return true;
  }
  ~TDaySession() {
    // Cleared only while the global still points at this session's manager.
    if (FrameManager == Manager.get()) FrameManager = nullptr;
  }
};

// An optional --name date, def when absent; false, said, when malformed.
bool TakeOptionalDate(QStringList& args, const QString& name, const QDate& def, QDate* value) {
  // Only an option that is present goes through CliTakeDate, which would call an absent one an
  // error.
  if (!args.contains(name)) {
    *value = def;
    return true;
  }
  return CliTakeDate(args, name, value);
}

// Names only the first leftover argument in the usage reason.
bool RejectRest(const QStringList& args, const char* command) {
  if (args.isEmpty()) return true;
  CliUsageError(QStringLiteral("%1 does not take \"%2\"").arg(QLatin1String(command), args.first()));
  return false;
}

void PrintList(TCliRows& out, const QString& title, const std::vector<TTodayRow>& rows) {
  // Balances are summed first and rounded once, not per row, for the header line.
  double balance = 0;
  for (const TTodayRow& row : rows) balance += row.Balance;
  // Header line: the title, the number of reservations and their total balance; nine cells per
  // reservation follow.
  for (const QString& cell : {title, QString::number(rows.size()), FormatMoneyValue(RoundMoney(balance))}) {
    out.BeginCell()->append(cell.toUtf8());
    out.EndCell();
  }
  out.EndLine();
  for (const TTodayRow& row : rows) {
    const QString cells[] = {row.Code,
                             row.Room,
                             row.GuestName,
                             DateToStr(row.CheckIn),
                             DateToStr(row.CheckOut),
                             QString::number(row.NightsLeft),
                             FormatMoneyValue(row.Total),
                             FormatMoneyValue(row.Balance),
                             TFrameManager::GetStatusName(row.Status)};
    for (const QString& cell : cells) {
      out.BeginCell()->append(cell.toUtf8());
      out.EndCell();
    }
    out.EndLine();
  }
}

// The live room whose name (or else room number) is text, case aside; empty, said, when none.
QString FindRoom(const std::vector<TRoomStateRow>& rows, const QString& text) {
  // Names are tried over all rooms before any room number, so a room named "12" wins over another
  // room numbered 12.
  for (const TRoomStateRow& row : rows)
    if (row.Name.compare(text, Qt::CaseInsensitive) == 0) return row.RoomID;
  for (const TRoomStateRow& row : rows)
    if (!row.RoomNo.isEmpty() && row.RoomNo.compare(text, Qt::CaseInsensitive) == 0) return row.RoomID;
  CliErr(QStringLiteral("No room is named ") + text);
  return QString();
}

}  // namespace

int CliToday(QStringList args) {
  QDate day;
  // The day defaults to today.
  if (!TakeOptionalDate(args, QStringLiteral("--date"), QDate::currentDate(), &day)) return 2;
  if (!RejectRest(args, "today")) return 2;
  TDaySession session;
  if (!session.Connect("TodaySectionForm", "SearchAction")) return 1;
  TTodayLists lists;
  const TResult read = session.Manager->GetTodayLists(day, &lists);
  if (!read) {
    CliErr(WithCause(QStringLiteral("The day's reservations could not be read."), read.Why()));
    return 1;
  }
  TCliRows out;
  // Three blocks in this fixed order, each a header line followed by its rows.
  PrintList(out, QStringLiteral("Arrivals"), lists.Arrivals);
  PrintList(out, QStringLiteral("In house"), lists.InHouse);
  PrintList(out, QStringLiteral("Departures"), lists.Departures);
  // Exit 1 when the rows could not be written.
  return out.Finish() ? 0 : 1;
}

int CliRooms(QStringList args) {
  QDate day;
  if (!TakeOptionalDate(args, QStringLiteral("--date"), QDate::currentDate(), &day)) return 2;
  QString pdf, by;
  if (!CliTakeOption(args, QStringLiteral("--pdf"), &pdf) || !CliTakeOption(args, QStringLiteral("--by"), &by)) return 2;
  // Without --by the PDF is grouped by floor.
  if (!by.isNull() && by != QLatin1String("floor") && by != QLatin1String("type"))
    return CliUsageError(QStringLiteral("--by takes floor or type, not \"%1\"").arg(by));
  if (!RejectRest(args, "rooms")) return 2;
  TDaySession session;
  // Printing needs PrintAction; listing needs SearchAction.
  if (!session.Connect("HousekeepingSectionForm", pdf.isNull() ? "SearchAction" : "PrintAction")) return 1;
  std::vector<TRoomStateRow> rows;
  const TResult read = session.Manager->GetRoomStates(day, &rows);
  if (!read) {
    CliErr(WithCause(QStringLiteral("The rooms could not be read."), read.Why()));
    return 1;
  }
  // With --pdf nothing is written to standard output.
  if (!pdf.isNull()) {
    QString reason;
    if (!WriteHousekeepingList(pdf, rows, day,
                               by == QLatin1String("type") ? THousekeepingGrouping::RoomType : THousekeepingGrouping::Floor,
                               &reason)) {
      CliErr(QStringLiteral("%1 was not written: %2").arg(pdf, reason));
      return 1;
    }
    return 0;
  }
  TCliRows out;
  for (const TRoomStateRow& row : rows) {
    QString out_of_order;
    if (row.State == TRoomState::OutOfOrder)
      out_of_order = QStringLiteral("%1 to %2 %3").arg(DateToStr(row.OutFrom), DateToStr(row.OutTo), row.OutReason).trimmed();
    const QString cells[] = {row.Name, row.RoomType, row.Floor, RoomStateWord(row.State), row.Guest, out_of_order};
    for (const QString& cell : cells) {
      out.BeginCell()->append(cell.toUtf8());
      out.EndCell();
    }
    out.EndLine();
  }
  return out.Finish() ? 0 : 1;
}

int CliRoomState(QStringList args) {
  QDate from, to;
  QString reason;
  // Presence is noted before TakeOptionalDate removes the options, since a default date cannot be
  // told apart from a given one afterwards.
  const bool hasFrom = args.contains(QStringLiteral("--from")), hasTo = args.contains(QStringLiteral("--to"));
  if (!TakeOptionalDate(args, QStringLiteral("--from"), QDate::currentDate(), &from)) return 2;
  // The end defaults to the day after the start: with neither option, the room is out of order
  // from today to tomorrow.
  if (!TakeOptionalDate(args, QStringLiteral("--to"), from.addDays(1), &to)) return 2;
  if (!CliTakeOption(args, QStringLiteral("--reason"), &reason)) return 2;
  // After the options, exactly the room and the state must remain.
  if (args.size() != 2) return CliUsageError(QStringLiteral("room-state takes a room and a state"));
  TRoomState state;
  if (!RoomStateFromWord(args[1], &state))
    return CliUsageError(
        QStringLiteral("the state is clean, dirty, inspected or out-of-order, not \"%1\"").arg(args[1]));
  const bool outOfOrder = state == TRoomState::OutOfOrder;
  if (!outOfOrder && (hasFrom || hasTo || !reason.isNull()))
    return CliUsageError(QStringLiteral("--from, --to and --reason go with out-of-order only"));
  // The end must be strictly later; an equal --to is refused.
  if (outOfOrder && to <= from) return CliUsageError(QStringLiteral("--to must come after --from"));
  TDaySession session;
  if (!session.Connect("HousekeepingSectionForm", outOfOrder ? "OutOfOrderAction" : "StateAction")) return 1;
  std::vector<TRoomStateRow> rows;
  // The room is looked up among today's states whatever --from says.
  const TResult read = session.Manager->GetRoomStates(QDate::currentDate(), &rows);
  if (!read) {
    CliErr(WithCause(QStringLiteral("The rooms could not be read; nothing was stored."), read.Why()));
    return 1;
  }
  const QString roomID = FindRoom(rows, args[0]);
  // FindRoom has already said why.
  if (roomID.isEmpty()) return 1;
  const TResult stored = outOfOrder ? session.Manager->SetRoomOutOfOrder(roomID, from, to, reason)
                                    : session.Manager->SetRoomState(roomID, state);
  if (!stored) {
    // A refusal by the program's rules and a database failure get different words.
    CliErr(stored.IsRefused()
               ? QStringLiteral("Not stored: ") + stored.Why()
               : WithCause(QStringLiteral("The database could not be written; nothing was stored."), stored.Why()));
    return 1;
  }
  return 0;
}
