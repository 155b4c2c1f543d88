#include "model/RoleDSClasses.h"


void TRole::Assign(const TRole& source) { *this = source; }


TRoleDataSource::TRoleDataSource(TRoleList* list, QObject* parent)
    : TListDataSource<TRole>(list, {FieldColumn("colName", &TRole::Name), FieldColumn("colDescription", &TRole::Description)},
                             parent) {}
