/*
 * Builds the daily sale report section from its report definition.
 */
#include "ui/reports/DailySaleReportSectionFrm.h"

TDailySaleReportSectionForm::TDailySaleReportSectionForm(QWidget* parent) : TReportSectionForm(ReportDef(TReportKind::DailySale), parent) {
  BuildFromTable();
}
