#pragma once
#include <QString>
#include <functional>

#include "documents/ExportUtils.h"
#include "ui/framework/DialogBaseFrm.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;

// What a grid shows, as an export table: its visible columns in screen order, every
// row with the texts the grid shows and their values, and its footer line.
TExportTable GridExportTable(const QTableView* grid, const QString& title, const QString& subtitle = QString());

// Asks for the file to write with a save dialog (filter "Description(*.ext)|*.ext",
// default suffix); empty when the user cancelled. Tests replace the dialog with a hook.
using TSaveFileHook = std::function<QString(const QString& filter, const QString& suffix)>;
void SetSaveFileHook(TSaveFileHook hook);

// Each asks for a file name and, unless the user cancels, writes the grid to it. True
// when it wrote the file; false when the user cancelled, and also when the file could
// not be written, which has then been reported.
bool ExportGridToExcelFile(QTableView* grid, const QString& title, const QString& subtitle = QString());
bool ExportGridToHTMLFile(QTableView* grid, const QString& title, const QString& subtitle = QString());
bool ExportGridToTextFile(QTableView* grid, const QString& title, const QString& subtitle = QString());
bool ExportGridToCSVFile(QTableView* grid, const QString& title, const QString& subtitle = QString());
bool ExportGridToXLSXFile(QTableView* grid, const QString& title, const QString& subtitle = QString());

// The export dialog (form name "ExportForm"): a choice of format (Excel chosen at
// first, HTML, plain text, CSV, Excel workbook) and E&xport... / &Cancel. Export writes
// the grid in the chosen format and closes; when the file dialog is cancelled or the
// file could not be written the dialog stays open for another choice.
class TExportForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TExportForm)

 public:
  TExportForm(QTableView* grid, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

  // Opens the dialog on the grid; true when a file was written.
  static bool Execute(QTableView* grid, const QString& title, const QString& subtitle, QWidget* parent);

 private:
  void ApplyCaptions();
  void ExportExecute();

  QTableView* FGrid;
  QString FTitle;
  QString FSubtitle;
  QGroupBox* grpExportFormat;
  QRadioButton* edtExcel;
  QRadioButton* edtHTML;
  QRadioButton* edtPlainText;
  QRadioButton* edtCSV;
  QRadioButton* edtXLSX;
  QPushButton* btnExport;
  QPushButton* btnCancel;
};
