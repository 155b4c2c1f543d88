/*
 * Sends every caption request through one lookup shared by the whole program, answering the given
 * default while none is set.
 */
#include "model/Captions.h"

namespace {
TCaptionLookup gLookup = nullptr;
}  // namespace

void SetCaptionLookup(TCaptionLookup lookup) { gLookup = lookup; }

QString Caption(const QString& section, const QString& ident, const QString& def) {
  return gLookup ? gLookup(section, ident, def) : def;
}
