#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/RecordField.h"

class TQuery;

// One section of the rights tree (table Section), grouping rights by SectionID; Name
// is translated when loaded.
class TSection {
  VM_FIELD(int, ID)
  VM_FIELD(QString, Name)
  VM_FIELD(QString, Description)

 public:
  void Assign(const TSection& source);
  // Fills every field from the current row of query by the Section column names.
  void LoadFromDataSet(const TQuery& query);
};

class TSectionList : public TOwningList<TSection> {};
