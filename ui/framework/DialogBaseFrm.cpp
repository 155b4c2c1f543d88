#include "ui/framework/DialogBaseFrm.h"

#include "ui/framework/EditUtils.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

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

void TDialogBaseForm::FixSizeAndCentre() {
  if (layout()) {
    layout()->activate();
    setFixedSize(layout()->totalSizeHint().expandedTo(layout()->totalMinimumSize()));
  } else {
    setFixedSize(size());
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
