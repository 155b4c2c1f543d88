#pragma once
// Driving the program's modal dialogs from widget tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "tests/TestSupport.h"

inline std::vector<QPointer<QTimer>>& PendingAnswers() {
  static std::vector<QPointer<QTimer>> timers;
  return timers;
}

// Answers a modal dialog the code under test opens: once the dialog with that form
// name is the active modal window, answer runs on it (and must close it).
inline void WhenModalOpens(const QString& formName, std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, ticks, formName, answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->objectName() == formName) {
      timer->stop();
      timer->deleteLater();
      answer(modal);
      // An answer must close its dialog; one left open would hang the test for ever.
      QPointer<QWidget> left(modal);
      QTimer::singleShot(20000, modal, [left, formName] {
        if (!left || !left->isVisible() || QApplication::activeModalWidget() != left) return;
        ADD_FAILURE() << formName.toStdString() << " stayed open after its answer";
        if (auto* dialog = qobject_cast<QDialog*>(left.data())) dialog->reject();
        else left->close();
      });
    } else if (++*ticks > 500) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << formName.toStdString() << " never opened";
    }
  });
  PendingAnswers().emplace_back(timer);
  timer->start(10);
}

// An answer that was never used would answer a later test's dialog.
inline void DropUnusedAnswers() {
  for (const QPointer<QTimer>& timer : PendingAnswers()) {
    if (timer && timer->isActive()) ADD_FAILURE() << "a prepared dialog answer was not used";
    delete timer.data();
  }
  PendingAnswers().clear();
}

template <class T>
T* Child(QWidget* form, const char* name) {
  T* child = form->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// While it lives, a modal dialog with that form name is a failure: it is said and
// closed, so that a dialog that must not come cannot hang the test.
class TNoModal {
 public:
  explicit TNoModal(const QString& formName) : FTimer(new QTimer) {
    QObject::connect(FTimer, &QTimer::timeout, [formName] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal->objectName() != formName) return;
      ADD_FAILURE() << formName.toStdString() << " opened";
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
    });
    FTimer->start(10);
  }
  ~TNoModal() { delete FTimer; }
  TNoModal(const TNoModal&) = delete;
  TNoModal& operator=(const TNoModal&) = delete;

 private:
  QTimer* FTimer;
};

// ---- typing ----

// Type-ahead in lists and grids starts afresh after the keyboard interval; the test
// programs shorten it (WidgetTestMain) so that waiting for a new search costs little.
inline constexpr int kTestKeyboardInterval = 150;

// Waits until the next key starts a new type-ahead search.
void StartTypingAfresh();

// ---- both languages ----

// What a screen shows a clerk, in a fixed order: its title, labels, button texts and
// tool tips, group and tab titles, list and tree entries, grid headers and footers,
// the texts of its actions and of the gender choice.
QStringList VisibleTexts(QWidget* form);

// One screen of a both-languages check: its name for the failure and how to make it.
struct TScreenCase {
  const char* Name;
  std::function<std::unique_ptr<QWidget>()> Make;
};

struct TCaptionRules {
  // Texts that read the same in both languages (names typed in, cognates).
  QStringList SameInBoth;
  // Texts that must stay as they are in every language.
  QStringList Fixed;
  // The marks a translation must keep where the English text has them.
  QString Marks = QStringLiteral("&*");
  // Also: no two controls of a screen share an access key in Spanish.
  bool UniqueAccessKeys = false;
  // Which English texts are words to translate; by default three letters in a row.
  std::function<bool(const QString&)> IsWords;
};

// Makes each screen in English and in Spanish and checks that every text with words
// is translated, keeps its marks, and that both show as many texts. Leaves the
// captions in Spanish, for the message checks that follow; the caller goes back.
void ExpectBothLanguages(const std::vector<TScreenCase>& screens, const TCaptionRules& rules = {});

// Messages looked up when they are shown: each must have a caption in the language set.
struct TMessageCaption {
  const char* Section;
  const char* Ident;
};
void ExpectCaptions(const std::vector<TMessageCaption>& messages);

// A dark look as a dark platform theme gives it, for tests of how screens read in it.
QPalette DarkPalette();
