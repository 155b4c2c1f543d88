#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/RecordField.h"

class TQuery;

// A role (table Role). RightStr holds right numbers separated by "|".
class TRole {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, Name)
  VM_FIELD(QString, RightStr)
  VM_FIELD(QString, Description)
  VM_FIELD(int, IsDelete)

 public:
  void Assign(const TRole& source);
  void LoadFromDataSet(const TQuery& query);
};

class TRoleList : public TOwningList<TRole> {
 public:
  TRole* FindByID(const QString& id) const {
    return FindFirst([&](const TRole& r) { return r.ID() == id; });
  }
  TRole* FindByName(const QString& name) const {
    return FindFirst([&](const TRole& r) { return r.Name() == name; });
  }
};
