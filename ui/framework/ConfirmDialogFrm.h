#pragma once
#include <QString>

#include "ui/framework/InfoDialogFrm.h"

class QWidget;

// The confirmation dialog: "&OK" (default) and "&Cancel" (also Esc). True only when
// OK was pressed.
bool ConfirmDialog(const QString& message, QWidget* parent = nullptr);

// The question before typed work is dropped: "&OK" drops it; "&Cancel" keeps it and is
// the default, so that Enter pressed once too often loses nothing. True only when OK
// was pressed.
bool ConfirmDiscard(const QString& message, QWidget* parent = nullptr);

// Object name "ConfirmDialogForm"; its buttons are btnOK and btnCancel. Accepted only
// through btnOK.
class TConfirmDialogForm : public TMessageDialogForm {
  Q_OBJECT
  Q_DISABLE_COPY(TConfirmDialogForm)

 public:
  explicit TConfirmDialogForm(const QString& message, QWidget* parent = nullptr, bool cancelIsDefault = false);
};
