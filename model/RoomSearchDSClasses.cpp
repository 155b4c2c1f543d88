/*
 * Turns the rooms and days of a room chart into texts, colours and captions, and serves them as a
 * table model. In each room's TSearchCellList, consecutive equal days form one run, whose guest
 * name and reservation ID sit as UTF-8 in a shared byte buffer. A run's cell object and its
 * display text are built only when first read. TRoomSearchDataSource shows the room in column 0
 * and cell k - 1 in column k. It takes its day columns and captions from SetPeriod and resets
 * whenever the observed list reports a change.
 */
#include "model/RoomSearchDSClasses.h"

#include <QFont>

#include "model/Captions.h"
#include "model/RoomStates.h"
#include "model/ValueUtils.h"

// Codes 0, 1 and any unlisted code fall to "New"; kOutOfOrderCellStatus is -1, apart from every
// positive code.
QString RoomSearchStatusWord(int status) {
  switch (status) {
    case 2: return QStringLiteral("Modify");
    case 3: return QStringLiteral("CheckIn");
    case 4: return QStringLiteral("CheckOut");
    case 5: return QStringLiteral("Cancel");
    case 6: return QStringLiteral("NoShow");
    case 7: return QStringLiteral("Confirmed");
    case kOutOfOrderCellStatus: return QStringLiteral("Out of order");
    default: return QStringLiteral("New");
  }
}

QString RoomSearchCellText(const TSearchCell& cell) {
  if (cell.GuestName().isEmpty()) return QString();
  return cell.GuestName() + QChar(13) + RoomSearchStatusWord(cell.ReservationStatus());
}

void TSearchCellList::AddUtf8(QByteArrayView guestName, QByteArrayView reservationID, int status) {
  // A day equal to the last run in status, ID and guest only repeats that run's index in FDays, so
  // a ten-night stay stores one run and ten indices.
  if (!FRuns.empty()) {
    const TRun& last = FRuns.back();
    if (last.Status == status && IDBytes(last) == reservationID && GuestBytes(last) == guestName) {
      FDays.push_back(FDays.back());
      return;
    }
  }
  // The offsets are taken before the appends: the guest starts at the current buffer end and the
  // ID directly after it.
  TRun run{FBytes.size(), guestName.size(), FBytes.size() + guestName.size(), reservationID.size(), status};
  FBytes.append(guestName);
  FBytes.append(reservationID);
  FRuns.push_back(run);
  // FCells and FTexts grow with FRuns, so each run has an empty slot that is filled on first read.
  FCells.emplace_back();
  FTexts.emplace_back();
  FDays.push_back(static_cast<int>(FRuns.size()) - 1);
}

void TSearchCellList::Add(const TSearchCell& cell) {
  AddUtf8(cell.GuestName().toUtf8(), cell.ReservationID().toUtf8(), cell.ReservationStatus());
}

const TSearchCell* TSearchCellList::Items(int day) const {
  // RunOf uses at(), so a day outside Count() throws std::out_of_range instead of reading past
  // FDays.
  const size_t index = RunOf(day);
  std::unique_ptr<TSearchCell>& cell = FCells[index];
  // Built once per run, so every day of the run returns the same pointer.
  if (!cell) {
    const TRun& run = FRuns[index];
    cell = std::make_unique<TSearchCell>();
    cell->SetGuestName(QString::fromUtf8(GuestBytes(run)));
    cell->SetReservationID(QString::fromUtf8(IDBytes(run)));
    cell->SetReservationStatus(run.Status);
  }
  return cell.get();
}

const QString& TSearchCellList::Text(int day) const {
  const size_t index = RunOf(day);
  QString& text = FTexts[index];
  const TRun& run = FRuns[index];
  // An empty string also marks "not yet built", so a free day's text stays empty and is rechecked
  // on each call, matching RoomSearchCellText.
  if (text.isEmpty() && run.GuestLength > 0)
    text = QString::fromUtf8(GuestBytes(run)) + QChar(13) + RoomSearchStatusWord(run.Status);
  return text;
}

void TSearchCellList::Clear() {
  FBytes.clear();
  FRuns.clear();
  FDays.clear();
  FCells.clear();
  FTexts.clear();
}

QColor RoomSearchTextColor(const QString& text) {
  // Cancel, NoShow, New and Out of order end in l, w, w and r, so they get blue, as does empty
  // text.
  const QChar last = text.isEmpty() ? QChar() : text.back();
  if (last == QLatin1Char('d')) return QColor(128, 0, 64);
  if (last == QLatin1Char('n')) return QColor(0, 128, 0);
  if (last == QLatin1Char('t')) return QColor(0, 128, 128);
  if (last == QLatin1Char('y')) return QColor(255, 128, 0);
  return QColor(0, 0, 255);
}

QString RoomSearchDayCaption(const QDate& date) {
  // dayOfWeek runs from 1 (Monday) to 7 (Sunday), hence the Monday-first table and the - 1.
  static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  const QString day = QLatin1String(kDays[date.dayOfWeek() - 1]);
  return DateToStr(date) + QChar(13) + Caption(QStringLiteral("Common"), day, day);
}

TRoomSearchDataSource::TRoomSearchDataSource(TRoomSearchList* list, QObject* parent)
    : QAbstractTableModel(parent), FList(list), FRoomCaption(QStringLiteral("Room/Bed")) {
  // Attaching routes ListChanged to this model; the destructor detaches, so the list must still
  // exist when the model is destroyed.
  FList->Attach(this);
}

TRoomSearchDataSource::~TRoomSearchDataSource() { FList->Detach(this); }

int TRoomSearchDataSource::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FList->Count();
}

int TRoomSearchDataSource::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 1 + FDays;
}

const TSearchCell* TRoomSearchDataSource::Cell(int row, int column) const {
  if (row < 0 || row >= FList->Count() || column < 1) return nullptr;
  const TSearchCellList& cells = FList->Items(row)->Cells();
  return column - 1 < cells.Count() ? cells.Items(column - 1) : nullptr;
}

const QString* TRoomSearchDataSource::CellText(int row, int column) const {
  if (row < 0 || row >= FList->Count() || column < 1) return nullptr;
  const TSearchCellList& cells = FList->Items(row)->Cells();
  return column - 1 < cells.Count() ? &cells.Text(column - 1) : nullptr;
}

QDate TRoomSearchDataSource::ColumnDate(int column) const {
  if (column < 1 || column > FDays) return QDate();
  return FFirstDay.addDays(column - 1);
}

QVariant TRoomSearchDataSource::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= FList->Count()) return {};
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      if (column == 0) return FList->Items(index.row())->Name();
      if (const QString* text = CellText(index.row(), column)) return *text;
      return QString();
    // Only column 0 carries the state, and only when it was read (above 0).
    case kRoomStateRole:
      if (column != 0) return {};
      if (const int state = FList->Items(index.row())->HousekeepingState(); state > 0) return state;
      return {};
    case Qt::ToolTipRole:
      if (column != 0) return {};
      if (const int state = FList->Items(index.row())->HousekeepingState(); state > 0) return RoomStateText(state);
      return {};
    case Qt::ForegroundRole:
      // Column 0 (CellText gives nullptr) and empty day cells keep the view's default colour.
      if (const QString* text = CellText(index.row(), column); text && !text->isEmpty())
        return RoomSearchTextColor(*text);
      return {};
    case Qt::TextAlignmentRole:
      return column == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    default:
      return {};
  }
}

QVariant TRoomSearchDataSource::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers and sections past the last day give nothing; section k >= 1 takes day caption
  // k - 1.
  if (orientation != Qt::Horizontal || section < 0 || section > FDays) return {};
  switch (role) {
    case Qt::DisplayRole:
      return section == 0 ? FRoomCaption : FDayCaptions[static_cast<size_t>(section - 1)];
    case Qt::TextAlignmentRole:
      return QVariant(Qt::AlignCenter);
    case Qt::FontRole:
      // ColumnDate is invalid outside the period, so at most the column dated FToday is bold.
      if (section > 0 && ColumnDate(section) == FToday) {
        QFont bold;  // only the weight is set: the header's own font supplies the rest
        bold.setBold(true);
        return bold;
      }
      return {};
    default:
      return {};
  }
}

Qt::ItemFlags TRoomSearchDataSource::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TRoomSearchDataSource::SetPeriod(const QDate& firstDay, int days, const QDate& today) {
  beginResetModel();
  FFirstDay = firstDay;
  FToday = today;
  // An invalid first day or a negative count gives no day columns; 14 days give columns 1 to 14,
  // column k dated firstDay + k - 1.
  FDays = firstDay.isValid() ? qMax(days, 0) : 0;
  FDayCaptions.clear();
  FDayCaptions.reserve(static_cast<size_t>(FDays));
  for (int day = 0; day < FDays; ++day)
    FDayCaptions.push_back(RoomSearchDayCaption(firstDay.addDays(day)).replace(QChar(13), QLatin1Char('\n')));
  endResetModel();
}

void TRoomSearchDataSource::SetRoomCaption(const QString& caption) {
  FRoomCaption = caption;
  emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void TRoomSearchDataSource::RefreshDayCaptions() {
  // The same period keeps the same column count, so a header change signal is enough and no reset
  // is needed.
  for (int day = 0; day < FDays; ++day)
    FDayCaptions[static_cast<size_t>(day)] =
        RoomSearchDayCaption(FFirstDay.addDays(day)).replace(QChar(13), QLatin1Char('\n'));
  if (FDays > 0) emit headerDataChanged(Qt::Horizontal, 1, FDays);
}

void TRoomSearchDataSource::ListChanged() {
  // Any list change resets the whole model, since rows, cells and counts may all differ.
  beginResetModel();
  endResetModel();
}
