// reversi-match run as a program: against itself, against game windows of this process, and
// against scripted peers; and how it fails.
#include <locale.h>
#if defined(__SANITIZE_ADDRESS__)
#endif

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/kernels.h"
#include "project_info.h"
#include "rules/game_texts.h"
#include "tests/match_fixture.h"
#include "tests/window_fixture.h"
#include "tools/match_status.h"

namespace {

using namespace std::chrono_literals;

// What a server says first, before the port it listens on.
constexpr std::string_view kListeningOnPort = "listening on port ";

// The environment that cron, a service or a bare ssh session gives a script: no locale set,
// so the C locale, whose encoding is ASCII, not UTF-8; then the variables given.
QProcessEnvironment LocaleEnvironment(const std::vector<std::pair<QString, QString>>& set = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& name : environment.keys()) {
    if (name == "LANG" || name == "LANGUAGE" || name.startsWith("LC_")) {
      environment.remove(name);
    }
  }
  for (const auto& [name, value] : set) {
    environment.insert(name, value);
  }
  return environment;
}

// Starts one of the build's programs, through the emulator when the build has one: without
// binfmt_misc the system cannot run a foreign program itself.
void StartUnderTest(QProcess& process, const QString& program, const QStringList& args) {
  const QString emulator = QStringLiteral(REVERSI_EMULATOR);
  if (emulator.isEmpty()) {
    process.start(program, args);
  } else {
    process.start(emulator, QStringList{program} + args);
  }
}

// reversi-match as a child process, in the C locale unless told another, killed should it
// outlive its test; through the emulator when the build has one. One that does not start is a
// failure that says why, and then behaves as a program that ended at once without a word.
class MatchProgram {
 public:
  explicit MatchProgram(const QStringList& args,
                        const QProcessEnvironment& environment = LocaleEnvironment()) {
    process_.setProcessEnvironment(environment);
    StartUnderTest(process_, QStringLiteral(REVERSI_MATCH), args);
    EXPECT_TRUE(process_.waitForStarted(5000))
        << "reversi-match did not start: " << process_.errorString().toStdString();
  }
  ~MatchProgram() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  MatchProgram(const MatchProgram&) = delete;
  MatchProgram& operator=(const MatchProgram&) = delete;

  // Waits with this process's events handled, so that a window here plays meanwhile.
  bool Ended(std::chrono::milliseconds limit = 60s) {
    return QTest::qWaitFor([this] { return process_.state() == QProcess::NotRunning; },
                           static_cast<int>(limit.count()));
  }
  // The exit status, or -1 when it did not exit by itself.
  int Status() const {
    return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit
               ? process_.exitCode()
               : -1;
  }
  std::string Out() { return out_ += process_.readAllStandardOutput().toStdString(); }
  std::string Err() { return err_ += process_.readAllStandardError().toStdString(); }

  // The port that a server says, first thing, that it listens on; 0 when it says nothing.
  quint16 ListeningPort() {
    const bool saidALine = QTest::qWaitFor(
        [this] { return Err().find('\n') != std::string::npos || Ended(0ms); }, 10000);
    const std::string said = Err();
    if (!saidALine || !said.starts_with(kListeningOnPort)) {
      ADD_FAILURE() << "the server said '" << said << "'";
      return 0;
    }
    return static_cast<quint16>(std::stoi(said.substr(kListeningOnPort.size())));
  }

 private:
  QProcess process_;
  std::string out_;
  std::string err_;
};

QStringList Args(std::initializer_list<QString> args) { return QStringList(args); }
QString Port(quint16 port) { return QString::number(port); }

std::string ListeningLine(quint16 port) {
  return std::string(kListeningOnPort) + std::to_string(port) + "\n";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

enum class Ending { kBoardFull, kNoLegalMove, kNoMoveChosen };

// What a match printed, checked against the rules: every move legal for the side whose turn
// it was, black first, then the position they lead to and the result that position has.
struct PlayedMatch {
  std::vector<std::string> moves;
  std::string board;
  std::string result;
  rules::GameState game;
  Ending ending = Ending::kBoardFull;
};

PlayedMatch CheckMatch(const std::string& out, int size) {
  PlayedMatch match;
  std::vector<std::string> lines = Lines(out);
  EXPECT_GE(lines.size(), 2u) << out;
  if (lines.size() < 2) {
    return match;
  }
  match.result = lines.back();
  match.board = lines[lines.size() - 2];
  lines.resize(lines.size() - 2);
  match.moves = lines;
  rules::ResetBoard(match.game, size);
  char side = rules::kBlack;
  for (const std::string& move : match.moves) {
    char letter = '\0';
    int x = -1;
    int y = -1;
    std::istringstream fields(move);
    fields >> letter >> x >> y;
    EXPECT_EQ(letter, side) << move;
    EXPECT_TRUE(rules::CanPlace(match.game, side, x, y)) << move;
    rules::PlaceDisc(match.game, side, x, y);
    side = rules::Opponent(side);
  }
  EXPECT_EQ(match.board, "board " + rules::FormatBoardRows(match.game));
  const char result = rules::GameResult(match.game);
  if (result != rules::kGameGoesOn) {
    EXPECT_EQ(match.result, rules::ResultText(result, rules::DiscMargin(match.game)));
    match.ending = Ending::kBoardFull;
    return match;
  }
  EXPECT_EQ(match.result, "no move");
  bool canMove = false;
  for (int x = 0; x < size; ++x) {
    for (int y = 0; y < size; ++y) {
      canMove = canMove || rules::CanPlace(match.game, side, x, y);
    }
  }
  match.ending = canMove ? Ending::kNoMoveChosen : Ending::kNoLegalMove;
  return match;
}

struct PairCase {
  const char* name;
  int size;
  QStringList server;
  QStringList client;
  Ending ending;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class HeadlessAgainstHeadless : public testing::TestWithParam<PairCase> {};

TEST_P(HeadlessAgainstHeadless, BothPrintTheSameMatchAndEndByThemselves) {
  const PairCase& c = GetParam();
  MatchProgram server(Args({"--serve", "--port", "0", "--size", QString::number(c.size)}) +
                      c.server);
  const quint16 port = server.ListeningPort();
  ASSERT_NE(port, 0);
  MatchProgram client(Args({"--connect", "127.0.0.1", "--port", Port(port)}) + c.client);
  ASSERT_TRUE(client.Ended());
  ASSERT_TRUE(server.Ended());
  EXPECT_EQ(client.Status(), 0) << client.Err();
  EXPECT_EQ(server.Status(), 0) << server.Err();
  EXPECT_EQ(client.Out(), server.Out());
  EXPECT_EQ(client.Err(), "");
  EXPECT_EQ(server.Err(), ListeningLine(port));
  const PlayedMatch match = CheckMatch(client.Out(), c.size);
  EXPECT_EQ(match.ending, c.ending) << client.Out();
}

// Sizes and depths at which the engine's own games end each way.
INSTANTIATE_TEST_SUITE_P(
    Matches, HeadlessAgainstHeadless,
    testing::Values(
        PairCase{"ToAFullBoard", 6, {"--depth", "2"}, {"--depth", "2"}, Ending::kBoardFull},
        PairCase{"MinimaxAgainstCutOffsOnEight",
                 8,
                 {"--depth", "3"},
                 {"--depth", "4", "--search", "minimax"},
                 Ending::kBoardFull},
        PairCase{"TheMoveLeavesThePeerWithoutALegalMove",
                 4,
                 {"--depth", "0"},
                 {"--depth", "1"},
                 Ending::kNoLegalMove},
        PairCase{
            "ATurnChoosesNoMove", 6, {"--depth", "1"}, {"--depth", "0"}, Ending::kNoMoveChosen}),
    [](const testing::TestParamInfo<PairCase>& info) { return info.param.name; });

// The window serves and the program connects, or the other way round.
enum class WindowRole { kServer, kClient };

struct WindowCase {
  const char* name;
  WindowRole window;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class HeadlessAgainstAWindow : public testing::TestWithParam<std::tuple<WindowCase, int>> {};

TEST_P(HeadlessAgainstAWindow, BothPlayToTheSamePosition) {
  const auto& [c, size] = GetParam();
  QStringList messages;
  std::unique_ptr<TForm1> window;
  std::unique_ptr<MatchProgram> program;
  if (c.window == WindowRole::kServer) {
    window = MatchWindow(0, 2, messages);
    window->SpinEdit1->setValue(size);
    const quint16 port = ListenAsServer(*window);
    program = std::make_unique<MatchProgram>(
        Args({"--connect", "127.0.0.1", "--port", Port(port), "--depth", "1"}));
  } else {
    program = std::make_unique<MatchProgram>(
        Args({"--serve", "--port", "0", "--size", QString::number(size), "--depth", "1"}));
    const quint16 port = program->ListeningPort();
    ASSERT_NE(port, 0);
    window = MatchWindow(port, 2, messages);
    window->BitBtn5->click();
  }
  ASSERT_TRUE(program->Ended());
  EXPECT_EQ(program->Status(), 0) << program->Err();
  const PlayedMatch match = CheckMatch(program->Out(), size);
  // The program's last move may still be on its way to the window.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return window->windowTitle() == QString::fromStdString(match.result) &&
               !window->TurnUnderWay();
      },
      5000));
  EXPECT_EQ(match.ending, Ending::kBoardFull);
  EXPECT_EQ(match.board, "board " + rules::FormatBoardRows(window->Game()));
  EXPECT_EQ(QString::fromStdString(match.result), window->windowTitle());
  EXPECT_TRUE(messages.isEmpty());
}

// With no pass, black makes the last move on a full board of odd size, white on one of even
// size: on both, either copy makes the last move, so that the window also takes a last move
// whose sender closes right after it.
INSTANTIATE_TEST_SUITE_P(
    Sizes, HeadlessAgainstAWindow,
    testing::Combine(testing::Values(WindowCase{"AWindowServer", WindowRole::kServer},
                                     WindowCase{"AWindowClient", WindowRole::kClient}),
                     testing::Values(7, 8)),
    [](const testing::TestParamInfo<std::tuple<WindowCase, int>>& info) {
      return std::string(std::get<0>(info.param).name) + "On" +
             std::to_string(std::get<1>(info.param));
    });

// The bytes that the server's end of peer's connection to serverPort has received and its
// program not yet read, from the system's tables of TCP sockets, since the program is another
// process; -1 when neither table has that end.
int UnreadAtTheServer(const QTcpSocket& peer, quint16 serverPort) {
  const auto port = [](const std::string& address) {
    return std::stoul(address.substr(address.rfind(':') + 1), nullptr, 16);
  };
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues;
      fields >> slot >> local >> remote >> state >> queues;
      if (!queues.empty() && port(local) == serverPort && port(remote) == peer.localPort()) {
        return static_cast<int>(std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16));
      }
    }
  }
  return -1;
}

// True once the server has read every byte that peer wrote: none is left in peer's buffer,
// unacknowledged by the system, or waiting at the server's end.
bool ReadByServer(QTcpSocket& peer, quint16 serverPort) {
  int unacknowledged = 0;
  return peer.bytesToWrite() == 0 &&
         ::ioctl(static_cast<int>(peer.socketDescriptor()), SIOCOUTQ, &unacknowledged) == 0 &&
         unacknowledged == 0 && UnreadAtTheServer(peer, serverPort) == 0;
}

// A headless server on 8 × 8 and scripted clients of its.
class ScriptedClient : public testing::Test {
 protected:
  void SetUp() override { Start({}); }

  void Start(const QStringList& more) {
    server = std::make_unique<MatchProgram>(
        Args({"--serve", "--port", "0", "--size", "8", "--depth", "1"}) + more);
    port = server->ListeningPort();
    ASSERT_NE(port, 0);
  }

  // A client that has read its INIT, which init holds.
  std::unique_ptr<QTcpSocket> Connect() {
    auto peer = std::make_unique<QTcpSocket>();
    peer->connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer->bytesAvailable() >= 12; }, 5000));
    init = peer->readAll();
    return peer;
  }

  // Sends bytes, and waits until the server has read them: each text reaches it apart.
  void Send(QTcpSocket& peer, const QByteArray& bytes) {
    peer.write(bytes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReadByServer(peer, port); }, 10000))
        << "the server did not read " << bytes.left(20).toStdString();
  }

  // Sends black's (2, 4) in three pieces; the server's answer.
  QByteArray PlayAMoveInPieces(QTcpSocket& peer) {
    Send(peer, "AIG");
    Send(peer, "OB   2");
    Send(peer, "    4");
    QByteArray reply;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (reply += peer.readAll()).size() >= 14; }, 5000));
    EXPECT_TRUE(reply.startsWith("AIGOW")) << reply.toStdString();
    return reply;
  }

  quint16 port = 0;
  std::unique_ptr<MatchProgram> server;
  QByteArray init;
};

TEST_F(ScriptedClient, AClientThatLeavesBeforeTheGameLeavesTheServerServingTheNext) {
  auto peer = Connect();
  EXPECT_EQ(init.toHex(' '), "49 4e 49 54 20 20 20 20 38 20 a5 d5");
  std::mt19937 random(7);
  QByteArray noise(1 << 20, '\0');
  for (char& byte : noise) {
    byte = static_cast<char>(random());
  }
  Send(*peer, noise);
  for (const QByteArray& text : {QByteArray("hello, server"), MoveMessage('X', 2, 4),
                                 MoveMessage('W', 25, 3), QByteArray("AIGOB   2   x\x1b")}) {
    Send(*peer, text);
  }
  // The bad number of the last text is reported, with the escape byte written out: then the
  // server has read everything, and the peer may leave.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return server->Err().find("'  x\\x1b' where a number belongs") != std::string::npos; },
      20000))
      << server->Err();
  peer->abort();
  MatchProgram client(Args({"--connect", "127.0.0.1", "--port", Port(port), "--depth", "2"}));
  ASSERT_TRUE(client.Ended());
  ASSERT_TRUE(server->Ended());
  EXPECT_EQ(server->Status(), 0);
  EXPECT_EQ(client.Status(), 0);
  EXPECT_EQ(server->Out(), client.Out());
  EXPECT_EQ(CheckMatch(client.Out(), 8).ending, Ending::kBoardFull);
}

class PeerLeavingTheTool : public ScriptedClient, public testing::WithParamInterface<bool> {};

// The peer had a legal move when it went: that is no end by the rules.
TEST_P(PeerLeavingTheTool, WhileItIsToMoveIsReportedWithItsOwnStatus) {
  auto peer = Connect();
  const QByteArray reply = PlayAMoveInPieces(*peer);
  if (GetParam()) {
    Reset(*peer);
  } else {
    peer->disconnectFromHost();
  }
  ASSERT_TRUE(server->Ended());
  EXPECT_EQ(server->Status(), tools::kPeerLeft);
  EXPECT_EQ(server->Err(), ListeningLine(port) + "the peer left the match while it was to move\n");
  const std::vector<std::string> lines = Lines(server->Out());
  ASSERT_EQ(lines.size(), 2u) << server->Out();
  EXPECT_EQ(lines[0], "B 2 4");
  const int x = reply.mid(5, 4).trimmed().toInt();
  const int y = reply.mid(10, 4).trimmed().toInt();
  EXPECT_EQ(lines[1], "W " + std::to_string(x) + " " + std::to_string(y));
}

INSTANTIATE_TEST_SUITE_P(Ways, PeerLeavingTheTool, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Reset" : "Closed";
                         });

// The same server, giving each peer one second to answer.
class ScriptedClientWithTimeout : public ScriptedClient {
 protected:
  void SetUp() override { Start({"--timeout", "1"}); }
};

TEST_F(ScriptedClientWithTimeout, APeerSilentPastTheTimeoutEndsTheMatch) {
  auto peer = Connect();
  PlayAMoveInPieces(*peer);
  // Bytes that are no move do not count as an answer.
  Send(*peer, "hello, server");
  ASSERT_TRUE(server->Ended(10s));
  EXPECT_EQ(server->Status(), tools::kPeerSilent);
  EXPECT_EQ(server->Err(), ListeningLine(port) + "no move from the peer within 1 s\n");
  EXPECT_EQ(Lines(server->Out()).size(), 2u) << server->Out();
}

// Before the game a silent client holds nothing up: it is turned away at the timeout.
TEST_F(ScriptedClientWithTimeout, ASilentClientBeforeTheGameIsTurnedAwayAtTheTimeout) {
  auto silent = Connect();
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return silent->state() == QAbstractSocket::UnconnectedState; }, 5000));
  MatchProgram client(Args({"--connect", "127.0.0.1", "--port", Port(port), "--depth", "2"}));
  ASSERT_TRUE(client.Ended());
  ASSERT_TRUE(server->Ended());
  EXPECT_EQ(server->Status(), tools::kMatchOver) << server->Err();
  EXPECT_EQ(client.Status(), tools::kMatchOver) << client.Err();
  EXPECT_EQ(server->Out(), client.Out());
}

// A scripted server that accepts a headless client.
class ScriptedServer : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scripted.listen(QHostAddress::LocalHost, 0)); }

  std::unique_ptr<MatchProgram> Client(const QStringList& more) {
    auto client = std::make_unique<MatchProgram>(
        Args({"--connect", "127.0.0.1", "--port", Port(scripted.serverPort())}) + more);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scripted.hasPendingConnections(); }, 5000))
        << "the client did not connect: " << client->Err();
    peer = scripted.nextPendingConnection();
    return client;
  }

  QTcpServer scripted;
  // The client's connection; null when it did not connect.
  QTcpSocket* peer = nullptr;
};

TEST_F(ScriptedServer, ThatNeverSendsItsInitEndsTheClientAtItsTimeout) {
  auto client = Client({"--timeout", "1"});
  ASSERT_TRUE(client->Ended(10s));
  EXPECT_EQ(client->Status(), tools::kPeerSilent);
  EXPECT_EQ(client->Err(), "no INIT from the server within 1 s\n");
  EXPECT_EQ(client->Out(), "");
}

TEST_F(ScriptedServer, ThatLeavesAfterTheFirstMoveIsReported) {
  auto client = Client({});
  ASSERT_NE(peer, nullptr);
  peer->write("INIT    6 \xA5\xD5");
  QByteArray move;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (move += peer->readAll()).size() >= 14; }, 5000));
  peer->disconnectFromHost();
  ASSERT_TRUE(client->Ended(10s));
  EXPECT_EQ(client->Status(), tools::kPeerLeft);
  EXPECT_EQ(client->Err(), "the peer left the match while it was to move\n");
  EXPECT_EQ(Lines(client->Out()).size(), 1u) << client->Out();
}

TEST(HeadlessClient, AServerThatClosesBeforeTheGameIsAFailure) {
  QTcpServer scripted;
  ASSERT_TRUE(scripted.listen(QHostAddress::LocalHost, 0));
  MatchProgram client(Args({"--connect", "127.0.0.1", "--port", Port(scripted.serverPort())}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return scripted.hasPendingConnections(); }, 5000));
  scripted.nextPendingConnection()->close();
  ASSERT_TRUE(client.Ended(10s));
  EXPECT_EQ(client.Status(), 1);
  EXPECT_EQ(client.Err(), "the server at 127.0.0.1 closed the connection before the game began\n");
  EXPECT_EQ(client.Out(), "");
}

struct FailureCase {
  const char* name;
  // Arguments after the program name; "PORT" becomes the port of the case.
  QStringList args;
  bool portInUse;
  int status;
  std::string errorStart;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class Failures : public testing::TestWithParam<FailureCase> {};

TEST_P(Failures, GiveOneLineOnStderrAndAStatus) {
  const FailureCase& c = GetParam();
  QTcpServer holder;
  const RefusingPort refusing;
  quint16 port = refusing.Port();
  if (c.portInUse) {
    ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
    port = holder.serverPort();
  }
  QStringList args = c.args;
  args.replaceInStrings("PORT", Port(port));
  std::string errorStart = c.errorStart;
  if (const auto at = errorStart.find("PORT"); at != std::string::npos) {
    errorStart.replace(at, 4, std::to_string(port));
  }
  MatchProgram program(args);
  ASSERT_TRUE(program.Ended(20s));
  EXPECT_EQ(program.Status(), c.status);
  EXPECT_EQ(program.Out(), "");
  const std::vector<std::string> lines = Lines(program.Err());
  ASSERT_EQ(lines.size(), 1u) << program.Err();
  EXPECT_TRUE(lines[0].starts_with(errorStart)) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Failures,
    testing::Values(
        FailureCase{
            "PortInUse", {"--serve", "--port", "PORT"}, true, 1, "cannot listen on port PORT: "},
        FailureCase{"ConnectionRefused",
                    {"--connect", "127.0.0.1", "--port", "PORT"},
                    false,
                    1,
                    "connection to 127.0.0.1 port PORT failed: "},
        // A name with an empty label is none, which is known without asking a resolver.
        FailureCase{"HostNotFound",
                    {"--connect", "no-such..host", "--port", "PORT"},
                    false,
                    1,
                    "connection to no-such..host port PORT failed: "},
        FailureCase{"SizeOutOfRange",
                    {"--serve", "--port", "PORT", "--size", "21"},
                    false,
                    2,
                    "--size must be a whole number from 4 to 20, got '21'"},
        FailureCase{"DepthOutOfRange",
                    {"--serve", "--port", "PORT", "--depth", "21"},
                    false,
                    2,
                    "--depth must be a whole number from 0 to 20, got '21'"},
        FailureCase{"UnknownOption",
                    {"--serve", "--colour", "red"},
                    false,
                    2,
                    "unknown option '--colour'"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(MatchProgramText, HelpAndVersion) {
  MatchProgram help(Args({"--help"}));
  ASSERT_TRUE(help.Ended(10s));
  EXPECT_EQ(help.Status(), 0);
  EXPECT_TRUE(help.Out().starts_with("Usage: reversi-match --serve [OPTION...]\n")) << help.Out();
  MatchProgram version(Args({"--version"}));
  ASSERT_TRUE(version.Ended(10s));
  EXPECT_EQ(version.Status(), 0);
  EXPECT_EQ(version.Out(), std::string("reversi-match ") + project::kVersion +
                               "\nkernel: " + std::string(engine::ChosenSearchKernel().name) +
                               " (" + project::kArchitecture + ")\n");
}

// The locales a script may run the program in, each as its variables.
struct LocaleCase {
  const char* name;
  std::vector<std::pair<QString, QString>> variables;
  // The locale the case needs on the machine, if any beyond C.
  const char* needs;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

// Whether the locale name loads here. With LOCPATH set, glibc's newlocale keeps the search
// path it builds from it for good, here as in the programs the cases start: tests/lsan.supp
// lets that one allocation pass.
bool MachineHas(const char* name) {
  const locale_t found = newlocale(LC_ALL_MASK, name, nullptr);
  if (found == nullptr) {
    return false;
  }
  freelocale(found);
  return true;
}

class InEveryLocale : public testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override {
    const char* needs = GetParam().needs;
    if (needs == nullptr) {
      return;
    }
    if (MachineHas(needs)) {
      return;
    }
    // The build's own locales, which CTest names in LOCPATH, must load.
    const std::string made = REVERSI_TEST_LOCALES;
    const char* path = std::getenv("LOCPATH");
    if (!made.empty() && path != nullptr && made == path) {
      FAIL() << "the locale " << needs << " that the build made in " << made << " does not load";
    }
    const std::string where = made.empty()
                                  ? "on a machine with localedef and Debian's locales package"
                                  : "in " + made + " (LOCPATH under CTest)";
    GTEST_SKIP() << "this machine has no locale " << needs << "; the build makes it " << where;
  }
  QProcessEnvironment Environment() const { return LocaleEnvironment(GetParam().variables); }
};

// What a server and its client said, on stdout and stderr.
struct PairOutput {
  std::string serverOut, serverErr, clientOut, clientErr;
};

PairOutput PlayAPair(const QProcessEnvironment& environment) {
  MatchProgram server(Args({"--serve", "--port", "0", "--size", "4", "--depth", "1"}), environment);
  const quint16 port = server.ListeningPort();
  MatchProgram client(Args({"--connect", "127.0.0.1", "--port", Port(port), "--depth", "1"}),
                      environment);
  EXPECT_TRUE(client.Ended());
  EXPECT_TRUE(server.Ended());
  EXPECT_EQ(server.Status(), 0);
  EXPECT_EQ(client.Status(), 0);
  std::string serverErr = server.Err();
  if (port != 0 && serverErr.starts_with(ListeningLine(port))) {
    serverErr.replace(0, ListeningLine(port).size(), "LISTENING\n");
  }
  return {server.Out(), serverErr, client.Out(), client.Err()};
}

// Only the program's own lines on stderr, and the same bytes on stdout as in a UTF-8 locale,
// the result in Chinese (UTF-8) included.
TEST_P(InEveryLocale, AMatchSaysOnlyItsOwnLines) {
  const PairOutput here = PlayAPair(Environment());
  EXPECT_EQ(here.serverErr, "LISTENING\n");
  EXPECT_EQ(here.clientErr, "");
  EXPECT_EQ(here.serverOut, here.clientOut);
  CheckMatch(here.clientOut, 4);
  const PairOutput inUtf8 = PlayAPair(LocaleEnvironment({{"LANG", "C.UTF-8"}}));
  EXPECT_EQ(here.clientOut, inUtf8.clientOut);
}

TEST_P(InEveryLocale, AFailureSaysOneLine) {
  const RefusingPort refusing;
  MatchProgram client(Args({"--connect", "127.0.0.1", "--port", Port(refusing.Port())}),
                      Environment());
  ASSERT_TRUE(client.Ended(20s));
  EXPECT_EQ(client.Status(), 1);
  EXPECT_EQ(Lines(client.Err()).size(), 1u) << client.Err();
  EXPECT_TRUE(client.Err().starts_with("connection to 127.0.0.1 port ")) << client.Err();
  EXPECT_EQ(client.Out(), "");
}

// The search tool, which does without Qt, the same.
TEST_P(InEveryLocale, TheSearchToolSaysTheSameBytes) {
  const auto run = [](const QProcessEnvironment& environment, const QStringList& args) {
    QProcess search;
    search.setProcessEnvironment(environment);
    StartUnderTest(search, QStringLiteral(REVERSI_SEARCH), args);
    EXPECT_TRUE(search.waitForFinished(30000));
    return std::pair{search.readAllStandardOutput(), search.readAllStandardError()};
  };
  // The help names the game in Chinese; the evaluation has no timing line.
  for (const QStringList& args : {QStringList{"--help"}, QStringList{"--evaluate"}}) {
    const auto [out, err] = run(Environment(), args);
    EXPECT_EQ(err.toStdString(), "");
    EXPECT_FALSE(out.isEmpty());
    EXPECT_EQ(out, run(LocaleEnvironment({{"LANG", "C.UTF-8"}}), args).first);
  }
  const auto [badOut, badErr] = run(Environment(), {"--size", "21"});
  EXPECT_EQ(badOut.toStdString(), "");
  EXPECT_EQ(Lines(badErr.toStdString()).size(), 1u) << badErr.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Locales, InEveryLocale,
    testing::Values(LocaleCase{"NoneSet", {}, nullptr}, LocaleCase{"C", {{"LC_ALL", "C"}}, nullptr},
                    LocaleCase{"Posix", {{"LANG", "POSIX"}}, nullptr},
                    LocaleCase{"CUtf8", {{"LANG", "C.UTF-8"}}, "C.UTF-8"},
                    LocaleCase{"ANamedLocaleTheMachineLacks", {{"LANG", "xx_YY.UTF-8"}}, nullptr},
                    LocaleCase{"TraditionalChinese", {{"LANG", "zh_TW.UTF-8"}}, "zh_TW.UTF-8"},
                    LocaleCase{
                        "TraditionalChineseInBig5", {{"LC_ALL", "zh_TW.BIG5"}}, "zh_TW.BIG5"}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return info.param.name; });

}  // namespace
