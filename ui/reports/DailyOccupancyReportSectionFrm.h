#pragma once
#include "ui/reports/ReportSectionFrm.h"

// The dailyOccupancy report section (form name "DailyOccupancyReportSectionForm"): who stays in which room on one date, with arrivals and departures marked.
class TDailyOccupancyReportSectionForm : public TReportSectionForm {
  Q_OBJECT
  Q_DISABLE_COPY(TDailyOccupancyReportSectionForm)

 public:
  explicit TDailyOccupancyReportSectionForm(QWidget* parent = nullptr);
};
