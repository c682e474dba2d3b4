// The one way a search starts: the kind of search, the depth and the side to move in, the
// value and the move out. The choice between the two searches and the top-level bounds of
// the cut-off search are made here and nowhere else.
#pragma once

#include "engine/node_rules.h"
#include "engine/search_hooks.h"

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

// Searcher is the engine's BasicSearcher, or any searcher with the same two searches. The
// cut-off search opens with bounds under which neither the top level nor its children cut.
template <typename Searcher>
SearchResult RunSearch(Searcher& searcher, SearchKind kind, int depth, char side) {
  SearchResult result{0, kNoMove, kNoMove};
  if (kind == SearchKind::kMinimax) {
    result.value = searcher.SearchMinimax(depth, side, result.x, result.y);
  } else {
    const CutOffBounds bounds = TopLevelBounds(side);
    result.value = searcher.SearchAlphaBeta(depth, side, result.x, result.y, bounds.cutBound,
                                            bounds.passBound);
  }
  return result;
}

}  // namespace engine
