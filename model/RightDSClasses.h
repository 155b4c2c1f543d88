#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/RecordField.h"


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
};

class TRightList : public TOwningList<TRight> {};
