#pragma once
#include "ui/framework/DialogBaseFrm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TLookup;

// The dialog for one lookup entry (form name "TypeEditForm"). On OK it refuses a name
// another live entry of the type holds, else stores the entry with SaveLookup and
// closes; a new entry then carries its ID. Cancel leaves the entry as it was.
class TTypeEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TTypeEditForm)

 public:
  // typeName names the type in the title and in the message; entry must outlive the
  // dialog.
  TTypeEditForm(TLookup& entry, const QString& typeName, QWidget* parent = nullptr);

  // Runs the dialog modally; true when the entry was stored.
  static bool Execute(TLookup& entry, const QString& typeName, QWidget* parent);

 private:
  void ApplyCaptions();
  void UpdateOKButton();
  void OKClick();

  TLookup& FEntry;
  QString FTypeName;
  QLabel* lblName;
  QLineEdit* edtName;
  QLabel* lblCode;
  QLineEdit* edtCode;
  QLabel* lblDescription;
  QPlainTextEdit* memDescription;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
