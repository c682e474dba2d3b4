// The rules of one search node, written once: its best before any trial, how a trial is
// scored (a leaf or a child one level deeper), the bounds it hands a child, which trial may
// become its best, and the cut test. The one-thread search (search_tree.h), the parallel
// walk of the top levels (parallel_search.cpp) and the takeover of the top node by the hooks
// (top_handover.h) all follow them.
//
// The callers of a search and its hooks take values from black's point of view: black
// maximises, white minimises. Inside the search each node takes them from the point of view
// of its side to move, as negamax does, which then always seeks the highest and is cut off
// below its bound: negating a value turns white's comparisons into black's, strictness and all.
#pragma once

#include <algorithm>
#include <limits>

#include "engine/kernel/kernel_namespace.h"
#include "engine/search_hooks.h"
#include "engine/search_request.h"
#include "rules/board.h"

namespace engine {

// The two bounds of a node of the cut-off search. Each trial's value is compared with
// cutBound; passBound is handed to every child as the child's cutBound.
struct CutOffBounds {
  int cutBound;
  int passBound;

  friend constexpr bool operator==(const CutOffBounds&, const CutOffBounds&) = default;
};

// The cut bounds with which a node's cut tests all go as they went: above every trial value
// that cut, and at most every one that did not, from the point of view of the node's side.
// Made as it stands for no bound at all, so that an interval nobody worked out is never taken
// for one that holds; a search opens it with Every and narrows it test by test.
struct CutInterval {
  int above = std::numeric_limits<int>::max();
  int upTo = std::numeric_limits<int>::min();

  static constexpr CutInterval Every() {
    return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  }
  constexpr bool Holds(int cutBound) const { return above < cutBound && cutBound <= upTo; }
  // The bounds that both hold.
  constexpr CutInterval Within(const CutInterval& other) const {
    return {std::max(above, other.above), std::min(upTo, other.upTo)};
  }

  friend constexpr bool operator==(const CutInterval&, const CutInterval&) = default;
};

// The bounds with which a cut-off search takes the course it took, and so finds the same answer
// and leaves (a window of validity, as a fail-soft search has). Only two levels read the bounds
// that the search is handed: its top node's cut tests read its cutBound, and those of the top
// node's children read its passBound, as their cutBound, negated. Below them every bound comes
// from the bests of nodes inside the search (ChildBounds). Made as it stands for no bounds;
// Open is the window of a search that has yet to test a bound, and of the full-width search.
struct SearchWindow {
  CutInterval top;
  CutInterval children;

  static constexpr SearchWindow Open() { return {CutInterval::Every(), CutInterval::Every()}; }

  friend constexpr bool operator==(const SearchWindow&, const SearchWindow&) = default;
};

REVERSI_KERNEL_BEGIN

// Turns a value from black's point of view into side's, and back.
constexpr int SignOf(char side) { return side == rules::kBlack ? 1 : -1; }

// A node's best before any trial, from its side's point of view: every evaluated position
// beats it. It is black's, and white's negated.
inline constexpr int kInitialBest = kBlackInitialBest;
static_assert(kWhiteInitialBest == -kBlackInitialBest);

// A trial is a leaf in a node of depth 0, and when its move fills the board even with depth
// left; otherwise the other side answers it one level deeper.
constexpr bool ScoredAsLeaf(bool depthZero, bool fillsBoard) { return depthZero || fillsBoard; }

// The bounds of a trial's child, from the child's point of view: the node's passBound becomes
// the child's cutBound, and the node's best so far its passBound. So a node compares its
// trials with the best of the node two levels up, which is not textbook alpha-beta.
constexpr CutOffBounds ChildBounds(const CutOffBounds& own, int best) {
  return {-own.passBound, -best};
}

// Strict, so that among trials of equal value the first in scan order stays the best.
constexpr bool Improves(int value, int best) { return value > best; }

// A trial competes for the best when it is a leaf or its child chose a move: a child that
// chose no move is recorded but never taken, since the search lets no side pass. Without a
// jump, as the search's inner loops take it.
constexpr bool Takes(bool competes, int value, int best) {
  return competes & Improves(value, best);
}

// Strict as well: a trial equal to the bound goes on. The trial's own value is tested, whether
// or not it competed for the best.
constexpr bool CutsOff(int value, int cutBound) { return value < cutBound; }

// Whether a search of side to move at the top, with window, takes the same course with bounds,
// from black's point of view.
constexpr bool Holds(const SearchWindow& window, CutOffBounds bounds, char side) {
  const int sign = SignOf(side);
  return window.top.Holds(sign * bounds.cutBound) &&
         window.children.Holds(-sign * bounds.passBound);
}

// Narrows interval to the cut bounds with which the cut test of value goes as it went.
constexpr void NarrowTo(CutInterval& interval, int value, bool cut) {
  if (cut) {
    interval.above = std::max(interval.above, value);
  } else {
    interval.upTo = std::min(interval.upTo, value);
  }
}

// One node's scan, trial by trial, by the rules above, for the parallel walk and the takeover:
// values and bounds from black's point of view in and out.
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

REVERSI_KERNEL_END
}  // namespace engine
