// The one way a search starts: the kind of search, the depth and the side to move in, the
// value and the move out. The top-level bounds of the cut-off search come from
// QuietSearch::FromTheTop, called here and nowhere else.
#pragma once

#include <atomic>

#include "engine/kernels.h"
#include "engine/parallel_search.h"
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
    result.value = searcher.SearchAlphaBeta(depth, side, result.x, result.y,
                                            QuietSearch::FromTheTop(kind, depth, side).bounds);
  }
  return result;
}

// The search of game with hooks that show nothing, the QuietHooks of the tools, by kernel;
// stop as for SearchBy.
inline QuietOutcome RunSearch(const SearchKernel& kernel, const rules::GameState& game,
                              SearchKind kind, int depth, char side,
                              const std::atomic<bool>* stop = nullptr) {
  return SearchBy(kernel, game, QuietSearch::FromTheTop(kind, depth, side), {.stop = stop});
}

// The same on the threads of searcher; the watcher, if any, sees it run.
inline QuietOutcome RunSearch(ParallelSearcher& searcher, const rules::GameState& game,
                              SearchKind kind, int depth, char side,
                              SearchWatcher* watcher = nullptr) {
  return searcher.Search(game, QuietSearch::FromTheTop(kind, depth, side), watcher);
}

// The same by the process's kernel (ChosenSearchKernel).
inline QuietOutcome RunSearch(const rules::GameState& game, SearchKind kind, int depth, char side,
                              const std::atomic<bool>* stop = nullptr) {
  return RunSearch(ChosenSearchKernel(), game, kind, depth, side, stop);
}

// The engine's speed cases: the searches that the search tool's --bench times and the
// benchmarks compare, from the start position with black to move.
struct SpeedCase {
  int size;
  SearchKind kind;
  int depth;
};

inline constexpr SpeedCase kSpeedCases[] = {{6, SearchKind::kMinimax, 8},
                                            {8, SearchKind::kCutOff, 11},
                                            {10, SearchKind::kCutOff, 10},
                                            {20, SearchKind::kCutOff, 9}};

}  // namespace engine
