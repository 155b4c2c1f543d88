#pragma once
// Helpers shared by the frame manager's operation files (not part of its interface).
#include <QString>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"

namespace FrameManagerUtils {

// What the user typed into a filter, without surrounding blanks or control characters.
QString TrimFilterText(const QString& text);

// The quoted "contains" pattern of a Like condition: '%text%'.
QString LikePattern(const QString& text);

// The room chart's rooms when no guest narrows them: one text for every search, so that
// the statement is found prepared.
inline constexpr char kChartRoomsStatement[] =
    "Select ID, Name, Code, RoomNo, AdultNum, ChildNum From Room Where IsDelete = 0 Order By Name ";

// The note of an owner from its description table: selectStatement reads column
// Description with one %s for the owner's ID. Empty when there is none; empty too when
// the read failed, which *read then says (with the cause), so that an unread note is
// never taken for no note and written over.
QString ReadDescription(TFrameManager* manager, const char* selectStatement, const QString& id, TResult* read);

// Inserts or updates the note of an owner. existsStatement selects the owner column
// (%s = ID), insertStatement takes ID and text, updateStatement text and ID. False
// when the write failed.
bool WriteDescription(TFrameManager* manager, const char* existsStatement, const char* insertStatement,
                      const char* updateStatement, const QString& id, const QString& text);

}  // namespace FrameManagerUtils
