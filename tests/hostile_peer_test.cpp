// A peer that does everything a match peer should not, against a listening server window.
// Afterwards the server still serves: the same connection, when it stands, or a normal match
// to the end.
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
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

  std::unique_ptr<TForm1> NewWindow(quint16 matchPort) {
    return MatchWindow(matchPort, 1, messages);
  }

  // A connected peer that has read its INIT.
  std::unique_ptr<QTcpSocket> Connect() {
    auto peer = std::make_unique<QTcpSocket>();
    peer->connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(WaitFor([&] { return peer->bytesAvailable() >= 12; })) << "no INIT came";
    peer->readAll();
    return peer;
  }

  // The server's end of its only connection.
  QTcpSocket* ServerEnd() const {
    const std::vector<MatchConnection*> connections = server->ServerSocket1->Connections();
    return connections.size() == 1 ? WindowEnd(connections.front()) : nullptr;
  }

  // Once the server has read everything peer sent, it answers a move on the connection.
  testing::AssertionResult StillAnswers(QTcpSocket& peer) {
    if (!WaitFor([&] { return ReadByWindow(peer, ServerEnd()); }, 10000ms)) {
      return testing::AssertionFailure() << "the server did not read what was sent";
    }
    peer.readAll();
    QByteArray reply;
    ReplyOn(peer, reply, *server, MoveMessage('B', 4, 2));
    if (!reply.startsWith("AIGOW") || reply.size() != 14) {
      return testing::AssertionFailure() << "the reply to a move: " << reply.toStdString();
    }
    return testing::AssertionSuccess();
  }

  // The server button starts afresh; a client window then plays the server to a full board.
  testing::AssertionResult PlaysANormalMatch() {
    server->CheckBox1->setChecked(false);
    // Depths with which this pair plays on to a full board without a pass.
    server->SpinEdit2->setValue(2);
    auto client = NewWindow(ListenAsServer(*server));
    client->BitBtn5->click();
    if (!WaitFor([&] { return MatchOver(*server, *client); }, 30000ms) ||
        server->windowTitle() != client->windowTitle()) {
      return testing::AssertionFailure()
             << "the server holds " << rules::FormatBoardRows(server->Game()) << " and shows "
             << server->windowTitle().toStdString() << ", the client "
             << rules::FormatBoardRows(client->Game()) << " and "
             << client->windowTitle().toStdString();
    }
    return testing::AssertionSuccess();
  }

  quint16 port = 0;
  QStringList messages;
  std::unique_ptr<TForm1> server;
};

TEST_F(HostilePeer, TwoHundredConnectionsAtOnceEachGetTheirInit) {
  std::vector<std::unique_ptr<QTcpSocket>> peers;
  std::vector<QByteArray> inits(200);
  for (int i = 0; i < 200; ++i) {
    peers.push_back(std::make_unique<QTcpSocket>());
    peers.back()->connectToHost(QHostAddress::LocalHost, port);
  }
  EXPECT_TRUE(WaitFor(
      [&] {
        bool all = true;
        for (std::size_t i = 0; i < peers.size(); ++i) {
          inits[i] += peers[i]->readAll();
          all = all && inits[i].size() >= 12;
        }
        return all;
      },
      15000ms));
  EXPECT_EQ(server->ServerSocket1->Connections().size(), 200u);
  for (std::size_t i = 0; i < inits.size(); ++i) {
    EXPECT_EQ(inits[i].toHex(' '), "49 4e 49 54 20 20 20 20 36 20 a5 d5") << "peer " << i;
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
  EXPECT_TRUE(PlaysANormalMatch());
}

TEST_F(HostilePeer, AMebibyteOfRandomBytesChangesNothingThatMatters) {
  auto peer = Connect();
  const std::string before = rules::FormatBoardRows(server->Game());
  std::mt19937 random(7);
  QByteArray noise(1 << 20, '\0');
  for (char& byte : noise)
    byte = static_cast<char>(random());
  peer->write(noise);
  ASSERT_TRUE(WaitFor([&] { return ReadByWindow(*peer, ServerEnd()); }, 10000ms))
      << "the server did not read the noise";
  // Text that begins no message is dropped as it comes: the connection stands.
  EXPECT_EQ(rules::FormatBoardRows(server->Game()), before);
  EXPECT_EQ(server->windowTitle(), "Client連上");
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
  EXPECT_TRUE(StillAnswers(*peer));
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
  EXPECT_TRUE(WaitFor([&] { return peer->state() == QAbstractSocket::UnconnectedState; }, 20000ms));
  EXPECT_TRUE(WaitFor([&] { return !server->TurnUnderWay(); }));
  EXPECT_TRUE(OnlyKnownCodes(server->Game())) << rules::FormatBoardRows(server->Game());
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
  EXPECT_TRUE(PlaysANormalMatch());
}

struct LimitCase {
  const char* name;
  QByteArray text;
  // The cell where the text puts black's disc, or none: it is dropped or a bad number.
  std::optional<std::pair<int, int>> placed;
  // The box it brings, if any.
  const char* box;
};

class NumbersAtTheLimits : public HostilePeer, public testing::WithParamInterface<LimitCase> {};

// Each text on a connection of its own: the server places what lies on the board, reports
// the first field that reads as no number, drops the rest, and goes on answering.
TEST_P(NumbersAtTheLimits, ArePlacedReportedOrDropped) {
  const LimitCase& c = GetParam();
  auto peer = Connect();
  const std::string before = rules::FormatBoardRows(server->Game());
  QByteArray reply;
  if (c.placed) {
    ReplyOn(*peer, reply, *server, c.text);
    EXPECT_EQ(reply.size(), 14) << reply.toStdString();
    EXPECT_TRUE(reply.startsWith("AIGOW")) << reply.toStdString();
    EXPECT_EQ(server->Game().At(c.placed->first, c.placed->second), rules::kBlack);
  } else {
    EXPECT_TRUE(NoReplyOn(*peer, reply, ServerEnd(), *server, c.text));
    EXPECT_EQ(rules::FormatBoardRows(server->Game()), before);
  }
  if (c.box != nullptr) {
    EXPECT_TRUE(WaitFor([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.box)});
  } else {
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
  }
  EXPECT_TRUE(OnlyKnownCodes(server->Game()));
  EXPECT_TRUE(StillAnswers(*peer));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumbersAtTheLimits,
    testing::Values(
        LimitCase{"MinusOne", "AIGOB  -1    3", std::nullopt, nullptr},
        LimitCase{"MinusZero", "AIGOB  -0    3", std::pair(0, 3), nullptr},
        LimitCase{"PlusNineteen", "AIGOW +19  +19", std::nullopt, nullptr},
        // Five digits: the fifth starts the field of y, whose four places then hold spaces.
        LimitCase{"FiveDigits", "AIGOB12345    3", std::nullopt, "「    」不是有效的整數值"},
        LimitCase{"FiveDigitsBoth", "AIGOB99999 99999", std::nullopt, nullptr},
        // The letter would go on the board as a code no rule knows.
        LimitCase{"CapitalX", MoveMessage('X', 1, 3), std::nullopt, nullptr},
        LimitCase{"Nul", MoveMessage('\0', 1, 3), std::nullopt, nullptr},
        LimitCase{"LowerCaseB", MoveMessage('b', 1, 3), std::nullopt, nullptr}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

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
  EXPECT_TRUE(
      WaitFor([&] { return server->Game().At(1, 3) == rules::kBlack && !server->TurnUnderWay(); },
              20000ms));
  EXPECT_FALSE(leave.isActive()) << "the peer did not leave during the turn";
  EXPECT_TRUE(WaitFor([&] { return server->windowTitle() == "對方已離線"; }))
      << server->windowTitle().toStdString();
  EXPECT_TRUE(OnlyKnownCodes(server->Game()));
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
  EXPECT_TRUE(PlaysANormalMatch());
}

}  // namespace
