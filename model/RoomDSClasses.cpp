#include "model/RoomDSClasses.h"


// ---- record ----

void TRoom::Assign(const TRoom& source) { *this = source; }


// ---- list model ----

namespace {
using TCol = TColumnDef<TRoom>;
constexpr int kFirstCapacityColumn = 4;  // adults, children, infants
constexpr int kLastCapacityColumn = 6;
constexpr int kCanSmokingColumn = 8;

std::vector<TCol> RoomColumns() {
  return {
      FieldColumn("colName", &TRoom::Name),
      FieldColumn("colCode", &TRoom::Code),
      FieldColumn("colRoomNo", &TRoom::RoomNo),
      FieldColumn("colRoomType", &TRoom::RoomType),
      FieldColumn("colAdultNum", &TRoom::AdultNum),
      FieldColumn("colChildrenNum", &TRoom::ChildNum),
      FieldColumn("colInfantNum", &TRoom::InfantNum),
      FieldColumn("colBedType", &TRoom::BedType),
      FieldColumn("colCanSmoking", &TRoom::CanSmoking),
  };
}
}  // namespace

TRoomDataSource::TRoomDataSource(TRoomList* list, QObject* parent)
    : TListDataSource<TRoom>(list, RoomColumns(), parent) {}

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
