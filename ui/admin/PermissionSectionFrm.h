#pragma once
#include <memory>

#include "ui/framework/SectionBaseFrm.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class TRole;
class TRoleDataSource;
class TRoleList;

// The roles (form name "PermissionSectionForm"): live roles filtered by name, added
// and changed in the role dialog. The administrator role is listed but can be neither
// edited nor deleted.
class TPermissionSectionForm : public TSectionBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TPermissionSectionForm)

 public:
  explicit TPermissionSectionForm(QWidget* parent = nullptr);
  ~TPermissionSectionForm() override;

  void Initialize() override;
  void ApplyCaptions() override;
  void RefreshSection() override { Search(); }

  void Search();
  TRoleList* List() const { return FList.get(); }
  // The selected role (owned by the list), or nullptr.
  TRole* SelectedRole() const;

 private:
  int SelectedRow() const;
  void SelectRow(int row);
  void UpdateActions();
  void FocusRecord(const QString& id);
  void AddExecute();
  void EditExecute();
  void DeleteExecute();

  std::unique_ptr<TRoleList> FList;
  TRoleDataSource* FDataSource;

  QGroupBox* grpData;
  QLabel* lblName;
  QLineEdit* edtName;
  QTabWidget* pgcData;
  QWidget* DataPage;
  QTableView* grdData;
  QAction* SearchAction;
  QAction* AddAction;
  QAction* EditAction;
  QAction* DeleteAction;
};
