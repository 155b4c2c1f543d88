/*
 * Builds the section screens' data grids and what surrounds them: read-only single-row tables with
 * sorting, the splitter and tab pages that hold them, column widths read from and written to the
 * per-form look settings, a type-to-find filter, and an application-wide filter that turns the
 * menu keys into context-menu events. TGridFooter is a strip under a grid whose cells line up with
 * the header sections and show a row count or a column sum. AttachFooter puts the grid and its
 * footer into a host widget that takes the grid's place, and records the footer in a grid property
 * that GridFooter reads back. The footer caches its texts, marks them dirty on any model change
 * and recomputes them lazily on paint or ItemText; after each change a queued call widens the
 * columns to fit their captions and footer texts.
 */
#include "ui/framework/GridUtils.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <vector>

#include "data/ConfigUtils.h"
#include "model/MoneyUtils.h"
#include "model/ListDataSource.h"
#include "ui/framework/EditUtils.h"

namespace {

// Turns the context-menu keys into the event a right click makes.
class TContextMenuKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning false lets every other event reach the watched object; only the two menu keys are
  // consumed.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
    const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
    if (!menuKey && !shiftF10) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A hidden section's list never acts: its menu is not opened for it.
    if (!widget->isVisible()) return true;
    // A widget that refuses context menus gets the key as an ordinary key press, and no menu is
    // opened for it.
    if (widget->contextMenuPolicy() == Qt::NoContextMenu || widget->contextMenuPolicy() == Qt::PreventContextMenu)
      return false;
    QWidget* target = widget;
    QPoint at = widget->rect().center();
    // An item view takes its context-menu events on its viewport, so the event goes there, with a
    // position in viewport coordinates.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
      // Where the keyboard is: the current cell, brought into view first.
      target = view->viewport();
      const QModelIndex current = view->currentIndex();
      if (current.isValid()) {
        view->scrollTo(current);
        // The cell is clipped to the viewport; when nothing of it is visible after scrolling, the
        // viewport's centre is used instead.
        const QRect cell = view->visualRect(current).intersected(target->rect());
        at = cell.isValid() ? cell.center() : target->rect().center();
      } else {
        at = target->rect().center();
      }
    }
    // Sent at once with the Keyboard reason, so the handler can tell it from a right click; the
    // key press is then consumed.
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at), key->modifiers());
    QCoreApplication::sendEvent(target, &menu);
    return true;
  }
};

// Collects the keys typed in quick succession and selects the first row whose text in
// the column starts with them.
class TTypeToFind : public QObject {
 public:
  TTypeToFind(QTableView* grid, int column) : QObject(grid), FGrid(grid), FColumn(column) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only a printable, non-space character typed with at most Shift or the keypad modifier joins
    // the search; space, Ctrl or Alt combinations and other keys go on to the grid.
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace() ||
        (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
      return false;
    // A pause longer than the platform's keyboard input interval starts a new search: "b" then "r"
    // typed quickly looks for "br", with a pause between them only for "r".
    if (!FTyped.isValid() || FTyped.elapsed() > QApplication::keyboardInputInterval()) FSearch.clear();
    FTyped.start();
    FSearch += text;
    QAbstractItemModel* model = FGrid->model();
    if (!model) return true;
    // Rows are searched from the top in the grid's own model order, so a sorting proxy's order
    // counts; the first match wins, and no match leaves the selection as it was while the key is
    // still consumed.
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex index = model->index(row, FColumn);
      if (!index.data(Qt::DisplayRole).toString().startsWith(FSearch, Qt::CaseInsensitive)) continue;
      const QModelIndex current = FGrid->currentIndex();
      // The whole row is selected, and the current column is kept so the keyboard stays in the
      // same column.
      const QModelIndex target = model->index(row, current.isValid() ? current.column() : FColumn);
      FGrid->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      FGrid->scrollTo(target);
      break;
    }
    Q_UNUSED(watched);
    return true;
  }

 private:
  // The grid is this filter's parent, so it outlives the filter.
  QTableView* FGrid;
  int FColumn;
  QString FSearch;
  QElapsedTimer FTyped;
};

constexpr const char* kFooterProperty = "velmoraGridFooter";

// The key under which a column's width is stored: its kColumnNameRole header text, or "col" plus
// its index when that is empty (column 3 gives "col3").
QString ColumnName(const QAbstractItemModel* model, int column) {
  const QString name = model->headerData(column, Qt::Horizontal, kColumnNameRole).toString();
  return name.isEmpty() ? QStringLiteral("col") + QString::number(column) : name;
}

}  // namespace

QTableView* MakeDataGrid(QWidget* parent, const QString& objectName) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(objectName);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setAlternatingRowColors(true);
  grid->setWordWrap(false);
  EnableColumnSorting(grid);
  grid->verticalHeader()->hide();
  // Rows are fixed at the font's line height plus 8 pixels.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
  grid->horizontalHeader()->setHighlightSections(false);
  return grid;
}

void EnableColumnSorting(QTableView* grid) {
  QHeaderView* header = grid->horizontalHeader();
  // No column chosen yet: turning sorting on must not reorder what the search gave.
  header->setSortIndicator(-1, Qt::AscendingOrder);
  header->setSortIndicatorShown(true);
  header->setSectionsClickable(true);
  grid->setSortingEnabled(true);
}

int ColumnTextWidth(const QTableView* grid, int column) {
  const QHeaderView* header = grid->horizontalHeader();
  // The header's own hint holds the caption, its margins and the sort arrow.
  int width = qMax(0, header->sectionSizeHint(column));
  if (const TGridFooter* footer = GridFooter(grid)) {
    const QString text = footer->ItemText(column);
    if (!text.isEmpty()) width = qMax(width, footer->fontMetrics().horizontalAdvance(text) + 14);
  }
  return width;
}

void FitColumnsToTexts(QTableView* grid) {
  if (!grid || !grid->model()) return;
  QHeaderView* header = grid->horizontalHeader();
  for (int column = 0; column < header->count(); ++column) {
    if (header->isSectionHidden(column)) continue;
    const int needed = ColumnTextWidth(grid, column);
    if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
  }
}

// Children are not collapsible, so neither pane can be dragged down to nothing.
QSplitter* MakeDataSplitter(QWidget* parent) {
  auto* splitter = new QSplitter(Qt::Vertical, parent);
  splitter->setObjectName(QStringLiteral("splData"));
  splitter->setChildrenCollapsible(false);
  return splitter;
}

TDataPages MakeDataPages(QWidget* parent) {
  auto* tabs = new QTabWidget(parent);
  tabs->setObjectName(QStringLiteral("pgcData"));
  auto* page = new QWidget(tabs);
  page->setObjectName(QStringLiteral("DataPage"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);
  tabs->addTab(page, QString());
  return {tabs, page, layout};
}

// The description pane takes index 1 when added to a splitter that holds only the data pane; the
// first two widgets then share spare height 3:1.
TDescriptionPages MakeDescriptionPages(QSplitter* splitter, QAction* editAction) {
  auto* tabs = new QTabWidget(splitter);
  tabs->setObjectName(QStringLiteral("pgcDescription"));
  auto* page = new QWidget(tabs);
  page->setObjectName(QStringLiteral("DescriptionTab"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);
  auto* note = new QPlainTextEdit(page);
  note->setObjectName(QStringLiteral("memDescription"));
  note->setReadOnly(true);
  layout->addWidget(note, 1);
  layout->addLayout(ActionButtonRow(page, {{editAction, "btnDescriptionEdit"}}));
  tabs->addTab(page, QString());
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  return {tabs, page, note};
}

// Each column gets its stored width, or kDefaultColumnWidth when none is kept (-1 from
// ReadLookInt); visible stored and unstored widths are totalled apart for the scaling below.
void LoadGridLayout(const QString& formName, QTableView* grid) {
  const QAbstractItemModel* model = grid ? grid->model() : nullptr;
  if (!model) return;
  int storedTotal = 0, otherTotal = 0;
  std::vector<bool> stored(static_cast<size_t>(model->columnCount()));
  for (int column = 0; column < model->columnCount(); ++column) {
    const int width = ReadLookInt(formName, ColumnName(model, column), -1);
    stored[static_cast<size_t>(column)] = width >= 0;
    grid->setColumnWidth(column, width >= 0 ? width : kDefaultColumnWidth);
    if (grid->isColumnHidden(column)) continue;
    (width >= 0 ? storedTotal : otherTotal) += grid->columnWidth(column);
  }
  // Widths kept on a wider screen are narrowed in proportion, so that the last
  // columns (and the totals of the footer under them) stay on this one. Widths the
  // user left on a screen as wide as this one come back as they were left.
  const QScreen* screen = grid->screen();
  if (!screen || storedTotal == 0) return;
  const int keptOn = ReadLookInt(formName, QStringLiteral("ScreenWidth"), -1);
  // Without a stored screen width (-1) the widths are still checked against the room below.
  if (keptOn > 0 && keptOn <= screen->availableGeometry().width()) return;
  // room is what the unstored columns, the vertical scroll bar and kScreenMarginForGrid leave of
  // this screen's width. With room 1000 and stored widths totalling 1250, each stored width is
  // scaled by 1000/1250: 200 becomes 160, never under the header's minimum section size; the
  // 64-bit product keeps width times room from overflowing.
  const int room = screen->availableGeometry().width() - grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) -
                   kScreenMarginForGrid - otherTotal;
  // Nothing is scaled when the stored widths already fit, or when the other columns leave no room
  // at all.
  if (storedTotal <= room || room <= 0) return;
  const int least = grid->horizontalHeader()->minimumSectionSize();
  for (int column = 0; column < model->columnCount(); ++column)
    if (stored[static_cast<size_t>(column)] && !grid->isColumnHidden(column))
      grid->setColumnWidth(column, qMax(least, int(qint64(grid->columnWidth(column)) * room / storedTotal)));
}

// Writes the visible columns' widths under their ColumnName keys, plus the current screen's
// available width under "ScreenWidth", in one call.
void SaveGridLayout(const QString& formName, QTableView* grid) {
  const QAbstractItemModel* model = grid ? grid->model() : nullptr;
  if (!model) return;
  QList<QPair<QString, int>> widths;
  for (int column = 0; column < model->columnCount(); ++column) {
    // A hidden column has no width of its own to keep.
    if (grid->isColumnHidden(column)) continue;
    widths.append({ColumnName(model, column), grid->columnWidth(column)});
  }
  // The screen they were left on: a narrower one fits them to itself.
  if (const QScreen* screen = grid->screen())
    widths.append({QStringLiteral("ScreenWidth"), screen->availableGeometry().width()});
  // One rewrite of the file for the whole grid. A layout that cannot be kept costs
  // only the widths, and the file stays as it was.
  QString reason;
  // A failed write is only logged; the user is not told.
  if (!WriteGridColumnWidths(formName, widths, &reason))
    qWarning("Grid layout of %s not saved: %s", qPrintable(formName), qPrintable(reason));
}

// A count is passed here as a double, so one format serves both counts and sums.
QString FormatFooterValue(const QString& format, double value) { return FormatFloat(format, value); }

// ---- TGridFooter ----

void EnableTypeToFind(QTableView* grid, int column) {
  // The filter is parented to the grid and freed with it; column is the model column whose display
  // text is searched.
  grid->installEventFilter(new TTypeToFind(grid, column));
}

// Only the first call installs the filter; the static QPointer clears when owner is destroyed, and
// a later call then installs a new one. Installed on the application, it sees the key presses of
// every widget.
void InstallContextMenuKeys(QObject* owner) {
  static QPointer<QObject> installed;
  if (installed) return;
  installed = new TContextMenuKeys(owner);
  QCoreApplication::instance()->installEventFilter(installed);
}

// Named after the grid with "Footer" appended, with a fixed height. Header resizes, moves,
// geometry changes and horizontal scrolling repaint it so its cells follow the columns; a change
// in the section count may mean a new model, so the model is checked again.
TGridFooter::TGridFooter(QTableView* grid, QWidget* parent) : QWidget(parent), FGrid(grid) {
  setObjectName(grid->objectName() + QStringLiteral("Footer"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  QHeaderView* header = grid->horizontalHeader();
  auto repaint = [this] { update(); };
  connect(header, &QHeaderView::sectionResized, this, repaint);
  connect(header, &QHeaderView::sectionMoved, this, repaint);
  connect(header, &QHeaderView::geometriesChanged, this, repaint);
  connect(header, &QHeaderView::sectionCountChanged, this, [this] {
    WatchModel();
    Invalidate();
  });
  connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
  WatchModel();
}

// Compares the grid's current model with the remembered one: after a swap the old model is
// disconnected and the new one connected, and the texts are marked dirty. Called from the
// constructor, on a section count change and from Recompute.
void TGridFooter::WatchModel() {
  QAbstractItemModel* model = FGrid ? FGrid->model() : nullptr;
  if (model == FModel) return;
  if (FModel) disconnect(FModel, nullptr, this, nullptr);
  FModel = model;
  FDirty = true;
  if (!model) return;
  auto changed = [this] { Invalidate(); };
  connect(model, &QAbstractItemModel::modelReset, this, changed);
  connect(model, &QAbstractItemModel::rowsInserted, this, changed);
  connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
  connect(model, &QAbstractItemModel::dataChanged, this, changed);
  connect(model, &QAbstractItemModel::layoutChanged, this, changed);
  connect(model, &QAbstractItemModel::columnsInserted, this, changed);
  connect(model, &QAbstractItemModel::columnsRemoved, this, changed);
  connect(model, &QAbstractItemModel::headerDataChanged, this, changed);
}

// Dirties the cached texts, asks for a repaint and schedules a column fit; the texts themselves
// are recomputed only when next needed.
void TGridFooter::Invalidate() {
  FDirty = true;
  update();
  ScheduleFit();
}

void TGridFooter::ScheduleFit() {
  // Once the events of this change are through (a search resets the model, then the
  // captions may change too), so that every column is measured with its final text.
  if (FFitPending) return;
  // The flag merges all changes made before the queued call runs into a single fit.
  FFitPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FFitPending = false;
        if (FGrid) FitColumnsToTexts(FGrid);
      },
      Qt::QueuedConnection);
}

// An item set by index replaces the kind and format of the index item for that column, or is
// appended; items set by name are not matched here, even for the same column.
void TGridFooter::SetItem(int column, TKind kind, const QString& format) {
  for (TItem& item : FItems) {
    if (item.ColumnName.isEmpty() && item.Column == column) {
      item.Kind = kind;
      item.Format = format;
      Invalidate();
      return;
    }
  }
  FItems.push_back({column, QString(), kind, format});
  Invalidate();
}

void TGridFooter::SetItem(const QString& columnName, TKind kind, const QString& format) {
  for (TItem& item : FItems) {
    if (item.ColumnName == columnName) {
      item.Kind = kind;
      item.Format = format;
      Invalidate();
      return;
    }
  }
  // Column -1 marks a named item; its column is looked up on each use, so it follows the name when
  // the model's columns change.
  FItems.push_back({-1, columnName, kind, format});
  Invalidate();
}

void TGridFooter::ClearItems() {
  FItems.clear();
  Invalidate();
}

// A named item resolves to the first column whose kColumnNameRole header equals its name; -1 when
// none matches or there is no model.
int TGridFooter::ResolveColumn(const TItem& item) const {
  if (item.ColumnName.isEmpty()) return item.Column;
  if (!FModel) return -1;
  for (int column = 0; column < FModel->columnCount(); ++column)
    if (FModel->headerData(column, Qt::Horizontal, kColumnNameRole).toString() == item.ColumnName)
      return column;
  return -1;
}

QString TGridFooter::ComputeText(const TItem& item) const {
  const int rows = FModel ? FModel->rowCount() : 0;
  // A count is the model's row count, whatever the column.
  if (item.Kind == TKind::Count) return FormatFooterValue(item.Format, rows);
  int column = ResolveColumn(item);
  // A sum does not depend on the order: behind a proxy that only sorts (as many rows
  // as its source) the source's own cells are added, without mapping every row.
  const QAbstractItemModel* model = FModel;
  // The descent stops at a proxy with fewer rows than its source (one that filters), at an empty
  // grid or at a column out of range, and the sum is then taken on that level; row 0 maps the
  // column down one level.
  while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model)) {
    const QAbstractItemModel* source = proxy->sourceModel();
    if (!source || source->rowCount() != rows || rows == 0 || column < 0 || column >= model->columnCount()) break;
    column = proxy->mapToSource(proxy->index(0, column)).column();
    model = source;
  }
  double sum = 0.0;
  if (model && column >= 0 && column < model->columnCount()) {
    for (int row = 0; row < rows; ++row) {
      const QModelIndex index = model->index(row, column);
      // The raw value is preferred: a display text with thousands marks such as "1,234.50" does
      // not convert to a number and would add nothing; cells that convert neither way are skipped.
      QVariant value = index.data(kRawValueRole);
      if (!value.isValid()) value = index.data(Qt::DisplayRole);
      bool ok = false;
      const double number = value.toDouble(&ok);
      if (ok) sum += number;
    }
  }
  return FormatFooterValue(item.Format, sum);
}

void TGridFooter::Recompute() const {
  if (!FDirty) return;
  // The model is checked first, so one swapped without a change in the section count is still
  // picked up before the texts are computed.
  const_cast<TGridFooter*>(this)->WatchModel();
  FTexts.clear();
  // FTexts holds one text per item, at the same index as in FItems.
  for (const TItem& item : FItems) FTexts.push_back(ComputeText(item));
  FDirty = false;
}

QString TGridFooter::ItemText(int column) const {
  Recompute();
  // The first item that resolves to column gives the text; empty when no item does.
  for (size_t i = 0; i < FItems.size(); ++i)
    if (ResolveColumn(FItems[i]) == column) return FTexts[i];
  return QString();
}

QString TGridFooter::ItemText(const QString& columnName) const {
  Recompute();
  for (size_t i = 0; i < FItems.size(); ++i) {
    const int column = ResolveColumn(FItems[i]);
    // A name matches a named item directly, or an index item whose column carries that name in its
    // header.
    if (FItems[i].ColumnName == columnName ||
        (FModel && column >= 0 && FModel->headerData(column, Qt::Horizontal, kColumnNameRole) == columnName))
      return FTexts[i];
  }
  return QString();
}

// The footer is as wide as the grid and one line plus 10 pixels high; its minimum width of 0 lets
// the layout shrink it freely.
QSize TGridFooter::sizeHint() const { return QSize(FGrid ? FGrid->width() : 100, fontMetrics().height() + 10); }

QSize TGridFooter::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void TGridFooter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!FGrid) return;
  Recompute();
  const QWidget* viewport = FGrid->viewport();
  const QHeaderView* header = FGrid->horizontalHeader();
  // The columns' positions in our coordinates: the viewport's left edge in the grid,
  // plus the grid's offset from us, plus each section's scrolled position.
  const int origin = FGrid->mapTo(parentWidget(), viewport->geometry().topLeft()).x() - x();
  // Clipped to the viewport's width, so cells scrolled past its edges are not painted beyond it.
  painter.setClipRect(QRect(origin, 0, viewport->width(), height()));
  for (size_t i = 0; i < FItems.size(); ++i) {
    const int column = ResolveColumn(FItems[i]);
    if (column < 0 || column >= header->count() || header->isSectionHidden(column)) continue;
    // Each cell sits 1 pixel inside its section and is 3 pixels narrower; with the 4-pixel text
    // margins below, the text gets the section width less 11, which the 14 added in
    // ColumnTextWidth covers.
    const QRect cell(origin + header->sectionViewportPosition(column) + 1, 2,
                     header->sectionSize(column) - 3, height() - 5);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRect(cell);
    painter.setPen(palette().color(QPalette::Text));
    const Qt::Alignment align =
        (FItems[i].Kind == TKind::Sum ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QRect textRect = cell.adjusted(4, 0, -4, 0);
    painter.drawText(textRect, align,
                     fontMetrics().elidedText(FTexts[i], Qt::ElideRight, textRect.width()));
  }
}

// ---- attaching ----

TGridFooter* GridFooter(const QTableView* grid) {
  if (!grid) return nullptr;
  // The property holds a QObject pointer; qobject_cast gives null when no footer has been
  // attached.
  return qobject_cast<TGridFooter*>(grid->property(kFooterProperty).value<QObject*>());
}

TGridFooter* AttachFooter(QTableView* grid) {
  if (!grid) return nullptr;
  // Attaching again returns the footer already there, so the AddFooter helpers can be called
  // repeatedly.
  if (TGridFooter* footer = GridFooter(grid)) return footer;

  QWidget* parent = grid->parentWidget();
  auto* host = new QWidget(parent);
  host->setObjectName(grid->objectName() + QStringLiteral("Host"));
  host->setSizePolicy(grid->sizePolicy());
  // With a parent, the grid's own hidden flag is used, because the window may not be shown yet;
  // without one, its visibility.
  const bool shown = parent ? !grid->isHidden() : grid->isVisible();
  bool placed = false;
  if (auto* splitter = qobject_cast<QSplitter*>(parent)) {
    const int index = splitter->indexOf(grid);
    if (index >= 0) {
      splitter->replaceWidget(index, host);
      placed = true;
    }
  } else if (parent && parent->layout()) {
    // The layout gives back the grid's old item, which is the caller's to delete.
    if (QLayoutItem* old = parent->layout()->replaceWidget(grid, host)) {
      delete old;
      placed = true;
    }
  }
  // A grid in neither a splitter nor a layout leaves the host its geometry.
  if (!placed) host->setGeometry(grid->geometry());

  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Adding the grid to the host's layout reparents it into the host, which hides it; it is shown
  // again below, and the host takes the visibility the grid had.
  layout->addWidget(grid, 1);
  auto* footer = new TGridFooter(grid, host);
  layout->addWidget(footer);
  grid->setProperty(kFooterProperty, QVariant::fromValue(static_cast<QObject*>(footer)));
  grid->setVisible(true);
  host->setVisible(shown);
  return footer;
}

// Attaches a footer when needed; a second call for the same column changes the kind and format of
// that column's item.
void AddFooterCount(QTableView* grid, const QString& format, int column) {
  if (TGridFooter* footer = AttachFooter(grid)) footer->SetItem(column, TGridFooter::TKind::Count, format);
}

void AddFooterCount(QTableView* grid, const QString& format, const QString& columnName) {
  if (TGridFooter* footer = AttachFooter(grid))
    footer->SetItem(columnName, TGridFooter::TKind::Count, format);
}

void AddFooterSum(QTableView* grid, const QString& format, int column) {
  if (TGridFooter* footer = AttachFooter(grid)) footer->SetItem(column, TGridFooter::TKind::Sum, format);
}

void AddFooterSum(QTableView* grid, const QString& format, const QString& columnName) {
  if (TGridFooter* footer = AttachFooter(grid)) footer->SetItem(columnName, TGridFooter::TKind::Sum, format);
}
