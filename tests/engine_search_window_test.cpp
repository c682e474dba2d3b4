// The window of a cut-off search: it holds the bounds the search was handed, and handed any
// bounds inside it, the search takes the course it took, so it finds the same value, move,
// leaves and top-level move scores. The parallel search takes an answer searched with guessed
// bounds whenever the walk's bounds lie inside its window, so a window wider than the truth
// would give a wrong answer there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/kernels.h"
#include "engine/search_request.h"
#include "engine_positions.h"
#include "rules/board.h"
#include "rules/board_text.h"

namespace engine_test {
namespace {

using engine::CutOffBounds;
using engine::QuietOutcome;
using engine::QuietSearch;

QuietOutcome SearchWith(const rules::GameState& game, int depth, char side, CutOffBounds bounds) {
  return engine::SearchBy(engine::ChosenSearchKernel(), game,
                          QuietSearch(engine::SearchKind::kCutOff, depth, side, bounds), {});
}

// Bounds to try, from black's point of view: a spread of values, and the edges of the window
// in either direction, which are where a window one too wide would show.
std::vector<int> BoundsToTry(const engine::SearchWindow& window) {
  std::vector<int> bounds = {-engine::kOpenBound, -2000, -300, -40, 0, 25, 350, 2000,
                             engine::kOpenBound};
  for (const engine::CutInterval& interval : {window.top, window.children}) {
    for (const long edge :
         {static_cast<long>(interval.above) + 1, static_cast<long>(interval.upTo)}) {
      const int inRange =
          static_cast<int>(std::clamp<long>(edge, -engine::kOpenBound, engine::kOpenBound));
      bounds.push_back(inRange);
      bounds.push_back(-inRange);
    }
  }
  return bounds;
}

struct WindowCase {
  int n;
  int depth;
};

class SearchWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(SearchWindow, AnyBoundsInsideItGiveTheSameAnswer) {
  const auto [n, depth] = GetParam();
  int triedOthers = 0;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const rules::GameState game = PlayedOutPosition(n, 2 + static_cast<int>(seed) * n, seed);
    for (const char side : {rules::kBlack, rules::kWhite}) {
      for (const CutOffBounds handed : {CutOffBounds{-30, 40}, CutOffBounds{15, -10}}) {
        const QuietOutcome first = SearchWith(game, depth, side, handed);
        // Else the parallel search would search it again and again.
        ASSERT_TRUE(engine::Holds(first.window, handed, side)) << "the bounds it was handed";
        const std::vector<int> tries = BoundsToTry(first.window);
        for (const int cutBound : tries) {
          for (const int passBound : tries) {
            const CutOffBounds other{cutBound, passBound};
            if (!engine::Holds(first.window, other, side)) {
              continue;
            }
            SCOPED_TRACE("bounds " + std::to_string(cutBound) + ", " + std::to_string(passBound) +
                         " for " + side + " on " + rules::FormatBoardRows(game));
            const QuietOutcome again = SearchWith(game, depth, side, other);
            EXPECT_EQ(again.result.value, first.result.value);
            EXPECT_EQ(std::pair(again.result.x, again.result.y),
                      std::pair(first.result.x, first.result.y));
            EXPECT_EQ(again.leaves, first.leaves);
            EXPECT_EQ(again.topMoveScores, first.topMoveScores);
            if (testing::Test::HasFailure()) {
              return;
            }
            ++triedOthers;
          }
        }
      }
    }
  }
  EXPECT_GT(triedOthers, 0) << "no bounds but those handed fell inside a window";
}

// An outcome that no search filled in stands with no bounds, so that it is never taken for
// an answer; the full-width search reads no bounds, so its window holds every one.
TEST(SearchWindowOfAnOutcome, HoldsNothingUntilASearchSaysSo) {
  const engine::QuietOutcome unsearched;
  const CutOffBounds open = QuietSearch::FromTheTop(engine::SearchKind::kCutOff, 0, 'B').bounds;
  for (const CutOffBounds bounds : {open, CutOffBounds{0, 0}, CutOffBounds{-30, 40}}) {
    for (const char side : {rules::kBlack, rules::kWhite}) {
      EXPECT_FALSE(engine::Holds(unsearched.window, bounds, side));
      const QuietOutcome minimax =
          engine::SearchBy(engine::ChosenSearchKernel(), StartPosition(6),
                           QuietSearch(engine::SearchKind::kMinimax, 2, side, bounds), {});
      EXPECT_TRUE(engine::Holds(minimax.window, bounds, side));
    }
  }
}

// Depth 0 and 1: the top node and its children alone read the bounds, and are leaves.
INSTANTIATE_TEST_SUITE_P(Sizes, SearchWindow,
                         testing::Values(WindowCase{4, 0}, WindowCase{6, 1}, WindowCase{6, 4},
                                         WindowCase{8, 2}, WindowCase{8, 5}, WindowCase{11, 3},
                                         WindowCase{20, 2}));

}  // namespace
}  // namespace engine_test
