#include "ui/reports/DailyOccupancyReportSectionFrm.h"

TDailyOccupancyReportSectionForm::TDailyOccupancyReportSectionForm(QWidget* parent) : TReportSectionForm(TReportKind::DailyOccupancy, parent) {
  SetModel(new TDailyOccupancyReportDataSource(List()));
  Initialize();
}
