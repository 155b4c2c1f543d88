#include "ui/reports/GuestReportSectionFrm.h"

TGuestReportSectionForm::TGuestReportSectionForm(QWidget* parent) : TReportSectionForm(TReportKind::Guest, parent) {
  SetModel(new TGuestReportDataSource(List()));
  Initialize();
}
