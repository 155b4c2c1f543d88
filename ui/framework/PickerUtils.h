#pragma once
#include <QObject>
#include <QString>
#include <vector>

class QLabel;
class QTableView;
class QWidget;

// Pieces the picker dialogs share: a read-only grid with whole-row selection whose
// row the filter fields move with the arrow keys.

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
