/*
 * Builds the service report section from its row in the report table.
 */
#include "ui/reports/ServiceReportSectionFrm.h"

TServiceReportSectionForm::TServiceReportSectionForm(QWidget* parent) : TReportSectionForm(ReportDef(TReportKind::Service), parent) {
  BuildFromTable();
}
