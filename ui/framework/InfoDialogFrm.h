#pragma once
#include <QString>
#include <functional>

#include "ui/framework/DialogBaseFrm.h"

class QLabel;
class QPushButton;
class QStyle;

// The information dialog: application title, bold word-wrapped message beside an
// icon, one "&Close" button. Returns when it is closed.
void ShowInfo(const QString& message, QWidget* parent = nullptr);

// Replaces both message dialogs while set: ShowInfo calls hook(false, message) and
// ConfirmDialog returns hook(true, message), and no window is shown. Tests set it to
// answer questions and to collect messages; an empty hook restores the dialogs.
using TMessageHook = std::function<bool(bool confirm, const QString& message)>;
void SetMessageHook(TMessageHook hook);
// The hook currently set (empty when none).
const TMessageHook& MessageHook();

// Common layout of the two message dialogs: icon, message, a centred row of buttons.
class TMessageDialogForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TMessageDialogForm)

 public:
  QString Message() const;

 protected:
  // standardIcon is a QStyle::StandardPixmap.
  TMessageDialogForm(const QString& formName, const QString& message, int standardIcon,
                     QWidget* parent);
  // Adds a bold or plain button to the button row; the first default button gets Enter.
  QPushButton* AddButton(const QString& objectName, const QString& caption, bool bold,
                         bool isDefault);

 private:
  QLabel* FIcon = nullptr;
  QLabel* FMessage = nullptr;
  QWidget* FButtons = nullptr;
};

// Object name "InfoDialogForm"; its button is btnClose.
class TInfoDialogForm : public TMessageDialogForm {
  Q_OBJECT
  Q_DISABLE_COPY(TInfoDialogForm)

 public:
  explicit TInfoDialogForm(const QString& message, QWidget* parent = nullptr);
};
