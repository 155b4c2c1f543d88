/*
 * Builds modal message dialogs: the base form lays out an icon, a bold word-wrapped plain-text
 * message and an initially empty button row, and subclasses fill that row through AddButton after
 * the base constructor has run. The info dialog adds one bold default Close button that accepts
 * the dialog. ShowInfo hands the message to the process-wide hook when one is set, and otherwise
 * runs the info dialog modally.
 */
#include "ui/framework/InfoDialogFrm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "data/FrameManagerClasses.h"
#include "data/ConfigUtils.h"

namespace {

// Function-local static shared by SetMessageHook, MessageHook and ShowInfo; it stays empty until a
// hook is set.
TMessageHook& CurrentHook() {
  static TMessageHook hook;
  return hook;
}

// Long messages wrap inside these bounds; short ones keep the dialog from looking
// like a sliver.
constexpr int kMinMessageWidth = 300;
constexpr int kMaxMessageWidth = 440;
constexpr int kIconSize = 32;

}  // namespace

void SetMessageHook(TMessageHook hook) { CurrentHook() = std::move(hook); }

const TMessageHook& MessageHook() { return CurrentHook(); }

TMessageDialogForm::TMessageDialogForm(const QString& formName, const QString& message,
                                       int standardIcon, QWidget* parent)
    : TDialogBaseForm(formName, parent) {
  // The program's name, as the main window shows it in the caption language.
  setWindowTitle(Caption(QStringLiteral("MainForm"), QStringLiteral("Caption"), QString::fromUtf8(kApplicationTitle)));

  FIcon = new QLabel(this);
  FIcon->setObjectName(QStringLiteral("imgIcon"));
  // The int is taken as a QStyle::StandardPixmap value, so callers must pass one of those
  // enumerators.
  const QIcon icon = style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardIcon), nullptr, this);
  FIcon->setPixmap(icon.pixmap(kIconSize, kIconSize));
  FIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  FMessage = new QLabel(this);
  FMessage->setObjectName(QStringLiteral("lblMessage"));
  QFont font = FMessage->font();
  font.setBold(true);
  font.setPointSize(10);
  FMessage->setFont(font);
  // Plain text, so a message that looks like markup is shown exactly as typed.
  FMessage->setTextFormat(Qt::PlainText);
  FMessage->setWordWrap(true);
  FMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FMessage->setText(message);
  // A word-wrapped label does not choose a good width by itself: take the text's own
  // width within the bounds, then the height that width needs.
  const QFontMetrics metrics(font);
  int natural = 0;
  // Only the widest line counts: lines of 120 and 200 pixels give 204 after the padding, which is
  // clamped up to 300; a 600-pixel line is clamped to 440 and wraps.
  for (const QString& line : message.split(QLatin1Char('\n')))
    natural = std::max(natural, metrics.horizontalAdvance(line));
  const int width = std::clamp(natural + 4, kMinMessageWidth, kMaxMessageWidth);
  FMessage->setFixedWidth(width);
  // The message is never shorter than the icon, even for a single line.
  FMessage->setMinimumHeight(std::max(kIconSize, FMessage->heightForWidth(width)));

  auto* body = new QHBoxLayout;
  body->setSpacing(14);
  body->addWidget(FIcon, 0, Qt::AlignTop);
  body->addWidget(FMessage, 1);

  FButtons = new QWidget(this);
  auto* buttons = new QHBoxLayout(FButtons);
  buttons->setContentsMargins(0, 0, 0, 0);
  // Two stretches: AddButton inserts each button before the last one, so the buttons stay centred
  // between them in the order they were added.
  buttons->addStretch(1);
  buttons->addStretch(1);

  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(16, 16, 16, 12);
  main->setSpacing(16);
  main->addLayout(body);
  main->addWidget(FButtons);
  // The dialog takes its layout's size and cannot be resized.
  main->setSizeConstraint(QLayout::SetFixedSize);
}

QString TMessageDialogForm::Message() const { return FMessage->text(); }

QPushButton* TMessageDialogForm::AddButton(const QString& objectName, const QString& caption,
                                           bool bold, bool isDefault) {
  auto* button = new QPushButton(caption, FButtons);
  button->setObjectName(objectName);
  if (bold) {
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
  }
  button->setMinimumWidth(88);
  button->setDefault(isDefault);
  // Only the default button is auto-default, so Enter always reaches it rather than whichever
  // button has focus.
  button->setAutoDefault(isDefault);
  auto* row = static_cast<QHBoxLayout*>(FButtons->layout());
  row->insertWidget(row->count() - 1, button);
  if (isDefault) button->setFocus();
  return button;
}

TInfoDialogForm::TInfoDialogForm(const QString& message, QWidget* parent)
    : TMessageDialogForm(QStringLiteral("InfoDialogForm"), message, QStyle::SP_MessageBoxInformation,
                         parent) {
  QPushButton* close = AddButton(QStringLiteral("btnClose"), GetCaption(QStringLiteral("btnClose"), QStringLiteral("&Close")), true, true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowInfo(const QString& message, QWidget* parent) {
  // With a hook set no dialog appears; the hook gets false and the message.
  if (const TMessageHook& hook = MessageHook()) {
    hook(false, message);
    return;
  }
  // Without a parent, the active window is used so the dialog stays over it.
  TInfoDialogForm dialog(message, parent ? parent : QApplication::activeWindow());
  dialog.exec();
}
