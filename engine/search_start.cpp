#include "engine/search_start.h"

namespace engine {

QuietOutcome RunSearch(const SearchKernel& kernel, const rules::GameState& game, SearchKind kind,
                       int depth, char side, const std::atomic<bool>* stop) {
  const QuietSearch search{kind, depth, side, TopLevelBounds(side)};
  return kernel.search(game, search, stop);
}

QuietOutcome RunSearch(const rules::GameState& game, SearchKind kind, int depth, char side,
                       const std::atomic<bool>* stop) {
  return RunSearch(ChosenSearchKernel(), game, kind, depth, side, stop);
}

}  // namespace engine
