/*
 * Builds an OK/Cancel question dialog on TMessageDialogForm, plus two entry points that differ
 * only in which button is the default. Both hand the question to the installed message hook
 * instead when one is set, and fall back to the active window as parent when none is given.
 */
#include "ui/framework/ConfirmDialogFrm.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

TConfirmDialogForm::TConfirmDialogForm(const QString& message, QWidget* parent, bool cancelIsDefault)
    : TMessageDialogForm(QStringLiteral("ConfirmDialogForm"), message, QStyle::SP_MessageBoxQuestion,
                         parent) {
  // OK is the default unless cancelIsDefault, so exactly one of the two buttons is default.
  QPushButton* ok = AddButton(QStringLiteral("btnOK"), GetCaption(QStringLiteral("btnOK"), QStringLiteral("&OK")), true, !cancelIsDefault);
  QPushButton* cancel = AddButton(QStringLiteral("btnCancel"), GetCaption(QStringLiteral("btnCancel"), QStringLiteral("&Cancel")), false,
                                        cancelIsDefault);
  // Esc and the window's close button reject the dialog, so only OK gives true.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool ConfirmDialog(const QString& message, QWidget* parent) {
  // A set hook answers in place of any dialog; both functions pass it true as the first argument.
  if (const TMessageHook& hook = MessageHook()) return hook(true, message);
  TConfirmDialogForm dialog(message, parent ? parent : QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

bool ConfirmDiscard(const QString& message, QWidget* parent) {
  if (const TMessageHook& hook = MessageHook()) return hook(true, message);
  TConfirmDialogForm dialog(message, parent ? parent : QApplication::activeWindow(), true);
  return dialog.exec() == QDialog::Accepted;
}
