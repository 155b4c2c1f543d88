#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/RecordField.h"


// One section of the rights tree (table Section), grouping rights by SectionID; Name
// is translated when loaded.
class TSection {
  VM_FIELD(int, ID)
  VM_FIELD(QString, Name)
  VM_FIELD(QString, Description)

 public:
  void Assign(const TSection& source);
};

class TSectionList : public TOwningList<TSection> {};
