#pragma once
#include <QTimer>
#include <functional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Gives a long view's memory back when its section has stayed hidden a while (a year of
// reservations, the year's chart): its rows are dropped then, and read again when the
// section is shown. A quick look elsewhere keeps them, so coming back reads nothing.
class THiddenRelease {
 public:

  THiddenRelease(QObject* owner, std::function<void()> release) : FTimer(owner), FRelease(std::move(release)) {
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, owner, [this] {
      FRelease();
      FReleased = true;
#if defined(__GLIBC__)
      // The freed blocks go back to the system, not only to the allocator's free lists.
      malloc_trim(0);
#endif
    });
  }
  // The section was hidden holding size rows (or cells).
  void Hidden(int size) {
    if (size >= MinimumSize()) FTimer.start(Delay());
  }
  // The section is shown again: true when its rows were dropped meanwhile.
  bool Shown() {
    FTimer.stop();
    const bool released = FReleased;
    FReleased = false;
    return released;
  }
  // How long a view stays hidden before its rows go (milliseconds); tests and the
  // benchmark shorten it.
  static int& Delay() {
    static int delay = 60000;
    return delay;
  }
  // Views holding fewer rows (or chart cells) than this keep them: reading them again
  // would cost more than the little memory they hold.
  static int& MinimumSize() {
    static int size = 10000;
    return size;
  }

 private:
  QTimer FTimer;
  std::function<void()> FRelease;
  bool FReleased = false;
};
