#pragma once
// Driving the program's modal dialogs from widget tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

inline std::vector<QPointer<QTimer>>& PendingAnswers() {
  static std::vector<QPointer<QTimer>> timers;
  return timers;
}

// Answers a modal dialog the code under test opens: once the dialog with that form
// name is the active modal window, answer runs on it (and must close it).
inline void WhenModalOpens(const QString& formName, std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  auto ticks = std::make_shared<int>(0);
  auto answered = std::make_shared<QPointer<QWidget>>();
  // Set once the answer ran: the dialog it answered may be gone (and the next one of
  // the same name made at its address), and must not be answered again.
  auto done = std::make_shared<bool>(false);
  QObject::connect(timer, &QTimer::timeout, [timer, ticks, answered, done, formName, answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (*done) {
      // The answer must close its dialog; one left open would hang the test for ever.
      if (!*answered || modal != answered->data()) {
        timer->stop();
        timer->deleteLater();
      } else if (++*ticks > 1000) {
        timer->stop();
        timer->deleteLater();
        ADD_FAILURE() << formName.toStdString() << " stayed open after its answer";
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
      }
      return;
    }
    if (modal && modal->objectName() == formName) {
      *answered = modal;
      *done = true;
      *ticks = 0;
      timer->setProperty("answered", true);
      answer(modal);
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
    if (timer && timer->isActive() && !timer->property("answered").toBool()) ADD_FAILURE() << "a prepared dialog answer was not used";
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
