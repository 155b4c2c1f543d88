#pragma once
#include <QString>

class QWidget;

// The information dialog: application title, bold word-wrapped message beside an
// icon, one "&Close" button. Returns when it is closed.
void ShowInfo(const QString& message, QWidget* parent = nullptr);
