// Runs every test of the binary once on each of the offscreen screens of scaled_screens.json,
// at device pixel ratios from 1 to 3, with each test's windows opening on that screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/utf8_locale.h"
#include "tests/window_fixture.h"

namespace {

// Each screen's "scale", in the screens' order, as Qt's high-DPI scaling takes it, which gives
// a screen and the windows on it its ratio. The offscreen platform's own "dpr" does not serve:
// on Qt 6.8 its windows stay at ratio 1 whatever the ratio of their screen.
std::string ScaleFactors(const char* configFile) {
  QFile file(QString::fromUtf8(configFile));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", configFile);
    std::exit(EXIT_FAILURE);
  }
  QStringList factors;
  for (const QJsonValue screen : QJsonDocument::fromJson(file.readAll())["screens"].toArray()) {
    factors << QString::number(screen["scale"].toDouble());
  }
  return factors.join(';').toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  ChooseUtf8Locale();
  setenv("QT_SCREEN_SCALE_FACTORS", ScaleFactors(REVERSI_SCREENS).c_str(), /*overwrite=*/1);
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
