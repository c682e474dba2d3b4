// The comparisons of one search node: its best before any trial, when a trial becomes the
// best, and the bounds and the test of the cut-off search. The callers of a search and its
// hooks take values from black's point of view: black maximises, white minimises. Inside the
// search each node takes them from the point of view of its side to move, as negamax does,
// which then always seeks the highest and is cut off below its bound: negating a value turns
// white's comparisons into black's, strictness and all.
#pragma once

#include "engine/kernel_namespace.h"
#include "engine/search_hooks.h"
#include "rules/board.h"

namespace engine {

// The two bounds of a node of the cut-off search. Each trial's value is compared with
// cutBound; passBound is handed to every child as the child's cutBound.
struct CutOffBounds {
  int cutBound;
  int passBound;
};

// The bounds of a top-level cut-off search for side, from black's point of view, open in
// both directions so that neither the top level nor its children ever cut.
CutOffBounds TopLevelBounds(char side);

REVERSI_KERNEL_BEGIN

// Turns a value from black's point of view into side's, and back.
constexpr int SignOf(char side) { return side == rules::kBlack ? 1 : -1; }

// A node's best before any trial, from its side's point of view: every evaluated position
// beats it. It is black's, and white's negated.
inline constexpr int kInitialBest = kBlackInitialBest;
static_assert(kWhiteInitialBest == -kBlackInitialBest);

// Strict, so that among trials of equal value the first in scan order stays the best.
constexpr bool Improves(int value, int best) { return value > best; }

// Strict as well: a trial equal to the bound goes on.
constexpr bool CutsOff(int value, int cutBound) { return value < cutBound; }

REVERSI_KERNEL_END
}  // namespace engine
