/*
 * Staff records copy whole by assignment. The staff grid takes its columns from the staff table
 * description, and only the status column is redrawn here.
 */
#include "model/StaffDSClasses.h"

#include "model/TableGrid.h"
#include "model/Tables.h"


void TStaff::Assign(const TStaff& source) { *this = source; }


TStaffDataSource::TStaffDataSource(TStaffList* list, QObject* parent)
    : TListDataSource<TStaff>(list, GridColumns(StaffTable()), parent) {}

QVariant TStaffDataSource::data(const QModelIndex& index, int role) const {
  if (index.column() != kStatusColumn) return TListDataSource<TStaff>::data(index, role);
  if (role == Qt::CheckStateRole) {
    const QVariant status = TListDataSource<TStaff>::data(index, kRawValueRole);
    if (!status.isValid()) return {};
    // The raw status decides the box; any value but 1 is unticked.
    return status.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
  }
  // The box has no text beside it; other roles of this column still pass to the base model.
  if (role == Qt::DisplayRole) return {};
  return TListDataSource<TStaff>::data(index, role);
}
