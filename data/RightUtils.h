#pragma once
#include <QString>
#include <QList>
#include <QStringList>

inline constexpr int kRightCount = 62;

// The Form.Action keys right number n grants (empty outside 1..kRightCount).
QStringList RightKeys(int right);

// The rights text of a role's RightStr ("1|2|16"): for each piece that is a whole
// number 1..kRightCount, in order, its keys each followed by ";". Other pieces are skipped.
QString DecodeRights(const QString& rightStr);

// The right numbers 1..kRightCount a RightStr names, each once, ascending.
QList<int> RightNumbers(const QString& rightStr);

// The number of the right that grants key ("Form.Action"); 0 when none does.
int RightOfKey(const QString& key);
