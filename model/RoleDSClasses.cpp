/*
 * Implements role copying and the roles grid model over the Role table's columns.
 */
#include "model/RoleDSClasses.h"

#include "model/TableGrid.h"
#include "model/Tables.h"


void TRole::Assign(const TRole& source) { *this = source; }


TRoleDataSource::TRoleDataSource(TRoleList* list, QObject* parent)
    : TListDataSource<TRole>(list, GridColumns(RoleTable()), parent) {}
