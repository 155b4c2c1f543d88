#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QByteArrayView>
#include <QVarLengthArray>
#include <QVariant>
#include <vector>

#include "model/ListClasses.h"

class QDate;

// One report row: its cell texts in column order, cell 0 first. Numbers travel as
// text: counts as decimal integers, amounts and ratios with two decimals and a point.
// A year's guest report has some 15,000 rows, so a row keeps its cells one after
// another in one string rather than a string each.
class TReport {
 public:
  TReport() = default;
  explicit TReport(const QStringList& cells) {
    for (const QString& cell : cells) Add(cell);
  }

  // Appends a cell; returns its index.
  int Add(QStringView text) {
    FText.append(text);
    FEnds.append(static_cast<quint32>(FText.size()));
    return Count() - 1;
  }
  int Add(QLatin1StringView text) {
    FText.append(text);
    FEnds.append(static_cast<quint32>(FText.size()));
    return Count() - 1;
  }
  int Add(const QString& text) { return Add(QStringView(text)); }
  // Appends a cell given in UTF-8.
  int AddUtf8(QByteArrayView text);
  // Room for the cells to come, in characters.
  void Reserve(qsizetype characters) { FText.reserve(characters); }
  // The cell's text; empty for an index outside the row.
  QString Cells(int index) const { return CellView(index).toString(); }
  QStringView CellView(int index) const {
    if (index < 0 || index >= Count()) return {};
    const quint32 begin = index == 0 ? 0 : FEnds[index - 1];
    return QStringView(FText).mid(begin, FEnds[index] - begin);
  }
  int Count() const { return static_cast<int>(FEnds.size()); }
  QStringList CellList() const {
    QStringList cells;
    for (int index = 0; index < Count(); ++index) cells << Cells(index);
    return cells;
  }

 private:
  QString FText;                        // the cells one after another
  QVarLengthArray<quint32, 10> FEnds;   // where each one ends in FText
};

class TReportList : public TOwningList<TReport> {
 public:
  // Appends a row of the given cells; returns its index.
  int AddRow(const QStringList& cells) { return Add(new TReport(cells)); }
};

// The reports, the seven of the ribbon first, in its order.
enum class TReportKind { DailyOccupancy, OccupancyRatio, Service, Guest, Country, DailySale, MonthlySale,
  // Closing the day: the end-of-day report and the day's stays still to deal with.
  EndOfDay, DayArrivals, DayDepartures, DayInHouse,
  // A report no code names: it is found by its row (command name, form name).
  Other };

// How a list model turns a cell text into a value.
enum class TReportCellKind { Text, Integer, Number };
// How the grid shows a value: as it is, a quantity (",0"), money (the money format)
// or a ratio in percent (",0.00%": 66.67 shows as 66.67%).
enum class TReportDisplay { AsIs, Quantity, Money, Percent };
// What the footer shows under a column.
enum class TReportFooter { None, Count, Sum };
// The chart a report's section shows beside its grid (the ratio's pie) or above it (sales).
enum class TReportChart { None, Ratio, Sales };

struct TReportColumnDef {
  const char* Name;     // component name, e.g. "colTotal"
  const char* Caption;  // English default caption
  TReportCellKind Kind;
  TReportDisplay Display;
  TReportFooter Footer;
};

// What a report is: its names, its inputs, its grid and its place on the ribbon. The
// row is all a report needs besides its statement (data/FrameManagerReports.cpp) and
// the Spanish of its title: its section, ribbon button, export and velmora-cli's
// "report NAME" are made from it, and the inputs' and the shared columns' captions are
// the reports' common ones (section "ReportSectionForm").
struct TReportDef {
  TReportKind Kind;
  const char* CommandName;  // velmora-cli's name, e.g. "daily-sale"
  const char* FormName;     // the section's form name (caption section)
  const char* Title;        // grpGroups default
  bool ByPeriod;            // From/To; otherwise one date
  std::vector<TReportColumnDef> Columns;
  const char* CountIdent;    // caption identifier of the row-count footer text
  const char* CountDefault;  // its default
  // An empty number cell is no value (shown, summed and exported as nothing) rather
  // than 0: for rows that hold some figures and not others.
  bool EmptyIsNothing = false;
  TReportChart Chart = TReportChart::None;
  // A button of the ribbon's report group, opening the report's section.
  bool OnRibbon = false;
  const char* Icon = nullptr;         // the button's picture (a resource path)
  const char* TipHeading = nullptr;   // null: the title
  const char* TipDescription = nullptr;
  // The main window's action whose right grants the report; null: its own action.
  const char* RightAction = nullptr;
};

const std::vector<TReportDef>& ReportDefs();
const TReportDef& ReportDef(TReportKind kind);
// The report with that command name, or nullptr.
const TReportDef* FindReportDef(const QString& commandName);

// The report's title (its grpGroups caption) and the text of its row-count footer,
// from the caption dictionary.
QString ReportTitle(const TReportDef& def);
// A caption of the report's section: its own (under its form name), else the one all
// reports share (under "ReportSectionForm"), else def.
QString ReportCaption(const TReportDef& def, const QString& ident, const QString& defaultText);
// The main window's action that opens the report ("GuestReportSectionForm" ->
// "GuestReportAction"), and the one whose right grants it.
QString ReportActionName(const TReportDef& def);
QString ReportRightAction(const TReportDef& def);
QString ReportCountCaption(const TReportDef& def);
// What the report covers, for the heading of an export: "2009-05-01" or
// "2009-05-01 – 2009-05-31".
QString ReportSubtitle(const TReportDef& def, const QDate& from, const QDate& to);

// The number format (FormatFloat's) of a display; empty for AsIs.
QString DisplayFormat(TReportDisplay display);


// Role under which a column header gives the FormatFloat number format its cells are
// shown with (empty: as they are).
inline constexpr int kColumnFormatRole = Qt::UserRole + 3;

// Read-only grid model over a report list. A cell's value (EditRole and kRawValueRole)
// is the cell text converted by its column's kind; DisplayRole shows it in the
// column's display format. Re-reads everything on every change report of the list.
class TReportDataSource : public QAbstractTableModel, private IListObserver {
 public:
  TReportDataSource(TReportList* list, TReportKind kind, QObject* parent = nullptr);
  TReportDataSource(TReportList* list, const TReportDef& def, QObject* parent = nullptr);
  ~TReportDataSource() override;
  TReportDataSource(const TReportDataSource&) = delete;
  TReportDataSource& operator=(const TReportDataSource&) = delete;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The typed value of row's cell in column (text, int or double).
  QVariant Value(int row, int column) const;
  // Captions in column order (the English defaults until set).
  void SetColumnCaptions(const std::vector<QString>& captions);
  // The column captions from the caption dictionary, under the report's form name.
  void ApplyCaptions();

  const TReportDef& Def() const { return *FDef; }
  TReportList* List() const { return FList; }

 private:
  void ListChanged() override;

  TReportList* FList;
  const TReportDef* FDef;
  std::vector<QString> FCaptions;
};

class TOccupancyRatioReportDataSource : public TReportDataSource {
 public:
  explicit TOccupancyRatioReportDataSource(TReportList* list, QObject* parent = nullptr)
      : TReportDataSource(list, TReportKind::OccupancyRatio, parent) {}
};
class TDailyOccupancyReportDataSource : public TReportDataSource {
 public:
  explicit TDailyOccupancyReportDataSource(TReportList* list, QObject* parent = nullptr)
      : TReportDataSource(list, TReportKind::DailyOccupancy, parent) {}
};
class TServiceReportDataSource : public TReportDataSource {
 public:
  explicit TServiceReportDataSource(TReportList* list, QObject* parent = nullptr)
      : TReportDataSource(list, TReportKind::Service, parent) {}
};
class TGuestReportDataSource : public TReportDataSource {
 public:
  explicit TGuestReportDataSource(TReportList* list, QObject* parent = nullptr)
      : TReportDataSource(list, TReportKind::Guest, parent) {}
};
class TCountryReportDataSource : public TReportDataSource {
 public:
  explicit TCountryReportDataSource(TReportList* list, QObject* parent = nullptr)
      : TReportDataSource(list, TReportKind::Country, parent) {}
};
class TDailySaleReportDataSource : public TReportDataSource {
 public:
  explicit TDailySaleReportDataSource(TReportList* list, QObject* parent = nullptr)
      : TReportDataSource(list, TReportKind::DailySale, parent) {}
};
class TMonthlySaleReportDataSource : public TReportDataSource {
 public:
  explicit TMonthlySaleReportDataSource(TReportList* list, QObject* parent = nullptr)
      : TReportDataSource(list, TReportKind::MonthlySale, parent) {}
};
