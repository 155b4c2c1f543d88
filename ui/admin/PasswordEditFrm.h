#pragma once
#include "ui/framework/DialogBaseFrm.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The change-my-password dialog (form name "PasswordEditForm"). Closes on success
// and after the third wrong old password.
class TPasswordEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TPasswordEditForm)

 public:
  explicit TPasswordEditForm(QWidget* parent = nullptr);

  // Runs the dialog; true when the password was changed.
  static bool Execute(QWidget* parent);
  // At the first login of a member whose password is still the one given to him: he
  // chooses one (not empty), the old one being what he just typed. True when stored.
  static bool ExecuteFirst(const QString& oldPassword, QWidget* parent);

  int FailedAttempts() const { return FFailedAttempts; }

 private:
  void ApplyCaptions();
  void OKClick();

  QLabel* lblOldPassword;
  QLineEdit* edtOldPassword;
  QLabel* lblPassword;
  QLineEdit* edtPassword;
  QLabel* lblConfirm;
  QLineEdit* edtConfirm;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  int FFailedAttempts = 0;
  bool FFirst = false;
};
