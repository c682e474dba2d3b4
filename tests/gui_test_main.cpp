#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/utf8_locale.h"

int main(int argc, char** argv) {
  // Test discovery runs the binaries at build time, outside CTest's environment.
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  // The windows under test start in the locale that the game chooses.
  ChooseUtf8Locale();
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
