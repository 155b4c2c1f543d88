#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QAbstractItemModel;
class QAction;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTableView;
class QVBoxLayout;

// A section's read-only data grid: whole rows, one at a time, alternating colours, no
// word wrap, sorting by a click on a column header (EnableColumnSorting), no row header, rows one text line plus 8 pixels high, column
// headers that do not light up with the selection. Owned by parent.
QTableView* MakeDataGrid(QWidget* parent, const QString& objectName = QStringLiteral("grdData"));

// A click on a column header sorts the grid's model by that column, a second click the
// other way round; until the first click the rows keep the order they were loaded in.
void EnableColumnSorting(QTableView* grid);

// Makes the Menu key and Shift+F10 open the context menu of the focused widget, as a
// right click would: on a list or chart at its current cell, elsewhere at the widget's
// middle. Installed once on the application; owner keeps it.
void InstallContextMenuKeys(QObject* owner);

// Typing in the grid jumps to the first row whose text in column starts with what was
// typed in quick succession ("705" finds room 705 whichever column has the focus).
void EnableTypeToFind(QTableView* grid, int column = 0);

// The width a column needs to show its caption and its footer text whole.
int ColumnTextWidth(const QTableView* grid, int column);
// Widens every column that is narrower than ColumnTextWidth; never narrows one.
void FitColumnsToTexts(QTableView* grid);

// A section's vertical splitter "splData", whose panes cannot be collapsed.
QSplitter* MakeDataSplitter(QWidget* parent);

// A section's tab widget "pgcData" holding its one page "DataPage" (captioned later),
// whose vertical layout has margins and spacing of 6 pixels.
struct TDataPages {
  QTabWidget* Tabs;
  QWidget* Page;
  QVBoxLayout* Layout;
};
TDataPages MakeDataPages(QWidget* parent);

// Under the data pages in splitter: the tab widget "pgcDescription" holding its one
// page "DescriptionTab" (captioned later) with the read-only note "memDescription" and
// the button "btnDescriptionEdit" of editAction. The data pages get three parts of the
// height, the note one.
struct TDescriptionPages {
  QTabWidget* Tabs;
  QWidget* Page;
  QPlainTextEdit* Note;
};
TDescriptionPages MakeDescriptionPages(QSplitter* splitter, QAction* editAction);

// Restores every column's width from the user's look settings (ConfigUtils): section
// = form name, key = the column's component name (the model's kColumnNameRole header,
// else "col" + index), default 64. Stored widths that would take the grid past the
// screen's width less kScreenMarginForGrid (kept on a wider screen) are narrowed in
// proportion to fit. Call it after the model is attached.
inline constexpr int kScreenMarginForGrid = 64;
void LoadGridLayout(const QString& formName, QTableView* grid);
// Writes every visible column's current width under the same section and keys.
void SaveGridLayout(const QString& formName, QTableView* grid);

// A footer number format applied to a value: FormatFloat with the format's two
// sections; ",0 Record(s)" gives "1,234 Record(s)", "$,0.00;$-,0.00" gives "$-12.00".
QString FormatFooterValue(const QString& format, double value);

// The footer line under a grid: one cell per footer item, aligned with its column
// and following resizes, moves and horizontal scrolling of the grid's header. The
// values are recomputed whenever the grid's model reports a change, and a model set
// on the grid later is picked up.
class TGridFooter : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY(TGridFooter)

 public:
  enum class TKind { Count, Sum };

  // Use AttachFooter rather than constructing one.
  TGridFooter(QTableView* grid, QWidget* parent);

  // Adds or replaces the item of a column (logical index, or the column's component
  // name, resolved through kColumnNameRole whenever the values are computed).
  void SetItem(int column, TKind kind, const QString& format);
  void SetItem(const QString& columnName, TKind kind, const QString& format);
  void ClearItems();

  // The text shown under a column (empty when it has no item), for tests and exports.
  QString ItemText(int column) const;
  QString ItemText(const QString& columnName) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct TItem {
    int Column = -1;
    QString ColumnName;
    TKind Kind = TKind::Count;
    QString Format;
  };

  int ResolveColumn(const TItem& item) const;
  QString ComputeText(const TItem& item) const;
  void WatchModel();
  void Invalidate();
  void Recompute() const;
  void ScheduleFit();

  QPointer<QTableView> FGrid;
  QPointer<QAbstractItemModel> FModel;
  std::vector<TItem> FItems;
  mutable std::vector<QString> FTexts;
  mutable bool FDirty = true;
  bool FFitPending = false;
};

// The grid's footer, made on first use: the grid is put into a container together with
// the footer below it, in the grid's place in its parent's layout (or geometry). The
// footer is owned by the container; the grid keeps its object name.
TGridFooter* AttachFooter(QTableView* grid);
// The grid's footer, or null when it has none.
TGridFooter* GridFooter(const QTableView* grid);

// Footer items; calling again for the same column replaces its item (so that
// captions can be re-applied after a language switch).
// Row count under the column, e.g. format ",0 " + "Record(s)".
void AddFooterCount(QTableView* grid, const QString& format, int column);
void AddFooterCount(QTableView* grid, const QString& format, const QString& columnName);
// Sum of the column's kRawValueRole values (DisplayRole where that is empty), e.g.
// MoneyFormat() for amounts or ",0" for quantities.
void AddFooterSum(QTableView* grid, const QString& format, int column);
void AddFooterSum(QTableView* grid, const QString& format, const QString& columnName);
