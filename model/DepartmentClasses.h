#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/RecordField.h"


// A department (table Department).
class TDepartment {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, Name)
  VM_FIELD(int, IsDelete)

 public:
  void Assign(const TDepartment& source);
};

class TDepartmentList : public TOwningList<TDepartment> {
 public:
  // Exact comparisons, letter case included; the first match in list order or nullptr.
  TDepartment* FindByName(const QString& name) const {
    return FindFirst([&](const TDepartment& d) { return d.Name() == name; });
  }
  TDepartment* FindByID(const QString& id) const {
    return FindFirst([&](const TDepartment& d) { return d.ID() == id; });
  }
};
