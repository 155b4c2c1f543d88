#pragma once
#include <QString>
#include <functional>

#include "ui/framework/DialogBaseFrm.h"

class QLabel;
class QPrinter;
class QPushButton;

// Tells the user that an invoice or receipt was written and offers to open the file or
// its folder. Its texts are fixed English. Object name "PDFConfirmForm".
class TPDFConfirmForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TPDFConfirmForm)

 public:
  // Draws the document on a printer's pages; false when it could not be drawn.
  using TPagePrinter = std::function<bool(QPrinter* printer)>;

  // documentName ("invoice", "receipt") goes into the message; returns when closed.
  // With print given the dialog also offers Print, through the print preview.
  static void Execute(const QString& documentName, const QString& fileName, QWidget* parent,
                      TPagePrinter print = {});

  TPDFConfirmForm(const QString& documentName, const QString& fileName, QWidget* parent = nullptr,
                  TPagePrinter print = {});

  // What the dialog asks of the desktop: open the file with its default program, show
  // it in the file manager, or open a web address in the browser.
  enum class TShellRequest { OpenFile, ShowInFolder, OpenAddress };
  // Replaces the desktop calls while set (tests); an empty hook restores them. The
  // answer tells whether the desktop could do it.
  using TShellHook = std::function<bool(TShellRequest request, const QString& target)>;
  static void SetShellHook(TShellHook hook);

  // The printing shared by every screen that prints a document, on A4 from the
  // paper's corner under docName. Print: the print dialog ("PrintDialog"), then the
  // pages; Preview: the print preview ("PrintPreviewDialog"), whose Print goes on to
  // the print dialog. Both answer false only when print could not draw the document
  // (a cancelled dialog is no failure); the caller says so.
  static bool Print(const TPagePrinter& print, const QString& docName, QWidget* parent);
  static bool Preview(const TPagePrinter& print, const QString& docName, QWidget* parent);

 private:
  void OnOpenFile();
  void OnOpenFolder();
  void OnLink(const QString& address);
  void OnPrint();
  static bool Shell(TShellRequest request, const QString& target);

  QString FFileName;
  TPagePrinter FPrint;
  QLabel* FMessage = nullptr;
  QLabel* FLink = nullptr;
  QPushButton* FOpenFile = nullptr;
  QPushButton* FOpenFolder = nullptr;
  QPushButton* FPrintButton = nullptr;
  QPushButton* FClose = nullptr;
};
