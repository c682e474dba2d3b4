// The comparisons of one search node: its best before any trial, when a trial becomes the
// best, and the bounds and the test of the cut-off search. Values are from black's point of
// view: black maximises, white minimises.
#pragma once

#include "engine/search_hooks.h"
#include "rules/board.h"

namespace engine {

// The two bounds of a node of the cut-off search. Each trial's value is compared with
// cutBound; passBound is handed to every child as the child's cutBound.
struct CutOffBounds {
  int cutBound;
  int passBound;
};

// The bounds of a top-level cut-off search for side, open in both directions so that neither
// the top level nor its children ever cut.
CutOffBounds TopLevelBounds(char side);

constexpr int InitialBest(char side) {
  return side == rules::kBlack ? kBlackInitialBest : kWhiteInitialBest;
}

// Strict, so that among trials of equal value the first in scan order stays the best.
constexpr bool Improves(char side, int value, int best) {
  return side == rules::kBlack ? value > best : value < best;
}

// Strict as well: a trial equal to the bound goes on.
constexpr bool CutsOff(char side, int value, int cutBound) {
  return side == rules::kBlack ? value < cutBound : value > cutBound;
}

}  // namespace engine
