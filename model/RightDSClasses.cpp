#include "model/RightDSClasses.h"

#include "data/engine/MainDM.h"

void TRight::Assign(const TRight& source) { *this = source; }

void TRight::LoadFromDataSet(const TQuery& query) {
  SetID(query.FieldByName(QStringLiteral("ID")).AsInteger());
  SetName(query.FieldByName(QStringLiteral("Name")).AsString());
  SetSectionID(query.FieldByName(QStringLiteral("SectionID")).AsInteger());
  SetListOrder(query.FieldByName(QStringLiteral("ListOrder")).AsInteger());
  SetDescription(query.FieldByName(QStringLiteral("Description")).AsString());
}
