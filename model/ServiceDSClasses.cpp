#include "model/ServiceDSClasses.h"

#include "data/engine/MainDM.h"

// ---- record ----

void TService::Assign(const TService& source) { *this = source; }

void TService::LoadFromDataSet(const TQuery& query) {
  SetID(query.FieldByName("ID").AsString());
  SetName(query.FieldByName("Name").AsString());
  SetCode(query.FieldByName("Code").AsString());
  SetServiceTypeID(query.FieldByName("ServiceTypeID").AsString());
  SetServiceType(query.FieldByName("ServiceType").AsString());
  SetRate(query.FieldByName("Rate").AsFloat());
  SetStatus(query.FieldByName("Status").AsInteger());
  SetIsDelete(query.FieldByName("IsDelete").AsInteger());
}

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
