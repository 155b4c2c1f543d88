#pragma once
#include "model/ServiceDSClasses.h"
#include "ui/framework/ListSectionFrm.h"

class QLineEdit;

// The price list of services (form name "ServiceSectionForm"): live services filtered
// by name, added and changed in the service dialog.
class TServiceSectionForm : public TRecordSectionForm<TService, TServiceList, TServiceDataSource> {
 public:
  explicit TServiceSectionForm(QWidget* parent = nullptr);

  void ApplyCaptions() override;

 protected:
  TResult SearchRecords() override;
  bool ExecuteEditor(TService& service) override;
  TResult DeleteRecord(const QString& id) override;
  QString LoadDescription(const QString& id) override;
  TResult SaveDescription(const QString& id, const QString& text) override;

 private:
  QLineEdit* edtName;
};
