/*
 * Builds the country report section from the Country report definition.
 */
#include "ui/reports/CountryReportSectionFrm.h"

TCountryReportSectionForm::TCountryReportSectionForm(QWidget* parent) : TReportSectionForm(ReportDef(TReportKind::Country), parent) {
  BuildFromTable();
}
