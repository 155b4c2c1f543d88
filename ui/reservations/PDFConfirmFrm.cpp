/*
 * Shows a modal notice that a document was written to a PDF file, and lets the user open the file,
 * reveal it in its folder, follow a link to a free reader, or print through a preview when a
 * page-drawing function is passed in. Every request to the desktop goes through Shell. Shell first
 * consults a process-wide hook held by CurrentHook, and only when that is empty uses Qt desktop
 * services or a D-Bus call to the file manager. Print and Preview are static and work without the
 * dialog: both set up an A4, full-page, high-resolution printer and hand it to the caller's
 * drawing function.
 */
#include "ui/reservations/PDFConfirmFrm.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "data/FrameManagerClasses.h"
#include "ui/framework/InfoDialogFrm.h"

namespace {

// A free PDF reader for the desktops this program runs on.
const char* const kReaderAddress = "https://okular.kde.org/download/";
// The message label is fixed to this width and its minimum height is computed for it, so the
// wrapped text gets the height it needs and the dialog's width follows from it.
constexpr int kMessageWidth = 430;
// The file manager answers at once or not at all; the dialog must not hang on it.
constexpr int kFileManagerTimeout = 5000;

// A function-local static, so one hook is shared by every dialog in the process and lives until
// replaced; an empty std::function means no hook is set.
TPDFConfirmForm::TShellHook& CurrentHook() {
  static TPDFConfirmForm::TShellHook hook;
  return hook;
}

// Asks the desktop's file manager to show the file selected. False when there is no
// file manager to ask.
bool ShowItemInFileManager(const QString& fileName) {
  // Without a session bus address no D-Bus call can reach a file manager, so the caller falls back
  // at once instead of waiting out the timeout.
  if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return false;
  // The call is made through the dbus-send tool; when it is not found on the path, the folder
  // fallback is used.
  const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
  if (dbusSend.isEmpty()) return false;
  QProcess process;
  // ShowItems takes an array of file URLs and a startup id, and the bare "string:" argument passes
  // an empty id. --print-reply makes dbus-send wait for the answer, so its exit code tells whether
  // a file manager took the call.
  process.start(dbusSend, {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                           QStringLiteral("--dest=org.freedesktop.FileManager1"),
                           QStringLiteral("/org/freedesktop/FileManager1"),
                           QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                           QStringLiteral("array:string:") + QUrl::fromLocalFile(fileName).toString(),
                           QStringLiteral("string:")});
  // A call that hangs is killed and reaped, waiting up to one more second, so the QProcess is not
  // destroyed while still running; the request then counts as failed.
  if (!process.waitForFinished(kFileManagerTimeout)) {
    process.kill();
    process.waitForFinished(1000);
    return false;
  }
  // A crash or a non-zero exit, for example when no service owns the FileManager1 name, means the
  // item was not shown.
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

// Moving an empty function in restores the real desktop calls; a set hook stays in force across
// dialogs until it is replaced.
void TPDFConfirmForm::SetShellHook(TShellHook hook) { CurrentHook() = std::move(hook); }

bool TPDFConfirmForm::Shell(TShellRequest request, const QString& target) {
  // A set hook answers every request, so no desktop call is made while it is installed.
  if (const TShellHook& hook = CurrentHook()) return hook(request, target);
  switch (request) {
    case TShellRequest::OpenFile:
      // openUrl answers false when no program is registered for the file; OnOpenFile turns that
      // answer into a message.
      return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
    case TShellRequest::OpenAddress:
      return QDesktopServices::openUrl(QUrl(target));
    case TShellRequest::ShowInFolder:
      // Without a file manager that can select a file, its folder is opened instead.
      return ShowItemInFileManager(target) ||
             QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absolutePath()));
  }
  // Reached only for a value outside the enum.
  return false;
}

// Modal: the dialog lives on the stack and exec() returns only when it is closed. A print function
// that captures the caller's locals by reference is therefore used only while this call runs.
void TPDFConfirmForm::Execute(const QString& documentName, const QString& fileName, QWidget* parent,
                              TPagePrinter print) {
  TPDFConfirmForm dialog(documentName, fileName, parent, std::move(print));
  dialog.exec();
}

TPDFConfirmForm::TPDFConfirmForm(const QString& documentName, const QString& fileName, QWidget* parent,
                                 TPagePrinter print)
    : TDialogBaseForm(QStringLiteral("PDFConfirmForm"), parent), FFileName(fileName), FPrint(std::move(print)) {
  const QString form = QStringLiteral("PDFConfirmForm");
  setWindowTitle(Caption(form, QStringLiteral("Caption"), QStringLiteral("Invoice/Receipt")));

  FMessage = new QLabel(this);
  FMessage->setObjectName(QStringLiteral("lblMessage"));
  QFont bold = FMessage->font();
  bold.setBold(true);
  FMessage->setFont(bold);
  // Plain text, so a document name containing < or & is shown as written rather than read as
  // markup.
  FMessage->setTextFormat(Qt::PlainText);
  FMessage->setWordWrap(true);
  FMessage->setText(
      Caption(form, QStringLiteral("lblMessage"),
              QStringLiteral("Congratulations! The %1 has been generated successfully, if you want to read/print it "
                             "now, please click the [Open File] button to open it, or you can click the [Open Folder] "
                             "button to browse its folder. If there are no PDF readers on your computer, you can click "
                             "the following URL to get a Free PDF Reader: "))
          .arg(documentName));
  FMessage->setFixedWidth(kMessageWidth);
  // With the width fixed, heightForWidth gives the height the wrapped message needs, and making
  // that the minimum keeps the layout from squeezing the text.
  FMessage->setMinimumHeight(FMessage->heightForWidth(kMessageWidth));

  const QString address = QString::fromLatin1(kReaderAddress);
  FLink = new QLabel(this);
  FLink->setObjectName(QStringLiteral("lblLink"));
  FLink->setTextFormat(Qt::RichText);
  // The address is HTML-escaped because the label renders rich text; the inline color keeps the
  // link blue whatever the style sheet says.
  FLink->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%1</a>").arg(address.toHtmlEscaped()));
  FLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // External opening is off so the click goes through OnLink and Shell, where a set hook sees it
  // instead of the browser.
  FLink->setOpenExternalLinks(false);
  FLink->setCursor(Qt::PointingHandCursor);
  connect(FLink, &QLabel::linkActivated, this, &TPDFConfirmForm::OnLink);

  FOpenFile = new QPushButton(Caption(form, QStringLiteral("btnOpenFile"), QStringLiteral("&Open File")), this);
  FOpenFile->setObjectName(QStringLiteral("btnOpenFile"));
  // Open File is the default button, so Enter opens the file.
  FOpenFile->setDefault(true);
  FOpenFolder = new QPushButton(Caption(form, QStringLiteral("btnOpenFolder"), QStringLiteral("Open &Folder")), this);
  FOpenFolder->setObjectName(QStringLiteral("btnOpenFolder"));
  FPrintButton = new QPushButton(Caption(form, QStringLiteral("btnPrint"), QStringLiteral("&Print...")), this);
  FPrintButton->setObjectName(QStringLiteral("btnPrint"));
  // Print is shown only when a drawing function was given; OnPrint still checks FPrint before
  // using it.
  FPrintButton->setVisible(static_cast<bool>(FPrint));
  connect(FPrintButton, &QPushButton::clicked, this, &TPDFConfirmForm::OnPrint);
  FClose = new QPushButton(Caption(form, QStringLiteral("btnClose"), QStringLiteral("&Close")), this);
  FClose->setObjectName(QStringLiteral("btnClose"));
  connect(FOpenFile, &QPushButton::clicked, this, &TPDFConfirmForm::OnOpenFile);
  connect(FOpenFolder, &QPushButton::clicked, this, &TPDFConfirmForm::OnOpenFolder);
  // Esc rejects the dialog, which closes it as the Close button does.
  connect(FClose, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // The buttons sit right-aligned behind the stretch in this order; a hidden Print button takes no
  // space in the row.
  for (QPushButton* button : {FPrintButton, FOpenFile, FOpenFolder, FClose}) {
    button->setMinimumWidth(96);
    buttons->addWidget(button);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(10);
  layout->addWidget(FMessage);
  layout->addWidget(FLink);
  layout->addSpacing(6);
  layout->addLayout(buttons);
  FOpenFile->setFocus();
}

void TPDFConfirmForm::OnOpenFile() {
  // A successful open says nothing more. On failure the message names what is left to try, and
  // mentions Print only when that button is shown.
  if (Shell(TShellRequest::OpenFile, FFileName)) return;
  ShowInfo(FPrint ? QStringLiteral("No program on this computer opens PDF files, so the file was not opened. "
                                   "You can print the document with the [Print] button, or open its folder.")
                  : QStringLiteral("No program on this computer opens PDF files, so the file was not opened. "
                                   "You can open its folder with the [Open Folder] button."),
           this);
}

void TPDFConfirmForm::OnPrint() {
  if (!FPrint) return;
  // The document name is the file name without its last suffix, e.g. INVR12.pdf gives INVR12; a
  // false answer means the drawing failed, not that the user cancelled.
  if (!Preview(FPrint, QFileInfo(FFileName).completeBaseName(), this))
    ShowInfo(QStringLiteral("The document could not be drawn for printing."), this);
}

namespace {

void SetUpPrinter(QPrinter& printer, const QString& docName) {
  printer.setFullPage(true);  // the document places everything from the paper's corner
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(docName);
}

}  // namespace

bool TPDFConfirmForm::Print(const TPagePrinter& print, const QString& docName, QWidget* parent) {
  // HighResolution makes the drawing use the printer's own resolution rather than the screen's.
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer, docName);
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  // A cancelled print dialog is not a drawing failure, so it answers true and nothing is drawn.
  if (dialog.exec() != QDialog::Accepted) return true;
  return print(&printer);
}

bool TPDFConfirmForm::Preview(const TPagePrinter& print, const QString& docName, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer, docName);
  QPrintPreviewDialog preview(&printer, parent);
  preview.setObjectName(QStringLiteral("PrintPreviewDialog"));
  // Starts true, so a preview closed before any paint request counts as drawn.
  bool drawn = true;
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&print, &drawn](QPrinter* target) { drawn = print(target) && drawn; });
  preview.exec();
  return drawn;
}

// The answer is ignored because when no file manager can select the file, Shell has already fallen
// back to opening the folder, and there is nothing more to offer.
void TPDFConfirmForm::OnOpenFolder() { Shell(TShellRequest::ShowInFolder, FFileName); }

// The address is the href set in the constructor, opened through Shell so a test hook can
// intercept it.
void TPDFConfirmForm::OnLink(const QString& address) { Shell(TShellRequest::OpenAddress, address); }
