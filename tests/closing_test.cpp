#include <QMessageBox>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <vector>

#include "tests/match_fixture.h"
#include "tests/window_fixture.h"
#include "ui/board_view.h"

namespace {

using namespace std::chrono_literals;

// Calls act at every moment the window handles events until it returns true.
class UntilDone {
 public:
  UntilDone(QObject* context, std::function<bool()> act) : act_(std::move(act)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, context, [this] {
      if (act_())
        timer_.stop();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
  std::function<bool()> act_;
};

TEST(Closing, AnOpenMessageBoxClosesWithTheWindow) {
  TForm1 form;
  form.show();
  bool boxSeen = false;
  UntilDone closer(&form, [&] {
    if (!QApplication::activeModalWidget())
      return false;
    boxSeen = true;
    form.close();
    return true;
  });
  QTest::mouseClick(form.Image1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(boxSeen);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(Closing, DuringTheBlinkEndsTheTurn) {
  TForm1 form;
  form.SetBlinkStep(100ms);
  form.SpinEdit2->setValue(0);
  form.show();
  rules::GameState played = form.Game();
  rules::PlaceDisc(played, rules::kBlack, 1, 3);
  QImage with(kPictureSize, kPictureSize, QImage::Format_RGB32);
  PaintBoard(with, played);
  int redrawsAfterClosing = 0;
  UntilDone closer(&form, [&] {
    if (!form.isVisible()) {
      redrawsAfterClosing += form.Image1->Canvas() != with;
    } else if (form.Image1->Canvas() == with) {
      form.close();
    }
    return false;
  });
  int moveX = -1;
  int moveY = -1;
  form.ComputerMove(moveX, moveY);
  // The first blink showed the move; the second never started.
  EXPECT_EQ(redrawsAfterClosing, 0);
  EXPECT_FALSE(form.isVisible());
}

TEST(Closing, DuringAMatchTurnSendsNoReply) {
  TForm1 form;
  form.SetMessageBox([](const QString&) {});
  form.SetMatchPort(0);
  form.CheckBox3->setChecked(true);
  form.show();
  const quint16 port = ListenAsServer(form);
  ASSERT_NE(port, 0);
  QTcpSocket peer;
  peer.connectToHost(QHostAddress::LocalHost, port);
  QByteArray bytes;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (bytes += peer.readAll()).size() >= 12; }));
  bytes.clear();
  UntilDone closer(&form, [&] {
    if (!form.SpeedButton1->isVisible())
      return false;
    form.close();
    return true;
  });
  peer.write("AIGOB   1    3");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 5000));
  const std::vector<MatchConnection*> connections = form.ServerSocket1->Connections();
  ASSERT_EQ(connections.size(), 1u);
  // Once the turn is over, nothing that the window's end wrote is on its way.
  EXPECT_TRUE(NothingComes(peer, bytes, WindowEnd(connections.front()), form));
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(bytes, QByteArray());
}

}  // namespace
