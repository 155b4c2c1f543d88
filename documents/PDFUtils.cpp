#include "documents/PDFUtils.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/FrameManagerClasses.h"
#include "model/MoneyUtils.h"
#include "data/SafeFileUtils.h"
#include "data/SQLUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomDSClasses.h"
#include "model/RoomOccupationDSClasses.h"

// ---- the Qt writer ----

namespace {

// Drawing runs at a hundred device units per point: glyph advances measured at that
// size are the font's own, not widths rounded to whole pixels.
constexpr int kResolution = 7200;
constexpr double kScale = kResolution / 72.0;
// Pictures are kept at the detail a printer shows, no finer.
constexpr double kPrintDotsPerInch = 300;

// A text string of the document information: UTF-16 with byte order mark, in hex.
QByteArray PDFTextString(const QString& text) {
  QByteArray hex = "<FEFF";
  for (const QChar c : text) hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return hex + '>';
}

QString XmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

QByteArray XmpMetadata(const QString& title, const QString& subject, const QString& author,
                       const QString& creator, const QString& keywords, const QString& producer) {
  const QString xmp = QStringLiteral(
      "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
      "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
      "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
      "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
      "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%2</rdf:li></rdf:Alt></dc:description>\n"
      "<dc:creator><rdf:Seq><rdf:li>%3</rdf:li></rdf:Seq></dc:creator>\n"
      "<xmp:CreatorTool>%4</xmp:CreatorTool>\n"
      "<pdf:Keywords>%5</pdf:Keywords>\n"
      "<pdf:Producer>%6</pdf:Producer>\n"
      "</rdf:Description>\n"
      "</rdf:RDF>\n"
      "</x:xmpmeta>\n"
      "<?xpacket end='w'?>\n")
                          .arg(XmlEscaped(title), XmlEscaped(subject), XmlEscaped(author),
                               XmlEscaped(creator), XmlEscaped(keywords), XmlEscaped(producer));
  return xmp.toUtf8();
}

struct TGraphicsState {
  QColor Fill = Qt::black;
  QColor Stroke = Qt::black;
  double LineWidth = 1;
};

class TQtPDFWriter : public TPDFWriter {
 public:
  TQtPDFWriter() = default;
  // Draws the pages on target (a printer) instead of writing a file; the page layout
  // is the target's, its corner the page's.
  explicit TQtPDFWriter(QPagedPaintDevice* target)
      : FTarget(target), FScale(target->logicalDpiY() / 72.0), FScaleX(target->logicalDpiX() / 72.0) {}
  ~TQtPDFWriter() override { Abort(); }

  void SetCompression(bool flate) override { FCompression = flate; }
  void SetFileName(const QString& fileName) override { FFileName = fileName; }
  void SetDocumentInfo(const QString& title, const QString& subject, const QString& author,
                       const QString& creator, const QString& keywords) override {
    FTitle = title;
    FSubject = subject;
    FAuthor = author;
    FCreator = creator;
    FKeywords = keywords;
  }

  bool BeginDoc() override {
    Abort();
    FFailure.clear();
    if (FTarget) {
      if (!FPainter.begin(FTarget)) return false;
      FState = TGraphicsState();
      FSaved.clear();
      FPath = QPainterPath();
      return true;
    }
    FBuffer.setData(QByteArray());
    if (!FBuffer.open(QIODevice::WriteOnly)) return false;
    FPdf = std::make_unique<QPdfWriter>(&FBuffer);
    FPdf->setResolution(kResolution);
    FPdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    FPdf->setTitle(FTitle);
    FPdf->setCreator(FCreator);
    FPdf->setDocumentXmpMetadata(XmpMetadata(FTitle, FSubject, FAuthor, FCreator, FKeywords, Producer()));
    if (!FPainter.begin(FPdf.get())) {
      Abort();
      return false;
    }
    FState = TGraphicsState();
    FSaved.clear();
    FPath = QPainterPath();
    return true;
  }

  void NewPage() override {
    if (!FPainter.isActive()) return;
    if (FTarget)
      FTarget->newPage();
    else
      FPdf->newPage();
  }

  bool EndDoc() override {
    if (!FPainter.isActive()) return false;
    if (FTarget) return FPainter.end();
    const bool drawn = FPainter.end();
    FBuffer.close();
    QByteArray document = FBuffer.data();
    FPdf.reset();
    if (!drawn || !AppendDocumentInfo(&document)) return false;
    // Written beside the target and renamed at the end, so a failed write leaves no
    // half file behind and keeps a file that was already there.
    return WriteDataFileWhole(FFileName, document, &FFailure);
  }

  QString FailureReason() const override { return FFailure; }

  void Abort() override {
    if (FPainter.isActive()) FPainter.end();
    FPdf.reset();
    if (FBuffer.isOpen()) FBuffer.close();
    FBuffer.setData(QByteArray());
  }

  int AddImageFromFile(const QString& fileName, double width, double height, QString* error) override {
    QImageReader reader(fileName);
    // By content: a PNG saved under the name Logo.jpg is still a picture.
    reader.setDecideFormatFromContent(true);
    // Read at the printed size: a JPEG is then decoded at a fraction of its size, so a
    // photo beyond the image allocation limit is read too, and the file stays small.
    const QSize drawn(static_cast<int>(std::ceil(width / 72 * kPrintDotsPerInch)),
                      static_cast<int>(std::ceil(height / 72 * kPrintDotsPerInch)));
    const QSize stored = reader.size();
    if (stored.isValid() && (stored.width() > drawn.width() || stored.height() > drawn.height()))
      reader.setScaledSize(stored.scaled(drawn, Qt::KeepAspectRatioByExpanding).boundedTo(stored));
    const QImage image = reader.read();
    if (image.isNull()) {
      if (error) *error = reader.errorString();
      return -1;
    }
    FImages.push_back(image);
    return static_cast<int>(FImages.size()) - 1;
  }

  void ShowImage(int index, double x, double y, double width, double height) override {
    if (!FPainter.isActive() || index < 0 || index >= static_cast<int>(FImages.size())) return;
    FPainter.drawImage(QRectF(x * FScaleX, y * FScale, width * FScaleX, height * FScale),
                       FImages[static_cast<size_t>(index)]);
  }

  void SetActiveFont(const QString& family, int style, double size) override {
    QFont font(family == QLatin1String("Verdana") ? PDFFontFamily() : family);
    font.setPointSizeF(size);
    font.setBold(style & pfsBold);
    font.setUnderline(style & pfsUnderline);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "ffi" must stay three letters for readers that copy or search the text.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging | QFont::PreferNoShaping));
    FFont = font;
    if (FPainter.isActive()) FPainter.setFont(font);
  }

  double TextWidth(const QString& text) override {
    return QFontMetricsF(FFont, MetricsDevice()).horizontalAdvance(text) / kScale;
  }

  double PageWidth() const override { return 595; }

  void TextOut(double x, double y, const QString& text) override {
    if (!FPainter.isActive() || text.isEmpty()) return;
    const QFontMetricsF metrics(FFont, MetricsDevice());
    FPainter.setPen(QPen(FState.Fill));
    FPainter.drawText(QPointF(x * FScaleX, (y + metrics.ascent() / kScale) * FScale), text);
  }

  void GStateSave() override { FSaved.push_back(FState); }
  void GStateRestore() override {
    if (FSaved.empty()) return;
    FState = FSaved.back();
    FSaved.pop_back();
  }
  void SetLineWidth(double width) override { FState.LineWidth = width; }
  void SetRGBFillColor(double red, double green, double blue) override {
    FState.Fill = QColor::fromRgbF(red, green, blue);
  }
  void SetRGBStrokeColor(double red, double green, double blue) override {
    FState.Stroke = QColor::fromRgbF(red, green, blue);
  }

  void Rectangle(double x1, double y1, double x2, double y2) override {
    FPath.addRect(QRectF(QPointF(x1 * FScaleX, y1 * FScale), QPointF(x2 * FScaleX, y2 * FScale)).normalized());
  }
  void FillAndStroke() override {
    if (FPainter.isActive()) {
      FPainter.fillPath(FPath, FState.Fill);
      FPainter.strokePath(FPath, Pen());
    }
    FPath = QPainterPath();
  }
  void NoDash() override {}
  void MoveTo(double x, double y) override { FPath.moveTo(x * FScaleX, y * FScale); }
  void LineTo(double x, double y) override { FPath.lineTo(x * FScaleX, y * FScale); }
  void Stroke() override {
    if (FPainter.isActive()) FPainter.strokePath(FPath, Pen());
    FPath = QPainterPath();
  }

 private:
  static QString Producer() { return QStringLiteral("Velmora"); }

  // Text is measured at the drawing resolution, also before the document is begun.
  QPaintDevice* MetricsDevice() {
    if (FPdf) return FPdf.get();
    if (!FMetricsPdf) {
      FMetricsPdf = std::make_unique<QPdfWriter>(&FMetricsBuffer);
      FMetricsPdf->setResolution(kResolution);
    }
    return FMetricsPdf.get();
  }

  QPen Pen() const {
    return QPen(FState.Stroke, FState.LineWidth * FScale, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  }

  // QPdfWriter stores only a title and a creator; the other fields go into a new
  // information dictionary added as an update at the end of the file.
  bool AppendDocumentInfo(QByteArray* document) const {
    static const QRegularExpression startXref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    static const QRegularExpression size(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression root(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    const QString text = QString::fromLatin1(*document);
    const int trailerAt = text.lastIndexOf(QStringLiteral("trailer"));
    if (trailerAt < 0) return false;
    const QString tail = text.mid(trailerAt);
    const QRegularExpressionMatch xref = startXref.match(tail);
    const QRegularExpressionMatch sizeMatch = size.match(tail);
    const QRegularExpressionMatch rootMatch = root.match(tail);
    if (!xref.hasMatch() || !sizeMatch.hasMatch() || !rootMatch.hasMatch()) return false;
    const int object = sizeMatch.captured(1).toInt();
    if (!document->endsWith('\n')) document->append('\n');
    const qsizetype objectAt = document->size();
    QByteArray info = QByteArray::number(object) + " 0 obj\n<<\n";
    info += "/Title " + PDFTextString(FTitle) + "\n";
    info += "/Subject " + PDFTextString(FSubject) + "\n";
    info += "/Author " + PDFTextString(FAuthor) + "\n";
    info += "/Creator " + PDFTextString(FCreator) + "\n";
    info += "/Keywords " + PDFTextString(FKeywords) + "\n";
    info += "/Producer " + PDFTextString(Producer()) + "\n";
    info += "/CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
            "Z)\n>>\nendobj\n";
    document->append(info);
    const qsizetype xrefAt = document->size();
    QByteArray update = "xref\n" + QByteArray::number(object) + " 1\n" +
                        QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " +
              rootMatch.captured(1).toLatin1() + "\n/Info " + QByteArray::number(object) +
              " 0 R\n/Prev " + xref.captured(1).toLatin1() + "\n>>\nstartxref\n" +
              QByteArray::number(xrefAt) + "\n%%EOF\n";
    document->append(update);
    return true;
  }

  // Text is always measured at the file's resolution, so a printed page is laid out
  // as the file is; drawing is at the device's own.
  QPagedPaintDevice* FTarget = nullptr;
  double FScale = kScale;
  double FScaleX = kScale;
  bool FCompression = true;
  QString FFileName;
  QString FTitle, FSubject, FAuthor, FCreator, FKeywords;
  QBuffer FBuffer;
  std::unique_ptr<QPdfWriter> FPdf;
  QString FFailure;
  QBuffer FMetricsBuffer;
  std::unique_ptr<QPdfWriter> FMetricsPdf;
  QPainter FPainter;
  QFont FFont;
  std::vector<QImage> FImages;
  TGraphicsState FState;
  std::vector<TGraphicsState> FSaved;
  QPainterPath FPath;
};

}  // namespace

std::unique_ptr<TPDFWriter> CreateQtPDFWriter() { return std::make_unique<TQtPDFWriter>(); }

std::unique_ptr<TPDFWriter> CreatePageWriter(QPagedPaintDevice* target) {
  return std::make_unique<TQtPDFWriter>(target);
}

QString PDFFontFamily() {
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(QStringLiteral("Verdana"))) return QStringLiteral("Verdana");
    return QStringLiteral("DejaVu Sans");
  }();
  return family;
}

void SplitCompanyName(const QString& name, double maxWidth,
                      const std::function<double(const QString&)>& measure, QString* first,
                      QString* second) {
  const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  first->clear();
  int taken = 0;
  for (; taken < words.size(); ++taken) {
    const QString candidate = first->isEmpty() ? words[taken] : *first + QLatin1Char(' ') + words[taken];
    if (measure(candidate) > maxWidth) break;
    *first = candidate;
  }
  *second = words.mid(taken).join(QLatin1Char(' '));
}

QStringList WrapText(const QString& text, double maxWidth, const std::function<double(const QString&)>& measure) {
  QStringList lines;
  QString line;
  for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (measure(joined) <= maxWidth) {
      line = joined;
      continue;
    }
    if (!line.isEmpty()) lines << line;
    // A word wider than the line goes in pieces, as many letters as fit (one at least).
    while (measure(word) > maxWidth && word.size() > 1) {
      qsizetype fits = 1;
      while (fits + 1 < word.size() && measure(word.left(fits + 1)) <= maxWidth) ++fits;
      lines << word.left(fits);
      word.remove(0, fits);
    }
    line = word;
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

// ---- the documents ----

namespace {

const QString kVerdana = QStringLiteral("Verdana");
constexpr double kLastLineY = 720;  // past it a line goes to a new page
constexpr double kNewPageY = 64;
constexpr double kLogoSide = 96;     // the logo's box at (32, 32)
constexpr double kRightMargin = 20;  // from the paper's right edge, where the amounts end
constexpr double kPaperMargin = 12;  // no text nearer the paper's edge than this (4 mm)
constexpr double kGap = 6;           // between texts that stand side by side
constexpr double kSmallestSize = 6;  // a text too long for its place shrinks to this

// The text cut to fit maxWidth in the active font, ending in an ellipsis.
QString Elided(TPDFWriter& w, const QString& text, double maxWidth) {
  const QString ellipsis(QChar(0x2026));
  if (w.TextWidth(text) <= maxWidth) return text;
  qsizetype low = 0, high = text.size();  // the longest fitting prefix, by halving
  while (low < high) {
    const qsizetype mid = (low + high + 1) / 2;
    if (w.TextWidth(text.left(mid) + ellipsis) <= maxWidth)
      low = mid;
    else
      high = mid - 1;
  }
  return text.left(low).trimmed() + ellipsis;
}

// Selects the largest size from size down to kSmallestSize at which the text fits
// maxWidth, and answers the text, elided when even the smallest is too wide.
QString FitLine(TPDFWriter& w, const QString& text, int style, double size, double maxWidth) {
  w.SetActiveFont(kVerdana, style, size);
  while (w.TextWidth(text) > maxWidth && size > kSmallestSize) {
    size = std::max(kSmallestSize, size - 0.5);
    w.SetActiveFont(kVerdana, style, size);
  }
  return Elided(w, text, maxWidth);
}

QString DateText(const QString& dateTime) {
  return StrToDateTimeSafe(dateTime).date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString Money(double value) { return FormatMoneyValue(value); }

QString CompanyText(const QString& ident) {
  return FrameManager ? FrameManager->GetCompanySetting(ident) : TFrameManager::CompanySettingDefault(ident);
}

}  // namespace

TPDFReservationDocument::TPDFReservationDocument(bool invoice, const QString& fileName,
                                                 const TReservationServiceList& services,
                                                 const TReservation& reservation)
    : FInvoice(invoice),
      FWriter(CreateQtPDFWriter()),
      FCompanyName(CompanyText(QStringLiteral("Name"))),
      FAddress(CompanyText(QStringLiteral("Address"))),
      FCity(CompanyText(QStringLiteral("City"))),
      FPhone(CompanyText(QStringLiteral("Phone"))),
      FEmail(QStringLiteral("Email: ") + CompanyText(QStringLiteral("Email"))),
      FWelcomeSlogan(CompanyText(QStringLiteral("WelcomeSlogan"))),
      FFileName(fileName),
      FServices(services),
      FReservation(reservation) {
  FWriter->SetCompression(true);
  FWriter->SetFileName(fileName);
}

TPDFReservationDocument::~TPDFReservationDocument() = default;

void TPDFReservationDocument::SetWriter(std::unique_ptr<TPDFWriter> writer) {
  FWriter = std::move(writer);
  FWriter->SetCompression(true);
  FWriter->SetFileName(FFileName);
}

bool TPDFReservationDocument::Generate() {
  const QString title = FInvoice ? QStringLiteral("Reservation Invoice") : QStringLiteral("Reservation Receipt");
  FWriter->SetDocumentInfo(title, title, FCompanyName,
                           QStringLiteral("Corvane Hotel Management System - Standard Version"),
                           QStringLiteral("Small Hotel Management: https://www.corvane.example/velmora"));
  FWarning.clear();
  if (!FWriter->BeginDoc()) return false;
  DrawHeader();
  DrawGuest();
  DrawTotals(DrawLines());
  return FWriter->EndDoc();
}

QString TPDFReservationDocument::FailureReason() const { return FWriter ? FWriter->FailureReason() : QString(); }

void TPDFReservationDocument::CentreText(double y, const QString& text) {
  FWriter->TextOut((FWriter->PageWidth() - FWriter->TextWidth(text)) / 2, y, text);
}

void TPDFReservationDocument::RightText(double x, double y, const QString& text) {
  FWriter->TextOut(x - FWriter->TextWidth(text), y, text);
}

void TPDFReservationDocument::Line(double x1, double y1, double x2, double y2) {
  FWriter->NoDash();
  FWriter->MoveTo(x1, y1);
  FWriter->LineTo(x2, y2);
  FWriter->Stroke();
}

void TPDFReservationDocument::DrawHeader() {
  TPDFWriter& w = *FWriter;
  const double pageWidth = w.PageWidth();
  const double right = pageWidth - kPaperMargin;
  // A logo that cannot be read is left out rather than costing the whole document, and
  // said. No logo file at all is no fault: none was chosen.
  const QString logoFile = TFrameManager::LogoFileName();
  if (QFileInfo::exists(logoFile)) {
    QString why;
    const int logo = w.AddImageFromFile(logoFile, kLogoSide, kLogoSide, &why);
    if (logo >= 0)
      w.ShowImage(logo, 32, 32, kLogoSide, kLogoSide);
    else
      FWarning = QStringLiteral("The logo %1 could not be read (%2); the document was made without it.")
                     .arg(logoFile, why);
  }

  const QString title = FInvoice ? QStringLiteral("INVOICE") : QStringLiteral("RECEIPT");
  const QString shortTitle = title.left(5);
  w.SetActiveFont(kVerdana, pfsRegular, 15);
  const double x0 = pageWidth - 2 * w.TextWidth(title);
  w.TextOut(x0, 64, title);
  DrawCompanyName(x0);

  w.SetActiveFont(kVerdana, pfsRegular, 10);
  const double labelX = x0 - w.TextWidth(shortTitle);
  const QString label = FInvoice ? QStringLiteral("INVOICE NO. ") : QStringLiteral("RECEIPT NO. ");
  const double labelEnd = labelX + w.TextWidth(label.trimmed());
  w.TextOut(labelX, 108, label);
  w.TextOut(labelX, 130, QStringLiteral("DATE "));

  // The company's lines stand between the logo and the labels beside them.
  const double half = std::min(pageWidth / 2 - 32 - kLogoSide, labelX - pageWidth / 2) - kGap;
  const double lineYs[] = {100, 115, 130, 145};
  const QString* lines[] = {&FAddress, &FCity, &FPhone, &FEmail};
  for (int i = 0; i < 4; ++i) CentreText(lineYs[i], FitLine(w, *lines[i], pfsRegular, 9, 2 * half));

  w.SetLineWidth(2);
  Line(200, 160, 400, 160);

  // The code and the date stand after the title's width, moved left to end at the
  // paper's margin when longer, and smaller when even that would reach the label.
  w.SetActiveFont(kVerdana, pfsBold | pfsUnderline, 10);
  const double valueX = x0 + w.TextWidth(title);
  const auto value = [&](double y, const QString& text) {
    w.SetActiveFont(kVerdana, pfsBold | pfsUnderline, 10);
    if (valueX + w.TextWidth(text) <= right) {
      w.TextOut(valueX, y, text);
      return;
    }
    const QString fitted = FitLine(w, text, pfsBold | pfsUnderline, 10, right - (labelEnd + kGap));
    w.TextOut(right - w.TextWidth(fitted), y, fitted);
  };
  value(108, FReservation.Code());
  value(130, DateText(FReservation.BuildTime()));
}
void TPDFReservationDocument::DrawCompanyName(double titleX) {
  TPDFWriter& w = *FWriter;
  const double pageWidth = w.PageWidth();
  const auto measure = [&w](const QString& text) { return w.TextWidth(text); };
  w.SetActiveFont(kVerdana, pfsBold | pfsUnderline, 15);
  QString first, second;
  SplitCompanyName(FCompanyName, 200, measure, &first, &second);
  if (!first.isEmpty()) CentreText(49, first);
  if (second.isEmpty()) return;
  // The rest stays in its box: between the logo and the title, above the address line
  // at 100. Wrapped there, and smaller when it needs more lines than the box holds.
  const double boxWidth = 2 * (std::min(pageWidth / 2 - 32 - kLogoSide, titleX - pageWidth / 2) - kGap);
  const double top = 71, bottom = 98;
  for (double size = 15;; size -= 0.5) {
    w.SetActiveFont(kVerdana, pfsBold | pfsUnderline, size);
    QStringList lines = WrapText(second, boxWidth, measure);
    const double step = size * 22 / 15;  // 49 to 71 at full size
    const int room = std::max(1, static_cast<int>((bottom - top - 1.2 * size) / step) + 1);
    if (lines.size() > room && size > kSmallestSize) continue;
    if (lines.size() > room) {
      const QString rest = lines.mid(room - 1).join(QLatin1Char(' '));
      lines = lines.mid(0, room - 1);
      lines << Elided(w, rest, boxWidth);
    }
    for (int i = 0; i < lines.size(); ++i) CentreText(top + i * step, lines[i]);
    return;
  }
}

void TPDFReservationDocument::DrawGuest() {
  TPDFWriter& w = *FWriter;
  // Long texts end at the right margin rather than beyond the paper.
  const double width = w.PageWidth() - kRightMargin - 32;
  w.SetActiveFont(kVerdana, pfsRegular, 10);
  w.TextOut(32, 160, QStringLiteral("Guest Details: "));
  w.TextOut(32, 175, FitLine(w, FReservation.GuestName(), pfsBold, 10, width));
  w.SetLineWidth(0.5);
  Line(32, 190, 190, 190);

  w.TextOut(32, 195, FitLine(w, FReservation.Address(), pfsRegular, 10, width));
  QStringList place;
  for (const QString& part : {FReservation.City(), FReservation.State(), FReservation.Country()})
    if (!part.isEmpty()) place << part;
  w.TextOut(32, 210, FitLine(w, place.join(QStringLiteral(", ")), pfsRegular, 10, width));
  Line(32, 208, 190, 208);
  Line(32, 223, 190, 223);
}

double TPDFReservationDocument::WrappedText(double x, double y, double maxWidth, const QString& text) {
  const QStringList lines = WrapText(text, maxWidth, [this](const QString& t) { return FWriter->TextWidth(t); });
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0) y = StepDown(y, 15, pfsRegular, 10);
    FWriter->TextOut(x, y, lines[i]);
  }
  return y;
}

double TPDFReservationDocument::DrawLines() {
  TPDFWriter& w = *FWriter;
  const double pageWidth = w.PageWidth();
  const double grey = 0.859375;
  w.GStateSave();
  w.SetLineWidth(0.5);
  w.SetRGBFillColor(grey, grey, grey);
  w.SetRGBStrokeColor(grey, grey, grey);
  w.Rectangle(32, 245, pageWidth - 16, 260);
  w.FillAndStroke();
  w.GStateRestore();

  w.SetActiveFont(kVerdana, pfsBold, 10);
  w.TextOut(35, 246, QStringLiteral("Date"));
  w.TextOut(105, 246, QStringLiteral("Name"));
  w.TextOut(335, 246, QStringLiteral("Qty."));
  w.TextOut(390, 246, QStringLiteral("Unit Price"));
  RightText(pageWidth - 20, 246, QStringLiteral("Amount"));

  w.SetActiveFont(kVerdana, pfsRegular, 10);
  // A name longer than its column goes on in further lines below, clear of the quantity.
  const auto nameWidth = [&w](const QString& quantity) { return 360 - w.TextWidth(quantity) - kGap - 105; };
  double y = 261;
  const qint64 nights = StrToDateTimeSafe(FReservation.CheckInDate())
                            .date()
                            .daysTo(StrToDateTimeSafe(FReservation.CheckOutDate()).date());
  const QString nightsText = nights == 1 ? QStringLiteral("1 Night") : QStringLiteral("%1 Nights").arg(nights);
  // A stay that moved rooms: one line per room, with its nights, so that the guest
  // sees where each night was spent.
  struct TRun {
    QString RoomID, First, Last;
    int Nights = 0;
    double Amount = 0;
  };
  std::vector<TRun> runs;
  if (FrameManager && !FReservation.ID().isEmpty()) {
    TRoomOccupationList stored;
    if (FrameManager->LoadRoomOccupations(&stored, FReservation.ID())) {
      std::vector<const TRoomOccupation*> live;
      for (const auto& night : stored)
        if (night->IsDelete() == 0) live.push_back(night.get());
      std::sort(live.begin(), live.end(), [](const TRoomOccupation* a, const TRoomOccupation* b) {
        return a->OccupationDate() < b->OccupationDate();
      });
      for (const TRoomOccupation* night : live) {
        if (runs.empty() || runs.back().RoomID != night->RoomID()) runs.push_back({night->RoomID(), night->OccupationDate().left(10), {}, 0, 0});
        runs.back().Last = night->OccupationDate().left(10);
        ++runs.back().Nights;
        runs.back().Amount += night->Rate();
      }
    }
  }
  if (runs.size() > 1) {
    bool first = true;
    for (const TRun& run : runs) {
      if (!first) y = StepDown(y, 15, pfsRegular, 10);
      first = false;
      TRoom room;
      // A room that cannot be read is named as the reservation names it (below).
      static_cast<void>(FrameManager->LoadRoom(&room, run.RoomID));
      const QString runNights =
          run.Nights == 1 ? QStringLiteral("1 Night") : QStringLiteral("%1 Nights").arg(run.Nights);
      w.TextOut(35, y, DateText(run.First));
      RightText(360, y, runNights);
      w.TextOut(390, y, Money(run.Amount / run.Nights));
      RightText(pageWidth - 20, y, Money(run.Amount));
      y = WrappedText(105, y, nameWidth(runNights),
                      QStringLiteral("Room: %1 (%2 to %3)")
                          .arg(room.Name().isEmpty() ? FReservation.Room() : room.Name(), run.First,
                               DateToStr(StrToDateTimeSafe(run.Last).date().addDays(1))));
    }
  } else {
    w.TextOut(35, y, DateText(FReservation.BuildTime()));
    RightText(360, y, nightsText);
    // A stay without nights has no price per night: the room total stands as it is.
    w.TextOut(390, y, Money(nights > 0 ? FReservation.RoomTotal() / nights : FReservation.RoomTotal()));
    RightText(pageWidth - 20, y, Money(FReservation.RoomTotal()));
    y = WrappedText(105, y, nameWidth(nightsText), QStringLiteral("Room: ") + FReservation.Room());
  }

  for (const auto& line : FServices) {
    y = StepDown(y, 15, pfsRegular, 10);
    const QString quantity = QString::number(line->Quantity());
    w.TextOut(35, y, DateText(line->ServiceTime()));
    RightText(360, y, quantity);
    w.TextOut(390, y, Money(line->Rate()));
    RightText(pageWidth - 20, y, Money(line->Subtotal()));
    y = WrappedText(105, y, nameWidth(quantity), line->ServiceName());
  }
  return y;
}

double TPDFReservationDocument::StepDown(double y, double step, int style, double size) {
  y += step;
  if (y > kLastLineY) {
    FWriter->NewPage();
    FWriter->SetActiveFont(kVerdana, style, size);
    y = kNewPageY;
  }
  return y;
}

void TPDFReservationDocument::DrawTotals(double y) {
  TPDFWriter& w = *FWriter;
  const double pageWidth = w.PageWidth();
  y = StepDown(y, 15, pfsBold, 10);
  w.SetLineWidth(0.25);
  Line(32, y, pageWidth - 16, y);

  y = StepDown(y, 4, pfsBold, 10);
  w.SetActiveFont(kVerdana, pfsBold, 10);
  const auto total = [&](const QString& label, double amount) {
    RightText(pageWidth - 120, y, label);
    RightText(pageWidth - 20, y, Money(amount));
  };
  total(QStringLiteral("Net total"), FReservation.RoomTotal() + FReservation.ServiceTotal());
  y = StepDown(y, 15, pfsBold, 10);
  total(QStringLiteral("Discount"), FReservation.Discount());
  y = StepDown(y, 15, pfsBold, 10);
  total(QStringLiteral("Tax/Fee"), FReservation.Tax());
  y = StepDown(y, 15, pfsBold, 10);
  total(QStringLiteral("Total amount"), FReservation.Total());
  if (FInvoice) {
    y = StepDown(y, 15, pfsBold, 10);
    total(QStringLiteral("Deposit"), FReservation.Paid());
    y = StepDown(y, 15, pfsBold, 10);
    total(QStringLiteral("Balance Due"), FReservation.Balance());
  }

  y = StepDown(y, 55, pfsRegular, 9);
  w.SetActiveFont(kVerdana, pfsRegular, 9);
  // A slogan wider than the page goes on in centred lines below.
  const QStringList lines =
      WrapText(FWelcomeSlogan, pageWidth - 2 * 32, [&w](const QString& text) { return w.TextWidth(text); });
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0) y = StepDown(y, 12, pfsRegular, 9);
    CentreText(y, lines[i]);
  }
}

TPDFInvoice::TPDFInvoice(const QString& fileName, const TReservationServiceList& services,
                         const TReservation& reservation)
    : TPDFReservationDocument(true, fileName, services, reservation) {}

TPDFReceipt::TPDFReceipt(const QString& fileName, const TReservationServiceList& services,
                         const TReservation& reservation)
    : TPDFReservationDocument(false, fileName, services, reservation) {}
