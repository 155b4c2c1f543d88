#pragma once

// Puts Qt's own texts (file dialogs, standard buttons, context menus of text fields)
// and the locale of calendars and date pickers into the caption language: 1 English,
// 2 Spanish. Safe to call again on a language switch; numbers keep the program's
// fixed separators, since the program never formats them through the locale.
// Returns false when Qt's translation file for the language could not be loaded
// (the screens then show Qt's English texts).
bool ApplyQtLanguage(int langIndex);
