#pragma once
#include <QObject>
#include <QString>
#include <vector>

class QAction;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QTableView;
class QTimer;
class QWidget;

// Pieces the picker dialogs share: a read-only grid with whole-row selection whose
// row the filter fields move with the arrow keys.

// The one-line row of filter fields inside the picker's option group box.
QHBoxLayout* PickerOptionRow(QGroupBox* group);
// Puts field into row behind a new label (named labelName, its buddy the field, same
// parent as the field), 10 pixels after what the row already holds; the field gets
// the given stretch. Returns the label.
QLabel* AddPickerField(QHBoxLayout* row, const char* labelName, QWidget* field, int stretch = 0);
// An action of form named name whose shortcut is key (F5 searches, F6 resets).
QAction* AddShortcutAction(QWidget* form, const char* name, int key);
// The single-shot timer "SearchTimer" that runs a search 600 ms after the last change
// of a filter; the caller connects its timeout.
QTimer* NewSearchTimer(QObject* owner);

// Read-only, one whole row selected at a time, no sorting, no row numbers.
void SetupPickerGrid(QTableView* grid);
// The selected row, or -1 when none is selected.
int SelectedGridRow(const QTableView* grid);
// Selects row and makes it current; nothing happens outside the rows.
void FocusGridRow(QTableView* grid, int row);
// Moves the selection step rows on (the first row when none is selected), stopping at
// the first and last rows.
void StepGridRow(QTableView* grid, int step);

// Every label of form with a buddy gets a few pixels more than its caption asks for,
// so that the caption's last letter is never cut off. Call it after setting captions.
void FitLabelWidths(QWidget* form);

// Up and Down pressed in field (without modifiers) also move the grid's selection to
// the previous and the next row; the field still handles the key as usual.
void ForwardArrowKeys(QWidget* field, QTableView* grid);

// Restores the grid's column widths from Config.ini (LoadGridLayout); a column without
// a stored width gets its width from defaultWidths (by column), so that a first opening
// shows whole names rather than the narrow standard width.
void LoadPickerGridLayout(const QString& formName, QTableView* grid, const std::vector<int>& defaultWidths);
