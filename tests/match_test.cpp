#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <memory>

#include "tests/window_fixture.h"

namespace {

using namespace std::chrono_literals;

quint16 FreePort() {
  QTcpServer probe;
  EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  return probe.serverPort();
}

std::unique_ptr<TForm1> MatchWindow(quint16 port, int depth, QStringList& messages) {
  auto form = std::make_unique<TForm1>();
  form->SetMessageBox([&messages](const QString& text) { messages << text; });
  form->SetBlinkStep(0ms);
  form->SetMatchPort(port);
  form->SpinEdit2->setValue(depth);
  form->show();
  return form;
}

// Bytes that a scripted peer has received so far.
QByteArray Received(QTcpSocket& socket, QByteArray& buffer) {
  buffer += socket.readAll();
  return buffer;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
  return QTest::qWaitFor(done, static_cast<int>(limit.count()));
}

QByteArray MoveMessage(char side, int x, int y) {
  return QByteArray("AIGO") + side + QByteArray::number(x).rightJustified(4, ' ') + ' ' +
         QByteArray::number(y).rightJustified(4, ' ');
}

// True when side, by one legal move, turns before into after.
bool FollowsByOneMove(const rules::GameState& before, const rules::GameState& after, char side) {
  for (int x = 0; x < before.boardSize; ++x) {
    for (int y = 0; y < before.boardSize; ++y) {
      if (!rules::CanPlace(before, side, x, y))
        continue;
      rules::GameState next = before;
      rules::PlaceDisc(next, side, x, y);
      if (rules::FormatBoardRows(next) == rules::FormatBoardRows(after))
        return true;
    }
  }
  return false;
}

// A listening server window and a scripted client connected to it, past the INIT.
class ServerWindow : public testing::Test {
 protected:
  void SetUp() override {
    port = FreePort();
    form = MatchWindow(port, 1, messages);
    form->BitBtn4->click();
    ASSERT_EQ(form->windowTitle(), "電腦對戰(Server)準備好了");
    peer.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(WaitFor([&] { return Received(peer, bytes).size() >= 12; }));
    bytes.clear();
  }

  std::string Position() const { return rules::FormatBoardRows(form->Game()); }

  // Sends data and gives the window a moment to answer.
  QByteArray Exchange(const QByteArray& data, std::chrono::milliseconds wait = 300ms) {
    peer.write(data);
    WaitFor([&] { return Received(peer, bytes).size() >= 14; }, wait);
    QTest::qWait(20);
    return Received(peer, bytes);
  }

  quint16 port = 0;
  QStringList messages;
  std::unique_ptr<TForm1> form;
  QTcpSocket peer;
  QByteArray bytes;
};

TEST(MatchServer, SendsInitWithItsSizeAndWhiteToEveryClient) {
  QStringList messages;
  const quint16 port = FreePort();
  auto server = MatchWindow(port, 1, messages);
  server->SpinEdit1->setValue(8);
  server->BitBtn4->click();
  EXPECT_EQ(server->Game().boardSize, 8);
  EXPECT_EQ(server->ComboBox1->currentText(), "白");
  for (int i = 0; i < 2; ++i) {
    QTcpSocket peer;
    QByteArray bytes;
    peer.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(WaitFor([&] { return Received(peer, bytes).size() >= 12; }));
    EXPECT_EQ(bytes.toHex(' '), "49 4e 49 54 20 20 20 20 38 20 a5 d5");
    EXPECT_EQ(server->windowTitle(), "Client連上");
  }
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ServerWindow, PressingTheButtonAgainClosesEveryConnectionAndListensAnew) {
  Exchange(MoveMessage('B', 1, 3));
  form->BitBtn4->click();
  EXPECT_TRUE(WaitFor([&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(Position(), "....../....../..BW../..WB../....../......");
  EXPECT_EQ(form->ComboBox1->currentText(), "白");
  QTcpSocket next;
  QByteArray init;
  next.connectToHost(QHostAddress::LocalHost, port);
  EXPECT_TRUE(WaitFor([&] { return Received(next, init).size() >= 12; }));
}

TEST_F(ServerWindow, AnswersAMoveOnTheConnectionItCameOn) {
  const QByteArray reply = Exchange(MoveMessage('B', 1, 3));
  ASSERT_EQ(reply.size(), 14);
  EXPECT_TRUE(reply.startsWith("AIGOW"));
  EXPECT_EQ(form->Game().At(1, 3), rules::kBlack);
  // Black's move set the selector, white answered, and black is to move again.
  EXPECT_EQ(form->ComboBox1->currentText(), "黑");
}

TEST_F(ServerWindow, AMoveOntoAnOccupiedCellIsAppliedAnyway) {
  // (3, 2) holds white: black overwrites it, and white answers from there.
  rules::GameState applied = form->Game();
  rules::PlaceDisc(applied, rules::kBlack, 3, 2);
  EXPECT_EQ(Exchange(MoveMessage('B', 3, 2)).size(), 14);
  EXPECT_TRUE(FollowsByOneMove(applied, form->Game(), rules::kWhite)) << Position();
}

struct DroppedCase {
  const char* name;
  QByteArray data;
};

class DroppedText : public ServerWindow, public testing::WithParamInterface<DroppedCase> {};

TEST_P(DroppedText, PlacesNothingAndSendsNothing) {
  const std::string before = Position();
  EXPECT_EQ(Exchange(GetParam().data), QByteArray());
  EXPECT_EQ(Position(), before);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(form->ComboBox1->currentText(), "白");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DroppedText,
    testing::Values(DroppedCase{"OffTheBoard", MoveMessage('W', 25, 3)},
                    DroppedCase{"NegativeRow", MoveMessage('W', 2, -1)},
                    DroppedCase{"InitAtTheServer", "INIT    6 \xB6\xC2"},
                    DroppedCase{"LowerCaseKeyword", "aigoB   1    3"},
                    DroppedCase{"Garbage", "hello, server"},
                    // The letter would go on the board as a code no rule knows.
                    DroppedCase{"LetterNamingNoSide", MoveMessage('X', 1, 3)}),
    [](const testing::TestParamInfo<DroppedCase>& info) { return info.param.name; });

TEST_F(ServerWindow, AMessageInPiecesIsHandledOnceWhole) {
  peer.write("AIG");
  peer.flush();
  QTest::qWait(50);
  peer.write("OB   1");
  peer.flush();
  QTest::qWait(50);
  const QByteArray reply = Exchange("    3");
  EXPECT_EQ(reply.size(), 14);
  EXPECT_EQ(form->Game().At(1, 3), rules::kBlack);
}

TEST_F(ServerWindow, TwoMessagesInOneWriteAreBothHandled) {
  // Black's move, then a white move onto (1, 4) that the server applies and answers too.
  const QByteArray reply = Exchange(MoveMessage('B', 1, 3) + MoveMessage('W', 0, 0), 1000ms);
  WaitFor([&] { return Received(peer, bytes).size() >= 28; });
  EXPECT_EQ(bytes.size(), 28);
  EXPECT_EQ(form->Game().At(0, 0), rules::kWhite);
}

TEST_F(ServerWindow, TheBareKeywordEndsWithTheNumberErrorAfterItsWait) {
  peer.write("AIGO");
  EXPECT_TRUE(WaitFor([&] { return !messages.isEmpty(); }, 3000ms));
  EXPECT_EQ(messages, QStringList{"「」不是有效的整數值"});
  EXPECT_EQ(form->ComboBox1->currentText(), "白");
  EXPECT_EQ(Received(peer, bytes), QByteArray());
}

TEST_F(ServerWindow, ABadNumberSetsOnlyTheSelector) {
  const std::string before = Position();
  Exchange("AIGOB   1   x3");
  EXPECT_EQ(messages, QStringList{"「  x3」不是有效的整數值"});
  EXPECT_EQ(form->ComboBox1->currentText(), "黑");
  EXPECT_EQ(Position(), before);
}

TEST_F(ServerWindow, NoReplyGoesToAPeerThatLeftDuringTheTurn) {
  form->CheckBox3->setChecked(true);
  // At the first pause of the server's turn the peer leaves; then the turn goes on.
  QTimer leave;
  leave.setInterval(0);
  QObject::connect(&leave, &QTimer::timeout, [&] {
    if (form->SpeedButton1->isVisible()) {
      peer.abort();
      form->CheckBox3->setChecked(false);
      form->SpeedButton1->click();
      leave.stop();
    }
  });
  leave.start();
  peer.write(MoveMessage('B', 1, 3));
  EXPECT_TRUE(
      WaitFor([&] { return form->Game().At(1, 3) == rules::kBlack && !form->TurnUnderWay(); }));
  EXPECT_EQ(form->ComboBox1->currentText(), "黑");
}

// A scripted server and a client window connected to it.
class ClientWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    form = MatchWindow(server.serverPort(), 1, messages);
    form->Edit1->setText("127.0.0.1");
    form->BitBtn5->click();
    ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
    peer = server.nextPendingConnection();
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "連上Server"; }));
  }

  QByteArray Exchange(const QByteArray& data) {
    peer->write(data);
    WaitFor([&] { return Received(*peer, bytes).size() >= 14; }, 1000ms);
    return Received(*peer, bytes);
  }

  QTcpServer server;
  QTcpSocket* peer = nullptr;
  QStringList messages;
  std::unique_ptr<TForm1> form;
  QByteArray bytes;
};

struct InitCase {
  const char* name;
  QByteArray init;
  int size;
  char letter;
  const char* selectorAfter;
};

class InitAtTheClient : public ClientWindow, public testing::WithParamInterface<InitCase> {};

TEST_P(InitAtTheClient, ResetsTheBoardTakesTheOtherSideAndMovesFirst) {
  const InitCase& c = GetParam();
  const QByteArray reply = Exchange(c.init);
  EXPECT_EQ(form->Game().boardSize, c.size);
  ASSERT_EQ(reply.size(), 14) << reply.toStdString();
  EXPECT_TRUE(reply.startsWith(QByteArray("AIGO") + c.letter));
  EXPECT_EQ(form->ComboBox1->currentText(), QString::fromUtf8(c.selectorAfter));
  EXPECT_TRUE(messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Inits, InitAtTheClient,
    testing::Values(InitCase{"ServerWhite", "INIT    6 \xA5\xD5", 6, 'B', "白"},
                    InitCase{"ServerBlack", "INIT    6 \xB6\xC2", 6, 'W', "黑"},
                    InitCase{"SideNamingNeither", "INIT    8 ab", 8, 'B', "白"},
                    InitCase{"SizeAboveTheRange", "INIT   25 \xA5\xD5", 20, 'B', "白"},
                    InitCase{"SizeBelowTheRange", "INIT    2 \xA5\xD5", 4, 'B', "白"}),
    [](const testing::TestParamInfo<InitCase>& info) { return info.param.name; });

TEST_F(ClientWindow, ABadInitSizeChangesNothing) {
  form->SpinEdit1->setValue(9);
  EXPECT_EQ(Exchange("INIT   -- \xA5\xD5"), QByteArray());
  EXPECT_EQ(messages, QStringList{"「  --」不是有效的整數值"});
  EXPECT_EQ(form->Game().boardSize, 6);
}

TEST_F(ClientWindow, PressingTheButtonAgainForTheSameHostDoesNothing) {
  form->BitBtn5->click();
  EXPECT_TRUE(messages.isEmpty());
  form->Edit1->setText("localhost");
  form->BitBtn5->click();
  EXPECT_EQ(messages.size(), 1);
  QTest::qWait(50);
  EXPECT_FALSE(server.hasPendingConnections());
}

TEST(MatchClient, ARefusedConnectionShowsTheReason) {
  QStringList messages;
  auto form = MatchWindow(FreePort(), 1, messages);
  form->BitBtn5->click();
  ASSERT_TRUE(WaitFor([&] { return !messages.isEmpty(); }));
  EXPECT_TRUE(messages.front().startsWith("連線被拒絕")) << messages.front().toStdString();
  EXPECT_EQ(form->windowTitle(), "黑白棋");
}

TEST(MatchServer, APortInUseShowsTheReasonAndChangesNothing) {
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
  QStringList messages;
  auto form = MatchWindow(holder.serverPort(), 1, messages);
  form->SpinEdit1->setValue(8);
  form->BitBtn4->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages.front().startsWith("通訊埠已被使用")) << messages.front().toStdString();
  EXPECT_EQ(form->Game().boardSize, 6);
  EXPECT_EQ(form->windowTitle(), "黑白棋");
}

TEST(Match, TwoWindowsPlayAWholeGame) {
  QStringList messages;
  const quint16 port = FreePort();
  auto server = MatchWindow(port, 2, messages);
  auto client = MatchWindow(port, 1, messages);
  std::vector<rules::GameState> afterMove;
  for (TForm1* form : {server.get(), client.get()}) {
    QObject::connect(form, &QWidget::windowTitleChanged, [&afterMove, form](const QString& t) {
      if (t.endsWith("下"))
        afterMove.push_back(form->Game());
    });
  }
  server->BitBtn4->click();
  client->BitBtn5->click();
  ASSERT_TRUE(WaitFor(
      [&] {
        return rules::GameResult(server->Game()) != rules::kGameGoesOn && !server->TurnUnderWay() &&
               !client->TurnUnderWay();
      },
      60000ms));
  QTest::qWait(50);
  EXPECT_EQ(rules::FormatBoardRows(server->Game()), rules::FormatBoardRows(client->Game()));
  EXPECT_EQ(server->windowTitle(), client->windowTitle());
  EXPECT_TRUE(server->windowTitle().contains("勝") || server->windowTitle() == "平手");
  // Black's positions after its own moves, white's after its own: each follows from the
  // other's last one by one move, so both copies kept their boards in step.
  ASSERT_GT(afterMove.size(), 2u);
  for (std::size_t i = 1; i < afterMove.size(); ++i) {
    const char side = i % 2 == 0 ? rules::kBlack : rules::kWhite;
    EXPECT_TRUE(FollowsByOneMove(afterMove[i - 1], afterMove[i], side)) << "move " << i;
  }
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
