#include "ui/reports/MonthlySaleReportSectionFrm.h"

TMonthlySaleReportSectionForm::TMonthlySaleReportSectionForm(QWidget* parent) : TReportSectionForm(TReportKind::MonthlySale, parent) {
  SetModel(new TMonthlySaleReportDataSource(List()));
  AddChart(TReportChartView::TStyle::Sales);
  Initialize();
}
