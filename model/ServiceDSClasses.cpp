#include "model/ServiceDSClasses.h"

#include "data/MainDM.h"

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
  auto text = [](const char* name, const QString& (TService::*get)() const) {
    return TCol{QLatin1String(name), [get](const TService& s) { return QVariant((s.*get)()); }};
  };
  return {
      text("colName", &TService::Name),
      text("colCode", &TService::Code),
      text("colServiceType", &TService::ServiceType),
      TCol{QStringLiteral("colRate"), [](const TService& s) { return QVariant(s.Rate()); }, true},
  };
}
}  // namespace

TServiceDataSource::TServiceDataSource(TServiceList* list, QObject* parent)
    : TListDataSource<TService>(list, ServiceColumns(), parent) {}
