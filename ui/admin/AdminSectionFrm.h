#pragma once
#include <QString>
#include <memory>

#include "ui/framework/SectionBaseFrm.h"

class QAction;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TStaff;
class TStaffDataSource;
class TStaffList;

// The staff administration (form name "AdminSectionForm"): the departments as a tree
// under the hotel's name, each with its live staff count, and the staff of the
// selected department (all staff under the root) in a grid with the selected member's
// note. Departments are added, renamed and deleted from the tree's menu; staff are
// added, changed, deleted and have their password reset from the buttons.
class TAdminSectionForm : public TSectionBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TAdminSectionForm)

 public:
  // Roles of a department node's hidden values: the department's name, its staff count
  // as text and its ID (all empty for the root).
  static constexpr int kNameRole = Qt::UserRole + 10;
  static constexpr int kCountRole = Qt::UserRole + 11;
  static constexpr int kIDRole = Qt::UserRole + 12;
  // Menu pop-ups open this far right of the mouse.
  static constexpr int kMenuOffset = 5;

  explicit TAdminSectionForm(QWidget* parent = nullptr);
  ~TAdminSectionForm() override;

  void Initialize() override;
  void ApplyCaptions() override;
  void RefreshSection() override { Search(); }

  // Lists the staff of the selected department (selecting the root when nothing is
  // selected), focuses the first row and re-evaluates the enable rules and the note.
  void Search();
  // Rebuilds the department tree from the cached departments and staff, keeping the
  // selected department selected when it is still there.
  void BuildTree();
  // The member of the selected grid row, or nullptr.
  TStaff* SelectedStaff() const;
  // What a right click at pos (tree viewport coordinates) does before the menu opens:
  // selects the node there and readies the menu for it (the root offers adding only,
  // a department editing and deleting). Returns the menu, not yet shown.
  QMenu* PrepareTreeMenu(const QPoint& pos);

 private:
  void UpdateActions();
  void UpdateTreeActions();
  void FitNameColumn();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ShowDescription();
  void FocusStaff(const QString& id);
  QTreeWidgetItem* SelectedNode() const;
  bool IsDepartmentNode(const QTreeWidgetItem* node) const;
  void TreeContextMenu(const QPoint& pos);

  void DepartmentAddExecute();
  void DepartmentEditExecute();
  void DepartmentDeleteExecute();
  void StaffAddExecute();
  void StaffEditExecute();
  void StaffDeleteExecute();
  void ResetPasswordExecute();
  void DescriptionEditExecute();

  std::unique_ptr<TStaffList> FList;
  TStaffDataSource* FDataSource = nullptr;

  QAction* DepartmentAddAction;
  QAction* DepartmentEditAction;
  QAction* DepartmentDeleteAction;
  QAction* StaffAddAction;
  QAction* StaffEditAction;
  QAction* StaffDeleteAction;
  QAction* ResetPasswordAction;
  QAction* DescriptionEditAction;
  QMenu* FTreeMenu;
  QGroupBox* grpGroups;
  QTreeWidget* tvDepartment;
  QTabWidget* pgcData;
  QWidget* DataPage;
  QTableView* grdData;
  QTabWidget* pgcDescription;
  QWidget* DescriptionTab;
  QPlainTextEdit* memDescription;
};
