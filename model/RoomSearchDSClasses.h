#pragma once
#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "model/ListClasses.h"
#include "model/RecordField.h"

// One room on one day of the room chart: the guest and reservation of the room-night
// that holds the room that day; all empty (status 0) for a free day.
class TSearchCell {
  VM_FIELD(QString, GuestName)
  VM_FIELD(QString, ReservationID)
  VM_FIELD(int, ReservationStatus)
};

// The cells of one room, first day first. A stay fills its room night after night, so
// the days of a run of equal cells share one cell: a year's chart is some 73,000 days
// but only a few thousand distinct cells. A run keeps its texts as UTF-8 in one buffer
// of the room; a cell and its text are made when first asked for (the screen shows a
// few weeks of the year). A pointer to a cell holds until Clear.
class TSearchCellList {
 public:
  TSearchCellList() = default;
  TSearchCellList(const TSearchCellList&) = delete;
  TSearchCellList& operator=(const TSearchCellList&) = delete;

  int Count() const { return static_cast<int>(FDays.size()); }
  // The cell of day (0 = the first); day must be within Count().
  const TSearchCell* Items(int day) const;
  // What the chart shows in the cell of day: see RoomSearchCellText.
  const QString& Text(int day) const;
  // Appends a day holding cell.
  void Add(const TSearchCell& cell);
  void Add(std::unique_ptr<TSearchCell> cell) { Add(*cell); }
  // Appends a day held by the reservation with this ID and guest name (both UTF-8).
  void AddUtf8(QByteArrayView guestName, QByteArrayView reservationID, int status);
  // Appends a free day.
  void AddFree() { AddUtf8({}, {}, 0); }
  void Reserve(int days) { FDays.reserve(static_cast<size_t>(days)); }
  void Clear();

  class const_iterator {
   public:
    const_iterator(const TSearchCellList* list, int day) : FList(list), FDay(day) {}
    const TSearchCell* operator*() const { return FList->Items(FDay); }
    const_iterator& operator++() {
      ++FDay;
      return *this;
    }
    bool operator!=(const const_iterator& other) const { return FDay != other.FDay; }

   private:
    const TSearchCellList* FList;
    int FDay;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, Count()}; }

 private:
  struct TRun {
    qsizetype Guest;  // offsets and lengths in FBytes
    qsizetype GuestLength;
    qsizetype ID;
    qsizetype IDLength;
    int Status;
  };
  size_t RunOf(int day) const { return static_cast<size_t>(FDays.at(static_cast<size_t>(day))); }
  QByteArrayView GuestBytes(const TRun& run) const { return QByteArrayView(FBytes).sliced(run.Guest, run.GuestLength); }
  QByteArrayView IDBytes(const TRun& run) const { return QByteArrayView(FBytes).sliced(run.ID, run.IDLength); }

  QByteArray FBytes;
  std::vector<TRun> FRuns;  // the distinct runs, in day order
  std::vector<int> FDays;   // each day's run
  mutable std::vector<std::unique_ptr<TSearchCell>> FCells;  // each run's cell, once asked for
  mutable std::vector<QString> FTexts;                       // each run's text, once asked for
};

// One row of the room chart: a live room and one cell per day of the period.
class TRoomSearch {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, Name)
  // The room's housekeeping state today (TRoomState: 1 Clean .. 4 Out of order); 0 when
  // not read.
  VM_FIELD(int, HousekeepingState)

 public:
  TSearchCellList& Cells() { return FCells; }
  const TSearchCellList& Cells() const { return FCells; }

 private:
  TSearchCellList FCells;
};

// The rooms of the chart, in room-name order.
class TRoomSearchList : public TOwningList<TRoomSearch> {};

// The room column's housekeeping state (TRoomState as int; the chart draws its caption
// under the room's name, and the tool tip tells it), none when it was not read.
inline constexpr int kRoomStateRole = Qt::UserRole + 20;

// The status of a cell that holds no stay but a night the room cannot be sold (out of
// order, closed on a booking site); its guest name is the reason.
inline constexpr int kOutOfOrderCellStatus = -1;

// The fixed English word of a reservation status on the chart: "Modify", "CheckIn",
// "CheckOut", "Cancel", "NoShow", "Confirmed", "Out of order", and "New" for any other code.
QString RoomSearchStatusWord(int status);
// What a cell shows: empty for a cell without guest name, otherwise the guest name, a
// carriage return and the status word.
QString RoomSearchCellText(const TSearchCell& cell);
// The font colour of a day cell's text, chosen by its last character (that is, by its
// status word): d Confirmed, n CheckIn, t CheckOut, y Modify, blue for the rest.
QColor RoomSearchTextColor(const QString& text);

// The caption of a day column: the date as yyyy-mm-dd, a carriage return and the
// weekday abbreviation from the caption dictionary (section "Common", "Sun".."Sat").
QString RoomSearchDayCaption(const QDate& date);

// The room chart's list model over a room list. Column 0 is the room's name, column
// k >= 1 the text of the room's cell k - 1 (empty past its last cell). The chart sets
// the period, which gives the number of day columns and their headers; the header of
// today's column is bold. The model never changes the list.
class TRoomSearchDataSource : public QAbstractTableModel, private IListObserver {
  Q_OBJECT
  Q_DISABLE_COPY(TRoomSearchDataSource)

 public:
  explicit TRoomSearchDataSource(TRoomSearchList* list, QObject* parent = nullptr);
  ~TRoomSearchDataSource() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  // DisplayRole: the texts above (a day cell keeps its carriage return; the chart's
  // delegate breaks the line there). ForegroundRole: the status colour of a day cell
  // with text. TextAlignmentRole: day cells centred.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // DisplayRole: the room column caption, or the day caption with its carriage return
  // turned into a line break, as the header draws it. FontRole: bold for today.
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // days day columns from firstDay (none when days <= 0); today's header is bold.
  void SetPeriod(const QDate& firstDay, int days, const QDate& today);
  // Caption of column 0 ("Room/Bed").
  void SetRoomCaption(const QString& caption);
  // Re-reads the weekday captions (after a language switch).
  void RefreshDayCaptions();

  const QDate& FirstDay() const { return FFirstDay; }
  int DayCount() const { return FDays; }
  // The day of column (invalid for column 0 or outside the period).
  QDate ColumnDate(int column) const;
  // The cell of row at column, or nullptr for column 0 and outside the list.
  const TSearchCell* Cell(int row, int column) const;
  // The text of that cell (RoomSearchCellText), or nullptr where Cell gives none.
  const QString* CellText(int row, int column) const;
  TRoomSearchList* List() const { return FList; }

 private:
  void ListChanged() override;

  TRoomSearchList* FList;
  QDate FFirstDay;
  QDate FToday;
  int FDays = 0;
  QString FRoomCaption;
  std::vector<QString> FDayCaptions;  // as drawn, with a line break
};
