#pragma once
#include "ui/reports/ReportSectionFrm.h"

// The country report section (form name "CountryReportSectionForm"): the guests' countries of the reservations booked in a period, largest total first.
class TCountryReportSectionForm : public TReportSectionForm {
  Q_OBJECT
  Q_DISABLE_COPY(TCountryReportSectionForm)

 public:
  explicit TCountryReportSectionForm(QWidget* parent = nullptr);
};
