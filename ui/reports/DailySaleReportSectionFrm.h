#pragma once
#include "ui/reports/ReportSectionFrm.h"

// The dailySale report section (form name "DailySaleReportSectionForm"): the reservations booked in a period by day, with bars of the daily totals.
class TDailySaleReportSectionForm : public TReportSectionForm {
  Q_OBJECT
  Q_DISABLE_COPY(TDailySaleReportSectionForm)

 public:
  explicit TDailySaleReportSectionForm(QWidget* parent = nullptr);
};
