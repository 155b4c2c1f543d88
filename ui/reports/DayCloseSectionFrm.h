#pragma once
#include <functional>
#include <memory>

#include "ui/reports/ReportSectionFrm.h"

class QLabel;
class QTableView;
class TReportDataSource;
class TReportList;

// Closing the day (form name "DayCloseSectionForm"): for the chosen day the arrivals
// not checked in (each may be marked no-show, or kept), the departures not checked
// out and the stays in house with their balances, then the end-of-day report, which
// exports like every report and prints as a PDF. "Close the Day" stores the day's
// figures; from then on the report of that day reads as it was closed.
class TDayCloseSectionForm : public TReportSectionForm {
  Q_OBJECT
  Q_DISABLE_COPY(TDayCloseSectionForm)

 public:
  explicit TDayCloseSectionForm(QWidget* parent = nullptr);
  ~TDayCloseSectionForm() override;

  void ApplyCaptions() override;

  // Reads the three lists and the day's state (the report itself is the base's).
  void SearchDay();
  // Marks the chosen arrival no-show, after asking.
  void NoShow();
  // Closes the day, after asking.
  void CloseDay();
  // Writes the end-of-day report as a PDF file and offers to print it.
  void SavePDF();

  QTableView* ArrivalsGrid() const { return FGrids[0]; }
  QTableView* DeparturesGrid() const { return FGrids[1]; }
  QTableView* InHouseGrid() const { return FGrids[2]; }

  // Where SavePDF writes, asked of the clerk unless set (tests): an empty name cancels.
  using TFileChooser = std::function<QString(const QString& suggested, QWidget* parent)>;
  static void SetFileChooser(TFileChooser chooser);

 private:
  void UpdateState();

  std::unique_ptr<TReportList> FLists[3];
  TReportDataSource* FModels[3] = {};
  QTableView* FGrids[3] = {};
  QWidget* FPages[3] = {};
  QLabel* lblDayState = nullptr;
  QAction* CloseDayAction = nullptr;
  QAction* NoShowAction = nullptr;
  QAction* PDFAction = nullptr;
};
