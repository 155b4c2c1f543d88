#include "model/StaffDSClasses.h"

#include "data/engine/MainDM.h"

void TStaff::Assign(const TStaff& source) { *this = source; }

void TStaff::LoadFromDataSet(const TQuery& query) {
  SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  SetName(query.FieldByName(QStringLiteral("Name")).AsString());
  SetCode(query.FieldByName(QStringLiteral("Code")).AsString());
  SetPassword(query.FieldByName(QStringLiteral("Password")).AsString());
  SetDepartment(query.FieldByName(QStringLiteral("Department")).AsString());
  SetDepartmentID(query.FieldByName(QStringLiteral("DepartmentID")).AsString());
  SetOccupation(query.FieldByName(QStringLiteral("Occupation")).AsString());
  SetOccupationID(query.FieldByName(QStringLiteral("OccupationID")).AsString());
  SetPhone1(query.FieldByName(QStringLiteral("Phone1")).AsString());
  SetPhone2(query.FieldByName(QStringLiteral("Phone2")).AsString());
  SetEmail(query.FieldByName(QStringLiteral("Email")).AsString());
  SetRole(query.FieldByName(QStringLiteral("Role")).AsString());
  SetRoleID(query.FieldByName(QStringLiteral("RoleID")).AsString());
  SetStatus(query.FieldByName(QStringLiteral("Status")).AsInteger());
  SetIsDelete(query.FieldByName(QStringLiteral("IsDelete")).AsInteger());
}

TStaffDataSource::TStaffDataSource(TStaffList* list, QObject* parent)
    : TListDataSource<TStaff>(list,
                              {FieldColumn("colName", &TStaff::Name), FieldColumn("colPhone", &TStaff::Phone1),
                               FieldColumn("colDepartment", &TStaff::Department), FieldColumn("colRole", &TStaff::Role),
                               FieldColumn("colStatus", &TStaff::Status)},
                              parent) {}

QVariant TStaffDataSource::data(const QModelIndex& index, int role) const {
  if (index.column() != kStatusColumn) return TListDataSource<TStaff>::data(index, role);
  if (role == Qt::CheckStateRole) {
    const QVariant status = TListDataSource<TStaff>::data(index, kRawValueRole);
    if (!status.isValid()) return {};
    return status.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::DisplayRole) return {};
  return TListDataSource<TStaff>::data(index, role);
}
