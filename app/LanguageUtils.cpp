#include "app/LanguageUtils.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
  if (langIndex != kSpanish) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return true;
  }
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  auto* loaded = new QTranslator(QCoreApplication::instance());
  // qt_es pulls in qtbase_es and the other modules' files beside it.
  if (!loaded->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete loaded;
    return false;
  }
  QCoreApplication::installTranslator(loaded);
  translator = loaded;
  return true;
}
