/*
 * Provides a date field that may be empty, the named periods, and helpers that tie a period combo
 * box to a From and a To field. A TDateField treats its text only as a draft: FinishEntry, run on
 * focus-out, on Enter or through a calendar pick, turns it into the committed FLastDate through
 * Commit, which alone emits DateChanged and, for user actions, DateEdited. ApplyPeriod gets a
 * range from PeriodRange and sets the fields through SetDate. It then restores the list index that
 * the fields' handlers may have moved to Custom. The fill helpers store each period as int item
 * data, which SelectedPeriod reads back.
 */
#include "ui/framework/DateTimeUtils.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "data/FrameManagerClasses.h"

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday (3) moves back 2 days and a
// Monday stays put.
QDate MondayOf(const QDate& date) { return date.addDays(1 - date.dayOfWeek()); }

QDate FirstOfMonth(const QDate& date) { return QDate(date.year(), date.month(), 1); }

QDate LastOfMonth(const QDate& date) {
  return QDate(date.year(), date.month(), date.daysInMonth());
}

// A small calendar sheet for the field's pop-up button; the styles have none.
QIcon CalendarIcon(const QPalette& palette) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const QColor ink = palette.color(QPalette::Text);
  painter.setPen(ink);
  painter.setBrush(palette.color(QPalette::Base));
  painter.drawRect(1, 2, 13, 12);
  painter.fillRect(2, 3, 12, 3, QColor(60, 90, 160));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) painter.fillRect(3 + col * 3, 7 + row * 2, 2, 1, ink);
  painter.end();
  return QIcon(pixmap);
}

const std::vector<TPeriod>& PastPeriods() {
  static const std::vector<TPeriod> periods = {
      TPeriod::Today,     TPeriod::Yesterday, TPeriod::LastWeek, TPeriod::ThisWeek, TPeriod::LastMonth,
      TPeriod::ThisMonth, TPeriod::LastYear,  TPeriod::ThisYear, TPeriod::Custom};
  return periods;
}

const std::vector<TPeriod>& FuturePeriods() {
  static const std::vector<TPeriod> periods = {
      TPeriod::Today,     TPeriod::In30Days,  TPeriod::ThisWeek, TPeriod::NextWeek, TPeriod::ThisMonth,
      TPeriod::NextMonth, TPeriod::ThisYear,  TPeriod::NextYear, TPeriod::Custom};
  return periods;
}

void FillPeriods(QComboBox* list, const std::vector<TPeriod>& periods) {
  if (!list) return;
  // Blocked so that clearing and refilling the list emit no index changes to handlers already
  // connected.
  const QSignalBlocker blocker(list);
  list->clear();
  for (TPeriod period : periods) {
    const QString name = PeriodName(period);
    // The English name serves as the caption identifier and as its default text; the period's int
    // value goes into the item data.
    list->addItem(Caption(QStringLiteral("Period"), name, name), static_cast<int>(period));
  }
  list->setCurrentIndex(0);
}

}  // namespace

QString PeriodName(TPeriod period) {
  switch (period) {
    case TPeriod::Today: return QStringLiteral("Today");
    case TPeriod::Yesterday: return QStringLiteral("Yesterday");
    case TPeriod::LastWeek: return QStringLiteral("Last week");
    case TPeriod::ThisWeek: return QStringLiteral("This week");
    case TPeriod::LastMonth: return QStringLiteral("Last month");
    case TPeriod::ThisMonth: return QStringLiteral("This month");
    case TPeriod::LastYear: return QStringLiteral("Last year");
    case TPeriod::ThisYear: return QStringLiteral("This year");
    case TPeriod::In30Days: return QStringLiteral("In 30 Days");
    case TPeriod::NextWeek: return QStringLiteral("Next week");
    case TPeriod::NextMonth: return QStringLiteral("Next month");
    case TPeriod::NextYear: return QStringLiteral("Next year");
    case TPeriod::Custom: return QStringLiteral("Custom");
  }
  return QString();
}

bool PeriodRange(TPeriod period, const QDate& today, QDate* from, QDate* to) {
  QDate first, last;
  switch (period) {
    case TPeriod::Today:
      first = last = today;
      break;
    case TPeriod::Yesterday:
      first = last = today.addDays(-1);
      break;
    case TPeriod::LastWeek:
      // E.g. today is Wednesday 2027-01-13: seven days back is 2027-01-06, whose Monday 2027-01-04
      // starts the range, which ends on Sunday 2027-01-10.
      first = MondayOf(today.addDays(-7));
      last = first.addDays(6);
      break;
    case TPeriod::ThisWeek:
      first = MondayOf(today);
      last = first.addDays(6);
      break;
    case TPeriod::NextWeek:
      first = MondayOf(today.addDays(7));
      last = first.addDays(6);
      break;
    case TPeriod::LastMonth:
      // addMonths clamps the day (31 March -> 28 February), so the month is right.
      first = FirstOfMonth(today.addMonths(-1));
      last = LastOfMonth(first);
      break;
    case TPeriod::ThisMonth:
      first = FirstOfMonth(today);
      last = LastOfMonth(today);
      break;
    case TPeriod::NextMonth:
      first = FirstOfMonth(today.addMonths(1));
      last = LastOfMonth(first);
      break;
    case TPeriod::LastYear:
      first = QDate(today.year() - 1, 1, 1);
      last = QDate(today.year() - 1, 12, 31);
      break;
    case TPeriod::ThisYear:
      first = QDate(today.year(), 1, 1);
      last = QDate(today.year(), 12, 31);
      break;
    case TPeriod::NextYear:
      first = QDate(today.year() + 1, 1, 1);
      last = QDate(today.year() + 1, 12, 31);
      break;
    case TPeriod::In30Days:
      first = today;
      // Spans 31 days with today included: from 2027-01-15 the range ends on 2027-02-14.
      last = today.addDays(30);
      break;
    case TPeriod::Custom:
      // Custom leaves from and to untouched, and ApplyPeriod then does nothing.
      return false;
  }
  if (from) *from = first;
  if (to) *to = last;
  return true;
}

// ---- TDateField ----

TDateField::TDateField(QWidget* parent) : QLineEdit(parent) {
  // Optional digits ("0"), so that an empty or half-typed field still finishes editing
  // and the focus-out rules below decide what it becomes.
  setInputMask(QStringLiteral("0000-00-00;_"));
  // The action opens the same popup as F4 and Alt+Down.
  FCalendarAction = addAction(CalendarIcon(palette()), QLineEdit::TrailingPosition);
  FCalendarAction->setObjectName(QStringLiteral("CalendarAction"));
  connect(FCalendarAction, &QAction::triggered, this, &TDateField::ShowCalendar);
  setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 48);
}

QDate TDateField::Date() const {
  // Anything short of a full valid yyyy-MM-dd, such as half-typed text or 2027-02-30, parses to an
  // invalid date.
  return QDate::fromString(text(), kDateFormat);
}

bool TDateField::IsEmpty() const {
  // Separators and mask blanks do not count; any digit makes the field non-empty.
  for (QChar c : text())
    if (c.isDigit()) return false;
  return true;
}

void TDateField::SetDate(const QDate& date) { Commit(date.isValid() ? date : QDate(), false); }

void TDateField::Clear() { Commit(QDate(), false); }

void TDateField::Commit(const QDate& date, bool byUser) {
  const QString shown = date.isValid() ? date.toString(kDateFormat) : QString();
  // The text is rewritten only when it differs from what should show: for a valid date when the
  // formatted text differs, for an invalid one only while digits remain.
  if (date.isValid() ? text() != shown : !IsEmpty()) setText(shown);
  // Signals fire only on a real change of the committed date: committing the same date twice, or
  // clearing a field already empty, emits nothing.
  if (date == FLastDate) return;
  FLastDate = date;
  emit DateChanged(date);
  if (byUser) emit DateEdited(date);
}

void TDateField::FinishEntry() {
  // The entry is finished: only now does it count, so that the dates a text passes
  // through while being overtyped (2027-12-13 on the way to 2027-01-15) never do.
  if (const QDate date = Date(); date.isValid()) {
    Commit(date, true);
  } else if (FInvalidBecomesToday) {
    // Letters never reach the text (the mask drops them), so a field the user typed
    // letters into is left empty: for such a field that is a non-date too.
    Commit(QDate::currentDate(), true);
  } else if (IsEmpty()) {
    Commit(QDate(), true);
  } else {
    // Partial text with FInvalidBecomesToday off reverts to the last committed date, or to an
    // empty field if there is none; no signal fires because the date did not change.
    setText(FLastDate.isValid() ? FLastDate.toString(kDateFormat) : QString());
  }
}

void TDateField::focusOutEvent(QFocusEvent* event) {
  // Before the base class, so that editingFinished sees the fixed text.
  const bool left = event->reason() != Qt::PopupFocusReason;
  if (left) FinishEntry();
  QLineEdit::focusOutEvent(event);
  if (left) emit FocusLeft();
}

void TDateField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F4 ||
      (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
    ShowCalendar();
    return;
  }
  // Enter finishes the entry before the base class handles the key, so handlers reached through
  // that key already see the committed date.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) FinishEntry();
  QLineEdit::keyPressEvent(event);
}

void TDateField::ShowCalendar() {
  // A disabled or read-only field opens no calendar, whether the button or a key asked for it.
  if (isReadOnly() || !isEnabled()) return;
  // The popup is a child of the field and deletes itself on close, so each opening builds a fresh
  // calendar.
  auto* popup = new QFrame(this, Qt::Popup);
  popup->setObjectName(QStringLiteral("CalendarPopup"));
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->setFrameShape(QFrame::StyledPanel);
  auto* calendar = new QCalendarWidget(popup);
  calendar->setObjectName(QStringLiteral("calDate"));
  calendar->setFirstDayOfWeek(Qt::Monday);
  calendar->setGridVisible(true);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // An empty or half-typed field opens the calendar on today's date.
  calendar->setSelectedDate(Date().isValid() ? Date() : QDate::currentDate());
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(calendar);
  // A pick counts as a user edit, so Commit emits DateEdited when the date changed.
  auto pick = [this, popup](const QDate& date) {
    popup->close();
    Commit(date, true);
  };
  // A click and an activation (Enter or double-click) both pick; with the popup as context, the
  // connections end when it is deleted.
  connect(calendar, &QCalendarWidget::clicked, popup, pick);
  connect(calendar, &QCalendarWidget::activated, popup, pick);
  if (FTodayButton || FClearButton) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    if (FTodayButton) {
      auto* today = new QPushButton(Caption(QStringLiteral("Period"), QStringLiteral("Today"),
                                            QStringLiteral("Today")), popup);
      today->setObjectName(QStringLiteral("btnToday"));
      connect(today, &QPushButton::clicked, popup, [pick] { pick(QDate::currentDate()); });
      row->addWidget(today);
    }
    if (FClearButton) {
      auto* clear = new QPushButton(Caption(QStringLiteral("DateField"), QStringLiteral("Clear"), QStringLiteral("Clear")),
                                    popup);
      clear->setObjectName(QStringLiteral("btnClear"));
      // Clear commits a null date, which empties the field and emits both signals if a date was
      // shown.
      connect(clear, &QPushButton::clicked, popup, [pick] { pick(QDate()); });
      row->addWidget(clear);
    }
    row->addStretch(1);
    layout->addLayout(row);
  }
  popup->adjustSize();
  // Placed under the field's bottom-left corner, in global coordinates because the popup is a
  // top-level window.
  QPoint at = mapToGlobal(QPoint(0, height()));
  popup->move(at);
  popup->show();
  calendar->setFocus();
}

// ---- period selector ----

void FillPastPeriods(QComboBox* list) { FillPeriods(list, PastPeriods()); }

void FillFuturePeriods(QComboBox* list) { FillPeriods(list, FuturePeriods()); }

TPeriod SelectedPeriod(const QComboBox* list) {
  // An empty list or no selection counts as Custom, so ApplyPeriod then changes nothing.
  if (!list || list->currentIndex() < 0) return TPeriod::Custom;
  const QVariant data = list->currentData();
  // Items added without data also read as Custom.
  return data.isValid() ? static_cast<TPeriod>(data.toInt()) : TPeriod::Custom;
}

void ApplyPeriod(TDateField* from, TDateField* to, QComboBox* list, const QDate& today) {
  if (!list) return;
  const int chosen = list->currentIndex();
  QDate first, last;
  if (!PeriodRange(SelectedPeriod(list), today, &first, &last)) return;
  if (from) from->SetDate(first);
  if (to) to->SetDate(last);
  // The fields' change handling may have switched the list to "Custom": put the chosen
  // period back without announcing it as a new choice.
  if (list->currentIndex() != chosen) {
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(chosen);
  }
}

void ApplyPastPeriod(TDateField* from, TDateField* to, QComboBox* list) {
  ApplyPeriod(from, to, list, QDate::currentDate());
}

void ApplyFuturePeriod(TDateField* from, TDateField* to, QComboBox* list) {
  // Same as ApplyPastPeriod: which periods are offered comes from how the list was filled, not
  // from this call.
  ApplyPeriod(from, to, list, QDate::currentDate());
}

void SelectCustomPeriod(QComboBox* list) {
  // Relies on Custom being the last item, as both period lists put it; an empty list is left
  // alone.
  if (list && list->count() > 0) list->setCurrentIndex(list->count() - 1);
}

void SetupPeriodDateField(TDateField* field) {
  if (!field) return;
  field->SetTodayButtonVisible(true);
  field->SetClearButtonVisible(false);
  // With this, a From or To field left empty or half-typed gets today's date on focus-out.
  field->SetInvalidBecomesToday(true);
}

void EnsureDateFilled(TDateField* field) {
  // Only an empty field changes; half-typed text is handled by FinishEntry, which runs before
  // FocusLeft fires.
  if (field && field->IsEmpty()) field->SetDate(QDate::currentDate());
}
