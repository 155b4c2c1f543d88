// Frame manager operations of the typed lookup lists.
#include <memory>

#include "data/FrameManagerClasses.h"
#include "data/FrameManagerRows.h"
#include "data/GUIDUtils.h"
#include "data/MainDM.h"
#include "data/SQLUtils.h"
#include "model/LookupDSClasses.h"

void TFrameManager::LoadLookupList(TLookupList* list, int lookupType) {
  list->Clear();
  if (lookupType == 0) return;
  try {
    OpenQuery(FormatSQL("Select * From Lookup Where IsDelete = 0 And LookupTypeID = %d ", {lookupType}));
    AppendRows(FMainQuery, list);
  } catch (const EDatabaseError&) {
    // The entries read so far stay; a choice list simply offers fewer entries.
  }
}

bool TFrameManager::LookupNameExists(const QString& id, int lookupType, const QString& name) {
  try {
    OpenQuery(FormatSQL(
        "Select * From Lookup Where IsDelete = 0 And (ID <> %s And LookupName = %s And LookupTypeID = %d) ",
        {QuotedStr(id), QuotedStr(name), lookupType}));
    return FMainQuery->RecordCount() > 0;
  } catch (const EDatabaseError&) {
    return true;  // an unanswered check must refuse the save
  }
}

bool TFrameManager::SaveLookup(TLookup* entry) {
  if (entry->ID().isEmpty()) entry->SetID(NewGUID());
  try {
    OpenQuery(FormatSQL("Select ID From Lookup Where IsDelete = 0 And ID = %s ", {QuotedStr(entry->ID())}));
    if (FMainQuery->RecordCount() <= 0)
      return ExecQuery(FormatSQL(
          "Insert Into Lookup(ID, LookupName, LookupCode, Description, LookupTypeID, IsDelete) "
          "Values(%s, %s, %s, %s, %d, 0) ",
          {QuotedStr(entry->ID()), QuotedStr(entry->LookupName()), QuotedStr(entry->LookupCode()),
           QuotedStr(entry->Description()), entry->LookupTypeID()}));
    // The type of an entry never changes.
    return ExecQuery(FormatSQL(
        "Update Lookup Set LookupName = %s, LookupCode = %s, Description = %s Where IsDelete = 0 And ID = %s ",
        {QuotedStr(entry->LookupName()), QuotedStr(entry->LookupCode()), QuotedStr(entry->Description()),
         QuotedStr(entry->ID())}));
  } catch (const EDatabaseError&) {
    return false;
  }
}

bool TFrameManager::DeleteLookup(const QString& id) {
  return ExecQuery(FormatSQL("Update Lookup Set IsDelete = 1 Where ID = %s ", {QuotedStr(id)}));
}
