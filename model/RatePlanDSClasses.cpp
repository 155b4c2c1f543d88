/*
 * Shows a rate plan as a week-by-day grid: each row is one TRatePlanRecord, and each of its seven
 * columns is a cell rendered by DisplayText. The model observes its list from construction to
 * destruction and answers every list change with a full reset. Column headers come from the
 * captions set by SetCaptions, falling back to the component names.
 */
#include "model/RatePlanDSClasses.h"

#include "model/MoneyUtils.h"

namespace {
const QString kTwoLineBreaks = QStringLiteral("\r\r");
const char* const kColumnNames[TRatePlanRecord::kDaysPerWeek] = {"colSun", "colMon", "colTue", "colWed",
                                                                 "colThu", "colFri", "colSat"};
}  // namespace

QString TRatePlanCell::DisplayText() const {
  // A cell with no date shows only the line breaks, whatever its rate.
  if (!FRateDate.isValid()) return kTwoLineBreaks;
  QString text = FRateDate.toString(QStringLiteral("yyyy-MM-dd")) + kTwoLineBreaks;
  if (FRate != 0.0) text += FormatMoneyValue(FRate);
  return text;
}

int WeekdayIndex(const QDate& date) { return date.dayOfWeek() % 7; }

TRatePlanRecordDataSource::TRatePlanRecordDataSource(TRatePlanRecordList* list, QObject* parent)
    : QAbstractTableModel(parent), FList(list) {
  FList->Attach(this);
}

TRatePlanRecordDataSource::~TRatePlanRecordDataSource() { FList->Detach(this); }

int TRatePlanRecordDataSource::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FList->Count();
}

int TRatePlanRecordDataSource::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : TRatePlanRecord::kDaysPerWeek;
}

QVariant TRatePlanRecordDataSource::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= FList->Count() || index.column() >= TRatePlanRecord::kDaysPerWeek)
    return {};
  if (role == Qt::DisplayRole) return FList->Items(index.row())->Cells(index.column()).DisplayText();
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
  return {};
}

QVariant TRatePlanRecordDataSource::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= TRatePlanRecord::kDaysPerWeek) return {};
  // Captions shorter than seven entries leave the remaining headers at their component names; for
  // example, two captions give colTue from column 2 on.
  if (role == Qt::DisplayRole) return section < FCaptions.size() ? FCaptions[section] : ColumnName(section);
  return {};
}

void TRatePlanRecordDataSource::SetCaptions(const QStringList& captions) {
  FCaptions = captions;
  emit headerDataChanged(Qt::Horizontal, 0, TRatePlanRecord::kDaysPerWeek - 1);
}

// column must be 0 to 6; headerData checks that before calling.
QString TRatePlanRecordDataSource::ColumnName(int column) { return QLatin1String(kColumnNames[column]); }

void TRatePlanRecordDataSource::ListChanged() {
  // A reset with nothing between begin and end makes views re-read every row and column.
  beginResetModel();
  endResetModel();
}
