// The entry of every widget test program: an application object for the screens,
// on the offscreen platform unless another is asked for.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/WidgetTestUtils.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setKeyboardInputInterval(kTestKeyboardInterval);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
