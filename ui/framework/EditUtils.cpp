#include "ui/framework/EditUtils.h"

#include "data/FrameManagerClasses.h"
#include "data/MoneyUtils.h"
#include "ui/framework/InfoDialogFrm.h"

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
#include <cmath>

namespace {

// The focus policy a field had before SetFieldReadOnly made it inert.
constexpr const char* kSavedFocusPolicy = "velmoraFocusPolicy";

template <typename T>
QList<T*> DirectChildren(QWidget* panel) {
  return panel ? panel->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly) : QList<T*>();
}

}  // namespace

void LimitTextLength(QWidget* panel) {
  for (QLineEdit* edit : DirectChildren<QLineEdit>(panel)) {
    // A masked field (a date field) is bounded by its mask already.
    if (edit->inputMask().isEmpty()) edit->setMaxLength(kMaxTextLength);
  }
}

void BoldRequiredLabels(QWidget* panel) {
  for (QLabel* label : DirectChildren<QLabel>(panel)) {
    if (!label->text().contains(QLatin1Char('*'))) continue;
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
}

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
  QPalette palette = field->palette();
  const QPalette normal = QApplication::palette(field);
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base,
                     readOnly ? normal.color(group, QPalette::Button) : normal.color(group, QPalette::Base));
  }
  field->setPalette(palette);
  // A choice list paints its face as a button, not from the palette's base: read-only
  // it is drawn flat in the grey of the read-only fields and, like their spin fields,
  // without its arrow, by a style sheet that it alone carries.
  if (auto* combo = qobject_cast<QComboBox*>(field)) {
    const QColor grey = normal.color(QPalette::Active, QPalette::Button);
    const QColor border = normal.color(QPalette::Active, QPalette::Mid);
    combo->setStyleSheet(readOnly ? QStringLiteral("QComboBox { background-color: %1; border: 1px solid %2; "
                                                   "border-radius: 2px; padding: 1px 4px; }"
                                                   "QComboBox::drop-down { width: 0px; border: none; }"
                                                   "QComboBox::down-arrow { image: none; }")
                                        .arg(grey.name(), border.name())
                                  : QString());
  }
}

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

namespace {

constexpr int kMaxAmountDigits = 15;  // whole digits: far past any range, within a qint64 of cents

bool AllDigits(const QString& text) {
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Whole digits grouped by mark: a first group of one to three digits, then groups of
// exactly three. The digits alone into *digits.
bool Ungroup(const QString& text, QChar mark, QString* digits) {
  const QStringList groups = text.split(mark);
  for (int i = 0; i < groups.size(); ++i) {
    const QString& group = groups[i];
    if (!AllDigits(group)) return false;
    if (i == 0 ? (group.isEmpty() || group.size() > 3 || group.front() == QLatin1Char('0')) : group.size() != 3)
      return false;
  }
  *digits = groups.join(QString());
  return true;
}

}  // namespace

bool TAmountEdit::ReadAmount(const QString& typed, double* value) {
  QString text = typed.trimmed();
  bool negative = false;
  if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
    negative = text.front() == QLatin1Char('-');
    text.remove(0, 1);
  }
  const QChar dot(QLatin1Char('.')), comma(QLatin1Char(','));
  const int dots = static_cast<int>(text.count(dot));
  const int commas = static_cast<int>(text.count(comma));
  // Which mark separates the decimals (none when there are none).
  QChar decimal;
  if (dots > 0 && commas > 0) {
    decimal = text.lastIndexOf(dot) > text.lastIndexOf(comma) ? dot : comma;
  } else if (dots == 1) {
    decimal = dot;
  } else if (commas == 1) {
    // "1,234" is how the grids write a thousand; "12,50" or "10,5" can only be decimals.
    // A thousands group never follows a lone 0 or nothing (",500" and "0,500" are 0.50).
    const qsizetype at = text.indexOf(comma);
    const QString before = text.left(at);
    if (text.size() - at - 1 != 3 || before.isEmpty() || before.startsWith(QLatin1Char('0'))) decimal = comma;
  }
  QString whole = text, fraction;
  if (!decimal.isNull()) {
    if (text.count(decimal) != 1) return false;
    const qsizetype at = text.indexOf(decimal);
    whole = text.left(at);
    fraction = text.mid(at + 1);
    if (!AllDigits(fraction)) return false;
  }
  QString digits;
  if (AllDigits(whole)) {
    digits = whole;
  } else {
    const QChar group = decimal == dot ? comma : dot;
    const QChar mark = decimal.isNull() ? (dots > 0 ? dot : comma) : group;
    if (!Ungroup(whole, mark, &digits)) return false;
  }
  if (digits.isEmpty() && fraction.isEmpty()) return false;
  while (digits.size() > 1 && digits.front() == QLatin1Char('0')) digits.remove(0, 1);
  if (digits.size() > kMaxAmountDigits) return false;
  // Cents from the digits as typed, so that a typed half (8.125, 1.005) always goes
  // away from zero, whatever binary fraction the text would become.
  qint64 cents = digits.isEmpty() ? 0 : digits.toLongLong() * 100;
  const QString decimals = (fraction + QStringLiteral("000")).left(3);
  cents += decimals.left(2).toLongLong();
  if (decimals[2] >= QLatin1Char('5')) ++cents;
  *value = (negative ? -1.0 : 1.0) * static_cast<double>(cents) / 100.0;
  return true;
}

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
  if (!ReadAmount(Bare(), &amount)) return TAmountProblem::NoAmount;
  if (amount < RoundMoney(FMinimum) || amount > RoundMoney(FMaximum)) return TAmountProblem::OutOfRange;
  return TAmountProblem::None;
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
