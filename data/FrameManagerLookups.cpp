// Frame manager operations of the typed lookup lists.
#include <memory>

#include "data/FrameManagerClasses.h"
#include "data/TableBinder.h"
#include "model/Tables.h"
#include "data/FrameManagerRows.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/LookupDSClasses.h"

TResult TFrameManager::LoadLookupList(TLookupList* list, int lookupType) {
  list->Clear();
  if (lookupType == 0) return {};
  try {
    if (!OpenQuery(FormatSQL("Select * From Lookup Where IsDelete = 0 And LookupTypeID = %d ", {lookupType}))) return ReadFailed();
    AppendRows(FMainQuery, list);
  } catch (const EDatabaseError&) {
    // The entries read so far stay, and the caller is told they are not all.
    return ReadFailed();
  }
  return {};
}

TNameCheck TFrameManager::LookupNameExists(const QString& id, int lookupType, const QString& name) {
  return CheckNameTaken("Lookup", "LookupName", id, name, FormatSQL("And LookupTypeID = %d ", {lookupType}));
}

TResult TFrameManager::SaveLookup(TLookup* entry) {
  if (entry->ID().isEmpty()) entry->SetID(NewGUID());
  try {
    if (!OpenQuery(FormatSQL("Select ID From Lookup Where IsDelete = 0 And ID = %s ", {QuotedStr(entry->ID())})))
      return WriteFailed();
    static const TTableBinder<TLookup> binder(LookupTable());
    if (FMainQuery->RecordCount() <= 0) return WriteOutcome(ExecQuery(binder.InsertSQL(), binder.InsertValues(*entry)));
    // The type of an entry never changes.
    return WriteOutcome(ExecQuery(binder.UpdateSQL(), binder.UpdateValues(*entry)));
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
}

TResult TFrameManager::DeleteLookup(const QString& id) {
  return WriteOutcome(ExecQuery(FormatSQL("Update Lookup Set IsDelete = 1 Where ID = %s ", {QuotedStr(id)})));
}
