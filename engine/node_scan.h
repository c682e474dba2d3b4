// One node's scan, trial by trial, by the rules of a node (kernel/node_rules.h), for the
// searches that take the top levels node by node outside the kernels: the parallel walk, its
// likely walk, and the takeover of the top node by the hooks. Values and bounds are from
// black's point of view in and out.
#pragma once

#include "engine/kernel/node_rules.h"
#include "engine/search_hooks.h"
#include "engine/search_request.h"
#include "rules/board.h"

namespace engine {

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

}  // namespace engine
