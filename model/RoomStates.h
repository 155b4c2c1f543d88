#pragma once
#include <QString>

// A room's housekeeping state. Clean, Dirty and Inspected are stored per room (a room
// never marked is Clean); Out of order comes from a period of the hotel's own in
// RoomOutOfOrder covering the day.
enum class TRoomState { Clean = 1, Dirty = 2, Inspected = 3, OutOfOrder = 4 };

// The state's caption in the hotel's language; empty for a number that is no state.
QString RoomStateText(int state);
