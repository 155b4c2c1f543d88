#pragma once
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QPushButton;
class QTableView;
class TTaxRatio;
class TTaxRatioDataSource;
class TTaxRatioList;

// The tax ratio list (form name "TaxRatioForm"): lists the live tax ratios and adds,
// changes and deletes them; each change is stored at once, closing stores nothing.
class TTaxRatioForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TTaxRatioForm)

 public:
  explicit TTaxRatioForm(QWidget* parent = nullptr);
  ~TTaxRatioForm() override;

  // Runs the dialog modally.
  static void Execute(QWidget* parent);

  // The ratio of the selected row, or nullptr. Owned by the dialog.
  TTaxRatio* SelectedRatio() const;

 private:
  void ApplyCaptions();
  void UpdateButtons();
  int SelectedRow() const;
  // Makes row current and selected; does nothing outside the rows.
  void FocusRow(int row);
  void AddClick();
  void EditClick();
  void DeleteClick();

  std::unique_ptr<TTaxRatioList> FList;
  TTaxRatioDataSource* FDataSource = nullptr;

  QTableView* grdTaxRatio;
  QPushButton* btnAdd;
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  QPushButton* btnClose;
};
