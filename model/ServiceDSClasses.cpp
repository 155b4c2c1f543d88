#include "model/ServiceDSClasses.h"


// ---- record ----

void TService::Assign(const TService& source) { *this = source; }


// ---- list model ----

namespace {
using TCol = TColumnDef<TService>;

std::vector<TCol> ServiceColumns() {
  return {
      FieldColumn("colName", &TService::Name),
      FieldColumn("colCode", &TService::Code),
      FieldColumn("colServiceType", &TService::ServiceType),
      MoneyColumn("colRate", &TService::Rate),
  };
}
}  // namespace

TServiceDataSource::TServiceDataSource(TServiceList* list, QObject* parent)
    : TListDataSource<TService>(list, ServiceColumns(), parent) {}
