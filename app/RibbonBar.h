#pragma once
#include <QAbstractButton>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QTabBar;

// The large tool tip of a ribbon button: bold heading, optional description, the
// button's icon. Its object name is the tip's component name ("stReservation").
class TRibbonScreenTip : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY(TRibbonScreenTip)

 public:
  TRibbonScreenTip(const QString& name, QObject* parent);

  QString Heading() const { return FHeading; }
  void SetHeading(const QString& heading) { FHeading = heading; }
  QString Description() const { return FDescription; }
  void SetDescription(const QString& description) { FDescription = description; }
  // Resource path of the picture beside the description.
  QString IconPath() const { return FIconPath; }
  void SetIconPath(const QString& path) { FIconPath = path; }
  // The rich text shown as the button's tool tip.
  QString ToolTipHtml() const;

 private:
  QString FHeading;
  QString FDescription;
  QString FIconPath;
};

// A large ribbon button: 32-pixel icon above a caption of up to two lines. A click
// triggers its action; it follows the action's enabled state. The toggle state is
// set by its owner only (a click does not change it), so that a shortcut whose
// action does nothing cannot leave a button pressed.
class TRibbonButton : public QAbstractButton {
  Q_OBJECT
  Q_DISABLE_COPY(TRibbonButton)

 public:
  TRibbonButton(const QString& name, QAction* action, QWidget* parent);

  QAction* Action() const { return FAction; }
  // The picture, by resource path (the screen tip shows the same one).
  void SetIconPath(const QString& path);
  QString IconPath() const { return FIconPath; }
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  bool Toggled() const { return FToggled; }
  void SetToggled(bool toggled);
  // Null when the button has none.
  TRibbonScreenTip* ScreenTip() const { return FScreenTip; }
  TRibbonScreenTip* EnsureScreenTip(const QString& name);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // The caption as drawn: one or two lines.
  QStringList CaptionLines() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QAction* FAction;
  QString FIconPath;
  bool FToggled = false;
  TRibbonScreenTip* FScreenTip = nullptr;
};

// A titled group of buttons; the caption is drawn under the buttons. Hidden while
// every button in it is hidden (or when hidden by its owner).
class TRibbonGroup : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY(TRibbonGroup)

 public:
  TRibbonGroup(const QString& name, QWidget* parent);

  QString Caption() const;
  void SetCaption(const QString& caption);
  TRibbonButton* AddButton(const QString& name, QAction* action, const QString& iconPath);
  QList<TRibbonButton*> Buttons() const { return FButtons; }
  // Hides the group regardless of its buttons (false lets the buttons decide again).
  void SetForcedHidden(bool hidden);
  // Re-evaluates the group's visibility from its buttons.
  void UpdateVisibility();

 private:
  QHBoxLayout* FButtonLayout;
  QLabel* FCaption;
  QList<TRibbonButton*> FButtons;
  bool FForcedHidden = false;
};

// One page of the ribbon, selected by its tab; groups separated by thin lines.
// Its object name is the tab's component name ("HomeTab").
class TRibbonTab : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY(TRibbonTab)

 public:
  TRibbonTab(const QString& name, QWidget* parent);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption) { FCaption = caption; }
  TRibbonGroup* AddGroup(const QString& name);
  QList<TRibbonGroup*> Groups() const { return FGroups; }
  // Shows a separator only between two visible groups.
  void UpdateSeparators();

 private:
  QHBoxLayout* FLayout;
  QString FCaption;
  QList<TRibbonGroup*> FGroups;
  QList<QWidget*> FSeparators;  // FSeparators[i] sits before FGroups[i + 1]
};

// The ribbon: a strip of tabs over a page of groups of large buttons. Every element
// carries its component name as object name and is reached by it.
class TRibbonBar : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY(TRibbonBar)

 public:
  explicit TRibbonBar(QWidget* parent = nullptr);

  TRibbonTab* AddTab(const QString& name, const QString& caption);
  TRibbonGroup* AddGroup(const QString& tabName, const QString& name, const QString& caption);
  TRibbonButton* AddButton(const QString& groupName, const QString& name, QAction* action,
                           const QString& iconPath);

  // Null when there is no such element.
  TRibbonTab* Tab(const QString& name) const;
  TRibbonGroup* Group(const QString& name) const;
  TRibbonButton* Button(const QString& name) const;
  QList<TRibbonTab*> Tabs() const { return FTabs; }

  // Sets the caption of the tab, group or button of that name.
  void SetCaption(const QString& name, const QString& caption);
  QString Caption(const QString& name) const;
  void SetScreenTip(const QString& buttonName, const QString& tipName, const QString& heading,
                    const QString& description);

  void SetButtonVisible(const QString& name, bool visible);
  bool IsButtonVisible(const QString& name) const;
  void SetGroupVisible(const QString& name, bool visible);
  bool IsGroupVisible(const QString& name) const;
  void SetTabVisible(const QString& name, bool visible);
  bool IsTabVisible(const QString& name) const;
  void SetToggled(const QString& buttonName, bool toggled);
  bool IsToggled(const QString& buttonName) const;

  void SetCurrentTab(const QString& name);
  QString CurrentTab() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int TabIndex(const TRibbonTab* tab) const { return FTabs.indexOf(const_cast<TRibbonTab*>(tab)); }

  QTabBar* FTabBar;
  QStackedWidget* FPages;
  QList<TRibbonTab*> FTabs;
};
