#include "ui/reports/OccupancyRatioReportSectionFrm.h"

TOccupancyRatioReportSectionForm::TOccupancyRatioReportSectionForm(QWidget* parent) : TReportSectionForm(TReportKind::OccupancyRatio, parent) {
  SetModel(new TOccupancyRatioReportDataSource(List()));
  AddChart(TReportChartView::TStyle::Ratio);
  Initialize();
}
