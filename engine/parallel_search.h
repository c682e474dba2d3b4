// The two searches on several threads, with the answer of the one-thread search: the same
// value, move, top-level move scores and count of leaves, on every board.
//
// Two parts, each read from its top:
//   - What is searched (top_levels.h, and the walk in top_walk.h): the top of the
//     tree laid out as nodes whose trials end in subtrees, and the walk, which takes the top
//     levels in order on the caller's thread exactly as the one-thread search does: the same
//     bounds, best moves and cut-offs, the leaves counted as they come. At a subtree the walk
//     takes an answer that stands with the walk's own bounds: one searched with bounds inside
//     whose window they fall (SearchWindow), or searches it itself when nobody does. Ahead of
//     the walk the likely walk guesses the bounds of the subtrees to come and hands them out
//     as jobs (speculation; an answer that does not stand is searched again, so only answers
//     that stand are counted). A subtree may be laid out as one more node as the search goes,
//     even one whose search handed back the rest of its top node, and the walk then walks
//     that node, from the trials handed back when they stand.
//   - Who searches it (search_crew.h): the threads, started once, which run the jobs, the
//     walk's thread among them while it waits; the waking of each thread that gets a job and
//     no other, and the watcher's clock. It knows nothing of bounds.
// The full-width search has no bounds, so there every answer stands. A watcher (the window)
// sees the top node's progress as the one-thread search reports it, and may take the search
// over at a top-level cell to go on with hooks on its own thread (BasicSearcher::TakeOver).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/kernel/node_scan.h"
#include "engine/kernels.h"
#include "engine/search_request.h"
#include "engine/thread_pool.h"
#include "engine/top_levels.h"
#include "rules/board.h"

namespace engine {

struct CrewMember;

// What the caller of a parallel search sees of it while it runs, on the caller's thread.
class SearchWatcher {
 public:
  virtual ~SearchWatcher() = default;

  // The top-level node comes to the cell of order count (from 1) of its total, legal or not,
  // as its progress counts them; leaves were scored before it, as many as the one-thread
  // search has scored there. Returns false to take the search over from this cell on: the
  // other threads give up their subtrees, and TakeOver ends the search.
  virtual bool TopCellScanned(int count, int total, std::int64_t leaves) = 0;
  // Ends search on this thread from the top node's state, heeding stop, the search's, and
  // gives its outcome.
  virtual QuietOutcome TakeOver(const QuietSearch& search, const TopNodeState& top,
                                std::atomic<bool>& stop) = 0;
  // Every kWatchInterval or a little later while the search runs: as the walk waits for the
  // workers, and from inside the walk's own searches of subtrees.
  virtual void Waiting() = 0;
};

inline constexpr std::chrono::milliseconds kWatchInterval{10};

// The threads that the searches use unless told otherwise: one per processor core.
int DefaultSearchThreads();
inline constexpr int kMaxSearchThreads = 256;

class ParallelSearcher {
 public:
  // Without a watcher, the caller's thread searches alone for this long before it wakes the
  // other threads, so that a search shorter than waking threads takes costs no more than
  // on one thread.
  static constexpr std::chrono::microseconds kAloneFor{500};

  // Searches with threads threads (at least 1) by kernel: the caller's and threads − 1 others,
  // started here and kept until the searcher ends.
  explicit ParallelSearcher(int threads, const SearchKernel& kernel = ChosenSearchKernel(),
                            std::chrono::microseconds aloneFor = kAloneFor,
                            const SplitRule& split = {});
  ~ParallelSearcher();
  ParallelSearcher(const ParallelSearcher&) = delete;
  ParallelSearcher& operator=(const ParallelSearcher&) = delete;

  int Threads() const { return threads_; }

  // The one entry of every search (search_start.h) runs its searches on all the threads.
  friend QuietOutcome RunSearch(ParallelSearcher& searcher, const rules::GameState& game,
                                SearchKind kind, int depth, char side, SearchWatcher* watcher);

  // From the watcher or another thread: the search under way ends within microseconds on
  // every thread, or within kWatchInterval, and says it stopped, as does every search until
  // ClearStop.
  void RequestStop() { stop_.store(true); }
  void ClearStop() { stop_.store(false); }

 private:
  // The top levels hold enough subtrees to keep every thread busy while some wait for their
  // bounds.
  static constexpr int kSubtreesPerThread = 16;
  // Subtrees this deep take long enough that the threads are woken at once: the walk's thread
  // cannot look at the clock while it searches one.
  static constexpr int kLongDepth = 5;

  std::size_t SubtreesToLayOut() const;

  const int threads_;
  const SearchKernel& kernel_;
  const std::chrono::microseconds aloneFor_;
  const SplitRule split_;
  // The one stop of its searches, which the walk, the crew, every thread's kernel and a
  // watcher's takeover poll.
  std::atomic<bool> stop_ = false;
  std::vector<std::unique_ptr<CrewMember>> members_;  // the pool's, and last the walk's
  std::unique_ptr<ThreadPool> pool_;                  // none with one thread
};

}  // namespace engine
