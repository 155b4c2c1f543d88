/*
 * Builds the monthly sale report section from its report definition's table.
 */
#include "ui/reports/MonthlySaleReportSectionFrm.h"

TMonthlySaleReportSectionForm::TMonthlySaleReportSectionForm(QWidget* parent) : TReportSectionForm(ReportDef(TReportKind::MonthlySale), parent) {
  BuildFromTable();
}
