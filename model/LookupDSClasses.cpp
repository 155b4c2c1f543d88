/*
 * Searches a list of lookup entries from its end, by ID or by name, and feeds the same list to the
 * lookup editor's grid. Every finder goes through IndexOfLast, and the name and ID getters return
 * an empty string when nothing matches.
 */
#include "model/LookupDSClasses.h"

#include "model/TableGrid.h"
#include "model/Tables.h"


// ---- record ----

void TLookup::Assign(const TLookup& source) { *this = source; }


// ---- list ----

template <typename Pred>
int TLookupList::IndexOfLast(Pred pred) const {
  // Walks from the end, so the first hit is the last match; an empty list skips the loop.
  for (int index = Count() - 1; index >= 0; --index)
    if (pred(*Items(index))) return index;
  return -1;
}

int TLookupList::IndexOfLastID(const QString& id) const {
  return IndexOfLast([&](const TLookup& entry) { return entry.ID() == id; });
}

TLookup* TLookupList::FindLastByID(const QString& id) const {
  const int index = IndexOfLastID(id);
  return index < 0 ? nullptr : Items(index);
}

TLookup* TLookupList::FindLastByName(const QString& name) const {
  const int index = IndexOfLast([&](const TLookup& entry) { return entry.LookupName() == name; });
  return index < 0 ? nullptr : Items(index);
}

QString TLookupList::GetNameByID(const QString& id) const {
  const TLookup* entry = FindLastByID(id);
  return entry ? entry->LookupName() : QString();
}

QString TLookupList::GetIDByName(const QString& name) const {
  const TLookup* entry = FindLastByName(name);
  return entry ? entry->ID() : QString();
}

// ---- list model ----

TLookupDataSource::TLookupDataSource(TLookupList* list, QObject* parent)
    : TListDataSource<TLookup>(list, GridColumns(LookupTable()), parent) {}

void TLookupDataSource::RowsChanged() {
  // With no rows there is no valid index for the range, so nothing is signalled.
  if (rowCount() == 0) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
