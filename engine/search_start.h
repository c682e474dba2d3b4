// The one way a search starts: the kind of search, the depth and the side to move in, the
// value, the move and the rest of the outcome out. The top-level bounds of the cut-off search
// come from QuietSearch::FromTheTop, which the program calls here and nowhere else.
#pragma once

#include "engine/kernels.h"
#include "engine/parallel_search.h"
#include "engine/search_request.h"
#include "rules/board.h"

namespace engine {

// Where every search of the program starts, the window's, the match's, the search tool's and
// the benchmarks': the search of game by the threads of searcher, the kind of search to depth
// plies below side's move, with the top-level bounds of a search from the game's own turn. The
// watcher, if any, sees it run on this thread and may take it over (SearchWatcher); with one
// thread and no watcher it is the kernel's one-thread search itself.
QuietOutcome RunSearch(ParallelSearcher& searcher, const rules::GameState& game, SearchKind kind,
                       int depth, char side, SearchWatcher* watcher = nullptr);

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
