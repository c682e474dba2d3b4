// What a running search shares with its caller and its hooks: the count of leaves scored,
// the cell scores of the leaf being scored, the request to stop, and the move scores of the
// top-level node.
#pragma once

#include <cstdint>

#include "engine/evaluate.h"
#include "engine/kernel/kernel_build.h"
#include "engine/kernel/node_rules.h"
#include "engine/kernels.h"
#include "engine/search_hooks.h"

namespace engine {
REVERSI_KERNEL_BEGIN

template <typename Hooks, typename Board, bool kCutOff>
class SearchTree;

class SearchControl {
 public:
  // The number of leaves scored; the computer turn sets it to 0 before a search.
  std::int64_t PositionsSearched() const { return positionsSearched_; }
  void SetPositionsSearched(std::int64_t count) { positionsSearched_ = count; }

  // The per-cell terms of the leaf scored last, for hooks that read the game: they hold the
  // terms of the trial position whenever LeafScored runs.
  const CellScores& LastCellScores() const { return cellScores_; }

  // The value of every move of the last search's top-level node, as it returned; kUnscored
  // where it tried none.
  const MoveScores& TopMoveScores() const { return topMoveScores_; }

  // The bounds with which the last cut-off search would have taken the same course.
  const SearchWindow& Window() const { return window_; }

  // The storage index of the top node's cell after which the search handed back the rest of
  // its scan, or kNoMove.
  int HandedBackAfter() const { return handedBackAfter_; }

  // Called from a hook, for instance when the window is closing: every node of the running
  // search returns at once, with the board restored and no further hook called. The value it
  // returns then means nothing; the flag stays set until ClearStop.
  void RequestStop() { stopRequested_ = true; }
  bool StopRequested() const { return stopRequested_; }
  void ClearStop() { stopRequested_ = false; }

  // The signals from outside the search (kernels.h): a stop signal, once set, stops it
  // as RequestStop does.
  void SignalWith(const SearchSignals& callerSignals) { signals_ = callerSignals; }

  // The outcome of the last search, whose value and move were result.
  QuietOutcome OutcomeOf(const SearchResult& result) const {
    return {result, positionsSearched_, topMoveScores_, window_, stopRequested_, handedBackAfter_};
  }

 private:
  template <typename Hooks, typename Board, bool kCutOff>
  friend class SearchTree;

  std::int64_t positionsSearched_ = 0;
  CellScores cellScores_{};
  MoveScores topMoveScores_{};
  SearchWindow window_;
  int handedBackAfter_ = kNoMove;
  bool stopRequested_ = false;
  SearchSignals signals_;
};

REVERSI_KERNEL_END
}  // namespace engine
