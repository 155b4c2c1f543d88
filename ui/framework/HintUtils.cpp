#include "ui/framework/HintUtils.h"

#include <QApplication>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

#include "data/SQLUtils.h"

namespace {

QString EscapeLines(const QString& text) {
  QString html = text.toHtmlEscaped();
  html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  html.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  return html;
}

// Hints appear as soon as the mouse rests on a widget.
class THintProxyStyle : public QProxyStyle {
 public:
  explicit THintProxyStyle(QStyle* base) : QProxyStyle(base) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Shows every widget's tool tip in the hint form, for up to 20 seconds.
class THintFilter : public QObject {
 public:
  explicit THintFilter(QObject* parent) : QObject(parent) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QString hint = widget->toolTip();
    // Without a tip of its own (item view cells among them) Qt's handling stays.
    if (hint.isEmpty()) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), HintHtml(hint), widget, QRect(), kHintDisplayMs);
    return true;
  }
};

}  // namespace

THintText SplitHint(const QString& hint) {
  const QStringList pieces = SplitString(hint, QStringLiteral("`"));
  if (pieces.size() < 2) return {QString(), hint};
  return {pieces.at(0), pieces.at(1)};
}

QString HintHtml(const QString& hint) {
  const THintText parts = SplitHint(hint);
  // Always rich text, so that a plain hint that happens to look like markup is shown
  // as typed.
  QString html = QStringLiteral("<p style='white-space:pre-wrap'>");
  if (!parts.Title.isEmpty()) {
    html += QStringLiteral("<b>") + EscapeLines(parts.Title) + QStringLiteral("</b>");
    if (!parts.Body.isEmpty()) html += QStringLiteral("<br>");
  }
  return html + EscapeLines(parts.Body) + QStringLiteral("</p>");
}

void InstallHintStyle(QApplication* app) {
  if (!app) return;
  // The proxy needs a base of its own: it takes ownership of it, and the application
  // frees its current style when a new one is set.
  if (QStyle* base = QStyleFactory::create(app->style()->name())) app->setStyle(new THintProxyStyle(base));
  app->installEventFilter(new THintFilter(app));
}
