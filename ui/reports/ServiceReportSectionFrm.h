#pragma once
#include "ui/reports/ReportSectionFrm.h"

// The service report section (form name "ServiceReportSectionForm"): the services used in a period, largest total first.
class TServiceReportSectionForm : public TReportSectionForm {
  Q_OBJECT
  Q_DISABLE_COPY(TServiceReportSectionForm)

 public:
  explicit TServiceReportSectionForm(QWidget* parent = nullptr);
};
