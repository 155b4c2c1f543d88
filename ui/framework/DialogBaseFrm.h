#pragma once
#include <QDialog>

class QAction;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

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
  // The usual body of an edit dialog: its vertical layout (into *layout) and the
  // field panel "pnlFields" (into *panel) with the grid returned: labels in column 0,
  // fields in column 1 taking the spare width. The caller adds the panel to the layout
  // once its fields are in place.
  QGridLayout* CreateFieldPanel(QVBoxLayout** layout, QWidget** panel);
  // A label named name in column 0 of the grid's row, buddy to field.
  static QLabel* AddFieldLabel(QGridLayout* grid, const char* name, QWidget* field, int row);
  // The dialog's closing row: "btnOK" (the default button) and "btnCancel", right
  // aligned, appended to layout. Captions are set with the other captions.
  void AddOKCancelButtons(QBoxLayout* layout, QPushButton** ok, QPushButton** cancel);
  // The same row with buttons that run okAction and cancelAction (their captions and
  // enable state follow the actions).
  void AddOKCancelButtons(QBoxLayout* layout, QPushButton** ok, QPushButton** cancel, QAction* okAction,
                          QAction* cancelAction);
  // Fixes the size to the layout's size hint and centres over the parent window; a
  // resizable dialog gets its last size instead (within the screen), and its layout's
  // minimum as the least.
  void FixSizeAndCentre();
  // For a dialog that holds a list: the user may resize it, and it opens next time in
  // the size it was closed in. Call before it is shown.
  void SetResizable();
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The width the window title needs to show whole.
  QSize TitleSize() const;
  bool FCentred = false;
  bool FResizable = false;
};

// The default font of every screen, applied to its own font when created.
void SetDefaultFont(QWidget* widget);
