// The entry of one search kernel (kernels.h), in the kernel's own namespace: the one-thread
// search with QuietHooks. kernels.cpp declares it for every level.
#include <algorithm>
#include <span>

#include "engine/kernel/quiet_hooks.h"
#include "engine/kernel/search_control.h"
#include "engine/kernel/search_tree.h"
#include "engine/kernels.h"
#include "engine/search_hooks.h"

namespace engine {
REVERSI_KERNEL_BEGIN

namespace {

// The move score grids of one search's levels, all kUnscored. Held by the call that searches,
// so that calls share nothing; a plain array, so that no code of the standard containers is
// compiled into the kernel (kernel_build.h).
class LevelGrids {
 public:
  explicit LevelGrids(int count) : grids_(new MoveScores[count]), count_(count) {
    for (int level = 0; level < count_; ++level) {
      for (int& score : grids_[level]) {
        score = kUnscored;
      }
    }
  }
  ~LevelGrids() { delete[] grids_; }
  LevelGrids(const LevelGrids&) = delete;
  LevelGrids& operator=(const LevelGrids&) = delete;

  std::span<MoveScores> Span() const { return {grids_, static_cast<std::size_t>(count_)}; }

 private:
  MoveScores* grids_;
  int count_;
};

// One search with the quiet hooks, on its own copy of the game.
class QuietRun {
 public:
  QuietRun(const rules::GameState& game, const QuietSearch& search,
           const SearchSignals& callerSignals)
      : game_(game), search_(search) {
    control_.SignalWith(callerSignals);
  }

  template <typename Board, bool kCutOff>
  QuietOutcome With() {
    using Tree = SearchTree<QuietHooks, Board, kCutOff>;
    const int depth = std::max(search_.depth, 0);
    LevelGrids levels(Tree::LevelsFor(game_, depth));
    QuietHooks hooks;
    Tree tree(game_, hooks, control_, levels.Span());
    return control_.OutcomeOf(tree.Search(depth, search_.side, search_.bounds));
  }

 private:
  rules::GameState game_;
  const QuietSearch search_;
  SearchControl control_;
};

}  // namespace

QuietOutcome SearchQuietly(const rules::GameState& game, const QuietSearch& search,
                           const SearchSignals& callerSignals) {
  QuietRun run(game, search, callerSignals);
  return WithSearchTree(game.boardSize, search.kind, run);
}

REVERSI_KERNEL_END
}  // namespace engine
