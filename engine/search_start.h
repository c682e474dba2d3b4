// The one way a search starts: the kind of search, the depth and the side to move in, the
// value and the move out. The choice between the two searches and the top-level bounds of
// the cut-off search are made here and nowhere else.
#pragma once

#include <atomic>

#include "engine/kernels.h"
#include "engine/node_rules.h"
#include "engine/parallel_search.h"
#include "engine/search_hooks.h"
#include "engine/search_request.h"
#include "rules/board.h"

namespace engine {

// The engine's BasicSearcher, or any searcher with the same two searches.
template <typename Searcher>
concept TwoSearches = requires(Searcher& searcher, int& move) {
  searcher.SearchMinimax(0, rules::kBlack, move, move);
};

// The cut-off search opens with bounds under which neither the top level nor its children cut.
template <TwoSearches Searcher>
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

// The search of game with hooks that show nothing, the QuietHooks of the tools, by kernel;
// stop as for a QuietSearchEntry.
QuietOutcome RunSearch(const SearchKernel& kernel, const rules::GameState& game, SearchKind kind,
                       int depth, char side, const std::atomic<bool>* stop = nullptr);

// The same on the threads of searcher; the watcher, if any, sees it run.
QuietOutcome RunSearch(ParallelSearcher& searcher, const rules::GameState& game, SearchKind kind,
                       int depth, char side, SearchWatcher* watcher = nullptr);

// The same by the process's kernel (ChosenSearchKernel).
QuietOutcome RunSearch(const rules::GameState& game, SearchKind kind, int depth, char side,
                       const std::atomic<bool>* stop = nullptr);

}  // namespace engine
