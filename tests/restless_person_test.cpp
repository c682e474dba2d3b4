// A person who presses everything, anywhere, at any moment: during computer turns, pauses,
// blinks and matches. Nothing may crash or hang, and the game must stay one the rules can
// reach.
#include <QTimer>
#include <chrono>
#include <random>
#include <string>

#include "tests/match_fixture.h"
#include "tests/window_fixture.h"

namespace {

using namespace std::chrono_literals;

// What is wrong with the game state, or nothing.
std::string Broken(const rules::GameState& game) {
  if (game.boardSize < rules::kMinBoardSize || game.boardSize > rules::kMaxBoardSize) {
    return "board size " + std::to_string(game.boardSize);
  }
  for (int x = 0; x < game.boardSize; ++x) {
    for (int y = 0; y < game.boardSize; ++y) {
      const char code = game.At(x, y);
      if (code != rules::kEmpty && code != rules::kBlack && code != rules::kWhite) {
        return "code " + std::to_string(code) + " at " + std::to_string(x) + "," +
               std::to_string(y);
      }
    }
  }
  return "";
}

class RestlessPerson {
 public:
  RestlessPerson(TForm1& form, unsigned seed) : form_(form), random_(seed) {}

  // One action, chosen at random.
  void Act() {
    const int roll = Pick(0, 99);
    if (roll < 40) {
      const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
      QTest::mouseClick(form_.Image1, buttons[Pick(0, 2)], Qt::NoModifier,
                        QPoint(Pick(0, 499), Pick(0, 499)));
    } else if (roll < 45) {
      form_.BitBtn1->click();
    } else if (roll < 50) {
      form_.BitBtn2->click();
    } else if (roll < 55) {
      form_.BitBtn3->click();
    } else if (roll < 56) {
      // A port of the system's choice each time; the client button then knocks at it.
      form_.SetMatchPort(0);
      form_.BitBtn4->click();
      form_.SetMatchPort(form_.ServerSocket1->Port());
    } else if (roll < 57) {
      form_.BitBtn5->click();
    } else if (roll < 67) {
      form_.SpeedButton1->click();
    } else if (roll < 77) {
      // The space makes the address one that no resolver is asked about.
      QTest::keyClicks(form_.Edit1, QString(" ") + QChar('a' + Pick(0, 25)));
    } else if (roll < 82) {
      form_.SpinEdit1->setValue(Pick(0, 9) < 7 ? Pick(4, 8) : Pick(9, 20));
    } else if (roll < 87) {
      form_.SpinEdit2->setValue(Pick(0, 2));
    } else if (roll < 95) {
      QCheckBox* boxes[] = {form_.CheckBox1, form_.CheckBox2, form_.CheckBox3, form_.CheckBox4};
      QCheckBox* box = boxes[Pick(0, 3)];
      box->setChecked(!box->isChecked());
    } else {
      const char* texts[] = {"黑", "白", "x", ""};
      form_.ComboBox1->setCurrentText(QString::fromUtf8(texts[Pick(0, 3)]));
    }
  }

  // Winds down: no more diagnostics, and every pause ended.
  void Settle() {
    for (QCheckBox* box : {form_.CheckBox1, form_.CheckBox2, form_.CheckBox3}) {
      box->setChecked(false);
    }
    form_.SpeedButton1->click();
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  TForm1& form_;
  std::mt19937 random_;
};

TEST(RestlessPerson, NothingCrashesHangsOrCorruptsTheGame) {
  constexpr int kActions = 3000;
  TForm1 form;
  int boxes = 0;
  form.SetMessageBox([&](const QString&) { ++boxes; });
  form.SetBlinkStep(0ms);
  // Until the server button gives a port, the client button knocks where no one listens.
  const RefusingPort refusing;
  form.SetMatchPort(refusing.Port());
  form.SpinEdit2->setValue(1);
  form.show();

  RestlessPerson person(form, 20261216);
  int actions = 0;
  int duringTurns = 0;
  int duringPauses = 0;
  std::string broken;
  bool settled = false;
  QTimer driver;
  driver.setInterval(0);
  // Each action runs as a posted call, not inside the timer's own slot: Qt does not fire a
  // timer again while its slot runs, and an action may start a turn that waits in a pause.
  const auto step = [&] {
    if (actions < kActions) {
      duringTurns += form.TurnUnderWay();
      duringPauses += form.SpeedButton1->isVisible();
      person.Act();
      ++actions;
    } else if (!form.TurnUnderWay()) {
      settled = true;
      driver.stop();
    } else {
      person.Settle();
    }
    if (broken.empty()) {
      broken = Broken(form.Game());
      if (!broken.empty())
        broken += " after action " + std::to_string(actions);
    }
  };
  QObject::connect(&driver, &QTimer::timeout, &form,
                   [&] { QMetaObject::invokeMethod(&form, step, Qt::QueuedConnection); });
  driver.start();
  // Inside the test's time limit of a minute, so that a hang ends here and says how far it got.
  EXPECT_TRUE(QTest::qWaitFor([&] { return settled; }, 50000))
      << "still busy after " << actions << " of " << kActions << " actions";
  EXPECT_EQ(broken, "");
  // The actions reached what they are meant to shake.
  EXPECT_GT(boxes, 0) << "no press hit an illegal cell";
  EXPECT_GT(duringTurns, kActions / 10);
  EXPECT_GT(duringPauses, 0);
  form.ServerSocket1->Close();
}

}  // namespace
