// The bit-parallel boards of the searches against the rules and the evaluation: on played
// positions of every size each board holds, for both colours, every legal move turns what
// PlaceDisc turns, and the gain of a move is what it changes in the evaluation.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/evaluate.h"
#include "engine/kernel/bit_board.h"
#include "engine/kernel/search_board.h"
#include "engine/kernel/wide_board.h"
#include "engine_positions.h"
#include "rules/board.h"

namespace engine_test {
namespace {

using Cells = std::set<std::pair<int, int>>;

// The evaluation without its end term, as the boards keep it.
int WeightedDiscs(const rules::GameState& game) {
  int score = 0;
  for (int x = 0; x < game.boardSize; ++x) {
    for (int y = 0; y < game.boardSize; ++y) {
      const int sign = game.At(x, y) == rules::kBlack ? 1 : game.At(x, y) == rules::kWhite ? -1 : 0;
      score += sign * engine::CellWeight(x, y, game.boardSize);
    }
  }
  return score;
}

Cells TurnedBy(const rules::GameState& before, const rules::GameState& after, int x, int y) {
  Cells turned;
  for (int cx = 0; cx < before.boardSize; ++cx) {
    for (int cy = 0; cy < before.boardSize; ++cy) {
      if ((cx != x || cy != y) && before.At(cx, cy) != after.At(cx, cy)) {
        turned.emplace(cx, cy);
      }
    }
  }
  return turned;
}

template <typename Board>
void ExpectBoardFollowsTheRules(const rules::GameState& game) {
  const Board board(game);
  for (const char side : {rules::kBlack, rules::kWhite}) {
    SCOPED_TRACE(std::string("side ") + side);
    const engine::Colour colour = engine::ColourOf(side);
    const int sign = side == rules::kBlack ? 1 : -1;
    const typename Board::Position position = board.PositionOf(colour);
    EXPECT_EQ(Board::Discs(position), rules::DiscCount(game));
    EXPECT_EQ(sign * board.OwnScore(position), WeightedDiscs(game));
    Cells legal;
    for (const auto& move : LegalMoves(game, side)) {
      legal.insert(move);
    }
    Cells found;
    typename Board::Cells candidates = board.Candidates(position);
    typename Board::Cell cell;
    while (candidates.Next(cell)) {
      const typename Board::Flips flips = board.FlipsOf(position, cell);
      if (flips.None()) {
        EXPECT_FALSE(legal.contains({cell.x, cell.y})) << "(" << cell.x << "," << cell.y << ")";
        continue;
      }
      found.emplace(cell.x, cell.y);
      rules::GameState after = game;
      rules::PlaceDisc(after, side, cell.x, cell.y);
      Cells turned;
      board.ForEachFlipped(cell, flips, [&](int x, int y) { turned.emplace(x, y); });
      EXPECT_EQ(turned, TurnedBy(game, after, cell.x, cell.y));
      EXPECT_EQ(sign * board.Gain(cell, flips), WeightedDiscs(after) - WeightedDiscs(game));

      const typename Board::Position played = Board::After(position, cell, flips);
      const Board afterBoard(after);
      EXPECT_TRUE(played == afterBoard.PositionOf(engine::Other(colour)));
      EXPECT_EQ(-sign * board.OwnScore(played), WeightedDiscs(after));
      EXPECT_EQ(Board::Discs(played), Board::Discs(position) + 1);
      EXPECT_EQ(Board::Lead(played),
                -Board::Lead(position) - 2 * static_cast<int>(turned.size()) - 1);
    }
    EXPECT_EQ(found, legal);
  }
}

// Positions from the start to the end of games of every size the board takes.
template <typename Board>
void ExpectBoardFollowsTheRulesOnPlayedPositions() {
  for (int n = rules::kMinBoardSize; n <= Board::kMaxSize; ++n) {
    for (int moves = 0; moves <= n * n; moves += n / 2 + 1) {
      SCOPED_TRACE(std::to_string(n) + "x" + std::to_string(n) + " after " + std::to_string(moves) +
                   " moves");
      ExpectBoardFollowsTheRules<Board>(PlayedOutPosition(n, moves, 100 * n + moves));
      if (testing::Test::HasFailure()) {
        return;
      }
    }
  }
}

TEST(SmallBoard, FollowsTheRules) {
  ExpectBoardFollowsTheRulesOnPlayedPositions<engine::SmallBoard>();
}

TEST(MidBoard, FollowsTheRules) { ExpectBoardFollowsTheRulesOnPlayedPositions<engine::MidBoard>(); }

TEST(WideBoard, FollowsTheRules) {
  ExpectBoardFollowsTheRulesOnPlayedPositions<engine::WideBoard>();
}

}  // namespace
}  // namespace engine_test
