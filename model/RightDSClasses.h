#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/RecordField.h"

class TQuery;

// One right of the rights tree (table Right): ID is the right number a role's
// RightStr holds; Name is the display name, translated when loaded.
class TRight {
  VM_FIELD(int, ID)
  VM_FIELD(QString, Name)
  VM_FIELD(int, SectionID)
  VM_FIELD(int, ListOrder)
  VM_FIELD(QString, Description)

 public:
  void Assign(const TRight& source);
  // Fills every field from the current row of query by the Right column names.
  void LoadFromDataSet(const TQuery& query);
};

class TRightList : public TOwningList<TRight> {};
