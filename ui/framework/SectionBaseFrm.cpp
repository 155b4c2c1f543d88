/*
 * Common base of the section screens: it looks up captions under the form name, asks the frame
 * manager for rights and reports failed reads. The form name is the object name, so renaming the
 * object changes both the caption lookup and the rights lookup.
 */
#include "ui/framework/SectionBaseFrm.h"

#include <QAction>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "ui/framework/InfoDialogFrm.h"

TSectionBaseForm::TSectionBaseForm(const QString& formName, QWidget* parent) : QWidget(parent) {
  setObjectName(formName);
  // Sections are hosted in the working area, never as windows of their own.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

TSectionBaseForm::~TSectionBaseForm() = default;

QString TSectionBaseForm::GetCaption(const QString& ident, const QString& def) const {
  return Caption(FormName(), ident, def);
}

QString TSectionBaseForm::GetControlCaption(const QObject* component, const QString& def) const {
  // A null component gets the default caption.
  return component ? Caption(FormName(), component->objectName(), def) : def;
}

QString TSectionBaseForm::GetActionCaption(const QAction* action, const QString& def) const {
  return GetControlCaption(action, def);
}

bool TSectionBaseForm::HasRight(const QString& actionName) const {
  // With no frame manager, every right is refused.
  return FrameManager && FrameManager->HasRight(FormName(), actionName);
}

void TSectionBaseForm::SayIfReadFailed(const TResult& read) const {
  // A successful read says nothing; a failed one shows the caption text joined with read.Why().
  if (read) return;
  ShowInfo(WithCause(Caption(QStringLiteral("Failure"), QStringLiteral("ListNotRead"),
                             QStringLiteral("The data could not be read from the database, so what is shown may be "
                                            "empty or incomplete. Search again.")),
                     read.Why()),
           const_cast<TSectionBaseForm*>(this));
}
