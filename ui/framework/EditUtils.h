#pragma once

class QAbstractSpinBox;
class QAction;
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

// A push button that shows an action: its caption and enabled state follow the
// action, and a click triggers it. Owned by parent.
QPushButton* ActionButton(QAction* action, const QString& objectName, QWidget* parent);
