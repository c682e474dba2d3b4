// A search asked to hand back the rest of its top node: it ends after the trial under way and
// says after which cell, with the best, leaves and window of the trials before. Taken up from
// there by the rules of a node (NodeScan::After), with any bounds inside that window, the scan
// must find what the whole search finds with those bounds: the parallel search shares out the
// rest of a subtree so, and counts the leaves of both parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/evaluate.h"
#include "engine/kernel/node_scan.h"
#include "engine/kernels.h"
#include "engine_positions.h"
#include "rules/board.h"
#include "rules/board_text.h"

namespace engine_test {
namespace {

using engine::CutOffBounds;
using engine::QuietOutcome;
using engine::QuietSearch;
using engine::SearchKind;

// Asks for the hand-back at the pulse's callsBefore-th call, 0 for before the search begins.
struct HandBackRequest {
  std::atomic<bool> handBack{false};
  int callsBefore = 0;
  int calls = 0;

  static void Pulse(void* context) {
    HandBackRequest& request = *static_cast<HandBackRequest*>(context);
    if (++request.calls == request.callsBefore) {
      request.handBack = true;
    }
  }
  engine::SearchSignals Signals() {
    handBack = callsBefore == 0;
    return {.pulse = Pulse, .context = this, .handBack = &handBack};
  }
};

QuietOutcome Search(const rules::GameState& game, const QuietSearch& search,
                    const engine::SearchSignals& signals = {}) {
  return engine::SearchBy(engine::ChosenSearchKernel(), game, search, signals);
}

// What the top node's scan finds when taken up after the trials handed back, with bounds.
struct TakenUp {
  int best;
  int move;
  std::int64_t leaves;
};

TakenUp TakeUp(const rules::GameState& game, const QuietSearch& search, CutOffBounds bounds,
               const QuietOutcome& handedBack) {
  const std::vector<std::pair<int, int>> moves = LegalMoves(game, search.side);
  int scanned = 0;
  while (rules::CellIndex(moves[scanned].first, moves[scanned].second) !=
         handedBack.handedBackAfter) {
    ++scanned;
  }
  ++scanned;
  const bool cutOff = search.kind == SearchKind::kCutOff;
  engine::NodeScan scan = engine::NodeScan::After(search.side, cutOff, bounds, scanned,
                                                  handedBack.result, handedBack.window.top);
  std::int64_t leaves = handedBack.leaves;
  engine::CellScores terms;
  for (auto it = moves.begin() + scanned; it != moves.end(); ++it) {
    rules::GameState child = game;
    rules::PlaceDisc(child, search.side, it->first, it->second);
    int value = 0;
    bool competes = true;
    if (engine::ScoredAsLeaf(search.depth == 0, rules::GameResult(child) != rules::kGameGoesOn)) {
      value = engine::Evaluate(child, terms);
      ++leaves;
    } else {
      const QuietOutcome answer =
          Search(child, QuietSearch(search.kind, search.depth - 1, rules::Opponent(search.side),
                                    scan.ChildBounds()));
      value = answer.result.value;
      competes = answer.result.x != engine::kNoMove;
      leaves += answer.leaves;
    }
    if (scan.Record(rules::CellIndex(it->first, it->second), value, competes)) {
      break;
    }
  }
  return {scan.Best(), scan.Move(), leaves};
}

struct HandBackCase {
  int n;
  int moves;  // played from the start
  SearchKind kind;
  int depth;
};

class HandBack : public testing::TestWithParam<HandBackCase> {};

TEST_P(HandBack, TakenUpInsideItsWindowGivesTheWholeSearch) {
  const auto [n, moves, kind, depth] = GetParam();
  const rules::GameState game = PlayedOutPosition(n, moves, 5);
  int handedBack = 0;
  for (const char side : {rules::kBlack, rules::kWhite}) {
    for (const CutOffBounds handed : {CutOffBounds{-30, 40}, CutOffBounds{15, -10}}) {
      const QuietSearch search(kind, depth, side, handed);
      for (const int callsBefore : {0, 3, 40}) {
        SCOPED_TRACE(std::string("side ") + side + " hand-back at pulse " +
                     std::to_string(callsBefore) + " on " + rules::FormatBoardRows(game));
        HandBackRequest request{.callsBefore = callsBefore};
        const QuietOutcome part = Search(game, search, request.Signals());
        ASSERT_FALSE(part.stopped);
        if (part.handedBackAfter == engine::kNoMove) {
          continue;  // the search ended first, or its top node has no child to search
        }
        ++handedBack;
        // The bounds handed, and the widest that the part's window holds.
        std::vector<CutOffBounds> bounds = {handed};
        const int sign = engine::SignOf(side);
        const auto open = [](long bound) {
          return static_cast<int>(std::clamp<long>(bound, -engine::kOpenBound, engine::kOpenBound));
        };
        const CutOffBounds widest{sign * open(part.window.top.above + 1L),
                                  -sign * open(part.window.children.upTo)};
        if (engine::Holds(part.window, widest, side)) {
          bounds.push_back(widest);
        }
        for (const CutOffBounds taken : bounds) {
          const QuietOutcome whole = Search(game, QuietSearch(kind, depth, side, taken));
          const TakenUp rest = TakeUp(game, search, taken, part);
          EXPECT_EQ(rest.best, whole.result.value);
          EXPECT_EQ(rest.move, whole.result.x == engine::kNoMove
                                   ? engine::kNoMove
                                   : rules::CellIndex(whole.result.x, whole.result.y));
          EXPECT_EQ(rest.leaves, whole.leaves);
        }
      }
    }
  }
  EXPECT_GT(handedBack, 0) << "no search handed its top node back";
}

INSTANTIATE_TEST_SUITE_P(
    Positions, HandBack,
    testing::Values(HandBackCase{6, 6, SearchKind::kCutOff, 5},
                    HandBackCase{6, 6, SearchKind::kMinimax, 4},
                    HandBackCase{8, 10, SearchKind::kCutOff, 5},
                    HandBackCase{8, 52, SearchKind::kCutOff, 6},  // trials fill the board
                    HandBackCase{10, 20, SearchKind::kCutOff, 4},
                    HandBackCase{20, 30, SearchKind::kMinimax, 2},
                    HandBackCase{5, 8, SearchKind::kCutOff, 1}));  // its trials are leaves

// A search of depth 0 has no child to hand back before: it ends as it would.
TEST(HandBack, ASearchOfDepthZeroScansItsWholeNode) {
  const rules::GameState game = StartPosition(8);
  const QuietSearch search = QuietSearch::FromTheTop(SearchKind::kCutOff, 0, rules::kBlack);
  HandBackRequest request;
  const QuietOutcome asked = Search(game, search, request.Signals());
  const QuietOutcome whole = Search(game, search);
  EXPECT_EQ(asked.handedBackAfter, engine::kNoMove);
  EXPECT_EQ(asked.result.value, whole.result.value);
  EXPECT_EQ(asked.leaves, whole.leaves);
}

}  // namespace
}  // namespace engine_test
