#pragma once
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TService;
class TServiceDataSource;
class TServiceList;

// The service picker (form name "ServiceSelectForm"): the live services whose name
// contains the filter. The search runs 600 ms after the dialog opens and 600 ms after
// the last change of the filter; F5 runs it at once. OK (or a double click) takes the
// selected service; OK while a search is still waiting runs it instead, so that a row
// of an outdated result is never taken.
class TServiceSelectForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TServiceSelectForm)

 public:
  explicit TServiceSelectForm(QWidget* parent = nullptr);
  ~TServiceSelectForm() override;

  // Runs the picker modally; on OK copies the chosen service into service and answers
  // true, otherwise service is untouched.
  static bool Execute(TService& service, QWidget* parent);

  // The selected service (owned by the dialog, valid until the next search), or nullptr.
  const TService* SelectedService() const;
  // Runs the search with the filter as it is (what F5 and the timer do).
  void Search();
  // The one-shot re-search timer, so that a test can see it running and fire it.
  QTimer* SearchTimer() const { return FSearchTimer; }

 private:
  void ApplyCaptions();
  void UpdateOKButton();
  void OKClick();

  std::unique_ptr<TServiceList> FList;
  TServiceDataSource* FDataSource = nullptr;
  QTimer* FSearchTimer;

  QLabel* lblName;
  QLineEdit* edtName;
  QTableView* grdService;
  QAction* SearchAction;
  QPushButton *btnOK, *btnCancel;
};
