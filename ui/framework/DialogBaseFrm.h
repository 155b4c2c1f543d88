#pragma once
#include <QDialog>

class QBoxLayout;
class QPushButton;

// A fixed-size modal dialog centred over the main window, created for one use and
// freed by its opener. Its object name is its form name ("PasswordEditForm").
class TDialogBaseForm : public QDialog {
  Q_OBJECT
  Q_DISABLE_COPY(TDialogBaseForm)

 public:
  TDialogBaseForm(const QString& formName, QWidget* parent = nullptr);

  QString FormName() const { return objectName(); }

 protected:
  QString GetCaption(const QString& ident, const QString& def) const;
  QString GetControlCaption(const QObject* component, const QString& def) const;
  // The dialog's closing row: "btnOK" (the default button) and "btnCancel", right
  // aligned, appended to layout. Captions are set with the other captions.
  void AddOKCancelButtons(QBoxLayout* layout, QPushButton** ok, QPushButton** cancel);
  // Fixes the size to the layout's size hint and centres over the parent window.
  void FixSizeAndCentre();
  void showEvent(QShowEvent* event) override;

 private:
  bool FCentred = false;
};

// The default font of every screen, applied to its own font when created.
void SetDefaultFont(QWidget* widget);
