#include "data/SysConfigDSClasses.h"

#include "data/engine/MainDM.h"

void TSysConfig::LoadFromDataSet(const TQuery& query) {
  SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  SetSection(query.FieldByName(QStringLiteral("Section")).AsString());
  SetIdent(query.FieldByName(QStringLiteral("Ident")).AsString());
  SetValue(query.FieldByName(QStringLiteral("Value")).AsString());
}
