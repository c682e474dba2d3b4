// What a caller asks of a search and what it gets back: the kind of search, the depths that
// the window and the tools offer, the bounds of the cut-off search and the window of bounds
// an answer stands with, and the value with its move. Values are from black's point of view.
#pragma once

#include <algorithm>
#include <limits>

#include "rules/board.h"

namespace engine {

enum class SearchKind { kMinimax, kCutOff };

// The depths the window and the tools offer, and the one they start with.
inline constexpr int kMaxDepth = 20;
inline constexpr int kDefaultDepth = 6;

// A search's value from black's point of view, and its move: kNoMove in both coordinates
// when it chose none.
struct SearchResult {
  int value;
  int x;
  int y;
};

// Turns a value from black's point of view into side's, and back.
constexpr int SignOf(char side) { return side == rules::kBlack ? 1 : -1; }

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

// Whether a search of side to move at the top, with window, takes the same course with bounds,
// from black's point of view.
constexpr bool Holds(const SearchWindow& window, CutOffBounds bounds, char side) {
  const int sign = SignOf(side);
  return window.top.Holds(sign * bounds.cutBound) &&
         window.children.Holds(-sign * bounds.passBound);
}

}  // namespace engine
