#include "engine/search_crew.h"

namespace engine {

using State = TopLevels::State;

Crew::Crew(TopLevels& levels, const SearchKernel& kernel, ThreadPool* pool,
           const std::vector<std::unique_ptr<CrewMember>>& members, const std::atomic<bool>& stop,
           SearchWatcher* watcher, std::chrono::microseconds aloneFor, bool soon)
    : levels_(levels),
      kernel_(kernel),
      pool_(pool),
      members_(members),
      stop_(stop),
      watcher_(watcher),
      aloneFor_(aloneFor),
      walker_(static_cast<int>(members.size()) - 1),
      started_(std::chrono::steady_clock::now()),
      watched_(started_) {
  if (pool_ != nullptr && soon) {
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
    for (const auto& member : members_) {
      member->stop.store(true);
    }
    changed_.notify_all();
  }
  if (threadsStarted_) {
    pool_->Wait();
  }
}

std::optional<Crew::Answer> Crew::Take(int index, CutOffBounds bounds) {
  std::unique_lock lock(mutex_);
  TopLevels::Subtree& subtree = levels_.SubtreeAt(index);
  front_ = index;
  subtree.wanted = bounds;
  changed_.notify_all();
  for (;;) {
    if (Stopped()) {
      return std::nullopt;
    }
    const bool stands = subtree.searchedWith.cutBound == bounds.cutBound &&
                        subtree.searchedWith.passBound == bounds.passBound;
    if (subtree.state == State::kDone && stands) {
      return Answer{subtree.result, subtree.leaves};
    }
    if (subtree.state == State::kDone) {
      subtree.state = State::kWaiting;
    } else if (subtree.state == State::kRunning && !stands) {
      // Given up at once: its search stops soon and finds it so.
      members_[subtree.worker]->stop.store(true);
      subtree.state = State::kWaiting;
      subtree.worker = -1;
    }
    if (pool_ != nullptr && !threadsStarted_ &&
        std::chrono::steady_clock::now() - started_ >= aloneFor_) {
      StartThreads();
    }
    int next = 0;
    CutOffBounds nextBounds{};
    if (Pick(next, nextBounds)) {
      Run(lock, walker_, next, nextBounds);
    } else {
      changed_.wait_until(lock, watched_ + kWatchInterval);
    }
    Watch(lock);
  }
}

const TopLevels::Node& Crew::Enter(int index, CutOffBounds bounds) {
  const std::lock_guard lock(mutex_);
  TopLevels::Node& node = levels_.NodeAt(index);
  node.scan.emplace(node.side, levels_.CutOff(), bounds);
  changed_.notify_all();
  return node;
}

void Crew::Publish(int index, const NodeScan& scan, bool cut) {
  const std::lock_guard lock(mutex_);
  levels_.NodeAt(index).scan = scan;
  if (cut) {
    levels_.DropFrom(index, scan.Trials(), [this](const TopLevels::Subtree& subtree) {
      if (subtree.state == State::kRunning) {
        members_[subtree.worker]->stop.store(true);
      }
    });
  }
  changed_.notify_all();
}

void Crew::StartThreads() {
  threadsStarted_ = true;
  pool_->Start([this](int member) { Work(member); });
}

// On each thread of the pool: the next subtree and its search, until the walk has ended.
void Crew::Work(int member) {
  std::unique_lock lock(mutex_);
  for (;;) {
    int index = 0;
    CutOffBounds bounds{};
    changed_.wait(lock, [&] { return finished_ || Pick(index, bounds); });
    if (finished_) {
      return;
    }
    Run(lock, member, index, bounds);
  }
}

// Under the lock: the subtree that the walk waits for, else the first after it whose bounds
// can be guessed, with the bounds to search it with.
bool Crew::Pick(int& index, CutOffBounds& bounds) {
  if (levels_.Subtrees() == 0) {
    return false;
  }
  const TopLevels::Subtree& front = levels_.SubtreeAt(front_);
  if (front.state == State::kWaiting && front.wanted) {
    index = front_;
    bounds = *front.wanted;
    return true;
  }
  for (int i = front_; i < levels_.Subtrees(); ++i) {
    const TopLevels::Subtree& subtree = levels_.SubtreeAt(i);
    if (subtree.state != State::kWaiting || subtree.dropped) {
      continue;
    }
    if (const std::optional<CutOffBounds> guess = levels_.Guess(subtree.parent, subtree.ordinal)) {
      index = i;
      bounds = *guess;
      return true;
    }
  }
  return false;
}

// Searches the subtree with bounds on member's thread, without the lock, which it holds
// before and after. On the walk's thread the search calls the watcher as it goes.
void Crew::Run(std::unique_lock<std::mutex>& lock, int member, int index, CutOffBounds bounds) {
  TopLevels::Subtree& subtree = levels_.SubtreeAt(index);
  subtree.state = State::kRunning;
  subtree.worker = member;
  subtree.searchedWith = bounds;
  CrewMember& self = *members_[member];
  self.stop.store(Stopped());
  lock.unlock();
  const QuietSearch search(levels_.Kind(), subtree.depth, subtree.side, bounds);
  SearchSignals signals{.stop = &self.stop};
  if (member == walker_ && watcher_ != nullptr) {
    signals.pulse = Pulse;
    signals.context = this;
  }
  const QuietOutcome outcome = kernel_.search(subtree.position, search, signals);
  lock.lock();
  // Unless the walk has given this search up meanwhile.
  if (subtree.state == State::kRunning && subtree.worker == member) {
    subtree.worker = -1;
    if (outcome.stopped) {
      subtree.state = State::kWaiting;
    } else {
      subtree.state = State::kDone;
      subtree.result = outcome.result;
      subtree.leaves = outcome.leaves;
    }
  }
  changed_.notify_all();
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
