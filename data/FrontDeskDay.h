#pragma once
// The desk's day: the arrivals, the guests in house and the departures of one day, and
// the housekeeping state of every room. Records read by the frame manager
// (FrameManagerToday.cpp, FrameManagerHousekeeping.cpp) for the Today and Housekeeping
// sections and for velmora-cli.
#include "model/RoomStates.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

class TFrameManager;

// One reservation on the day's board.
struct TTodayRow {
  QString ReservationID;
  QString Code;
  QString GuestName;
  QString Room;
  QDate CheckIn;
  QDate CheckOut;
  int Status = 0;
  int Adults = 0;
  int Children = 0;
  double Total = 0;
  double Balance = 0;
  // Nights from the day to the check-out date (0 when due out or overdue).
  int NightsLeft = 0;
};

// The three lists of one day, each sorted by room then guest.
struct TTodayLists {
  QDate Day;
  // Live reservations arriving that day (or earlier and never arrived), not yet
  // checked in: new, changed or confirmed.
  std::vector<TTodayRow> Arrivals;
  // Checked-in guests whose stay began on or before the day.
  std::vector<TTodayRow> InHouse;
  // Checked-in guests whose check-out date is the day or earlier: due out.
  std::vector<TTodayRow> Departures;
};


// The word of a state as the command line and the stored rows know it ("clean",
// "dirty", "inspected", "out-of-order"); RoomStateFromWord answers false for another word.
QString RoomStateWord(TRoomState state);
bool RoomStateFromWord(const QString& word, TRoomState* state);
// The floor a room is on, read from its room number (or name when it has none): the
// digits before the last two ("101" -> "1", "1204" -> "12", "12" -> "0"); empty when
// it does not start with a digit.
QString RoomFloor(const QString& roomNo, const QString& name);

// The Source the hotel's own out-of-order periods carry in RoomOutOfOrder (a booking
// site's closed nights carry the site's name). Rows with an empty Source, written
// before the desk had its own periods, count as the hotel's too.
inline constexpr const char* kHotelOutOfOrderSource = "Hotel";

// One live room and its state on a day.
struct TRoomStateRow {
  QString RoomID;
  QString Name;
  QString RoomNo;
  QString RoomType;
  QString Floor;
  TRoomState State = TRoomState::Clean;        // shown: Out of order when a period covers the day
  TRoomState StoredState = TRoomState::Clean;  // the cleaning state kept for the room
  // The hotel's own out-of-order period covering the day (ToDate is the first night
  // in service again), or invalid dates.
  QDate OutFrom;
  QDate OutTo;
  QString OutReason;
  // The guest checked in who holds the room that night; empty when none.
  QString Guest;
  QString ChangedBy;
  QString ChangedAt;  // "yyyy-mm-dd hh:nn:ss"
};

// The housekeeping state (TRoomState as int) of every room that has a stored state or
// a period of the hotel's out of order covering day, by room ID; rooms not in it are
// Clean. False when it could not be read (raises nothing).
bool ReadShownRoomStates(TFrameManager* manager, const QDate& day, QHash<QString, int>* states);

// Marks the rooms of the reservation's live room-nights Dirty (a check-out), through
// manager's statements, in the caller's transaction. False when a write failed.
bool MarkReservationRoomsDirty(TFrameManager* manager, const QString& reservationID);
