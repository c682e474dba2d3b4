#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "rules/board.h"
#include "rules/board_text.h"
#include "rules/game_texts.h"

namespace rules {
namespace {

using Cell = std::pair<int, int>;

GameState FromRows(const std::string& rows, int n) {
  GameState game;
  std::string error;
  EXPECT_TRUE(ParseBoardRows(rows, n, game, error)) << error;
  return game;
}

std::set<Cell> LegalMoves(const GameState& game, char side) {
  std::set<Cell> moves;
  for (int x = -1; x <= game.boardSize; ++x) {
    for (int y = -1; y <= game.boardSize; ++y) {
      if (CanPlace(game, side, x, y)) {
        moves.insert({x, y});
      }
    }
  }
  return moves;
}

struct StartCase {
  int n;
  int m;  // top left of the starting block
};

class StartPosition : public testing::TestWithParam<StartCase> {};

TEST_P(StartPosition, PutsTheFourDiscsAndEmptiesTheRest) {
  const auto [n, m] = GetParam();
  GameState game;
  ResetBoard(game, n);
  EXPECT_EQ(game.boardSize, n);
  EXPECT_EQ(CellCount(game), n * n);
  int discs = 0;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      discs += game.At(x, y) != kEmpty;
    }
  }
  EXPECT_EQ(discs, 4);
  EXPECT_EQ(game.At(m, m), kBlack);
  EXPECT_EQ(game.At(m, m + 1), kWhite);
  EXPECT_EQ(game.At(m + 1, m), kWhite);
  EXPECT_EQ(game.At(m + 1, m + 1), kBlack);
  EXPECT_EQ(GameResult(game), kGameGoesOn);
  EXPECT_EQ(DiscMargin(game), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StartPosition,
                         testing::Values(StartCase{4, 1}, StartCase{5, 1}, StartCase{6, 2},
                                         StartCase{7, 2}, StartCase{20, 9}));

TEST(ResetBoard, LeavesCellsOutsideTheSmallerBoardAlone) {
  GameState game;
  ResetBoard(game, 10);
  PlaceDisc(game, kBlack, 9, 9);
  ResetBoard(game, 6);
  EXPECT_EQ(game.At(9, 9), kBlack);
  EXPECT_EQ(game.board[CellIndex(19, 19)], '\0');
}

struct LegalCase {
  int n;
  char side;
  std::set<Cell> moves;
};

class StartMoves : public testing::TestWithParam<LegalCase> {};

TEST_P(StartMoves, AreExactlyTheBracketingCells) {
  const LegalCase& c = GetParam();
  GameState game;
  ResetBoard(game, c.n);
  EXPECT_EQ(LegalMoves(game, c.side), c.moves);
}

INSTANTIATE_TEST_SUITE_P(Sides, StartMoves,
                         testing::Values(LegalCase{6, kBlack, {{1, 3}, {2, 4}, {3, 1}, {4, 2}}},
                                         LegalCase{6, kWhite, {{1, 2}, {2, 1}, {3, 4}, {4, 3}}},
                                         LegalCase{5, kBlack, {{0, 2}, {1, 3}, {2, 0}, {3, 1}}},
                                         // A letter that names no side plays against white, but no
                                         // disc of its own can close a run.
                                         LegalCase{6, 'X', {}}));

TEST(CanPlace, RefusesCellsOffTheBoardAndOccupiedCells) {
  GameState game;
  ResetBoard(game, 6);
  for (const Cell& c : {Cell{-1, 3}, Cell{6, 3}, Cell{3, -1}, Cell{3, 6}, Cell{2, 2}, Cell{1000, 0},
                        Cell{-1000000, -5}}) {
    EXPECT_FALSE(CanPlace(game, kBlack, c.first, c.second)) << c.first << "," << c.second;
  }
}

struct PlaceCase {
  const char* name;
  int n;
  std::string before;
  char side;
  int x, y;
  std::string after;
};

class PlaceDiscCase : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceDiscCase, TurnsExactlyTheBracketedRuns) {
  const PlaceCase& c = GetParam();
  GameState game = FromRows(c.before, c.n);
  PlaceDisc(game, c.side, c.x, c.y);
  EXPECT_EQ(FormatBoardRows(game), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PlaceDiscCase,
    testing::Values(PlaceCase{"SeveralDirectionsAtOnce", 5,  //
                              "B.B.B/.WWW./BW.WB/.WWW./B.B.B", kBlack, 2, 2,
                              "B.B.B/.BBB./BBBBB/.BBB./B.B.B"},
                    PlaceCase{"LongRun", 6,  //
                              ".WWWWB/....../....../....../....../......", kBlack, 0, 0,
                              "BBBBBB/....../....../....../....../......"},
                    PlaceCase{"RunReachingTheEdgeTurnsNothing", 4,  //
                              "..WW/..../..../....", kBlack, 1, 0, ".BWW/..../..../...."},
                    PlaceCase{"RunReachingAnEmptyCellTurnsNothing", 5,  //
                              ".WW.B/...../...../...../.....", kBlack, 0, 0,
                              "BWW.B/...../...../...../....."},
                    PlaceCase{"OccupiedCellIsOverwrittenAndBrackets", 4,  //
                              "WWB./..../..../....", kBlack, 0, 0, "BBB./..../..../...."},
                    PlaceCase{"IllegalEmptyCellChangesOnlyItself", 4,  //
                              "..../.BW./.WB./....", kWhite, 0, 0, "W.../.BW./.WB./...."},
                    PlaceCase{"WhiteTurnsBlack", 6,  //
                              "....../....../..BW../..WB../....../......", kWhite, 1, 2,
                              "....../....../.WWW../..WB../....../......"}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST(PlaceDisc, UnknownCodesInsideARunNeitherBreakNorEndIt) {
  // Codes the rules do not know are passed over: cells up to the last opponent disc turn.
  GameState game = FromRows("......./......./......./......./......./......./.......", 7);
  const std::string run = " WXWXB";
  for (int x = 0; x < static_cast<int>(run.size()); ++x) {
    game.board[CellIndex(x, 0)] = run[x];
  }
  EXPECT_TRUE(CanPlace(game, kBlack, 0, 0));
  PlaceDisc(game, kBlack, 0, 0);
  std::string row;
  for (int x = 0; x < static_cast<int>(run.size()); ++x) {
    row += game.At(x, 0);
  }
  EXPECT_EQ(row, "BBBBXB");
}

struct ResultCase {
  int n;
  std::string rows;
  char result;
  int margin;
};

class GameOver : public testing::TestWithParam<ResultCase> {};

TEST_P(GameOver, CountsOnlyTheBoardInPlay) {
  const ResultCase& c = GetParam();
  GameState game = FromRows(c.rows, c.n);
  EXPECT_EQ(GameResult(game), c.result);
  EXPECT_EQ(DiscMargin(game), c.margin);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, GameOver,
    testing::Values(ResultCase{4, "BBBB/BBWW/BWWW/BWWB", kBlack, 2},
                    ResultCase{4, "WWWW/WWWW/WWWB/BBBB", kWhite, 6},
                    ResultCase{4, "BBWW/BBWW/BBWW/BBWW", kDraw, 0},
                    // One empty cell: the game goes on, even where nobody can play.
                    ResultCase{4, "BBBB/BBBB/BBBB/BBB.", kGameGoesOn, 15},
                    ResultCase{6, "....../....../..BW../..WB../....../......", kGameGoesOn, 0}));

TEST(GameResult, IgnoresDiscsLeftOutsideASmallerBoard) {
  GameState game;
  ResetBoard(game, 10);
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 10; ++y) {
      game.board[CellIndex(x, y)] = kBlack;
    }
  }
  std::string error;
  ASSERT_TRUE(ParseBoardRows("BBWW/BBWW/BBWW/BBWW", 4, game, error));
  EXPECT_EQ(GameResult(game), kDraw);
  EXPECT_EQ(DiscMargin(game), 0);
  EXPECT_EQ(game.At(9, 9), kBlack);
}

struct BadRowsCase {
  std::string rows;
  int n;
  std::string error;
};

class BadRows : public testing::TestWithParam<BadRowsCase> {};

TEST_P(BadRows, AreRefusedWithAReasonAndLeaveTheGame) {
  const BadRowsCase& c = GetParam();
  GameState game;
  ResetBoard(game, 6);
  const GameState before = game;
  std::string error;
  EXPECT_FALSE(ParseBoardRows(c.rows, c.n, game, error));
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(game.board, before.board);
  EXPECT_EQ(game.boardSize, 6);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadRows,
    testing::Values(BadRowsCase{"..../..../....", 4, "board has 3 rows, expected 4"},
                    BadRowsCase{"..../..../...../....", 4, "board row 2 has 5 cells, expected 4"},
                    BadRowsCase{"..../..x./..../....", 4,
                                "board row 1 has 'x' at column 2, expected B, W or ."}));

TEST(ResultText, NamesTheWinnerWithTheMarginOrTheDraw) {
  EXPECT_EQ(ResultText(kBlack, 4), "黑勝4");
  EXPECT_EQ(ResultText(kWhite, 12), "白勝12");
  EXPECT_EQ(ResultText(kDraw, 0), "平手");
  EXPECT_EQ(ResultText(kGameGoesOn, 3), "");
}

}  // namespace
}  // namespace rules
