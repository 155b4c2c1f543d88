/*
 * Room type records copy whole by assignment. The list finds types by exact ID or name, always
 * taking the first match in list order. The grid model takes its columns from the room type table
 * description and changes only two things: the smoking column becomes a tick box, and the capacity
 * columns are right-aligned.
 */
#include "model/RoomTypeDSClasses.h"

#include "model/TableGrid.h"
#include "model/Tables.h"


// ---- record ----

void TRoomType::Assign(const TRoomType& source) { *this = source; }


// ---- list ----

QString TRoomTypeList::GetNameByID(const QString& id) const {
  for (const auto& type : *this)
    if (type->ID() == id) return type->Name();
  return {};
}

QString TRoomTypeList::GetIDByName(const QString& name) const {
  // Goes through FindByName, so both name look-ups agree on which duplicate wins.
  const TRoomType* type = FindByName(name);
  return type ? type->ID() : QString();
}

TRoomType* TRoomTypeList::FindByName(const QString& name) const {
  for (const auto& type : *this)
    if (type->Name() == name) return type.get();
  return nullptr;
}

// ---- list model ----

namespace {
// These positions follow the grid order built in RoomTypeTable: name 0, code 1, adults 2, children
// 3, infants 4, bed type 5, smoking 6.
constexpr int kFirstCapacityColumn = 2;  // adults, children, infants
constexpr int kLastCapacityColumn = 4;
constexpr int kCanSmokingColumn = 6;
}  // namespace

TRoomTypeDataSource::TRoomTypeDataSource(TRoomTypeList* list, QObject* parent)
    : TListDataSource<TRoomType>(list, GridColumns(RoomTypeTable()), parent) {}

QVariant TRoomTypeDataSource::data(const QModelIndex& index, int role) const {
  // The smoking flag is a tick box (ticked for 1), not a number.
  if (index.isValid() && index.column() == kCanSmokingColumn) {
    // Display text is blanked so no "0" or "1" appears beside the box.
    if (role == Qt::DisplayRole) return {};
    if (role == Qt::CheckStateRole) {
      // The raw value is read through the base model; an invalid result, such as for a row out of
      // range, gives no check state at all.
      const QVariant value = TListDataSource::data(index, kRawValueRole);
      if (!value.isValid()) return {};
      // Any value other than 1 shows unticked.
      return value.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    }
  }
  // Capacities are counts: right-aligned like numbers.
  if (role == Qt::TextAlignmentRole && index.column() >= kFirstCapacityColumn && index.column() <= kLastCapacityColumn)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return TListDataSource::data(index, role);
}
