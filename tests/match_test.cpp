#include <fcntl.h>
#include <linux/filter.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

#include "tests/match_fixture.h"
#include "tests/window_fixture.h"

namespace {

using namespace std::chrono_literals;

// Once a connection that stood has failed: one box, with the system's reason, and the caption
// that the opponent has gone.
testing::AssertionResult OneFailureShownAndThePeerGone(const TForm1& form,
                                                       const QStringList& messages) {
  const bool shown = WaitFor(
      [&] { return !messages.isEmpty() && form.windowTitle() == "對方已離線"; }, kReplyWait);
  // Then the failed connection is gone, and with it any cause of another box.
  const bool settled = shown && WaitUntilSettled([&] {
                         return form.ServerSocket1->Connections().empty() &&
                                form.ClientSocket1->Connection() == nullptr && !form.TurnUnderWay();
                       });
  if (!settled || messages.size() > 1 || !messages.front().startsWith("通訊錯誤")) {
    return testing::AssertionFailure() << "the caption " << form.windowTitle().toStdString()
                                       << ", the boxes " << messages.join(" | ").toStdString();
  }
  return testing::AssertionSuccess();
}

// From now on peer's system drops whatever reaches it without acknowledging it, as a host
// that went off the network does, and the window's system gives up on the connection once
// its data has gone unacknowledged for a moment instead of many minutes.
void GoOffTheNetwork(QTcpSocket& peer, QTcpSocket& windowEnd) {
  sock_filter dropAll{BPF_RET | BPF_K, 0, 0, 0};
  const sock_fprog program{1, &dropAll};
  EXPECT_EQ(::setsockopt(static_cast<int>(peer.socketDescriptor()), SOL_SOCKET, SO_ATTACH_FILTER,
                         &program, sizeof program),
            0);
  const unsigned int giveUpAfterMs = 100;
  EXPECT_EQ(::setsockopt(static_cast<int>(windowEnd.socketDescriptor()), IPPROTO_TCP,
                         TCP_USER_TIMEOUT, &giveUpAfterMs, sizeof giveUpAfterMs),
            0);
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
    form = MatchWindow(0, 1, messages);
    port = ListenAsServer(*form);
    ASSERT_EQ(form->windowTitle(), "電腦對戰(Server)準備好了");
    peer.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(WaitFor([&] { return Received(peer, bytes).size() >= 12; }));
    bytes.clear();
  }

  std::string Position() const { return rules::FormatBoardRows(form->Game()); }

  // The window's end of its connection to peer (its first), or to a later peer.
  QTcpSocket* PeerWindowEnd(std::size_t connection = 0) const {
    const std::vector<MatchConnection*> connections = form->ServerSocket1->Connections();
    return connection < connections.size() ? WindowEnd(connections[connection]) : nullptr;
  }
  // Waits until the window holds keep connections, the leaving of the others handled.
  bool SettledWithConnections(std::size_t keep) {
    return WaitUntilSettled(
        [&] { return form->ServerSocket1->Connections().size() == keep && !form->TurnUnderWay(); });
  }
  QByteArray Reply(const QByteArray& data) { return ReplyOn(peer, bytes, *form, data); }
  testing::AssertionResult NoReplyTo(const QByteArray& data) {
    return NoReplyOn(peer, bytes, PeerWindowEnd(), *form, data);
  }

  quint16 port = 0;
  QStringList messages;
  std::unique_ptr<TForm1> form;
  QTcpSocket peer;
  QByteArray bytes;
};

TEST(Match, PlaysOnPort1000UnlessTold) {
  TForm1 form;
  EXPECT_EQ(form.MatchPort(), 1000);
}

TEST(MatchServer, SendsInitWithItsSizeAndWhiteToEveryClient) {
  QStringList messages;
  auto server = MatchWindow(0, 1, messages);
  server->SpinEdit1->setValue(8);
  const quint16 port = ListenAsServer(*server);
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
  ASSERT_EQ(Reply(MoveMessage('B', 1, 3)).size(), 14);
  const quint16 anew = ListenAsServer(*form);
  EXPECT_TRUE(WaitFor([&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(Position(), "....../....../..BW../..WB../....../......");
  EXPECT_EQ(form->ComboBox1->currentText(), "白");
  // The window closed the connection itself: its peer did not leave.
  EXPECT_EQ(form->windowTitle(), "電腦對戰(Server)準備好了");
  QTcpSocket next;
  QByteArray init;
  next.connectToHost(QHostAddress::LocalHost, anew);
  EXPECT_TRUE(WaitFor([&] { return Received(next, init).size() >= 12; }));
}

TEST_F(ServerWindow, AnswersAMoveOnTheConnectionItCameOn) {
  const QByteArray reply = Reply(MoveMessage('B', 1, 3));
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
  ASSERT_EQ(Reply(MoveMessage('B', 3, 2)).size(), 14);
  EXPECT_TRUE(FollowsByOneMove(applied, form->Game(), rules::kWhite)) << Position();
}

struct DroppedCase {
  const char* name;
  QByteArray data;
};

class DroppedText : public ServerWindow, public testing::WithParamInterface<DroppedCase> {};

TEST_P(DroppedText, PlacesNothingAndSendsNothing) {
  const std::string before = Position();
  EXPECT_TRUE(NoReplyTo(GetParam().data));
  EXPECT_EQ(Position(), before);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(form->ComboBox1->currentText(), "白");
}

INSTANTIATE_TEST_SUITE_P(Texts, DroppedText,
                         testing::Values(DroppedCase{"OffTheBoard", MoveMessage('W', 25, 3)},
                                         DroppedCase{"NegativeRow", MoveMessage('W', 2, -1)},
                                         DroppedCase{"InitAtTheServer", "INIT    6 \xB6\xC2"},
                                         DroppedCase{"LowerCaseKeyword", "aigoB   1    3"},
                                         DroppedCase{"Garbage", "hello, server"},
                                         // reversi-match's word that its turn found no move.
                                         DroppedCase{"Done", "DONE"}),
                         [](const testing::TestParamInfo<DroppedCase>& info) {
                           return info.param.name;
                         });

TEST_F(ServerWindow, AMessageInPiecesIsHandledOnceWhole) {
  // Each piece is read before the next is sent.
  ASSERT_TRUE(SendAndWaitUntilRead(peer, PeerWindowEnd(), "AIG"));
  ASSERT_TRUE(SendAndWaitUntilRead(peer, PeerWindowEnd(), "OB   1"));
  const QByteArray reply = Reply("    3");
  EXPECT_EQ(reply.size(), 14);
  EXPECT_EQ(form->Game().At(1, 3), rules::kBlack);
}

TEST_F(ServerWindow, TwoMessagesInOneWriteAreBothHandled) {
  // Black's move, then a white move onto (1, 4) that the server applies and answers too.
  peer.write(MoveMessage('B', 1, 3) + MoveMessage('W', 0, 0));
  EXPECT_TRUE(WaitFor([&] { return Received(peer, bytes).size() >= 28 && !form->TurnUnderWay(); },
                      kReplyWait));
  EXPECT_TRUE(NothingComes(peer, bytes, PeerWindowEnd(), *form));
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
  EXPECT_TRUE(NoReplyTo("AIGOB   1   x3"));
  EXPECT_TRUE(WaitFor([&] { return !messages.isEmpty(); }));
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

// The INIT that a client gets tells the board in play and the selector as it stands when the
// client connects, whatever the size field says by then.
TEST_F(ServerWindow, InitCarriesTheBoardInPlayAndTheSelectorAtTheConnection) {
  form->SpinEdit1->setValue(10);
  form->ComboBox1->setCurrentText("黑");
  QTcpSocket next;
  QByteArray init;
  next.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(WaitFor([&] { return Received(next, init).size() >= 12; }));
  EXPECT_EQ(init.toHex(' '), "49 4e 49 54 20 20 20 20 36 20 b6 c2");
}

TEST_F(ServerWindow, EachReplyGoesOnTheConnectionItsMoveCameOn) {
  QTcpSocket second;
  QByteArray secondBytes;
  second.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(WaitFor([&] { return Received(second, secondBytes).size() >= 12; }));
  secondBytes.clear();
  EXPECT_TRUE(Reply(MoveMessage('B', 1, 3)).startsWith("AIGOW"));
  EXPECT_TRUE(NothingComes(second, secondBytes, PeerWindowEnd(1), *form));

  bytes.clear();
  second.write(MoveMessage('B', 0, 0));
  ASSERT_TRUE(WaitFor([&] { return Received(second, secondBytes).size() >= 14; }, kReplyWait));
  EXPECT_TRUE(secondBytes.startsWith("AIGOW"));
  EXPECT_TRUE(NothingComes(peer, bytes, PeerWindowEnd(), *form));
}

struct NoReplyCase {
  const char* name;
  const char* before;
  int n;
  int x, y;
  const char* after;
  const char* caption;
};

class NoReply : public ServerWindow, public testing::WithParamInterface<NoReplyCase> {};

// A turn that plays nothing has nothing to report, and the match stops there.
TEST_P(NoReply, WhenTheComputerFindsNoMoveNothingIsSent) {
  const NoReplyCase& c = GetParam();
  std::string error;
  ASSERT_TRUE(rules::ParseBoardRows(c.before, c.n, form->Game(), error)) << error;
  EXPECT_TRUE(NoReplyTo(MoveMessage('B', c.x, c.y)));
  EXPECT_TRUE(WaitFor([&] { return Position() == c.after && !form->TurnUnderWay(); }));
  EXPECT_EQ(Position(), c.after);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
  EXPECT_TRUE(messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, NoReply,
    testing::Values(NoReplyCase{"TheMoveFillsTheBoard", "BBBBBB/BBBBBB/BBBWWW/WWWBWB/WWWWWW/WWWWW.",
                                6, 5, 5, "BBBBBB/BBBBBB/BBBWWW/WWWBWB/WWWWBB/WWWWWB", "黑勝4"},
                    // After black's (2, 0) white has no legal move though cells are empty.
                    NoReplyCase{"TheReceiverHasNoLegalMove", "BW.B/.BB./BB.B/.W.B", 4, 2, 0,
                                "BBBB/.BB./BB.B/.W.B", "黑下"}),
    [](const testing::TestParamInfo<NoReplyCase>& info) { return info.param.name; });

// The peer sends its move while the server is in a turn of its own, and leaves before that
// turn ends: the move waits for the turn and is still played and answered.
TEST_F(ServerWindow, AMoveHeldBackDuringATurnIsPlayedAfterItsPeerLeft) {
  form->CheckBox3->setChecked(true);
  QTimer leave;
  leave.setInterval(0);
  QObject::connect(&leave, &QTimer::timeout, [&] {
    if (!form->SpeedButton1->isVisible())
      return;
    leave.stop();
    // White is about to play (1, 2), after which black's (1, 1) turns (2, 2).
    peer.write(MoveMessage('B', 1, 1));
    peer.disconnectFromHost();
    EXPECT_TRUE(WaitFor([&] {
      const std::vector<MatchConnection*> connections = form->ServerSocket1->Connections();
      return connections.empty() || !connections.front()->Active();
    })) << "the server saw the peer leave during its turn";
    form->CheckBox3->setChecked(false);
    form->SpeedButton1->click();
  });
  leave.start();
  form->BitBtn2->click();
  // White played, then black's held-back move and white's answer to it.
  EXPECT_TRUE(WaitFor([&] { return form->Game().At(1, 1) == rules::kBlack; }));
  EXPECT_TRUE(WaitFor([&] { return !form->TurnUnderWay(); }));
  int discs = 0;
  for (const char c : Position())
    discs += c == 'B' || c == 'W';
  EXPECT_EQ(discs, 7) << Position();
  EXPECT_EQ(form->ComboBox1->currentText(), "黑");
  EXPECT_TRUE(messages.isEmpty());
}

struct LeavingCase {
  const char* name;
  // Whether the peer's move is played before it goes.
  bool moves;
  bool reset;
  const char* caption;
};

class PeerLeaving : public ServerWindow, public testing::WithParamInterface<LeavingCase> {};

// Only the connection whose moves the game played is the opponent; the board stays.
TEST_P(PeerLeaving, ShowsTheOpponentGoneOnceItsMovesWerePlayed) {
  const LeavingCase& c = GetParam();
  if (c.moves) {
    ASSERT_EQ(Reply(MoveMessage('B', 1, 3)).size(), 14);
  }
  const std::string before = Position();
  if (c.reset) {
    Reset(peer);
  } else {
    peer.disconnectFromHost();
  }
  EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == QString::fromUtf8(c.caption); }))
      << form->windowTitle().toStdString();
  EXPECT_TRUE(SettledWithConnections(0));
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
  EXPECT_EQ(Position(), before);
  EXPECT_TRUE(messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PeerLeaving,
    testing::Values(LeavingCase{"ClosesAfterItsMove", true, false, "對方已離線"},
                    LeavingCase{"ResetsAfterItsMove", true, true, "對方已離線"},
                    LeavingCase{"LeavesBeforeAnyMove", false, false, "Client連上"}),
    [](const testing::TestParamInfo<LeavingCase>& info) { return info.param.name; });

TEST_F(ServerWindow, AResultInTheCaptionStaysWhenThePeerLeaves) {
  std::string error;
  ASSERT_TRUE(
      rules::ParseBoardRows("BBBBBB/BBBBBB/BBBWWW/WWWBWB/WWWWWW/WWWWW.", 6, form->Game(), error));
  EXPECT_TRUE(NoReplyTo(MoveMessage('B', 5, 5)));
  ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "黑勝4"; }));
  peer.disconnectFromHost();
  EXPECT_TRUE(SettledWithConnections(0));
  EXPECT_EQ(form->windowTitle(), "黑勝4");
}

// Only the connection whose move was played last is the opponent.
TEST_F(ServerWindow, AnotherConnectionLeavingIsNoOpponentGone) {
  QTcpSocket second;
  QByteArray secondBytes;
  second.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(WaitFor([&] { return Received(second, secondBytes).size() >= 12; }));
  ASSERT_EQ(Reply(MoveMessage('B', 1, 3)).size(), 14);
  const QString caption = form->windowTitle();
  second.disconnectFromHost();
  EXPECT_TRUE(SettledWithConnections(1));
  EXPECT_EQ(form->windowTitle(), caption);
}

TEST_F(ServerWindow, FiftyBadNumbersGiveOneBoxAndAGoodMoveIsStillAnswered) {
  QByteArray bad;
  for (int i = 0; i < 50; ++i) {
    bad += "AIGOB   1   x3";
  }
  peer.write(bad);
  // Once the window has taken all fifty, one box.
  EXPECT_TRUE(NothingComes(peer, bytes, PeerWindowEnd(), *form));
  EXPECT_EQ(messages, QStringList{"「  x3」不是有效的整數值"});
  EXPECT_EQ(Reply(MoveMessage('B', 1, 3)).size(), 14);
  EXPECT_EQ(messages.size(), 1);
}

// Twenty connections flood the server with bad numbers while a box, as a person would, stays
// open a while with events running; a move on a connection that came after them is answered
// while the flood goes on.
TEST_F(ServerWindow, AFloodOnTwentyConnectionsDoesNotHoldBackAnotherPeersMove) {
  std::vector<std::unique_ptr<QTcpSocket>> flooders;
  for (int i = 0; i < 20; ++i) {
    flooders.push_back(std::make_unique<QTcpSocket>());
    flooders.back()->connectToHost(QHostAddress::LocalHost, port);
  }
  ASSERT_TRUE(WaitFor([&] { return form->ServerSocket1->Connections().size() == 21; }));
  QTcpSocket late;
  QByteArray lateBytes;
  late.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(WaitFor([&] { return Received(late, lateBytes).size() >= 12; }));
  lateBytes.clear();
  // Long enough for twenty boxes and a turn many times over; it ends so that a server that
  // falls behind fails the test instead of hanging it.
  int ticks = 0;
  QTimer flood;
  flood.setInterval(5);
  QObject::connect(&flood, &QTimer::timeout, [&] {
    if (++ticks == 1000)
      flood.stop();
    for (const auto& flooder : flooders) {
      flooder->write("AIGOB   1   x3AIGOW   x    2");
      flooder->readAll();
    }
  });
  form->SetMessageBox([&](const QString& text) {
    messages << text;
    if (flood.isActive())
      QTest::qWait(50);
  });
  flood.start();
  // The flood is under way once its first box is open.
  ASSERT_TRUE(WaitFor([&] { return !messages.isEmpty(); }));
  late.write(MoveMessage('B', 1, 3));
  ASSERT_TRUE(WaitFor([&] { return Received(late, lateBytes).size() >= 14; }, 30000ms));
  EXPECT_TRUE(flood.isActive()) << "answered only after the flood ended";
  flood.stop();
  EXPECT_TRUE(lateBytes.startsWith("AIGOW"));
  EXPECT_LE(messages.size(), 20);
}

// A failure on a connection that stood: the system's reason, once, and the opponent gone.
TEST_F(ServerWindow, AFailedConnectionShowsOneBox) {
  QTcpSocket* const windowEnd = PeerWindowEnd();
  ASSERT_NE(windowEnd, nullptr);
  GoOffTheNetwork(peer, *windowEnd);
  // The window plays the move; its answer never reaches the peer.
  peer.write(MoveMessage('B', 1, 3));
  EXPECT_TRUE(OneFailureShownAndThePeerGone(*form, messages));
  // Its system forgets the connection now instead of sending its text again for minutes.
  Reset(peer);
}

// Holds every file descriptor the process may open but the number it leaves free, until it
// goes.
class FileDescriptorsHeld {
 public:
  explicit FileDescriptorsHeld(int leaveFree) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit low = saved_;
    // Fewer to hold; far above the descriptors a test has open.
    low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 4096);
    setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
      held_.push_back(fd);
    for (int i = 0; i < leaveFree && !held_.empty(); ++i) {
      close(held_.back());
      held_.pop_back();
    }
  }
  ~FileDescriptorsHeld() {
    for (const int fd : held_)
      close(fd);
    setrlimit(RLIMIT_NOFILE, &saved_);
  }

 private:
  rlimit saved_{};
  std::vector<int> held_;
};

TEST_F(ServerWindow, AListenerThatCannotAcceptSaysSoOnceAndAcceptsOnceItCan) {
  QTcpSocket waiting;
  QByteArray init;
  {
    // One descriptor for the waiting peer's own socket; the server has none to accept with.
    const FileDescriptorsHeld held(1);
    waiting.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(WaitFor([&] { return !messages.isEmpty(); }));
    // The server keeps trying meanwhile, without another box.
    QTest::qWait(600);
    EXPECT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
  }
  EXPECT_TRUE(WaitFor([&] { return Received(waiting, init).size() >= 12; }));
  EXPECT_EQ(init.left(4), "INIT");
  EXPECT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages.front().startsWith("無法接受新的連線")) << messages.front().toStdString();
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

  QByteArray Reply(const QByteArray& data) { return ReplyOn(*peer, bytes, *form, data); }
  testing::AssertionResult NoReplyTo(const QByteArray& data) {
    return NoReplyOn(*peer, bytes, WindowEnd(form->ClientSocket1->Connection()), *form, data);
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
  const QByteArray reply = Reply(c.init);
  EXPECT_EQ(form->Game().boardSize, c.size);
  ASSERT_EQ(reply.size(), 14) << reply.toStdString();
  EXPECT_TRUE(reply.startsWith(QByteArray("AIGO") + c.letter));
  EXPECT_EQ(form->ComboBox1->currentText(), QString::fromUtf8(c.selectorAfter));
  EXPECT_TRUE(messages.isEmpty());
}

// The INIT's other cases, a side named by neither word and sizes out of the range, belong to
// the road of a match (net_move_steps_test); here the window takes either side.
INSTANTIATE_TEST_SUITE_P(
    Inits, InitAtTheClient,
    testing::Values(InitCase{"ServerWhite", "INIT    8 \xA5\xD5", 8, 'B', "白"},
                    InitCase{"ServerBlack", "INIT    6 \xB6\xC2", 6, 'W', "黑"}),
    [](const testing::TestParamInfo<InitCase>& info) { return info.param.name; });

TEST_F(ClientWindow, AnInitWhoseServerLeftAtOnceIsStillPlayed) {
  peer->write("INIT    8 \xA5\xD5");
  peer->disconnectFromHost();
  EXPECT_TRUE(WaitFor([&] { return form->Game().boardSize == 8 && !form->TurnUnderWay(); }));
  // Black's first move was played, and there was no one to send it to.
  EXPECT_EQ(form->ComboBox1->currentText(), "白");
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ClientWindow, AFailedConnectionShowsOneBox) {
  QTcpSocket* const windowEnd = WindowEnd(form->ClientSocket1->Connection());
  ASSERT_NE(windowEnd, nullptr);
  GoOffTheNetwork(*peer, *windowEnd);
  // The window makes the first move; it never reaches the server.
  peer->write("INIT    6 \xA5\xD5");
  EXPECT_TRUE(OneFailureShownAndThePeerGone(*form, messages));
  Reset(*peer);
}

TEST_F(ClientWindow, AnInitSetsTheSizeWhateverTheFieldHoldsTyped) {
  form->SpinEdit1->setFocus();
  form->SpinEdit1->selectAll();
  QTest::keyClicks(form->SpinEdit1, "abc");
  EXPECT_EQ(Reply("INIT   25 \xA5\xD5").size(), 14);
  EXPECT_EQ(form->Game().boardSize, 20);
}

TEST_F(ClientWindow, ABadInitSizeChangesNothing) {
  form->SpinEdit1->setValue(9);
  EXPECT_TRUE(NoReplyTo("INIT   -- \xA5\xD5"));
  EXPECT_TRUE(WaitFor([&] { return !messages.isEmpty(); }));
  EXPECT_EQ(messages, QStringList{"「  --」不是有效的整數值"});
  EXPECT_EQ(form->Game().boardSize, 6);
}

// The connection that stands stays, and no other is made.
TEST_F(ClientWindow, PressingTheButtonAgainForTheSameHostDoesNothing) {
  MatchConnection* const standing = form->ClientSocket1->Connection();
  form->BitBtn5->click();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(form->ClientSocket1->Connection(), standing);
  form->Edit1->setText("127.0.0.2");
  form->BitBtn5->click();
  EXPECT_EQ(messages, QStringList{"已經連上 127.0.0.1，無法改連 127.0.0.2"});
  EXPECT_EQ(form->ClientSocket1->Connection(), standing);
  EXPECT_TRUE(standing->Connected());
  EXPECT_FALSE(server.hasPendingConnections());
}

// The server's INIT was played, so the game plays the server's moves until it goes.
TEST_F(ClientWindow, AServerThatLeavesMidGameIsShownGone) {
  ASSERT_EQ(Reply("INIT    6 \xA5\xD5").size(), 14);
  ASSERT_TRUE(WaitFor([&] { return !form->TurnUnderWay(); }));
  const std::string before = rules::FormatBoardRows(form->Game());
  peer->disconnectFromHost();
  EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "對方已離線"; }));
  EXPECT_EQ(rules::FormatBoardRows(form->Game()), before);
  EXPECT_TRUE(messages.isEmpty());
}

TEST(MatchClient, AnotherAddressGivesUpAnAttemptStillPending) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress("127.0.0.1"), 0));
  const StalledListener stalled("127.0.0.2", server.serverPort());
  QStringList messages;
  auto form = MatchWindow(server.serverPort(), 1, messages);
  form->Edit1->setText("127.0.0.2");
  form->BitBtn5->click();
  MatchConnection* const pending = form->ClientSocket1->Connection();
  ASSERT_NE(pending, nullptr);
  EXPECT_TRUE(pending->Active());
  EXPECT_FALSE(pending->Connected());
  form->BitBtn5->click();
  EXPECT_EQ(form->ClientSocket1->Connection(), pending) << "the same address started anew";
  form->Edit1->setText("127.0.0.1");
  form->BitBtn5->click();
  EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "連上Server"; }));
  EXPECT_TRUE(server.hasPendingConnections());
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST(MatchClient, ARefusedConnectionShowsTheReason) {
  QStringList messages;
  const RefusingPort refusing;
  auto form = MatchWindow(refusing.Port(), 1, messages);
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
  auto server = MatchWindow(0, 2, messages);
  const quint16 port = ListenAsServer(*server);
  auto client = MatchWindow(port, 1, messages);
  std::vector<rules::GameState> afterMove;
  for (TForm1* form : {server.get(), client.get()}) {
    QObject::connect(form, &QWidget::windowTitleChanged, [&afterMove, form](const QString& t) {
      if (t.endsWith("下"))
        afterMove.push_back(form->Game());
    });
  }
  client->BitBtn5->click();
  ASSERT_TRUE(WaitFor([&] { return MatchOver(*server, *client); }, 50000ms))
      << rules::FormatBoardRows(server->Game()) << " at the server, "
      << rules::FormatBoardRows(client->Game()) << " at the client";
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
