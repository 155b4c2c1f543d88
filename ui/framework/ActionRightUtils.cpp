/*
 * Checks a form action's right through FrameManager and tells the user when it is gone; the right
 * of the action being run lives in two file-level strings that each TActingRight sets on
 * construction and restores on destruction, so nested scopes unwind innermost first.
 */
#include "ui/framework/ActionRightUtils.h"

#include "data/FrameManagerClasses.h"
#include "ui/framework/InfoDialogFrm.h"

namespace {
QString ActingForm;
QString ActingAction;
}  // namespace

bool RightStillHeld(const QString& formName, const QString& actionName, QWidget* parent) {
  // With no frame manager nothing is allowed and no message is shown.
  if (!FrameManager) return false;
  if (FrameManager->HasRight(formName, actionName)) return true;
  ShowInfo(Caption(QStringLiteral("Common"), QStringLiteral("RightMissing"),
                   QStringLiteral("You do not hold the right \"%1\" (any more); nothing was done."))
               .arg(FrameManager->RightName(formName, actionName)),
           parent);
  return false;
}

TActingRight::TActingRight(const QString& formName, const QString& actionName)
    : FPreviousForm(ActingForm), FPreviousAction(ActingAction) {
  ActingForm = formName;
  ActingAction = actionName;
}

TActingRight::~TActingRight() {
  ActingForm = FPreviousForm;
  ActingAction = FPreviousAction;
}

bool ActingRightHeld(QWidget* parent) {
  // An empty form means no TActingRight is alive, so nothing is checked.
  if (ActingForm.isEmpty()) return true;
  return RightStillHeld(ActingForm, ActingAction, parent);
}
