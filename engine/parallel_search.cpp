#include "engine/parallel_search.h"

#include <algorithm>
#include <thread>

#include "engine/search_crew.h"
#include "engine/search_start.h"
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

QuietOutcome RunSearch(ParallelSearcher& searcher, const rules::GameState& game, SearchKind kind,
                       int depth, char side, SearchWatcher* watcher) {
  const QuietSearch search = QuietSearch::FromTheTop(kind, depth, side);
  // One thread with nobody watching is the one-thread search itself.
  if (searcher.stop_.load() || (searcher.threads_ == 1 && watcher == nullptr)) {
    return SearchBy(searcher.kernel_, game, search, {.stop = &searcher.stop_});
  }
  TopLevels levels(game, search, searcher.SubtreesToLayOut(), searcher.split_);
  const bool soon =
      watcher != nullptr ||
      (levels.Subtrees() > 0 && levels.SubtreeAt(0).depth >= ParallelSearcher::kLongDepth);
  Crew crew(levels, searcher.kernel_, searcher.pool_.get(), searcher.members_, searcher.stop_,
            watcher, {.aloneFor = searcher.aloneFor_, .soon = soon});
  // The top node is scanned here, as the one-thread search scans its own; the walk takes the
  // nodes below it.
  TopWalk walk(levels, crew, game, watcher);
  const TopWalk::Entered entered = walk.Enter(0, search.bounds);
  NodeScan top = entered.scan;
  TopWalk::NodeSteps steps(walk, entered, top);
  TopReport report = walk.ReportOfTop();
  ScanNode(top, steps, &report);
  crew.Finish();
  if (walk.Handover()) {
    return watcher->TakeOver(search, *walk.Handover(), searcher.stop_);
  }
  return walk.OutcomeOf(top);
}

// One thread has no other to keep busy: the top level alone has the fewest hand-offs between
// the walk and its search.
std::size_t ParallelSearcher::SubtreesToLayOut() const {
  return threads_ == 1 ? 1 : static_cast<std::size_t>(kSubtreesPerThread) * threads_;
}

}  // namespace engine
