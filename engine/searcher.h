// The one-thread search with hooks, on the caller's thread and on the game's own board, for
// hooks that show the search (the window with a display on, its takeover of a parallel search
// at the top node, the tests' checking hooks). Built once, for every x86-64 processor: its
// hooks call into the window, which no kernel may hold (kernel/kernel_build.h). Values are from
// black's point of view: black maximises, white minimises.
#pragma once

#include <atomic>
#include <span>
#include <vector>

#include "engine/kernel/node_scan.h"
#include "engine/kernel/search_control.h"
#include "engine/kernel/search_tree.h"
#include "engine/kernels.h"
#include "engine/search_hooks.h"
#include "engine/search_request.h"
#include "rules/board.h"

namespace engine {

// Runs searches on game, calling hooks from every node. Both searches scan all n × n cells of
// every node, x outer and y inner, try each legal move of the side to move on the board and
// take it back, and leave the board exactly as they found it. The cells in play hold ' ', 'B'
// or 'W', and the hooks change neither the board nor its size.
//
// Hooks is SearchHooks, whose calls are chosen as the search runs, or a hooks class of its
// own whose calls the compiler can see through: a final class, which may promise what its
// calls leave alone (see HookTraits).
template <typename Hooks>
class BasicSearcher : public SearchControl {
 public:
  BasicSearcher(rules::GameState& game, Hooks& hooks) : game_(game), hooks_(hooks) {}

  // Full-width search of depth plies below side's own move (below 0 counts as 0). Returns the
  // best value and its move in x, y; with no move chosen, the initial best and kNoMove. Side
  // is 'B' or 'W'.
  int SearchMinimax(int depth, char side, int& x, int& y) {
    return Unpacked(Run({SearchKind::kMinimax, depth, side, {}}), x, y);
  }

  // As SearchMinimax, but a node stops scanning once a trial's value passes its cutBound:
  // below it for black, above it for white. A child's cutBound is its parent's passBound, and
  // its passBound is its parent's best when the child is called, so a node compares its
  // trials with the best of the node two levels up. That is not textbook alpha-beta, and the
  // values and moves found can differ from SearchMinimax's.
  int SearchAlphaBeta(int depth, char side, int& x, int& y, CutOffBounds bounds) {
    return Unpacked(Run({SearchKind::kCutOff, depth, side, bounds}), x, y);
  }

  // Takes a parallel search of the game's position over at its top-level node where its walk
  // left it (SearchWatcher::TakeOver) and ends it here, stopped by the parallel search's stop:
  // from there every hook is called as this search calls it, and the outcome is the one-thread
  // search's.
  QuietOutcome TakeOver(const QuietSearch& search, const TopNodeState& top,
                        std::atomic<bool>& stop) {
    SignalWith({.stop = &stop});
    const QuietOutcome outcome = OutcomeOf(Run(search, &top));
    SignalWith({});
    return outcome;
  }

 private:
  // One search of the top node, from its start or from where another search left it.
  SearchResult Run(const QuietSearch& search, const TopNodeState* from = nullptr) {
    return SearchOnTree(game_, hooks_, *this, Levels(LevelsFor(game_, search.depth)), search, from);
  }

  static int Unpacked(const SearchResult& result, int& x, int& y) {
    x = result.x;
    y = result.y;
    return result.value;
  }

  // The move score grids of the first count levels, kept from search to search.
  std::span<MoveScores> Levels(int count) {
    if (static_cast<int>(levels_.size()) < count) {
      MoveScores unscored;
      unscored.fill(kUnscored);
      levels_.resize(count, unscored);
    }
    return std::span<MoveScores>(levels_).first(count);
  }

  rules::GameState& game_;
  Hooks& hooks_;
  std::vector<MoveScores> levels_;
};

// The searcher for hooks chosen as the program runs.
using Searcher = BasicSearcher<SearchHooks>;

}  // namespace engine
