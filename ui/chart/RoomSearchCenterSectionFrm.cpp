/*
 * Draws and drives the room occupancy chart, a grid of rooms by days over a chosen period, with
 * actions on the selected room or night. TRoomSearchCellDelegate paints each cell, caching elided
 * text per font and, for plain text, a ready QTextLayout. TRoomChartGrid is a table view with a
 * second view laid over its first column, so room names stay put while the days scroll; both views
 * share the model and the selection model. TRoomSearchCenterSectionForm owns the room list, the
 * data source over it and the filters; Search reads occupancy into the list, each menu action
 * first passes MayRun and loads the stored reservation, and a change is followed by a new Search.
 */
#include "ui/chart/RoomSearchCenterSectionFrm.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

#include "documents/HousekeepingPDF.h"
#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomDSClasses.h"
#include "model/RoomSearchDSClasses.h"
#include "data/SQLUtils.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/DialogBaseFrm.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/reservations/ReservationEditFrm.h"
#include "ui/rooms/RoomEditFrm.h"

namespace {

// Pixel sizes used by SetupChartView and by the section's starting room column width.
constexpr int kDayColumnWidth = 100;
constexpr int kRoomColumnWidth = 120;  // room names and the translated caption need more
constexpr int kRowHeight = 50;
constexpr int kHeaderHeight = 36;

// Black or white, whichever reads better on background.
QColor ContrastingText(const QColor& background) {
  // Weighted sum of the channels, each from 0 to 1. Pure yellow (1, 1, 0) gives 0.886 and black
  // text; pure blue (0, 0, 1) gives 0.114 and white.
  const double luminance =
      0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
  return luminance > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}

QAction* NewAction(const char* name, QWidget* owner) {
  auto* action = new QAction(owner);
  action->setObjectName(QString::fromLatin1(name));
  // Added to the owner so its shortcut works within the owner.
  owner->addAction(action);
  return action;
}

QLabel* NewLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

TDateField* NewDateField(const char* name, QWidget* parent) {
  auto* field = new TDateField(parent);
  field->setObjectName(QString::fromLatin1(name));
  // The date field gets the same setup as the other period filters.
  SetupPeriodDateField(field);
  return field;
}

}  // namespace

// ---- cells ----

const TRoomSearchCellDelegate::TLettering& TRoomSearchCellDelegate::Lettering(const QString& text, const QFont& font,
                                                                               const QSize& area,
                                                                               const QPainter* painter) const {
  // One cache per font (the bold room column, the day cells) and area; a column of
  // another width, a new font or another device starts it afresh.
  TElidedCache& cache = FElided[font.bold() ? 1 : 0];
  // A painter without a device counts as DPI 0.
  const int dpi = painter->device() ? painter->device()->logicalDpiY() : 0;
  // Besides any change of key, the cache is emptied past 20000 texts so it cannot grow without
  // bound.
  if (cache.Area != area || cache.Font != font || cache.Dpi != dpi || cache.PainterFont != painter->font() ||
      cache.Lines.size() > 20000) {
    cache.Lines.clear();
    cache.Font = font;
    cache.Area = area;
    cache.Dpi = dpi;
    cache.PainterFont = painter->font();
  }
  const int width = area.width();
  // Looked up by text alone; font, area, DPI and painter font were checked above.
  auto found = cache.Lines.find(text);
  if (found != cache.Lines.end()) return *found;
  const QFontMetrics metrics(font);
  // Lines are split at carriage returns, each cut with an ellipsis to the area's width, and joined
  // with newlines, so "101\rTwin" gives two lines, each no wider than the cell.
  QStringList lines = text.split(QChar(13));
  for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, width);
  TLettering lettering;
  lettering.Lines = lines.join(QLatin1Char('\n'));
  return *cache.Lines.insert(text, lettering);
}

namespace {

// Whether text's lines are laid out by DrawLettering as QPainter::drawText lays them
// out: left to right, no tab, mnemonic or length variant, no line ending in a space,
// left-aligned or centred, in a font without lines of its own. Anything else is left to
// drawText.
bool PlainLettering(const QString& lines, int alignment, const QPainter* painter) {
  // Without a direction of its own (a painter on an image) the text's decides, which
  // for the characters allowed here is left to right.
  if (painter->layoutDirection() == Qt::RightToLeft || (alignment & (Qt::AlignRight | Qt::AlignJustify)) ||
      painter->font().underline() || painter->font().overline() || painter->font().strikeOut())
    return false;
  // Every character is checked; one that fails sends the whole text to drawText.
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QChar c = lines[i];
    // An ampersand would be a mnemonic for drawText, and tabs, carriage returns, that code and
    // surrogate pairs are laid out by it differently.
    if (c == QLatin1Char('&') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c.unicode() == 0x9c ||
        c.isSurrogate())
      return false;
    switch (c.direction()) {
      case QChar::DirL: case QChar::DirEN: case QChar::DirES: case QChar::DirET: case QChar::DirCS:
      case QChar::DirNSM: case QChar::DirBN: case QChar::DirB: case QChar::DirS: case QChar::DirWS:
      case QChar::DirON: case QChar::DirAN:
        break;
      default:  // right to left, or an explicit direction
        return false;
    }
    // A space ending a line (before a newline or at the very end) is sent to drawText.
    if (c == QLatin1Char(' ') && (i + 1 == lines.size() || lines[i + 1] == QLatin1Char('\n'))) return false;
  }
  return true;
}

}  // namespace

void TRoomSearchCellDelegate::DrawLettering(QPainter* painter, const QRect& area, int alignment,
                                            const TLettering& lettering) const {
  const QRectF r(area);
  // Built on the first draw of a cached lettering and kept with it, so later paints of the same
  // text reuse the lines.
  if (!lettering.Layout) {
    // Laid out once, as drawText lays it out: lines on whole pixels, one under the other.
    QString text = lettering.Lines;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_shared<QTextLayout>(text, painter->font());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const qreal leading = QFontMetricsF(painter->font()).leading();
    // Starts at minus the leading so the first line sits at 0: ceil(-leading + leading) is 0. Each
    // later line begins at the previous line's bottom plus the leading, rounded up to a whole
    // pixel.
    qreal height = -leading;
    qreal width = 0;
    layout->beginLayout();
    for (;;) {
      QTextLine line = layout->createLine();
      if (!line.isValid()) break;
      line.setLineWidth(0x01000000);
      height = qCeil(height + leading);
      line.setPosition(QPointF(0, height));
      height += line.ascent() + line.descent();
      width = qMax(width, line.naturalTextWidth());
      // Once the lines fill the area's height no more are laid out, so the lines below are never
      // drawn.
      if (height >= r.height()) break;
    }
    layout->endLayout();
    lettering.Layout = std::move(layout);
    lettering.Width = width;
    lettering.Height = height;
  }
  // Placed at the top unless aligned to the bottom or centred: text 16 high in an area 45 high
  // starts at 29 at the bottom, or 14.5 centred.
  qreal top = 0;
  if (alignment & Qt::AlignBottom)
    top = r.height() - lettering.Height;
  else if (alignment & Qt::AlignVCenter)
    top = (r.height() - lettering.Height) / 2;
  const qreal left = alignment & Qt::AlignHCenter ? (r.width() - lettering.Width) / 2 : 0;
  // The clip is set, with save and restore around it, only when the text block would reach outside
  // the area.
  const bool clip = !r.contains(QRectF(r.x() + left, r.y() + top, lettering.Width, lettering.Height));
  if (clip) {
    painter->save();
    painter->setClipRect(r, Qt::IntersectClip);
  }
  for (int i = 0; i < lettering.Layout->lineCount(); ++i) {
    const QTextLine line = lettering.Layout->lineAt(i);
    // When centred, each line is centred by its own advance rather than by the widest line.
    const qreal x = alignment & Qt::AlignHCenter ? (r.width() - line.horizontalAdvance()) / 2 : 0;
    line.draw(painter, QPointF(r.x() + x, r.y() + top));
  }
  if (clip) painter->restore();
}

void TRoomSearchCellDelegate::DrawText(QPainter* painter, const QRect& area, int flags, const QString& text,
                                       const QFont& font) const {
  // The cached lettering is drawn from its kept layout when plain, otherwise drawText lays it out
  // at each paint.
  const TLettering& lettering = Lettering(text, font, area.size(), painter);
  // drawText lays the lines out again at every paint; a plain text's layout is kept.
  if (PlainLettering(lettering.Lines, flags, painter))
    DrawLettering(painter, area, flags, lettering);
  else
    painter->drawText(area, flags, lettering.Lines);
}

void TRoomSearchCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  painter->save();
  const QRect rect = option.rect;
  const QPalette& palette = option.palette;
  const bool selected = option.state & QStyle::State_Selected;
  // The chart's own model hands out its cell's text without a copy; the status colour
  // is the text's.
  const auto* chart = qobject_cast<const TRoomSearchDataSource*>(index.model());
  // The chart's model gives a pointer to the cell's text; the room column and cells without text
  // give null.
  const QString* cellText = chart && index.column() > 0 ? chart->CellText(index.row(), index.column()) : nullptr;
  // A booked night is filled with its status colour and lettered in black or white on
  // it; everything else takes the palette's colours, so the chart reads on a dark
  // desktop as on a light one.
  QColor status;
  // For another model the foreground colour it supplies plays the status colour.
  if (!chart) {
    const QVariant value = index.data(Qt::ForegroundRole);
    if (value.isValid()) status = value.value<QColor>();
  } else if (cellText && !cellText->isEmpty()) {
    status = RoomSearchTextColor(*cellText);
  }
  // Column 0 holds rooms, never a booked night.
  const bool booked = index.column() > 0 && status.isValid();
  // Alternate rows take the alternate base colour.
  QColor back = index.row() % 2 ? palette.color(QPalette::AlternateBase) : palette.color(QPalette::Base);
  QColor textColor = palette.color(QPalette::Text);
  if (booked) {
    back = status;
    textColor = ContrastingText(back);
  } else if (selected) {
    back = palette.color(QPalette::Highlight);
    textColor = palette.color(QPalette::HighlightedText);
  }
  painter->fillRect(rect, back);
  // The cell's right and bottom lines; filled, as a one-pixel pen costs far more here.
  QColor line = palette.color(QPalette::Mid);
  // At 120 of 255 the lines are lighter than the plain mid colour.
  line.setAlpha(120);
  // Only the right and bottom edges: the neighbours draw theirs, so each line between cells is
  // drawn once.
  painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
  painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
  if (booked && selected) {
    // The selection shows as a frame in the highlight colour round the status colour.
    painter->setPen(QPen(palette.color(QPalette::Highlight), 3));
    // The rectangle is inset by 2 and 3 so the 3-pixel frame stays inside the cell.
    painter->drawRect(rect.adjusted(2, 2, -3, -3));
  }
  if (option.state & QStyle::State_HasFocus) {
    // On a booked cell the dotted focus frame takes the contrasting text colour so it shows on the
    // status colour.
    painter->setPen(QPen(booked ? textColor : palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1,
                         Qt::DotLine));
    painter->drawRect(rect.adjusted(1, 1, -2, -2));
  }

  const QString text = !chart || index.column() == 0 ? index.data(Qt::DisplayRole).toString()
                                                     : (cellText ? *cellText : QString());
  // The room's housekeeping state under its name: a mark in the state's colour and its word.
  const int roomState = chart && index.column() == 0 ? index.data(kRoomStateRole).toInt() : 0;
  if (!text.isEmpty() && roomState > 0) {
    QFont font = option.font;
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(textColor);
    const QRect area = rect.adjusted(4, 2, -5, -3);
    // The upper half holds the bold room name, the lower half the state mark and word.
    const QRect top(area.left(), area.top(), area.width(), area.height() / 2);
    const QRect bottom(area.left(), top.bottom() + 1, area.width(), area.height() - top.height());
    DrawText(painter, top, int(Qt::AlignLeft | Qt::AlignVCenter), text, font);
    static const QColor kStateColours[] = {QColor(0x2e, 0x9d, 0x4a), QColor(0xd9, 0x7a, 0x1a),
                                           QColor(0x2f, 0x6f, 0xd0), QColor(0x80, 0x80, 0x80)};
    // The mark is half the font height, at least 6 pixels.
    const int side = qMax(6, option.fontMetrics.height() / 2);
    const QRect mark(bottom.left(), bottom.center().y() - side / 2, side, side);
    // States are clamped to 1..4, so a 7 takes the fourth colour.
    painter->fillRect(mark, kStateColours[qBound(1, roomState, 4) - 1]);
    QFont small = option.font;
    // Scaled to 0.85 of its point size; a font with no point size keeps its size.
    small.setPointSizeF(small.pointSizeF() > 0 ? small.pointSizeF() * 0.85 : small.pointSizeF());
    painter->setFont(small);
    DrawText(painter, bottom.adjusted(side + 4, 0, 0, 0), int(Qt::AlignLeft | Qt::AlignVCenter),
             RoomStateText(roomState), small);
    painter->restore();
    return;
  }
  if (!text.isEmpty()) {
    QFont font = option.font;
    if (index.column() == 0) font.setBold(true);
    painter->setFont(font);
    painter->setPen(textColor);
    const QRect area = rect.adjusted(4, 2, -5, -3);
    // On the chart the room column is left-aligned and days centred; another model gives its own
    // alignment, and 0 falls back to left and vertical centre.
    const int alignment = chart ? (index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter))
                                : index.data(Qt::TextAlignmentRole).toInt();
    DrawText(painter, area, alignment ? alignment : int(Qt::AlignLeft | Qt::AlignVCenter), text, font);
  }
  painter->restore();
}

// ---- grid ----

namespace {
// What both views of the chart share: no editing, blocks of cells, the delegate's
// lines, 50-pixel rows and 36-pixel headers.
void SetupChartView(QTableView* view) {
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectItems);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setSortingEnabled(false);
  view->setWordWrap(false);
  view->setShowGrid(false);  // the delegate draws the lines in the chart's colour
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(kRowHeight);
  QHeaderView* header = view->horizontalHeader();
  header->setFixedHeight(kHeaderHeight);
  header->setDefaultSectionSize(kDayColumnWidth);
  header->setDefaultAlignment(Qt::AlignCenter);
  header->setHighlightSections(false);
  header->setSectionsMovable(false);
  header->setSectionsClickable(false);
}
}  // namespace

TRoomChartGrid::TRoomChartGrid(QWidget* parent) : QTableView(parent) {
  SetupChartView(this);
  // Only the main grid scrolls sideways, by pixels.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setItemDelegate(new TRoomSearchCellDelegate(this));

  // The overlay on column 0 shares the delegate and has no focus, frame or scroll bars; the two
  // connections below keep its vertical position and the grid's in step both ways.
  FRoomView = new QTableView(this);
  FRoomView->setObjectName(QStringLiteral("grdRooms"));
  SetupChartView(FRoomView);
  FRoomView->setItemDelegate(itemDelegate());
  FRoomView->setFocusPolicy(Qt::NoFocus);
  FRoomView->setFrameShape(QFrame::NoFrame);
  FRoomView->setAutoScroll(false);  // never scrolls sideways to the current cell
  FRoomView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FRoomView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FRoomView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The viewport goes under the overlay so the overlay draws on top of the first column.
  viewport()->stackUnder(FRoomView);
  connect(FRoomView->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, FRoomView->verticalScrollBar(),
          &QAbstractSlider::setValue);
  // Only the first column's width passes to the overlay, which is then resized to match.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    if (column != 0) return;
    FRoomView->setColumnWidth(0, width);
    PlaceRoomView();
  });
}

void TRoomChartGrid::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  FRoomView->setModel(model);
  // Sharing the selection model makes a click in the room column select in the grid as well.
  if (model) FRoomView->setSelectionModel(selectionModel());
  PlaceRoomView();
}

// A room column cell is already in view on the overlay, so the sideways position is put back. For
// a day cell partly under the overlay the view scrolls back by the covered part: column 0 120 wide
// and the cell's left at 80 moves the bar 40 to the left.
void TRoomChartGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QScrollBar* bar = horizontalScrollBar();
  const int kept = bar->value();
  QTableView::scrollTo(index, hint);
  if (!index.isValid() || index.column() == 0) {
    bar->setValue(kept);
    return;
  }
  const int covered = columnWidth(0) - visualRect(index).left();
  if (covered > 0) bar->setValue(bar->value() - covered);
}

void TRoomChartGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  PlaceRoomView();
}

void TRoomChartGrid::updateGeometries() {
  QTableView::updateGeometries();
  PlaceRoomView();
}

void TRoomChartGrid::PlaceRoomView() {
  // Resizes and geometry updates can arrive while the base view is being built, before the overlay
  // exists.
  if (!FRoomView) return;  // still being built
  if (!model() || model()->columnCount() == 0) {
    FRoomView->hide();
    return;
  }
  // Placed inside the frame, as wide as column 0 and tall enough for the header and the viewport.
  FRoomView->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
  FRoomView->show();
}

// ---- section ----

TRoomSearchCenterSectionForm::TRoomSearchCenterSectionForm(QWidget* parent)
    : TSectionBaseForm(QStringLiteral("RoomSearchCenterSectionForm"), parent),
      FList(std::make_unique<TRoomSearchList>()),
      FRoomColumnWidth(kRoomColumnWidth),
      FRelease(this, [this] {
        // Runs when FRelease drops the chart: the rows go and SectionShown then searches again.
        FList->Clear();
        FSearched = false;
      }) {
  SetDefaultFont(this);
  SearchAction = NewAction("SearchAction", this);
  ReservationAction = NewAction("ReservationAction", this);
  ReservationEditAction = NewAction("ReservationEditAction", this);
  RoomEditAction = NewAction("RoomEditAction", this);
  PrintInvoiceAction = NewAction("PrintInvoiceAction", this);
  PrintReceiptAction = NewAction("PrintReceiptAction", this);
  CheckInAction = NewAction("CheckInAction", this);
  CheckOutAction = NewAction("CheckOutAction", this);
  ExtendAction = NewAction("ExtendAction", this);
  ShortenAction = NewAction("ShortenAction", this);
  MoveAction = NewAction("MoveAction", this);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);

  // Left panel: the period, the guest filter and the search button.
  grpGroups = new QGroupBox(this);
  grpGroups->setObjectName(QStringLiteral("grpGroups"));
  // At least 200 pixels; wider when a translated title needs it.
  grpGroups->setMinimumWidth(200);
  grpGroups->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* filters = new QVBoxLayout(grpGroups);
  filters->setContentsMargins(10, 8, 10, 10);
  filters->setSpacing(4);
  lblPeriod = NewLabel("lblPeriod", grpGroups);
  cbbPeriod = new QComboBox(grpGroups);
  cbbPeriod->setObjectName(QStringLiteral("cbbPeriod"));
  lblFrom = NewLabel("lblFrom", grpGroups);
  edtFrom = NewDateField("edtFrom", grpGroups);
  lblTo = NewLabel("lblTo", grpGroups);
  edtTo = NewDateField("edtTo", grpGroups);
  lblGuest = NewLabel("lblGuest", grpGroups);
  edtGuest = new QLineEdit(grpGroups);
  edtGuest->setObjectName(QStringLiteral("edtGuest"));
  LimitTextField(edtGuest);
  const std::pair<QLabel*, QWidget*> fields[] = {
      {lblPeriod, cbbPeriod}, {lblFrom, edtFrom}, {lblTo, edtTo}, {lblGuest, edtGuest}};
  // Each label is the buddy of its field, so its mnemonic focuses the field.
  for (const auto& [label, field] : fields) {
    label->setBuddy(field);
    filters->addWidget(label);
    filters->addWidget(field);
    filters->addSpacing(6);
  }
  QPushButton* btnSearch = ActionButton(SearchAction, QStringLiteral("btnSearch"), grpGroups);
  filters->addSpacing(4);
  filters->addWidget(btnSearch);
  filters->addStretch(1);
  layout->addWidget(grpGroups);

  // Right side: the chart.
  pgcData = new QTabWidget(this);
  pgcData->setObjectName(QStringLiteral("pgcData"));
  DataPage = new QWidget(pgcData);
  DataPage->setObjectName(QStringLiteral("DataPage"));
  auto* dataLayout = new QVBoxLayout(DataPage);
  dataLayout->setContentsMargins(6, 6, 6, 6);
  grdData = new TRoomChartGrid(DataPage);
  grdData->setObjectName(QStringLiteral("grdData"));
  dataLayout->addWidget(grdData, 1);
  pgcData->addTab(DataPage, QString());
  layout->addWidget(pgcData, 1);

  // Deleted by hand in the destructor, ahead of the list it reads.
  FDataSource = new TRoomSearchDataSource(FList.get(), this);
  grdData->setModel(FDataSource);
  // The room column keeps the width the user gave it from one search to the next (a
  // new period lays the columns out anew).
  connect(grdData->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    if (column == 0 && width > 0) FRoomColumnWidth = width;
  });
  // A model reset lays the columns out anew, so the room column gets back the width kept above.
  connect(FDataSource, &QAbstractItemModel::modelReset, this,
          [this] { grdData->horizontalHeader()->resizeSection(0, FRoomColumnWidth); });
  grdData->horizontalHeader()->resizeSection(0, FRoomColumnWidth);

  pmChart = new QMenu(this);
  pmChart->setObjectName(QStringLiteral("pmChart"));
  pmChart->addActions({ReservationAction, ReservationEditAction, RoomEditAction, PrintInvoiceAction,
                       PrintReceiptAction, CheckInAction, CheckOutAction});
  pmChart->addActions({ExtendAction, ShortenAction, MoveAction});
  connect(pmChart, &QMenu::aboutToShow, this, &TRoomSearchCenterSectionForm::UpdateActions);
  // Both views open the one menu; the position is in the clicked view's viewport.
  for (QTableView* view : {static_cast<QTableView*>(grdData), grdData->RoomView()})
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& position) { ShowContextMenu(view, position); });

  connect(cbbPeriod, &QComboBox::currentIndexChanged, this, &TRoomSearchCenterSectionForm::PeriodChanged);
  // Typing a date switches the period to a custom one, leaving a field fills an empty date, and
  // Enter searches.
  for (TDateField* field : {edtFrom, edtTo}) {
    connect(field, &TDateField::DateEdited, this, [this] { SelectCustomPeriod(cbbPeriod); });
    connect(field, &TDateField::FocusLeft, this, [field] { EnsureDateFilled(field); });
    connect(field, &QLineEdit::returnPressed, SearchAction, &QAction::trigger);
  }
  connect(edtGuest, &QLineEdit::returnPressed, SearchAction, &QAction::trigger);
  // The filter turns Enter in the period combo box into a search.
  cbbPeriod->installEventFilter(this);

  // No shortcut of its own: the main window's F5 refresh runs this search.
  connect(SearchAction, &QAction::triggered, this, &TRoomSearchCenterSectionForm::Search);
  connect(ReservationAction, &QAction::triggered, this, &TRoomSearchCenterSectionForm::ReservationExecute);
  connect(ReservationEditAction, &QAction::triggered, this, &TRoomSearchCenterSectionForm::ReservationEditExecute);
  connect(RoomEditAction, &QAction::triggered, this, &TRoomSearchCenterSectionForm::RoomEditExecute);
  connect(PrintInvoiceAction, &QAction::triggered, this, [this] { PrintExecute(TChartDocument::Invoice); });
  connect(PrintReceiptAction, &QAction::triggered, this, [this] { PrintExecute(TChartDocument::Receipt); });
  connect(CheckInAction, &QAction::triggered, this, &TRoomSearchCenterSectionForm::CheckInExecute);
  connect(CheckOutAction, &QAction::triggered, this, &TRoomSearchCenterSectionForm::CheckOutExecute);
  connect(ExtendAction, &QAction::triggered, this, [this] { ChangeEndExecute(1); });
  connect(ShortenAction, &QAction::triggered, this, [this] { ChangeEndExecute(-1); });
  connect(MoveAction, &QAction::triggered, this, &TRoomSearchCenterSectionForm::MoveExecute);
  // The viewport filter is what sees the presses and releases of a dragged stay.
  grdData->viewport()->installEventFilter(this);

  // Run last, when all widgets and connections exist.
  Initialize();
}

TRoomSearchCenterSectionForm::~TRoomSearchCenterSectionForm() {
  // The model detaches from the list when it goes, so it goes first.
  grdData->setModel(nullptr);
  delete FDataSource;
}

void TRoomSearchCenterSectionForm::Initialize() {
  FillFuturePeriods(cbbPeriod);
  ApplyCaptions();
  cbbPeriod->setCurrentIndex(cbbPeriod->findData(static_cast<int>(TPeriod::ThisWeek)));
  // Read once; ActionAllowed still asks HasRight each time as well.
  FCanAddReservation = HasRight(ReservationAction->objectName());
  UpdateActions();
}

void TRoomSearchCenterSectionForm::ApplyCaptions() {
  grpGroups->setTitle(GetControlCaption(grpGroups, QStringLiteral("Room Search Center")));
  lblPeriod->setText(GetControlCaption(lblPeriod, QStringLiteral("&Period")));
  lblFrom->setText(GetControlCaption(lblFrom, QStringLiteral("&From")));
  lblTo->setText(GetControlCaption(lblTo, QStringLiteral("&To")));
  lblGuest->setText(GetControlCaption(lblGuest, QStringLiteral("&Guest")));
  SearchAction->setText(GetActionCaption(SearchAction, QStringLiteral("Search(F5)")));
  pgcData->setTabText(0, GetControlCaption(DataPage, QStringLiteral("Data")));
  // The model's room caption and day captions follow the language too.
  FDataSource->SetRoomCaption(GetCaption(QStringLiteral("colRoom"), QStringLiteral("Room/Bed")));
  FDataSource->RefreshDayCaptions();
  const std::pair<QAction*, const char*> actions[] = {
      {ReservationAction, "&New Reservation"}, {ReservationEditAction, "&Edit Reservation Details"},
      {RoomEditAction, "E&dit Room Details"},  {PrintInvoiceAction, "Print &Invoice"},
      {PrintReceiptAction, "Print &Receipt"},  {CheckInAction, "&Check In"},
      {CheckOutAction, "Check &Out"},          {ExtendAction, "E&xtend by a Night"},
      {ShortenAction, "S&horten by a Night"},  {MoveAction, "&Move to Another Room..."}};
  for (const auto& [action, caption] : actions) action->setText(GetActionCaption(action, QLatin1String(caption)));
  // The period names follow the language without losing the chosen period.
  for (int item = 0; item < cbbPeriod->count(); ++item) {
    const QString name = PeriodName(static_cast<TPeriod>(cbbPeriod->itemData(item).toInt()));
    cbbPeriod->setItemText(item, Caption(QStringLiteral("Period"), name, name));
  }
}

void TRoomSearchCenterSectionForm::PeriodChanged() { ApplyFuturePeriod(edtFrom, edtTo, cbbPeriod); }

void TRoomSearchCenterSectionForm::SectionHidden() {
  // Rows times days is handed to FRelease as the chart's size.
  FRelease.Hidden(FList->Count() * FDataSource->DayCount());
}

void TRoomSearchCenterSectionForm::SectionShown() {
  FRelease.Shown();  // a chart whose rows went is searched again below
  // No search when one ran before with the same key and nothing has been stored since; the key
  // holds today's date, so a new day searches again.
  if (FSearched && FrameManager && FSearchKey == SearchKey() && !FrameManager->DataChangedSince(FSearchMark)) return;
  Search();
}

QString TRoomSearchCenterSectionForm::SearchKey() const {
  // Joined with a null character so fields cannot run together: "1" and "23" give another key than
  // "12" and "3".
  return QStringList{QDate::currentDate().toString(Qt::ISODate), edtFrom->text(), edtTo->text(), edtGuest->text()}.join(
      QChar(0));
}

void TRoomSearchCenterSectionForm::Search() {
  // Taken before the rows are read: whatever is stored from now on makes the chart stale.
  FSearchMark = FrameManager ? FrameManager->DataMark() : TDataMark();
  FSearchKey = SearchKey();
  FSearched = true;
  const QDate firstDay = edtFrom->Date();
  const QDate lastDay = edtTo->Date();
  // Both ends count: the 1st to the 7th gives 7 days; an invalid date gives 0.
  const int days = firstDay.isValid() && lastDay.isValid() ? static_cast<int>(firstDay.daysTo(lastDay)) + 1 : 0;
  // A refresh keeps the days in view; a new period starts at its first day.
  const bool newPeriod = firstDay != FFirstDay || days != FDataSource->DayCount();
  FFirstDay = firstDay;
  // Painting is off while the model is reset and refilled.
  grdData->setUpdatesEnabled(false);
  FDataSource->SetPeriod(FFirstDay, days, QDate::currentDate());
  const TResult read = FrameManager->GetRoomOccupancy(FList.get(), edtGuest->text().trimmed(), lastDay, FFirstDay);
  if (newPeriod) grdData->horizontalScrollBar()->setValue(0);
  grdData->setUpdatesEnabled(true);
  // The first cell becomes current after each search; FocusCell ignores it when the chart is
  // empty.
  FocusCell(0, 0);
  UpdateActions();
  // A failed read is reported after the chart is laid out.
  SayIfReadFailed(read);
}

void TRoomSearchCenterSectionForm::FocusCell(int row, int column) {
  // Indexes outside the model are ignored.
  if (row < 0 || row >= FDataSource->rowCount() || column < 0 || column >= FDataSource->columnCount()) return;
  const QModelIndex index = FDataSource->index(row, column);
  grdData->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  grdData->scrollTo(index);
}

void TRoomSearchCenterSectionForm::FocusReservation(const QString& roomID, const QString& reservationID) {
  // Finds the room's row, then scans its day columns from 1 for the reservation. With 8 columns
  // and no match, column ends at 7, the last day; with only the room column it stays 0.
  for (int row = 0; row < FList->Count(); ++row) {
    if (FList->Items(row)->ID() != roomID) continue;
    int column = 0;
    const int last = FDataSource->columnCount() - 1;
    while (column < last) {
      ++column;
      const TSearchCell* cell = FDataSource->Cell(row, column);
      if (cell && cell->ReservationID() == reservationID) break;
    }
    FocusCell(row, column);
    return;
  }
}

const TRoomSearch* TRoomSearchCenterSectionForm::SelectedRoom() const {
  const QModelIndex current = grdData->currentIndex();
  if (!current.isValid() || current.row() >= FList->Count()) return nullptr;
  return FList->Items(current.row());
}

const TSearchCell* TRoomSearchCenterSectionForm::SelectedCell() const {
  const QModelIndex current = grdData->currentIndex();
  return current.isValid() ? FDataSource->Cell(current.row(), current.column()) : nullptr;
}

QDate TRoomSearchCenterSectionForm::SelectedDate() const {
  const QModelIndex current = grdData->currentIndex();
  if (!current.isValid() || current.column() < 1 || !FFirstDay.isValid()) return QDate();
  // Column 1 is the first day, so column 3 is FFirstDay plus 2.
  return FFirstDay.addDays(current.column() - 1);
}

bool TRoomSearchCenterSectionForm::ActionAllowed(const QAction* action) const {
  // A new reservation needs the right read at start-up and the right held now.
  if (action == ReservationAction) return FCanAddReservation && HasRight(action->objectName());
  if (action == RoomEditAction) return SelectedRoom() && HasRight(action->objectName());
  const TSearchCell* cell = SelectedCell();
  // Every action past here needs a current cell with a reservation.
  if (!cell || cell->ReservationID().isEmpty()) return false;
  const int status = cell->ReservationStatus();
  // Checking in and out changes the reservation: the right to edit it covers both.
  if (action == CheckInAction)
    return (status == rsNew || status == rsConfirmed || status == rsModify) &&
           HasRight(ReservationEditAction->objectName());
  if (action == CheckOutAction) return status == rsCheckIn && HasRight(ReservationEditAction->objectName());
  if (action == ExtendAction || action == ShortenAction || action == MoveAction)
    return (status == rsNew || status == rsConfirmed || status == rsModify || status == rsCheckIn) &&
           HasRight(ReservationEditAction->objectName());
  // Editing and printing need only their own right.
  return HasRight(action->objectName());
}

bool TRoomSearchCenterSectionForm::MayRun(QAction* action) {
  if (ActionAllowed(action)) return true;
  // Checking in and out is asked as the right to edit the reservation.
  const QAction* right = action == CheckInAction || action == CheckOutAction || action == ExtendAction ||
                                 action == ShortenAction || action == MoveAction
                             ? ReservationEditAction
                             : action;
  // Asked further only when the right is really gone; either way the actions are refreshed and the
  // action does not run.
  if (!FrameManager->HasRight(FormName(), right->objectName()))
    RightStillHeld(FormName(), right->objectName(), this);
  UpdateActions();
  return false;
}

void TRoomSearchCenterSectionForm::UpdateActions() {
  for (QAction* action : {ReservationAction, ReservationEditAction, RoomEditAction, PrintInvoiceAction,
                          PrintReceiptAction, CheckInAction, CheckOutAction, ExtendAction, ShortenAction, MoveAction})
    action->setEnabled(ActionAllowed(action));
}

void TRoomSearchCenterSectionForm::ShowContextMenu(QTableView* view, const QPoint& position) {
  // A right click on a cell outside the selection moves the focus (and the selection)
  // there; inside a block selection only the focus moves, so the block stays.
  const QModelIndex index = view->indexAt(position);
  if (index.isValid()) {
    QItemSelectionModel* selection = grdData->selectionModel();
    // Inside the selection only the current index moves, so a block of cells stays selected.
    selection->setCurrentIndex(index, selection->isSelected(index) ? QItemSelectionModel::NoUpdate
                                                                   : QItemSelectionModel::ClearAndSelect);
  }
  pmChart->popup(view->viewport()->mapToGlobal(position));
}

bool TRoomSearchCenterSectionForm::eventFilter(QObject* watched, QEvent* event) {
  // A stay dragged with the mouse: taken where the button went down on one of its
  // nights, dropped where it comes up on another cell.
  if (watched == grdData->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = grdData->indexAt(mouse->position().toPoint());
      const TSearchCell* cell = index.isValid() ? FDataSource->Cell(index.row(), index.column()) : nullptr;
      // A drag starts only with the left button on a cell holding a reservation; any other press
      // clears it.
      FDragFrom = mouse->button() == Qt::LeftButton && cell && !cell->ReservationID().isEmpty() ? index : QModelIndex();
    } else if (event->type() == QEvent::MouseButtonRelease && FDragFrom.isValid()) {
      const QModelIndex from = FDragFrom;
      FDragFrom = QModelIndex();
      const QModelIndex to = grdData->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      // Dropped only on another cell in a day column.
      if (to.isValid() && to != from && to.column() >= 1) {
        // After the view has taken the release: the question is modal.
        QMetaObject::invokeMethod(this, [this, from, to] { DropStay(from, to); }, Qt::QueuedConnection);
      }
    }
  }
  if (watched == cbbPeriod && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Consumed, so the combo box does nothing more with Enter.
      SearchAction->trigger();
      return true;
    }
  }
  return TSectionBaseForm::eventFilter(watched, event);
}

bool TRoomSearchCenterSectionForm::LoadSelectedReservation(TReservation* reservation) {
  const TRoomSearch* room = SelectedRoom();
  const TResult read = room ? FrameManager->LoadReservationAt(reservation, room->ID(), SelectedDate()) : TResult();
  if (!read) {
    SayIfReadFailed(read);
    return false;
  }
  // A successful read with an empty ID means no reservation holds the room on that night.
  if (!reservation->ID().isEmpty()) return true;
  // Changed since the chart was read (or the room is booked twice that day): an empty
  // editor or document would stand for a reservation that is not there.
  ShowInfo(GetCaption(QStringLiteral("ReservationNotFound"),
                      QStringLiteral("This reservation could not be loaded. The chart is read again.")),
           this);
  Search();
  return false;
}

void TRoomSearchCenterSectionForm::ReservationExecute() {
  if (!MayRun(ReservationAction)) return;
  TActingRight acting(FormName(), ReservationAction->objectName());
  TReservation reservation;
  // From a free night of a room the new stay starts in that room for that night.
  const TRoomSearch* room = SelectedRoom();
  const TSearchCell* cell = SelectedCell();
  const QDate day = SelectedDate();
  // A free night is a cell with no entry or no reservation.
  if (room && day.isValid() && (!cell || cell->ReservationID().isEmpty())) {
    reservation.SetRoomID(room->ID());
    reservation.SetRoom(room->Name());
    reservation.SetCheckInDate(DateToStr(day));
    // One night: the check-out is the next day.
    reservation.SetCheckOutDate(DateToStr(day.addDays(1)));
  }
  if (!EditReservation(reservation, this)) return;
  // Checking in changes the reservation: the right to edit it covers it, as in the menu.
  if (HasRight(ReservationEditAction->objectName())) OfferCheckIn(reservation, this);
  Search();
  // The new reservation becomes the current cell once the chart is read again.
  FocusReservation(reservation.RoomID(), reservation.ID());
  UpdateActions();
}

void TRoomSearchCenterSectionForm::ReservationEditExecute() {
  if (!MayRun(ReservationEditAction)) return;
  TActingRight acting(FormName(), ReservationEditAction->objectName());
  TReservation reservation;
  if (!LoadSelectedReservation(&reservation)) return;
  if (!EditReservation(reservation, this)) return;
  Search();
  FocusReservation(reservation.RoomID(), reservation.ID());
  UpdateActions();
}

void TRoomSearchCenterSectionForm::RoomEditExecute() {
  if (!MayRun(RoomEditAction)) return;
  TActingRight acting(FormName(), RoomEditAction->objectName());
  TRoom room;
  // MayRun passed only with a selected room, so SelectedRoom is not null here.
  if (const TResult read = FrameManager->LoadRoom(&room, SelectedRoom()->ID()); !read) {
    SayIfReadFailed(read);
    return;
  }
  if (room.ID().isEmpty()) {
    // The room dialog would add a new room in its place.
    ShowInfo(GetCaption(QStringLiteral("RoomNotFound"),
                        QStringLiteral("This room could not be loaded. The chart is read again.")),
             this);
    Search();
    return;
  }
  if (TRoomEditForm::Execute(room, this)) Search();
}

void TRoomSearchCenterSectionForm::SayServicesUnread() {
  // A document without the services would bill the guest short.
  ShowInfo(WithCause(GetCaption(QStringLiteral("ServicesNotRead"),
                                QStringLiteral("The reservation's services could not be read, so no document is "
                                               "made. Please try again.")),
                     FrameManager->ReadFailureCause()),
           this);
}

void TRoomSearchCenterSectionForm::PrintExecute(TChartDocument kind) {
  if (!MayRun(kind == TChartDocument::Invoice ? PrintInvoiceAction : PrintReceiptAction)) return;
  TReservation reservation;
  if (!LoadSelectedReservation(&reservation)) return;
  TReservationServiceList services;
  // Services are read before any document is made; without them none is printed.
  if (!FrameManager->LoadReservationServices(&services, reservation.ID())) {
    SayServicesUnread();
    return;
  }
  PrintReservationDocument(kind, reservation, services, this);
}

void TRoomSearchCenterSectionForm::CheckInExecute() {
  if (!MayRun(CheckInAction)) return;
  // MayRun passed only with a cell holding a reservation, so cell is not null.
  const TSearchCell* cell = SelectedCell();
  // The questions need the stored reservation; one that cannot be read is left to the
  // check-in itself, which says why it fails.
  TReservation reservation;
  if (const TRoomSearch* room = SelectedRoom())
    static_cast<void>(FrameManager->LoadReservationAt(&reservation, room->ID(), SelectedDate()));
  // The questions are asked only when the stored reservation was read.
  if (!reservation.ID().isEmpty() && !ConfirmCheckIn(reservation, this)) return;
  // The check-in uses the chart cell's reservation ID and status, so it runs even when the stored
  // record could not be read.
  const bool done = CheckInGuest(cell->ReservationID(), cell->ReservationStatus(), this);
  Search();
  // The chart shows the check-in behind the offer of the registration card.
  if (done && !reservation.ID().isEmpty()) {
    reservation.SetStatus(rsCheckIn);
    OfferRegistrationCard(reservation,
                          FrameManager->HasRight(QStringLiteral("ReservationSectionForm"),
                                                 QStringLiteral("RegistrationCardAction")),
                          this);
  }
}

void TRoomSearchCenterSectionForm::CheckOutExecute() {
  if (!MayRun(CheckOutAction)) return;
  // The balance is the stored one, not a copy of the chart's.
  TReservation reservation;
  if (!LoadSelectedReservation(&reservation)) return;
  // A guest leaving before or after the booked check-out: the nights move first.
  bool handled = false;
  // True, or handled set, means the early or late check-out dealt with the stay: the chart is read
  // again and the usual check-out is skipped.
  if (CheckOutEarlyOrLate(reservation, this, &handled) || handled) {
    Search();
    return;
  }
  if (!ConfirmCheckOut(reservation, this)) return;
  const bool done = CheckOutGuest(reservation.ID(), SelectedCell()->ReservationStatus(), this);
  Search();
  // The chart shows the check-out behind the offer of the invoice.
  if (!done || !HasRight(PrintInvoiceAction->objectName())) return;
  reservation.SetStatus(rsCheckOut);
  TReservationServiceList services;
  if (!FrameManager->LoadReservationServices(&services, reservation.ID())) {
    SayServicesUnread();
    return;
  }
  OfferInvoice(reservation, services, this);
}

// ---- the stay as it really happens ----

namespace {

// Default text for the StayChangeQuestion caption, with three placeholders.
const QString kStayQuestion = QStringLiteral("Change reservation %1?\n\nTotal %2 \u2192 %3.");

}  // namespace

void TRoomSearchCenterSectionForm::ChangeStayOnChart(const TStayChange& change) {
  const QString question = GetCaption(QStringLiteral("StayChangeQuestion"), kStayQuestion);
  ChangeStayAsked(change, question, this);
  // The chart is read again whatever the answer was.
  Search();
}

void TRoomSearchCenterSectionForm::ChangeEndExecute(int nights) {
  if (!MayRun(nights > 0 ? ExtendAction : ShortenAction)) return;
  TReservation reservation;
  if (!LoadSelectedReservation(&reservation)) return;
  TStayChange change;
  change.Kind = TStayChange::Dates;
  change.ReservationID = reservation.ID();
  // The version the change is based on goes with it.
  change.ShownVersion = reservation.RowVersion();
  // The stored check-out moved by a night either way: nights 1 extends, -1 shortens.
  change.NewCheckOut = StrToDateTimeSafe(reservation.CheckOutDate()).date().addDays(nights);
  ChangeStayOnChart(change);
}

void TRoomSearchCenterSectionForm::MoveExecute() {
  if (!MayRun(MoveAction)) return;
  TReservation reservation;
  if (!LoadSelectedReservation(&reservation)) return;
  // For a guest in house the move starts no earlier than today; an invalid date never wins the
  // comparison, so otherwise the selected night is taken. Checked in, selected yesterday: from is
  // today.
  const QDate from = std::max(SelectedDate(), reservation.Status() == rsCheckIn ? QDate::currentDate() : QDate());
  const QDate out = StrToDateTimeSafe(reservation.CheckOutDate()).date();
  // The rooms the chart shows free for every night moved that it shows.
  QStringList names;
  QStringList ids;
  for (int row = 0; row < FList->Count(); ++row) {
    const TRoomSearch* room = FList->Items(row);
    if (room->ID() == reservation.RoomID()) continue;
    bool free = true;
    // Each night from the start to the night before check-out; a room with any booked night among
    // them is left out.
    for (QDate d = from; d < out && free; d = d.addDays(1)) {
      const int column = static_cast<int>(FFirstDay.daysTo(d)) + 1;
      // Nights outside the chart's columns are not checked and count as free.
      if (column < 1 || column >= FDataSource->columnCount()) continue;
      const TSearchCell* cell = FDataSource->Cell(row, column);
      free = !cell || cell->ReservationID().isEmpty();
    }
    if (!free) continue;
    names << room->Name();
    ids << room->ID();
  }
  TStayChange change;
  if (AskMoveStay(reservation, names, ids, from, FormName(), this, &change)) ChangeStayOnChart(change);
}

void TRoomSearchCenterSectionForm::DropStay(const QModelIndex& from, const QModelIndex& to) {
  // Rows past the list and a chart without days are ignored.
  if (!FFirstDay.isValid() || from.row() >= FList->Count() || to.row() >= FList->Count()) return;
  if (!HasRight(ReservationEditAction->objectName())) return;
  TReservation reservation;
  // The night the drag started on.
  const QDate night = FFirstDay.addDays(from.column() - 1);
  if (const TResult read = FrameManager->LoadReservationAt(&reservation, FList->Items(from.row())->ID(), night); !read) {
    SayIfReadFailed(read);
    return;
  }
  // Nothing stored on that night any more: the chart is read again instead.
  if (reservation.ID().isEmpty()) {
    Search();
    return;
  }
  TStayChange change;
  change.ReservationID = reservation.ID();
  change.ShownVersion = reservation.RowVersion();
  const QDate dropped = to.column() >= 1 ? FFirstDay.addDays(to.column() - 1) : QDate();
  if (to.row() == from.row()) {
    // Along its row: the night dropped on becomes the stay's last.
    change.Kind = TStayChange::Dates;
    // Dropped on the 12th, the stay now ends with the night of the 12th and checks out on the
    // 13th.
    change.NewCheckOut = dropped.addDays(1);
  } else {
    // To another room: the nights from the one dragged (a guest in house: from today).
    change.Kind = TStayChange::Move;
    change.RoomID = FList->Items(to.row())->ID();
    // From the dragged night, or from today when the guest is in house and that night has passed.
    change.From = reservation.Status() == rsCheckIn ? std::max(night, QDate::currentDate()) : night;
  }
  ChangeStayOnChart(change);
}
