#pragma once
#include <QString>
#include <functional>

// Called with every caption a screen asks for that the loaded language lacks (section,
// name, the default shown instead). Tests use it to find words left in English; empty
// by default.
using TCaptionTrace = std::function<void(const QString& section, const QString& ident, const QString& def)>;
void SetCaptionTrace(TCaptionTrace trace);
