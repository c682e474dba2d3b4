// What a running search shares with its caller and its hooks: the count of leaves scored,
// the cell scores of the leaf being scored, the search's stop, and the move scores of the
// top-level node.
#pragma once

#include <atomic>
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
  SearchControl() = default;
  SearchControl(const SearchControl&) = delete;
  SearchControl& operator=(const SearchControl&) = delete;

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

  // The search's stop, called from a hook or any thread, for instance when the window is
  // closing: every node of the running search returns at once, with the board restored and no
  // further hook called. The value it returns then means nothing; the flag stays set until
  // ClearStop. It is the caller's one stop (SearchSignals::stop) when the caller gave one, else
  // the searcher's own.
  void RequestStop() { stop_->store(true, std::memory_order_relaxed); }
  bool StopRequested() const { return stop_->load(std::memory_order_relaxed); }
  void ClearStop() { stop_->store(false, std::memory_order_relaxed); }

  // The signals from outside the search (kernels.h), until the next call.
  void SignalWith(const SearchSignals& callerSignals) {
    signals_ = callerSignals;
    stop_ = callerSignals.stop != nullptr ? callerSignals.stop : &ownStop_;
  }

  // The outcome of the last search, whose value and move were result.
  QuietOutcome OutcomeOf(const SearchResult& result) const {
    return {result, positionsSearched_, topMoveScores_, window_, StopRequested(), handedBackAfter_};
  }

 private:
  template <typename Hooks, typename Board, bool kCutOff>
  friend class SearchTree;

  // A search given up (SearchSignals::giveUp) stops itself: from then on it polls its own
  // stop, set, in place of the caller's, which the other threads of the search go on polling.
  void GiveUp() {
    ownStop_.store(true, std::memory_order_relaxed);
    stop_ = &ownStop_;
  }

  std::int64_t positionsSearched_ = 0;
  CellScores cellScores_{};
  MoveScores topMoveScores_{};
  SearchWindow window_;
  int handedBackAfter_ = kNoMove;
  SearchSignals signals_;
  std::atomic<bool> ownStop_ = false;
  std::atomic<bool>* stop_ = &ownStop_;
};

REVERSI_KERNEL_END
}  // namespace engine
