/*
 * Turns a list of room offers into the table model of the room picker. Each offer fills four fixed
 * columns from its own fields, followed by one column per night whose cells parse the offer's
 * nightly rate texts. The model attaches itself to the list when built and detaches when
 * destroyed, so the list must outlive it; any list change resets the whole model. SetNights
 * changes the number of columns and SetColumnCaptions changes the header texts, and each signals
 * views to match.
 */
#include "model/RoomSelectDSClasses.h"

#include "model/MoneyUtils.h"
#include "model/ValueUtils.h"
#include "model/ListDataSource.h"

void TRoomSelect::Assign(const TRoomSelect& source) { *this = source; }

std::vector<double> TRoomSelect::NightlyRates() const {
  std::vector<double> rates;
  rates.reserve(static_cast<size_t>(Rates().size()));
  // The result always has exactly as many numbers as Rates has texts, one per text in the same
  // order, whatever the texts hold.
  for (const QString& rate : Rates()) rates.push_back(StrToFloatSafe(rate));
  return rates;
}

TRoomSelectDataSource::TRoomSelectDataSource(TRoomSelectList* list, QObject* parent)
    : QAbstractTableModel(parent),
      FList(list),
      FCaptions{QStringLiteral("colRoomName"), QStringLiteral("colRoomType"), QStringLiteral("colBedType"),
                QStringLiteral("colRoomRate")} {
  FList->Attach(this);
}

TRoomSelectDataSource::~TRoomSelectDataSource() { FList->Detach(this); }

int TRoomSelectDataSource::rowCount(const QModelIndex& parent) const {
  // A valid parent is a child query, which a flat table answers with zero rows.
  return parent.isValid() ? 0 : FList->Count();
}

int TRoomSelectDataSource::columnCount(const QModelIndex& parent) const {
  // Four fixed columns plus one per night: three nights give seven columns.
  return parent.isValid() ? 0 : kFixedColumns + FNights;
}

QVariant TRoomSelectDataSource::data(const QModelIndex& index, int role) const {
  // Rejects rows past the list and night columns beyond the current FNights, even when the row
  // holds more rates.
  if (!index.isValid() || index.row() >= FList->Count() || index.column() >= columnCount()) return {};
  const TRoomSelect& row = *FList->Items(index.row());
  const int column = index.column();
  if (column < kFixedColumns) {
    // The fixed columns give the same value for display and for the raw-value role, and nothing
    // for any other role.
    if (role != Qt::DisplayRole && role != kRawValueRole) return {};
    switch (column) {
      case 0: return row.RoomName();
      case 1: return row.RoomType();
      case 2: return row.BedType();
      // Column 3 is the only one left here, since columns at or above kFixedColumns returned
      // earlier.
      default: return row.RoomRate();
    }
  }
  // For example, column 6 gives night 2, the third night of the stay.
  const int night = column - kFixedColumns;
  // Alignment is answered before the rate check, so night cells with no rate are still centred.
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
  // A row with fewer rates than the model has nights shows empty cells in the last columns.
  if (night >= row.Rates().size()) return {};
  const double amount = StrToFloatSafe(row.Rates().at(night));
  // Display gets the money text; the raw-value role gets the parsed number itself.
  if (role == Qt::DisplayRole) return FormatMoneyValue(amount);
  if (role == kRawValueRole) return amount;
  return {};
}

QVariant TRoomSelectDataSource::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal headers exist; vertical ones and sections out of range are empty.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (section < kFixedColumns) {
    // The component names stay fixed even after SetColumnCaptions changes the display captions.
    static const char* const names[kFixedColumns] = {"colRoomName", "colRoomType", "colBedType", "colRoomRate"};
    if (role == kColumnNameRole) return QString::fromLatin1(names[section]);
    if (role == Qt::DisplayRole) return FCaptions[section];
    return {};
  }
  // Section 5 is night 1, so its caption is the day after FCheckIn.
  const QString date = DateToStr(FCheckIn.addDays(section - kFixedColumns));
  if (role == Qt::DisplayRole) return date;
  // Night names count from 1: section 4 is "colNight1".
  if (role == kColumnNameRole) return QStringLiteral("colNight%1").arg(section - kFixedColumns + 1);
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
  return {};
}

void TRoomSelectDataSource::SetNights(const QDate& checkIn, int nights) {
  // A negative night count is clamped to zero, leaving only the fixed columns.
  const int wanted = qMax(0, nights);
  // A new count changes the set of columns, so the date is stored inside a full reset and views
  // re-read everything.
  if (wanted != FNights) {
    beginResetModel();
    FCheckIn = checkIn;
    FNights = wanted;
    endResetModel();
  } else if (checkIn != FCheckIn) {
    FCheckIn = checkIn;
    // With the same count, only the night headers change. With no nights the range would be 4..3,
    // so nothing is emitted.
    if (FNights > 0) emit headerDataChanged(Qt::Horizontal, kFixedColumns, columnCount() - 1);
  }
}

void TRoomSelectDataSource::SetColumnCaptions(const QString& room, const QString& roomType, const QString& beds,
                                              const QString& rate) {
  FCaptions[0] = room;
  FCaptions[1] = roomType;
  FCaptions[2] = beds;
  FCaptions[3] = rate;
  // Only the four fixed headers are signalled; the night headers keep their dates.
  emit headerDataChanged(Qt::Horizontal, 0, kFixedColumns - 1);
}

// The list reports no detail of what changed, so the model resets completely and views re-read
// rows and columns.
void TRoomSelectDataSource::ListChanged() {
  beginResetModel();
  endResetModel();
}
