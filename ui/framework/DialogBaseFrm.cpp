#include "ui/framework/DialogBaseFrm.h"

#include "ui/framework/EditUtils.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "data/ConfigUtils.h"
#include "data/FrameManagerClasses.h"

TDialogBaseForm::TDialogBaseForm(const QString& formName, QWidget* parent) : QDialog(parent) {
  setObjectName(formName);
  setModal(true);
  // A title and a close box only: a fixed-size dialog has nothing to minimise or
  // maximise, even when it has no owner window (the login dialog).
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  SetDefaultFont(this);
}

QString TDialogBaseForm::GetCaption(const QString& ident, const QString& def) const {
  return Caption(FormName(), ident, def);
}

QString TDialogBaseForm::GetControlCaption(const QObject* component, const QString& def) const {
  return component ? Caption(FormName(), component->objectName(), def) : def;
}

QGridLayout* TDialogBaseForm::CreateFieldPanel(QVBoxLayout** layout, QWidget** panel) {
  *layout = new QVBoxLayout(this);
  (*layout)->setContentsMargins(14, 14, 14, 12);
  (*layout)->setSpacing(12);
  *panel = new QWidget(this);
  (*panel)->setObjectName(QStringLiteral("pnlFields"));
  auto* grid = new QGridLayout(*panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  grid->setColumnStretch(1, 1);
  return grid;
}

QLabel* TDialogBaseForm::AddFieldLabel(QGridLayout* grid, const char* name, QWidget* field, int row) {
  auto* label = new QLabel(grid->parentWidget());
  label->setObjectName(QLatin1String(name));
  label->setBuddy(field);
  grid->addWidget(label, row, 0);
  return label;
}

void TDialogBaseForm::AddOKCancelButtons(QBoxLayout* layout, QPushButton** ok, QPushButton** cancel) {
  AddOKCancelButtons(layout, ok, cancel, nullptr, nullptr);
}

void TDialogBaseForm::AddOKCancelButtons(QBoxLayout* layout, QPushButton** ok, QPushButton** cancel,
                                         QAction* okAction, QAction* cancelAction) {
  auto make = [this](QAction* action, const QString& name) {
    if (action) return ActionButton(action, name, this);
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    return button;
  };
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  *ok = make(okAction, QStringLiteral("btnOK"));
  (*ok)->setDefault(true);
  *cancel = make(cancelAction, QStringLiteral("btnCancel"));
  for (QPushButton* button : {*ok, *cancel}) {
    button->setMinimumWidth(88);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
}

void TDialogBaseForm::SetResizable() {
  FResizable = true;
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
  setSizeGripEnabled(true);
}

void TDialogBaseForm::done(int result) {
  // The size it was left in, kept where the grids keep their column widths.
  if (FResizable && isVisible()) {
    WriteGridColumnWidth(FormName(), QStringLiteral("DialogWidth"), width());
    WriteGridColumnWidth(FormName(), QStringLiteral("DialogHeight"), height());
  }
  QDialog::done(result);
}

void TDialogBaseForm::FixSizeAndCentre() {
  if (FResizable && layout()) {
    layout()->activate();
    const QSize least = layout()->totalMinimumSize().expandedTo(TitleSize());
    QSize size = layout()->totalSizeHint().expandedTo(least);
    const int width = ReadConfigInt(FormName(), QStringLiteral("DialogWidth"), -1);
    const int height = ReadConfigInt(FormName(), QStringLiteral("DialogHeight"), -1);
    if (width > 0 && height > 0) size = QSize(width, height).expandedTo(least);
    if (const QScreen* screen = this->screen()) size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    setMinimumSize(least.boundedTo(size));
    resize(size);
  } else if (layout()) {
    layout()->activate();
    setFixedSize(layout()->totalSizeHint().expandedTo(layout()->totalMinimumSize()).expandedTo(TitleSize()));
  } else {
    setFixedSize(size().expandedTo(TitleSize()));
  }
  // Over the window that opened us; without one, over the active window or the screen.
  const QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
  if (owner == this) owner = nullptr;
  QRect area;
  if (owner && owner->isVisible()) {
    area = owner->frameGeometry();
  } else if (const QScreen* screen = QApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  if (area.isValid()) {
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
  }
  FCentred = true;
}

QSize TDialogBaseForm::TitleSize() const {
  // The title bar is drawn by the window manager, usually in a bold face a little larger
  // than ours, with the close box beside it: a narrow dialog would cut a long (Spanish)
  // title short.
  QFont font = QApplication::font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.15);
  return QSize(QFontMetrics(font).horizontalAdvance(windowTitle()) + 96, 0);
}

void TDialogBaseForm::showEvent(QShowEvent* event) {
  if (!FCentred && !event->spontaneous()) FixSizeAndCentre();
  QDialog::showEvent(event);
}

void SetDefaultFont(QWidget* widget) {
  if (!widget) return;
  // "MS Sans Serif" 8 pt does not exist here; the desktop's sans face at 9 pt reads
  // about as large as the original did on Windows.
  QFont font = QApplication::font();
  if (font.family().isEmpty()) font.setFamily(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(9);
  font.setBold(false);
  font.setItalic(false);
  widget->setFont(font);
}
