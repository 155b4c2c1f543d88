#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/RecordField.h"


// One hotel-wide setting (table SysConfig).
class TSysConfig {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, Section)
  VM_FIELD(QString, Ident)
  VM_FIELD(QString, Value)
  // Set by the frame manager when the value is changed in memory, cleared once it is
  // stored: only such entries are written, so a desk never writes back values
  // another desk changed since this one read them.
  VM_FIELD(bool, Changed)

 public:
};

template <typename T>
struct TTableDescription;
// The SysConfig table (see model/TableDescription.h). Section and Ident are written
// only when a key is first stored: a key is found by them.
const TTableDescription<TSysConfig>& SysConfigTable();

class TSysConfigList : public TOwningList<TSysConfig> {
 public:
  // First entry with exactly this section and ident, or nullptr.
  TSysConfig* Find(const QString& section, const QString& ident) const {
    return FindFirst(
        [&](const TSysConfig& c) { return c.Section() == section && c.Ident() == ident; });
  }
};
