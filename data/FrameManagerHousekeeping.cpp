// Frame manager operations of housekeeping: each room's cleaning state, the hotel's own
// out-of-order periods, and the rooms a check-out or a day close leaves Dirty.
#include <QDate>
#include <QHash>
#include <algorithm>

#include "data/FrameManagerClasses.h"
#include "data/FrontDeskDay.h"
#include "data/SQLUtils.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "model/ReservationDSClasses.h"
#include "model/SortUtils.h"
#include "model/StaffDSClasses.h"

namespace {

// Pairs a room state with the lowercase word that RoomStateWord writes and RoomStateFromWord
// parses, plus a caption for display.
struct TStateWord {
  TRoomState State;
  const char* Word;
  const char* Caption;
};
// Both lookups scan this table in order, so a state left out of it has an empty word and can never
// be parsed back.
const TStateWord kStateWords[] = {
    {TRoomState::Clean, "clean", "Clean"},
    {TRoomState::Dirty, "dirty", "Dirty"},
    {TRoomState::Inspected, "inspected", "Inspected"},
    {TRoomState::OutOfOrder, "out-of-order", "Out of order"},
};

// Keeps only the first ten characters, the ISO yyyy-MM-dd part of a stored date or date-time; text
// that does not parse gives an invalid QDate.
QDate DayOf(const QString& text) { return QDate::fromString(text.left(10), Qt::ISODate); }

// The hotel's own periods: Source "Hotel", or none (rows from before there was one).
const char* const kHotelSourceCondition = "(Source = 'Hotel' Or Source = '' Or Source Is Null)";

// Empty when no staff member is current, so the change is stored without a name rather than
// refused.
QString ChangerName(const TFrameManager* manager) {
  const TStaff* staff = manager->GetCurrentStaff();
  return staff ? staff->Name() : QString();
}

// Replaces the room's stored state; in the caller's transaction.
bool StoreRoomState(TFrameManager* manager, const QString& roomID, TRoomState state) {
  // Delete then insert keeps at most one RoomHousekeeping row per room; the && stops at the first
  // failing statement, and ChangeTime is the moment of the call.
  return manager->ExecQuery("Delete From RoomHousekeeping Where RoomID = ?1 ", {roomID}) &&
         manager->ExecQuery("Insert Into RoomHousekeeping (RoomID, State, ChangeTime, Changer) Values (?1, ?2, ?3, ?4) ",
                            {roomID, static_cast<int>(state),
                             DateTimeToStr(QDateTime::currentDateTime()), ChangerName(manager)});
}

// Returns false only when the query cannot be opened; otherwise *live tells whether a non-deleted
// room has the ID.
bool RoomIsLive(TFrameManager* manager, const QString& roomID, bool* live) {
  if (!manager->OpenQuery("Select ID From Room Where IsDelete = 0 And ID = ?1 ", {roomID})) return false;
  *live = !manager->MainQuery()->Eof();
  // Closed here so the caller's next statement on the main query starts without this read still
  // open.
  manager->MainQuery()->Close();
  return true;
}

}  // namespace

QString RoomStateWord(TRoomState state) {
  for (const TStateWord& w : kStateWords)
    if (w.State == state) return QString::fromLatin1(w.Word);
  // A state missing from kStateWords gives an empty string.
  return QString();
}

// Matches ignoring case, so "DIRTY" gives TRoomState::Dirty; with no match *state is left as it
// was and false is returned.
bool RoomStateFromWord(const QString& word, TRoomState* state) {
  for (const TStateWord& w : kStateWords)
    if (word.compare(QLatin1String(w.Word), Qt::CaseInsensitive) == 0) {
      *state = w.State;
      return true;
    }
  return false;
}

// The last two leading digits are the room within its floor and the digits before them are the
// floor, so "1204" gives "12" and "305A" gives "3". Name is used only when RoomNo is blank.
QString RoomFloor(const QString& roomNo, const QString& name) {
  const QString text = roomNo.trimmed().isEmpty() ? name.trimmed() : roomNo.trimmed();
  int digits = 0;
  while (digits < text.size() && text[digits].isDigit()) ++digits;
  // No leading digit, as in "Suite", means no floor can be told.
  if (digits == 0) return QString();
  // One or two digits, such as "7" or "12", are read as ground-floor rooms.
  if (digits <= 2) return QStringLiteral("0");
  QString floor = text.left(digits - 2);
  while (floor.size() > 1 && floor.startsWith(QLatin1Char('0'))) floor.remove(0, 1);
  return floor;
}

// Collects the rooms from the reservation's occupation rows and from its own RoomID, with no
// duplicates, then marks each one Dirty. It opens no transaction of its own and returns false at
// the first failure.
bool MarkReservationRoomsDirty(TFrameManager* manager, const QString& reservationID) {
  QStringList rooms;
  if (!manager->OpenQuery("Select Distinct RoomID From RoomOccupation Where IsDelete = 0 And ReservationID = ?1 ",
                          {reservationID}))
    return false;
  TQuery* query = manager->MainQuery();
  for (query->First(); !query->Eof(); query->Next()) rooms << query->Fields(0).AsString();
  // The first read is fully copied into rooms before this query reuses the same main query object.
  if (!manager->OpenQuery("Select RoomID From Reservation Where ID = ?1 ", {reservationID})) return false;
  for (query->First(); !query->Eof(); query->Next()) {
    const QString room = query->Fields(0).AsString();
    if (!room.isEmpty() && !rooms.contains(room)) rooms << room;
  }
  query->Close();
  // States are stored only after the query is closed, because StoreRoomState runs its statements
  // through the same manager.
  for (const QString& room : rooms)
    if (!StoreRoomState(manager, room, TRoomState::Dirty)) return false;
  return true;
}

// Maps room ID to state number. Stored values outside 1..3 count as 1, a hotel out-of-order period
// covering the day overwrites the stored state, and a room with neither kind of row is absent.
bool ReadShownRoomStates(TFrameManager* manager, const QDate& day, QHash<QString, int>* states) {
  states->clear();
  TQuery* query = manager->MainQuery();
  try {
    if (!manager->OpenQuery("Select RoomID, State From RoomHousekeeping ", {})) return false;
    for (query->First(); !query->Eof(); query->Next()) {
      const int state = query->Fields(1).AsInteger();
      states->insert(query->Fields(0).AsString(), state >= 1 && state <= 3 ? state : 1);
    }
    const QString dayText = QuotedStr(DateToStr(day));
    // A period covers the day when FromDate <= day < ToDate, so ToDate is the first day the room
    // is back in service.
    if (!manager->OpenQuery(QStringLiteral("Select RoomID From RoomOutOfOrder Where IsDelete = 0 And FromDate <= %1 "
                                           "And ToDate > %1 And %2 ")
                                .arg(dayText, QLatin1String(kHotelSourceCondition))))
      return false;
    for (query->First(); !query->Eof(); query->Next())
      states->insert(query->Fields(0).AsString(), static_cast<int>(TRoomState::OutOfOrder));
    query->Close();
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

// Fills rows in four reads on the main query: live rooms, stored states, hotel periods covering
// the day, and guests checked in on that day. Rows from the last three whose RoomID is not a live
// room are skipped.
TResult TFrameManager::GetRoomStates(const QDate& day, std::vector<TRoomStateRow>* rows) {
  rows->clear();
  try {
    if (!OpenQuery("Select ID, Name, RoomNo, RoomType From Room Where IsDelete = 0 ", {})) return ReadFailed();
    QHash<QString, size_t> rowOf;
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
      TRoomStateRow row;
      row.RoomID = FMainQuery->Fields(0).AsString();
      row.Name = FMainQuery->Fields(1).AsString();
      row.RoomNo = FMainQuery->Fields(2).AsString();
      row.RoomType = FMainQuery->Fields(3).AsString();
      row.Floor = RoomFloor(row.RoomNo, row.Name);
      rows->push_back(std::move(row));
    }
    // A stable sort, so rooms with equal names keep the order the query returned them in.
    std::stable_sort(rows->begin(), rows->end(),
                     [](const TRoomStateRow& a, const TRoomStateRow& b) { return NaturalCompare(a.Name, b.Name) < 0; });
    // rowOf is built after sorting; built before it, the indexes would point at pre-sort
    // positions.
    for (size_t i = 0; i < rows->size(); ++i) rowOf.insert((*rows)[i].RoomID, i);

    if (!OpenQuery("Select RoomID, State, ChangeTime, Changer From RoomHousekeeping ", {})) return ReadFailed();
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
      const auto found = rowOf.constFind(FMainQuery->Fields(0).AsString());
      if (found == rowOf.constEnd()) continue;
      TRoomStateRow& row = (*rows)[*found];
      const int state = FMainQuery->Fields(1).AsInteger();
      // A stored value outside 1..3 is read as Clean.
      row.StoredState = state >= 1 && state <= 3 ? static_cast<TRoomState>(state) : TRoomState::Clean;
      row.ChangedAt = FMainQuery->Fields(2).AsString();
      row.ChangedBy = FMainQuery->Fields(3).AsString();
    }
    const QString dayText = DateToStr(day);
    if (!OpenQuery(QStringLiteral("Select RoomID, FromDate, ToDate, Reason From RoomOutOfOrder Where IsDelete = 0 And "
                                  "FromDate <= %1 And ToDate > %1 And %2 ")
                       .arg(QuotedStr(dayText), QLatin1String(kHotelSourceCondition))))
      return ReadFailed();
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
      const auto found = rowOf.constFind(FMainQuery->Fields(0).AsString());
      if (found == rowOf.constEnd()) continue;
      TRoomStateRow& row = (*rows)[*found];
      // If several periods cover the day, the last one read wins.
      row.OutFrom = DayOf(FMainQuery->Fields(1).AsString());
      row.OutTo = DayOf(FMainQuery->Fields(2).AsString());
      row.OutReason = FMainQuery->Fields(3).AsString();
    }
    if (!OpenQuery(FormatSQL("Select RoomID, GuestName From RoomOccupation Where IsDelete = 0 And ReservationStatus = %d "
                             "And OccupationDate >= #%s# And OccupationDate <= #%s# ",
                             {rsCheckIn, DateRangeStart(day), DateRangeEnd(day)})))
      return ReadFailed();
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
      const auto found = rowOf.constFind(FMainQuery->Fields(0).AsString());
      // With several checked-in rows for one room, the last guest read is shown.
      if (found != rowOf.constEnd()) (*rows)[*found].Guest = FMainQuery->Fields(1).AsString();
    }
    FMainQuery->Close();
  } catch (const EDatabaseError&) {
    // Cleared so a failed read never hands back a partly filled list.
    rows->clear();
    return ReadFailed();
  }
  // A covering period overrides the stored state. If its FromDate does not parse, OutFrom stays
  // invalid and the stored state is shown instead.
  for (TRoomStateRow& row : *rows) row.State = row.OutFrom.isValid() ? TRoomState::OutOfOrder : row.StoredState;
  return TResult();
}

// Out-of-order is refused here because it needs dates and a reason. Any return before Commit
// leaves the state change and the period trimming uncommitted together.
TResult TFrameManager::SetRoomState(const QString& roomID, TRoomState state) {
  if (state == TRoomState::OutOfOrder)
    return TResult::Refusal(QStringLiteral("an out-of-order period needs its dates and reason"));
  try {
    TTransaction transaction(&FDataModule->MainConnection);
    bool live = false;
    if (!RoomIsLive(this, roomID, &live)) return WriteFailed();
    if (!live) return TResult::Refusal(QStringLiteral("no live room has that ID"));
    if (!StoreRoomState(this, roomID, state)) return WriteFailed();
    // Back in service from today: a period of the hotel's covering today ends here (one
    // that starts today goes altogether).
    const QString today = DateToStr(QDate::currentDate());
    const QString covering = QStringLiteral("RoomID = %1 And IsDelete = 0 And FromDate <= %2 And ToDate > %2 And %3 ")
                                 .arg(QuotedStr(roomID), QuotedStr(today), QLatin1String(kHotelSourceCondition));
    // Order matters. The first statement soft-deletes periods starting today, since FromDate >=
    // today together with FromDate <= today means equal. The second cuts the rest to end today.
    // Run the other way round, a period starting today would be left as an empty today-to-today
    // row.
    if (!ExecQuery(QStringLiteral("Update RoomOutOfOrder Set IsDelete = 1 Where FromDate >= %1 And ")
                       .arg(QuotedStr(today)) + covering) ||
        !ExecQuery(QStringLiteral("Update RoomOutOfOrder Set ToDate = %1 Where ").arg(QuotedStr(today)) + covering))
      return WriteFailed();
    transaction.Commit();
    return TResult();
  } catch (const EDatabaseError&) {
    return WriteFailed();
  }
}

// refusal is reset first so a caller never sees an earlier one. Because `to` is exclusive, from ==
// to is refused. Bookings are looked for on nights from through to-1, leaving out cancelled and
// no-show ones.
TResult TFrameManager::SetRoomOutOfOrder(const QString& roomID, const QDate& from, const QDate& to,
                                         const QString& reason, TStoreRefusal* refusal) {
  if (refusal) *refusal = TStoreRefusal();
  if (!from.isValid() || !to.isValid() || to <= from)
    return TResult::Refusal(QStringLiteral("the period must end after it begins"));
  try {
    TTransaction transaction(&FDataModule->MainConnection);
    bool live = false;
    if (!RoomIsLive(this, roomID, &live)) return WriteFailed();
    if (!live) return TResult::Refusal(QStringLiteral("no live room has that ID"));
    // A guest booked into the room on one of the nights must be moved first.
    if (!OpenQuery(FormatSQL("Select OccupationDate, Room.Name From RoomOccupation Inner Join Room On Room.ID = "
                             "RoomOccupation.RoomID Where RoomOccupation.IsDelete = 0 And RoomOccupation.RoomID = %s "
                             "And RoomOccupation.ReservationStatus <> %d And RoomOccupation.ReservationStatus <> %d "
                             "And OccupationDate >= #%s# And OccupationDate < #%s# Order By OccupationDate ",
                             {QuotedStr(roomID), rsCancel, rsNoShow, DateRangeStart(from), DateRangeStart(to)})))
      return WriteFailed();
    if (!FMainQuery->Eof()) {
      // Both fields are read before Close; the earliest booked night is the one reported.
      const QString night = FMainQuery->Fields(0).AsString().left(10);
      const QString room = FMainQuery->Fields(1).AsString();
      FMainQuery->Close();
      if (refusal) {
        refusal->Kind = TStoreRefusal::RoomTaken;
        refusal->Room = room;
        refusal->Night = night;
      }
      return TResult::Refusal(QStringLiteral("room %1 is booked on %2").arg(room, night));
    }
    // The hotel's periods that overlap the new one give way to it.
    if (!ExecQuery(QStringLiteral("Update RoomOutOfOrder Set IsDelete = 1 Where RoomID = %1 And IsDelete = 0 And "
                                  "FromDate < %2 And ToDate > %3 And %4 ")
                       .arg(QuotedStr(roomID), QuotedStr(DateToStr(to)), QuotedStr(DateToStr(from)),
                            QLatin1String(kHotelSourceCondition))) ||
        !ExecQuery("Insert Into RoomOutOfOrder (ID, RoomID, FromDate, ToDate, Reason, Source, UID, IsDelete) "
                   "Values (?1, ?2, ?3, ?4, ?5, ?6, '', 0) ",
                   {NewGUID(), roomID, DateToStr(from), DateToStr(to), reason.trimmed(),
                    QString::fromLatin1(kHotelOutOfOrderSource)}))
      return WriteFailed();
    transaction.Commit();
    return TResult();
  } catch (const EDatabaseError&) {
    return WriteFailed();
  }
}

// Marks Dirty every room with a checked-in occupation on the date, all in one transaction.
TResult TFrameManager::MarkStayOversDirty(const QDate& date, int* marked) {
  if (marked) *marked = 0;
  try {
    TTransaction transaction(&FDataModule->MainConnection);
    if (!OpenQuery(FormatSQL("Select Distinct RoomID From RoomOccupation Where IsDelete = 0 And ReservationStatus = %d "
                             "And OccupationDate >= #%s# And OccupationDate <= #%s# ",
                             {rsCheckIn, DateRangeStart(date), DateRangeEnd(date)})))
      return WriteFailed();
    QStringList rooms;
    // Room IDs are copied and the query closed before StoreRoomState reuses it.
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) rooms << FMainQuery->Fields(0).AsString();
    FMainQuery->Close();
    for (const QString& room : rooms)
      if (!StoreRoomState(this, room, TRoomState::Dirty)) return WriteFailed();
    transaction.Commit();
    // Set only after Commit, so on any failure *marked stays 0.
    if (marked) *marked = static_cast<int>(rooms.size());
    return TResult();
  } catch (const EDatabaseError&) {
    return WriteFailed();
  }
}
