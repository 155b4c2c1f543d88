#pragma once
#include <memory>

#include "data/RecordLoaders.h"
#include "model/ListClasses.h"

// Appends one record per row of an open query, filled by LoadFromDataSet, in result
// order: the list-loading pattern every frame manager load uses. Raises
// EDatabaseError when the query is not open or a column is missing; the records read
// until then stay in the list.
template <typename TRecord>
void AppendRows(TQuery* query, TOwningList<TRecord>* list) {
  TListUpdate<TRecord> update(list);  // one grid refresh for the whole load
  query->First();
  while (!query->Eof()) {
    auto record = std::make_unique<TRecord>();
    LoadFromDataSet(*record, *query);
    list->Add(std::move(record));
    query->Next();
  }
}
