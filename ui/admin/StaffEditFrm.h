#pragma once
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLookupList;
class TStaff;

// The staff dialog (form name "StaffEditForm"): adds a staff member (no ID) or changes
// one. A new member starts with the preselected role, login not allowed, and the
// empty password (given when the member is first stored). The administrator's
// department, role and login permission cannot be changed. OK needs a name and a
// department, refuses a name another live member holds, and stores the member through
// SaveStaff; when that fails the dialog says so, stays open with what was typed, and
// the record is as it was. Cancel leaves the record untouched.
class TStaffEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TStaffEditForm)

 public:
  // staff must outlive the dialog.
  explicit TStaffEditForm(TStaff& staff, QWidget* parent = nullptr);
  ~TStaffEditForm() override;

  // Runs the dialog modally; true when the member was stored.
  static bool Execute(TStaff& staff, QWidget* parent);

 private:
  void ApplyCaptions();
  void FillLists();
  void UpdateOKButton();
  void OccupationClick();
  void OKClick();
  bool IsAdministrator() const;

  TStaff& FStaff;
  std::unique_ptr<TLookupList> FOccupations;

  QWidget* pnlFields;
  QLabel* lblName;
  QLineEdit* edtName;
  QLabel* lblCode;
  QLineEdit* edtCode;
  QLabel* lblDepartment;
  QComboBox* cbbDepartment;
  QLabel* lblOccupation;
  QComboBox* cbbOccupation;
  QPushButton* btnOccupation;
  QLabel* lblPhone1;
  QLineEdit* edtPhone1;
  QLabel* lblPhone2;
  QLineEdit* edtPhone2;
  QLabel* lblEmail;
  QLineEdit* edtEmail;
  QLabel* lblRole;
  QComboBox* cbbRole;
  QCheckBox* edtStatus;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
