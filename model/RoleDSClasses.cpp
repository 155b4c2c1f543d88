#include "model/RoleDSClasses.h"

#include "data/engine/MainDM.h"

void TRole::Assign(const TRole& source) { *this = source; }

void TRole::LoadFromDataSet(const TQuery& query) {
  SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  SetName(query.FieldByName(QStringLiteral("Name")).AsString());
  SetRightStr(query.FieldByName(QStringLiteral("RightStr")).AsString());
  SetDescription(query.FieldByName(QStringLiteral("Description")).AsString());
  SetIsDelete(query.FieldByName(QStringLiteral("IsDelete")).AsInteger());
}

TRoleDataSource::TRoleDataSource(TRoleList* list, QObject* parent)
    : TListDataSource<TRole>(list, {FieldColumn("colName", &TRole::Name), FieldColumn("colDescription", &TRole::Description)},
                             parent) {}
