/*
 * Builds a ribbon toolbar from nested widgets: the bar holds a tab strip over a stack of tab
 * pages, each page lays out groups with separators between them, and each group lays out large
 * buttons above its caption. Callers build it top down with AddTab, AddGroup and AddButton, then
 * reach any element by its object name through the bar. Visibility flows upward: when a button is
 * hidden, its group works out whether it still shows, and the tab then works out which separators
 * show. All colours come from the widget palette, with hover and pressed states drawn as tints of
 * the highlight colour.
 */
#include "app/RibbonBar.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Icons are drawn square at this size, and the button's size hint and caption position are laid
// out around it.
constexpr int kIconSize = 32;
// A screen tip stays up for 20 seconds, unless the cursor leaves the button first.
constexpr int kTipShowMsecs = 20000;
// A caption narrower than this stays on one line even when it has spaces.
constexpr int kOneLineWidth = 60;

// The ribbon's colours come from the palette, so that its labels read on a dark
// desktop as well as on a light one: the strip and the page in the window's colours,
// hover and pressed states tinted with the highlight.
QColor Tint(const QColor& color, int alpha) {
  // The alpha is replaced, not scaled, so Tint(c, 40) has alpha 40 whatever alpha c had.
  QColor result = color;
  result.setAlpha(alpha);
  return result;
}
QColor BorderColor(const QPalette& palette) { return palette.color(QPalette::Mid); }
QColor HoverFill(const QPalette& palette) { return Tint(palette.color(QPalette::Highlight), 40); }
QColor HoverBorder(const QPalette& palette) { return Tint(palette.color(QPalette::Highlight), 110); }
QColor PressedFill(const QPalette& palette) { return Tint(palette.color(QPalette::Highlight), 80); }
QColor PressedBorder(const QPalette& palette) { return palette.color(QPalette::Highlight); }

// A thin vertical line between two groups.
class TRibbonSeparator : public QWidget {
 public:
  // Nine pixels wide, with the line drawn in the middle column at x = 4.
  explicit TRibbonSeparator(QWidget* parent) : QWidget(parent) {
    setFixedWidth(9);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  }

 protected:
  // The line stops 4 pixels short of the top and bottom, and fades from alpha 40 at both ends to
  // the full border colour halfway down.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int x = width() / 2;
    const QColor border = BorderColor(palette());
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, Tint(border, 40));
    gradient.setColorAt(0.5, border);
    gradient.setColorAt(1, Tint(border, 40));
    painter.fillRect(QRect(x, 4, 1, height() - 8), gradient);
  }
};

}  // namespace

// ---------------------------------------------------------------- TRibbonScreenTip

TRibbonScreenTip::TRibbonScreenTip(const QString& name, QObject* parent) : QObject(parent) {
  setObjectName(name);
}

// The heading always appears. The table holding the optional icon and the 220-pixel description
// column is added only when there is a description, so an icon path with no description shows
// nothing extra.
QString TRibbonScreenTip::ToolTipHtml() const {
  // The tool tip wraps rich text to a width of its own choosing; a heading is one line.
  QString html = QStringLiteral("<p style='margin:2px; white-space:pre'><b>%1</b></p>").arg(FHeading.toHtmlEscaped());
  if (!FDescription.isEmpty()) {
    html += QStringLiteral("<table cellspacing='0' cellpadding='3'><tr>");
    if (!FIconPath.isEmpty())
      html += QStringLiteral("<td valign='top'><img src='%1' width='32' height='32'></td>").arg(FIconPath);
    html += QStringLiteral("<td width='220'>%1</td></tr></table>").arg(FDescription.toHtmlEscaped());
  }
  return html;
}

// ---------------------------------------------------------------- TRibbonButton

TRibbonButton::TRibbonButton(const QString& name, QAction* action, QWidget* parent)
    : QAbstractButton(parent), FAction(action) {
  setObjectName(name);
  // WA_Hover makes the widget repaint when the cursor enters and leaves, which the hover look in
  // paintEvent relies on.
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setIconSize(QSize(kIconSize, kIconSize));
  // Without an action, the button stays enabled and a click only emits clicked. With one, the
  // button starts with the action's enabled state and keeps following it through QAction::changed.
  if (FAction) {
    setEnabled(FAction->isEnabled());
    connect(FAction, &QAction::changed, this, [this] { setEnabled(FAction->isEnabled()); });
    connect(this, &QAbstractButton::clicked, FAction, &QAction::trigger);
  }
}

void TRibbonButton::SetIconPath(const QString& path) {
  FIconPath = path;
  // Keeps an existing screen tip's picture in step; a tip created later copies the path in
  // EnsureScreenTip.
  setIcon(QIcon(path));
  if (FScreenTip) FScreenTip->SetIconPath(path);
}

void TRibbonButton::SetCaption(const QString& caption) {
  // An unchanged caption returns early. Otherwise updateGeometry is needed, because the size hint
  // depends on how the caption breaks into lines.
  if (caption == text()) return;
  setText(caption);
  updateGeometry();
  update();
}

void TRibbonButton::SetToggled(bool toggled) {
  // This only repaints; the button is not made checkable, so clicks never change this state.
  if (toggled == FToggled) return;
  FToggled = toggled;
  update();
}

TRibbonScreenTip* TRibbonButton::EnsureScreenTip(const QString& name) {
  // The name is used only when the tip is first created; later calls return the same tip under its
  // first name.
  if (!FScreenTip) {
    FScreenTip = new TRibbonScreenTip(name, this);
    FScreenTip->SetIconPath(FIconPath);
  }
  return FScreenTip;
}

QStringList TRibbonButton::CaptionLines() const {
  const QString caption = text();
  const QFontMetrics metrics(font());
  // A caption with no spaces, or one no wider than 60 pixels, stays on a single line even if it is
  // wider than the icon.
  if (!caption.contains(QLatin1Char(' ')) || metrics.horizontalAdvance(caption) <= kOneLineWidth)
    return {caption};
  // Break at the space that gives the narrowest button.
  int bestWidth = INT_MAX;
  QStringList best{caption};
  // Every space is tried as the single break point, so the result never has more than two lines.
  // For "Check in guest", the split "Check" / "in guest" is compared with "Check in" / "guest",
  // and the pair whose wider line is narrower is kept; on a tie the earlier space wins, because
  // the comparison is strict.
  for (int i = caption.indexOf(QLatin1Char(' ')); i >= 0; i = caption.indexOf(QLatin1Char(' '), i + 1)) {
    const QString first = caption.left(i).trimmed();
    const QString second = caption.mid(i + 1).trimmed();
    const int width = qMax(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
    if (width < bestWidth) {
      bestWidth = width;
      best = {first, second};
    }
  }
  return best;
}

// The width is the larger of the icon width plus 20 and the widest line plus 14. The height is 6
// pixels above the icon, the 32-pixel icon, a 4-pixel gap, two text lines and 5 pixels below: with
// a 16-pixel font height that is 47 + 32 = 79 pixels.
QSize TRibbonButton::sizeHint() const {
  const QFontMetrics metrics(font());
  int textWidth = 0;
  for (const QString& line : CaptionLines()) textWidth = qMax(textWidth, metrics.horizontalAdvance(line));
  // Two caption lines are always reserved so that all buttons of a row line up.
  return QSize(qMax(kIconSize + 20, textWidth + 14), 6 + kIconSize + 4 + 2 * metrics.height() + 5);
}

void TRibbonButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset places the antialiased 1-pixel frame on whole pixels inside the widget.
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool hover = isEnabled() && underMouse();
  // A toggled button always gets the pressed look. Hovering or actually pressing raises the fill's
  // alpha from 80 to 110, which darkens it.
  if (isDown() || FToggled) {
    painter.setPen(PressedBorder(palette()));
    const QColor fill = PressedFill(palette());
    painter.setBrush(hover || isDown() ? Tint(fill, 110) : fill);
    painter.drawRoundedRect(frame, 3, 3);
  } else if (hover) {
    painter.setPen(HoverBorder(palette()));
    painter.setBrush(HoverFill(palette()));
    painter.drawRoundedRect(frame, 3, 3);
  }

  const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
  const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatioF(), mode);
  painter.drawPixmap(QPoint((width() - kIconSize) / 2, 6), pixmap);

  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  const QFontMetrics metrics(font());
  // Caption lines start at 6 + 32 + 4 = 42, just below the icon drawn at y = 6, matching the
  // layout assumed in sizeHint.
  int top = 6 + kIconSize + 4;
  for (const QString& line : CaptionLines()) {
    painter.drawText(QRect(2, top, width() - 4, metrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, line);
    top += metrics.height();
  }
}

bool TRibbonButton::event(QEvent* event) {
  // Returning true consumes the event, so the plain toolTip property never shows while a screen
  // tip exists. Passing rect() closes the tip when the cursor leaves the button.
  if (event->type() == QEvent::ToolTip && FScreenTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), FScreenTip->ToolTipHtml(), this, rect(), kTipShowMsecs);
    return true;
  }
  return QAbstractButton::event(event);
}

void TRibbonButton::changeEvent(QEvent* event) {
  // The size hint is measured with the font, so a font change must refresh the layout.
  if (event->type() == QEvent::FontChange) updateGeometry();
  QAbstractButton::changeEvent(event);
}

// ---------------------------------------------------------------- TRibbonGroup

TRibbonGroup::TRibbonGroup(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 3, 2, 2);
  layout->setSpacing(1);
  FButtonLayout = new QHBoxLayout;
  FButtonLayout->setSpacing(2);
  FButtonLayout->setContentsMargins(0, 0, 0, 0);
  // Buttons sit centred over a caption that may be wider than they are.
  FButtonLayout->addStretch(1);
  // This second stretch stays last, and AddButton inserts before it, so buttons keep the order
  // they were added in between the two stretches.
  FButtonLayout->addStretch(1);
  layout->addLayout(FButtonLayout);
  // This stretch pushes the caption to the bottom edge, so the captions of groups whose buttons
  // differ in height line up.
  layout->addStretch(1);
  FCaption = new QLabel(this);
  FCaption->setObjectName(name + QStringLiteral("Caption"));
  FCaption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  // The group caption in the palette's text colour, slightly subdued.
  FCaption->setForegroundRole(QPalette::WindowText);
  layout->addWidget(FCaption);
}

QString TRibbonGroup::Caption() const { return FCaption->text(); }

void TRibbonGroup::SetCaption(const QString& caption) { FCaption->setText(caption); }

TRibbonButton* TRibbonGroup::AddButton(const QString& name, QAction* action, const QString& iconPath) {
  auto* button = new TRibbonButton(name, action, this);
  button->SetIconPath(iconPath);
  // count() - 1 is the position of the closing stretch, so each new button lands after the earlier
  // ones.
  FButtonLayout->insertWidget(FButtonLayout->count() - 1, button, 0, Qt::AlignTop);
  FButtons.append(button);
  return button;
}

void TRibbonGroup::SetForcedHidden(bool hidden) {
  // The flag is applied at once. Passing false does not show a group whose buttons are all hidden.
  FForcedHidden = hidden;
  UpdateVisibility();
}

void TRibbonGroup::UpdateVisibility() {
  bool anyShown = false;
  // isHidden reads each button's own hidden flag, so the result does not depend on whether the tab
  // page is showing. A group with no buttons always stays hidden.
  for (const TRibbonButton* button : FButtons) anyShown = anyShown || !button->isHidden();
  setVisible(anyShown && !FForcedHidden);
}

// ---------------------------------------------------------------- TRibbonTab

TRibbonTab::TRibbonTab(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  FLayout = new QHBoxLayout(this);
  FLayout->setContentsMargins(4, 2, 4, 1);
  FLayout->setSpacing(0);
  // This closing stretch keeps the groups packed to the left; AddGroup always inserts before it.
  FLayout->addStretch(1);
}

TRibbonGroup* TRibbonTab::AddGroup(const QString& name) {
  // The first group gets no separator. The group is then inserted after its separator, at the new
  // count() - 1.
  const int at = FLayout->count() - 1;  // before the closing stretch
  if (!FGroups.isEmpty()) {
    auto* separator = new TRibbonSeparator(this);
    FLayout->insertWidget(at, separator);
    FSeparators.append(separator);
  }
  auto* group = new TRibbonGroup(name, this);
  FLayout->insertWidget(FLayout->count() - 1, group);
  FGroups.append(group);
  return group;
}

void TRibbonTab::UpdateSeparators() {
  // A separator shows only when its own group is shown and at least one earlier group is shown
  // too. Example: with A hidden and B and C shown, the separator before B hides and the one before
  // C shows.
  bool seenVisible = !FGroups.isEmpty() && !FGroups.first()->isHidden();
  for (int i = 1; i < FGroups.size(); ++i) {
    const bool shown = !FGroups[i]->isHidden();
    FSeparators[i - 1]->setVisible(shown && seenVisible);
    seenVisible = seenVisible || shown;
  }
}

// ---------------------------------------------------------------- TRibbonBar

TRibbonBar::TRibbonBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RibbonBar"));
  // The fixed vertical policy keeps the ribbon at its hint height when the window grows.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 3, 0, 1);
  layout->setSpacing(0);

  auto* strip = new QHBoxLayout;
  strip->setContentsMargins(6, 0, 6, 0);
  FTabBar = new QTabBar(this);
  FTabBar->setObjectName(QStringLiteral("RibbonTabs"));
  FTabBar->setDrawBase(false);
  FTabBar->setExpanding(false);
  FTabBar->setFocusPolicy(Qt::NoFocus);
  FTabBar->setStyleSheet(QStringLiteral(
      "QTabBar::tab { color: palette(window-text); padding: 4px 16px 5px 16px; margin-right: 1px;"
      "  border: 1px solid transparent; border-bottom: none;"
      "  border-top-left-radius: 3px; border-top-right-radius: 3px; }"
      "QTabBar::tab:selected { background: palette(button); border-color: palette(mid);"
      "  color: palette(button-text); }"
      "QTabBar::tab:hover:!selected { border-color: palette(mid); }"));
  strip->addWidget(FTabBar);
  strip->addStretch(1);
  layout->addLayout(strip);

  FPages = new QStackedWidget(this);
  layout->addWidget(FPages);
  // Tab bar indices match FTabs indices because AddTab appends to both in the same order. The bar
  // reports index -1 when it has no tabs, and that index is ignored here.
  connect(FTabBar, &QTabBar::currentChanged, this, [this](int index) {
    if (index >= 0 && index < FTabs.size()) FPages->setCurrentWidget(FTabs[index]);
  });
}

TRibbonTab* TRibbonBar::AddTab(const QString& name, const QString& caption) {
  auto* tab = new TRibbonTab(name, FPages);
  tab->SetCaption(caption);
  // FTabs is appended before addTab, because adding the first tab emits currentChanged(0) and the
  // handler looks the page up in FTabs.
  FTabs.append(tab);
  FPages->addWidget(tab);
  FTabBar->addTab(caption);
  return tab;
}

TRibbonGroup* TRibbonBar::AddGroup(const QString& tabName, const QString& name, const QString& caption) {
  TRibbonTab* tab = Tab(tabName);
  // An unknown tab name returns null and creates nothing.
  if (!tab) return nullptr;
  TRibbonGroup* group = tab->AddGroup(name);
  group->SetCaption(caption);
  return group;
}

TRibbonButton* TRibbonBar::AddButton(const QString& groupName, const QString& name, QAction* action,
                                     const QString& iconPath) {
  TRibbonGroup* group = Group(groupName);
  return group ? group->AddButton(name, action, iconPath) : nullptr;
}

TRibbonTab* TRibbonBar::Tab(const QString& name) const {
  for (TRibbonTab* tab : FTabs)
    if (tab->objectName() == name) return tab;
  return nullptr;
}

TRibbonGroup* TRibbonBar::Group(const QString& name) const {
  // An empty name is refused because findChild would otherwise match any group. The search covers
  // the whole ribbon, so names must differ across tabs for a lookup to reach a particular group.
  return name.isEmpty() ? nullptr : findChild<TRibbonGroup*>(name);
}

TRibbonButton* TRibbonBar::Button(const QString& name) const {
  return name.isEmpty() ? nullptr : findChild<TRibbonButton*>(name);
}

void TRibbonBar::SetCaption(const QString& name, const QString& caption) {
  // Tabs are tried first, then groups, then buttons, so a name shared by two kinds reaches only
  // the first. A tab's caption is kept on the page and as tab bar text, and both are updated.
  if (TRibbonTab* tab = Tab(name)) {
    tab->SetCaption(caption);
    FTabBar->setTabText(TabIndex(tab), caption);
  } else if (TRibbonGroup* group = Group(name)) {
    group->SetCaption(caption);
  } else if (TRibbonButton* button = Button(name)) {
    button->SetCaption(caption);
  }
}

QString TRibbonBar::Caption(const QString& name) const {
  if (const TRibbonTab* tab = Tab(name)) return tab->Caption();
  if (const TRibbonGroup* group = Group(name)) return group->Caption();
  if (const TRibbonButton* button = Button(name)) return button->Caption();
  return QString();
}

void TRibbonBar::SetScreenTip(const QString& buttonName, const QString& tipName, const QString& heading,
                              const QString& description) {
  TRibbonButton* button = Button(buttonName);
  if (!button) return;
  // tipName names the tip only when it is first created; the heading and description are replaced
  // on every call.
  TRibbonScreenTip* tip = button->EnsureScreenTip(tipName);
  tip->SetHeading(heading);
  tip->SetDescription(description);
}

void TRibbonBar::SetButtonVisible(const QString& name, bool visible) {
  TRibbonButton* button = Button(name);
  if (!button) return;
  button->setVisible(visible);
  // A button's parent is its group and a group's parent is its tab, as AddButton and AddGroup
  // create them. The group updates first because the separators read the groups' hidden state.
  auto* group = qobject_cast<TRibbonGroup*>(button->parentWidget());
  if (!group) return;
  group->UpdateVisibility();
  if (auto* tab = qobject_cast<TRibbonTab*>(group->parentWidget())) tab->UpdateSeparators();
}

bool TRibbonBar::IsButtonVisible(const QString& name) const {
  const TRibbonButton* button = Button(name);
  // This reads the button's own hidden flag, so it stays true while the button's tab is not
  // current; an unknown name gives false.
  return button && !button->isHidden();
}

void TRibbonBar::SetGroupVisible(const QString& name, bool visible) {
  TRibbonGroup* group = Group(name);
  if (!group) return;
  // Passing true only lifts the forced hiding; the group still hides if all its buttons are
  // hidden.
  group->SetForcedHidden(!visible);
  if (auto* tab = qobject_cast<TRibbonTab*>(group->parentWidget())) tab->UpdateSeparators();
}

bool TRibbonBar::IsGroupVisible(const QString& name) const {
  const TRibbonGroup* group = Group(name);
  return group && !group->isHidden();
}

void TRibbonBar::SetTabVisible(const QString& name, bool visible) {
  if (TRibbonTab* tab = Tab(name)) FTabBar->setTabVisible(TabIndex(tab), visible);
}

bool TRibbonBar::IsTabVisible(const QString& name) const {
  const TRibbonTab* tab = Tab(name);
  return tab && FTabBar->isTabVisible(TabIndex(tab));
}

void TRibbonBar::SetToggled(const QString& buttonName, bool toggled) {
  if (TRibbonButton* button = Button(buttonName)) button->SetToggled(toggled);
}

bool TRibbonBar::IsToggled(const QString& buttonName) const {
  const TRibbonButton* button = Button(buttonName);
  return button && button->Toggled();
}

void TRibbonBar::SetCurrentTab(const QString& name) {
  // Hidden and unknown tabs are both refused here, so Tab(name) is non-null in the call that
  // follows.
  if (IsTabVisible(name)) FTabBar->setCurrentIndex(TabIndex(Tab(name)));
}

QString TRibbonBar::CurrentTab() const {
  const int index = FTabBar->currentIndex();
  // Returns an empty string when the bar has no tabs.
  return index >= 0 && index < FTabs.size() ? FTabs[index]->objectName() : QString();
}

void TRibbonBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The strip ends where the page stack begins, so both fills follow the layout rather than fixed
  // heights.
  const int stripBottom = FPages->geometry().top();
  painter.fillRect(QRect(0, 0, width(), stripBottom), palette().color(QPalette::Window));
  // The page in the buttons' colour, fading to the window's.
  QLinearGradient gradient(0, stripBottom, 0, height());
  gradient.setColorAt(0, palette().color(QPalette::Button));
  gradient.setColorAt(1, palette().color(QPalette::Window));
  painter.fillRect(QRect(0, stripBottom, width(), height() - stripBottom), gradient);
  painter.setPen(BorderColor(palette()));
  // Under the tabs (the selected tab paints over it) and along the bottom edge.
  painter.drawLine(0, stripBottom - 1, width(), stripBottom - 1);
  painter.drawLine(0, height() - 1, width(), height() - 1);
}
