#pragma once
#include <QString>
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TRightList;
class TRole;
class TSectionList;

// The role dialog (form name "RoleEditForm"): adds a role (no ID) or changes one, its
// rights shown as a tree of sections and their rights with check marks. OK refuses a
// name another live role holds; otherwise it stores the role with SaveRole and closes,
// a new role then carrying its ID. When the role cannot be stored the dialog stays open
// and the role is as it was. Cancel leaves the role untouched.
class TRoleEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TRoleEditForm)

 public:
  // Role under which a node keeps its section ID (section node) or right number text.
  static constexpr int kKeyRole = Qt::UserRole + 10;

  // role must outlive the dialog.
  explicit TRoleEditForm(TRole& role, QWidget* parent = nullptr);
  ~TRoleEditForm() override;

  // Runs the dialog modally; true when the role was stored.
  static bool Execute(TRole& role, QWidget* parent);

  // The ticked rights' numbers in tree order, joined by "|"; empty when none.
  QString CheckedRightStr() const;

 private:
  void ApplyCaptions();
  void BuildTree();
  void ShowRights(const QString& rightStr);
  void UpdateOKButton();
  void OKClick();

  TRole& FRole;
  std::unique_ptr<TRightList> FRights;
  std::unique_ptr<TSectionList> FSections;

  QWidget* pnlFields;
  QLabel* lblName;
  QLineEdit* edtName;
  QLabel* lblDescription;
  QPlainTextEdit* memDescription;
  QTreeWidget* tvRights;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
