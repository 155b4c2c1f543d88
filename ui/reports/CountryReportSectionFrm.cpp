#include "ui/reports/CountryReportSectionFrm.h"

TCountryReportSectionForm::TCountryReportSectionForm(QWidget* parent) : TReportSectionForm(TReportKind::Country, parent) {
  SetModel(new TCountryReportDataSource(List()));
  Initialize();
}
