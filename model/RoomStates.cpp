/*
 * Maps a stored room state number to its caption from the housekeeping section of the captions,
 * with an English text as the fallback for each state.
 */
#include "model/RoomStates.h"

#include "model/Captions.h"

QString RoomStateText(int state) {
  const QString section = QStringLiteral("HousekeepingSectionForm");
  // Any int is cast; numbers outside 1–4 match no case and fall through to the empty result.
  switch (static_cast<TRoomState>(state)) {
    case TRoomState::Clean: return Caption(section, QStringLiteral("StateClean"), QStringLiteral("Clean"));
    case TRoomState::Dirty: return Caption(section, QStringLiteral("StateDirty"), QStringLiteral("Dirty"));
    case TRoomState::Inspected: return Caption(section, QStringLiteral("StateInspected"), QStringLiteral("Inspected"));
    case TRoomState::OutOfOrder:
      return Caption(section, QStringLiteral("StateOutOfOrder"), QStringLiteral("Out of order"));
  }
  return QString();
}
