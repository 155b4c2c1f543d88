#include "model/DepartmentClasses.h"

#include "data/engine/MainDM.h"

void TDepartment::Assign(const TDepartment& source) { *this = source; }

void TDepartment::LoadFromDataSet(const TQuery& query) {
  SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  SetName(query.FieldByName(QStringLiteral("Name")).AsString());
  SetIsDelete(query.FieldByName(QStringLiteral("IsDelete")).AsInteger());
}
