#pragma once
// A read-only grid model over rows of texts made by the section that owns it: the
// Today and Housekeeping lists, whose rows are plain records of the core.
#include <QAbstractTableModel>
#include <QTableView>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "model/ListDataSource.h"

class TDayGridModel : public QAbstractTableModel {
 public:
  struct TColumn {
    QString Name;     // component name ("colRoom"), also the caption identifier
    bool Number = false;  // right aligned
  };
  struct TCell {
    QString Text;
    QVariant Raw;  // what a footer sums; empty for none
  };

  TDayGridModel(std::vector<TColumn> columns, QObject* parent) : QAbstractTableModel(parent), FColumns(std::move(columns)) {}

  void SetCaptions(const QStringList& captions) {
    FCaptions = captions;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  }
  void SetRows(std::vector<std::vector<TCell>> rows) {
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const TCell& cell = FRows[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return cell.Text;
    if (role == kRawValueRole) return cell.Raw;
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(Qt::AlignVCenter | (FColumns[static_cast<size_t>(index.column())].Number ? Qt::AlignRight : Qt::AlignLeft));
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == kColumnNameRole) return FColumns[static_cast<size_t>(section)].Name;
    if (role == Qt::DisplayRole) return section < FCaptions.size() ? FCaptions[section] : FColumns[static_cast<size_t>(section)].Name;
    return {};
  }

 private:
  std::vector<TColumn> FColumns;
  QStringList FCaptions;
  std::vector<std::vector<TCell>> FRows;
};

// Widens every shown column of grid that is narrower than its texts (never narrows one:
// the widths the clerk set stay).
inline void WidenColumnsToTexts(QTableView* grid) {
  for (int column = 0; grid->model() && column < grid->model()->columnCount(); ++column) {
    if (grid->isColumnHidden(column)) continue;
    const int before = grid->columnWidth(column);
    grid->resizeColumnToContents(column);
    if (grid->columnWidth(column) < before) grid->setColumnWidth(column, before);
  }
}
