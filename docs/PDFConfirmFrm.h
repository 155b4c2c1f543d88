#pragma once
#include <QString>
#include <functional>

#include "ui/framework/DialogBaseFrm.h"

class QLabel;
class QPushButton;

// Tells the user that an invoice or receipt was written and offers to open the file or
// its folder. Its texts are fixed English. Object name "PDFConfirmForm".
class TPDFConfirmForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TPDFConfirmForm)

 public:
  // documentName ("invoice", "receipt") goes into the message; returns when closed.
  static void Execute(const QString& documentName, const QString& fileName, QWidget* parent);

  TPDFConfirmForm(const QString& documentName, const QString& fileName, QWidget* parent = nullptr);

  // What the dialog asks of the desktop: open the file with its default program, show
  // it in the file manager, or open a web address in the browser.
  enum class TShellRequest { OpenFile, ShowInFolder, OpenAddress };
  // Replaces the desktop calls while set (tests); an empty hook restores them.
  using TShellHook = std::function<void(TShellRequest request, const QString& target)>;
  static void SetShellHook(TShellHook hook);

 private:
  void OnOpenFile();
  void OnOpenFolder();
  void OnLink(const QString& address);
  static void Shell(TShellRequest request, const QString& target);

  QString FFileName;
  QLabel* FMessage = nullptr;
  QLabel* FLink = nullptr;
  QPushButton* FOpenFile = nullptr;
  QPushButton* FOpenFolder = nullptr;
  QPushButton* FClose = nullptr;
};
