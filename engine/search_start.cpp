#include "engine/search_start.h"

namespace engine {

namespace {

QuietSearch FromTheTop(SearchKind kind, int depth, char side) {
  return {kind, depth, side, TopLevelBounds(side)};
}

}  // namespace

QuietOutcome RunSearch(const SearchKernel& kernel, const rules::GameState& game, SearchKind kind,
                       int depth, char side, const std::atomic<bool>* stop) {
  return kernel.search(game, FromTheTop(kind, depth, side), {.stop = stop});
}

QuietOutcome RunSearch(ParallelSearcher& searcher, const rules::GameState& game, SearchKind kind,
                       int depth, char side, SearchWatcher* watcher) {
  return searcher.Search(game, FromTheTop(kind, depth, side), watcher);
}

QuietOutcome RunSearch(const rules::GameState& game, SearchKind kind, int depth, char side,
                       const std::atomic<bool>* stop) {
  return RunSearch(ChosenSearchKernel(), game, kind, depth, side, stop);
}

}  // namespace engine
