#include "model/ServiceDSClasses.h"

#include "model/TableGrid.h"
#include "model/Tables.h"


// ---- record ----

void TService::Assign(const TService& source) { *this = source; }


// ---- list model ----

TServiceDataSource::TServiceDataSource(TServiceList* list, QObject* parent)
    : TListDataSource<TService>(list, GridColumns(ServiceTable()), parent) {}
