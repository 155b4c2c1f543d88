#pragma once
// The housekeeping list for the staff: every room with its state on a day, grouped by
// floor or by room type, as a PDF file written whole.
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "model/RoomStates.h"

struct TRoomStateRow;
class TPDFWriter;

enum class THousekeepingGrouping { Floor, RoomType };

// Writes the list of rows (as GetRoomStates gives them) for day into fileName, in the
// caption language. True only when the whole file was written; otherwise nothing is
// left under that name (an existing file stays as it was) and *reason says why.
// writer replaces the PDF writer (tests record what is drawn); null for the usual one.
bool WriteHousekeepingList(const QString& fileName, const std::vector<TRoomStateRow>& rows, const QDate& day,
                           THousekeepingGrouping grouping, QString* reason,
                           std::unique_ptr<TPDFWriter> writer = nullptr);
