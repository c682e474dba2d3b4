// The entry of one search kernel (kernels.h), in the kernel's own namespace: the one-thread
// search with QuietHooks. kernels.cpp declares it for every level.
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

}  // namespace

QuietOutcome SearchQuietly(const rules::GameState& game, const QuietSearch& search,
                           const SearchSignals& callerSignals) {
  // The search's own copy, which the tree's byte board mirror may write.
  rules::GameState own = game;
  QuietHooks hooks;
  SearchControl control;
  control.SignalWith(callerSignals);
  LevelGrids levels(LevelsFor(game, search.depth));
  return control.OutcomeOf(SearchOnTree(own, hooks, control, levels.Span(), search, nullptr));
}

REVERSI_KERNEL_END
}  // namespace engine
