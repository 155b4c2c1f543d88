/*
 * Builds the login dialog: a banner, user name and password fields, an information line with an
 * icon, and a login button that is enabled only while a user name is typed. The last user name is
 * filled in from the settings file. Each login click asks FrameManager. A success may first
 * require choosing a password, then stores the name and accepts the dialog. Failures are counted,
 * and the third one ends the program, as does an exception thrown during the login.
 */
#include "app/BannerUtils.h"
#include "app/LoginFrm.h"

#include <QStyle>

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "data/ConfigUtils.h"
#include "ui/admin/PasswordEditFrm.h"
#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"

namespace {

// Failures allowed before Terminate is called; FieldChanged shows how many are left.
constexpr int kMaxAttempts = 3;

}  // namespace

TLoginForm::TLoginForm(QWidget* parent) : TDialogBaseForm(QStringLiteral("LoginForm"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 12);
  layout->setSpacing(10);

  auto* banner = new QLabel(this);
  banner->setObjectName(QStringLiteral("imgBanner"));
  // The empty-text banner only gives the label its fixed size; ApplyCaptions draws the banner
  // actually shown.
  banner->setFixedSize(DrawBanner(QString(), QString()).size());
  layout->addWidget(banner);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlLogin"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(24, 0, 24, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  lblUserName = new QLabel(panel);
  lblUserName->setObjectName(QStringLiteral("lblUserName"));
  edtUserName = new QLineEdit(panel);
  edtUserName->setObjectName(QStringLiteral("edtUserName"));
  // The buddy lets the label's mnemonic move focus to its field.
  lblUserName->setBuddy(edtUserName);
  lblPassword = new QLabel(panel);
  lblPassword->setObjectName(QStringLiteral("lblPassword"));
  edtPassword = new QLineEdit(panel);
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  SetPasswordEcho(edtPassword);
  lblPassword->setBuddy(edtPassword);
  grid->addWidget(lblUserName, 0, 0);
  grid->addWidget(edtUserName, 0, 1);
  grid->addWidget(lblPassword, 1, 0);
  grid->addWidget(edtPassword, 1, 1);

  auto* infoRow = new QHBoxLayout;
  infoRow->setSpacing(6);
  auto* infoIcon = new QLabel(panel);
  infoIcon->setObjectName(QStringLiteral("imgInfo"));
  infoIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
  infoIcon->setAlignment(Qt::AlignTop);
  lblInfo = new QLabel(panel);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setWordWrap(true);
  infoRow->addWidget(infoIcon);
  infoRow->addWidget(lblInfo, 1);
  // The info row spans both grid columns, under the two fields.
  grid->addLayout(infoRow, 2, 0, 1, 2);
  layout->addWidget(panel);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(24, 0, 24, 0);
  buttons->addStretch(1);
  btnOK = new QPushButton(this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnOK->setMinimumWidth(88);
  buttons->addWidget(btnOK);
  layout->addLayout(buttons);

  auto* exitAction = new QAction(this);
  exitAction->setObjectName(QStringLiteral("ExitAction"));
  // Escape rejects the dialog with no user logged in.
  exitAction->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(exitAction);
  connect(exitAction, &QAction::triggered, this, &QDialog::reject);

  SetDefaultFont(this);
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  // Without a FrameManager the default-login hint stays off.
  FDefaultLoginOpen = FrameManager && FrameManager->DefaultLoginOpen();
  // At first the icon shows only together with that hint; a failed login shows it later.
  infoIcon->setVisible(FDefaultLoginOpen);
  ApplyCaptions();
  LimitTextLength(panel);
  // Filled before the textChanged connections exist, so UpdateLoginButton is called by hand next.
  edtUserName->setText(ReadLastUserName());
  UpdateLoginButton();

  // The user name field drives both the button state and the retry message.
  connect(edtUserName, &QLineEdit::textChanged, this, [this] {
    UpdateLoginButton();
    FieldChanged();
  });
  connect(edtPassword, &QLineEdit::textChanged, this, &TLoginForm::FieldChanged);
  connect(btnOK, &QPushButton::clicked, this, &TLoginForm::LoginClick);

  // Room for two lines of information from the start: the longer messages (the
  // Spanish ones, a wait after failed logins) take two, and the dialog is not resized.
  lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblInfo->setMinimumHeight(2 * lblInfo->fontMetrics().lineSpacing());
  // The dialog is exactly as wide as the banner.
  setFixedWidth(banner->width());
  FixSizeAndCentre();
}

void TLoginForm::ApplyCaptions() {
  // Finds the banner by its object name; the constructor creates it before this runs.
  findChild<QLabel*>(QStringLiteral("imgBanner"))
      ->setPixmap(DrawBanner(GetCaption(QStringLiteral("BannerTitle"), QStringLiteral("Corvane Hotel")),
                             GetCaption(QStringLiteral("BannerSubtitle"), QStringLiteral("Front desk sign-in"))));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("L&ogin")));
  lblUserName->setText(GetControlCaption(lblUserName, QStringLiteral("&User")));
  lblPassword->setText(GetControlCaption(lblPassword, QStringLiteral("&Password")));
  // The hint shows only while the default login is open; otherwise the line is empty.
  lblInfo->setText(FDefaultLoginOpen ? GetControlCaption(lblInfo, QStringLiteral("The default user is Admin, its password is empty"))
                                     : QString());
}

void TLoginForm::showEvent(QShowEvent* event) {
  TDialogBaseForm::showEvent(event);
  // With a remembered user name the cursor starts in the password field; otherwise focus is left
  // where the dialog puts it.
  if (!edtUserName->text().isEmpty()) edtPassword->setFocus();
}

void TLoginForm::UpdateLoginButton() { btnOK->setEnabled(!edtUserName->text().isEmpty()); }

void TLoginForm::FieldChanged() {
  // Before any failure, the line keeps the default-login hint or stays empty.
  if (FFailedAttempts == 0) return;
  // Example: after one failure this reads "You have 2 times...", from 3 - 1. Every %d in the
  // caption is replaced as plain text.
  lblInfo->setText(GetCaption(QStringLiteral("Retry"), QStringLiteral("You have %d times to try to login this application."))
                       .replace(QStringLiteral("%d"), QString::number(kMaxAttempts - FFailedAttempts)));
}

void TLoginForm::LoginClick() {
  btnOK->setFocus();
  try {
    const QString userName = edtUserName->text();
    // A non-empty result from Login means success; an empty one counts as a failed attempt.
    if (!FrameManager->Login(userName, edtPassword->text()).isEmpty()) {
      // A new member (or one whose password was reset) chooses a password first; without
      // one the login does not stand.
      if (FrameManager->MustSetPassword() && !TPasswordEditForm::ExecuteFirst(edtPassword->text(), this)) {
        // Logging out leaves no user logged in. The dialog stays open for another try, and the
        // failure count is not raised.
        FrameManager->Logout();
        edtPassword->clear();
        edtPassword->setFocus();
        return;
      }
      // The login stands; only the name offered next time is lost, and the user hears why.
      QString reason;
      if (!WriteLastUserName(userName, &reason))
        ShowInfo(WithCause(GetCaption(QStringLiteral("UserNameNotSaved"),
                                      QStringLiteral("The user name could not be kept for the next login.")),
                           reason),
                 this);
      accept();
      return;
    }
    // Counted per dialog, whatever user names are typed.
    ++FFailedAttempts;
    // A positive wait means FrameManager is holding this user back; its message replaces the
    // generic error.
    const int wait = FrameManager->LoginWaitSeconds();
    lblInfo->setText(wait > 0 ? GetCaption(QStringLiteral("LoginWait"),
                                           QStringLiteral("Too many failed logins for this user: try again in %1 s."))
                                    .arg(wait)
                              : GetCaption(QStringLiteral("UserPasswordError"), QStringLiteral("User or Password Error")));
    // The icon is shown now, even when the missing default-login hint kept it hidden.
    findChild<QLabel*>(QStringLiteral("imgInfo"))->setVisible(true);
    // Focus goes back to the user name, since either field may be wrong.
    edtUserName->setFocus();
    // On the third failure the dialog closes at once, after the message has been set.
    if (FFailedAttempts >= kMaxAttempts) Terminate();
  } catch (const std::exception& error) {
    ShowInfo(QString::fromLocal8Bit(error.what()), this);
    Terminate();
  }
}

void TLoginForm::Terminate() {
  // Before the main loop runs, quit() does nothing: closing the dialog without a
  // logged-in user is what ends the program then.
  QCoreApplication::quit();
  reject();
}
