#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

class QAbstractItemModel;
class TReportDataSource;

// What a grid shows, ready to be written to a file: its title, its visible columns in
// order, every row and the footer line. Writers never see a widget.
struct TExportColumn {
  QString Caption;
  // FormatFloat number format the column's numbers are shown with; empty: as they are.
  QString NumberFormat;
  bool Numeric = false;  // right-aligned; its values are numbers
};

struct TExportCell {
  QString Text;    // as the grid shows it
  QVariant Value;  // int, double or text; numbers are written as numbers where the format has them
};

struct TExportTable {
  QString Title;
  QString Subtitle;  // e.g. the report's period; may be empty
  std::vector<TExportColumn> Columns;
  std::vector<std::vector<TExportCell>> Rows;  // one cell per column
  std::vector<TExportCell> Footer;             // empty, or one cell per column
};

// Builds the table of the model's columns (in that order): header captions, display
// texts and raw values (kRawValueRole, else the display). footerTexts, when not
// empty, holds one text per column; a text that is the formatted sum of a numeric
// column also carries that sum as its value.
TExportTable BuildExportTable(const QAbstractItemModel& model, const std::vector<int>& columns,
                              const std::vector<QString>& footerTexts, const QString& title,
                              const QString& subtitle = QString());

// The footer line a report grid shows: the row count (",0 " + countCaption) and the
// sums, formatted as its columns.
std::vector<QString> ReportFooterTexts(const TReportDataSource& model, const QString& countCaption);

enum class TExportFormat { XLS, HTML, Text, CSV, XLSX };

// "xls", "html", "txt", "csv", "xlsx".
QString ExportFormatSuffix(TExportFormat format);
// The format of a suffix as above; false when there is none.
bool ExportFormatFromName(const QString& name, TExportFormat* format);

// The text formats as bytes (UTF-8).
// A self-contained HTML page: the title as heading, a table with a header row, the
// rows and the footer; every text escaped.
QByteArray ExportToHTMLBytes(const TExportTable& table);
// Title line, then the columns padded to their widths (numbers right-aligned), a rule
// under the header and above the footer.
QByteArray ExportToTextBytes(const TExportTable& table);
// RFC 4180: a header line of captions and one line per row, CRLF line ends; numbers
// as plain numbers with a point, texts as shown, except that a text beginning with
// "=", "+", "-", "@", a tab or a carriage return gets a leading "'" so that no
// spreadsheet runs it as a formula. The footer is left out, so that the file stays a
// plain table of data.
QByteArray ExportToCSVBytes(const TExportTable& table);
// An Excel 97-2003 workbook (BIFF8 in an OLE2 compound file) of one sheet named after
// the title: the title (bold) and the subtitle, when there is one, in the first rows
// and a blank row, then the header row in bold, numbers stored as numbers with their
// column's format, texts always as texts, the footer row in bold. XLSX is laid out the
// same way.
QByteArray ExportToXLSBytes(const TExportTable& table, QString* error = nullptr);

// Writes the table to fileName in the format; the file is replaced only once the whole
// of it is written. False with *error saying why when it could not be written.
bool ExportTable(const TExportTable& table, TExportFormat format, const QString& fileName, QString* error);
