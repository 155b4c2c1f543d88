#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/RecordField.h"

class TQuery;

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
  // Fills every field from the current row of query by the Staff column names.
  void LoadFromDataSet(const TQuery& query);
};

class TStaffList : public TOwningList<TStaff> {
 public:
  TStaff* FindByID(const QString& id) const {
    return FindFirst([&](const TStaff& s) { return s.ID() == id; });
  }
};
