#pragma once
#include <QDate>
#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <functional>
#include <memory>

#include "data/FrameManagerClasses.h"

#include "ui/framework/HiddenRelease.h"
#include "ui/framework/SectionBaseFrm.h"
#include "ui/reservations/ReservationActions.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class TDateField;
class TReservation;
class TReservationServiceList;
class TRoomSearch;
class TRoomSearchDataSource;
class TRoomSearchList;
class TSearchCell;
struct TStayChange;
struct TStoreRefusal;

// The chart's reservation actions are the reservation list's (one editor, one file
// dialog, the same questions); these names stay for the chart's callers.
using TChartDocument = TReservationDocument;
using TChartReservationEditor = TReservationEditor;
using TChartDocumentWriter = TReservationDocumentWriter;

// Paints the chart's cells from the model in the palette's colours (alternating rows,
// the highlight for selected cells), the room column in bold, and a booked day cell
// filled with the model's status colour, its two lines (guest, status word) centred in
// black or white, whichever reads on that colour.
class TRoomSearchCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
  Q_DISABLE_COPY(TRoomSearchCellDelegate)

 public:
  explicit TRoomSearchCellDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Letters text in area as painter->drawText(area, flags, ...) letters its lines (split
  // at its carriage returns) each elided to the area's width in font, which must be the
  // painter's font; the elided lines and their layout are kept for the next paint.
  void DrawText(QPainter* painter, const QRect& area, int flags, const QString& text, const QFont& font) const;

 private:
  // How a text is lettered: its lines (split at its carriage returns), each elided to
  // the width in the font, joined by line breaks; and, once drawn, their layout.
  struct TLettering {
    QString Lines;
    mutable std::shared_ptr<QTextLayout> Layout;
    mutable qreal Width = 0;
    mutable qreal Height = 0;
  };
  // text's lettering for an area of that size in font, painted by painter: worked out
  // once per text, not at every paint.
  const TLettering& Lettering(const QString& text, const QFont& font, const QSize& area, const QPainter* painter) const;
  void DrawLettering(QPainter* painter, const QRect& area, int alignment, const TLettering& lettering) const;
  struct TElidedCache {
    QFont Font;
    QFont PainterFont;
    QSize Area;
    int Dpi = 0;
    QHash<QString, TLettering> Lines;
  };
  mutable TElidedCache FElided[2];  // the day cells, the bold room column
};

// The chart's grid. Its room column stays in place while the days scroll under it: a
// second view over the same model and selection ("grdRooms") lies over the first
// column, as wide as it, and scrolls up and down with the grid.
class TRoomChartGrid : public QTableView {
  Q_OBJECT
  Q_DISABLE_COPY(TRoomChartGrid)

 public:
  explicit TRoomChartGrid(QWidget* parent = nullptr);
  void setModel(QAbstractItemModel* model) override;
  // Day cells are brought out from under the room column; the room column itself is
  // always in view, so reaching it scrolls only up or down.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QTableView* RoomView() const { return FRoomView; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;

 private:
  void PlaceRoomView();
  QTableView* FRoomView = nullptr;
};

// The room chart (form name "RoomSearchCenterSectionForm"): one row per live room, one
// column per day of the chosen period, each cell showing the guest and status of the
// reservation holding the room that night. From a cell's context menu the user opens a
// new or the cell's reservation, edits the room, writes the invoice or receipt, and
// checks the guest in or out. It searches each time it is shown and on refresh (F5 of
// the main window), not when it is created.
class TRoomSearchCenterSectionForm : public TSectionBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TRoomSearchCenterSectionForm)

 public:
  explicit TRoomSearchCenterSectionForm(QWidget* parent = nullptr);
  ~TRoomSearchCenterSectionForm() override;

  void Initialize() override;
  void ApplyCaptions() override;
  void RefreshSection() override { Search(); }
  // Shown again: searched unless nothing changed since the last search.
  void SectionShown() override;
  // Hidden: a year's chart gives its memory back if it stays hidden a while.
  void SectionHidden() override;

  // Remembers From as the chart's first day, lays out the day columns From..To, reads
  // the chart with the trimmed guest filter and focuses the first row.
  void Search();

  // The focused cell, or nullptr when the focus is on the room column or no row.
  const TSearchCell* SelectedCell() const;
  // The focused row's room, or nullptr.
  const TRoomSearch* SelectedRoom() const;
  // The day of the focused column (invalid on the room column).
  QDate SelectedDate() const;
  TRoomSearchList* List() const { return FList.get(); }

  // Replace the reservation editor / the invoice and receipt documents while set
  // (program-wide, shared with the reservation list; empty restores them).
  static void SetReservationEditor(TChartReservationEditor editor) { ::SetReservationEditor(std::move(editor)); }
  static void SetDocumentWriter(TChartDocumentWriter writer) { SetReservationDocumentWriter(std::move(writer)); }

 private:
  void UpdateActions();
  // Whether the action may run now: its right and, for the cell actions, the cell.
  bool ActionAllowed(const QAction* action) const;
  // ActionAllowed where the action runs: a right gone meanwhile is said, and the
  // buttons follow.
  bool MayRun(QAction* action);
  void ShowContextMenu(QTableView* view, const QPoint& position);
  // In the room's row, the first cell holding the reservation, else the row's last cell.
  void FocusReservation(const QString& roomID, const QString& reservationID);
  void FocusCell(int row, int column);
  // Loads the reservation of the selected cell; false (after telling the user and
  // searching again) when no single reservation holds the room that day any more.
  bool LoadSelectedReservation(TReservation* reservation);
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The filters a search reads and today's date (the chart marks today).
  QString SearchKey() const;
  void PeriodChanged();
  void ReservationExecute();
  void ReservationEditExecute();
  void RoomEditExecute();
  void PrintExecute(TChartDocument kind);
  // Tells the clerk that the services of a reservation could not be read.
  void SayServicesUnread();
  void CheckInExecute();
  void CheckOutExecute();

  std::unique_ptr<TRoomSearchList> FList;
  TRoomSearchDataSource* FDataSource = nullptr;
  QDate FFirstDay;
  int FRoomColumnWidth;
  bool FCanAddReservation = false;
  // What the last search read: the stored data's mark taken before it, its filters.
  bool FSearched = false;
  TDataMark FSearchMark;
  QString FSearchKey;
  THiddenRelease FRelease;

  QGroupBox* grpGroups;
  QLabel* lblPeriod;
  QComboBox* cbbPeriod;
  QLabel* lblFrom;
  TDateField* edtFrom;
  QLabel* lblTo;
  TDateField* edtTo;
  QLabel* lblGuest;
  QLineEdit* edtGuest;
  QTabWidget* pgcData;
  QWidget* DataPage;
  TRoomChartGrid* grdData;
  QMenu* pmChart;

  QAction* SearchAction;
  QAction* ReservationAction;
  QAction* ReservationEditAction;
  QAction* RoomEditAction;
  QAction* PrintInvoiceAction;
  QAction* PrintReceiptAction;
  QAction* CheckInAction;
  QAction* CheckOutAction;

  // The stay as it really happens, by hand: the menu's items for the keyboard, and a
  // stay dragged along its row (its end moves) or to another room's row (its nights
  // from the dragged one move there). Each asks with the totals before and after.
  QAction* ExtendAction = nullptr;
  QAction* ShortenAction = nullptr;
  QAction* MoveAction = nullptr;
  void ChangeEndExecute(int nights);
  void MoveExecute();
  // The cell a drag began on (invalid when none).
  QModelIndex FDragFrom;
  // A stay taken from the cell at `from` and dropped on the cell at `to`.
  void DropStay(const QModelIndex& from, const QModelIndex& to);
  // Runs the change (asked first); the chart is read again whatever came of it.
  void ChangeStayOnChart(const TStayChange& change);
};
