/*
 * Writes a QTableView's contents to a file in one of five formats, either directly through the
 * ExportGridTo... functions or through TExportForm, whose radio choice picks one of them. Every
 * export goes the same way. ExportGrid looks up the format's filter, and AskFileName gets a path
 * from a save dialog or from the hook set by SetSaveFileHook. GridExportTable then turns the
 * grid's visible columns and footer into a TExportTable, and ExportTable writes it, with any
 * failure shown to the user. The hook is one function-local value shared by all calls, so setting
 * it affects every export until it is set again.
 */
#include "ui/reports/ExportFrm.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include "data/FrameManagerClasses.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"

namespace {

const char* const kFormName = "ExportForm";

// A function-local static, so the hook exists before first use; while it holds no function the
// real file dialog is shown.
TSaveFileHook& SaveFileHook() {
  static TSaveFileHook hook;
  return hook;
}

struct TFormatDef {
  TExportFormat Format;
  const char* FilterIdent;
  const char* Filter;
};

// Each entry has a caption ident, under which a translated filter can replace the English default,
// and that default in the pipe form DialogFilter expects.
const TFormatDef kFormats[] = {
    {TExportFormat::XLS, "ExcelFilter", "Excel Files(*.xls)|*.xls"},
    {TExportFormat::HTML, "HTMLFilter", "HTML Files(*.html)|*.html"},
    {TExportFormat::Text, "TextFilter", "TXT Files(*.txt)|*.txt"},
    {TExportFormat::CSV, "CSVFilter", "CSV Files(*.csv)|*.csv"},
    {TExportFormat::XLSX, "XLSXFilter", "Excel Workbook Files(*.xlsx)|*.xlsx"},
};

// Looks the text up under this form's name, falling back to the given English default.
QString ExportCaption(const char* ident, const char* def) {
  return Caption(QLatin1String(kFormName), QLatin1String(ident), QString::fromUtf8(def));
}

// "Description(*.ext)|*.ext" as a file dialog filter "Description (*.ext)".
QString DialogFilter(const QString& pipeFilter) {
  // Parts come in description/pattern pairs; a trailing unpaired part is ignored. For example,
  // "Excel Files(*.xls)|*.xls" becomes "Excel Files (*.xls)".
  const QStringList parts = pipeFilter.split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const int open = description.lastIndexOf(QLatin1Char('('));
    // The pattern already in the description is dropped and rebuilt from the pattern part; open >
    // 0 keeps a description that starts with '('.
    if (open > 0 && description.endsWith(QLatin1Char(')'))) description = description.left(open).trimmed();
    // A ';' between several patterns becomes a space, the separator the Qt dialog expects.
    filters << description + QStringLiteral(" (") + parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

QString AskFileName(QWidget* parent, const QString& filter, const QString& suffix, const QString& title) {
  // A set hook replaces the dialog entirely and is not given the title or parent.
  if (SaveFileHook()) return SaveFileHook()(filter, suffix);
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(DialogFilter(filter));
  dialog.setDefaultSuffix(suffix);
  dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  QString name = title;
  // Characters not allowed in file names become spaces, so the title "Sales 1/2" suggests "Sales 1
  // 2.xls".
  for (QChar c : QStringLiteral("/\\:*?\"<>|")) name.replace(c, QLatin1Char(' '));
  if (!name.trimmed().isEmpty()) dialog.selectFile(name.trimmed() + QLatin1Char('.') + suffix);
  // Cancelling yields an empty string, which callers treat as "write nothing".
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

bool ExportGrid(TExportFormat format, QTableView* grid, const QString& title, const QString& subtitle) {
  // A format missing from the table falls back to the first entry (XLS); on duplicates the last
  // match wins.
  const TFormatDef* def = &kFormats[0];
  for (const TFormatDef& f : kFormats)
    if (f.Format == format) def = &f;
  const QString suffix = ExportFormatSuffix(format);
  // The grid's top window parents both the dialog and any error message; with no grid both are
  // unparented.
  QWidget* parent = grid ? grid->window() : nullptr;
  QString fileName = AskFileName(parent, ExportCaption(def->FilterIdent, def->Filter), suffix, title);
  if (fileName.isEmpty()) return false;
  // A name typed or returned without an extension gets the format's suffix, so "report" becomes
  // "report.csv".
  if (QFileInfo(fileName).suffix().isEmpty()) fileName += QLatin1Char('.') + suffix;
  QString error;
  // On failure the native path and any error detail are shown, and false is returned, just as on
  // cancel.
  if (!ExportTable(GridExportTable(grid, title, subtitle), format, fileName, &error)) {
    ShowInfo(ExportCaption("ExportFail", "The file could not be written:") + QLatin1Char('\n') +
                 QDir::toNativeSeparators(fileName) + (error.isEmpty() ? QString() : QStringLiteral("\n") + error),
             parent);
    return false;
  }
  return true;
}

}  // namespace

TExportTable GridExportTable(const QTableView* grid, const QString& title, const QString& subtitle) {
  const QAbstractItemModel* model = grid ? grid->model() : nullptr;
  // With no grid or model the table carries only the title and subtitle.
  if (!model) {
    TExportTable table;
    table.Title = title;
    table.Subtitle = subtitle;
    return table;
  }
  // The columns as the user sees them: in screen order, hidden ones left out.
  const QHeaderView* header = grid->horizontalHeader();
  std::vector<int> columns;
  // Walking visual positions and mapping each to its logical column keeps the order of any columns
  // the user moved.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (logical >= 0 && !grid->isColumnHidden(logical)) columns.push_back(logical);
  }
  std::vector<QString> footer;
  if (const TGridFooter* gridFooter = GridFooter(grid)) {
    // Footer texts follow the exported columns one for one; if all are empty the footer is
    // dropped, so no blank line is written.
    bool any = false;
    for (int column : columns) {
      footer.push_back(gridFooter->ItemText(column));
      any = any || !footer.back().isEmpty();
    }
    if (!any) footer.clear();
  }
  return BuildExportTable(*model, columns, footer, title, subtitle);
}

// Passing an empty function restores the real dialog.
void SetSaveFileHook(TSaveFileHook hook) { SaveFileHook() = std::move(hook); }

bool ExportGridToExcelFile(QTableView* grid, const QString& title, const QString& subtitle) {
  // The grid's texts go out as UTF-16, so no character set needs choosing.
  return ExportGrid(TExportFormat::XLS, grid, title, subtitle);
}
bool ExportGridToHTMLFile(QTableView* grid, const QString& title, const QString& subtitle) {
  return ExportGrid(TExportFormat::HTML, grid, title, subtitle);
}
bool ExportGridToTextFile(QTableView* grid, const QString& title, const QString& subtitle) {
  return ExportGrid(TExportFormat::Text, grid, title, subtitle);
}
bool ExportGridToCSVFile(QTableView* grid, const QString& title, const QString& subtitle) {
  return ExportGrid(TExportFormat::CSV, grid, title, subtitle);
}
bool ExportGridToXLSXFile(QTableView* grid, const QString& title, const QString& subtitle) {
  return ExportGrid(TExportFormat::XLSX, grid, title, subtitle);
}

// ---- TExportForm ----

TExportForm::TExportForm(QTableView* grid, const QString& title, const QString& subtitle, QWidget* parent)
    : TDialogBaseForm(QString::fromLatin1(kFormName), parent), FGrid(grid), FTitle(title), FSubtitle(subtitle) {
  // Widgets get object names before ApplyCaptions runs, which looks up each caption per control.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(12);
  grpExportFormat = new QGroupBox(this);
  grpExportFormat->setObjectName(QStringLiteral("grpExportFormat"));
  auto* choices = new QVBoxLayout(grpExportFormat);
  choices->setContentsMargins(14, 10, 14, 10);
  choices->setSpacing(6);
  // The radio buttons share the group box as parent, so Qt makes them mutually exclusive; with
  // Excel checked first, one is always checked.
  auto choice = [&](const char* name) {
    auto* button = new QRadioButton(grpExportFormat);
    button->setObjectName(QLatin1String(name));
    choices->addWidget(button);
    return button;
  };
  edtExcel = choice("edtExcel");
  edtHTML = choice("edtHTML");
  edtPlainText = choice("edtPlainText");
  edtCSV = choice("edtCSV");
  edtXLSX = choice("edtXLSX");
  edtExcel->setChecked(true);
  grpExportFormat->setMinimumWidth(260);
  layout->addWidget(grpExportFormat);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnExport = new QPushButton(this);
  btnExport->setObjectName(QStringLiteral("btnExport"));
  btnExport->setDefault(true);
  btnExport->setMinimumWidth(88);
  btnCancel = new QPushButton(this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setMinimumWidth(88);
  buttons->addWidget(btnExport);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  connect(btnExport, &QPushButton::clicked, this, &TExportForm::ExportExecute);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Captions are set before FixSizeAndCentre, so the size is taken with the final texts.
  ApplyCaptions();
  FixSizeAndCentre();
}

void TExportForm::ApplyCaptions() {
  setWindowTitle(GetCaption(QStringLiteral("Caption"), QStringLiteral("Export File Formats")));
  grpExportFormat->setTitle(GetControlCaption(grpExportFormat, QStringLiteral("Export File Formats")));
  edtExcel->setText(GetControlCaption(edtExcel, QStringLiteral("&Excel")));
  edtHTML->setText(GetControlCaption(edtHTML, QStringLiteral("&HTML")));
  edtPlainText->setText(GetControlCaption(edtPlainText, QStringLiteral("&Plain Text")));
  edtCSV->setText(GetControlCaption(edtCSV, QStringLiteral("C&SV (comma-separated values)")));
  edtXLSX->setText(GetControlCaption(edtXLSX, QStringLiteral("Excel &Workbook (XLSX)")));
  btnExport->setText(GetControlCaption(btnExport, QStringLiteral("E&xport...")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

// Runs the export for whichever format is checked.
void TExportForm::ExportExecute() {
  bool done = false;
  if (edtExcel->isChecked())
    done = ExportGridToExcelFile(FGrid, FTitle, FSubtitle);
  else if (edtHTML->isChecked())
    done = ExportGridToHTMLFile(FGrid, FTitle, FSubtitle);
  else if (edtPlainText->isChecked())
    done = ExportGridToTextFile(FGrid, FTitle, FSubtitle);
  else if (edtCSV->isChecked())
    done = ExportGridToCSVFile(FGrid, FTitle, FSubtitle);
  else if (edtXLSX->isChecked())
    done = ExportGridToXLSXFile(FGrid, FTitle, FSubtitle);
  // The dialog closes only when a file was written; on cancel or failure it stays open for another
  // try.
  if (done) accept();
}

bool TExportForm::Execute(QTableView* grid, const QString& title, const QString& subtitle, QWidget* parent) {
  // Modal and on the stack, so the form is gone once the call returns.
  TExportForm form(grid, title, subtitle, parent);
  return form.exec() == QDialog::Accepted;
}
