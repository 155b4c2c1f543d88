#include "ui/reports/ServiceReportSectionFrm.h"

TServiceReportSectionForm::TServiceReportSectionForm(QWidget* parent) : TReportSectionForm(TReportKind::Service, parent) {
  SetModel(new TServiceReportDataSource(List()));
  Initialize();
}
