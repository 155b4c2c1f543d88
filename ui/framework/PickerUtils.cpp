/*
 * Helpers for picker dialogs built around a read-only table: they set the grid up for single
 * whole-row selection, read, step and set the selected row, pass plain Up and Down keys from a
 * filter field to the grid, load column widths with caption-aware defaults, and build a labelled
 * option row, shortcut actions and a search timer. StepGridRow works through SelectedGridRow and
 * FocusGridRow, so arrow keys forwarded from a field select rows the same way as code that focuses
 * a row. The timer is returned stopped and unconnected; the caller connects its timeout and
 * restarts it on each change.
 */
#include "ui/framework/PickerUtils.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include "data/ConfigUtils.h"
#include "model/ListDataSource.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"

namespace {

// Parented to the field, so it is freed with it; the grid is held through a QPointer, so once the
// grid is destroyed key presses are no longer stepped.
class TArrowKeyForwarder : public QObject {
 public:
  TArrowKeyForwarder(QWidget* field, QTableView* grid) : QObject(field), FGrid(grid) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && FGrid) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // The keypad flag is masked out so arrows on the numeric keypad count as plain, while Shift,
      // Ctrl or Alt with an arrow do not step the grid.
      const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
      if (plain && key->key() == Qt::Key_Down) StepGridRow(FGrid, 1);
      if (plain && key->key() == Qt::Key_Up) StepGridRow(FGrid, -1);
    }
    // The event is not consumed, so the field still receives the arrow key after the grid has
    // moved.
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
  // A selection left pointing past the end of the rows reads as no selection.
  return row < grid->model()->rowCount() ? row : -1;
}

void FocusGridRow(QTableView* grid, int row) {
  if (!grid->model() || row < 0 || row >= grid->model()->rowCount()) return;
  const QModelIndex index = grid->model()->index(row, 0);
  // ClearAndSelect with Rows makes this row both the current index and the only selected row, so
  // selectionChanged listeners see it.
  grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid->scrollTo(index);
}

void StepGridRow(QTableView* grid, int step) {
  if (!grid->model() || grid->model()->rowCount() == 0) return;
  const int current = SelectedGridRow(grid);
  // With no selection the first row is taken; otherwise the step is clamped, e.g. 10 rows, row 9,
  // step +1 stays at 9, and row 3, step -1 gives 2.
  const int row = current < 0 ? 0 : qBound(0, current + step, grid->model()->rowCount() - 1);
  FocusGridRow(grid, row);
}

void FitLabelWidths(QWidget* form) {
  // A caption with a mnemonic is drawn a little wider than the width it asks for (the
  // last letter is cut off when it gets exactly that), so every label asks for a bit more.
  for (QLabel* label : form->findChildren<QLabel*>()) {
    // Reset first so a repeated call does not build on the previous minimum; labels without a
    // buddy keep no minimum.
    label->setMinimumWidth(0);
    if (label->buddy()) label->setMinimumWidth(label->sizeHint().width() + 4);
  }
}

void ForwardArrowKeys(QWidget* field, QTableView* grid) {
  field->installEventFilter(new TArrowKeyForwarder(field, grid));
}

void LoadPickerGridLayout(const QString& formName, QTableView* grid, const std::vector<int>& defaultWidths) {
  LoadGridLayout(formName, grid);
  const QAbstractItemModel* model = grid->model();
  for (int column = 0; model && column < model->columnCount() && column < int(defaultWidths.size()); ++column) {
    const QString name = model->headerData(column, Qt::Horizontal, kColumnNameRole).toString();
    // Only columns still at the default width get a new width; a width stored for the form is
    // kept.
    if (ReadGridColumnWidth(formName, name) != kDefaultColumnWidth) continue;
    // Wide enough for the caption too, in whichever language.
    const QString text = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // E.g. a default of 80 and a caption measuring 90 give the column 110.
    const int caption = grid->horizontalHeader()->fontMetrics().horizontalAdvance(text) + 20;
    grid->setColumnWidth(column, qMax(defaultWidths[static_cast<size_t>(column)], caption));
  }
  // The header's own measure (its margins and font): no caption is cut, even where a
  // stored width is narrower than the Spanish caption.
  FitColumnsToTexts(grid);
}

QHBoxLayout* PickerOptionRow(QGroupBox* group) {
  auto* row = new QHBoxLayout(group);
  row->setContentsMargins(10, 8, 10, 10);
  row->setSpacing(6);
  return row;
}

QLabel* AddPickerField(QHBoxLayout* row, const char* labelName, QWidget* field, int stretch) {
  // The label shares the field's parent, so the field must already have one.
  auto* label = new QLabel(field->parentWidget());
  label->setObjectName(QLatin1String(labelName));
  label->setBuddy(field);
  // Spacing goes only between fields, never before the first.
  if (row->count() > 0) row->addSpacing(10);
  row->addWidget(label);
  row->addWidget(field, stretch);
  return label;
}

QAction* AddShortcutAction(QWidget* form, const char* name, int key) {
  QAction* action = NewFormAction(name, form);
  action->setShortcut(QKeySequence(key));
  return action;
}

QTimer* NewSearchTimer(QObject* owner) {
  constexpr int kSearchDelay = 600;  // ms after the last change
  auto* timer = new QTimer(owner);
  timer->setObjectName(QStringLiteral("SearchTimer"));
  timer->setSingleShot(true);
  timer->setInterval(kSearchDelay);
  return timer;
}
