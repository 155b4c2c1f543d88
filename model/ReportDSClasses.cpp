/*
 * Holds the table of report definitions and shows report rows through a table model. ReportDefs is
 * a static list looked up by kind or by command name, and the caption helpers use each
 * definition's form name and idents to fetch captions. TReport keeps a row's cells in one UTF-16
 * string with end offsets, filled by AddUtf8. TReportDataSource reads cells as views, converts
 * them by the column's kind and formats them by its display. The model observes its list and
 * resets on every change.
 */
#include "model/ReportDSClasses.h"

#include <QDate>
#include <QStringDecoder>
#include <charconv>
#include <cmath>

#include "model/Captions.h"
#include "model/MoneyUtils.h"
#include "model/ValueUtils.h"
#include "model/ListDataSource.h"

namespace {

using K = TReportCellKind;
using D = TReportDisplay;
using F = TReportFooter;

// The columns of the day's stays still to deal with (arrivals, departures, in house).
std::vector<TReportColumnDef> DayStayColumns() {
  // Returns a fresh vector on each call, so each of the three day-list definitions takes its own
  // copy.
  return {{"colCode", "Code", K::Text, D::AsIs, F::Count},
          {"colRoom", "Room", K::Text, D::AsIs, F::None},
          {"colGuest", "Guest", K::Text, D::AsIs, F::None},
          {"colCheckIn", "Check In", K::Text, D::AsIs, F::None},
          {"colCheckOut", "Check Out", K::Text, D::AsIs, F::None},
          {"colBalance", "Balance", K::Number, D::Money, F::Sum}};
}

}  // namespace

const std::vector<TReportDef>& ReportDefs() {
  // Built once on the first call; the references and pointers handed out by ReportDef and
  // FindReportDef stay valid from then on.
  static const std::vector<TReportDef> defs = {
      {TReportKind::DailyOccupancy, "daily-occupancy", "DailyOccupancyReportSectionForm", "Daily Occupancy", false,
       {{"colRoom", "Room", K::Text, D::AsIs, F::Count},
        {"colRoomType", "Room Type", K::Text, D::AsIs, F::None},
        {"colGuest", "Guest", K::Text, D::AsIs, F::None},
        {"colTotal", "Total", K::Number, D::Money, F::Sum},
        {"colPaid", "Paid", K::Number, D::Money, F::Sum},
        {"colBalance", "Balance", K::Number, D::Money, F::Sum},
        {"colStatus", "Status", K::Text, D::AsIs, F::None}},
       "RoomTotal", "Room(s)", false, TReportChart::None, true, ":/icons/dailyoccupancy.png", "Daily Occupancy Report",
       "With this report, you can view which room is occupied by which guest at specified date."},
      {TReportKind::OccupancyRatio, "occupancy-ratio", "OccupancyRatioReportSectionForm", "Occupancy Ratio", false,
       {{"colStatus", "Status", K::Text, D::AsIs, F::None},
        {"colRoomNum", "Room(s)", K::Integer, D::AsIs, F::None},
        {"colRatio", "Ratio", K::Number, D::Percent, F::None}},
       nullptr, nullptr, true, TReportChart::Ratio, true, ":/icons/occupancyratio.png", "Occupancy Ratio Report",
       "You can get the vacancy ratio and occupancy ratio of your hotel through this report."},
      {TReportKind::Service, "service", "ServiceReportSectionForm", "Service Report", true,
       {{"colServiceName", "Service Name", K::Text, D::AsIs, F::None},
        {"colServiceType", "Type", K::Text, D::AsIs, F::None},
        {"colQuantity", "Quantity", K::Integer, D::Quantity, F::Sum},
        {"colTotal", "Total", K::Number, D::Money, F::Sum}},
       nullptr, nullptr, false, TReportChart::None, true, ":/icons/servicereport.png", nullptr,
       "This report shows top services"},
      {TReportKind::Guest, "guest", "GuestReportSectionForm", "Guest Report", true,
       {{"colGuestName", "Guest Name", K::Text, D::AsIs, F::None},
        {"colGuestType", "Type", K::Text, D::AsIs, F::None},
        {"colEmail", "Email", K::Text, D::AsIs, F::None},
        {"colPhone1", "Phone1", K::Text, D::AsIs, F::None},
        {"colPhone2", "Phone2", K::Text, D::AsIs, F::None},
        {"colQuantity", "Quantity", K::Integer, D::Quantity, F::Sum},
        {"colTotal", "Total", K::Number, D::Money, F::Sum},
        {"colPaid", "Paid", K::Number, D::Money, F::Sum},
        {"colBalance", "Balance", K::Number, D::Money, F::Sum}},
       nullptr, nullptr, false, TReportChart::None, true, ":/icons/guestreport.png", nullptr,
       "This report shows top guests"},
      {TReportKind::Country, "country", "CountryReportSectionForm", "Country Report", true,
       {{"colCountry", "Country", K::Text, D::AsIs, F::None},
        {"colQuantity", "Quantity", K::Integer, D::Quantity, F::Sum},
        {"colTotal", "Total", K::Number, D::Money, F::Sum},
        {"colPaid", "Paid", K::Number, D::Money, F::Sum},
        {"colBalance", "Balance", K::Number, D::Money, F::Sum}},
       nullptr, nullptr, false, TReportChart::None, true, ":/icons/countryreport.png", nullptr,
       "This report shows top countries"},
      {TReportKind::DailySale, "daily-sale", "DailySaleReportSectionForm", "Daily Sale Report", true,
       {{"colDate", "Date", K::Text, D::AsIs, F::None},
        {"colQuantity", "Quantity", K::Integer, D::Quantity, F::Sum},
        {"colTotal", "Total", K::Number, D::Money, F::Sum}},
       nullptr, nullptr, false, TReportChart::Sales, true, ":/icons/dailysale.png", nullptr,
       "This report shows daily reservation quantity and total"},
      {TReportKind::MonthlySale, "monthly-sale", "MonthlySaleReportSectionForm", "Monthly Sale Report", true,
       {{"colMonth", "Month", K::Text, D::AsIs, F::None},
        {"colQuantity", "Quantity", K::Integer, D::Quantity, F::Sum},
        {"colTotal", "Total", K::Number, D::Money, F::Sum}},
       nullptr, nullptr, false, TReportChart::Sales, true, ":/icons/monthlysale.png", nullptr,
       "This report shows monthly reservation quantity and total"},
      {TReportKind::EndOfDay, "end-of-day", "DayCloseSectionForm", "End-of-Day Report", false,
       {{"colSection", "Section", K::Text, D::AsIs, F::None},
        {"colItem", "Item", K::Text, D::AsIs, F::None},
        {"colQuantity", "Quantity", K::Integer, D::Quantity, F::None},
        {"colAmount", "Amount", K::Number, D::Money, F::None},
        {"colRatio", "Ratio", K::Number, D::Percent, F::None}},
       nullptr, nullptr, true},
      {TReportKind::DayArrivals, "day-arrivals", "DayCloseSectionForm", "End-of-Day Report", false, DayStayColumns(),
       "StayTotal", "Stay(s)"},
      {TReportKind::DayDepartures, "day-departures", "DayCloseSectionForm", "End-of-Day Report", false,
       DayStayColumns(), "StayTotal", "Stay(s)"},
      {TReportKind::DayInHouse, "in-house", "DayCloseSectionForm", "End-of-Day Report", false, DayStayColumns(),
       "StayTotal", "Stay(s)"},
  };
  return defs;
}

const TReportDef& ReportDef(TReportKind kind) {
  for (const TReportDef& def : ReportDefs())
    if (def.Kind == kind) return def;
  // An unknown kind falls back to the first definition, the daily occupancy report, so callers
  // always get a reference.
  return ReportDefs().front();
}

const TReportDef* FindReportDef(const QString& commandName) {
  // Command names compare exactly, such as "daily-sale"; an unknown name gives nullptr.
  for (const TReportDef& def : ReportDefs())
    if (commandName == QLatin1String(def.CommandName)) return &def;
  return nullptr;
}

QString ReportTitle(const TReportDef& def) {
  // The title is looked up under the report's form with ident grpGroups, with the definition's
  // Title as the default.
  return Caption(QLatin1String(def.FormName), QStringLiteral("grpGroups"), QLatin1String(def.Title));
}

QString ReportCaption(const TReportDef& def, const QString& ident, const QString& defaultText) {
  // Asked with a default that is no word, so that a report without a caption of its
  // own is not taken for a missing one: the shared caption is then the one asked for.
  static const QString kNone = QStringLiteral("\u0001");
  const QString own = Caption(QLatin1String(def.FormName), ident, kNone);
  // For the guest report, GuestReportSectionForm is asked first; only when it yields the marker is
  // the shared ReportSectionForm asked, with defaultText.
  return own != kNone ? own : Caption(QStringLiteral("ReportSectionForm"), ident, defaultText);
}

QString ReportActionName(const TReportDef& def) {
  QString action = QLatin1String(def.FormName);
  // DailyOccupancyReportSectionForm becomes DailyOccupancyReportAction, and DayCloseSectionForm
  // becomes DayCloseAction.
  return action.replace(QStringLiteral("SectionForm"), QStringLiteral("Action"));
}

QString ReportRightAction(const TReportDef& def) {
  // A definition's own RightAction wins; otherwise the action name derived from the form is used.
  return def.RightAction ? QString::fromLatin1(def.RightAction) : ReportActionName(def);
}

QString ReportCountCaption(const TReportDef& def) {
  // A definition without a count ident gives an empty caption.
  if (!def.CountIdent) return QString();
  return Caption(QLatin1String(def.FormName), QLatin1String(def.CountIdent), QLatin1String(def.CountDefault));
}

QString ReportSubtitle(const TReportDef& def, const QDate& from, const QDate& to) {
  // Single-day reports show one date; period reports show from and to joined by an en dash.
  if (!def.ByPeriod) return DateToStr(from);
  return DateToStr(from) + QStringLiteral(" \u2013 ") + DateToStr(to);
}

QString DisplayFormat(TReportDisplay display) {
  // Quantity uses ",0", so 1234 shows as "1,234". FormatFloat copies the "%" of Percent as literal
  // text after the digits, so 12.5 shows as "12.50%". AsIs gives an empty format, which data shows
  // as the value's plain text.
  switch (display) {
    case TReportDisplay::Quantity:
      return QStringLiteral(",0");
    case TReportDisplay::Money:
      return MoneyFormat();
    case TReportDisplay::Percent:
      return QStringLiteral(",0.00%");
    case TReportDisplay::AsIs:
      break;
  }
  return QString();
}

// ---- TReport ----

int TReport::AddUtf8(QByteArrayView text) {
  // Decoded straight into the row's string: UTF-8 never gives more UTF-16 units than
  // it has bytes.
  const qsizetype start = FText.size();
  // The string is grown by the byte count first, then cut back to the units actually written;
  // three bytes of one three-byte character leave one unit.
  FText.resize(start + text.size());
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QChar* end = decoder.appendToBuffer(FText.data() + start, text);
  FText.truncate(end - FText.constData());
  // Stored after truncation, so the offset is the real end of the decoded text.
  FEnds.append(static_cast<quint32>(FText.size()));
  return Count() - 1;
}

// ---- TReportDataSource ----

TReportDataSource::TReportDataSource(TReportList* list, TReportKind kind, QObject* parent)
    : TReportDataSource(list, ReportDef(kind), parent) {}

// The model keeps a pointer to def, so def must outlive it; the entries of ReportDefs do.
TReportDataSource::TReportDataSource(TReportList* list, const TReportDef& def, QObject* parent)
    : QAbstractTableModel(parent), FList(list), FDef(&def) {
  // Attach here and Detach in the destructor bracket the model's life as a list observer, through
  // which ListChanged arrives.
  FList->Attach(this);
}

TReportDataSource::~TReportDataSource() { FList->Detach(this); }

int TReportDataSource::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FList->Count(); }

int TReportDataSource::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FDef->Columns.size());
}

namespace {

// A cell's number as StrToIntSafe / StrToFloatSafe read it. The cells hold plain
// numbers ("1234.50", "-3"), read here without the general parser (the footer sums
// every cell of a year's report); anything else goes to the general one.
template <typename TNumber>
bool ReadPlainNumber(QStringView text, TNumber* value) {
  constexpr qsizetype kLongest = 40;
  // A cell longer than 40 characters, or with any character besides digits, "." and "-", goes to
  // the general parser; "1234.50" is read here.
  if (text.isEmpty() || text.size() > kLongest) return false;
  char bytes[kLongest];
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')) return false;
    bytes[i] = static_cast<char>(c);
  }
  const auto [end, error] = std::from_chars(bytes, bytes + text.size(), *value);
  // The whole text must be consumed: read as an int, "1.5" stops at "." and fails, falling back to
  // StrToIntSafe; "1-2" fails for both types.
  return error == std::errc() && end == bytes + text.size();
}

int CellInteger(QStringView text) {
  int value = 0;
  return ReadPlainNumber(text, &value) ? value : StrToIntSafe(text.toString());
}

double CellNumber(QStringView text) {
  double value = 0;
  // The finiteness check sends any non-finite result to StrToFloatSafe as well.
  return ReadPlainNumber(text, &value) && std::isfinite(value) ? value : StrToFloatSafe(text.toString());
}

}  // namespace

QVariant TReportDataSource::Value(int row, int column) const {
  // Rows or columns out of range give an invalid QVariant, which data shows as an empty string.
  if (row < 0 || row >= FList->Count() || column < 0 || column >= columnCount()) return {};
  const QStringView text = FList->Items(row)->CellView(column);
  // A figure an end-of-day row does not have is no number (nothing to show or export).
  if (text.isEmpty() && FDef->EmptyIsNothing && FDef->Columns[static_cast<size_t>(column)].Kind != TReportCellKind::Text)
    return {};
  // Integer and Number columns give int and double values, and Text columns give the cell text, so
  // an empty Text cell gives an empty string.
  switch (FDef->Columns[static_cast<size_t>(column)].Kind) {
    case TReportCellKind::Integer:
      return CellInteger(text);
    case TReportCellKind::Number:
      return CellNumber(text);
    case TReportCellKind::Text:
      break;
  }
  return text.toString();
}

QVariant TReportDataSource::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= FList->Count() || index.column() >= columnCount()) return {};
  const TReportColumnDef& column = FDef->Columns[static_cast<size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole: {
      const QVariant value = Value(index.row(), index.column());
      // Cells that Value leaves invalid, such as missing end-of-day figures, show as empty text.
      if (!value.isValid()) return QString();
      const QString format = DisplayFormat(column.Display);
      // Text columns and AsIs displays show the value's own text; numeric columns go through
      // FormatFloat with their display format.
      if (format.isEmpty() || column.Kind == TReportCellKind::Text) return value.toString();
      return FormatFloat(format, value.toDouble());
    }
    case Qt::EditRole:
    case kRawValueRole:
      // The edit role and the raw role give Value unformatted, for example 1234.5 rather than
      // "$1,234.50".
      return Value(index.row(), index.column());
    case Qt::TextAlignmentRole:
      // Numeric columns align right in both cells and headers.
      if (column.Kind != TReportCellKind::Text) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default:
      return {};
  }
}

QVariant TReportDataSource::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const TReportColumnDef& column = FDef->Columns[static_cast<size_t>(section)];
  // The name and format roles expose the column definition, such as colTotal and the money format.
  if (role == kColumnNameRole) return QString::fromLatin1(column.Name);
  if (role == kColumnFormatRole) return DisplayFormat(column.Display);
  // A caption set for this section wins; sections without one fall back to the definition's
  // caption.
  if (role == Qt::DisplayRole)
    return static_cast<size_t>(section) < FCaptions.size() ? FCaptions[static_cast<size_t>(section)]
                                                          : QString::fromLatin1(column.Caption);
  if (role == Qt::TextAlignmentRole && column.Kind != TReportCellKind::Text)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

void TReportDataSource::SetColumnCaptions(const std::vector<QString>& captions) {
  FCaptions = captions;
  // Signals every column, since any caption may have changed.
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TReportDataSource::ApplyCaptions() {
  std::vector<QString> captions;
  // Each column's caption is asked of the report's form first, then of the shared report form,
  // with the definition's caption as the last default.
  for (const TReportColumnDef& column : FDef->Columns)
    captions.push_back(ReportCaption(*FDef, QLatin1String(column.Name), QLatin1String(column.Caption)));
  SetColumnCaptions(captions);
}

void TReportDataSource::ListChanged() {
  // Every list change resets the model; no finer row signals are sent.
  beginResetModel();
  endResetModel();
}
