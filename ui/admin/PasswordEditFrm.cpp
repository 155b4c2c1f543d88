/*
 * Runs the change-password dialog: old password, new password and confirmation, each echoed as a
 * password. Execute shows it for an ordinary change. ExecuteFirst fills in and hides the old
 * password and forbids an empty new one. OKClick checks the acting right, then that both new
 * entries match, then asks the frame manager to make the change. Success closes the dialog. A
 * failure to store keeps it open and is not counted. A wrong old password is counted until the
 * dialog gives up.
 */
#include "ui/admin/PasswordEditFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"

namespace {

// Worked: the first and second failures leave the dialog open; the third makes FFailedAttempts 3,
// which exceeds 2 and rejects.
constexpr int kMaxFailures = 2;  // the third failure closes the dialog

}  // namespace

TPasswordEditForm::TPasswordEditForm(QWidget* parent) : TDialogBaseForm(QStringLiteral("PasswordEditForm"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(12);

  auto* top = new QHBoxLayout;
  top->setSpacing(14);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("imgPassword"));
  picture->setPixmap(QPixmap(QStringLiteral(":/icons/password48.png")));
  picture->setAlignment(Qt::AlignTop);
  top->addWidget(picture);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlPassword"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  // Each row pairs a label with a password field; the buddy lets the label's & shortcut move focus
  // to the field.
  auto addRow = [&](int row, const char* labelName, const char* fieldName, QLabel*& label, QLineEdit*& field) {
    label = new QLabel(panel);
    label->setObjectName(QString::fromUtf8(labelName));
    field = new QLineEdit(panel);
    field->setObjectName(QString::fromUtf8(fieldName));
    SetPasswordEcho(field);
    field->setMinimumWidth(180);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
  };
  addRow(0, "lblOldPassword", "edtOldPassword", lblOldPassword, edtOldPassword);
  addRow(1, "lblPassword", "edtPassword", lblPassword, edtPassword);
  addRow(2, "lblConfirm", "edtConfirm", lblConfirm, edtConfirm);
  top->addWidget(panel, 1);
  layout->addLayout(top);

  AddOKCancelButtons(layout, &btnOK, &btnCancel);

  setTabOrder(edtOldPassword, edtPassword);
  setTabOrder(edtPassword, edtConfirm);
  setTabOrder(edtConfirm, btnOK);
  setTabOrder(btnOK, btnCancel);

  SetDefaultFont(this);
  ApplyCaptions();
  LimitTextLength(panel);
  connect(btnOK, &QPushButton::clicked, this, &TPasswordEditForm::OKClick);
  // Esc reaches QDialog::reject as well.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

bool TPasswordEditForm::Execute(QWidget* parent) {
  TPasswordEditForm form(parent);
  return form.exec() == QDialog::Accepted;
}

bool TPasswordEditForm::ExecuteFirst(const QString& oldPassword, QWidget* parent) {
  TPasswordEditForm form(parent);
  // Set before exec, so OKClick refuses an empty new password only in this mode.
  form.FFirst = true;
  form.edtOldPassword->setText(oldPassword);
  form.lblOldPassword->hide();
  form.edtOldPassword->hide();
  // Set after the constructor's ApplyCaptions, so this title replaces the ordinary change-password
  // title.
  form.setWindowTitle(form.GetCaption(QStringLiteral("FirstCaption"), QStringLiteral("Choose Your Password")));
  form.edtPassword->setFocus();
  return form.exec() == QDialog::Accepted;
}

void TPasswordEditForm::ApplyCaptions() {
  setWindowTitle(GetCaption(QStringLiteral("Caption"), QStringLiteral("Change Password")));
  lblOldPassword->setText(GetControlCaption(lblOldPassword, QStringLiteral("Old Pa&ssword")));
  lblPassword->setText(GetControlCaption(lblPassword, QStringLiteral("&New Password")));
  lblConfirm->setText(GetControlCaption(lblConfirm, QStringLiteral("Confir&m")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

void TPasswordEditForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  // Compared exactly, blanks included: "abc" and "abc " do not match, and no try is counted.
  if (edtPassword->text() != edtConfirm->text()) {
    ShowInfo(GetCaption(QStringLiteral("PasswordNotMatch"),
                        QStringLiteral("The password was not correctly confirmed. Please ensure that the password "
                                       "and confirmation match exactly.")),
             this);
    return;
  }
  if (FFirst && edtPassword->text().isEmpty()) {
    ShowInfo(GetCaption(QStringLiteral("PasswordEmpty"), QStringLiteral("Choose a password that is not empty.")), this);
    edtPassword->setFocus();
    return;
  }
  bool notSaved = false;
  // A non-empty result is taken as success. An empty one with notSaved still false is treated as a
  // wrong old password and counted below.
  if (!FrameManager->ChangePassword(edtOldPassword->text(), edtPassword->text(), &notSaved).isEmpty()) {
    ShowInfo(GetCaption(QStringLiteral("PasswordSuccess"), QStringLiteral("The password has been updated successfully.")),
             this);
    accept();
    return;
  }
  if (notSaved) {
    // Not the user's mistake: no try is counted and what was typed stays.
    ShowInfo(WithCause(GetCaption(QStringLiteral("PasswordNotSaved"),
                        QStringLiteral("The password could not be saved. It has not been changed, please try again.")), FrameManager->FailureCause()),
             this);
    return;
  }
  ++FFailedAttempts;
  // reject hides the dialog, so isVisible is false below and the message goes to the parent
  // instead. The message is still shown after the dialog has closed.
  if (FFailedAttempts > kMaxFailures) reject();
  // Guessed too often: the name waits, as at the login.
  const int wait = FrameManager->LoginWaitSeconds();
  // While the frame manager reports a wait above zero, the login's wait message with its seconds
  // replaces the wrong-password message.
  ShowInfo(wait > 0 ? Caption(QStringLiteral("LoginForm"), QStringLiteral("LoginWait"),
                              QStringLiteral("Too many failed logins for this user: try again in %1 s."))
                          .arg(wait)
                    : GetCaption(QStringLiteral("PasswordError"), QStringLiteral("The old password do not match.")),
           isVisible() ? this : parentWidget());
}
