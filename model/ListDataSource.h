#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "model/ListClasses.h"

// One grid column of an entity: its component name, how a record gives its value,
// and whether the value is an amount shown in the money format.
template <typename T>
struct TColumnDef {
  TColumnDef(QString name, std::function<QVariant(const T&)> value, bool money = false)
      : Name(std::move(name)), Value(std::move(value)), Money(money) {}

  QString Name;
  std::function<QVariant(const T&)> Value;
  bool Money = false;
  // The same value read from a packed row whose record is not built, when the
  // entity keeps its lists packed; empty builds the record.
  std::function<QVariant(const TPackedRows<T>&, int row)> PackedValue;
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
// Role under which a cell gives the text colour of its row (a QColor), when the
// screen gave the model a row colour; Qt::ForegroundRole answers the same.
inline constexpr int kTextColorRole = Qt::UserRole + 3;

#include "model/MoneyUtils.h"
#include "model/SortUtils.h"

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
    if (role == kRawValueRole) return CellValue(index.row(), index.column());
    if (role == Qt::DisplayRole) {
      QVariant v = CellValue(index.row(), index.column());
      if (col.Money) return QVariant(FormatMoneyValue(v.toDouble()));
      const QString& format = ColumnFormat(index.column());
      return format.isEmpty() ? v : QVariant(FormatFloat(format, v.toDouble()));
    }
    if (role == Qt::TextAlignmentRole && (col.Money || !ColumnFormat(index.column()).isEmpty()))
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if ((role == Qt::ForegroundRole || role == kTextColorRole) && FTextColor) {
      int row = -1;
      const TPackedRows<T>* packed = FPackedTextColor ? FList->PackedRows(index.row(), &row) : nullptr;
      const QColor color = packed ? FPackedTextColor(*packed, row) : FTextColor(*FList->Items(index.row()));
      if (color.isValid()) return color;
    }
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const auto& col = FColumns[static_cast<size_t>(section)];
    if (role == kColumnNameRole) return col.Name;
    if (role == Qt::InitialSortOrderRole) return int(Qt::AscendingOrder);
    if (role == Qt::DisplayRole)
      return FCaptions.size() > static_cast<size_t>(section) ? FCaptions[section] : col.Name;
    return {};
  }
  // Captions of the columns, in column order (set by the screen from the dictionary).
  void SetColumnCaptions(const std::vector<QString>& captions) {
    FCaptions = captions;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  }
  // Per screen: the component names of the columns in column order ("colServiceName"
  // on one screen, "colName" on another). Captions and saved widths are looked up by
  // these names. Names beyond the columns are ignored; missing ones keep the default.
  void SetColumnNames(const std::vector<QString>& names) {
    for (size_t i = 0; i < names.size() && i < FColumns.size(); ++i) FColumns[i].Name = names[i];
    if (!FColumns.empty()) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  }
  // Per screen: a number format for FormatFloat (",0" for quantities) of one column,
  // shown right-aligned; empty shows the value as it is. Money columns keep the money
  // format whatever this says.
  void SetColumnFormat(int column, const QString& format) {
    if (column < 0 || column >= columnCount()) return;
    if (FFormats.size() < FColumns.size()) FFormats.resize(FColumns.size());
    FFormats[static_cast<size_t>(column)] = format;
    if (FList->Count() > 0) emit dataChanged(index(0, column), index(FList->Count() - 1, column));
  }
  // The position of the column with that component name, or -1.
  int ColumnIndex(const QString& name) const {
    for (size_t i = 0; i < FColumns.size(); ++i)
      if (FColumns[i].Name == name) return static_cast<int>(i);
    return -1;
  }
  // The text colour of a whole row, answered under Qt::ForegroundRole and
  // kTextColorRole; an invalid colour leaves the row in the grid's own colour.
  // packed gives the same colour for a packed row whose record is not built.
  void SetRowTextColor(std::function<QColor(const T&)> color,
                       std::function<QColor(const TPackedRows<T>&, int row)> packed = {}) {
    FTextColor = std::move(color);
    FPackedTextColor = std::move(packed);
    if (FList->Count() > 0 && columnCount() > 0)
      emit dataChanged(index(0, 0), index(FList->Count() - 1, columnCount() - 1));
  }
  // Orders the list by a column's values (numbers and dates as such, texts in natural
  // order); column -1 keeps the order the list was loaded in. The order is kept when
  // the list is reloaded, until another column is chosen.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override {
    if (column >= columnCount()) return;
    FSortColumn = column;
    FSortOrder = order;
    if (column < 0) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    const std::vector<int> from = SortList();
    // Where each row went, so that the selection and the current row follow their records.
    std::vector<int> moved(from.size());
    for (size_t i = 0; i < from.size(); ++i) moved[static_cast<size_t>(from[i])] = static_cast<int>(i);
    QModelIndexList after;
    for (const QModelIndex& was : before) {
      const bool kept = was.row() >= 0 && static_cast<size_t>(was.row()) < moved.size();
      after << (kept ? index(moved[static_cast<size_t>(was.row())], was.column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
  int SortColumn() const { return FSortColumn; }
  Qt::SortOrder SortOrder() const { return FSortOrder; }

  const std::vector<TColumnDef<T>>& Columns() const { return FColumns; }
  TOwningList<T>* List() const { return FList; }

 private:
  const QString& ColumnFormat(int column) const {
    static const QString none;
    return static_cast<size_t>(column) < FFormats.size() ? FFormats[static_cast<size_t>(column)] : none;
  }
  void ListChanged() override {
    beginResetModel();
    if (FSortColumn >= 0) SortList();
    endResetModel();
  }
  // A cell's raw value: read from its packed row while the row's record is not built.
  QVariant CellValue(int row, int column) const {
    const auto& col = FColumns[static_cast<size_t>(column)];
    if (col.PackedValue) {
      int packedRow = -1;
      if (const TPackedRows<T>* packed = FList->PackedRows(row, &packedRow)) return col.PackedValue(*packed, packedRow);
    }
    return col.Value(*FList->Items(row));
  }
  // Sorts by the sort column, each row's value read once; returns the old index of
  // each new position.
  std::vector<int> SortList() {
    const int count = FList->Count();
    std::vector<QVariant> keys;
    keys.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) keys.push_back(CellValue(row, FSortColumn));
    std::vector<int> order(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) order[static_cast<size_t>(row)] = row;
    const bool descending = FSortOrder == Qt::DescendingOrder;
    std::stable_sort(order.begin(), order.end(), [&keys, descending](int a, int b) {
      const int compared = CompareCellValues(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
      return descending ? compared > 0 : compared < 0;
    });
    FList->Reorder(order);
    return order;
  }

  TOwningList<T>* FList;
  std::vector<TColumnDef<T>> FColumns;
  std::vector<QString> FCaptions;
  std::function<QColor(const T&)> FTextColor;
  std::function<QColor(const TPackedRows<T>&, int)> FPackedTextColor;
  std::vector<QString> FFormats;  // empty until a screen sets one
  int FSortColumn = -1;
  Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};
