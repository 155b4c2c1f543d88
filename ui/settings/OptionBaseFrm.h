#pragma once
#include <QWidget>

// One page of the settings dialog. Its object name is its component name
// ("CommonOptionFrame"), under which its captions are looked up. A page loads its
// fields once, when it is made (LoadOptions, called by the page's constructor).
// No Q_OBJECT: the base adds no signals or properties, and each page declares its own.
class TOptionBaseFrame : public QWidget {
  Q_DISABLE_COPY(TOptionBaseFrame)

 public:
  TOptionBaseFrame(const QString& componentName, QWidget* parent) : QWidget(parent) {
    setObjectName(componentName);
  }

  virtual void LoadOptions() = 0;
  virtual void FocusFirstField() = 0;
  // Stores the page's settings and writes their section. False when the section could
  // not be written: the settings cache then holds the stored values again, so the
  // page still has its changes and a second try writes them.
  virtual bool SaveOptions() = 0;
  virtual bool HasChanges() const = 0;
  // The page's title in the dialog's page list.
  virtual QString PageCaption() const = 0;
};
