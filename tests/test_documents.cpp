// Invoice and receipt: the PDF files read back with poppler's tools (texts and their
// positions, pages, pictures, document information), the drawing of lines and bands,
// the company name's two lines, failures to write, finding a reservation by code, and
// the confirmation dialog.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <vector>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "ui/reservations/PDFConfirmFrm.h"
#include "documents/PDFUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/InfoDialogFrm.h"

using namespace Qt::StringLiterals;

namespace {

// Width of an A4 page in points, the same page size the information test expects pdfinfo to
// report. Centred texts are checked against half of it (297.5), and right-aligned texts against
// offsets from it.
constexpr double kPageWidth = 595;
// Largest gap allowed between a position pdftotext reports and the expected one. It also widens
// the margin checks in the long-text test, so rounding in the reader's boxes does not fail a test.
constexpr double kTolerance = 1;  // points

// ExitCode stays -1 when the tool timed out or did not exit normally, so a comparison with 0 fails
// in those cases as well.
struct TToolResult {
  int ExitCode = -1;
  QString Output;
};

// Runs one of poppler's or qpdf's programs; a tool that hangs fails the test, bounded.
TToolResult RunTool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  TToolResult result;
  // Waits at most 30 seconds. On timeout the child is killed and given one more second to end, so
  // it does not outlive the test, and the empty result goes back with ExitCode -1. A program that
  // never started also lands here, because waitForFinished returns false at once for a process
  // that is not running.
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished(1000);
    ADD_FAILURE() << program.toStdString() << " did not finish";
    return result;
  }
  // A crash gives CrashExit, whose exit code means nothing, so it is mapped to -1. Only standard
  // output is kept; what the tool writes to standard error is not returned.
  result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.Output = QString::fromUtf8(process.readAllStandardOutput());
  return result;
}

// One word as pdftotext -bbox reads it.
struct TWord {
  // Page counts from 1, in the order the page tags appear in pdftotext's output.
  int Page;
  QString Text;
  // Box in points with the origin at the top-left of the page, so a larger YMin is lower on the
  // page. The expected positions in the tests use the same orientation.
  double XMin, YMin, XMax, YMax;
};

// A run of words on one line, as the document drew one text.
struct TPhrase {
  // XMin and YMin come from the phrase's first word and XMax from its last, so the box spans the
  // whole drawn text on one line.
  int Page;
  double XMin, YMin, XMax;
};

// Runs pdftotext once in the constructor and keeps every word with its page and box. Find,
// Contains, Pages and Words only search this stored list and never run the tool again.
class TReadBack {
 public:
  explicit TReadBack(const QString& pdf) {
    // The trailing "-" makes pdftotext write its bbox XHTML to standard output, which RunTool
    // captures. A failed run leaves Output empty, so the reader then holds no words and no pages.
    const TToolResult result = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_EQ(result.ExitCode, 0) << "pdftotext failed on " << pdf.toStdString();
    // One pattern matches both page starts and words, so globalMatch yields them in document order
    // and a running counter can give each word its page. It is static, so it is compiled once for
    // every reader.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = tag.globalMatch(result.Output); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      // A page-start match has no capture groups. Its whole match is the literal alternative,
      // which tells it apart from a word.
      if (m.captured(0) == QLatin1String("<page ")) {
        ++page;
        continue;
      }
      // pdftotext escapes markup characters in word text, and they are turned back here so
      // searches use plain text. "&amp;" is replaced last so that an escaped "&amp;lt;" ends as
      // "&lt;" and is not unescaped twice into "<".
      QString text = m.captured(5);
      text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
      text.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
      FWords.push_back({page, text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble()});
    }
    // The number of page tags seen, so a page that holds no words still counts.
    FPages = page;
  }

  int Pages() const { return FPages; }
  const std::vector<TWord>& Words() const { return FWords; }

  // Every place where text stands as consecutive words of one line.
  std::vector<TPhrase> Find(const QString& text) const {
    std::vector<TPhrase> found;
    // Splitting on spaces means the number of spaces between words in the search text does not
    // matter. Each word must still equal a whole pdftotext word.
    const QStringList wanted = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const TWord& first : FWords) {
      if (first.Text != wanted.first()) continue;
      TPhrase phrase{first.Page, first.XMin, first.YMin, first.XMax};
      bool whole = true;
      for (int i = 1; i < wanted.size() && whole; ++i) {
        // The next word of the line: same page and height, the nearest one to the right.
        const TWord* next = nullptr;
        // A candidate must be on the same page, have a top within half a point of the phrase's
        // first word, and start no further left than the phrase's right edge, less a hundredth of
        // a point for rounding. Of these, the leftmost word is taken.
        for (const TWord& w : FWords)
          if (w.Page == phrase.Page && std::abs(w.YMin - phrase.YMin) < 0.5 && w.XMin > phrase.XMax - 0.01 &&
              (!next || w.XMin < next->XMin))
            next = &w;
        // The nearest word must be the wanted one and begin less than 8 points after the phrase.
        // Otherwise a word of another column on the same row would join it. For example, "Room:
        // Sea 101" matches only if "Sea" starts within 8 points after "Room:" ends, and "101"
        // within 8 points after "Sea".
        whole = next && next->Text == wanted[i] && next->XMin - phrase.XMax < 8;
        // Only a matching word extends the phrase, so the gap and the nearest-word search for the
        // next wanted word are measured from the new right edge.
        if (whole) phrase.XMax = next->XMax;
      }
      if (whole) found.push_back(phrase);
    }
    return found;
  }

  // True when the text appears anywhere, as whole consecutive words on one line. Part of a word
  // never matches.
  bool Contains(const QString& text) const { return !Find(text).empty(); }

 private:
  std::vector<TWord> FWords;
  int FPages = 0;
};

// Says which horizontal edge of a found phrase is compared with the expected X.
enum TAlign { Left, Right, Centre };

// A text expected at a position: x is the left edge, the right edge or ignored
// (centred on the page), y the top.
struct TExpectedText {
  QString Text;
  TAlign Align;
  // Ignored when Align is Centre. The phrase's midpoint is then compared with the page centre,
  // kPageWidth / 2.
  double X;
  double Y;
  // Counted from 1, as TReadBack numbers its pages.
  int Page;
};

// Each expected text passes if any of its occurrences lies on the given page with its top and its
// chosen edge within kTolerance. A failure lists every occurrence found with page, horizontal span
// and top, or says "nowhere", so a misplaced text can be told from a missing one.
void ExpectTexts(const TReadBack& pdf, const std::vector<TExpectedText>& table) {
  for (const TExpectedText& e : table) {
    const std::vector<TPhrase> found = pdf.Find(e.Text);
    const bool placed = std::any_of(found.begin(), found.end(), [&e](const TPhrase& p) {
      // For Centre the midpoint of the phrase is used. A phrase running from 250 to 345 has
      // midpoint 297.5, exactly the page centre.
      const double x = e.Align == Left ? p.XMin : e.Align == Right ? p.XMax : (p.XMin + p.XMax) / 2;
      const double wantedX = e.Align == Centre ? kPageWidth / 2 : e.X;
      return p.Page == e.Page && std::abs(p.YMin - e.Y) <= kTolerance && std::abs(x - wantedX) <= kTolerance;
    });
    std::string seen;
    for (const TPhrase& p : found)
      seen += " (page " + std::to_string(p.Page) + ", " + std::to_string(p.XMin) + "-" + std::to_string(p.XMax) +
              ", " + std::to_string(p.YMin) + ")";
    EXPECT_TRUE(placed) << "\"" << e.Text.toStdString() << "\" expected on page " << e.Page << " at x "
                        << e.X << ", y " << e.Y << "; found:" << (seen.empty() ? " nowhere" : seen);
  }
}

// Any exit status other than 0 from qpdf --check fails the test, and qpdf's report is printed with
// the failure.
void ExpectQpdfCheck(const QString& pdf) {
  const TToolResult check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
  EXPECT_EQ(check.ExitCode, 0) << check.Output.toStdString();
}

// Width of text in the document's face, as the writer measures it.
double Width(const QString& text, int style, double size) {
  std::unique_ptr<TPDFWriter> writer = CreateQtPDFWriter();
  writer->SetActiveFont(QStringLiteral("Verdana"), style, size);
  return writer->TextWidth(text);
}

class DocumentsTest : public ::testing::Test {
 protected:
  // Every test starts from the same company settings and the same confirmed reservation with two
  // service lines. The long-text test calls SetUp again for each case to restore these values.
  void SetUp() override {
    FrameManager->SetConfigStr(QStringLiteral("Company"), QStringLiteral("Name"), QStringLiteral("Harbourside Inn"));
    FrameManager->SetConfigStr(QStringLiteral("Company"), QStringLiteral("Address"), QStringLiteral("7 Pier Lane"));
    FrameManager->SetConfigStr(QStringLiteral("Company"), QStringLiteral("City"), QStringLiteral("Faro, 8000"));
    FrameManager->SetConfigStr(QStringLiteral("Company"), QStringLiteral("Phone"), QStringLiteral("Tel: 289 000"));
    FrameManager->SetConfigStr(QStringLiteral("Company"), QStringLiteral("Email"), QStringLiteral("desk@inn.example"));
    FrameManager->SetConfigStr(QStringLiteral("Company"), QStringLiteral("WelcomeSlogan"), QStringLiteral("Come back soon."));

    Reservation.SetCode(QStringLiteral("260314007"));
    Reservation.SetStatus(rsConfirmed);
    // Booked on the 14th, staying from the 20th: the document shows the booking date.
    Reservation.SetBuildTime(QStringLiteral("2026-03-14 10:22:05"));
    Reservation.SetCheckInDate(QStringLiteral("2026-03-20"));
    Reservation.SetCheckOutDate(QStringLiteral("2026-03-23"));
    Reservation.SetAdultNum(2);
    Reservation.SetRoom(QStringLiteral("Sea 101"));
    Reservation.SetGuestName(QStringLiteral("Ana Lopez"));
    Reservation.SetAddress(QStringLiteral("12 Quay Road"));
    Reservation.SetCity(QStringLiteral("Lisbon"));
    Reservation.SetCountry(QStringLiteral("Portugal"));
    // The money fields are set directly, not computed. Net 1200 + 45.5 = 1245.5, less the 10
    // discount, plus 123.55 tax gives the 1359.05 total, and 1359.05 - 100 paid leaves the 1259.05
    // balance. These are the figures the invoice test expects to see printed.
    Reservation.SetRoomTotal(1200);
    Reservation.SetServiceTotal(45.5);
    Reservation.SetDiscount(10);
    Reservation.SetTax(123.55);
    Reservation.SetTotal(1359.05);
    Reservation.SetPaid(100);
    Reservation.SetBalance(1259.05);
    // Breakfast is 12.5 × 2 = 25.00 and laundry 20.5 × 1 = 20.50. Their times give the dates
    // printed on the service rows, 2026-03-21 and 2026-03-22.
    AddService(QStringLiteral("Office breakfast"), 12.5, 2, QStringLiteral("2026-03-21 08:00:00"));
    AddService(QStringLiteral("Laundry"), 20.5, 1, QStringLiteral("2026-03-22 00:00:00"));
  }

  // CalculateSubtotal is called after both the rate and the quantity are set, so the subtotal uses
  // both. The new line is handed to Services as a raw pointer.
  void AddService(const QString& name, double rate, int quantity, const QString& time) {
    auto* line = new TReservationService;
    line->SetServiceTime(time);
    line->SetServiceName(name);
    line->SetRate(rate);
    line->SetQuantity(quantity);
    line->CalculateSubtotal();
    Services.Add(line);
  }

  // Every file a test writes goes into the temporary folder, which is removed with the fixture.
  QString File(const QString& name) const { return Dir.path() + QLatin1Char('/') + name; }

  // Writes the document of the fixture's reservation; true when Generate said so.
  bool Write(bool invoice, const QString& fileName) {
    if (invoice) return TPDFInvoice(fileName, Services, Reservation).Generate();
    return TPDFReceipt(fileName, Services, Reservation).Generate();
  }

  // Declared first, so it is constructed before and destroyed after the other members that may use
  // the database.
  TTestDatabase Database;
  QTemporaryDir Dir;
  TReservation Reservation;
  TReservationServiceList Services;
};

// Where the totals of a document stand when the last line drawn is at y.
std::vector<TExpectedText> Totals(double lastLineY, bool invoice, int page = 1) {
  std::vector<TExpectedText> table;
  double y = lastLineY + 15 + 4;
  // The receipt stops at "Total amount". Only the invoice adds "Deposit" and "Balance Due".
  const QStringList labels = invoice ? QStringList{QStringLiteral("Net total"), QStringLiteral("Discount"),
                                                   QStringLiteral("Tax/Fee"), QStringLiteral("Total amount"),
                                                   QStringLiteral("Deposit"), QStringLiteral("Balance Due")}
                                     : QStringList{QStringLiteral("Net total"), QStringLiteral("Discount"),
                                                   QStringLiteral("Tax/Fee"), QStringLiteral("Total amount")};
  for (const QString& label : labels) {
    table.push_back({label, Right, kPageWidth - 120, y, page});
    y += 15;
  }
  return table;
}

TEST_F(DocumentsTest, InvoiceDrawsEveryTextWhereItBelongs) {
  const QString pdf = File(QStringLiteral("INV260314007.pdf"));
  ASSERT_TRUE(Write(true, pdf));
  ExpectQpdfCheck(pdf);
  const TReadBack read(pdf);
  EXPECT_EQ(read.Pages(), 1);

  // The title's left edge x0 is two 15-point title widths in from the right edge. The labels start
  // one 10-point "INVOI" width left of x0, and the values one bold underlined 10-point "INVOICE"
  // width right of it. All are measured from the writer's metrics, so the expectations follow the
  // font.
  const double x0 = kPageWidth - 2 * Width(QStringLiteral("INVOICE"), pfsRegular, 15);
  const double labelX = x0 - Width(QStringLiteral("INVOI"), pfsRegular, 10);
  const double valueX = x0 + Width(QStringLiteral("INVOICE"), pfsBold | pfsUnderline, 10);
  // Table rows are 15 points apart: the column heads at 246, the room line at 261, and the two
  // service lines at 276 and 291. Each total's amount shares its label's row, at 310 through 385.
  std::vector<TExpectedText> table = {
      {QStringLiteral("Harbourside Inn"), Centre, 0, 49, 1},
      {QStringLiteral("INVOICE"), Left, x0, 64, 1},
      {QStringLiteral("7 Pier Lane"), Centre, 0, 100, 1},
      {QStringLiteral("Faro, 8000"), Centre, 0, 115, 1},
      {QStringLiteral("Tel: 289 000"), Centre, 0, 130, 1},
      {QStringLiteral("Email: desk@inn.example"), Centre, 0, 145, 1},
      {QStringLiteral("INVOICE NO."), Left, labelX, 108, 1},
      {QStringLiteral("DATE"), Left, labelX, 130, 1},
      {QStringLiteral("260314007"), Left, valueX, 108, 1},
      {QStringLiteral("2026-03-14"), Left, valueX, 130, 1},
      {QStringLiteral("Guest Details:"), Left, 32, 160, 1},
      {QStringLiteral("Ana Lopez"), Left, 32, 175, 1},
      {QStringLiteral("12 Quay Road"), Left, 32, 195, 1},
      {QStringLiteral("Lisbon, Portugal"), Left, 32, 210, 1},
      {QStringLiteral("Date"), Left, 35, 246, 1},
      {QStringLiteral("Name"), Left, 105, 246, 1},
      {QStringLiteral("Qty."), Left, 335, 246, 1},
      {QStringLiteral("Unit Price"), Left, 390, 246, 1},
      {QStringLiteral("Amount"), Right, kPageWidth - 20, 246, 1},
      // The room line: booking date, room, nights, a third of the room total.
      {QStringLiteral("2026-03-14"), Left, 35, 261, 1},
      {QStringLiteral("Room: Sea 101"), Left, 105, 261, 1},
      {QStringLiteral("3 Nights"), Right, 360, 261, 1},
      {QStringLiteral("$400.00"), Left, 390, 261, 1},
      {QStringLiteral("$1,200.00"), Right, kPageWidth - 20, 261, 1},
      {QStringLiteral("2026-03-21"), Left, 35, 276, 1},
      {QStringLiteral("Office breakfast"), Left, 105, 276, 1},
      {QStringLiteral("2"), Right, 360, 276, 1},
      {QStringLiteral("$12.50"), Left, 390, 276, 1},
      {QStringLiteral("$25.00"), Right, kPageWidth - 20, 276, 1},
      {QStringLiteral("2026-03-22"), Left, 35, 291, 1},
      {QStringLiteral("Laundry"), Left, 105, 291, 1},
      {QStringLiteral("1"), Right, 360, 291, 1},
      {QStringLiteral("$20.50"), Left, 390, 291, 1},
      {QStringLiteral("$20.50"), Right, kPageWidth - 20, 291, 1},
      {QStringLiteral("$1,245.50"), Right, kPageWidth - 20, 310, 1},
      {QStringLiteral("$10.00"), Right, kPageWidth - 20, 325, 1},
      {QStringLiteral("$123.55"), Right, kPageWidth - 20, 340, 1},
      {QStringLiteral("$1,359.05"), Right, kPageWidth - 20, 355, 1},
      {QStringLiteral("$100.00"), Right, kPageWidth - 20, 370, 1},
      {QStringLiteral("$1,259.05"), Right, kPageWidth - 20, 385, 1},
      {QStringLiteral("Come back soon."), Centre, 0, 440, 1},
  };
  // Adds the label positions for an invoice whose last service line is at 291.
  const std::vector<TExpectedText> totals = Totals(291, true);
  table.insert(table.end(), totals.begin(), totals.end());
  ExpectTexts(read, table);
}

TEST_F(DocumentsTest, ReceiptIsTheInvoiceWithoutDepositAndBalance) {
  const QString pdf = File(QStringLiteral("REC260314007.pdf"));
  ASSERT_TRUE(Write(false, pdf));
  ExpectQpdfCheck(pdf);
  const TReadBack read(pdf);
  // The same layout rules as the invoice, measured with "RECEIPT" instead, so a different title
  // width moves the labels and values with it.
  const double x0 = kPageWidth - 2 * Width(QStringLiteral("RECEIPT"), pfsRegular, 15);
  std::vector<TExpectedText> table = {
      {QStringLiteral("RECEIPT"), Left, x0, 64, 1},
      {QStringLiteral("RECEIPT NO."), Left, x0 - Width(QStringLiteral("RECEI"), pfsRegular, 10), 108, 1},
      {QStringLiteral("260314007"), Left, x0 + Width(QStringLiteral("RECEIPT"), pfsBold | pfsUnderline, 10), 108, 1},
      // The slogan follows "Total amount" at 355.
      {QStringLiteral("Come back soon."), Centre, 0, 410, 1},
  };
  // The receipt's four labels follow the same last service row at 291 as the invoice's.
  const std::vector<TExpectedText> totals = Totals(291, false);
  table.insert(table.end(), totals.begin(), totals.end());
  ExpectTexts(read, table);
  // Contains searches whole words over every page, so none of the invoice-only labels or the
  // invoice title may appear anywhere.
  EXPECT_FALSE(read.Contains(QStringLiteral("Deposit")));
  EXPECT_FALSE(read.Contains(QStringLiteral("Balance Due")));
  EXPECT_FALSE(read.Contains(QStringLiteral("INVOICE")));
}

TEST_F(DocumentsTest, ServiceLinesRunOnToFurtherPagesWithoutTheHeader) {
  struct TCase {
    int Lines;
    int LastLinePage;
    double LastLineY;
    std::vector<TExpectedText> After;  // totals and slogan
    int Pages;
  };
  // Builds the six invoice labels after the given last row on one page, plus the slogan at its own
  // page and top.
  const auto invoiceTotals = [](double lastLineY, int page, double sloganY, int sloganPage) {
    std::vector<TExpectedText> table = Totals(lastLineY, true, page);
    table.push_back({QStringLiteral("Come back soon."), Centre, 0, sloganY, sloganPage});
    return table;
  };
  const std::vector<TCase> cases = {
      // Thirty lines fill the first page; the totals' rule would fall at 726, so the
      // totals start the second page.
      {30, 1, 711,
       {{QStringLiteral("Net total"), Right, kPageWidth - 120, 68, 2},
        {QStringLiteral("Balance Due"), Right, kPageWidth - 120, 143, 2},
        {QStringLiteral("Come back soon."), Centre, 0, 198, 2}},
       2},
      // The 31st line opens the second page at 64.
      {31, 2, 64, invoiceTotals(64, 2, 64 + 19 + 75 + 55, 2), 2},
      {45, 2, 274, invoiceTotals(274, 2, 274 + 19 + 75 + 55, 2), 2},
      // Twenty-eight lines: the totals break between "Discount" (715) and "Tax/Fee".
      {28, 1, 681,
       {{QStringLiteral("Discount"), Right, kPageWidth - 120, 715, 1},
        {QStringLiteral("Tax/Fee"), Right, kPageWidth - 120, 64, 2},
        {QStringLiteral("Balance Due"), Right, kPageWidth - 120, 109, 2},
        {QStringLiteral("Come back soon."), Centre, 0, 164, 2}},
       2},
      // A long third page: line 31 + 44 = 75 is the first of page three.
      {75, 3, 64, invoiceTotals(64, 3, 213, 3), 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Lines);
    // Cleared and refilled, so each case has exactly c.Lines service lines and none from SetUp.
    // The room line still takes row 261, which puts Item1 at 276.
    Services.Clear();
    for (int i = 1; i <= c.Lines; ++i)
      AddService(QStringLiteral("Item%1").arg(i), 1, i, QStringLiteral("2026-03-21 08:00:00"));
    const QString pdf = File(QStringLiteral("lines%1.pdf").arg(c.Lines));
    ASSERT_TRUE(Write(true, pdf));
    ExpectQpdfCheck(pdf);
    const TReadBack read(pdf);
    EXPECT_EQ(read.Pages(), c.Pages);
    std::vector<TExpectedText> table = {
        {QStringLiteral("Item1"), Left, 105, 276, 1},
        {QStringLiteral("Item%1").arg(c.Lines), Left, 105, c.LastLineY, c.LastLinePage},
    };
    if (c.Lines >= 31) {
      table.push_back({QStringLiteral("Item30"), Left, 105, 711, 1});
      table.push_back({QStringLiteral("Item31"), Left, 105, 64, 2});
    }
    if (c.Lines >= 32) table.push_back({QStringLiteral("Item32"), Left, 105, 79, 2});
    table.insert(table.end(), c.After.begin(), c.After.end());
    ExpectTexts(read, table);
    // The column heads belong to the first page only.
    const std::vector<TPhrase> heads = read.Find(QStringLiteral("Unit Price"));
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].Page, 1);
  }
}

TEST_F(DocumentsTest, RoomLineCountsNightsAndPricesEach) {
  struct TCase {
    QString CheckIn, CheckOut;
    double RoomTotal;
    QString Quantity, UnitPrice;
  };
  // The unit price is the room total divided by the nights, printed to the cent: 100 / 3 gives
  // $33.33. Nights count whole dates, so 14:00 on the 20th to 11:00 on the 22nd makes 2, and 300 /
  // 2 = $150.00. A single night uses "Night" without the s.
  const TCase cases[] = {
      {QStringLiteral("2026-03-20"), QStringLiteral("2026-03-21"), 95, QStringLiteral("1 Night"), QStringLiteral("$95.00")},
      {QStringLiteral("2026-03-20"), QStringLiteral("2026-03-23"), 100, QStringLiteral("3 Nights"), QStringLiteral("$33.33")},
      // Times of day do not make a night.
      {QStringLiteral("2026-03-20 14:00:00"), QStringLiteral("2026-03-22 11:00:00"), 300, QStringLiteral("2 Nights"),
       QStringLiteral("$150.00")},
      // A stay without nights has no price per night to divide out: the total stands.
      {QStringLiteral("2026-03-20"), QStringLiteral("2026-03-20"), 80, QStringLiteral("0 Nights"), QStringLiteral("$80.00")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Quantity.toStdString() + " " + c.CheckOut.toStdString());
    Reservation.SetCheckInDate(c.CheckIn);
    Reservation.SetCheckOutDate(c.CheckOut);
    Reservation.SetRoomTotal(c.RoomTotal);
    // Every case reuses one file name, so each Generate must replace the previous document.
    const QString pdf = File(QStringLiteral("nights.pdf"));
    ASSERT_TRUE(Write(true, pdf));
    ExpectTexts(TReadBack(pdf), {{c.Quantity, Right, 360, 261, 1}, {c.UnitPrice, Left, 390, 261, 1}});
  }
}

// A stay that moved rooms: the invoice lists the nights of each room on a line of its
// own, with their dates, count and price.
TEST_F(DocumentsTest, NightsInTwoRoomsAreListedRoomByRoom) {
  TReservationPaymentList payments;
  TRoomOccupationList nights;
  // The room rows let the saved occupations show room names "101" and "102" on the invoice.
  for (const auto& [room, name] : {std::pair{"{R-101}", "101"}, std::pair{"{R-102}", "102"}})
    ASSERT_TRUE(Database.Manager()->ExecQuery(
        QStringLiteral("Insert Into Room(ID, Name, RoomTypeID, IsDelete) Values('%1', '%2', '{T}', 0)")
            .arg(QString::fromLatin1(room), QString::fromLatin1(name))));
  // Two nights in 101 at 152 and one in 102 at 120. The room total 424 equals 2 × 152 + 120.
  const struct {
    const char* Room;
    const char* Night;
    double Rate;
  } stay[] = {{"{R-101}", "2026-03-20", 152}, {"{R-101}", "2026-03-21", 152}, {"{R-102}", "2026-03-22", 120}};
  for (const auto& n : stay) {
    auto* night = new TRoomOccupation;
    night->SetRoomID(QString::fromLatin1(n.Room));
    night->SetOccupationDate(QString::fromLatin1(n.Night));
    night->SetRate(n.Rate);
    nights.Add(night);
  }
  Reservation.SetCheckInDate(QStringLiteral("2026-03-20"));
  Reservation.SetCheckOutDate(QStringLiteral("2026-03-23"));
  Reservation.SetRoomTotal(424);
  // Saving stores the occupations with the reservation, so the invoice can read the nights back
  // per room.
  ASSERT_TRUE(Database.Manager()->SaveReservation(&Reservation, &nights, &payments, &Services));
  const QString pdf = File(QStringLiteral("moved.pdf"));
  ASSERT_TRUE(Write(true, pdf));
  const TReadBack read(pdf);
  // Each room's range runs from its first night to the day after its last one: 101 covers the 20th
  // and 21st, so it ends on the 22nd.
  EXPECT_TRUE(read.Contains(QStringLiteral("Room: 101 (2026-03-20 to 2026-03-22)")));
  EXPECT_TRUE(read.Contains(QStringLiteral("Room: 102 (2026-03-22 to 2026-03-23)")));
  // The first room takes the room line's row at 261 with 2 × 152 = $304.00. The second room takes
  // the next row at 276.
  ExpectTexts(read, {{QStringLiteral("2 Nights"), Right, 360, 261, 1}, {QStringLiteral("$152.00"), Left, 390, 261, 1},
                     {QStringLiteral("$304.00"), Right, kPageWidth - 20, 261, 1}, {QStringLiteral("1 Night"), Right, 360, 276, 1},
                     {QStringLiteral("$120.00"), Left, 390, 276, 1}});
}

TEST_F(DocumentsTest, GuestPlaceLeavesOutEmptyParts) {
  struct TCase {
    QString City, State, Country, Expected;
  };
  // Empty parts are left out together with their commas, so two parts join with one ", ". The
  // result stays on the address row at 210, 32 points from the left edge.
  const TCase cases[] = {
      {QStringLiteral("Lisbon"), QString(), QStringLiteral("Portugal"), QStringLiteral("Lisbon, Portugal")},
      {QString(), QStringLiteral("Ontario"), QStringLiteral("Canada"), QStringLiteral("Ontario, Canada")},
      {QStringLiteral("Nice"), QStringLiteral("PACA"), QString(), QStringLiteral("Nice, PACA")},
      {QStringLiteral("Nice"), QStringLiteral("PACA"), QStringLiteral("France"), QStringLiteral("Nice, PACA, France")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected.toStdString());
    Reservation.SetCity(c.City);
    Reservation.SetState(c.State);
    Reservation.SetCountry(c.Country);
    const QString pdf = File(QStringLiteral("guest.pdf"));
    ASSERT_TRUE(Write(true, pdf));
    const TReadBack read(pdf);
    ExpectTexts(read, {{c.Expected, Left, 32, 210, 1}});
    // Contains compares whole words, so this catches a word that is exactly two commas.
    EXPECT_FALSE(read.Contains(QStringLiteral(",,")));
  }
}

TEST_F(DocumentsTest, LongCompanyNameTakesTwoCentredLines) {
  const QString name = QStringLiteral("Grand Harbourside Hotel and Seaside Spa Resort");
  FrameManager->SetConfigStr(QStringLiteral("Company"), QStringLiteral("Name"), name);
  QString first, second;
  // The split is computed with the same bold underlined 15-point measure and 200-point width the
  // test assumes for the document, so the test knows which two lines the document should print.
  SplitCompanyName(name, 200, [](const QString& text) { return Width(text, pfsBold | pfsUnderline, 15); }, &first,
                   &second);
  ASSERT_FALSE(first.isEmpty());
  ASSERT_FALSE(second.isEmpty());
  const QString pdf = File(QStringLiteral("name.pdf"));
  ASSERT_TRUE(Write(true, pdf));
  // The second line sits 22 points below the first, both centred on the page.
  ExpectTexts(TReadBack(pdf), {{first, Centre, 0, 49, 1}, {second, Centre, 0, 71, 1}});
  // The first line is as long as it can be within 200 points.
  EXPECT_LE(Width(first, pfsBold | pfsUnderline, 15), 200);
  // Adding the second line's first word to the first line would pass 200 points. This shows the
  // break is not made earlier than needed.
  EXPECT_GT(Width(first + QLatin1Char(' ') + second.section(QLatin1Char(' '), 0, 0), pfsBold | pfsUnderline, 15), 200);
}

// A solid red picture, so that the page shows where the logo landed.
QByteArray RedPicture(const char* format, int width = 40, int height = 40) {
  QImage image(width, height, QImage::Format_RGB888);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Long texts keep the layout: nothing runs off the paper or past the right margin,
// no two words print over each other or over the logo, and nothing is lost on the way.
TEST_F(DocumentsTest, LongTextsStayOnThePageAndOffTheirNeighbours) {
  struct TCase {
    const char* Name;
    QString Code, Company, Room, Service, Slogan;
  };
  // A service name long enough that it cannot fit in one row of the name column.
  const QString meal = QStringLiteral("Champagne breakfast with smoked salmon, eggs Benedict and freshly squeezed "
                                      "orange juice served in the room");
  // Each case changes a single field of the fixture. An empty field keeps SetUp's value and adds
  // no words to the loss check.
  const TCase cases[] = {
      {"an 11-digit code", QStringLiteral("26031400712"), {}, {}, {}, {}},
      {"a 13-character code", QStringLiteral("2603140071234"), {}, {}, {}, {}},
      {"a long service name", {}, {}, {}, meal, {}},
      {"a service name of one long word", {}, {}, {}, QStringLiteral("Kurtaxe-Übernachtungsabgabe-Sammelrechnung-Nachtrag"), {}},
      {"a long room name", {}, {}, QStringLiteral("Presidential Suite with Sea View Terrace"), {}, {}},
      {"a long company name", {}, QStringLiteral("The Grand Harbourside Hotel and Seaside Spa Resort of the Western Algarve"), {}, {}, {}},
      {"a very long company name", {},
       QStringLiteral("The Grand Harbourside Hotel, Conference Centre and Seaside Spa Resort of the Western Algarve "
                      "Coast, Portugal, under the Management of Harbourside Hospitality Group Limited"),
       {}, {}, {}},
      {"a long slogan", {}, {}, {}, {},
       QStringLiteral("Thank you for staying with us at the Harbourside Inn; we hope to welcome you back again soon, "
                      "perhaps for the summer festival or the quiet weeks of winter.")},
  };
  // A logo is written before all cases, so the check that no word is drawn over the logo has a
  // picture to avoid.
  QFile logo(TFrameManager::LogoFileName());
  ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
  logo.write(RedPicture("JPG"));
  logo.close();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Services.Clear();
    // SetUp runs again to restore the company settings and reservation the previous case changed.
    // Services is cleared first because SetUp adds its two lines again.
    SetUp();
    if (!c.Code.isEmpty()) Reservation.SetCode(c.Code);
    if (!c.Company.isEmpty())
      FrameManager->SetConfigStr(QStringLiteral("Company"), QStringLiteral("Name"), c.Company);
    if (!c.Room.isEmpty()) Reservation.SetRoom(c.Room);
    if (!c.Service.isEmpty()) AddService(c.Service, 48.5, 2, QStringLiteral("2026-03-22 09:00:00"));
    if (!c.Slogan.isEmpty())
      FrameManager->SetConfigStr(QStringLiteral("Company"), QStringLiteral("WelcomeSlogan"), c.Slogan);
    const QString pdf = File(QStringLiteral("long.pdf"));
    ASSERT_TRUE(Write(true, pdf));
    const TReadBack read(pdf);
    const std::vector<TWord>& words = read.Words();
    for (size_t i = 0; i < words.size(); ++i) {
      const TWord& a = words[i];
      // No word may end more than 12 points before the paper's right edge or start before the
      // 32-point left margin, each with kTolerance to spare.
      EXPECT_LE(a.XMax, kPageWidth - 12 + kTolerance) << a.Text.toStdString() << " past the paper's margin";
      EXPECT_GE(a.XMin, 32 - kTolerance) << a.Text.toStdString();
      // The logo box on page 1 is taken as the square up to 128 points across and down. Any word
      // starting inside that square fails.
      EXPECT_FALSE(a.Page == 1 && a.XMin < 128 && a.YMin < 128) << a.Text.toStdString() << " over the logo";
      for (size_t j = i + 1; j < words.size(); ++j) {
        const TWord& b = words[j];
        // A hair of overlap is the glyphs' boxes touching, not text over text.
        const bool over = a.Page == b.Page && std::min(a.XMax, b.XMax) - std::max(a.XMin, b.XMin) > 0.5 &&
                          std::min(a.YMax, b.YMax) - std::max(a.YMin, b.YMin) > 0.5;
        EXPECT_FALSE(over) << a.Text.toStdString() << " and " << b.Text.toStdString() << " print over each other";
      }
    }
    // Every word is there, whole or broken between the lines of its column.
    QString all, nameColumn;
    // Words are joined without spaces, so a word the document broke across rows still shows up as
    // a substring of this run.
    for (const TWord& w : words) all += w.Text;
    std::vector<TWord> named;
    // The name column is taken as the words between x 104 and 355. It is rebuilt in reading order
    // (page, then top, then left), because a wrapped name continues on the following row of that
    // column.
    std::copy_if(words.begin(), words.end(), std::back_inserter(named),
                 [](const TWord& w) { return w.XMin >= 104 && w.XMax < 355; });
    std::stable_sort(named.begin(), named.end(), [](const TWord& a, const TWord& b) {
      return std::tie(a.Page, a.YMin, a.XMin) < std::tie(b.Page, b.YMin, b.XMin);
    });
    for (const TWord& w : named) nameColumn += w.Text;
    // Every word of every changed text must be found in the run of the whole document or in the
    // run of the name column. An unchanged, empty field adds nothing to check.
    for (const QString& text : {c.Code, c.Company, c.Room, c.Service, c.Slogan})
      for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        EXPECT_TRUE(all.contains(word) || nameColumn.contains(word))
            << "lost: " << word.toStdString() << " in " << nameColumn.toStdString();
    if (!c.Code.isEmpty()) {
      // Contains needs the code as one whole word on one line, so a code broken in two fails here
      // even though the loss check above would pass it.
      EXPECT_TRUE(read.Contains(c.Code)) << "the code stays one word";
    }
    // The added service is the third service row, at 276 + 2 × 15 = 306. Its quantity and its 48.5
    // × 2 = $97.00 are expected on that first row even when the name wraps below it.
    if (!c.Service.isEmpty()) ExpectTexts(read, {{QStringLiteral("2"), Right, 360, 306, 1}, {QStringLiteral("$97.00"), Right, kPageWidth - 20, 306, 1}});
  }
}

TEST(CompanyNameSplit, FirstLineKeepsWordsWithinTheWidth) {
  // At ten points a character, "abcdefghij abcdefghi" is 20 characters, exactly 200 points, and
  // fits. One more letter makes 210 and sends the second word to the second line. A first word
  // wider than 200 leaves the first line empty, runs of spaces collapse to single spaces, and an
  // empty name gives two empty lines.
  struct TCase {
    QString Name, First, Second;
  };
  // Ten points a character, so 200 points hold twenty.
  const TCase cases[] = {
      {QStringLiteral("Small Inn"), QStringLiteral("Small Inn"), QString()},
      {QStringLiteral("abcdefghij abcdefghi"), QStringLiteral("abcdefghij abcdefghi"), QString()},
      {QStringLiteral("abcdefghij abcdefghij"), QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij")},
      {QStringLiteral("Harbourside Grand Hotel Resort"), QStringLiteral("Harbourside Grand"),
       QStringLiteral("Hotel Resort")},
      // Collecting stops at the first word that does not fit, even if a later one would.
      {QStringLiteral("Aaaaaaaaaa Bbbbbbbbbbbbbb C"), QStringLiteral("Aaaaaaaaaa"), QStringLiteral("Bbbbbbbbbbbbbb C")},
      {QStringLiteral("Supercalifragilisticexpialidocious Inn"), QString(),
       QStringLiteral("Supercalifragilisticexpialidocious Inn")},
      {QStringLiteral("  Grand   Inn  "), QStringLiteral("Grand Inn"), QString()},
      {QString(), QString(), QString()},
  };
  for (const TCase& c : cases) {
    // Both outputs start as "stale", so each case shows they are overwritten, and set empty when a
    // line has nothing.
    QString first = QStringLiteral("stale"), second = QStringLiteral("stale");
    SplitCompanyName(c.Name, 200, [](const QString& text) { return 10.0 * text.size(); }, &first, &second);
    EXPECT_EQ(first, c.First) << c.Name.toStdString();
    EXPECT_EQ(second, c.Second) << c.Name.toStdString();
  }
}

// The logo is read at the size it is printed: a photo too big for the image reader's
// allocation limit is drawn, and a large one does not make a large document. One that
// cannot be read is left out and said; no logo file at all is no fault.
TEST_F(DocumentsTest, LogoIsReadByItsContentAndAnUnreadableOneIsLeftOut) {
  struct TCase {
    const char* Name;
    bool Exists;
    QByteArray Bytes;
    bool Drawn;
  };
  const TCase cases[] = {
      {"no logo file", false, {}, false},
      {"a JPEG", true, RedPicture("JPG"), true},
      {"a PNG named Logo.jpg", true, RedPicture("PNG"), true},
      {"a photo past the allocation limit", true, RedPicture("JPG", 8200, 6000), true},
      {"garbage", true, QByteArray("this is not a picture at all"), false},
      {"an empty file", true, QByteArray(), false},
      {"a cut-off PNG", true, RedPicture("PNG").left(30), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Removing the previous logo lets "no logo file" start without one. Each other case writes its
    // own bytes, and the file is closed when its QFile leaves the block.
    QFile::remove(TFrameManager::LogoFileName());
    if (c.Exists) {
      QFile logo(TFrameManager::LogoFileName());
      ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
      logo.write(c.Bytes);
    }
    const QString pdf = File(QStringLiteral("logo.pdf"));
    // Removing the previous document ensures the checks below read this case's output, not the
    // last one's.
    QFile::remove(pdf);
    TPDFInvoice invoice(pdf, Services, Reservation);
    ASSERT_TRUE(invoice.Generate()) << "the document is written with or without its logo";
    // The warning must mention "could not be read" exactly when a logo file exists but is not
    // drawn. A missing file gives no such warning.
    EXPECT_EQ(invoice.Warning().contains(QStringLiteral("could not be read")), c.Exists && !c.Drawn)
        << invoice.Warning().toStdString();
    // Kept at its printed size: 96 points at 300 dots an inch are 400 pixels.
    const QStringList images = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                   .mid(2);
    EXPECT_EQ(images.size(), c.Drawn ? 1 : 0);
    for (const QString& line : images) {
      const QStringList fields = line.simplified().split(QLatin1Char(' '));
      ASSERT_GE(fields.size(), 5);
      // The smaller side is checked so that an image of any aspect ratio kept at the printed size
      // passes.
      EXPECT_LE(std::min(fields[3].toInt(), fields[4].toInt()), 400) << line.toStdString();
    }
    ExpectQpdfCheck(pdf);
    EXPECT_TRUE(TReadBack(pdf).Contains(QStringLiteral("Harbourside Inn")));

    // The corner of the page at one pixel a point: red inside the logo box (32..128),
    // white outside it.
    const QString prefix = File(QStringLiteral("corner"));
    // Only the top-left 150 by 150 pixels are rendered. With -singlefile the image is written to
    // the prefix plus ".png", without a page number, which is the name loaded below.
    ASSERT_EQ(RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                                   QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"),
                                                   QStringLiteral("0"), QStringLiteral("-W"), QStringLiteral("150"),
                                                   QStringLiteral("-H"), QStringLiteral("150"), QStringLiteral("-singlefile"),
                                                   pdf, prefix})
                  .ExitCode,
              0);
    const QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const auto isRed = [&page](int x, int y) {
      const QColor c = page.pixelColor(x, y);
      return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    // Three samples just inside the logo box's corners and at its centre are red only when the
    // logo is drawn.
    EXPECT_EQ(isRed(34, 34), c.Drawn);
    EXPECT_EQ(isRed(80, 80), c.Drawn);
    EXPECT_EQ(isRed(126, 126), c.Drawn);
    // Points 3 points left of and below the box must never be red, so a logo drawn too large or
    // misplaced also fails.
    EXPECT_FALSE(isRed(29, 80));
    EXPECT_FALSE(isRed(80, 131));
  }
}

TEST_F(DocumentsTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  const QString inMissingFolder = File(QStringLiteral("no/such/folder/INV.pdf"));
  EXPECT_FALSE(Write(true, inMissingFolder));
  EXPECT_FALSE(QFile::exists(inMissingFolder));

  const QString folder = File(QStringLiteral("taken"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // The path names an existing folder. Writing must fail and leave the folder as it was.
  EXPECT_FALSE(Write(false, folder)) << "a folder of that name is no file to write";
  EXPECT_TRUE(QFileInfo(folder).isDir());
  // Only files are listed, so the "taken" folder itself does not count. Neither failed write may
  // leave a file behind in the temporary folder.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 0) << "no half-written file left beside it";

  // Writing again over an earlier document replaces it.
  const QString pdf = File(QStringLiteral("again.pdf"));
  QFile old(pdf);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  // The old three-byte file is replaced, and the read-back finds a complete invoice.
  EXPECT_TRUE(Write(true, pdf));
  EXPECT_TRUE(TReadBack(pdf).Contains(QStringLiteral("Balance Due")));
}

TEST_F(DocumentsTest, DocumentInformationNamesTheKindAndTheCompany) {
  struct TCase {
    bool Invoice;
    const char* Title;
  };
  for (const TCase& c : {TCase{true, "Reservation Invoice"}, TCase{false, "Reservation Receipt"}}) {
    const QString pdf = File(QStringLiteral("info.pdf"));
    ASSERT_TRUE(Write(c.Invoice, pdf));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf}).Output;
    // Finds the line starting with the field name and a colon anywhere in pdfinfo's output, and
    // returns the trimmed rest. A field that is missing yields an empty string, which fails the
    // comparisons.
    const auto field = [&info](const char* name) {
      const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QLatin1String(name)),
                                    QRegularExpression::MultilineOption);
      return line.match(info).captured(1).trimmed();
    };
    EXPECT_EQ(field("Title"), QLatin1String(c.Title));
    EXPECT_EQ(field("Subject"), QLatin1String(c.Title));
    EXPECT_EQ(field("Author"), QStringLiteral("Harbourside Inn"));
    // Creator carries a fixed application string, not the configured company.
    EXPECT_EQ(field("Creator"), QStringLiteral("Corvane Hotel Management System - Standard Version"));
    EXPECT_TRUE(field("Keywords").startsWith(QStringLiteral("Small Hotel Management: ")));
    // A4 in points, the page size the layout tests measure against.
    EXPECT_EQ(field("Page size"), QStringLiteral("595 x 842 pts (A4)"));
  }
}

// ---- the drawing of lines and the band, recorded ----

// Records strokes and fills with the line width and colours of the moment; texts
// measure six points a character.
class TRecordingWriter : public TPDFWriter {
 public:
  struct TStroke {
    double Width, X1, Y1, X2, Y2;
  };
  struct TFill {
    QRectF Box;
    QColor Fill, Stroke;
    double Width;
  };
  struct TImage {
    double X, Y, W, H;
  };
  // The vectors belong to the test and are reached through these pointers, so the records are
  // still there after the invoice, which takes ownership of the writer, has finished with it.
  std::vector<TStroke>* Strokes;
  std::vector<TFill>* Fills;
  std::vector<TImage>* Images;

  TRecordingWriter(std::vector<TStroke>* strokes, std::vector<TFill>* fills, std::vector<TImage>* images)
      : Strokes(strokes), Fills(fills), Images(images) {}
  void SetCompression(bool) override {}
  void SetFileName(const QString&) override {}
  void SetDocumentInfo(const QString&, const QString&, const QString&, const QString&, const QString&) override {}
  bool BeginDoc() override { return true; }
  void NewPage() override {}
  bool EndDoc() override { return true; }
  void Abort() override {}
  // Returns image id 0 and leaves the error text untouched, so the logo counts as loaded and its
  // box reaches ShowImage.
  int AddImageFromFile(const QString&, double, double, QString*) override { return 0; }
  void ShowImage(int, double x, double y, double w, double h) override { Images->push_back({x, y, w, h}); }
  void SetActiveFont(const QString&, int, double) override {}
  double TextWidth(const QString& text) override { return 6.0 * text.size(); }
  double PageWidth() const override { return kPageWidth; }
  void TextOut(double, double, const QString&) override {}
  // States are copied onto a stack, so a width or colour set between a save and its restore does
  // not carry over to later strokes, as with a PDF graphics state.
  void GStateSave() override { FSaved.push_back(FState); }
  void GStateRestore() override {
    FState = FSaved.back();
    FSaved.pop_back();
  }
  void SetLineWidth(double width) override { FState.Width = width; }
  void SetRGBFillColor(double r, double g, double b) override { FState.Fill = QColor::fromRgbF(r, g, b); }
  void SetRGBStrokeColor(double r, double g, double b) override { FState.Stroke = QColor::fromRgbF(r, g, b); }
  // Only the last rectangle is kept. FillAndStroke records it with the fill colour, stroke colour
  // and width current at that moment.
  void Rectangle(double x1, double y1, double x2, double y2) override { FBox = QRectF(QPointF(x1, y1), QPointF(x2, y2)); }
  void FillAndStroke() override { Fills->push_back({FBox, FState.Fill, FState.Stroke, FState.Width}); }
  void NoDash() override {}
  // MoveTo and LineTo keep only their last points, so each Stroke records one segment from the
  // last MoveTo to the last LineTo.
  void MoveTo(double x, double y) override { FFrom = QPointF(x, y); }
  void LineTo(double x, double y) override { FTo = QPointF(x, y); }
  void Stroke() override {
    Strokes->push_back({FState.Width, FFrom.x(), FFrom.y(), FTo.x(), FTo.y()});
    // Lines are drawn in black: a colour left over from the band would fade them.
    EXPECT_EQ(FState.Stroke, QColor(Qt::black));
  }

 private:
  // Starts as a real PDF graphics state does: width 1, black fill and black stroke.
  struct TState {
    double Width = 1;
    QColor Fill = Qt::black, Stroke = Qt::black;
  };
  TState FState;
  std::vector<TState> FSaved;
  QRectF FBox;
  QPointF FFrom, FTo;
};

TEST_F(DocumentsTest, RulesAndTheGreyBandAreDrawnWithTheirWidths) {
  std::vector<TRecordingWriter::TStroke> strokes;
  std::vector<TRecordingWriter::TFill> fills;
  std::vector<TRecordingWriter::TImage> images;
  // With a readable logo on disk, the invoice asks to show it, and the image's box is recorded.
  QFile logo(TFrameManager::LogoFileName());
  ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
  logo.write(RedPicture("JPG"));
  logo.close();
  TPDFInvoice invoice(File(QStringLiteral("x.pdf")), Services, Reservation);
  // Only drawing calls reach the recording writer, so no PDF is written and the order and state of
  // each stroke and fill can be checked.
  invoice.SetWriter(std::make_unique<TRecordingWriter>(&strokes, &fills, &images));
  ASSERT_TRUE(invoice.Generate());

  // The rule under the table lies one row below the last service line.
  const double totalsRuleY = 291 + 15;
  // The expected strokes in order: a 2-point rule from 200 to 400 at 160, three half-point rules
  // from 32 to 190 under the guest lines, and a quarter-point rule across the table to 16 points
  // from the right edge. The size check below rejects any extra stroke.
  const std::vector<TRecordingWriter::TStroke> expected = {
      {2, 200, 160, 400, 160},
      {0.5, 32, 190, 190, 190},
      {0.5, 32, 208, 190, 208},
      {0.5, 32, 223, 190, 223},
      {0.25, 32, totalsRuleY, kPageWidth - 16, totalsRuleY},
  };
  ASSERT_EQ(strokes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(strokes[i].Width, expected[i].Width);
    EXPECT_DOUBLE_EQ(strokes[i].X1, expected[i].X1);
    EXPECT_DOUBLE_EQ(strokes[i].Y1, expected[i].Y1);
    EXPECT_DOUBLE_EQ(strokes[i].X2, expected[i].X2);
    EXPECT_DOUBLE_EQ(strokes[i].Y2, expected[i].Y2);
  }
  ASSERT_EQ(fills.size(), 1u);
  // The one fill is the grey band behind the column heads, 32 to 16 points from the right edge and
  // 245 to 260 down. Its fill and edge share one grey.
  EXPECT_EQ(fills[0].Box, QRectF(QPointF(32, 245), QPointF(kPageWidth - 16, 260)));
  const QColor grey = QColor::fromRgbF(0.859375, 0.859375, 0.859375);
  EXPECT_EQ(fills[0].Fill, grey);
  EXPECT_EQ(fills[0].Stroke, grey);
  EXPECT_DOUBLE_EQ(fills[0].Width, 0.5);
  // The logo is a 96-point square at 32, 32, the same 32 to 128 box the pixel test samples.
  ASSERT_EQ(images.size(), 1u);
  EXPECT_DOUBLE_EQ(images[0].X, 32);
  EXPECT_DOUBLE_EQ(images[0].Y, 32);
  EXPECT_DOUBLE_EQ(images[0].W, 96);
  EXPECT_DOUBLE_EQ(images[0].H, 96);
}

// ---- a stored reservation found by its code ----

TEST_F(DocumentsTest, StoredReservationIsFoundByItsCode) {
  TRoomOccupationList nights;
  TReservationPaymentList payments;
  // Saving gives Reservation the ID the found copy is compared with below.
  ASSERT_TRUE(Database.Manager()->SaveReservation(&Reservation, &nights, &payments, &Services));
  TReservation other;
  other.SetCode(QStringLiteral("260314008"));
  other.SetGuestName(QStringLiteral("Deleted Guest"));
  TReservationServiceList none;
  ASSERT_TRUE(Database.Manager()->SaveReservation(&other, &nights, &payments, &none));
  // The second reservation is saved and then deleted, so its code exists only on a deleted row.
  ASSERT_TRUE(Database.Manager()->DeleteReservation(other.ID()));

  struct TCase {
    QString Code;
    bool Found;
  };
  const TCase cases[] = {
      {QStringLiteral("260314007"), true},
      {QStringLiteral("260314008"), false},  // deleted
      {QStringLiteral("2603140"), false},    // part of a code is no code
      {QStringLiteral("x' Or '1' = '1"), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code.toStdString());
    TReservation found;
    // The guest name is preset, so a failed lookup can be seen to leave the target as it was.
    found.SetGuestName(QStringLiteral("untouched"));
    EXPECT_EQ(Database.Manager()->LoadReservationByCode(&found, c.Code).IsOk(), c.Found);
    if (c.Found) {
      EXPECT_EQ(found.ID(), Reservation.ID());
      EXPECT_EQ(found.GuestName(), QStringLiteral("Ana Lopez"));
      EXPECT_DOUBLE_EQ(found.Balance(), 1259.05);
    } else {
      EXPECT_EQ(found.GuestName(), QStringLiteral("untouched"));
    }
  }

  // A code two live reservations share names neither. Only a database from before
  // live codes were kept unique can hold them, so the twin is written directly.
  ASSERT_TRUE(Database.Manager()->ExecQuery(QStringLiteral("Drop Index UX_Reservation_LiveCode")));
  ASSERT_TRUE(Database.Manager()->ExecQuery(
      QStringLiteral("Insert Into Reservation(ID, Code, Status, IsDelete) Values('{TWIN}', '260314007', 1, 0)")));
  TReservation found;
  // With two live rows sharing the code, the lookup reports failure rather than choosing one of
  // them.
  EXPECT_FALSE(Database.Manager()->LoadReservationByCode(&found, QStringLiteral("260314007")));
}

// ---- the confirmation dialog ----

TEST(PDFConfirmForm, OffersToOpenTheFileAndItsFolderAndStaysOpen) {
  std::vector<std::pair<TPDFConfirmForm::TShellRequest, QString>> requests;
  // The shell hook receives every request instead of the desktop. It records the request with its
  // target and reports success, so nothing is actually opened.
  TPDFConfirmForm::SetShellHook([&requests](TPDFConfirmForm::TShellRequest request, const QString& target) {
    requests.emplace_back(request, target);
    return true;
  });
  const QString file = QStringLiteral("/tmp/docs/INV260314007.pdf");
  TPDFConfirmForm dialog(QStringLiteral("invoice"), file);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.objectName(), QStringLiteral("PDFConfirmForm"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Invoice/Receipt"));
  auto* message = Child<QLabel>(&dialog, "lblMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->text().startsWith(QStringLiteral("Congratulations! The invoice has been generated successfully")));
  EXPECT_TRUE(message->font().bold());
  EXPECT_TRUE(message->wordWrap());

  auto* openFile = Child<QPushButton>(&dialog, "btnOpenFile");
  auto* openFolder = Child<QPushButton>(&dialog, "btnOpenFolder");
  auto* close = Child<QPushButton>(&dialog, "btnClose");
  ASSERT_TRUE(openFile && openFolder && close);
  EXPECT_TRUE(openFile->isDefault());
  EXPECT_EQ(openFile->text(), QStringLiteral("&Open File"));
  EXPECT_EQ(openFolder->text(), QStringLiteral("Open &Folder"));
  EXPECT_EQ(close->text(), QStringLiteral("&Close"));

  QTest::mouseClick(openFile, Qt::LeftButton);
  QTest::mouseClick(openFolder, Qt::LeftButton);
  auto* link = Child<QLabel>(&dialog, "lblLink");
  ASSERT_NE(link, nullptr);
  // The link's signal is emitted directly with an address. The request's target only has to appear
  // in the label's text.
  emit link->linkActivated(QStringLiteral("https://okular.kde.org/download/"));
  EXPECT_TRUE(dialog.isVisible()) << "opening the file or the folder keeps the dialog";
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0], std::make_pair(TPDFConfirmForm::TShellRequest::OpenFile, file));
  EXPECT_EQ(requests[1], std::make_pair(TPDFConfirmForm::TShellRequest::ShowInFolder, file));
  EXPECT_EQ(requests[2].first, TPDFConfirmForm::TShellRequest::OpenAddress);
  EXPECT_TRUE(link->text().contains(requests[2].second));

  // Saves a picture of the dialog as it looks before closing.
  dialog.grab().save(QStringLiteral("/tmp/pdf-confirm.png"));
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  // Closing the dialog with its Close button counts as a rejection, not an acceptance.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  // Esc closes it too.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Escape must close the dialog again without sending any shell request.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(requests.size(), 3u);
  // The hook is set on the class, so it is cleared here for tests that run later.
  TPDFConfirmForm::SetShellHook({});
}

// A desktop that cannot open a PDF is said, pointing at what still works; one that
// can says nothing.
TEST(PDFConfirmForm, OpenFileSaysSoWhenNoProgramOpensPDFs) {
  QStringList messages;
  // Messages are collected instead of being shown. Returning true answers each one.
  SetMessageHook([&messages](bool, const QString& message) {
    messages << message;
    return true;
  });
  const struct {
    const char* Name;
    bool Opens, CanPrint;
    const char* Said;
  } cases[] = {
      {"opened", true, true, ""},
      {"no program, print offered", false, true, "You can print the document with the [Print] button"},
      {"no program, no print", false, false, "You can open its folder with the [Open Folder] button"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    messages.clear();
    // Whether opening works is decided per case by the hook's return value.
    TPDFConfirmForm::SetShellHook([&c](TPDFConfirmForm::TShellRequest, const QString&) { return c.Opens; });
    // An empty TPagePrinter hides the Print button, so the message must point to the folder
    // instead.
    TPDFConfirmForm::TPagePrinter print;
    if (c.CanPrint) print = [](QPrinter*) { return true; };
    TPDFConfirmForm dialog(QStringLiteral("invoice"), QStringLiteral("/tmp/docs/INV1.pdf"), nullptr, print);
    dialog.show();
    EXPECT_EQ(Child<QPushButton>(&dialog, "btnPrint")->isVisible(), c.CanPrint);
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnOpenFile"), Qt::LeftButton);
    // An empty Said string means no message is expected at all.
    if (*c.Said) {
      ASSERT_EQ(messages.size(), 1);
      EXPECT_TRUE(messages[0].startsWith(u"No program on this computer opens PDF files"_s)) << messages[0].toStdString();
      EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.Said))) << messages[0].toStdString();
    } else {
      EXPECT_TRUE(messages.isEmpty());
    }
    // Whether opening worked or not, the dialog stays open.
    EXPECT_TRUE(dialog.isVisible());
  }
  TPDFConfirmForm::SetShellHook({});
  SetMessageHook({});
}

// Print opens the preview, which asks for the pages at once: a real invoice drawn on
// the printer. A document that cannot be drawn is said when the preview closes.
TEST(PDFConfirmForm, PrintShowsThePreviewOfTheDrawnDocument) {
  TTestDatabase db;
  TReservation reservation;
  reservation.SetCode(QStringLiteral("260314007"));
  reservation.SetGuestName(QStringLiteral("Ann Lee"));
  TReservationServiceList services;
  QStringList messages;
  SetMessageHook([&messages](bool, const QString& message) {
    messages << message;
    return true;
  });
  for (bool drawable : {true, false}) {
    SCOPED_TRACE(drawable);
    messages.clear();
    int pagesAsked = 0;
    bool drawn = false;
    // The page printer counts its calls. When drawable, it draws a real invoice, with no file
    // name, through a writer on the preview's printer; otherwise it reports failure without
    // drawing.
    TPDFConfirmForm dialog(QStringLiteral("invoice"), QStringLiteral("/tmp/docs/INV1.pdf"), nullptr,
                           [&](QPrinter* printer) {
                             ++pagesAsked;
                             if (!drawable) return false;
                             TPDFInvoice invoice(QString(), services, reservation);
                             invoice.SetWriter(CreatePageWriter(printer));
                             drawn = invoice.Generate();
                             return drawn;
                           });
    dialog.show();
    // The handler is registered before the click, because the preview opens modally inside the
    // click. It rejects the preview at once so the click can return.
    WhenModalOpens(u"PrintPreviewDialog"_s, [](QWidget* preview) { static_cast<QDialog*>(preview)->reject(); });
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnPrint"), Qt::LeftButton);
    DropUnusedAnswers();
    // At least one call shows the preview asked for pages while it was open.
    EXPECT_GE(pagesAsked, 1);
    EXPECT_EQ(drawn, drawable);
    // The one message appears only when drawing failed, and it is shown after the preview has
    // closed.
    EXPECT_EQ(messages, drawable ? QStringList() : QStringList({u"The document could not be drawn for printing."_s}));
    EXPECT_TRUE(dialog.isVisible());
  }
  SetMessageHook({});
}

}  // namespace
