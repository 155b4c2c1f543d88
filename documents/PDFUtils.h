#pragma once
// The invoice and the receipt of a reservation as PDF files, drawn through a small
// PDF writer interface so that the layout does not depend on the drawing library.
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class TReservation;
class TReservationServiceList;

// Font style set of TPDFWriter::SetActiveFont.
enum TPDFFontStyle { pfsRegular = 0, pfsBold = 1, pfsUnderline = 2 };

// The drawing operations a document needs. Coordinates and sizes are in points from
// the top-left corner of the page, y growing downwards.
class TPDFWriter {
 public:
  virtual ~TPDFWriter() = default;

  // Flate-compresses page content (on by default; QPdfWriter always compresses).
  virtual void SetCompression(bool flate) = 0;
  // The file written by EndDoc.
  virtual void SetFileName(const QString& fileName) = 0;
  virtual void SetDocumentInfo(const QString& title, const QString& subject, const QString& author,
                               const QString& creator, const QString& keywords) = 0;
  // Opens the first page, A4 portrait (595 by 842 points). False when drawing cannot start.
  virtual bool BeginDoc() = 0;
  virtual void NewPage() = 0;
  // Writes the file. False when it could not be written; then nothing is left on disk
  // (an existing file of that name is kept as it was).
  virtual bool EndDoc() = 0;
  // Why the last EndDoc failed, in the user's words; empty when it did not fail on the file.
  virtual QString FailureReason() const { return QString(); }
  // Drops the document; nothing is written.
  virtual void Abort() = 0;

  // Reads a picture by its content, whatever the file's extension, at no more than the
  // size it is drawn (width by height points) at print resolution: a photo of many
  // megapixels is neither refused for its size nor embedded whole. Answers the index
  // for ShowImage, or -1 with the reason in error when the file is missing or holds no
  // picture that can be read.
  virtual int AddImageFromFile(const QString& fileName, double width, double height, QString* error) = 0;
  // Draws the picture scaled into the box; an unknown index draws nothing.
  virtual void ShowImage(int index, double x, double y, double width, double height) = 0;

  // Verdana where installed, otherwise a sans face of the same metrics; style is a set
  // of TPDFFontStyle flags, size in points.
  virtual void SetActiveFont(const QString& family, int style, double size) = 0;
  virtual double TextWidth(const QString& text) = 0;
  virtual double PageWidth() const = 0;
  // Draws text in the active font with the top-left corner of its line box at (x, y).
  virtual void TextOut(double x, double y, const QString& text) = 0;

  virtual void GStateSave() = 0;
  virtual void GStateRestore() = 0;
  virtual void SetLineWidth(double width) = 0;
  // Components from 0 to 1.
  virtual void SetRGBFillColor(double red, double green, double blue) = 0;
  virtual void SetRGBStrokeColor(double red, double green, double blue) = 0;
  // Path building: Rectangle, MoveTo and LineTo add to the current path; FillAndStroke
  // and Stroke paint it and start a new one.
  virtual void Rectangle(double x1, double y1, double x2, double y2) = 0;
  virtual void FillAndStroke() = 0;
  virtual void NoDash() = 0;
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void Stroke() = 0;
};

// The writer over QPdfWriter and QPainter. Needs a QGuiApplication (fonts). The
// document is built in memory and written at once by EndDoc.
std::unique_ptr<TPDFWriter> CreateQtPDFWriter();
// The same drawing onto target's pages (a printer or its preview); EndDoc writes no
// file. target must outlive the writer.
std::unique_ptr<TPDFWriter> CreatePageWriter(QPagedPaintDevice* target);
// The face that stands for Verdana: Verdana itself where installed, else DejaVu Sans.
QString PDFFontFamily();

// One reservation drawn as a document. The reservation and its service lines belong to
// the caller and must outlive the builder; the company texts are read when it is made.
class TPDFReservationDocument {
 public:
  virtual ~TPDFReservationDocument();
  TPDFReservationDocument(const TPDFReservationDocument&) = delete;
  TPDFReservationDocument& operator=(const TPDFReservationDocument&) = delete;

  // Writes the whole document to the file. True only when the file was written; on
  // failure no partly written file is left. A missing or unreadable logo is left out:
  // an unreadable one is said by Warning.
  bool Generate();
  // What the written document left out and why (a logo file that could not be read);
  // empty when nothing was.
  QString Warning() const { return FWarning; }
  // Why Generate could not write the file (disk full, ...); may be empty.
  QString FailureReason() const;

  // Replaces the writer (before Generate): tests record the drawing operations.
  void SetWriter(std::unique_ptr<TPDFWriter> writer);

 protected:
  TPDFReservationDocument(bool invoice, const QString& fileName,
                          const TReservationServiceList& services, const TReservation& reservation);

 private:
  void DrawHeader();
  void DrawCompanyName(double titleX);
  // Draws the text's lines from y down, 15 points apart, within maxWidth from x; the
  // y of the last line drawn.
  double WrappedText(double x, double y, double maxWidth, const QString& text);
  void DrawGuest();
  double DrawLines();
  void DrawTotals(double y);
  void CentreText(double y, const QString& text);
  void RightText(double x, double y, const QString& text);
  void Line(double x1, double y1, double x2, double y2);
  // y grows by step; past the last line of a page a new page starts at y 64 with the
  // given font.
  double StepDown(double y, double step, int style, double size);

  bool FInvoice;
  std::unique_ptr<TPDFWriter> FWriter;
  QString FCompanyName;
  QString FAddress;
  QString FCity;
  QString FPhone;
  QString FEmail;
  QString FWelcomeSlogan;
  QString FFileName;
  QString FWarning;
  const TReservationServiceList& FServices;
  const TReservation& FReservation;
};

class TPDFInvoice : public TPDFReservationDocument {
 public:
  TPDFInvoice(const QString& fileName, const TReservationServiceList& services,
              const TReservation& reservation);
};

// The invoice without the deposit and balance lines.
class TPDFReceipt : public TPDFReservationDocument {
 public:
  TPDFReceipt(const QString& fileName, const TReservationServiceList& services,
              const TReservation& reservation);
};

// Text broken at blanks into lines no wider than maxWidth by measure; a word wider than
// that is broken between letters. Runs of blanks count as one; empty text gives none.
QStringList WrapText(const QString& text, double maxWidth, const std::function<double(const QString&)>& measure);

// How the company name breaks into the two header lines: words from the start while
// the first line stays within maxWidth by measure; the rest, joined by single blanks,
// on the second line.
void SplitCompanyName(const QString& name, double maxWidth,
                      const std::function<double(const QString&)>& measure, QString* first,
                      QString* second);
