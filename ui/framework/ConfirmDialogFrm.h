#pragma once
#include <QString>

class QWidget;

// The confirmation dialog: "&OK" (default) and "&Cancel" (also Esc). True only when
// OK was pressed.
bool ConfirmDialog(const QString& message, QWidget* parent = nullptr);
