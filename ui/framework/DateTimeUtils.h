#pragma once
#include <QDate>
#include <QLineEdit>
#include <QString>

class QAction;
class QComboBox;

// The named periods of the period selector. An item of a list filled by
// FillPastPeriods/FillFuturePeriods holds its period as int in Qt::UserRole.
enum class TPeriod {
  Today,
  Yesterday,
  LastWeek,
  ThisWeek,
  LastMonth,
  ThisMonth,
  LastYear,
  ThisYear,
  In30Days,
  NextWeek,
  NextMonth,
  NextYear,
  Custom
};

// The English name of a period ("Last week"), which is also its caption identifier
// under section "Period".
QString PeriodName(TPeriod period);

// The dates a period covers on the given day (weeks run Monday to Sunday). False and
// nothing written for Custom.
bool PeriodRange(TPeriod period, const QDate& today, QDate* from, QDate* to);

// A one-line date field in "yyyy-MM-dd" that, unlike QDateEdit, can be empty. It has a
// pop-up calendar (button at its right end, or Alt+Down / F4) and follows the read-only
// state of SetFieldReadOnly. The text while typing may be incomplete: Date() is then
// invalid. What is typed counts when the entry is finished (the field is left, Enter,
// or a calendar pick): only then do DateChanged and DateEdited fire, so that rules on
// a date never act on a text half overtyped. Leaving the field restores the last date
// when the text is not a date (or puts today's date there, after
// SetInvalidBecomesToday(true)).
class TDateField : public QLineEdit {
  Q_OBJECT
  Q_DISABLE_COPY(TDateField)

 public:
  explicit TDateField(QWidget* parent = nullptr);

  // The date shown; invalid when the field is empty or its text is not a date.
  QDate Date() const;
  // Shows the date; an invalid date empties the field. Emits DateChanged when the
  // date changes, never DateEdited.
  void SetDate(const QDate& date);
  bool IsEmpty() const;
  void Clear();

  // The buttons under the pop-up calendar (both shown by default).
  void SetTodayButtonVisible(bool visible) { FTodayButton = visible; }
  void SetClearButtonVisible(bool visible) { FClearButton = visible; }
  // What leaving the field does with text that is not a date: today's date when true
  // (an empty field included), otherwise the last date (or empty) is restored.
  void SetInvalidBecomesToday(bool today) { FInvalidBecomesToday = today; }

  // Opens the pop-up calendar (does nothing when read-only).
  void ShowCalendar();

  // Finishes the entry being typed as leaving the field would: a date typed counts
  // (DateChanged, DateEdited), other text is fixed. For actions that take the field's
  // date while it may still have the focus (OK, a double click elsewhere).
  void FinishEntry();

 signals:
  // Any change of the date, by the user or by the program (invalid = empty).
  void DateChanged(const QDate& date);
  // Only changes made by the user: a finished entry or a calendar pick. Connect the
  // period selector's SelectCustomPeriod here.
  void DateEdited(const QDate& date);
  // Focus left the field (after its entry was fixed), whether or not it was edited:
  // connect EnsureDateFilled here. (editingFinished only follows an edit.)
  void FocusLeft();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Commit(const QDate& date, bool byUser);

  QAction* FCalendarAction = nullptr;
  QDate FLastDate;
  bool FTodayButton = true;
  bool FClearButton = true;
  bool FInvalidBecomesToday = false;
};

// Fill the list with the past or future periods, captioned
// GetCaption("Period", name, name), and select the first one.
void FillPastPeriods(QComboBox* list);
void FillFuturePeriods(QComboBox* list);

// Sets both fields to the range of the selected period (today = the current date)
// and leaves that period selected even when the fields' change handling selected
// "Custom". Nothing happens for "Custom".
void ApplyPastPeriod(TDateField* from, TDateField* to, QComboBox* list);
void ApplyFuturePeriod(TDateField* from, TDateField* to, QComboBox* list);
// The same with an explicit today, for callers that fix the day.
void ApplyPeriod(TDateField* from, TDateField* to, QComboBox* list, const QDate& today);

// Selects the last item ("Custom"); call it when the user changes From or To.
void SelectCustomPeriod(QComboBox* list);
// The period of the selected item (Custom when none).
TPeriod SelectedPeriod(const QComboBox* list);

// The pop-up calendar offers only a "Today" button, and leaving the field with text
// that is not a date puts today's date there.
void SetupPeriodDateField(TDateField* field);

// An empty field gets today's date. Call it when focus leaves From or To
// (TDateField::FocusLeft).
void EnsureDateFilled(TDateField* field);
