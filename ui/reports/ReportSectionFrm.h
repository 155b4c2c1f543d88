#pragma once
#include <QDate>
#include <memory>

#include "data/FrameManagerClasses.h"
#include "model/ReportDSClasses.h"
#include "ui/framework/SectionBaseFrm.h"
#include "ui/reports/ReportChartFrm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QTableView;
class TDateField;

// A read-only report section: a left panel with the report's inputs (one date, or a
// period with From and To) and "Search(F5)", and a "Data" page with the grid, its
// footer, and for some reports a chart of the same figures. The grid's context menu
// exports it. The report runs only on search (button, the window's F5, RefreshSection);
// rows stay until the next run. Made from the report's row (FromTable): its model,
// chart and captions all come from there. The day-close section builds on it.
class TReportSectionForm : public TSectionBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TReportSectionForm)

 public:
  TReportSectionForm(TReportKind kind, QWidget* parent);
  TReportSectionForm(const TReportDef& def, QWidget* parent);
  ~TReportSectionForm() override;
  // The section of the report table's row, made and initialized.
  static TReportSectionForm* FromTable(const TReportDef& def, QWidget* parent);

  void Initialize() override;
  void ApplyCaptions() override;
  void RefreshSection() override;

  // Runs the report with the inputs and focuses the first row.
  void Search();
  // The export dialog on the grid.
  void Export();

  TReportList* List() const { return FList.get(); }
  QTableView* Grid() const { return grdData; }
  // The chart, made when the section is first shown (nullptr until then, and for a
  // report without one).
  TReportChartView* Chart() const { return FChart; }
  // Makes the chart before the section first shows.
  void setVisible(bool visible) override;
  const TReportDef& Def() const { return FDef; }
  // The dates the next search uses (From and To are the one date for a one-day report).
  QDate FromDate() const;
  QDate ToDate() const;

 protected:
  // The list model, chart and captions of the report's row, then Initialize().
  void BuildFromTable();
  // Shows model (made over List()) in the grid; the section owns it from now on.
  void SetModel(TReportDataSource* model);
  // Gives the section a chart of the grid's figures: beside the grid (ratio) or above
  // it (sales). The chart is made when the section is first shown: most sections are
  // never shown in a session, and the charts' library then stays unread.
  void AddChart(TReportChartView::TStyle style);
  void showEvent(QShowEvent* event) override;
  // For a section that adds pages and buttons of its own.
  QTabWidget* Pages() const { return pgcData; }
  QWidget* ReportPage() const { return DataPage; }
  QGroupBox* InputBox() const { return grpGroups; }
  QAction* SearchActionOf() const { return SearchAction; }

 private:
  // The right that gave the user this section: its ribbon action on the main window.
  bool Allowed() const;
  void BuildDateInput();
  void BuildPeriodInput();
  void ApplyChartTexts();
  QString SectionCaption(const QObject* component, const QString& def) const;
  void MakeChart();

  const TReportDef& FDef;
  std::unique_ptr<TReportList> FList;
  TReportDataSource* FModel = nullptr;
  TReportChartView* FChart = nullptr;
  bool FWantsChart = false;
  TReportChartView::TStyle FChartStyle = TReportChartView::TStyle::Sales;
  QObject* FColumnFitter = nullptr;  // keeps the columns filling the grid's width
  // The dates of the rows shown, for the heading of an export.
  QDate FShownFrom;
  QDate FShownTo;
  // What the rows shown were read from: the stored data's mark taken before, and the
  // dates and language asked for. A search asking the same of unchanged data shows
  // them again without reading.
  TDataMark FResultMark;
  QString FResultKey;

  QWidget* pnlLeft;
  QGroupBox* grpGroups;
  QTabWidget* pgcData;
  QWidget* DataPage;
  QTableView* grdData;
  QAction* SearchAction;
  QAction* ExportExcelAction;
  // One-day reports.
  QLabel* lblOccupancyDate = nullptr;
  TDateField* edtOccupancyDate = nullptr;
  // Period reports.
  QLabel* lblPeriod = nullptr;
  QComboBox* cbbPeriod = nullptr;
  QLabel* lblFrom = nullptr;
  TDateField* edtFrom = nullptr;
  QLabel* lblTo = nullptr;
  TDateField* edtTo = nullptr;
};
