#pragma once
#include <QWidget>
#include "model/OperationResult.h"

class QAction;

// A list screen hosted in the main window's working area, one shown at a time.
// A section's object name is its form name ("GuestSectionForm"): the caption section
// and the rights prefix. Subclasses build their controls in the constructor, then
// call Initialize() at its end.
class TSectionBaseForm : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY(TSectionBaseForm)

 public:
  TSectionBaseForm(const QString& formName, QWidget* parent = nullptr);
  ~TSectionBaseForm() override;

  QString FormName() const { return objectName(); }

  virtual void Initialize() {}
  virtual void ApplyCaptions() {}
  virtual void RefreshSection() {}
  virtual void SectionShown() {}
  virtual void SectionHidden() {}
  virtual void LanguageChanged() { ApplyCaptions(); }

 protected:
  // GetCaption(form name, component name, default).
  QString GetCaption(const QString& ident, const QString& def) const;
  QString GetControlCaption(const QObject* component, const QString& def) const;
  QString GetActionCaption(const QAction* action, const QString& def) const;
  // HasRight(form name, action name).
  bool HasRight(const QString& actionName) const;
  // After a search: tells the clerk when its read failed, with the cause, so that a list
  // left empty or short by a failure is not taken for the answer to the filters.
  void SayIfReadFailed(const TResult& read) const;
};
