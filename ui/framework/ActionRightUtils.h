#pragma once
#include <QString>

class QWidget;

// Rights are asked where an action runs, not only where its button is shown: a right
// taken away at another desk stops the next click, key or menu choice, and the next OK
// of a dialog the action had opened.

// True when the logged-in user holds formName.actionName now; otherwise tells the user
// which right is missing ("RightMissing") and answers false.
bool RightStillHeld(const QString& formName, const QString& actionName, QWidget* parent);

// While alive, the action being run: a dialog it opens asks ActingRightHeld on OK.
// Scopes nest; the innermost counts.
class TActingRight {
 public:
  TActingRight(const QString& formName, const QString& actionName);
  ~TActingRight();
  TActingRight(const TActingRight&) = delete;
  TActingRight& operator=(const TActingRight&) = delete;

 private:
  QString FPreviousForm;
  QString FPreviousAction;
};

// RightStillHeld for the action being run; true when no action is being run.
bool ActingRightHeld(QWidget* parent);
