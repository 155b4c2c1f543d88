#pragma once
#include "ui/framework/DialogBaseFrm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDepartment;

// The department dialog (form name "DepartmentEditForm"): adds a department (no ID) or
// renames one. OK refuses a name another live department holds; otherwise it stores
// the name without surrounding blanks through SaveDepartment and closes, a new
// department then carrying its ID. When it cannot be stored the dialog says so, stays
// open with what was typed, and the department is as it was. The caller reloads the
// department cache after OK.
class TDepartmentEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TDepartmentEditForm)

 public:
  // department must outlive the dialog.
  explicit TDepartmentEditForm(TDepartment& department, QWidget* parent = nullptr);

  // Runs the dialog modally; true when the department was stored.
  static bool Execute(TDepartment& department, QWidget* parent);

 private:
  void ApplyCaptions();
  void UpdateOKButton();
  void OKClick();

  TDepartment& FDepartment;
  QWidget* pnlFields;
  QLabel* lblName;
  QLineEdit* edtName;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
