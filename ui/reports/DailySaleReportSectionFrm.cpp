#include "ui/reports/DailySaleReportSectionFrm.h"

TDailySaleReportSectionForm::TDailySaleReportSectionForm(QWidget* parent) : TReportSectionForm(TReportKind::DailySale, parent) {
  SetModel(new TDailySaleReportDataSource(List()));
  AddChart(TReportChartView::TStyle::Sales);
  Initialize();
}
