#pragma once
#include "ui/framework/DialogBaseFrm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The note dialog every section uses to edit the free-text note of a record (form name
// "DescriptionEditForm"). It stores nothing: the opener reads the text on OK and
// stores it itself.
class TDescriptionEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TDescriptionEditForm)

 public:
  explicit TDescriptionEditForm(const QString& text, QWidget* parent = nullptr);

  QString Text() const;

  // Runs the dialog modally on *text. On OK writes the edited text into *text and
  // returns true; on Cancel leaves *text as it was and returns false.
  static bool Execute(QString* text, QWidget* parent);

 private:
  void ApplyCaptions();

  QLabel* lblDescription;
  QPlainTextEdit* memDescription;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
