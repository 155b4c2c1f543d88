#include "model/RoomDSClasses.h"

#include "model/TableGrid.h"
#include "model/Tables.h"


// ---- record ----

void TRoom::Assign(const TRoom& source) { *this = source; }


// ---- list model ----

namespace {
constexpr int kFirstCapacityColumn = 4;  // adults, children, infants
constexpr int kLastCapacityColumn = 6;
constexpr int kCanSmokingColumn = 8;
}  // namespace

TRoomDataSource::TRoomDataSource(TRoomList* list, QObject* parent)
    : TListDataSource<TRoom>(list, GridColumns(RoomTable()), parent) {}

QVariant TRoomDataSource::data(const QModelIndex& index, int role) const {
  // The smoking flag is a tick box (ticked for 1), not a number.
  if (index.isValid() && index.column() == kCanSmokingColumn) {
    if (role == Qt::DisplayRole) return {};
    if (role == Qt::CheckStateRole) {
      const QVariant value = TListDataSource::data(index, kRawValueRole);
      if (!value.isValid()) return {};
      return value.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    }
  }
  // Capacities are counts: right-aligned like numbers.
  if (role == Qt::TextAlignmentRole && index.column() >= kFirstCapacityColumn && index.column() <= kLastCapacityColumn)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return TListDataSource::data(index, role);
}
