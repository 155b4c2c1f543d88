#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"


// A role (table Role). RightStr holds right numbers separated by "|".
class TRole {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, Name)
  VM_FIELD(QString, RightStr)
  VM_FIELD(QString, Description)
  VM_FIELD(int, IsDelete)

 public:
  void Assign(const TRole& source);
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

// The administrator role: it holds every right and can be neither changed nor deleted.
inline constexpr char kAdministratorRoleID[] = "{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}";

// Grid model of the roles: colName, colDescription.
class TRoleDataSource : public TListDataSource<TRole> {
 public:
  explicit TRoleDataSource(TRoleList* list, QObject* parent = nullptr);
};
