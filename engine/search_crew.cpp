#include "engine/search_crew.h"

#include <algorithm>

namespace engine {

Crew::Crew(TopLevels& levels, const SearchKernel& kernel, ThreadPool* pool,
           const std::vector<std::unique_ptr<CrewMember>>& members, std::atomic<bool>& stop,
           SearchWatcher* watcher, const Settings& settings)
    : levels_(levels),
      kernel_(kernel),
      pool_(pool),
      members_(members),
      stop_(stop),
      watcher_(watcher),
      aloneFor_(settings.aloneFor),
      walker_(static_cast<int>(members.size()) - 1),
      wakes_(std::make_unique<std::condition_variable[]>(members.size())),
      jobs_(members.size()),
      running_(members.size(), -1),
      started_(std::chrono::steady_clock::now()),
      watched_(started_) {
  if (pool_ != nullptr && settings.soon) {
    StartThreads();
  }
}

Crew::~Crew() { Finish(); }

void Crew::Finish() {
  {
    const std::lock_guard lock(mutex_);
    if (finished_) {
      return;
    }
    finished_ = true;
    for (std::size_t member = 0; member < members_.size(); ++member) {
      members_[member]->giveUp.store(true);
      wakes_[member].notify_one();
    }
  }
  if (threadsStarted_) {
    pool_->Wait();
  }
}

void Crew::Changed() {
  if (!finished_ && !Stopped() && Idle()) {
    handOutDue_ = true;
    wakes_[waiting_.back()].notify_one();
  }
}

// Under the lock: the jobs for the threads that wait, by one likely walk.
void Crew::HandOut() {
  handOutDue_ = false;
  if (waiting_.empty() || finished_ || Stopped()) {
    return;
  }
  const TopLevels::Picked picked = levels_.Pick(waiting_.size());
  // The pool's threads first, the walk's, which waits at the front, last.
  for (const Job& job : picked.jobs) {
    const int member = waiting_.back();
    waiting_.pop_back();
    Assign(member, job);
    jobs_[member] = job;
    wakes_[member].notify_one();
  }
  if (picked.share) {
    const auto runner = std::find(running_.begin(), running_.end(), *picked.share);
    if (runner != running_.end()) {
      members_[runner - running_.begin()]->handBack.store(true);
    }
  }
}

// The walk's thread waits at the front, so a thread of the pool waits when the last does not
// belong to the walk.
bool Crew::Idle() const { return !waiting_.empty() && waiting_.back() != walker_; }

void Crew::GiveUp(int subtree) {
  const auto runner = std::find(running_.begin(), running_.end(), subtree);
  if (runner != running_.end()) {
    members_[runner - running_.begin()]->giveUp.store(true);
    *runner = -1;
  }
}

// Under the lock: member searches job from here on, with fresh requests.
void Crew::Assign(int member, const Job& job) {
  CrewMember& self = *members_[member];
  self.giveUp.store(false);
  self.handBack.store(false);
  running_[member] = job.subtree;
  if (member == walker_ && job.subtree != levels_.Front()) {
    walkerHelps_ = true;
  }
}

SearchSignals Crew::WalkSearches(const Job& job) {
  Assign(walker_, job);
  return SignalsOf(walker_);
}

SearchSignals Crew::SignalsOf(int member) {
  CrewMember& self = *members_[member];
  SearchSignals signals{.stop = &stop_, .giveUp = &self.giveUp, .handBack = &self.handBack};
  if (member == walker_ && watcher_ != nullptr) {
    signals.pulse = Pulse;
    signals.context = this;
  }
  return signals;
}

void Crew::Done(int member, const Job& job, const QuietOutcome& outcome) {
  const bool front = job.subtree == levels_.Front();
  if (member == walker_) {
    walkerHelps_ = false;
  } else if (front && walkerHelps_) {
    // The walk goes on soon: the guess that its thread searches hands the rest back.
    members_[walker_]->handBack.store(true);
  }
  if (running_[member] == job.subtree) {
    running_[member] = -1;
    levels_.Record(job, outcome);
  }
  if (front) {
    // The walk goes on: it takes no job of those handed out now.
    std::erase(waiting_, walker_);
    wakes_[walker_].notify_one();
  }
  if (member == walker_) {
    Changed();
  } else {
    HandOut();
  }
}

void Crew::WaitOrHelp(std::unique_lock<std::mutex>& lock) {
  StartThreadsWhenDue();
  if (!jobs_[walker_]) {
    waiting_.insert(waiting_.begin(), walker_);
    HandOut();
    if (!jobs_[walker_]) {
      const auto from = watcher_ != nullptr ? watched_ : std::chrono::steady_clock::now();
      wakes_[walker_].wait_until(lock, from + kWatchInterval);
    }
    std::erase(waiting_, walker_);
  }
  if (jobs_[walker_]) {
    Run(lock, walker_);
  }
  Watch(lock);
}

void Crew::StartThreads() {
  threadsStarted_ = true;
  pool_->Start([this](int member) { Work(member); });
}

void Crew::StartThreadsWhenDue() {
  if (pool_ != nullptr && !threadsStarted_ &&
      std::chrono::steady_clock::now() - started_ >= aloneFor_) {
    StartThreads();
  }
}

// On each thread of the pool: the jobs handed to it, until the walk has ended.
void Crew::Work(int member) {
  std::unique_lock lock(mutex_);
  waiting_.push_back(member);
  HandOut();
  for (;;) {
    wakes_[member].wait(lock,
                        [&] { return finished_ || jobs_[member].has_value() || handOutDue_; });
    if (finished_) {
      return;
    }
    if (jobs_[member]) {
      Run(lock, member);
    } else {
      HandOut();
    }
  }
}

// Searches the job handed to member on its thread, without the lock, which it holds before
// and after; a job given up before it began is not begun. A thread of the pool waits for its
// next job from then on, so that the jobs handed out after this one count it.
void Crew::Run(std::unique_lock<std::mutex>& lock, int member) {
  const Job job = *jobs_[member];
  jobs_[member].reset();
  QuietOutcome outcome;
  outcome.stopped = true;
  if (running_[member] == job.subtree) {
    const SearchSignals signals = SignalsOf(member);
    lock.unlock();
    outcome = SearchBy(kernel_, *job.position, job.search, signals);
    lock.lock();
  }
  if (member != walker_) {
    waiting_.push_back(member);
  }
  Done(member, job, outcome);
}

// Under the lock, which it lets go meanwhile: calls the watcher once kWatchInterval has
// passed since it last did, however often the threads wake the walk's.
void Crew::Watch(std::unique_lock<std::mutex>& lock) {
  if (WatchIsDue()) {
    lock.unlock();
    CallWatcher();
    lock.lock();
  }
}

bool Crew::WatchIsDue() const {
  return watcher_ != nullptr && std::chrono::steady_clock::now() >= watched_ + kWatchInterval;
}

void Crew::CallWatcher() {
  watched_ = std::chrono::steady_clock::now();
  watcher_->Waiting();
}

// The pulse of the walk's own searches while a watcher waits to be called.
void Crew::Pulse(void* crew) {
  Crew& self = *static_cast<Crew*>(crew);
  if (++self.pulses_ % kPulsesPerClockCheck == 0 && self.WatchIsDue()) {
    self.CallWatcher();
  }
}

}  // namespace engine
