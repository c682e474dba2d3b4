// The loop of a top-level node's scan, written once: trials in order, each scored as a leaf or
// by its child with the child's bounds, recorded by the rules of a node (node_rules.h) with
// the cut test, the progress at each top-level cell and the top-level move scores. The
// one-thread search runs it for its top node (search_tree.h), also when it takes a parallel
// search over at a top-level cell, and so do the parallel walk of the top levels and its
// likely walk, each with what differs between them passed in as its steps. Values and bounds
// are from black's point of view in and out.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/kernel/kernel_build.h"
#include "engine/kernel/node_rules.h"
#include "engine/search_hooks.h"
#include "engine/search_request.h"
#include "rules/board.h"

namespace engine {
REVERSI_KERNEL_BEGIN

// The best so far of one node, its move and its cut tests, trial by trial.
class NodeScan {
 public:
  // bounds, the node's, are read by the cut-off search alone.
  constexpr NodeScan(char side, bool cutOff, CutOffBounds bounds)
      : sign_(SignOf(side)),
        cutOff_(cutOff),
        own_{sign_ * bounds.cutBound, sign_ * bounds.passBound} {}

  // The scan taken up after its first trials, whose best and its move were best and whose cut
  // tests went as they went with the bounds of window: the result of a search of the node that
  // handed back the rest of its scan there.
  static constexpr NodeScan After(char side, bool cutOff, CutOffBounds bounds, int trials,
                                  const SearchResult& best, const CutInterval& window) {
    NodeScan scan(side, cutOff, bounds);
    scan.trials_ = trials;
    scan.window_ = window;
    scan.best_ = scan.sign_ * best.value;
    scan.move_ = best.x == kNoMove ? kNoMove : rules::CellIndex(best.x, best.y);
    return scan;
  }

  // The bounds of the next trial's child; none in the full-width search.
  constexpr CutOffBounds ChildBounds() const {
    if (!cutOff_) {
      return {};
    }
    const CutOffBounds child = engine::ChildBounds(own_, best_);
    return {-sign_ * child.cutBound, -sign_ * child.passBound};
  }

  // The trial of the cell at storage index move scored value; competes as for Takes. Returns
  // whether the scan ends with it.
  constexpr bool Record(int move, int value, bool competes) {
    ++trials_;
    if (Takes(competes, sign_ * value, best_)) {
      best_ = sign_ * value;
      move_ = move;
    }
    if (!cutOff_) {
      return false;
    }
    const bool cut = CutsOff(sign_ * value, own_.cutBound);
    NarrowTo(window_, sign_ * value, cut);
    return cut;
  }

  constexpr int Best() const { return sign_ * best_; }
  // The storage index of the best move's cell, or kNoMove.
  constexpr int Move() const { return move_; }
  // The best with its move's x and y, kNoMove in both when none was chosen.
  constexpr SearchResult Result() const {
    if (move_ == kNoMove) {
      return {Best(), kNoMove, kNoMove};
    }
    return {Best(), move_ / rules::kMaxBoardSize, move_ % rules::kMaxBoardSize};
  }
  // Whether the node chose a move: its answer competes in its parent (Takes).
  constexpr TrialValue Answer() const { return {Best(), move_ != kNoMove}; }
  // The trials recorded.
  constexpr int Trials() const { return trials_; }
  // The cutBounds, from the node's side's point of view, with which the cut tests of the trials
  // recorded went as they went: as the window of a search of the node holds them.
  constexpr const CutInterval& Window() const { return window_; }

 private:
  int sign_;
  bool cutOff_;
  CutOffBounds own_;  // from the node's side's point of view
  int best_ = kInitialBest;
  int move_ = kNoMove;
  int trials_ = 0;
  CutInterval window_ = CutInterval::Every();
};

// Where a top-level node's scan stands at a cell: what a search that takes it up from there
// needs, as the one-thread search takes a parallel search over.
struct TopNodeState {
  int scanned;  // the cells of the scan behind it, x outer and y inner
  NodeScan scan;
  MoveScores moveScores;
  std::int64_t leaves;  // scored so far
  // The window of the children's cut tests so far (SearchWindow::children); the top node's own
  // is the scan's.
  CutInterval childrenWindow;
};

// What only the top-level node reports as its scan goes: its progress, cell by cell of the
// board's size × size, legal or not, from the cell after the reached first; and the value of
// each trial in scores.
struct TopReport {
  int size;
  int reached;
  MoveScores& scores;
};

// How a scan ended: all its trials taken, cut off, handed back after a trial, or ended early
// (stopped, taken over, or a trial without a value that it could not pass over).
enum class ScanEnd { kScanned, kCut, kHandedBack, kEndedEarly };

// The order of the cell at storage index in the scan of a size × size board, from 1.
constexpr int ScanOrder(int index, int size) {
  return index / rules::kMaxBoardSize * size + index % rules::kMaxBoardSize + 1;
}

// Tells steps of every cell up to the one of order end that the scan has not reached yet;
// false when it ends the scan there.
template <typename Steps>
REVERSI_INLINE bool ReachCells(TopReport& top, Steps& steps, int end) {
  for (; top.reached < end; ++top.reached) {
    if (!steps.ReachCell(top.reached + 1)) {
      return false;
    }
  }
  return true;
}

// The scan of a node from where scan stands, with top for the top-level node (else null).
// Steps says what differs between the searches:
//   bool Next(Trial&): the next legal trial in scan order; false when none is left.
//   int CellOf(const Trial&): its move's storage index.
//   bool ReachCell(int order): the top node's scan comes to the cell of this order; false
//     ends the scan (stopped, or taken over there).
//   std::optional<TrialValue> Score(const Trial&, const NodeScan&): the trial's value, with
//     the bounds that scan hands its child; none when stopped or not at hand.
//   bool PassOver(): after a trial without a value, whether the scan goes on as if it neither
//     improved the best nor cut, or ends.
//   bool Recorded(const Trial&, const NodeScan&, bool cut): after each trial recorded; false
//     ends the scan (stopped).
//   bool HandsBack(const Trial&): whether the scan ends after this trial, for another to go on.
template <typename Steps>
REVERSI_INLINE ScanEnd ScanNode(NodeScan& scan, Steps& steps, TopReport* top) {
  typename Steps::Trial trial;
  while (steps.Next(trial)) {
    const int cell = steps.CellOf(trial);
    if (top != nullptr && !ReachCells(*top, steps, ScanOrder(cell, top->size))) {
      return ScanEnd::kEndedEarly;
    }
    const std::optional<TrialValue> answer = steps.Score(trial, scan);
    if (!answer) {
      if (steps.PassOver()) {
        continue;
      }
      return ScanEnd::kEndedEarly;
    }
    if (top != nullptr) {
      top->scores[cell] = answer->value;
    }
    const bool cut = scan.Record(cell, answer->value, answer->competes);
    if (!steps.Recorded(trial, scan, cut)) {
      return ScanEnd::kEndedEarly;
    }
    if (cut) {
      return ScanEnd::kCut;
    }
    if (steps.HandsBack(trial)) {
      return ScanEnd::kHandedBack;
    }
  }
  if (top != nullptr && !ReachCells(*top, steps, top->size * top->size)) {
    return ScanEnd::kEndedEarly;
  }
  return ScanEnd::kScanned;
}

REVERSI_KERNEL_END
}  // namespace engine
