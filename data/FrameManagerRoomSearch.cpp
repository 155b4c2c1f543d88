// Frame manager operations of the room chart: which reservation holds each live room
// on each day of a period.
#include <QDate>
#include <QHash>
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/FrameManagerClasses.h"
#include "data/FrameManagerUtils.h"
#include "data/FrontDeskDay.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/RoomSearchDSClasses.h"
#include "model/SortUtils.h"

namespace {

// Fills list with the live rooms in natural name order (101, 705, 1009, 1010), narrowed by the guest filter to the
// rooms in which a matching guest stays during the period; false when a statement
// failed (the list then holds what was read).
bool LoadChartRooms(TFrameManager* manager, TRoomSearchList* list, const QString& guestName,
                    const QDate& lastDay, const QDate& firstDay) {
  TQuery* query = manager->MainQuery();
  QString guestCondition;
  if (!guestName.isEmpty()) {
    if (!manager->OpenQuery(FormatSQL(
            "Select Distinct RoomID From RoomOccupation Where IsDelete = 0 And OccupationDate >= #%s# "
            "And OccupationDate <= #%s# And Unaccent(GuestName) Like Unaccent(%s) ",
            {DateRangeStart(firstDay), DateRangeEnd(lastDay), FrameManagerUtils::LikePattern(guestName)})))
      return false;
    QStringList tests;
    for (query->First(); !query->Eof(); query->Next())
      tests << FormatSQL("ID = %s ", {QuotedStr(query->Fields(0).AsString())});
    guestCondition = tests.isEmpty() ? QStringLiteral("And 1 = 0 ")
                                     : QStringLiteral("And (") + tests.join(QStringLiteral("Or ")) + QStringLiteral(") ");
  }
  const bool opened =
      guestName.isEmpty()
          ? manager->OpenQuery(FrameManagerUtils::kChartRoomsStatement, {})
          : manager->OpenQuery(QStringLiteral("Select ID, Name, Code, RoomNo, AdultNum, ChildNum From Room Where IsDelete = 0 ") +
                               guestCondition + QStringLiteral("Order By Name "));
  if (!opened) return false;
  for (query->First(); !query->Eof(); query->Next()) {
    auto room = std::make_unique<TRoomSearch>();
    room->SetID(query->FieldByName("ID").AsString());
    room->SetName(query->FieldByName("Name").AsString());
    list->Add(std::move(room));
  }
  // Each room's housekeeping state today, for the room column.
  QHash<QString, int> states;
  if (!ReadShownRoomStates(manager, QDate::currentDate(), &states)) return false;
  for (const auto& room : *list) room->SetHousekeepingState(states.value(room->ID(), 1));
  // The engine orders names as text, which puts 1009 before 101.
  list->StableSort([](const TRoomSearch& a, const TRoomSearch& b) { return NaturalCompare(a.Name(), b.Name()) < 0; });
  return true;
}

// The reason each room (by its row) cannot be sold on a day of the period, when it
// cannot: out of order, or closed on a booking site.
using TClosedDays = std::vector<QHash<int, QByteArray>>;

// One empty cell for every room that has fewer cells than daysDone: a free day, or a
// closed one.
void PadFreeDays(TRoomSearchList* list, int daysDone, const TClosedDays* closed = nullptr) {
  for (int row = 0; row < list->Count(); ++row) {
    TSearchCellList& cells = list->Items(row)->Cells();
    if (cells.Count() >= daysDone) continue;
    const QByteArray reason = closed && !(*closed)[static_cast<size_t>(row)].isEmpty()
                                  ? (*closed)[static_cast<size_t>(row)].value(daysDone - 1)
                                  : QByteArray();
    if (reason.isEmpty()) cells.AddFree();
    else cells.AddUtf8(reason, {}, kOutOfOrderCellStatus);
  }
}

// The closed nights of the chart's rooms in the period; false when they could not be read.
bool ReadClosedDays(TFrameManager* manager, const TRoomSearchList& list, const QDate& firstDay, const QDate& lastDay,
                    TClosedDays* closed) {
  closed->assign(static_cast<size_t>(list.Count()), {});
  QHash<QString, int> rowOf;
  for (int row = 0; row < list.Count(); ++row) rowOf.insert(list.Items(row)->ID(), row);
  if (!manager->OpenQuery("Select RoomID, FromDate, ToDate, Reason From RoomOutOfOrder Where IsDelete = 0 And "
                          "FromDate <= ?1 And ToDate > ?2 ",
                          {DateToStr(lastDay), DateToStr(firstDay)}))
    return false;
  TQuery* query = manager->MainQuery();
  for (query->First(); !query->Eof(); query->Next()) {
    const int row = rowOf.value(query->Fields(0).AsString(), -1);
    if (row < 0) continue;
    const QDate from = QDate::fromString(query->Fields(1).AsString().left(10), Qt::ISODate);
    const QDate to = QDate::fromString(query->Fields(2).AsString().left(10), Qt::ISODate);
    QByteArray reason = query->Fields(3).AsString().toUtf8();
    if (reason.isEmpty()) reason = QByteArrayLiteral("Out of order");
    for (QDate d = std::max(from, firstDay); d.isValid() && d < to && d <= lastDay; d = d.addDays(1))
      (*closed)[static_cast<size_t>(row)].insert(static_cast<int>(firstDay.daysTo(d)), reason);
  }
  return true;
}

// The day of the period (0 = firstDay) whose date text is exactly text ("yyyy-mm-dd"),
// or -1.
int DayIndex(QByteArrayView text, const QDate& firstDay, int days) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return -1;
  int parts[3] = {0, 0, 0};
  for (int i = 0, part = 0; i < 10; ++i) {
    if (i == 4 || i == 7) {
      ++part;
      continue;
    }
    const char c = text[i];
    if (c < '0' || c > '9') return -1;
    parts[part] = parts[part] * 10 + (c - '0');
  }
  const QDate date(parts[0], parts[1], parts[2]);
  if (!date.isValid()) return -1;
  const qint64 day = firstDay.daysTo(date);
  return day >= 0 && day < days ? static_cast<int>(day) : -1;
}

void AddCell(TRoomSearch* room, const QString& guestName, const QString& reservationID, int status) {
  TSearchCell cell;
  cell.SetGuestName(guestName);
  cell.SetReservationID(reservationID);
  cell.SetReservationStatus(status);
  room->Cells().Add(cell);
}

// The UTF-8 of field: its text as the engine holds it, else (a number, say) written
// into scratch.
QByteArrayView FieldUtf8(const TField& field, QByteArray* scratch) {
  const QByteArrayView bytes = field.TextBytes();
  if (!bytes.isEmpty()) return bytes;
  scratch->clear();
  field.AppendText(scratch);
  return *scratch;
}

// The cell of the current row of query (guest name, reservation, status) for room. A
// stay fills one room night after night: a night like the room's last one only repeats
// it, and no string is made for either (a year's chart is some 73,000 nights).
void AddRowCell(TRoomSearch* room, const TQuery* query, QByteArray* guestScratch, QByteArray* idScratch) {
  const TField guest = query->Fields(2);
  const TField id = query->Fields(3);
  room->Cells().AddUtf8(FieldUtf8(guest, guestScratch), FieldUtf8(id, idScratch), query->Fields(4).AsInteger());
}

}  // namespace

TResult TFrameManager::GetRoomOccupancy(TRoomSearchList* list, const QString& guestName, const QDate& lastDay,
                                     const QDate& firstDay) {
  TListUpdate<TRoomSearch> update(list);  // the chart re-reads once, at the end
  list->Clear();
  if (!firstDay.isValid() || !lastDay.isValid() || lastDay < firstDay) return {};
  try {
    if (!LoadChartRooms(this, list, guestName, lastDay, firstDay)) return ReadFailed();
    const int days = static_cast<int>(firstDay.daysTo(lastDay)) + 1;
    for (const auto& room : *list) room->Cells().Reserve(days);

    // The whole period's room-nights in one statement, in date order; within a day the
    // rows keep the order of the date index, as a statement per day sees them. A day
    // statement matches its date text exactly, so only a text that is exactly one of the
    // period's dates counts here too.
    QHash<QString, int> roomOf;
    roomOf.reserve(list->Count());
    for (int row = list->Count() - 1; row >= 0; --row) roomOf.insert(list->Items(row)->ID(), row);
    // The same by the IDs' UTF-8, so that a row's room is found without making a string.
    std::vector<QByteArray> roomIDs;
    roomIDs.reserve(static_cast<size_t>(list->Count()));
    std::unordered_map<std::string_view, int> roomOfBytes;
    for (int row = list->Count() - 1; row >= 0; --row) {
      roomIDs.push_back(list->Items(row)->ID().toUtf8());
      roomOfBytes.insert_or_assign(std::string_view(roomIDs.back().constData(), roomIDs.back().size()), row);
    }
    // Within a day the rows come in room ID order (the date index's order), day after
    // day the same: the room after the last row's, in that order, is tried before the
    // table. Each ID once, as the table has it.
    std::vector<std::pair<std::string_view, int>> idOrder(roomOfBytes.begin(), roomOfBytes.end());
    std::sort(idOrder.begin(), idOrder.end());
    std::vector<int> nextRoom(static_cast<size_t>(list->Count()), -1);
    std::vector<std::string_view> idOfRoom(static_cast<size_t>(list->Count()));
    for (size_t i = 0; i < idOrder.size(); ++i) {
      idOfRoom[static_cast<size_t>(idOrder[i].second)] = idOrder[i].first;
      nextRoom[static_cast<size_t>(idOrder[i].second)] = idOrder[(i + 1) % idOrder.size()].second;
    }
    int lastRoom = -1;
    auto roomOfRow = [&]() {
      const QByteArrayView bytes = FMainQuery->Fields(0).TextBytes();
      if (bytes.isEmpty()) return roomOf.value(FMainQuery->Fields(0).AsString(), -1);
      const std::string_view id(bytes.data(), static_cast<size_t>(bytes.size()));
      if (lastRoom >= 0) {
        const int next = nextRoom[static_cast<size_t>(lastRoom)];
        if (idOfRoom[static_cast<size_t>(next)] == id) return lastRoom = next;
      }
      const auto found = roomOfBytes.find(id);
      if (found == roomOfBytes.end()) return -1;
      return lastRoom = found->second;
    };
    // Nights the rooms cannot be sold: shown where no stay holds the room.
    TClosedDays closed;
    if (!ReadClosedDays(this, *list, firstDay, lastDay, &closed)) return ReadFailed();
    if (!OpenQuery(FormatSQL("Select RoomID, OccupationDate, GuestName, ReservationID, ReservationStatus "
                             "From RoomOccupation Where IsDelete = 0 And OccupationDate >= #%s# "
                             "And OccupationDate <= #%s# Order By OccupationDate ",
                             {DateRangeStart(firstDay), DateRangeEnd(lastDay)})))
      return ReadFailed();
    int daysDone = 0;  // days whose cells are complete
    // The rows of a day come together: its date text is read once.
    QByteArray lastDate, guestScratch, idScratch;
    int dateDay = -1;
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
      const QByteArrayView date = FMainQuery->Fields(1).TextBytes();
      int day = dateDay;
      if (date.isEmpty() || date != lastDate) {
        day = DayIndex(date, firstDay, days);
        lastDate = date.toByteArray();
        dateDay = day;
      }
      if (day < 0) continue;  // not exactly a date of the period
      const int room = roomOfRow();
      if (room < 0) continue;
      while (daysDone < day) PadFreeDays(list, ++daysDone, &closed);
      AddRowCell(list->Items(room), FMainQuery, &guestScratch, &idScratch);
    }
    while (daysDone < days) PadFreeDays(list, ++daysDone, &closed);
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}

TResult TFrameManager::GetRoomOccupancyPerDay(TRoomSearchList* list, const QString& guestName, const QDate& lastDay,
                                           const QDate& firstDay) {
  TListUpdate<TRoomSearch> update(list);
  list->Clear();
  if (!firstDay.isValid() || !lastDay.isValid() || lastDay < firstDay) return {};
  try {
    if (!LoadChartRooms(this, list, guestName, lastDay, firstDay)) return ReadFailed();
    QStringList pieces;
    for (const auto& room : *list)
      pieces << FormatSQL(pieces.isEmpty() ? "RoomID = %s " : "Or RoomID = %s ", {QuotedStr(room->ID())});
    const QString roomCondition =
        pieces.isEmpty() ? QString() : QStringLiteral("And (") + pieces.join(QString()) + QStringLiteral(") ");
    const int days = static_cast<int>(firstDay.daysTo(lastDay)) + 1;
    TClosedDays closed;
    if (!ReadClosedDays(this, *list, firstDay, lastDay, &closed)) return ReadFailed();
    for (int day = 0; day < days; ++day) {
      if (!OpenQuery(FormatSQL("Select * From RoomOccupation Where IsDelete = 0 And OccupationDate = #%s# ",
                               {DateToStr(firstDay.addDays(day))}) +
                     roomCondition))
        return ReadFailed();
      {
        for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
          const QString roomID = FMainQuery->FieldByName("RoomID").AsString();
          TRoomSearch* room = list->FindFirst([&roomID](const TRoomSearch& r) { return r.ID() == roomID; });
          if (room)
            AddCell(room, FMainQuery->FieldByName("GuestName").AsString(),
                    FMainQuery->FieldByName("ReservationID").AsString(),
                    FMainQuery->FieldByName("ReservationStatus").AsInteger());
        }
      }
      PadFreeDays(list, day + 1, &closed);
    }
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}
