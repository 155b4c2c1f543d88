/*
 * Builds the occupancy ratio report section from its definition's table.
 */
#include "ui/reports/OccupancyRatioReportSectionFrm.h"

TOccupancyRatioReportSectionForm::TOccupancyRatioReportSectionForm(QWidget* parent) : TReportSectionForm(ReportDef(TReportKind::OccupancyRatio), parent) {
  BuildFromTable();
}
