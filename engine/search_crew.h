// Who searches the subtrees of a parallel search's top levels (top_levels.h): the walk's
// thread and the threads of the pool, under one lock that guards the top levels.
//
//   - The walk takes each subtree's answer in its order (Take), with the bounds that it hands
//     the subtree. An answer that does not stand with them is searched again.
//   - Meanwhile every thread picks the subtree that the walk waits for, else the first one in
//     the walk's order whose bounds the likely walk can guess (speculation), and searches it
//     whole with the kernel. The walk's thread is one of them while it waits. The subtrees
//     below the trials after a cut are dropped, and their searches given up.
//   - A deep subtree is laid out as a node instead, for its trials to be shared, as the young
//     brothers wait concept splits a tree at every node deep enough: one whose bounds are sure,
//     which the walk would otherwise wait for while it is searched whole, and one whose bounds
//     are not, which is then searched in pieces in order, so that once its bounds become sure
//     the rest of it can be shared too.
//   - A search can hand back the rest of its subtree's top node after the trial under way
//     (SearchSignals::handBack), and the subtree is then laid out as a node whose scan goes on
//     from there, with nothing searched thrown away: a deep subtree that the walk waits for
//     while a thread has nothing to search, for its trials to be shared, and the guess that
//     the walk's thread searches once the walk can go on.
//   - The watcher is called every kWatchInterval on the walk's thread, as it waits and from
//     inside its own searches.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/kernels.h"
#include "engine/parallel_search.h"
#include "engine/thread_pool.h"
#include "engine/top_levels.h"

namespace engine {

// What one thread's search shares with the crew beside the search's stop: the requests to
// give up the subtree it searches, and to hand back the rest of its top node (SearchSignals).
struct CrewMember {
  std::atomic<bool> giveUp = false;
  std::atomic<bool> handBack = false;
};

class Crew {
 public:
  // How the crew goes about it: it starts the pool's threads at once when soon, else once the
  // walk has searched alone for aloneFor.
  struct Settings {
    std::chrono::microseconds aloneFor;
    bool soon;
  };
  // members: one per thread of the pool, and last the walk's own.
  Crew(TopLevels& levels, const SearchKernel& kernel, ThreadPool* pool,
       const std::vector<std::unique_ptr<CrewMember>>& members, std::atomic<bool>& stop,
       SearchWatcher* watcher, const Settings& settings);
  ~Crew();
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  // On the walk's thread: the node's trial of order ordinal, which a thread may lay out as a
  // node meanwhile.
  TopLevels::Trial TrialOf(int node, int ordinal);

  // What the walk takes at a subtree: its answer with its leaves and window, or the node that
  // it was laid out as, for the walk to walk instead.
  struct Taken {
    int node;  // or -1
    TrialValue answer;
    std::int64_t leaves;
    SearchWindow window;
  };
  // On the walk's thread, as it comes to the subtree with bounds: its answer, or its node; none
  // once stopped.
  std::optional<Taken> Take(int subtree, CutOffBounds bounds);

  // On the walk's thread: the node as the walk enters it with bounds, and where its scan
  // begins, which it publishes.
  struct Entered {
    const TopLevels::Node& node;
    TopLevels::Start start;
  };
  Entered Enter(int node, CutOffBounds bounds);
  // On the walk's thread: the node's scan after each trial; after a trial that cut, the
  // subtrees below the trials after it are dropped.
  void Publish(int node, const NodeScan& scan, bool cut);

  // The walk has ended: gives up the searches under way and waits for every thread to come
  // back.
  void Finish();

  // The search's one stop, which the crew's searches poll.
  std::atomic<bool>& Stop() const { return stop_; }
  bool Stopped() const { return stop_.load(std::memory_order_relaxed); }
  bool CutOff() const { return levels_.CutOff(); }

 private:
  // The pulse comes every few microseconds; reading the clock at each one took a tenth of
  // the search's time.
  static constexpr unsigned kPulsesPerClockCheck = 16;
  void StartThreads();
  void StartThreadsWhenDue();
  bool ShouldSplit(const TopLevels::Subtree& subtree, CutOffBounds bounds) const;
  CrewMember* RunnerOf(int subtree) const;
  void GiveUp(int subtree);
  void Share(const std::optional<TopLevels::Candidate>& toShare);
  void Work(int member);
  TopLevels::Found Pick();
  void Run(std::unique_lock<std::mutex>& lock, int member, const TopLevels::Candidate& picked);
  void Watch(std::unique_lock<std::mutex>& lock);
  bool WatchIsDue() const;
  void CallWatcher();
  static void Pulse(void* crew);

  TopLevels& levels_;
  const SearchKernel& kernel_;
  ThreadPool* const pool_;
  const std::vector<std::unique_ptr<CrewMember>>& members_;
  std::atomic<bool>& stop_;
  SearchWatcher* const watcher_;
  const std::chrono::microseconds aloneFor_;
  const int walker_;  // the walk's member

  std::mutex mutex_;
  std::condition_variable changed_;  // the walk or a thread moved on
  std::vector<int> running_;         // by member: the subtree it searches, or -1
  int front_ = 0;                    // the subtree that the walk came to last
  bool finished_ = false;
  int idle_ = 0;  // threads of the pool that wait for a subtree to search
  // The walk's thread searches a subtree that the walk does not wait for.
  bool walkerHelps_ = false;
  std::chrono::steady_clock::time_point started_;
  // When the watcher was last called; on the walk's thread.
  std::chrono::steady_clock::time_point watched_;
  bool threadsStarted_ = false;  // on the walk's thread
  unsigned pulses_ = 0;
};

}  // namespace engine
