// A peer that does everything a match peer should not, against a listening server window.
// Afterwards the server still plays a normal match to the end.
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "tests/match_fixture.h"
#include "tests/window_fixture.h"

namespace {

using namespace std::chrono_literals;

bool OnlyKnownCodes(const rules::GameState& game) {
  for (int x = 0; x < game.boardSize; ++x) {
    for (int y = 0; y < game.boardSize; ++y) {
      const char code = game.At(x, y);
      if (code != rules::kEmpty && code != rules::kBlack && code != rules::kWhite)
        return false;
    }
  }
  return true;
}

class HostilePeer : public testing::Test {
 protected:
  void SetUp() override {
    server = NewWindow(0);
    port = ListenAsServer(*server);
    ASSERT_EQ(server->windowTitle(), "電腦對戰(Server)準備好了");
  }

  void TearDown() override {
    EXPECT_TRUE(OnlyKnownCodes(server->Game()));
    EXPECT_TRUE(server->isVisible());
    PlayANormalMatch();
  }

  std::unique_ptr<TForm1> NewWindow(quint16 matchPort) {
    return MatchWindow(matchPort, 1, messages);
  }

  // A connected peer that has read its INIT.
  std::unique_ptr<QTcpSocket> Connect() {
    auto peer = std::make_unique<QTcpSocket>();
    peer->connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer->bytesAvailable() >= 12; }, 5000));
    peer->readAll();
    return peer;
  }

  // The server button starts afresh; a client window then plays the server to a full board.
  void PlayANormalMatch() {
    server->CheckBox1->setChecked(false);
    // Depths with which this pair plays on to a full board without a pass.
    server->SpinEdit2->setValue(2);
    auto client = NewWindow(ListenAsServer(*server));
    client->BitBtn5->click();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return rules::GameResult(client->Game()) != rules::kGameGoesOn &&
                 !server->TurnUnderWay() && !client->TurnUnderWay();
        },
        60000))
        << "the match did not reach the end";
    QTest::qWait(50);
    EXPECT_EQ(rules::FormatBoardRows(server->Game()), rules::FormatBoardRows(client->Game()));
    EXPECT_EQ(server->windowTitle(), client->windowTitle());
  }

  quint16 port = 0;
  QStringList messages;
  std::unique_ptr<TForm1> server;
};

TEST_F(HostilePeer, TwoHundredConnectionsAtOnceEachGetTheirInit) {
  std::vector<std::unique_ptr<QTcpSocket>> peers;
  for (int i = 0; i < 200; ++i) {
    peers.push_back(std::make_unique<QTcpSocket>());
    peers.back()->connectToHost(QHostAddress::LocalHost, port);
  }
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (const auto& peer : peers) {
          if (peer->bytesAvailable() < 12)
            return false;
        }
        return true;
      },
      20000));
  EXPECT_EQ(server->ServerSocket1->Connections().size(), 200u);
}

TEST_F(HostilePeer, AMebibyteOfRandomBytesChangesNothingThatMatters) {
  auto peer = Connect();
  std::mt19937 random(7);
  QByteArray noise(1 << 20, '\0');
  for (char& byte : noise)
    byte = static_cast<char>(random());
  peer->write(noise);
  QTest::qWait(1500);
  EXPECT_TRUE(server->isVisible());
}

TEST_F(HostilePeer, TenThousandMovesInOneBurstCloseTheConnection) {
  auto peer = Connect();
  std::mt19937 random(11);
  QByteArray burst;
  for (int i = 0; i < 10000; ++i) {
    burst += MoveMessage(random() % 2 ? 'B' : 'W', random() % 6, random() % 6);
  }
  peer->write(burst);
  // More than 64 KiB waiting to be handled: the server closes the connection.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return peer->state() == QAbstractSocket::UnconnectedState; }, 30000));
}

TEST_F(HostilePeer, NumbersAtTheLimitsAndLettersNamingNoSide) {
  auto peer = Connect();
  for (const QByteArray& text :
       {QByteArray("AIGOB  -1    3"), QByteArray("AIGOB  -0    3"), QByteArray("AIGOW +19  +19"),
        QByteArray("AIGOB12345    3"), QByteArray("AIGOB99999 99999"), MoveMessage('X', 1, 3),
        MoveMessage('\0', 1, 3), MoveMessage('b', 1, 3)}) {
    peer->write(text);
    QTest::qWait(150);
  }
  EXPECT_FALSE(messages.isEmpty()) << "the widened fields are reported";
}

TEST_F(HostilePeer, LeavingDuringTheServersTurn) {
  server->CheckBox1->setChecked(true);
  server->SpinEdit2->setValue(2);
  auto peer = Connect();
  QTimer leave;
  leave.setInterval(0);
  QObject::connect(&leave, &QTimer::timeout, [&] {
    if (server->TurnUnderWay()) {
      peer->abort();
      leave.stop();
    }
  });
  leave.start();
  peer->write(MoveMessage('B', 1, 3));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return server->Game().At(1, 3) == rules::kBlack && !server->TurnUnderWay(); }, 20000));
  server->CheckBox1->setChecked(false);
}

}  // namespace
