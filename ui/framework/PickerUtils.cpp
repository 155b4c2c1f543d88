#include "ui/framework/PickerUtils.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>

namespace {

class TArrowKeyForwarder : public QObject {
 public:
  TArrowKeyForwarder(QWidget* field, QTableView* grid) : QObject(field), FGrid(grid) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && FGrid) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
      if (plain && key->key() == Qt::Key_Down) StepGridRow(FGrid, 1);
      if (plain && key->key() == Qt::Key_Up) StepGridRow(FGrid, -1);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QTableView> FGrid;
};

}  // namespace

void SetupPickerGrid(QTableView* grid) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSortingEnabled(false);
  grid->setWordWrap(false);
  grid->setAlternatingRowColors(true);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

int SelectedGridRow(const QTableView* grid) {
  if (!grid->model() || !grid->selectionModel()) return -1;
  const QModelIndexList rows = grid->selectionModel()->selectedRows();
  if (rows.isEmpty()) return -1;
  const int row = rows.first().row();
  return row < grid->model()->rowCount() ? row : -1;
}

void FocusGridRow(QTableView* grid, int row) {
  if (!grid->model() || row < 0 || row >= grid->model()->rowCount()) return;
  const QModelIndex index = grid->model()->index(row, 0);
  grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid->scrollTo(index);
}

void StepGridRow(QTableView* grid, int step) {
  if (!grid->model() || grid->model()->rowCount() == 0) return;
  const int current = SelectedGridRow(grid);
  const int row = current < 0 ? 0 : qBound(0, current + step, grid->model()->rowCount() - 1);
  FocusGridRow(grid, row);
}

void ForwardArrowKeys(QWidget* field, QTableView* grid) {
  field->installEventFilter(new TArrowKeyForwarder(field, grid));
}
