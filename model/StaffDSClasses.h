#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"


// A staff member (table Staff).
class TStaff {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, Name)
  VM_FIELD(QString, Code)
  VM_FIELD(QString, Password)
  VM_FIELD(QString, Department)
  VM_FIELD(QString, DepartmentID)
  VM_FIELD(QString, Occupation)
  VM_FIELD(QString, OccupationID)
  VM_FIELD(QString, Phone1)
  VM_FIELD(QString, Phone2)
  VM_FIELD(QString, Email)
  VM_FIELD(QString, Role)
  VM_FIELD(QString, RoleID)
  VM_FIELD(int, Status)
  VM_FIELD(int, IsDelete)

 public:
  void Assign(const TStaff& source);
};

class TStaffList : public TOwningList<TStaff> {
 public:
  TStaff* FindByID(const QString& id) const {
    return FindFirst([&](const TStaff& s) { return s.ID() == id; });
  }
};

// The fixed rows of the administration: the administrator (never deleted; department,
// role and login permission fixed), the default department (never deleted) and the
// role every new staff member starts with.
inline constexpr char kAdministratorStaffID[] = "{AE4510FE-10A1-11DF-BC0D-91E1B6EC7A9D}";
inline constexpr char kDefaultDepartmentID[] = "{80BA857E-10A2-11DF-BC0D-91E1B6EC7A9D}";
inline constexpr char kNewStaffRoleID[] = "{E4F752A1-5D35-46A3-8299-3CE91229A66A}";

// Grid model of the staff: colName, colPhone (Phone1), colDepartment, colRole and
// colStatus, the last shown as a check box (ticked for 1) without text.
class TStaffDataSource : public TListDataSource<TStaff> {
 public:
  explicit TStaffDataSource(TStaffList* list, QObject* parent = nullptr);
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  static constexpr int kStatusColumn = 4;
};
