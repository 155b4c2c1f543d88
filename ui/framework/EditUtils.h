#pragma once
#include <QLineEdit>
#include <initializer_list>
#include <utility>

#include "data/EntryRules.h"
#include "model/OperationResult.h"

class QAbstractButton;
class QAbstractSpinBox;
class QLineEdit;
class QAction;
class QHBoxLayout;
class QPushButton;
class QString;
class QWidget;

enum class TNameCheck;

// Every one-line text field whose parent widget is panel accepts at most 255
// characters (LimitTextField). Multi-line fields and fields inside nested containers
// keep their limit.
void LimitTextLength(QWidget* panel);
// field holds at most kMaxTextLength characters: a longer text (typed, pasted or
// dropped) is cut at a boundary between characters (CutText), and the user is told.
void LimitTextField(QLineEdit* field);

// When check is Failed (the "is this name taken" check could not be read), tells the
// user that nothing was saved, with the cause, and answers true: the save stops.
bool SayIfNameUnchecked(TNameCheck check, QWidget* parent);
// The whole "is the name free" answer of an edit dialog: an unchecked name as above;
// a taken one shows takenMessage and puts the focus back on field. True: the save stops.
bool RefuseName(TNameCheck check, const QString& takenMessage, QWidget* field, QWidget* parent);

// After a write: when result is not done, shows message, with the cause when the
// database failed (a refusal's reason is the core's own words, not the user's), and
// answers true. The dialog then keeps what was typed and the record as it was.
bool SayIfNotStored(const TResult& result, const QString& message, QWidget* parent);

// When read failed (a list or record a window shows could not be read), tells the user,
// with the cause, that what the window offers may be empty or incomplete, and answers
// true.
bool SayIfNotRead(const TResult& read, QWidget* parent);

// Every label whose parent widget is panel and whose text contains "*" (a required
// field) becomes bold. Other labels, and labels in nested containers, are not touched.
void BoldRequiredLabels(QWidget* panel);

// Makes a field read-only (grey button-face background) or editable (normal base
// background). Text fields, spin fields and date fields keep their text selectable;
// other fields (combo boxes, check boxes) stop taking mouse and keyboard input.
void SetFieldReadOnly(QWidget* field, bool readOnly);

// F4 in field clicks button, the "..." beside it that opens the list or picker behind
// the field, so that the keyboard reaches it without leaving the field. The button
// keeps the field as its "openedFrom" property.
void OpenFromField(QWidget* field, QAbstractButton* button);

// What the clerk typed and chose in form's fields (texts, choices, ticks), to tell
// whether anything changed since the dialog opened.
QString FieldsState(const QWidget* form);

// A spin field whose entered value lies above its maximum or below its minimum gets
// that bound. Other values, and fields that are not numeric spin fields, are left alone.
void ClampSpinValue(QAbstractSpinBox* field);

// A password field: every typed character shows as "*" (not the style's dot), at once.
void SetPasswordEcho(QLineEdit* field);

// A new action of owner named name, added to owner's actions.
QAction* NewFormAction(const char* name, QWidget* owner);

// A push button that shows an action: its caption and enabled state follow the
// action, and a click triggers it. Owned by parent.
QPushButton* ActionButton(QAction* action, const QString& objectName, QWidget* parent);
// A left-aligned row of such buttons, each at least 88 pixels wide, 6 pixels apart:
// one per (action, button object name) pair, in order. The buttons are owned by parent;
// the row is for the caller to put into parent's layout.
QHBoxLayout* ActionButtonRow(QWidget* parent, std::initializer_list<std::pair<QAction*, const char*>> actions);

// Disconnects every signal of form's descendants from form (slots and lambdas that
// form owns) and removes form as their event filter. A dialog calls it first thing in its destructor: ~QDialog hides the
// dialog, and the focus-out handlers of its fields (editingFinished, a date's finished
// entry) would otherwise run the slots of an object that is already half destroyed.
void DetachFieldSlots(QWidget* form);

// The logged-in user's right to run actionName of the screen formName (a section's
// form name, or "MainForm"): what a dialog asks before it lets the user reach, from
// inside, what a section or the main window would have checked. False without a
// frame manager.
bool UserHasRight(const QString& formName, const QString& actionName);

// The right that stands for changing the hotel-wide choice lists and tax ratios from
// inside a dialog, which have no section of their own: that of the hotel's settings.
inline constexpr const char* kSettingsForm = "MainForm";
inline constexpr const char* kSettingsAction = "CommonOptionAction";

class TAmountEdit;
// Tells the user that field holds no amount it can take (message through ShowInfo),
// then puts the focus back into it with its text selected, as typed.
void RefuseAmount(TAmountEdit* field, const QString& message);
// The amount typed into field, into *value; when the field holds none it can take,
// says why (no amount, or outside the field's range, naming the range), puts the focus
// back into it and answers false, leaving *value alone. Dialogs call it on OK so that
// a refused entry is never stored as 0 or as a capped figure.
bool TakeAmount(TAmountEdit* field, double* value);


// The amount field every money and percentage entry uses: a one-line field read with
// one rule in both languages, the one the grids write amounts with ("." decimals, ","
// thousands), so that its own display text always reads back:
// - an optional sign, then digits with "." and "," only (no letters, no exponent);
// - when both marks occur, the last one is the decimal mark and the other groups
//   thousands (1.234,5 and 1,234.5 are both 1234.50);
// - a lone "." is the decimal mark (7.126 is 7.13), and so is a lone "," unless
//   exactly three digits follow it (12,50 and 10,5 are 12.50 and 10.50; 1,234 is 1234);
// - a mark that occurs several times groups thousands, in groups of three digits.
// The number is rounded to two decimals half away from zero on the typed digits
// themselves (8.125 -> 8.13, 1.005 -> 1.01); digits are never cut off. Leaving the field
// (or Enter) shows the rounded amount in its display format. Text it cannot take (a
// lone "-", letters, 1e3, badly grouped marks, a value outside the range) stays as
// typed, turns red, and Entry() refuses it, so a dialog can refuse it instead of
// storing 0. An empty field is the amount 0.
class TAmountEdit : public QLineEdit {
  Q_OBJECT
  Q_DISABLE_COPY(TAmountEdit)

 public:
  explicit TAmountEdit(QWidget* parent = nullptr);

  void setRange(double minimum, double maximum);
  double minimum() const { return FMinimum; }
  double maximum() const { return FMaximum; }
  void setPrefix(const QString& prefix);
  void setSuffix(const QString& suffix);

  // Shows value rounded to two decimals.
  void setValue(double value);
  // The rounded amount typed; 0 when the field is empty or its text is no amount.
  double value() const;
  // Reads the amount typed into *value (0 for an empty field); false, leaving *value
  // alone, when the text is no amount or lies outside the range.
  bool Entry(double* value) const;
  // Why Entry() refuses the text (None when it takes it).
  TAmountProblem Problem() const;
  bool IsEmpty() const;

  // The rule above for a bare text (no prefix or suffix): the amount rounded to two
  // decimals into *value, or false, leaving *value alone.
  static bool ReadAmount(const QString& text, double* value);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString Bare() const;
  void FixEntry();
  void ShowValid(bool valid);

  double FMinimum = 0;
  double FMaximum = 1e12;
  QString FPrefix;
  QString FSuffix;
};
