#include "engine/parallel_search.h"

#include <algorithm>
#include <thread>

#include "engine/search_crew.h"
#include "engine/top_levels.h"
#include "engine/top_walk.h"

namespace engine {

int DefaultSearchThreads() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxSearchThreads);
}

ParallelSearcher::ParallelSearcher(int threads, const SearchKernel& kernel,
                                   std::chrono::microseconds aloneFor, const SplitRule& split)
    : threads_(std::clamp(threads, 1, kMaxSearchThreads)),
      kernel_(kernel),
      aloneFor_(aloneFor),
      split_(split) {
  // The pool's, and last the walk's own.
  for (int i = 0; i < threads_; ++i) {
    members_.push_back(std::make_unique<CrewMember>());
  }
  if (threads_ > 1) {
    pool_ = std::make_unique<ThreadPool>(threads_ - 1);
  }
}

ParallelSearcher::~ParallelSearcher() = default;

QuietOutcome ParallelSearcher::Search(const rules::GameState& game, const QuietSearch& search,
                                      SearchWatcher* watcher) {
  // One thread with nobody watching is the one-thread search itself.
  if (stop_.load() || (threads_ == 1 && watcher == nullptr)) {
    return SearchBy(kernel_, game, search, {.stop = &stop_});
  }
  // One thread has no other to keep busy: the top level alone has the fewest hand-offs
  // between the walk and its search.
  const std::size_t enough =
      threads_ == 1 ? 1 : static_cast<std::size_t>(kSubtreesPerThread) * threads_;
  TopLevels levels(game, search, enough, split_);
  const bool soon =
      watcher != nullptr || (levels.Subtrees() > 0 && levels.SubtreeAt(0).depth >= kLongDepth);
  Crew crew(levels, kernel_, pool_.get(), members_, stop_, watcher,
            {.aloneFor = aloneFor_, .soon = soon});
  return TopWalk(crew, game, watcher).Search(search);
}

}  // namespace engine
