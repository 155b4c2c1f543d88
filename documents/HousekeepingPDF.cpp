/*
 * Lays out the housekeeping list as PDF pages through a TPDFWriter. Rows are bucketed by floor or
 * by room type, the buckets are put in natural order, and each is drawn as a heading, column heads
 * and one line per room ending in a tick box. The lambdas share the cursor y; a page header of
 * title, company and day opens every page. Success depends on BeginDoc and then EndDoc.
 */
#include "documents/HousekeepingPDF.h"

#include <QMap>

#include "data/FrameManagerClasses.h"
#include "data/FrontDeskDay.h"
#include "documents/PDFUtils.h"
#include "model/SortUtils.h"

namespace {

const QString kSection = QStringLiteral("HousekeepingSectionForm");

QString Tr(const char* ident, const char* def) {
  return Caption(kSection, QString::fromLatin1(ident), QString::fromUtf8(def));
}

// Page coordinates in points, with y growing downwards; a line that would pass kBottom goes to a
// new page.
constexpr double kLeft = 40;
constexpr double kTop = 48;
constexpr double kBottom = 800;
constexpr double kLine = 16;
// Column starts: room, type, state, guest, remarks; the tick boxes for the staff last.
constexpr double kColumns[] = {40, 95, 195, 265, 385};
constexpr double kTickX = 530;

// Text cut to fit width, with an ellipsis when cut.
QString Fit(TPDFWriter& w, const QString& text, double width) {
  // Text that already fits is returned unchanged, so nothing is measured twice.
  if (w.TextWidth(text) <= width) return text;
  QString cut = text;
  while (!cut.isEmpty() && w.TextWidth(cut + QStringLiteral("…")) > width) cut.chop(1);
  return cut + QStringLiteral("…");
}

}  // namespace

bool WriteHousekeepingList(const QString& fileName, const std::vector<TRoomStateRow>& rows, const QDate& day,
                           THousekeepingGrouping grouping, QString* reason, std::unique_ptr<TPDFWriter> writer) {
  // A null writer means the Qt PDF writer.
  if (!writer) writer = CreateQtPDFWriter();
  TPDFWriter& w = *writer;
  const QString title = Tr("ListTitle", "Housekeeping list");
  w.SetFileName(fileName);
  w.SetDocumentInfo(title, title + QLatin1Char(' ') + day.toString(Qt::ISODate), FrameManager ? FrameManager->GetCompanyName() : QString(),
                    QStringLiteral("Velmora"), QString());
  if (!w.BeginDoc()) {
    if (reason) *reason = Tr("NoDrawing", "The document could not be drawn.");
    return false;
  }
  const QString family = QStringLiteral("Verdana");  // the writer stands in a like face where it is missing
  // Groups in natural order; rooms within a group in the order given.
  QMap<QString, std::vector<const TRoomStateRow*>> groups;
  QStringList order;
  // order records each key once, at its first sighting; the map holds pointers into rows, which
  // stay valid while rows lives.
  for (const TRoomStateRow& row : rows) {
    QString key = grouping == THousekeepingGrouping::Floor ? row.Floor : row.RoomType;
    if (!groups.contains(key)) order << key;
    groups[key].push_back(&row);
  }
  // The sort is stable, so keys that NaturalCompare ranks equal keep their first-seen order;
  // natural order puts floor "2" before "10".
  std::stable_sort(order.begin(), order.end(), [](const QString& a, const QString& b) { return NaturalCompare(a, b) < 0; });

  const QStringList headings = {Tr("colRoom", "Room"), Tr("colRoomType", "Room Type"), Tr("colState", "State"),
                                Tr("colGuest", "Guest"), Tr("colRemarks", "Remarks")};
  double y = kTop;
  auto header = [&]() {
    w.SetActiveFont(family, pfsBold, 14);
    w.TextOut(kLeft, y, title);
    w.SetActiveFont(family, pfsRegular, 10);
    const QString company = FrameManager ? FrameManager->GetCompanyName() : QString();
    const QString right = company.isEmpty() ? day.toString(Qt::ISODate) : company + QStringLiteral(" · ") + day.toString(Qt::ISODate);
    // Right-aligned so that the text ends kLeft from the page's right edge.
    w.TextOut(w.PageWidth() - kLeft - w.TextWidth(right), y + 4, right);
    y += 28;
  };
  auto columnHeads = [&]() {
    w.SetActiveFont(family, pfsBold, 9);
    for (int i = 0; i < headings.size(); ++i) w.TextOut(kColumns[i], y, headings[i]);
    w.TextOut(kTickX, y, Tr("colDone", "Done"));
    y += kLine;
  };
  auto stepDown = [&](bool groupStart) {
    // A group start needs room for three lines (heading, column heads, first room), so a heading
    // is never left alone at the bottom. For example, at y 760 a group breaks (760 + 48 > 800) but
    // a room stays (776).
    if (y + kLine * (groupStart ? 3 : 1) > kBottom) {
      w.NewPage();
      y = kTop;
      // Only the page header repeats; a group continued on a new page gets no new column heads.
      header();
    }
  };
  header();
  for (const QString& key : order) {
    stepDown(true);
    w.SetActiveFont(family, pfsBold, 11);
    const QString heading = grouping == THousekeepingGrouping::Floor
                                ? (key.isEmpty() ? Tr("NoFloor", "Other rooms") : Tr("Floor", "Floor %1").arg(key))
                                : (key.isEmpty() ? Tr("NoRoomType", "No room type") : key);
    w.TextOut(kLeft, y, heading);
    y += kLine + 2;
    columnHeads();
    w.SetActiveFont(family, pfsRegular, 9);
    for (const TRoomStateRow* row : groups[key]) {
      stepDown(false);
      // Set again because a page break in stepDown leaves the header's font active.
      w.SetActiveFont(family, pfsRegular, 9);
      QString remarks;
      if (row->State == TRoomState::OutOfOrder)
        remarks = Tr("OutUntil", "until %1").arg(row->OutTo.toString(Qt::ISODate)) +
                  (row->OutReason.isEmpty() ? QString() : QStringLiteral(": ") + row->OutReason);
      else if (!row->Guest.isEmpty())
        remarks = Tr("StayOver", "stay-over");
      const QString cells[] = {row->Name, row->RoomType, RoomStateText(static_cast<int>(row->State)), row->Guest,
                               remarks};
      for (int i = 0; i < 5; ++i) {
        // Each cell ends 6 points before the next column; remarks end before the tick column, at
        // 530 - 385 - 6 = 139 points wide.
        const double width = (i + 1 < 5 ? kColumns[i + 1] : kTickX) - kColumns[i] - 6;
        w.TextOut(kColumns[i], y, Fit(w, cells[i], width));
      }
      w.SetLineWidth(0.6);
      w.Rectangle(kTickX + 8, y, kTickX + 18, y + 10);
      w.Stroke();
      y += kLine;
    }
    y += 6;
  }
  if (rows.empty()) {
    w.SetActiveFont(family, pfsRegular, 10);
    w.TextOut(kLeft, y, Tr("NoRooms", "The hotel has no rooms."));
  }
  // When the writer gives no reason of its own, a general one is used.
  if (!w.EndDoc()) {
    if (reason) {
      *reason = w.FailureReason();
      if (reason->isEmpty()) *reason = Tr("NotWritten", "The file could not be written.");
    }
    return false;
  }
  return true;
}
