/*
 * Builds the guest report section from its report definition's table.
 */
#include "ui/reports/GuestReportSectionFrm.h"

TGuestReportSectionForm::TGuestReportSectionForm(QWidget* parent) : TReportSectionForm(ReportDef(TReportKind::Guest), parent) {
  BuildFromTable();
}
