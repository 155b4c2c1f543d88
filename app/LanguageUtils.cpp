/*
 * Keeps at most one Qt translator installed, held in a static pointer. Each call removes and
 * deletes the previous translator, sets the default locale and, for Spanish only, loads and
 * installs Qt's own qtbase translation.
 */
#include "app/LanguageUtils.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "data/InstallFolderUtils.h"

namespace {
constexpr int kSpanish = 2;

QTranslator*& QtTranslator() {
  static QTranslator* translator = nullptr;
  return translator;
}
}  // namespace

bool ApplyQtLanguage(int langIndex) {
  QTranslator*& translator = QtTranslator();
  if (translator) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
  }
  // Any index other than Spanish means English, which needs no translator for Qt's built-in texts.
  if (langIndex != kSpanish) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return true;
  }
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  // Parented to the application object, but this function deletes it itself on the next call.
  auto* loaded = new QTranslator(QCoreApplication::instance());
  // The widgets' own texts (buttons, file dialogs) are all in qtbase.
  if (!loaded->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                    TranslationsFolder())) {
    // The earlier translator is already removed, so Qt's texts fall back to English while the
    // locale stays Spanish.
    delete loaded;
    return false;
  }
  QCoreApplication::installTranslator(loaded);
  translator = loaded;
  return true;
}
