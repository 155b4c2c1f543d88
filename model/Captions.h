#pragma once
#include <QString>

// The program's own texts in the hotel's language. The records name their statuses and
// report columns through here without knowing where the texts are kept: the data layer
// answers from the hotel's caption table once it is open.

// Answers one caption; def when it has none.
using TCaptionLookup = QString (*)(const QString& section, const QString& ident, const QString& def);

// The lookup Caption asks; nullptr (the default) gives every text its default.
void SetCaptionLookup(TCaptionLookup lookup);

QString Caption(const QString& section, const QString& ident, const QString& def);
