#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <vector>

#include "model/ListClasses.h"

// One table's columns, said once: what each is called, how its value is written and
// read back, which the record holds, and which the grid shows. The binder in data/
// makes the insert, the update and the reading of a row from it, the list models their
// columns; no SQL engine is known here.

// How a column's value is written and read: a quoted text (%s), a whole number (%d),
// an amount with two decimals (%s), or a date and time kept as text (%s) that reads
// back with its time of day even at midnight.
enum class TColumnType { Text, Integer, Amount, Time };

// Which statements write a column. Never: only read back, because the row's own stamp
// writes it (IsDelete = 0 on insert) or another statement does.
enum class TWritten { Always, OnInsert, Never };

// A column of the record: its getter, its setter, and which statements write it.
template <typename T>
struct TTableColumn {
  const char* Name;
  TColumnType Type;
  std::function<QVariant(const T&)> Get;
  std::function<void(T&, const QVariant&)> Set;
  TWritten Written = TWritten::Always;

  bool Inserted() const { return Written != TWritten::Never; }
  bool Updated() const { return Written == TWritten::Always; }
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

// One column of the entity's grid, in the grid's order: its component name (captions,
// saved widths and the column chooser go by it), the table column it shows or, for a
// value the table does not hold (a joined or computed one), how a record gives it.
template <typename T>
struct TGridColumn {
  const char* Name;
  const char* Column;  // nullptr: a value of the grid alone
  bool Money = false;  // an amount shown in the money format
  std::function<QVariant(const T&)> Value;  // the column's getter for a table column
  // For a value of the grid alone, the same read from a packed row whose record is
  // not built, when the entity keeps long lists packed.
  std::function<QVariant(const TPackedRows<T>&, int row)> PackedValue;
};

template <typename T>
struct TTableDescription {
  const char* Table = nullptr;
  // The record's columns in the table's order; the first is the key. A name written
  // in brackets as the statements write it ("[Password]") is read back by the bare name.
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
  // The grid's columns, left to right.
  std::vector<TGridColumn<T>> Grid;

  // The columns are added in table order through these: the column's name, the
  // record's getter and setter.
  template <typename G, typename S>
  TTableDescription& Text(const char* name, G get, S set, TWritten written = TWritten::Always) {
    return Add(name, TColumnType::Text, [get](const T& r) { return QVariant(std::invoke(get, r)); },
               [set](T& r, const QVariant& v) { std::invoke(set, r, v.toString()); }, written);
  }
  template <typename G, typename S>
  TTableDescription& Integer(const char* name, G get, S set, TWritten written = TWritten::Always) {
    return Add(name, TColumnType::Integer, [get](const T& r) { return QVariant(int(std::invoke(get, r))); },
               [set](T& r, const QVariant& v) { std::invoke(set, r, v.toInt()); }, written);
  }
  template <typename G, typename S>
  TTableDescription& Amount(const char* name, G get, S set) {
    return Add(name, TColumnType::Amount, [get](const T& r) { return QVariant(double(std::invoke(get, r))); },
               [set](T& r, const QVariant& v) { std::invoke(set, r, v.toDouble()); }, TWritten::Always);
  }
  template <typename G, typename S>
  TTableDescription& Time(const char* name, G get, S set) {
    return Add(name, TColumnType::Time, [get](const T& r) { return QVariant(std::invoke(get, r)); },
               [set](T& r, const QVariant& v) { std::invoke(set, r, v.toString()); }, TWritten::Always);
  }

  // The grid's columns are added left to right through these: one showing a table
  // column (which must be described already), or a value of the grid alone.
  TTableDescription& Shown(const char* name, const char* column, bool money = false) {
    const TTableColumn<T>* described = Find(column);
    if (!described) qFatal("%s: grid column %s shows no column %s", Table, name, column);
    Grid.push_back({name, column, money, described->Get, {}});
    return *this;
  }
  TTableDescription& ShownValue(const char* name, std::function<QVariant(const T&)> value, bool money = false,
                                std::function<QVariant(const TPackedRows<T>&, int)> packed = {}) {
    Grid.push_back({name, nullptr, money, std::move(value), std::move(packed)});
    return *this;
  }

  // The column of that name, or nullptr.
  const TTableColumn<T>* Find(const char* name) const {
    for (const auto& column : Columns)
      if (qstrcmp(column.Name, name) == 0) return &column;
    return nullptr;
  }
  // The record's value of a column by name (an invalid value for no such column).
  QVariant Value(const T& record, const char* name) const {
    const TTableColumn<T>* column = Find(name);
    return column ? column->Get(record) : QVariant();
  }

 private:
  TTableDescription& Add(const char* name, TColumnType type, std::function<QVariant(const T&)> get,
                         std::function<void(T&, const QVariant&)> set, TWritten written) {
    Columns.push_back({name, type, std::move(get), std::move(set), written});
    return *this;
  }
};

// The stamp every insert takes: a live row.
inline const TStampColumn kLiveRow{"IsDelete", TStampColumn::Fixed, "0"};
// Who wrote the row: the logged-in member's ID and name, given in that order.
inline TStampColumn StaffStamp(const char* name) { return {name, TStampColumn::Given}; }
