#pragma once
// A list model's columns made from its entity's description: the grid columns it
// names, in its order.
#include <vector>

#include "model/ListDataSource.h"
#include "model/TableDescription.h"

template <typename T>
std::vector<TColumnDef<T>> GridColumns(const TTableDescription<T>& table) {
  std::vector<TColumnDef<T>> columns;
  columns.reserve(table.Grid.size());
  for (const auto& shown : table.Grid) {
    TColumnDef<T> column(QLatin1String(shown.Name), shown.Value, shown.Money);
    column.PackedValue = shown.PackedValue;
    columns.push_back(std::move(column));
  }
  return columns;
}
