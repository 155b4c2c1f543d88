#pragma once
#include <QLineEdit>
#include <initializer_list>
#include <utility>

class QAbstractSpinBox;
class QLineEdit;
class QAction;
class QHBoxLayout;
class QPushButton;
class QString;
class QWidget;

inline constexpr int kMaxTextLength = 255;

// Every one-line text field whose parent widget is panel accepts at most 255
// characters. Multi-line fields and fields inside nested containers keep their limit.
void LimitTextLength(QWidget* panel);

// Every label whose parent widget is panel and whose text contains "*" (a required
// field) becomes bold. Other labels, and labels in nested containers, are not touched.
void BoldRequiredLabels(QWidget* panel);

// Makes a field read-only (grey button-face background) or editable (normal base
// background). Text fields, spin fields and date fields keep their text selectable;
// other fields (combo boxes, check boxes) stop taking mouse and keyboard input.
void SetFieldReadOnly(QWidget* field, bool readOnly);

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

class TAmountEdit;
// Tells the user that field holds no amount it can take (message through ShowInfo),
// then puts the focus back into it with its text selected, as typed.
void RefuseAmount(TAmountEdit* field, const QString& message);

// An amount field (money or a percentage): a one-line field that takes a number with
// up to any number of decimals and rounds it to two, half away from zero, as storage
// does (7.126 -> 7.13, 8.125 -> 8.13); it never cuts digits off. Leaving the field
// shows the rounded amount in its display format (prefix, thousands separators,
// suffix). Text it cannot take as an amount in its range (a lone "-", letters pasted
// in) stays as typed, is marked, and Entry() reports it, so a dialog can refuse it
// instead of storing 0. An empty field is the amount 0.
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
  bool IsEmpty() const;

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The text as a number, before rounding and range checks.
  bool Parse(double* value) const;
  void ShowValid(bool valid);

  double FMinimum = 0;
  double FMaximum = 1e12;
  QString FPrefix;
  QString FSuffix;
};
