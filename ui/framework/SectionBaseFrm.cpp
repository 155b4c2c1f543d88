#include "ui/framework/SectionBaseFrm.h"

#include <QAction>

#include "data/FrameManagerClasses.h"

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
  return component ? Caption(FormName(), component->objectName(), def) : def;
}

QString TSectionBaseForm::GetActionCaption(const QAction* action, const QString& def) const {
  return GetControlCaption(action, def);
}

bool TSectionBaseForm::HasRight(const QString& actionName) const {
  return FrameManager && FrameManager->HasRight(FormName(), actionName);
}
