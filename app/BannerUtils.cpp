/*
 * Paints the banner into a new 400 x 80 pixmap in layers: a diagonal gradient background, two
 * translucent rings, a gold strip along the bottom edge, a light tile holding a bed glyph, and the
 * title and subtitle to the right of the tile. Each text is shrunk one pixel size at a time until
 * it fits the room beside the tile or reaches its floor size.
 */
#include "app/BannerUtils.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 80;
// Left edge of both texts, 14 px right of the tile's right edge at 16 + 52 = 68.
constexpr int kTextLeft = 82;
const QColor kDark(18, 62, 124);
const QColor kLight(52, 130, 200);
const QColor kTile(237, 240, 245);
const QColor kGlyph(47, 127, 200);
const QColor kGold(196, 171, 35);
const QColor kSubtitle(214, 228, 245);

// A bed seen from the side: headboard, mattress, pillow and legs.
void DrawBed(QPainter& painter, const QRectF& box) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGlyph);
  // Every part is a fraction of the box, so the glyph scales with it. In the 36 x 30 box the
  // banner uses, the mattress starts 16.5 px down and is 6.6 px high.
  const qreal x = box.left(), y = box.top(), w = box.width(), h = box.height();
  painter.drawRoundedRect(QRectF(x, y + h * 0.15, w * 0.12, h * 0.75), 2, 2);            // headboard
  painter.drawRoundedRect(QRectF(x, y + h * 0.55, w, h * 0.22), 2, 2);                   // mattress
  painter.drawRoundedRect(QRectF(x + w * 0.17, y + h * 0.35, w * 0.26, h * 0.17), 3, 3);  // pillow
  painter.drawRect(QRectF(x + w * 0.9, y + h * 0.7, w * 0.1, h * 0.2));                  // foot
}
}  // namespace

QPixmap DrawBanner(const QString& title, const QString& subtitle) {
  // The size is fixed whatever the texts, so a caller can take the banner's size from a call with
  // empty texts.
  QPixmap banner(kWidth, kHeight);
  QPainter painter(&banner);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  // The gradient runs dark to light from the top-left corner to the bottom-right. The fill covers
  // the whole pixmap, which Qt creates with undefined contents.
  QLinearGradient background(0, 0, kWidth, kHeight);
  background.setColorAt(0, kDark);
  background.setColorAt(1, kLight);
  painter.fillRect(banner.rect(), background);
  // Two faint rings at the right, as a watermark.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 28), 10));
  // The centres lie near or beyond the picture's edges, so only arcs of the rings show; the second
  // ring is centred 15 px below the bottom edge.
  painter.drawEllipse(QPointF(kWidth - 40, 10), 90, 90);
  painter.setPen(QPen(QColor(255, 255, 255, 18), 6));
  painter.drawEllipse(QPointF(kWidth - 10, 95), 70, 70);
  painter.fillRect(QRect(0, kHeight - 3, kWidth, 3), kGold);

  painter.setPen(Qt::NoPen);
  painter.setBrush(kTile);
  painter.drawRoundedRect(QRectF(16, 14, 52, 52), 9, 9);
  // The bed box sits inside the 52 x 52 tile with an 8 px left margin and a 10 px top margin.
  DrawBed(painter, QRectF(24, 24, 36, 30));

  // Texts shrink to fit the width rather than run off the picture.
  const int room = kWidth - kTextLeft - 10;
  QFont titleFont(QStringLiteral("DejaVu Sans"));
  titleFont.setPixelSize(19);
  titleFont.setBold(true);
  // Example: room is 400 - 82 - 10 = 308 px, so a title 330 px wide at 19 px is tried at 18, 17
  // and so on until it fits. The loop stops at 10 px (8 px for the subtitle) even if the text is
  // still wider. An empty text measures 0 px and keeps its full size.
  while (titleFont.pixelSize() > 10 && QFontMetrics(titleFont).horizontalAdvance(title) > room)
    titleFont.setPixelSize(titleFont.pixelSize() - 1);
  painter.setFont(titleFont);
  painter.setPen(Qt::white);
  // The title band is 28 px high from y 14 and the subtitle's band 20 px high from y 42; each text
  // is vertically centred in its band.
  painter.drawText(QRect(kTextLeft, 14, room, 28), Qt::AlignLeft | Qt::AlignVCenter, title);

  QFont subtitleFont(QStringLiteral("DejaVu Sans"));
  subtitleFont.setPixelSize(13);
  while (subtitleFont.pixelSize() > 8 && QFontMetrics(subtitleFont).horizontalAdvance(subtitle) > room)
    subtitleFont.setPixelSize(subtitleFont.pixelSize() - 1);
  painter.setFont(subtitleFont);
  painter.setPen(kSubtitle);
  painter.drawText(QRect(kTextLeft, 42, room, 20), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
  return banner;
}
