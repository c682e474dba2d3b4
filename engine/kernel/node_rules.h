// The rules of one search node, written once: its best before any trial, how a trial is
// scored (a leaf or a child one level deeper), the bounds it hands a child, which trial may
// become its best, and the cut test. The one-thread search (search_tree.h) follows them, and
// so, through the top node's scan (node_scan.h), do the parallel walk of the top levels and
// its likely walk.
//
// The callers of a search and its hooks take values from black's point of view: black
// maximises, white minimises. Inside the search each node takes them from the point of view
// of its side to move, as negamax does, which then always seeks the highest and is cut off
// below its bound: negating a value turns white's comparisons into black's, strictness and all.
#pragma once

#include <algorithm>
#include <limits>

#include "engine/kernel/kernel_build.h"
#include "engine/search_hooks.h"
#include "engine/search_request.h"

namespace engine {
REVERSI_KERNEL_BEGIN

// A node's best before any trial, from its side's point of view: every evaluated position
// beats it. It is black's, and white's negated.
inline constexpr int kInitialBest = kBlackInitialBest;
static_assert(kWhiteInitialBest == -kBlackInitialBest);

// A trial is a leaf in a node of depth 0, and when its move fills the board even with depth
// left; otherwise the other side answers it one level deeper.
constexpr bool ScoredAsLeaf(bool depthZero, bool fillsBoard) { return depthZero || fillsBoard; }

// Whether a move on a position of discs fills a board of cells: it puts the last disc.
constexpr bool FillsBoard(int discs, int cells) { return discs + 1 == cells; }

// What a trial hands its node: its value, and whether it competes for the best (Takes).
struct TrialValue {
  int value = 0;
  bool competes = false;
};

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

// Narrows interval to the cut bounds with which the cut test of value goes as it went.
constexpr void NarrowTo(CutInterval& interval, int value, bool cut) {
  if (cut) {
    interval.above = std::max(interval.above, value);
  } else {
    interval.upTo = std::min(interval.upTo, value);
  }
}

REVERSI_KERNEL_END
}  // namespace engine
