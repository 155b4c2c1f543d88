#pragma once
#include "ui/reports/ReportSectionFrm.h"

// The monthlySale report section (form name "MonthlySaleReportSectionForm"): the reservations booked in a period by month, with bars of the monthly totals.
class TMonthlySaleReportSectionForm : public TReportSectionForm {
  Q_OBJECT
  Q_DISABLE_COPY(TMonthlySaleReportSectionForm)

 public:
  explicit TMonthlySaleReportSectionForm(QWidget* parent = nullptr);
};
