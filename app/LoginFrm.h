#pragma once
#include "ui/framework/DialogBaseFrm.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog (form name "LoginForm"). Accepted after a successful login; the
// third failure tells the application to end and closes the dialog.
class TLoginForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TLoginForm)

 public:
  explicit TLoginForm(QWidget* parent = nullptr);

  int FailedAttempts() const { return FFailedAttempts; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyCaptions();
  void UpdateLoginButton();
  void FieldChanged();
  void LoginClick();
  void Terminate();

  QLabel* lblUserName;
  QLineEdit* edtUserName;
  QLabel* lblPassword;
  QLineEdit* edtPassword;
  QLabel* lblInfo;
  QPushButton* btnOK;
  int FFailedAttempts = 0;
  // Whether the administrator still has the empty password, which the information
  // line then tells (and only then).
  bool FDefaultLoginOpen = false;
};
