// Runs every test of the binary once on each of the offscreen screens of scaled_screens.json,
// at device pixel ratios from 1 to 3, with each test's windows opening on that screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/window_fixture.h"

int main(int argc, char** argv) {
  // The platform named on the command line wins over QT_QPA_PLATFORM.
  std::string platform = std::string("offscreen:configfile=") + REVERSI_SCREENS;
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, {const_cast<char*>("-platform"), platform.data()});
  int count = static_cast<int>(args.size());
  QApplication app(count, args.data());
  testing::InitGoogleTest(&count, args.data());
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();
  }
  int failed = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    std::printf("On the screen at device pixel ratio %g\n", screen->devicePixelRatio());
    ScreenForWindows() = screen;
    failed |= RUN_ALL_TESTS();
  }
  return failed;
}
