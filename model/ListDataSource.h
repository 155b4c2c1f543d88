#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "model/ListClasses.h"

// One grid column of an entity: its component name, how a record gives its value,
// and whether the value is an amount shown in the money format.
template <typename T>
struct TColumnDef {
  QString Name;
  std::function<QVariant(const T&)> Value;
  bool Money = false;
};

// A column showing one field of the record, through its getter.
template <typename T, typename R>
TColumnDef<T> FieldColumn(const char* name, const R& (T::*get)() const) {
  return {QLatin1String(name), [get](const T& record) { return QVariant((record.*get)()); }};
}
// The same for a getter that returns its value (a record keeping its fields packed).
template <typename T, typename R>
TColumnDef<T> FieldColumn(const char* name, R (T::*get)() const) {
  return {QLatin1String(name), [get](const T& record) { return QVariant((record.*get)()); }};
}
// The same for an amount, shown in the money format.
template <typename T>
TColumnDef<T> MoneyColumn(const char* name, const double& (T::*get)() const) {
  TColumnDef<T> column = FieldColumn(name, get);
  column.Money = true;
  return column;
}

// Role under which a cell gives its raw value (amounts as numbers), for sums.
inline constexpr int kRawValueRole = Qt::UserRole + 1;
// Role under which a column header gives the column's component name.
inline constexpr int kColumnNameRole = Qt::UserRole + 2;

#include "data/MoneyUtils.h"

// Read-only table model over one owning list; re-reads everything on every change
// report of the list. Models never change records.
template <typename T>
class TListDataSource : public QAbstractTableModel, private IListObserver {
 public:
  TListDataSource(TOwningList<T>* list, std::vector<TColumnDef<T>> columns,
                  QObject* parent = nullptr)
      : QAbstractTableModel(parent), FList(list), FColumns(std::move(columns)) {
    FList->Attach(this);
  }
  ~TListDataSource() override { FList->Detach(this); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : FList->Count();
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
  }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
    if (!index.isValid() || index.row() >= FList->Count() ||
        index.column() >= columnCount())
      return {};
    const auto& col = FColumns[static_cast<size_t>(index.column())];
    if (role == kRawValueRole) return col.Value(*FList->Items(index.row()));
    if (role == Qt::DisplayRole) {
      QVariant v = col.Value(*FList->Items(index.row()));
      return col.Money ? QVariant(FormatMoneyValue(v.toDouble())) : v;
    }
    if (role == Qt::TextAlignmentRole && col.Money)
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const auto& col = FColumns[static_cast<size_t>(section)];
    if (role == kColumnNameRole) return col.Name;
    if (role == Qt::DisplayRole)
      return FCaptions.size() > static_cast<size_t>(section) ? FCaptions[section] : col.Name;
    return {};
  }
  // Captions of the columns, in column order (set by the screen from the dictionary).
  void SetColumnCaptions(const std::vector<QString>& captions) {
    FCaptions = captions;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  }
  const std::vector<TColumnDef<T>>& Columns() const { return FColumns; }
  TOwningList<T>* List() const { return FList; }

 private:
  void ListChanged() override {
    beginResetModel();
    endResetModel();
  }

  TOwningList<T>* FList;
  std::vector<TColumnDef<T>> FColumns;
  std::vector<QString> FCaptions;
};
