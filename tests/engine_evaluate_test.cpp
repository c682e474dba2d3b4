#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/evaluate.h"
#include "engine_positions.h"
#include "rules/board.h"

namespace engine_test {
namespace {

using Rows = std::vector<std::vector<int>>;

// Marks entries that Evaluate must not write.
constexpr int kUntouched = 7777;

engine::CellScores UntouchedScores() {
  engine::CellScores scores;
  scores.fill(kUntouched);
  return scores;
}

struct WeightCase {
  int n;
  Rows weights;  // one row per y
};

class CellWeightTable : public testing::TestWithParam<WeightCase> {};

TEST_P(CellWeightTable, GivesCornersEdgesAndTheSecondLineTheirWeights) {
  const WeightCase& c = GetParam();
  for (int y = 0; y < c.n; ++y) {
    for (int x = 0; x < c.n; ++x) {
      EXPECT_EQ(engine::CellWeight(x, y, c.n), c.weights[y][x]) << "(" << x << "," << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CellWeightTable,
    testing::Values(WeightCase{6,
                               {{6, 4, 5, 5, 4, 6},
                                {4, 2, 2, 2, 2, 4},
                                {5, 2, 3, 3, 2, 5},
                                {5, 2, 3, 3, 2, 5},
                                {4, 2, 2, 2, 2, 4},
                                {6, 4, 5, 5, 4, 6}}},
                    // No interior cells and no edge cells of weight 5.
                    WeightCase{4, {{6, 4, 4, 6}, {4, 2, 2, 4}, {4, 2, 2, 4}, {6, 4, 4, 6}}}));

class EverySize : public testing::TestWithParam<int> {};

TEST_P(EverySize, WeightsAddUpToThreeNSquaredPlusFourN) {
  const int n = GetParam();
  int sum = 0;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      sum += engine::CellWeight(x, y, n);
    }
  }
  EXPECT_EQ(sum, 3 * n * n + 4 * n);
}

TEST_P(EverySize, StartPositionScoresZeroButOnFiveByFive) {
  // On 5 × 5 black's lower right starting disc sits on an interior cell of weight 3.
  const int n = GetParam();
  engine::CellScores scores{};
  EXPECT_EQ(engine::Evaluate(StartPosition(n), scores), n == 5 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EverySize,
                         testing::Range(rules::kMinBoardSize, rules::kMaxBoardSize + 1));

struct EvaluateCase {
  const char* name;
  int n;
  std::string rows;
  int score;
  Rows terms;
};

class EvaluateExample : public testing::TestWithParam<EvaluateCase> {};

TEST_P(EvaluateExample, ScoresAndWritesTheTermsOfTheBoardInPlayOnly) {
  const EvaluateCase& c = GetParam();
  const rules::GameState game = Position(c.rows, c.n);
  engine::CellScores scores = UntouchedScores();
  EXPECT_EQ(engine::Evaluate(game, scores), c.score);
  EXPECT_EQ(GridRows(scores, c.n), c.terms);
  for (int x = 0; x < rules::kMaxBoardSize; ++x) {
    for (int y = 0; y < rules::kMaxBoardSize; ++y) {
      if (!game.OnBoard(x, y)) {
        ASSERT_EQ(scores[rules::CellIndex(x, y)], kUntouched) << "(" << x << "," << y << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, EvaluateExample,
    testing::Values(EvaluateCase{"NotFull",
                                 6,
                                 "BWB.../.W..../..BWB./..WB../....../.....W",
                                 1,
                                 {{6, -4, 5, 0, 0, 0},
                                  {0, -2, 0, 0, 0, 0},
                                  {0, 0, 3, -3, 2, 0},
                                  {0, 0, -3, 3, 0, 0},
                                  {0, 0, 0, 0, 0, 0},
                                  {0, 0, 0, 0, 0, -6}}},
                    EvaluateCase{"FullBlackAhead",
                                 4,
                                 "BBBB/BBWW/BWWW/BWWB",
                                 42 - 22 + 1000,
                                 {{6, 4, 4, 6}, {4, 2, -2, -4}, {4, -2, -2, -4}, {6, -4, -4, 6}}},
                    EvaluateCase{
                        "FullWhiteAhead",
                        4,
                        "WWWW/WWWW/WWWB/BBBB",
                        24 - 40 - 1000,
                        {{-6, -4, -4, -6}, {-4, -2, -2, -4}, {-4, -2, -2, 4}, {6, 4, 4, 6}}},
                    EvaluateCase{"FullEven",
                                 4,
                                 "BBWW/BBWW/BBWW/BBWW",
                                 0,
                                 {{6, 4, -4, -6}, {4, 2, -2, -4}, {4, 2, -2, -4}, {6, 4, -4, -6}}},
                    EvaluateCase{"OneEmptyCellNoBonus",
                                 4,
                                 "BBBB/BBBB/BBBB/BBB.",
                                 58,
                                 {{6, 4, 4, 6}, {4, 2, 2, 4}, {4, 2, 2, 4}, {6, 4, 4, 0}}},
                    EvaluateCase{"Empty", 5, "...../...../...../...../.....", 0,
                                 Rows(5, std::vector<int>(5, 0))}),
    [](const testing::TestParamInfo<EvaluateCase>& info) { return info.param.name; });

TEST(Evaluate, LoneCornerOfTheLargestBoardScoresSix) {
  rules::GameState game = StartPosition(rules::kMaxBoardSize);
  const int last = rules::kMaxBoardSize - 1;
  for (int x = 0; x <= last; ++x) {
    for (int y = 0; y <= last; ++y) {
      game.board[rules::CellIndex(x, y)] = rules::kEmpty;
    }
  }
  game.board[rules::CellIndex(last, last)] = rules::kBlack;
  engine::CellScores scores = UntouchedScores();
  EXPECT_EQ(engine::Evaluate(game, scores), 6);
  for (int x = 0; x <= last; ++x) {
    for (int y = 0; y <= last; ++y) {
      EXPECT_EQ(scores[rules::CellIndex(x, y)], x == last && y == last ? 6 : 0);
    }
  }
}

struct PlayedCase {
  int n;
  int moves;
  unsigned seed;
};

// Mixed positions of several sizes; the 4 × 4 and 6 × 6 ones are played to the end.
const PlayedCase kPlayedPositions[] = {{4, 16, 1}, {5, 8, 2},  {6, 40, 3},
                                       {7, 14, 4}, {8, 30, 5}, {20, 60, 6}};

class ColourSwap : public testing::TestWithParam<PlayedCase> {};

TEST_P(ColourSwap, NegatesTheScoreAndEveryTerm) {
  const auto [n, moves, seed] = GetParam();
  const rules::GameState game = PlayedOutPosition(n, moves, seed);
  rules::GameState swapped = game;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      const char code = game.At(x, y);
      swapped.board[rules::CellIndex(x, y)] = code == rules::kEmpty ? code : rules::Opponent(code);
    }
  }
  engine::CellScores scores{};
  engine::CellScores swappedScores{};
  EXPECT_EQ(engine::Evaluate(swapped, swappedScores), -engine::Evaluate(game, scores));
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      EXPECT_EQ(swappedScores[rules::CellIndex(x, y)], -scores[rules::CellIndex(x, y)]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, ColourSwap, testing::ValuesIn(kPlayedPositions));

struct Transform {
  const char* name;
  std::pair<int, int> (*map)(int x, int y, int n);
};

std::pair<int, int> RotateQuarter(int x, int y, int n) { return {n - 1 - y, x}; }
std::pair<int, int> RotateHalf(int x, int y, int n) { return {n - 1 - x, n - 1 - y}; }
std::pair<int, int> MirrorColumns(int x, int y, int n) { return {n - 1 - x, y}; }
std::pair<int, int> MirrorRows(int x, int y, int n) { return {x, n - 1 - y}; }
std::pair<int, int> Transpose(int x, int y, int) { return {y, x}; }

const Transform kTransforms[] = {
    {"RotateQuarter", RotateQuarter}, {"RotateHalf", RotateHalf}, {"MirrorColumns", MirrorColumns},
    {"MirrorRows", MirrorRows},       {"Transpose", Transpose},
};

class Symmetry : public testing::TestWithParam<std::tuple<PlayedCase, Transform>> {};

TEST_P(Symmetry, KeepsTheScoreAndMovesEachTermWithItsCell) {
  const auto [played, transform] = GetParam();
  const int n = played.n;
  const rules::GameState game = PlayedOutPosition(n, played.moves, played.seed);
  rules::GameState moved = game;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      const auto [mx, my] = transform.map(x, y, n);
      moved.board[rules::CellIndex(mx, my)] = game.At(x, y);
    }
  }
  engine::CellScores scores{};
  engine::CellScores movedScores{};
  EXPECT_EQ(engine::Evaluate(moved, movedScores), engine::Evaluate(game, scores));
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      const auto [mx, my] = transform.map(x, y, n);
      EXPECT_EQ(movedScores[rules::CellIndex(mx, my)], scores[rules::CellIndex(x, y)]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, Symmetry,
                         testing::Combine(testing::ValuesIn(kPlayedPositions),
                                          testing::ValuesIn(kTransforms)),
                         [](const auto& info) {
                           const PlayedCase& played = std::get<0>(info.param);
                           return std::string(std::get<1>(info.param).name) + "N" +
                                  std::to_string(played.n);
                         });

}  // namespace
}  // namespace engine_test
