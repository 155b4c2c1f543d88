#include "ui/framework/EditUtils.h"

#include "data/FrameManagerClasses.h"
#include "data/engine/FailureUtils.h"
#include "model/MoneyUtils.h"
#include "ui/framework/InfoDialogFrm.h"

#include <QStringList>
#include <QEvent>
#include <QAbstractButton>
#include <QPointer>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QValidator>
#include <cmath>

namespace {

// The focus policy a field had before SetFieldReadOnly made it inert.
constexpr const char* kSavedFocusPolicy = "velmoraFocusPolicy";

template <typename T>
QList<T*> DirectChildren(QWidget* panel) {
  return panel ? panel->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly) : QList<T*>();
}

}  // namespace

namespace {

// Cuts a text past the limit where a character ends, and has the cut told once the
// edit that made it is over (not from inside the field's own change).
class TTextLimit : public QValidator {
 public:
  explicit TTextLimit(QLineEdit* field) : QValidator(field), FField(field) {}

  State validate(QString& text, int& position) const override {
    bool cut = false;
    const QString kept = CutText(text, kMaxTextLength, &cut);
    if (!cut) return Acceptable;
    const qsizetype dropped = text.size() - kept.size();
    text = kept;
    position = static_cast<int>(qBound<qsizetype>(0, position - dropped, kept.size()));
    if (!FTelling) {
      FTelling = true;
      QMetaObject::invokeMethod(
          const_cast<TTextLimit*>(this),
          [this] {
            FTelling = false;
            ShowInfo(Caption(QStringLiteral("Failure"), QStringLiteral("TextCut"),
                             QStringLiteral("This field holds at most %1 characters: the text was cut after the "
                                            "first %1. Please check its end."))
                         .arg(kMaxTextLength),
                     FField->window());
          },
          Qt::QueuedConnection);
    }
    return Acceptable;
  }

 private:
  QLineEdit* FField;
  mutable bool FTelling = false;
};

}  // namespace

void LimitTextField(QLineEdit* field) {
  // The field's own limit would cut a paste before the rule sees it, in silence and
  // inside a character: the rule does the cutting.
  field->setMaxLength(32767);
  field->setValidator(new TTextLimit(field));
  bool cut = false;
  const QString kept = CutText(field->text(), kMaxTextLength, &cut);
  if (cut) field->setText(kept);
}

void LimitTextLength(QWidget* panel) {
  for (QLineEdit* edit : DirectChildren<QLineEdit>(panel)) {
    // A masked field (a date field) is bounded by its mask already; an amount field
    // reads its own text.
    if (edit->inputMask().isEmpty() && !qobject_cast<TAmountEdit*>(edit) && !edit->validator()) LimitTextField(edit);
  }
}

bool SayIfNameUnchecked(TNameCheck check, QWidget* parent) {
  if (check != TNameCheck::Failed) return false;
  ShowInfo(WithCause(Caption(QStringLiteral("Failure"), QStringLiteral("NameNotChecked"),
                             QStringLiteral("Whether the name is already taken could not be read, so nothing was "
                                            "saved. Please try again.")),
                     FrameManager ? FrameManager->ReadFailureCause() : QString()),
           parent);
  return true;
}

bool RefuseName(TNameCheck check, const QString& takenMessage, QWidget* field, QWidget* parent) {
  if (SayIfNameUnchecked(check, parent)) return true;
  if (check != TNameCheck::Taken) return false;
  ShowInfo(takenMessage, parent);
  if (field) field->setFocus();
  return true;
}

bool SayIfNotStored(const TResult& result, const QString& message, QWidget* parent) {
  if (result) return false;
  ShowInfo(result.IsFailed() ? WithCause(message, result.Why()) : message, parent);
  return true;
}

bool SayIfNotRead(const TResult& read, QWidget* parent) {
  if (read) return false;
  ShowInfo(WithCause(Caption(QStringLiteral("Failure"), QStringLiteral("ChoicesNotRead"),
                             QStringLiteral("Some of what this window shows could not be read from the database, so "
                                            "a list may be empty or incomplete. Close the window and open it again.")),
                     read.Why()),
           parent);
  return true;
}

void BoldRequiredLabels(QWidget* panel) {
  for (QLabel* label : DirectChildren<QLabel>(panel)) {
    if (!label->text().contains(QLatin1Char('*'))) continue;
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
}

namespace {

const char* const kFollowsLook = "velmoraReadOnlyLook";
void PaintReadOnly(QWidget* field, bool readOnly);

class TReadOnlyLook : public QObject {
 public:
  explicit TReadOnlyLook(QWidget* field) : QObject(field) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window hands a new application palette down as a palette change; painting
    // again is itself one, which is let pass.
    const QEvent::Type type = event->type();
    if ((type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange) && !FPainting) {
      FPainting = true;
      auto* field = static_cast<QWidget*>(watched);
      PaintReadOnly(field, field->property(kFollowsLook).toBool());
      FPainting = false;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool FPainting = false;
};

}  // namespace

void SetFieldReadOnly(QWidget* field, bool readOnly) {
  if (!field) return;
  bool textual = true;
  if (auto* edit = qobject_cast<QLineEdit*>(field)) {
    edit->setReadOnly(readOnly);
  } else if (auto* text = qobject_cast<QTextEdit*>(field)) {
    text->setReadOnly(readOnly);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
    plain->setReadOnly(readOnly);
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) {
    spin->setReadOnly(readOnly);
    spin->setButtonSymbols(readOnly ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
  } else {
    textual = false;
  }
  if (!textual) {
    // Combo and check boxes have no read-only state: stop them taking input without
    // greying their text as disabling would.
    if (readOnly && !field->property(kSavedFocusPolicy).isValid()) {
      field->setProperty(kSavedFocusPolicy, static_cast<int>(field->focusPolicy()));
      field->setFocusPolicy(Qt::NoFocus);
    } else if (!readOnly && field->property(kSavedFocusPolicy).isValid()) {
      field->setFocusPolicy(static_cast<Qt::FocusPolicy>(field->property(kSavedFocusPolicy).toInt()));
      field->setProperty(kSavedFocusPolicy, QVariant());
    }
    field->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
  }
  // A look changed while the program runs (a dark theme chosen) paints it again in the
  // new colours; the field's own ground would otherwise stay in the old look's.
  if (!field->property(kFollowsLook).isValid()) field->installEventFilter(new TReadOnlyLook(field));
  field->setProperty(kFollowsLook, readOnly);
  PaintReadOnly(field, readOnly);
}

namespace {

void PaintReadOnly(QWidget* field, bool readOnly) {
  // Read-only: the ground of the window itself, not an entry's, in a light look and a
  // dark one alike; the text keeps the palette's so that totals stay readable.
  QPalette palette = field->palette();
  const QPalette normal = QApplication::palette(field);
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base,
                     readOnly ? normal.color(group, QPalette::Window) : normal.color(group, QPalette::Base));
    // A read-only amount is never shown as refused: its text is the look's own.
    if (readOnly) palette.setColor(group, QPalette::Text, normal.color(group, QPalette::Text));
  }
  if (palette != field->palette()) field->setPalette(palette);
  // A choice list paints its face as a button, not from the palette's base: read-only
  // it is drawn flat in the grey of the read-only fields and, like their spin fields,
  // without its arrow, by a style sheet that it alone carries.
  if (auto* combo = qobject_cast<QComboBox*>(field)) {
    const QColor grey = normal.color(QPalette::Active, QPalette::Window);
    const QColor border = normal.color(QPalette::Active, QPalette::Mid);
    combo->setStyleSheet(readOnly ? QStringLiteral("QComboBox { background-color: %1; border: 1px solid %2; "
                                                   "border-radius: 2px; padding: 1px 4px; }"
                                                   "QComboBox::drop-down { width: 0px; border: none; }"
                                                   "QComboBox::down-arrow { image: none; }")
                                        .arg(grey.name(), border.name())
                                  : QString());
  }
}

}  // namespace

void ClampSpinValue(QAbstractSpinBox* field) {
  if (auto* spin = qobject_cast<QSpinBox*>(field)) {
    bool ok = false;
    const qlonglong value = spin->locale().toLongLong(spin->cleanText(), &ok);
    if (!ok) return;
    if (value > spin->maximum()) spin->setValue(spin->maximum());
    else if (value < spin->minimum()) spin->setValue(spin->minimum());
  } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(field)) {
    bool ok = false;
    QString text = dspin->cleanText();
    text.remove(dspin->locale().groupSeparator());
    const double value = dspin->locale().toDouble(text, &ok);
    if (!ok) return;
    if (value > dspin->maximum()) dspin->setValue(dspin->maximum());
    else if (value < dspin->minimum()) dspin->setValue(dspin->minimum());
  }
}

QAction* NewFormAction(const char* name, QWidget* owner) {
  auto* action = new QAction(owner);
  action->setObjectName(QLatin1String(name));
  owner->addAction(action);
  return action;
}

namespace {

class TOpenFromFieldFilter : public QObject {
 public:
  TOpenFromFieldFilter(QObject* field, QAbstractButton* button) : QObject(field), FButton(button) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && FButton) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier) {
        if (FButton->isEnabled() && FButton->isVisible()) FButton->click();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QAbstractButton> FButton;
};

}  // namespace

void OpenFromField(QWidget* field, QAbstractButton* button) {
  field->installEventFilter(new TOpenFromFieldFilter(field, button));
  button->setProperty("openedFrom", QVariant::fromValue<QObject*>(field));
}

QString FieldsState(const QWidget* form) {
  QStringList parts;
  for (const QWidget* field : form->findChildren<QWidget*>()) {
    QString value;
    if (const auto* edit = qobject_cast<const QLineEdit*>(field)) value = edit->text();
    else if (const auto* combo = qobject_cast<const QComboBox*>(field)) value = combo->currentText();
    else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field)) value = spin->text();
    else if (const auto* note = qobject_cast<const QPlainTextEdit*>(field)) value = note->toPlainText();
    else if (const auto* tick = qobject_cast<const QAbstractButton*>(field); tick && tick->isCheckable())
      value = tick->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else continue;
    parts << field->objectName() + QLatin1Char('=') + value;
  }
  return parts.join(QChar(0));
}

QPushButton* ActionButton(QAction* action, const QString& objectName, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(objectName);
  auto sync = [button, action] {
    button->setText(action->text());
    button->setEnabled(action->isEnabled());
  };
  QObject::connect(action, &QAction::changed, button, sync);
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  sync();
  return button;
}

QHBoxLayout* ActionButtonRow(QWidget* parent, std::initializer_list<std::pair<QAction*, const char*>> actions) {
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  for (const auto& [action, name] : actions) {
    QPushButton* button = ActionButton(action, QString::fromLatin1(name), parent);
    button->setMinimumWidth(88);
    row->addWidget(button);
  }
  row->addStretch(1);
  return row;
}

bool UserHasRight(const QString& formName, const QString& actionName) {
  return FrameManager && FrameManager->HasRight(formName, actionName);
}

void DetachFieldSlots(QWidget* form) {
  if (!form) return;
  for (QObject* child : form->findChildren<QObject*>()) {
    QObject::disconnect(child, nullptr, form, nullptr);
    child->removeEventFilter(form);
  }
}

// ---- TAmountEdit

bool TAmountEdit::ReadAmount(const QString& typed, double* value) { return ::ReadAmount(typed, value); }

TAmountEdit::TAmountEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The red of a refused entry goes as soon as the user mends it.
  connect(this, &QLineEdit::textEdited, this, [this] { ShowValid(true); });
}

void TAmountEdit::setRange(double minimum, double maximum) {
  FMinimum = minimum;
  FMaximum = maximum;
}

void TAmountEdit::setPrefix(const QString& prefix) { FPrefix = prefix; }

void TAmountEdit::setSuffix(const QString& suffix) { FSuffix = suffix; }

void TAmountEdit::setValue(double value) {
  ShowValid(true);
  setText(FPrefix + FormatFloat(QStringLiteral(",0.00;-,0.00"), RoundMoney(value)) + FSuffix);
}

QString TAmountEdit::Bare() const {
  QString text = this->text().trimmed();
  // The prefix and suffix as the field shows them; typed without them is as good.
  if (!FPrefix.trimmed().isEmpty() && text.startsWith(FPrefix.trimmed())) text.remove(0, FPrefix.trimmed().size());
  if (!FSuffix.trimmed().isEmpty() && text.endsWith(FSuffix.trimmed())) text.chop(FSuffix.trimmed().size());
  return text.trimmed();
}

bool TAmountEdit::IsEmpty() const { return Bare().isEmpty(); }

TAmountProblem TAmountEdit::Problem() const {
  if (IsEmpty()) return TAmountProblem::None;
  double amount = 0;
  return CheckAmount(Bare(), FMinimum, FMaximum, &amount);
}

bool TAmountEdit::Entry(double* value) const {
  if (IsEmpty()) {
    *value = 0;
    return true;
  }
  if (Problem() != TAmountProblem::None) return false;
  double amount = 0;
  ReadAmount(Bare(), &amount);
  *value = amount;
  return true;
}

double TAmountEdit::value() const {
  double amount = 0;
  return Entry(&amount) ? amount : 0.0;
}

void TAmountEdit::FixEntry() {
  if (IsEmpty()) {
    ShowValid(true);
    return;
  }
  double amount = 0;
  if (Entry(&amount))
    setValue(amount);
  else
    ShowValid(false);  // kept as typed, for the user to mend
}

void TAmountEdit::focusOutEvent(QFocusEvent* event) {
  // Before the base class, so that editingFinished sees the amount as shown.
  if (event->reason() != Qt::PopupFocusReason) FixEntry();
  QLineEdit::focusOutEvent(event);
}

void TAmountEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) FixEntry();
  QLineEdit::keyPressEvent(event);
}

void TAmountEdit::ShowValid(bool valid) {
  QPalette palette = this->palette();
  const QPalette normal = QApplication::palette(this);
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Text, valid ? normal.color(group, QPalette::Text) : QColor(Qt::red));
  }
  setPalette(palette);
}

void RefuseAmount(TAmountEdit* field, const QString& message) {
  ShowInfo(message, field->window());
  field->setFocus();
  field->selectAll();
}

bool TakeAmount(TAmountEdit* field, double* value) {
  if (field->Entry(value)) return true;
  const QString section = QStringLiteral("AmountEdit");
  if (field->Problem() == TAmountProblem::OutOfRange) {
    auto bound = [field](double amount) {
      return FormatFloat(QStringLiteral(",0.00;-,0.00"), amount);
    };
    RefuseAmount(field, Caption(section, QStringLiteral("AmountRange"),
                                QStringLiteral("Please enter an amount from %1 to %2."))
                            .arg(bound(field->minimum()), bound(field->maximum())));
  } else {
    RefuseAmount(field, Caption(section, QStringLiteral("AmountInvalid"),
                                QStringLiteral("\"%1\" is not an amount. Please type it like 1234.50 or 1,234.50."))
                            .arg(field->text()));
  }
  return false;
}

void SetPasswordEcho(QLineEdit* field) {
  field->setEchoMode(QLineEdit::Password);
  // The echo character is a style hint; the field's own style sheet overrides it.
  field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; lineedit-password-mask-delay: 0; }"));
}
