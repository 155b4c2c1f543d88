#include "model/SectionDSClasses.h"

#include "data/engine/MainDM.h"

void TSection::Assign(const TSection& source) { *this = source; }

void TSection::LoadFromDataSet(const TQuery& query) {
  SetID(query.FieldByName(QStringLiteral("ID")).AsInteger());
  SetName(query.FieldByName(QStringLiteral("Name")).AsString());
  SetDescription(query.FieldByName(QStringLiteral("Description")).AsString());
}
