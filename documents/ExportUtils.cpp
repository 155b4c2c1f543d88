/*
 * Turns a table model into a TExportTable and writes that table as HTML, aligned plain text, CSV,
 * a BIFF8 workbook inside an OLE2 compound file, or an XLSX workbook through libxlsxwriter.
 * BuildExportTable, given footer texts that ReportFooterTexts can supply, records each cell's
 * display text and raw value and marks columns numeric. Each ExportTo*Bytes function reads only
 * the finished table, so one table can be written in several formats. The numeric flag
 * right-aligns columns in HTML and text, and in workbooks each number cell takes its column's
 * format. ExportTable picks the writer for a format and hands the bytes to WriteDataFileWhole.
 */
#include "documents/ExportUtils.h"

#include <gsf/gsf-infile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-utils.h>
#include <xlsxwriter.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <map>

#include "model/MoneyUtils.h"
#include "data/SafeFileUtils.h"
#include "model/ListDataSource.h"
#include "model/ReportDSClasses.h"

namespace {

// Only these five types count as numbers; a short, a ULongLong or a string of digits does not, so
// CSV and the workbooks write such a value as text.
bool IsNumber(const QVariant& value) {
  const int type = value.typeId();
  return type == QMetaType::Int || type == QMetaType::Double || type == QMetaType::LongLong ||
         type == QMetaType::UInt || type == QMetaType::Float;
}

// How many decimals a number format shows ("$,0.00;$-,0.00" shows two, whatever the
// currency symbol holds); -1 when it shows no number.
int ShownDecimals(const QString& format) {
  // Only the first section is read, so for "$,0.00;$-,0.00" the answer is the positive section's
  // 2; a first section that is all literal gives -1.
  const QList<TNumberFormatParts> parts = SplitNumberFormat(format);
  if (parts.isEmpty() || !parts.first().HasNumber) return -1;
  return parts.first().Decimals;
}

// A sum of amounts carries binary noise (24026.990000000002), which goes; the stored
// number keeps its cents even where the column shows fewer decimals.
QVariant RoundedToFormat(const QVariant& value, int decimals) {
  // Only doubles are touched; ints and texts pass through unchanged, and -1 (no number shown)
  // leaves the value as it is.
  if (decimals < 0 || value.typeId() != QMetaType::Double) return value;
  // The scale never drops below 100, so cents survive: with 0 decimals, 24026.990000000002 becomes
  // round(2402699.0000000002) / 100 = 24026.99, and with 3 decimals the scale is 1000.
  const double scale = std::pow(10.0, std::max(decimals, 2));
  return std::round(value.toDouble() * scale) / scale;
}

}  // namespace

// ---------------------------------------------------------------- building tables

TExportTable BuildExportTable(const QAbstractItemModel& model, const std::vector<int>& columns,
                              const std::vector<QString>& footerTexts, const QString& title,
                              const QString& subtitle) {
  // The columns vector picks the model columns and their order; each export column takes its
  // caption and number format from that column's header data.
  TExportTable table;
  table.Title = title;
  table.Subtitle = subtitle;
  for (int column : columns) {
    TExportColumn col;
    col.Caption = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    col.NumberFormat = model.headerData(column, Qt::Horizontal, kColumnFormatRole).toString();
    table.Columns.push_back(col);
  }
  const int rows = model.rowCount();
  // Starts true only when the model has rows, so an empty model leaves every column non-numeric
  // unless its alignment says otherwise; one non-number cell clears it for good.
  std::vector<bool> numeric(columns.size(), rows > 0);
  // These sums are used only to tell whether a footer text is the column's total.
  std::vector<double> sums(columns.size(), 0.0);
  table.Rows.reserve(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    std::vector<TExportCell> cells;
    cells.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
      const QModelIndex index = model.index(row, columns[i]);
      TExportCell cell;
      cell.Text = index.data(Qt::DisplayRole).toString();
      cell.Value = index.data(kRawValueRole);
      // Without a raw value the display data is used, which counts as a number only when its type
      // is one IsNumber accepts.
      if (!cell.Value.isValid()) cell.Value = index.data(Qt::DisplayRole);
      // Rounding happens before summing, so the sums below add the rounded values.
      cell.Value = RoundedToFormat(cell.Value, ShownDecimals(table.Columns[i].NumberFormat));
      if (IsNumber(cell.Value))
        sums[i] += cell.Value.toDouble();
      else
        numeric[i] = false;
      cells.push_back(std::move(cell));
    }
    table.Rows.push_back(std::move(cells));
  }
  // A column is numeric when its model says so by alignment or every value is a number.
  for (size_t i = 0; i < columns.size(); ++i) {
    const QVariant align = model.headerData(columns[i], Qt::Horizontal, Qt::TextAlignmentRole);
    // Either test is enough: a right-aligned column of texts is still marked numeric, though its
    // texts stay strings in every format.
    table.Columns[i].Numeric = numeric[i] || (align.isValid() && (align.toInt() & Qt::AlignRight));
  }
  // Footer texts shorter than the column list leave the remaining footer cells blank; extra texts
  // are ignored.
  if (!footerTexts.empty()) {
    for (size_t i = 0; i < columns.size(); ++i) {
      TExportCell cell;
      cell.Text = i < footerTexts.size() ? footerTexts[i] : QString();
      // By default the footer value is its text, so a caption such as a row count stays a string.
      cell.Value = cell.Text;
      // A footer showing the column's sum is that number, not just its text.
      if (table.Columns[i].Numeric && !cell.Text.isEmpty()) {
        const QString format = table.Columns[i].NumberFormat;
        // The sum is rendered the way the column shows numbers; only when that rendering matches
        // the footer text exactly does the footer cell become the number, rounded like the body
        // cells.
        const QString sumText = format.isEmpty() ? QString::number(sums[i]) : FormatFloat(format, sums[i]);
        if (sumText == cell.Text) cell.Value = RoundedToFormat(sums[i], ShownDecimals(format));
      }
      table.Footer.push_back(std::move(cell));
    }
  }
  return table;
}

// Gives one text per column of the report definition, or no texts at all when no column has a
// footer, so BuildExportTable then adds no footer row. BuildExportTable pairs the texts with its
// column list by position, so they line up only when that list follows the definition's order.
std::vector<QString> ReportFooterTexts(const TReportDataSource& model, const QString& countCaption) {
  std::vector<QString> texts;
  const TReportDef& def = model.Def();
  bool any = false;
  for (size_t column = 0; column < def.Columns.size(); ++column) {
    const TReportColumnDef& col = def.Columns[column];
    QString text;
    if (col.Footer == TReportFooter::Count) {
      // The count is formatted with ",0 " followed by countCaption as its format.
      text = FormatFloat(QStringLiteral(",0 ") + countCaption, model.rowCount());
    } else if (col.Footer == TReportFooter::Sum) {
      double sum = 0;
      for (int row = 0; row < model.rowCount(); ++row) sum += model.Value(row, int(column)).toDouble();
      text = FormatFloat(DisplayFormat(col.Display), sum);
    }
    // A Count or Sum footer marks the set as used even when its text is empty.
    any = any || col.Footer != TReportFooter::None;
    texts.push_back(text);
  }
  if (!any) texts.clear();
  return texts;
}

// ---------------------------------------------------------------- formats

QString ExportFormatSuffix(TExportFormat format) {
  // These suffixes are also the names ExportFormatFromName accepts.
  switch (format) {
    case TExportFormat::XLS:
      return QStringLiteral("xls");
    case TExportFormat::HTML:
      return QStringLiteral("html");
    case TExportFormat::Text:
      return QStringLiteral("txt");
    case TExportFormat::CSV:
      return QStringLiteral("csv");
    case TExportFormat::XLSX:
      return QStringLiteral("xlsx");
  }
  // Reached only for a value outside the enumeration.
  return QString();
}

// Compares the name with each suffix ignoring case, so "XLS" and "xls" both give XLS; on no match
// *format is left untouched.
bool ExportFormatFromName(const QString& name, TExportFormat* format) {
  for (TExportFormat f :
       {TExportFormat::XLS, TExportFormat::HTML, TExportFormat::Text, TExportFormat::CSV, TExportFormat::XLSX}) {
    if (name.compare(ExportFormatSuffix(f), Qt::CaseInsensitive) == 0) {
      *format = f;
      return true;
    }
  }
  return false;
}

namespace {

// Text shown as it is in a spreadsheet number format: in double quotes, a double quote
// itself escaped with a backslash.
QString SpreadsheetLiteral(const QString& text) { return InDoubleQuotes(text, QLatin1String("\\\"")); }

// A FormatFloat format (",0.00", "$,0.00;$-,0.00", ",0.00%") as a spreadsheet number
// format: the literal parts quoted (so "%" stays a sign and does not scale, and a
// currency symbol's "." or "#" stays text), the number part as "#,##0.00".
QString SpreadsheetFormat(const QString& format) {
  // "General" is also the marker both workbook writers use for "no custom format".
  if (format.isEmpty()) return QStringLiteral("General");
  QStringList out;
  // Sections keep their order and are joined with ';', so "$,0.00;$-,0.00" gives two spreadsheet
  // sections.
  for (const TNumberFormatParts& part : SplitNumberFormat(format)) {
    // A section without a number part is written wholly as quoted text.
    if (!part.HasNumber) {
      out << SpreadsheetLiteral(part.Prefix);
      continue;
    }
    // ",0.00" has thousands and two decimals, so its number part becomes "#,##0.00"; ",0" becomes
    // "#,##0".
    QString body = part.Thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (part.Decimals > 0) body += QLatin1Char('.') + QString(part.Decimals, QLatin1Char('0'));
    out << SpreadsheetLiteral(part.Prefix) + body + SpreadsheetLiteral(part.Suffix);
  }
  return out.join(QLatin1Char(';'));
}

// A text a spreadsheet would take for a formula (or strip of a leading control
// character) when it opens a CSV file.
bool LooksLikeFormula(const QString& text) {
  // Only the first character is checked; numbers never reach this test in CSV, since they are
  // written through PlainNumber.
  if (text.isEmpty()) return false;
  const QChar c = text.front();
  return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@') ||
         c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

// The rows above a workbook's table: the title, the period when there is one, a blank.
int HeadingRows(const TExportTable& table) { return table.Subtitle.isEmpty() ? 2 : 3; }

// A sheet name: at most 31 characters, none of []:*?/\.
QString SheetName(const QString& title) {
  // The forbidden characters become spaces, then the text is trimmed, cut to 31 and trimmed again
  // so a cut cannot leave a trailing space; a title of only forbidden characters or spaces gives
  // "Sheet1".
  QString name = title;
  for (QChar c : QStringLiteral("[]:*?/\\")) name.replace(c, QLatin1Char(' '));
  name = name.trimmed().left(31).trimmed();
  return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// Characters a terminal shows twice as wide (East Asian wide and full-width forms),
// and combining marks that take no room.
int DisplayWidth(const QString& text) {
  // Works on code points, so a character outside the basic plane counts once: "日本" measures 4, and
  // "e" followed by a combining acute accent measures 1.
  int width = 0;
  for (const uint c : text.toUcs4()) {
    const QChar::Category cat = QChar::category(c);
    if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing) continue;
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                      (c >= 0x20000 && c <= 0x3FFFD);
    width += wide ? 2 : 1;
  }
  return width;
}

// A text cell on one line.
QString OneLine(QString text) {
  // CR LF goes first so a Windows line break becomes one space, not two.
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  for (QChar c : {QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('\t')}) text.replace(c, QLatin1Char(' '));
  return text;
}

// Escapes the five characters that matter in HTML text and attributes; every title, caption and
// cell passes through it.
QString HtmlEscape(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\'': out += QLatin1String("&#39;"); break;
      default: out += c;
    }
  }
  return out;
}

// A number as plain text with a point: integers without decimals, others with at
// least two and as many more as the value has.
QString PlainNumber(const QVariant& value) {
  // Six fixed decimals, then trailing zeros are chopped while more than two decimals remain: 12.5
  // gives "12.500000" and then "12.50", 0.125 gives "0.125", and an int gives its plain digits.
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
    QString text = QString::number(value.toDouble(), 'f', 6);
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3) text.chop(1);
    return text;
  }
  return value.toString();
}

}  // namespace

// ---------------------------------------------------------------- HTML

QByteArray ExportToHTMLBytes(const TExportTable& table) {
  // The page is built in one QString and returned as UTF-8, which the meta charset line declares.
  QString html;
  html += QLatin1String(
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
  html += HtmlEscape(table.Title);
  html += QLatin1String(
      "</title>\n<style>\n"
      "body { font-family: \"DejaVu Sans\", Verdana, Arial, sans-serif; font-size: 10pt; margin: 16px; }\n"
      "h1 { font-size: 14pt; margin: 0 0 4px 0; }\n"
      "p.subtitle { margin: 0 0 10px 0; color: #444; }\n"
      "table { border-collapse: collapse; }\n"
      "th, td { border: 1px solid #a0a8b4; padding: 3px 8px; white-space: nowrap; text-align: left; }\n"
      "thead th { background: #dfe6f0; }\n"
      "tbody tr:nth-child(even) td { background: #f5f7fa; }\n"
      "tfoot td { background: #eceff3; font-weight: bold; }\n"
      ".n { text-align: right; }\n"
      "</style>\n</head>\n<body>\n<h1>");
  html += HtmlEscape(table.Title);
  html += QLatin1String("</h1>\n");
  if (!table.Subtitle.isEmpty())
    html += QLatin1String("<p class=\"subtitle\">") + HtmlEscape(table.Subtitle) + QLatin1String("</p>\n");
  html += QLatin1String("<table>\n<thead>\n<tr>");
  // Numeric columns get class "n", which the style sheet right-aligns; a cell beyond the column
  // list gets no class.
  auto cellClass = [&](size_t column) {
    return column < table.Columns.size() && table.Columns[column].Numeric ? QLatin1String(" class=\"n\"")
                                                                          : QLatin1String("");
  };
  for (size_t c = 0; c < table.Columns.size(); ++c)
    html += QLatin1String("<th") + cellClass(c) + QLatin1Char('>') + HtmlEscape(table.Columns[c].Caption) +
            QLatin1String("</th>");
  html += QLatin1String("</tr>\n</thead>\n");
  auto row = [&](const std::vector<TExportCell>& cells) {
    QString line = QLatin1String("<tr>");
    for (size_t c = 0; c < cells.size(); ++c)
      line += QLatin1String("<td") + cellClass(c) + QLatin1Char('>') + HtmlEscape(cells[c].Text) +
              QLatin1String("</td>");
    return line + QLatin1String("</tr>\n");
  };
  html += QLatin1String("<tbody>\n");
  for (const auto& cells : table.Rows) html += row(cells);
  html += QLatin1String("</tbody>\n");
  // The footer goes in tfoot, styled bold, and only when the table has one.
  if (!table.Footer.empty()) html += QLatin1String("<tfoot>\n") + row(table.Footer) + QLatin1String("</tfoot>\n");
  html += QLatin1String("</table>\n</body>\n</html>\n");
  return html.toUtf8();
}

// ---------------------------------------------------------------- plain text

QByteArray ExportToTextBytes(const TExportTable& table) {
  // Each column is as wide as the widest of its caption, its body cells and its footer, measured
  // on one line and in terminal width.
  const size_t count = table.Columns.size();
  std::vector<int> widths(count, 0);
  auto measure = [&](const std::vector<TExportCell>& cells) {
    // Cells beyond the column count are not measured, and line drops them as well.
    for (size_t c = 0; c < count && c < cells.size(); ++c)
      widths[c] = std::max(widths[c], DisplayWidth(OneLine(cells[c].Text)));
  };
  for (size_t c = 0; c < count; ++c) widths[c] = DisplayWidth(OneLine(table.Columns[c].Caption));
  for (const auto& cells : table.Rows) measure(cells);
  measure(table.Footer);

  auto line = [&](const std::vector<QString>& texts) {
    QString out;
    for (size_t c = 0; c < count; ++c) {
      const QString text = c < texts.size() ? OneLine(texts[c]) : QString();
      const QString pad(std::max(0, widths[c] - DisplayWidth(text)), QLatin1Char(' '));
      if (c > 0) out += QLatin1String("  ");
      // Numeric columns are padded on the left, so they line up on the right; others are padded on
      // the right.
      out += table.Columns[c].Numeric ? pad + text : text + pad;
    }
    while (out.endsWith(QLatin1Char(' '))) out.chop(1);
    return out + QLatin1Char('\n');
  };
  auto texts = [](const std::vector<TExportCell>& cells) {
    std::vector<QString> out;
    for (const TExportCell& cell : cells) out.push_back(cell.Text);
    return out;
  };
  QString rule;
  // The rule is dashes as wide as each column, with the same two-space gaps; it goes under the
  // captions and, when there is a footer, above it.
  for (size_t c = 0; c < count; ++c) {
    if (c > 0) rule += QLatin1String("  ");
    rule += QString(widths[c], QLatin1Char('-'));
  }
  rule += QLatin1Char('\n');

  QString out = OneLine(table.Title) + QLatin1Char('\n');
  if (!table.Subtitle.isEmpty()) out += OneLine(table.Subtitle) + QLatin1Char('\n');
  out += QLatin1Char('\n');
  std::vector<QString> captions;
  for (const TExportColumn& column : table.Columns) captions.push_back(column.Caption);
  out += line(captions) + rule;
  for (const auto& cells : table.Rows) out += line(texts(cells));
  if (!table.Footer.empty()) out += rule + line(texts(table.Footer));
  return out.toUtf8();
}

// ---------------------------------------------------------------- CSV

QByteArray ExportToCSVBytes(const TExportTable& table) {
  // A field is quoted only when it holds a comma, a double quote, CR or LF, with inner quotes
  // doubled; "a,b" becomes "\"a,b\"".
  auto field = [](const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
      return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
  };
  QString out;
  QStringList header;
  // Captions are quoted the same way but get no formula guard.
  for (const TExportColumn& column : table.Columns) header << field(column.Caption);
  out += header.join(QLatin1Char(',')) + QLatin1String("\r\n");
  // Only the caption row and the body rows are written; the footer is not part of the CSV, and
  // rows end with CR LF.
  for (const auto& cells : table.Rows) {
    QStringList line;
    for (const TExportCell& cell : cells) {
      if (IsNumber(cell.Value)) {
        line << PlainNumber(cell.Value);  // numbers stay numbers, a minus included
        continue;
      }
      // A guest named "=2+3" stays a name: a leading quote makes a spreadsheet take
      // the cell as text instead of running it.
      line << field(LooksLikeFormula(cell.Text) ? QLatin1Char('\'') + cell.Text : cell.Text);
    }
    out += line.join(QLatin1Char(',')) + QLatin1String("\r\n");
  }
  return out.toUtf8();
}

// ---------------------------------------------------------------- XLS (BIFF8)

namespace {

// The workbook stream, record by record (little-endian, as the format fixes).
class TBiffWriter {
 public:
  // Data holds the whole stream; Pos is the offset at which the next record's header will start.
  QByteArray Data;

  int Pos() const { return int(Data.size()); }
  // Each record is a two-byte type and a two-byte body length, then the body; WriteSST keeps the
  // one body that can grow within kMaxRecordBody.
  void Record(quint16 type, const QByteArray& body) {
    Put16(Data, type);
    Put16(Data, quint16(body.size()));
    Data += body;
  }

  static void Put8(QByteArray& b, quint8 v) { b.append(char(v)); }
  static void Put16(QByteArray& b, quint16 v) {
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
  }
  static void Put32(QByteArray& b, quint32 v) {
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
  }
  // The double's bits are copied and written little-endian, so the byte order does not depend on
  // the host.
  static void PutDouble(QByteArray& b, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char raw[8];
    qToLittleEndian(bits, raw);
    b.append(raw, 8);
  }
  static void PutUTF16(QByteArray& b, const QString& text) {
    for (QChar c : text) Put16(b, c.unicode());
  }
  // A string with a one-byte (short) or two-byte length, always stored as UTF-16.
  static QByteArray ShortString(const QString& text) {
    // Cut to 255 UTF-16 units so the count fits its byte; the flag byte 1 marks uncompressed
    // UTF-16.
    QByteArray b;
    const QString t = text.left(255);
    Put8(b, quint8(t.size()));
    Put8(b, 1);
    PutUTF16(b, t);
    return b;
  }
  static QByteArray LongString(const QString& text) {
    QByteArray b;
    // Cut to 32767 UTF-16 units so the count fits a signed 16-bit range.
    const QString t = text.left(32767);
    Put16(b, quint16(t.size()));
    Put8(b, 1);
    PutUTF16(b, t);
    return b;
  }
};

constexpr quint16 kBOF = 0x0809, kEOF = 0x000A, kCodePage = 0x0042, kWindow1 = 0x003D, kFont = 0x0031,
                  kFormat = 0x041E, kXF = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085, kSST = 0x00FC,
                  kExtSST = 0x00FF, kContinue = 0x003C, kDimensions = 0x0200, kColInfo = 0x007D,
                  kLabelSST = 0x00FD, kNumber = 0x0203, kWindow2 = 0x023E, kDateMode = 0x0022,
                  kInterfaceHdr = 0x00E1, kMMS = 0x00C1, kInterfaceEnd = 0x00E2, kWriteAccess = 0x005C,
                  kDSF = 0x0161, kTabID = 0x013D, kWindowProtect = 0x0019, kProtect = 0x0012, kPassword = 0x0013,
                  kBackup = 0x0040, kHideObj = 0x008D, kPrecision = 0x000E, kBookBool = 0x00DA,
                  kCountry = 0x008C, kDefColWidth = 0x0055, kDefaultRowHeight = 0x0225, kWsBool = 0x0081,
                  kCalcMode = 0x000D, kCalcCount = 0x000C, kRefMode = 0x000F, kIteration = 0x0011,
                  kSaveRecalc = 0x005F;
// The largest record body WriteSST builds before it moves on to a CONTINUE record.
constexpr int kMaxRecordBody = 8224;
// Custom number formats are numbered from 164 in the order formatOf first meets them.
constexpr int kFirstCustomFormat = 164;
constexpr int kBoldFont = 5;  // the fifth font record: index 4 is never used
// The sixteen XF records written first in the globals take indices 0 to 15, so cell XFs begin at
// 16.
constexpr int kFirstCellXF = 16;

QByteArray BOFBody(quint16 kind) {
  QByteArray b;
  TBiffWriter::Put16(b, 0x0600);  // BIFF8
  TBiffWriter::Put16(b, kind);    // 0x0005 globals, 0x0010 worksheet
  TBiffWriter::Put16(b, 0x0DBB);  // build
  TBiffWriter::Put16(b, 0x07CC);  // year
  TBiffWriter::Put32(b, 0x00000000);
  TBiffWriter::Put32(b, 0x00000206);
  return b;
}

// A record body that is one two-byte value.
QByteArray U16(quint16 v) {
  QByteArray b;
  TBiffWriter::Put16(b, v);
  return b;
}

QByteArray FontBody(bool bold) {
  QByteArray b;
  TBiffWriter::Put16(b, 200);     // 10 points in twips
  TBiffWriter::Put16(b, bold ? 1 : 0);  // the old bold bit, still read by some readers
  TBiffWriter::Put16(b, 0x7FFF);  // automatic colour
  TBiffWriter::Put16(b, bold ? 700 : 400);
  TBiffWriter::Put16(b, 0);  // no super/subscript
  TBiffWriter::Put8(b, 0);   // no underline
  TBiffWriter::Put8(b, 2);   // swiss family
  TBiffWriter::Put8(b, 0);   // character set: the font's own (text is UTF-16)
  TBiffWriter::Put8(b, 0);
  b += TBiffWriter::ShortString(QStringLiteral("Arial"));
  return b;
}

// XF: font, number format, and whether it is a style XF.
QByteArray XFBody(quint16 font, quint16 format, bool style, quint8 horizontal = 0) {
  QByteArray b;
  TBiffWriter::Put16(b, font);
  TBiffWriter::Put16(b, format);
  TBiffWriter::Put16(b, style ? 0xFFF5 : 0x0001);  // locked; style XFs have no parent
  TBiffWriter::Put8(b, quint8(0x20 | horizontal));  // bottom-aligned
  TBiffWriter::Put8(b, 0);
  TBiffWriter::Put8(b, 0);
  TBiffWriter::Put8(b, style ? (font == 0 ? 0x00 : 0xF4) : 0xFC);
  TBiffWriter::Put32(b, 0);  // no borders
  TBiffWriter::Put32(b, 0);
  TBiffWriter::Put16(b, 0x20C0);  // automatic pattern colours
  return b;
}

// The shared string table split into SST/CONTINUE records, with its EXTSST index.
void WriteSST(TBiffWriter& w, const QStringList& strings, int total) {
  // Strings per EXTSST bucket, at least 8: 2000 strings give 2000 / 128 + 1 = 16.
  const int perBucket = std::max(8, int(strings.size()) / 128 + 1);
  QByteArray ext;
  TBiffWriter::Put16(ext, quint16(perBucket));

  QByteArray body;
  // The first count is every cell that refers to a string and the second is the number of distinct
  // strings.
  TBiffWriter::Put32(body, quint32(total));
  TBiffWriter::Put32(body, quint32(strings.size()));
  quint16 type = kSST;
  // The first flush writes the SST record itself; every later one writes a CONTINUE record.
  auto flush = [&] {
    w.Record(type, body);
    body.clear();
    type = kContinue;
  };
  for (int i = 0; i < strings.size(); ++i) {
    const QString& text = strings[i];
    // A string's header and first character stay together in one record.
    if (body.size() + 5 > kMaxRecordBody) flush();
    // A bucket records the string's absolute stream offset (record start, 4 header bytes, then its
    // place in the body) and its offset within the record.
    if (i % perBucket == 0) {
      TBiffWriter::Put32(ext, quint32(w.Pos() + 4 + body.size()));
      TBiffWriter::Put16(ext, quint16(4 + body.size()));
      TBiffWriter::Put16(ext, 0);
    }
    TBiffWriter::Put16(body, quint16(text.size()));
    TBiffWriter::Put8(body, 1);
    int at = 0;
    while (at < text.size()) {
      // Room is counted in whole characters; when none is left, the record is flushed and the next
      // one opens with a fresh flag byte, as a split string needs.
      const int room = (kMaxRecordBody - int(body.size())) / 2;
      if (room <= 0) {
        flush();
        TBiffWriter::Put8(body, 1);  // the rest continues, still UTF-16
        continue;
      }
      const int take = std::min(room, int(text.size()) - at);
      TBiffWriter::PutUTF16(body, text.mid(at, take));
      at += take;
    }
  }
  // Always runs, so even with no strings an SST record holding the two counts is written.
  flush();
  w.Record(kExtSST, ext);
}

}  // namespace

// The limits count every sheet row: 10 body rows with a subtitle and a footer take 3 + 1 + 10 + 1
// = 15 rows.
QByteArray ExportToXLSBytes(const TExportTable& table, QString* error) {
  const int columns = int(table.Columns.size());
  const int top = HeadingRows(table);
  const int rows = top + 1 + int(table.Rows.size()) + (table.Footer.empty() ? 0 : 1);
  if (columns > 256 || rows > 65536) {
    if (error) *error = QStringLiteral("The report is too large for an Excel 97-2003 workbook.");
    return QByteArray();
  }

  // Number formats and the cell XFs: [format][bold].
  std::map<QString, int> formatIndex;  // spreadsheet format -> ifmt
  std::vector<QString> formats;
  // "General" maps to built-in format 0; each other spreadsheet format gets one index from 164 on,
  // and the FORMAT records later are written in the same order.
  auto formatOf = [&](const QString& ours) {
    const QString excel = SpreadsheetFormat(ours);
    if (excel == QLatin1String("General")) return 0;
    auto it = formatIndex.find(excel);
    if (it != formatIndex.end()) return it->second;
    const int index = kFirstCustomFormat + int(formats.size());
    formats.push_back(excel);
    formatIndex[excel] = index;
    return index;
  };
  std::vector<int> columnFormat;
  for (const TExportColumn& column : table.Columns) columnFormat.push_back(formatOf(column.NumberFormat));
  std::vector<std::pair<int, bool>> xfs;  // (ifmt, bold), index kFirstCellXF + position
  // Each distinct (format, bold) pair gets one XF after the fixed sixteen, found by a linear
  // search; the XF records are written in this order, so the index stays right.
  auto xfOf = [&](int ifmt, bool bold) {
    for (size_t i = 0; i < xfs.size(); ++i)
      if (xfs[i] == std::make_pair(ifmt, bold)) return quint16(kFirstCellXF + i);
    xfs.emplace_back(ifmt, bold);
    return quint16(kFirstCellXF + xfs.size() - 1);
  };

  // Cells first, so that the strings and XFs they need are known.
  struct TCellOut {
    quint16 Row, Col, XF;
    bool Number;
    double Value;
    int String;
  };
  std::vector<TCellOut> cells;
  QStringList strings;
  std::map<QString, int> stringIndex;
  int stringTotal = 0;
  // stringTotal counts every reference, duplicates included, while the list keeps each text once.
  auto stringOf = [&](const QString& text) {
    ++stringTotal;
    auto it = stringIndex.find(text);
    if (it != stringIndex.end()) return it->second;
    strings << text;
    return stringIndex[text] = int(strings.size()) - 1;
  };
  // Widths are in characters: text length plus 2, never below 8 or above 60.
  std::vector<int> widths(size_t(columns), 8);
  auto put = [&](int row, int col, const TExportCell& cell, bool bold) {
    const QString text = cell.Text;
    widths[size_t(col)] = std::min(60, std::max(widths[size_t(col)], int(text.size()) + 2));
    // Finite numbers become NUMBER cells with their column's format; NaN or infinity falls back to
    // the text, and an empty text with no number makes no cell at all.
    if (IsNumber(cell.Value) && std::isfinite(cell.Value.toDouble())) {
      cells.push_back({quint16(row), quint16(col), xfOf(columnFormat[size_t(col)], bold), true,
                       cell.Value.toDouble(), -1});
    } else if (!text.isEmpty()) {
      cells.push_back({quint16(row), quint16(col), xfOf(0, bold), false, 0, stringOf(text)});
    }
  };
  // The heading says what the sheet holds; it spills over the columns without
  // widening the first one.
  cells.push_back({0, 0, xfOf(0, true), false, 0, stringOf(table.Title)});
  if (!table.Subtitle.isEmpty()) cells.push_back({1, 0, xfOf(0, false), false, 0, stringOf(table.Subtitle)});
  // Caption cells carry no value, so they are always bold strings.
  for (int c = 0; c < columns; ++c) put(top, c, TExportCell{table.Columns[size_t(c)].Caption, QVariant()}, true);
  for (size_t r = 0; r < table.Rows.size(); ++r)
    for (int c = 0; c < columns && c < int(table.Rows[r].size()); ++c)
      put(top + int(r) + 1, c, table.Rows[r][size_t(c)], false);
  // The footer takes the last row, rows - 1, bold like the captions.
  if (!table.Footer.empty())
    for (int c = 0; c < columns && c < int(table.Footer.size()); ++c) put(rows - 1, c, table.Footer[size_t(c)], true);

  TBiffWriter w;
  // Workbook globals.
  w.Record(kBOF, BOFBody(0x0005));
  w.Record(kInterfaceHdr, U16(1200));
  w.Record(kMMS, U16(0));
  w.Record(kInterfaceEnd, QByteArray());
  {
    // The user record body is padded with spaces to a fixed 112 bytes.
    QByteArray access = TBiffWriter::LongString(QStringLiteral("Velmora"));
    access.append(QByteArray(112 - access.size(), ' '));
    w.Record(kWriteAccess, access);
  }
  w.Record(kCodePage, U16(1200));  // UTF-16
  w.Record(kDSF, U16(0));
  w.Record(kTabID, U16(1));
  w.Record(kWindowProtect, U16(0));
  w.Record(kProtect, U16(0));
  w.Record(kPassword, U16(0));
  {
    QByteArray b;
    for (quint16 v : {quint16(0x0168), quint16(0x001E), quint16(0x3A00), quint16(0x2000), quint16(0x0038),
                      quint16(0), quint16(0), quint16(1), quint16(0x0258)})
      TBiffWriter::Put16(b, v);
    w.Record(kWindow1, b);
  }
  w.Record(kBackup, U16(0));
  w.Record(kHideObj, U16(0));
  w.Record(kDateMode, U16(0));
  w.Record(kPrecision, U16(1));
  w.Record(kBookBool, U16(0));
  // Four regular fonts, then the bold one that kBoldFont points to.
  for (int i = 0; i < 4; ++i) w.Record(kFont, FontBody(false));
  w.Record(kFont, FontBody(true));
  for (size_t i = 0; i < formats.size(); ++i) {
    QByteArray b;
    TBiffWriter::Put16(b, quint16(kFirstCustomFormat + i));
    b += TBiffWriter::LongString(formats[i]);
    w.Record(kFormat, b);
  }
  w.Record(kXF, XFBody(0, 0, true));
  // The fourteen style XFs after XF 0 use font 1 twice, font 2 twice, then font 0.
  for (int i = 1; i < 15; ++i) w.Record(kXF, XFBody(i <= 2 ? 1 : (i <= 4 ? 2 : 0), 0, true));
  // XF 15 is the plain cell XF; custom cell XFs follow from index 16.
  w.Record(kXF, XFBody(0, 0, false));
  for (const auto& [ifmt, bold] : xfs) w.Record(kXF, XFBody(bold ? kBoldFont : 0, quint16(ifmt), false));
  {
    QByteArray b;
    TBiffWriter::Put16(b, 0x8000);  // built-in style "Normal" on XF 0
    TBiffWriter::Put8(b, 0);
    TBiffWriter::Put8(b, 0xFF);
    w.Record(kStyle, b);
  }
  // Points at the first body field of the BOUNDSHEET record below, past its 4-byte header; that
  // field starts as 0 and is patched once the sheet's start is known.
  const int sheetPosAt = w.Pos() + 4;  // the sheet's offset, filled in below
  {
    QByteArray b;
    TBiffWriter::Put32(b, 0);
    TBiffWriter::Put8(b, 0);  // visible
    TBiffWriter::Put8(b, 0);  // worksheet
    b += TBiffWriter::ShortString(SheetName(table.Title));
    w.Record(kBoundSheet, b);
  }
  {
    QByteArray b;
    TBiffWriter::Put16(b, 1);
    TBiffWriter::Put16(b, 1);
    w.Record(kCountry, b);
  }
  WriteSST(w, strings, stringTotal);
  w.Record(kEOF, QByteArray());

  // The worksheet.
  qToLittleEndian(quint32(w.Pos()), w.Data.data() + sheetPosAt);
  w.Record(kBOF, BOFBody(0x0010));
  w.Record(kCalcMode, U16(1));
  w.Record(kCalcCount, U16(100));
  w.Record(kRefMode, U16(1));
  w.Record(kIteration, U16(0));
  w.Record(kSaveRecalc, U16(1));
  {
    QByteArray b;
    TBiffWriter::Put16(b, 0);
    TBiffWriter::Put16(b, 0x00FF);
    w.Record(kDefaultRowHeight, b);
  }
  w.Record(kWsBool, U16(0x04C1));
  w.Record(kDefColWidth, U16(8));
  for (int c = 0; c < columns; ++c) {
    QByteArray b;
    TBiffWriter::Put16(b, quint16(c));
    TBiffWriter::Put16(b, quint16(c));
    // Column widths are stored in 1/256 of a character.
    TBiffWriter::Put16(b, quint16(widths[size_t(c)] * 256));
    TBiffWriter::Put16(b, 15);
    TBiffWriter::Put16(b, 0);
    TBiffWriter::Put16(b, 0);
    w.Record(kColInfo, b);
  }
  {
    QByteArray b;
    TBiffWriter::Put32(b, 0);
    // The row bound is one past the last used row, which equals rows; with no columns both bounds
    // are 0.
    TBiffWriter::Put32(b, quint32(columns > 0 ? rows : 0));
    TBiffWriter::Put16(b, 0);
    TBiffWriter::Put16(b, quint16(columns));
    TBiffWriter::Put16(b, 0);
    w.Record(kDimensions, b);
  }
  // Cells were collected row by row from the top, so they are written in ascending row order.
  for (const TCellOut& cell : cells) {
    QByteArray b;
    TBiffWriter::Put16(b, cell.Row);
    TBiffWriter::Put16(b, cell.Col);
    TBiffWriter::Put16(b, cell.XF);
    if (cell.Number) {
      TBiffWriter::PutDouble(b, cell.Value);
      w.Record(kNumber, b);
    } else {
      TBiffWriter::Put32(b, quint32(cell.String));
      w.Record(kLabelSST, b);
    }
  }
  {
    QByteArray b;
    for (quint16 v : {quint16(0x06B6), quint16(0), quint16(0), quint16(64), quint16(0), quint16(0), quint16(0),
                      quint16(0), quint16(0)})
      TBiffWriter::Put16(b, v);
    w.Record(kWindow2, b);
  }
  w.Record(kEOF, QByteArray());
  // Streams under 4096 bytes would go to the compound file's small-block area, which
  // some readers refuse for the workbook stream.
  if (w.Data.size() < 4096) w.Data.append(QByteArray(4096 - w.Data.size(), '\0'));

  // The OLE2 compound file around it.
  gsf_init();
  GsfOutput* memory = gsf_output_memory_new();
  GsfOutfile* ole = gsf_outfile_msole_new(memory);
  QByteArray result;
  bool written = false;
  // written stays false when the container or its Workbook stream cannot be made; closing the
  // container is what lays out the file in memory.
  if (ole) {
    GsfOutput* stream = gsf_outfile_new_child(ole, "Workbook", FALSE);
    if (stream) {
      written = gsf_output_write(stream, size_t(w.Data.size()), reinterpret_cast<const guint8*>(w.Data.constData()));
      written = gsf_output_close(stream) && written;
      g_object_unref(stream);
    }
    written = gsf_output_close(GSF_OUTPUT(ole)) && written;
    g_object_unref(ole);
  }
  if (written) {
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
    // The bytes are copied before the memory output is released.
    result = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(gsf_output_size(memory)));
  }
  if (!gsf_output_is_closed(memory)) gsf_output_close(memory);
  g_object_unref(memory);
  // Any failure shows only as an empty result, with this single message.
  if (result.isEmpty() && error) *error = QStringLiteral("The workbook could not be built.");
  return result;
}

// ---------------------------------------------------------------- XLSX

namespace {

// libxlsxwriter writes to a file: a private folder's file, read back.
QByteArray ExportToXLSXBytes(const TExportTable& table, QString* error) {
  // The folder and the workbook file inside it are removed when dir leaves scope, after readAll
  // has copied the bytes.
  QTemporaryDir dir;
  if (!dir.isValid()) {
    if (error) *error = QStringLiteral("No temporary folder for the workbook.");
    return QByteArray();
  }
  const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("export.xlsx")));
  const QByteArray tmp = QFile::encodeName(dir.path());
  lxw_workbook_options options{};
  // libxlsxwriter also puts its own working files in the same private folder.
  options.tmpdir = const_cast<char*>(tmp.constData());
  lxw_workbook* book = workbook_new_opt(path.constData(), &options);
  if (!book) {
    if (error) *error = QStringLiteral("The workbook could not be built.");
    return QByteArray();
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, SheetName(table.Title).toUtf8().constData());
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  std::map<std::pair<QString, bool>, lxw_format*> numberFormats;
  // Formats are cached per (spreadsheet format, bold); "General" needs none, so it gives the
  // shared bold format or none.
  auto numberFormat = [&](const QString& ours, bool isBold) -> lxw_format* {
    const QString excel = SpreadsheetFormat(ours);
    if (excel == QLatin1String("General")) return isBold ? bold : nullptr;
    auto key = std::make_pair(excel, isBold);
    auto it = numberFormats.find(key);
    if (it != numberFormats.end()) return it->second;
    lxw_format* format = workbook_add_format(book);
    format_set_num_format(format, excel.toUtf8().constData());
    if (isBold) format_set_bold(format);
    return numberFormats[key] = format;
  };
  std::vector<int> widths(table.Columns.size(), 8);
  // Mirrors the XLS put: width is text length plus 2 within 8 to 60, finite numbers take the
  // column format, and empty non-numbers are skipped.
  auto put = [&](int row, size_t col, const TExportCell& cell, bool isBold) {
    widths[col] = std::min(60, std::max(widths[col], int(cell.Text.size()) + 2));
    if (IsNumber(cell.Value) && std::isfinite(cell.Value.toDouble()))
      worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), cell.Value.toDouble(),
                             numberFormat(table.Columns[col].NumberFormat, isBold));
    else if (!cell.Text.isEmpty())
      worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), cell.Text.toUtf8().constData(),
                             isBold ? bold : nullptr);
  };
  const int top = HeadingRows(table);
  // The title and subtitle are written directly, not through put, so they do not widen the first
  // column.
  worksheet_write_string(sheet, 0, 0, table.Title.toUtf8().constData(), bold);
  if (!table.Subtitle.isEmpty()) worksheet_write_string(sheet, 1, 0, table.Subtitle.toUtf8().constData(), nullptr);
  for (size_t c = 0; c < table.Columns.size(); ++c) put(top, c, TExportCell{table.Columns[c].Caption, QVariant()}, true);
  for (size_t r = 0; r < table.Rows.size(); ++r)
    for (size_t c = 0; c < table.Columns.size() && c < table.Rows[r].size(); ++c)
      put(top + int(r) + 1, c, table.Rows[r][c], false);
  // The footer row is top + rows + 1, the same row the XLS writer uses.
  if (!table.Footer.empty())
    for (size_t c = 0; c < table.Columns.size() && c < table.Footer.size(); ++c)
      put(top + int(table.Rows.size()) + 1, c, table.Footer[c], true);
  for (size_t c = 0; c < widths.size(); ++c)
    worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
  // Closing writes the file and frees the workbook, so book and its formats must not be used after
  // this.
  const lxw_error result = workbook_close(book);
  if (result != LXW_NO_ERROR) {
    if (error) *error = QString::fromUtf8(lxw_strerror(result));
    return QByteArray();
  }
  QFile file(QFile::decodeName(path));
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return QByteArray();
  }
  return file.readAll();
}

}  // namespace

// ---------------------------------------------------------------- files

bool ExportTable(const TExportTable& table, TExportFormat format, const QString& fileName, QString* error) {
  // Only XLS and XLSX set reason; HTML, text and CSV always produce bytes.
  QString reason;
  QByteArray bytes;
  switch (format) {
    case TExportFormat::XLS:
      bytes = ExportToXLSBytes(table, &reason);
      break;
    case TExportFormat::XLSX:
      bytes = ExportToXLSXBytes(table, &reason);
      break;
    case TExportFormat::HTML:
      bytes = ExportToHTMLBytes(table);
      break;
    case TExportFormat::Text:
      bytes = ExportToTextBytes(table);
      break;
    case TExportFormat::CSV:
      bytes = ExportToCSVBytes(table);
      break;
  }
  // Failure needs both an empty result and a reason; otherwise the bytes go to WriteDataFileWhole,
  // which reports its own errors through error.
  if (bytes.isEmpty() && !reason.isEmpty()) {
    if (error) *error = reason;
    return false;
  }
  return WriteDataFileWhole(fileName, bytes, error);
}
