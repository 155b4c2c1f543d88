#pragma once
#include <QString>
#include <QStringList>

class TConnection;

// Card numbers are never kept whole: of a number typed for a guest or a payment only
// the last four digits stay, written "**** **** **** 1234".

// The text as it may be stored: a text holding more than four digits becomes the mask
// with its last four; anything else (empty, already masked, a short reference) is kept.
QString MaskCardNumber(const QString& text);
// True when the text holds more digits than a masked number shows.
bool IsFullCardNumber(const QString& text);

// One line per stored guest or payment line whose card number is whole ("card: guest
// NAME holds a full card number"), for velmora-cli check.
QStringList FindFullCardNumbers(TConnection* connection);
// Masks every whole card number stored, as one change; the number of rows changed.
// Raises EDatabaseError (nothing changed) when the change cannot be made.
int MaskStoredCardNumbers(TConnection* connection);
