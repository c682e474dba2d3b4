// Who searches the subtrees of a parallel search's top levels (top_levels.h): the walk's
// thread and the threads of the pool. What they search, and with which bounds, the top levels
// say (jobs); the crew only runs them, and knows nothing of bounds.
//
//   - Picking: a thread with nothing to search waits. Whenever the top levels change (the walk
//     moves on, an answer comes in), one thread asks the top levels, by one likely walk, for
//     as many jobs as threads wait, and hands each to one of them, waking it alone; a thread
//     that gets no job sleeps on. That thread is the one whose answer came in, or one of those
//     that wait, woken for it when the walk moved on, so that the walk's own thread, on which
//     the search waits, spends nothing on picking. Every change happens under one lock, and
//     so does that one walk, while the searches themselves run without it: the lock is held
//     for microseconds between searches of milliseconds.
//   - Running: a job is searched whole by the kernel on its thread, heeding the search's one
//     stop and two requests of its own (CrewMember): to give it up, when the walk will not take
//     it or wants other bounds, and to hand back the rest of its top node, for its trials to be
//     shared.
//   - The walk's thread searches the subtree that it comes to itself when nobody does, and
//     while it waits for one under way it takes a job too; once the subtree it waits for comes
//     in, that job hands its rest back, so that the walk goes on at once.
//   - The watcher is called every kWatchInterval on the walk's thread, as it waits and from
//     inside its own searches.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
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
  using Job = TopLevels::Job;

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

  // The lock under which the walk and the threads read and change the top levels.
  std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

  // Under the lock, after the top levels changed: a thread of the pool that waits is woken to
  // hand out the jobs, so that the walk's thread spends nothing on it.
  void Changed();
  // Under the lock: whether a thread of the pool waits for a job.
  bool Idle() const;
  // Under the lock: the search under way of the subtree, if any, is given up; it stops soon,
  // and what it finds is dropped.
  void GiveUp(int subtree);
  // Under the lock: the walk's thread searches job itself, with these signals.
  SearchSignals WalkSearches(const Job& job);
  // Under the lock, after member's search of job ended with outcome: the top levels learn it,
  // unless the search was given up meanwhile.
  void Done(int member, const Job& job, const QuietOutcome& outcome);
  // Under the lock, which it lets go meanwhile, on the walk's thread as it waits for a
  // subtree under way: searches a job if one comes, else sleeps until the subtree or a job
  // comes in, or the watcher is due; then calls the watcher if due.
  void WaitOrHelp(std::unique_lock<std::mutex>& lock);
  // Under the lock: starts the pool's threads once the walk has searched alone long enough.
  void StartThreadsWhenDue();

  // The walk has ended: gives up the searches under way and waits for every thread to come
  // back.
  void Finish();

  const SearchKernel& Kernel() const { return kernel_; }
  // The search's one stop, which the crew's searches poll.
  std::atomic<bool>& Stop() const { return stop_; }
  bool Stopped() const { return stop_.load(std::memory_order_relaxed); }
  int Walker() const { return walker_; }

 private:
  // The pulse comes every few microseconds; reading the clock at each one took a tenth of
  // the search's time.
  static constexpr unsigned kPulsesPerClockCheck = 16;
  void StartThreads();
  void HandOut();
  void Assign(int member, const Job& job);
  SearchSignals SignalsOf(int member);
  void Work(int member);
  void Run(std::unique_lock<std::mutex>& lock, int member);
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
  // By member: woken when it gets a job, and the walk's also when its subtree comes in.
  std::unique_ptr<std::condition_variable[]> wakes_;
  std::vector<std::optional<Job>> jobs_;  // by member: handed to it, not begun yet
  std::vector<int> running_;              // by member: the subtree it searches, or -1
  std::vector<int> waiting_;              // the members without a job, the walk's first
  bool finished_ = false;
  bool handOutDue_ = false;  // a thread of the pool is woken to hand out jobs
  // The walk's thread searches a subtree that the walk does not wait for.
  bool walkerHelps_ = false;
  std::chrono::steady_clock::time_point started_;
  // When the watcher was last called; on the walk's thread.
  std::chrono::steady_clock::time_point watched_;
  bool threadsStarted_ = false;  // on the walk's thread
  unsigned pulses_ = 0;
};

}  // namespace engine
