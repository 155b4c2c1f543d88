/*
 * Builds the daily occupancy report section from the DailyOccupancy report definition.
 */
#include "ui/reports/DailyOccupancyReportSectionFrm.h"

TDailyOccupancyReportSectionForm::TDailyOccupancyReportSectionForm(QWidget* parent) : TReportSectionForm(ReportDef(TReportKind::DailyOccupancy), parent) {
  BuildFromTable();
}
