#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <vector>

// One table's columns, said once: what each is called, how its value is written and
// read, and which the record holds. The binder in data/ makes the insert and the
// update from it; no SQL engine is known here.

// How a column's value is written: a quoted text (%s), a whole number (%d), or an
// amount with two decimals (%s).
enum class TColumnType { Text, Integer, Amount };

// A column of the record: its getter, and whether an update writes it.
template <typename T>
struct TTableColumn {
  const char* Name;
  TColumnType Type;
  std::function<QVariant(const T&)> Get;
  bool Updated = true;  // false: written only when the row is inserted
};

// A column the record does not hold: a fixed text written as it is ("0", "Now"), or a
// value the caller gives when the statement is bound (the logged-in staff member, a
// line's position), in the order of these columns.
struct TStampColumn {
  enum TSource { Fixed, Given };
  const char* Name;
  TSource Source;
  const char* Text = nullptr;                  // Fixed only
  TColumnType Type = TColumnType::Text;        // Given only
};

template <typename T>
struct TTableDescription {
  const char* Table = nullptr;
  // The record's columns in the table's order; the first is the key.
  std::vector<TTableColumn<T>> Columns;
  // Written after the record's columns, in this order.
  std::vector<TStampColumn> InsertStamps;
  std::vector<TStampColumn> UpdateStamps;
  // The update's condition before the key's value ("ID", "IsDelete = 0 And ID").
  const char* UpdateKey = "ID";
  // The update writes the key too (Set ID = %s, ...), as some tables always did.
  bool UpdateSetsKey = false;
  // Whether the insert's text ends with a blank after its values, as most do.
  bool InsertEndsWithBlank = true;

  // The columns are added in table order through these.
  template <typename G>
  TTableDescription& Text(const char* name, G get, bool updated = true) {
    return Add(name, TColumnType::Text, [get](const T& r) { return QVariant(std::invoke(get, r)); }, updated);
  }
  template <typename G>
  TTableDescription& Integer(const char* name, G get, bool updated = true) {
    return Add(name, TColumnType::Integer, [get](const T& r) { return QVariant(int(std::invoke(get, r))); }, updated);
  }
  template <typename G>
  TTableDescription& Amount(const char* name, G get) {
    return Add(name, TColumnType::Amount, [get](const T& r) { return QVariant(double(std::invoke(get, r))); }, true);
  }
  // The record's value of a column by name (an invalid value for no such column).
  QVariant Value(const T& record, const char* name) const {
    for (const auto& column : Columns)
      if (qstrcmp(column.Name, name) == 0) return column.Get(record);
    return {};
  }

 private:
  TTableDescription& Add(const char* name, TColumnType type, std::function<QVariant(const T&)> get, bool updated) {
    Columns.push_back({name, type, std::move(get), updated});
    return *this;
  }
};

// The stamp every insert takes: a live row.
inline const TStampColumn kLiveRow{"IsDelete", TStampColumn::Fixed, "0"};
// Who wrote the row: the logged-in member's ID and name, given in that order.
inline TStampColumn StaffStamp(const char* name) { return {name, TStampColumn::Given}; }
