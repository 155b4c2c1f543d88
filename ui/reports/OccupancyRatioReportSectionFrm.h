#pragma once
#include "ui/reports/ReportSectionFrm.h"

// The occupancyRatio report section (form name "OccupancyRatioReportSectionForm"): the occupancy and vacancy of the live rooms on one date, with a pie of the two.
class TOccupancyRatioReportSectionForm : public TReportSectionForm {
  Q_OBJECT
  Q_DISABLE_COPY(TOccupancyRatioReportSectionForm)

 public:
  explicit TOccupancyRatioReportSectionForm(QWidget* parent = nullptr);
};
