#pragma once
#include "ui/reports/ReportSectionFrm.h"

// The guest report section (form name "GuestReportSectionForm"): the guests who booked in a period, largest total first.
class TGuestReportSectionForm : public TReportSectionForm {
  Q_OBJECT
  Q_DISABLE_COPY(TGuestReportSectionForm)

 public:
  explicit TGuestReportSectionForm(QWidget* parent = nullptr);
};
