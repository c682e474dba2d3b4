/*
 * Runs the steps that turn a received text into a placed move, a computer's reply and a verdict on
 * the match, without a socket or a window. A text enters through ServerRead or ClientRead; the
 * calls made on the game copy land in its log, the bytes to send land in a list, and the
 * StepResult tells whether a turn was played and how the match stands. Tests compare the log as a
 * whole, so the order of the calls is part of what is checked. The notes object carries what is
 * remembered about a connection from one read to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/messages.h"
#include "net/move_steps.h"
#include "rules/board_text.h"

namespace net {
namespace {

using Outcome = MoveDecision::Outcome;

struct DecideCase {
  // Becomes part of the test's name through the lambda at the end of the table, so it must be
  // unique there and made of letters, digits or underscores.
  const char* name;
  std::string text;
  int boardSize;
  Outcome outcome;
  // Set whenever the letter names a side, even if the move is then dropped or a number is bad.
  std::optional<char> namedSide;
  int x, y;
  std::string badField;
};

class DecideMoveCase : public testing::TestWithParam<DecideCase> {};

TEST_P(DecideMoveCase, ReadsTheLetterThenTheNumbersThenTheBoard) {
  const DecideCase& c = GetParam();
  const MoveDecision d = DecideMove(c.text, c.boardSize);
  EXPECT_EQ(d.outcome, c.outcome);
  EXPECT_EQ(d.namedSide, c.namedSide);
  // Side and cell are compared for a placed move only, so the zeros in other rows are fillers. A
  // kPlace row must name a side, since the optional is dereferenced here.
  if (c.outcome == Outcome::kPlace) {
    EXPECT_EQ(d.side, *c.namedSide);
    EXPECT_EQ(d.x, c.x);
    EXPECT_EQ(d.y, c.y);
  }
  EXPECT_EQ(d.badField, c.badField);
}

// A bad number outranks a letter that names no side: the bare "AIGO" gives kBadNumber, while 'X'
// with good numbers is dropped. Numbers that read well but lie off the board, such as 25, -1 or a
// row of 6 on a board of 6, are dropped without a bad field. " +19" and "  -0" read as 19 and 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecideMoveCase,
    testing::Values(
        DecideCase{"Black", FormatMoveMessage('B', 2, 3), 6, Outcome::kPlace, 'B', 2, 3, ""},
        DecideCase{"WhiteInTheLastCell", FormatMoveMessage('W', 19, 19), 20, Outcome::kPlace, 'W',
                   19, 19, ""},
        DecideCase{"PlusSignAndMinusZero", "AIGOB +19   -0", 20, Outcome::kPlace, 'B', 19, 0, ""},
        DecideCase{"ColumnOffTheBoard", FormatMoveMessage('W', 25, 3), 20, Outcome::kDrop, 'W', 0,
                   0, ""},
        DecideCase{"RowEqualToTheSize", FormatMoveMessage('B', 0, 6), 6, Outcome::kDrop, 'B', 0, 0,
                   ""},
        DecideCase{"Negative", FormatMoveMessage('B', -1, 2), 6, Outcome::kDrop, 'B', 0, 0, ""},
        DecideCase{"LetterNamingNoSide", FormatMoveMessage('X', 1, 1), 6, Outcome::kDrop,
                   std::nullopt, 0, 0, ""},
        DecideCase{"LowerCaseLetter", "AIGOb   1    1", 6, Outcome::kDrop, std::nullopt, 0, 0, ""},
        DecideCase{"BareKeyword", "AIGO", 6, Outcome::kBadNumber, std::nullopt, 0, 0, ""},
        DecideCase{"BadRowAfterTheLetter", "AIGOW   1   x3", 6, Outcome::kBadNumber, 'W', 0, 0,
                   "  x3"},
        // A five-digit column widens its field: the row field then reads four spaces.
        DecideCase{"WidenedField", FormatMoveMessage('B', 12345, 3), 20, Outcome::kBadNumber, 'B',
                   0, 0, "    "}),
    [](const testing::TestParamInfo<DecideCase>& info) { return info.param.name; });

// A copy of the game that writes down what the road asks of it. Its computer plays the move
// planned for it, or else the first legal move it finds, and hands the side on as the window's
// computer turn does.
class RecordingCopy : public MatchCopy {
 public:
  rules::GameState& Game() override { return game; }
  void NewGame(int n) override {
    rules::ResetBoard(game, n);
    // Assigned directly and not through SetSide, so a new game leaves a single entry in the log.
    side = rules::kBlack;
    log.push_back("new game " + std::to_string(n));
  }
  char SideToMove() const override { return side; }
  void SetSide(char s) override {
    side = s;
    log.push_back(std::string("side ") + s);
  }
  // Only logs. The disc itself reaches the board through Game(), put there by the step under test.
  void PeerMovePlaced(char s, int x, int y) override {
    log.push_back(std::string("placed ") + s + " " + std::to_string(x) + " " + std::to_string(y));
  }
  std::optional<Cell> FindMove(char s) override {
    log.push_back(std::string("computer ") + s);
    // The plan is not used up: it answers every later search until a test changes it.
    return planned ? *planned : FirstLegalMove();
  }
  void OwnMovePlaced(char s, Cell cell, const rules::Board& before) override {
    // The board passed in must be the one from before the move; on the board after it the cell
    // would already hold the new disc.
    EXPECT_EQ(before[rules::CellIndex(cell.x, cell.y)], rules::kEmpty);
    log.push_back(std::string("played ") + s);
  }
  // Kept apart from the log, so the expected logs do not mention how a turn ended.
  void TurnEnded(TurnEnd how) override { ends.push_back(how); }
  void ReportBadNumber(std::string_view field) override {
    log.push_back("bad number '" + std::string(field) + "'");
  }

  // Sets the board and the side without logging. On rows that do not parse, ASSERT_TRUE records a
  // failure and returns before the side is set; it can stand here only because the function
  // returns void.
  void SetPosition(const std::string& rows, int n, char toMove) {
    std::string error;
    ASSERT_TRUE(rules::ParseBoardRows(rows, n, game, error)) << error;
    side = toMove;
  }

  rules::GameState game;
  char side = rules::kBlack;
  // Two levels with different meanings: an empty outer optional means nothing is planned and the
  // first legal move is played, while an empty inner one plans that no move is chosen.
  std::optional<std::optional<Cell>> planned;
  std::vector<std::string> log;
  std::vector<TurnEnd> ends;

 private:
  // Scans column by column, each from row 0 down, for the copy's current side, and returns empty
  // if that side cannot place anywhere. On the 6 by 6 opening black gets (1, 3), which brackets
  // the white disc at (2, 3) against the black one at (3, 3).
  std::optional<Cell> FirstLegalMove() const {
    for (int x = 0; x < game.boardSize; ++x) {
      for (int y = 0; y < game.boardSize; ++y) {
        if (rules::CanPlace(game, side, x, y)) {
          return Cell{x, y};
        }
      }
    }
    return std::nullopt;
  }
};

class Road : public testing::Test {
 protected:
  void SetUp() override {
    copy.NewGame(6);
    // Drops the "new game 6" entry of the set-up, so expected logs start with the step under test.
    copy.log.clear();
  }

  // The callback stores into this fixture through the captured pointer, so it must not outlive the
  // test.
  Reply Sender() {
    return [this](const std::string& bytes) { sent.push_back(bytes); };
  }

  // Server and Client share one copy and one notes object, so within a test they act on the same
  // connection.
  StepResult Server(const std::string& text) { return ServerRead(copy, text, notes, Sender()); }
  StepResult Client(const std::string& text) { return ClientRead(copy, text, notes, Sender()); }

  RecordingCopy copy;
  PeerNotes notes;
  std::vector<std::string> sent;
};

using Log = std::vector<std::string>;

struct InitCase {
  const char* name;
  std::string text;
  Log log;
  // The letter of the first move, sent after the computer's turn.
  char letter;
};

class InitSteps : public Road, public testing::WithParamInterface<InitCase> {};

// The client answers an INIT with a complete turn of its own, and the last log entry hands the
// side to the server.
TEST_P(InitSteps, ResetTheBoardTakeTheOtherSideAndMoveFirst) {
  const InitCase& c = GetParam();
  const StepResult result = Client(c.text);
  EXPECT_EQ(copy.log, c.log);
  EXPECT_TRUE(result.played);
  EXPECT_EQ(result.end, MatchEnd::kGoesOn);
  // Must be an ASSERT, because the next line indexes the first element.
  ASSERT_EQ(sent.size(), 1u);
  // Only the keyword and the letter are compared; the cell depends on the first legal move the
  // copy finds.
  EXPECT_EQ(sent[0].substr(0, 5), std::string("AIGO") + c.letter);
}

// The client takes the side the server did not name, so a black server makes white move first. A
// text that names neither causes no SetSide call, and black from the new game stays. Sizes are
// brought into the range 4 to 20: 25 starts a board of 20 and 2 a board of 4.
INSTANTIATE_TEST_SUITE_P(
    Inits, InitSteps,
    testing::Values(InitCase{"ServerWhite",
                             FormatInitMessage(8, "白"),
                             {"new game 8", "side B", "computer B", "played B", "side W"},
                             'B'},
                    InitCase{"ServerBlack",
                             FormatInitMessage(6, "黑"),
                             {"new game 6", "side W", "computer W", "played W", "side B"},
                             'W'},
                    InitCase{"SideNamingNeither",
                             "INIT    6 ab",
                             {"new game 6", "computer B", "played B", "side W"},
                             'B'},
                    InitCase{"SizeAboveTheRange",
                             FormatInitMessage(25, "白"),
                             {"new game 20", "side B", "computer B", "played B", "side W"},
                             'B'},
                    InitCase{"SizeBelowTheRange",
                             FormatInitMessage(2, "白"),
                             {"new game 4", "side B", "computer B", "played B", "side W"},
                             'B'}),
    [](const testing::TestParamInfo<InitCase>& info) { return info.param.name; });

struct IgnoredCase {
  const char* name;
  std::string text;
  bool atServer;
  // Not always empty: a move that is not played can still change the side or report a number.
  Log log;
};

class TextsThatPlayNothing : public Road, public testing::WithParamInterface<IgnoredCase> {};

TEST_P(TextsThatPlayNothing, SendNothingAndLeaveTheBoard) {
  const IgnoredCase& c = GetParam();
  const std::string before = rules::FormatBoardRows(copy.game);
  const StepResult result = c.atServer ? Server(c.text) : Client(c.text);
  EXPECT_FALSE(result.played);
  EXPECT_EQ(copy.log, c.log);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(rules::FormatBoardRows(copy.game), before);
}

// The letter takes effect before the numbers are judged, which is why "side B" comes before the
// report and 25 still leaves "side W". A bad INIT size is found before the reset, so no new game
// appears in the log. The server ignores an INIT even when it is well formed.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextsThatPlayNothing,
    testing::Values(IgnoredCase{"InitAtTheServer", FormatInitMessage(6, "黑"), true, {}},
                    IgnoredCase{"GarbageAtTheClient", "hello, client", false, {}},
                    IgnoredCase{"BadInitSize", "INIT   -- \xA5\xD5", false, {"bad number '  --'"}},
                    IgnoredCase{"BadMoveNumberAfterTheLetter",
                                "AIGOB   1   x3",
                                true,
                                {"side B", "bad number '  x3'"}},
                    IgnoredCase{"MoveOffTheBoard", FormatMoveMessage('W', 25, 3), true, {"side W"}},
                    IgnoredCase{"LetterNamingNoSide", FormatMoveMessage('X', 1, 3), false, {}}),
    [](const testing::TestParamInfo<IgnoredCase>& info) { return info.param.name; });

TEST_F(Road, AMoveIsPlacedAnsweredWithTheSideAfterItAndSentBack) {
  // With white to move, black's move is still accepted: the letter in the message sets the side,
  // as the first log entry "side B" shows.
  copy.SetSide(rules::kWhite);
  copy.log.clear();
  const StepResult result = Server(FormatMoveMessage('B', 1, 3));
  EXPECT_EQ(copy.log,
            (Log{"side B", "placed B 1 3", "side W", "computer W", "played W", "side B"}));
  EXPECT_TRUE(result.played);
  EXPECT_EQ(result.end, MatchEnd::kGoesOn);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 5), "AIGOW");
  EXPECT_EQ(copy.side, rules::kBlack);
}

TEST_F(Road, AMoveOntoAnOccupiedCellIsPlacedAnyway) {
  // (3, 2) holds white at the start; black's disc takes its place and brackets nothing.
  copy.planned = std::optional<MatchCopy::Cell>{};
  const StepResult result = Server(FormatMoveMessage('B', 3, 2));
  // Row 2 changes from "..BW.." to "..BB..", and the white disc at (2, 3) stays because nothing is
  // turned. The planned empty answer keeps a reply from altering the board before this comparison.
  EXPECT_EQ(rules::FormatBoardRows(copy.game), "....../....../..BB../..WB../....../......");
  EXPECT_EQ(result.end, MatchEnd::kNoMove);
}

// After its first bad number a connection's bad numbers are dropped whole, letter and all;
// its good moves still play, and a connection of its own starts with a report again.
TEST_F(Road, AConnectionsBadNumbersAreReportedOnce) {
  // Only this first text leaves entries. The INIT is silenced although it comes in through the
  // other read function, and the third text does not even apply its 'W', so "side W" is absent
  // from the log.
  Server("AIGOB   1   x3");
  Client("INIT   -- \xA5\xD5");
  Server("AIGOW   x    3");
  EXPECT_EQ(copy.log, (Log{"side B", "bad number '  x3'"}));
  copy.log.clear();
  EXPECT_TRUE(Server(FormatMoveMessage('B', 1, 3)).played);
  EXPECT_EQ(sent.size(), 1u);
  // Fresh notes with the same copy: the memory of an earlier report belongs to the connection, not
  // to the game.
  PeerNotes other;
  ServerRead(copy, "AIGOB   1   x3", other, Sender());
  EXPECT_EQ(copy.log.back(), "bad number '  x3'");
}

TEST_F(Road, DoneSaysThePeerChoseNoMoveAndChangesNothing) {
  // Both passes run on one fixture, so the second one's empty log also depends on the first having
  // left nothing behind.
  for (const bool atServer : {true, false}) {
    const std::string before = rules::FormatBoardRows(copy.game);
    const StepResult result = atServer ? Server("DONE") : Client("DONE");
    EXPECT_FALSE(result.played);
    EXPECT_EQ(result.end, MatchEnd::kPeerChoseNoMove);
    EXPECT_TRUE(copy.log.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(rules::FormatBoardRows(copy.game), before);
  }
}

struct TurnCase {
  const char* name;
  std::string rows;
  std::optional<MatchCopy::Cell> chosen;
  Log log;
  MatchCopy::TurnEnd end;
};

class ComputerTurns : public Road, public testing::WithParamInterface<TurnCase> {};

// The search is asked only on a board that is not full; the turn passes on either way.
TEST_P(ComputerTurns, SearchPlaceAndHandOver) {
  const TurnCase& c = GetParam();
  copy.SetPosition(c.rows, 4, rules::kBlack);
  // Assigning an empty optional<Cell> still fills the outer optional, so a row with nullopt plans
  // "no move" and does not fall back to the first legal one.
  copy.planned = c.chosen;
  // The full-board row plans (0, 0) although the search is never asked; its empty log tells it
  // apart, and no cell may come back.
  EXPECT_EQ(ComputerTurn(copy).has_value(), c.chosen.has_value() && !c.log.empty());
  EXPECT_EQ(copy.log, c.log);
  // Exactly one end is reported for a turn, also when the board was full and nothing else was
  // called.
  EXPECT_EQ(copy.ends, std::vector<MatchCopy::TurnEnd>{c.end});
}

// With no move chosen the side still goes to white, without a "played" entry. On the full board
// neither the search nor SetSide is called.
INSTANTIATE_TEST_SUITE_P(Turns, ComputerTurns,
                         testing::Values(TurnCase{"OnAFullBoard",
                                                  "BBBB/BBBB/WWWW/WWWW",
                                                  MatchCopy::Cell{0, 0},
                                                  {},
                                                  MatchCopy::TurnEnd::kBoardWasFull},
                                         TurnCase{"NoMoveChosen",
                                                  "BBBB/BBBB/WWWW/WW..",
                                                  std::nullopt,
                                                  {"computer B", "side W"},
                                                  MatchCopy::TurnEnd::kNoMoveChosen},
                                         TurnCase{"AMovePlayed",
                                                  "BBBB/BBBB/WWWW/WW..",
                                                  MatchCopy::Cell{2, 3},
                                                  {"computer B", "played B", "side W"},
                                                  MatchCopy::TurnEnd::kMovePlayed}),
                         [](const testing::TestParamInfo<TurnCase>& info) {
                           return info.param.name;
                         });

struct EndCase {
  const char* name;
  std::string rows;
  char received;
  MatchCopy::Cell receivedCell;
  // What this copy's computer plays in reply.
  std::optional<MatchCopy::Cell> reply;
  // Judged after this copy's reply, not right after the received move.
  MatchEnd end;
  bool sends;
};

class EndOfAMatch : public Road, public testing::WithParamInterface<EndCase> {};

TEST_P(EndOfAMatch, FollowsFromTheBoardAfterThisCopysTurn) {
  const EndCase& c = GetParam();
  // The side to move is set to the opposite of the received letter, so these cases also depend on
  // the letter setting the side.
  copy.SetPosition(c.rows, 4, rules::Opponent(c.received));
  copy.planned = c.reply;
  const StepResult result =
      Server(FormatMoveMessage(c.received, c.receivedCell.x, c.receivedCell.y));
  EXPECT_TRUE(result.played);
  EXPECT_EQ(result.end, c.end);
  // A message goes out only if this copy placed a disc, whatever the verdict on the match is.
  EXPECT_EQ(sent.size(), c.sends ? 1u : 0u);
}

// A full board is told apart from a missing move: when the received disc takes the last cell (3,
// 3), the end is kBoardFull, although no reply was found either. With cells left and no move
// chosen it is kNoMove. A reply that ends the match, by filling the board or by leaving the peer
// without a move, is still sent so that the peer can place it.
INSTANTIATE_TEST_SUITE_P(
    Positions, EndOfAMatch,
    testing::Values(EndCase{"TheReplyFillsTheBoard",
                            "BBBB/BBBB/WWWW/WW..",
                            'B',
                            {2, 3},
                            MatchCopy::Cell{3, 3},
                            MatchEnd::kBoardFull,
                            true},
                    EndCase{"TheReceivedMoveFillsTheBoard",
                            "BBBB/BBBB/WWWW/WWW.",
                            'B',
                            {3, 3},
                            std::nullopt,
                            MatchEnd::kBoardFull,
                            false},
                    EndCase{"TheTurnFindsNoMove",
                            "WWWW/WWWW/WW../W...",
                            'B',
                            {2, 2},
                            std::nullopt,
                            MatchEnd::kNoMove,
                            false},
                    // White's reply turns black's only disc: black has none left to bracket with.
                    EndCase{"ThePeerIsLeftWithoutAMove",
                            "WWWW/WWWW/WW../W...",
                            'B',
                            {2, 2},
                            MatchCopy::Cell{3, 2},
                            MatchEnd::kPeerHasNoMove,
                            true}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

}  // namespace
}  // namespace net
