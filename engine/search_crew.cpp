#include "engine/search_crew.h"

#include <algorithm>

namespace engine {

using State = TopLevels::State;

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
    for (const auto& member : members_) {
      member->giveUp.store(true);
    }
    changed_.notify_all();
  }
  if (threadsStarted_) {
    pool_->Wait();
  }
}

TopLevels::Trial Crew::TrialOf(int node, int ordinal) {
  const std::lock_guard lock(mutex_);
  return levels_.NodeAt(node).trials[ordinal];
}

std::optional<Crew::Taken> Crew::Take(int index, CutOffBounds bounds) {
  std::unique_lock lock(mutex_);
  TopLevels::Subtree& subtree = levels_.SubtreeAt(index);
  front_ = index;
  StartThreadsWhenDue();
  if (ShouldSplit(subtree, bounds)) {
    if (subtree.state == State::kRunning) {
      GiveUp(index);
    }
    levels_.Expand(index, false);
    changed_.notify_all();
  }
  if (subtree.laidOutAs >= 0) {
    return Taken{subtree.laidOutAs, {}, 0, {}};
  }
  subtree.wanted = bounds;
  changed_.notify_all();
  for (;;) {
    if (Stopped()) {
      return std::nullopt;
    }
    if (subtree.laidOutAs >= 0) {
      return Taken{subtree.laidOutAs, {}, 0, {}};
    }
    const bool stands = levels_.Stands(subtree, bounds);
    if (subtree.state == State::kDone && stands) {
      return Taken{
          -1, {subtree.result.value, subtree.result.x != kNoMove}, subtree.leaves, subtree.window};
    }
    if (subtree.state == State::kDone) {
      subtree.state = State::kWaiting;
    } else if (subtree.state == State::kRunning && !stands) {
      GiveUp(index);
    }
    StartThreadsWhenDue();
    if (const TopLevels::Found found = Pick(); found.toSearch) {
      Run(lock, walker_, *found.toSearch);
    } else {
      Share(found.toShare);
      changed_.wait_until(lock, watched_ + kWatchInterval);
    }
    Watch(lock);
  }
}

// Under the lock: whether the subtree that the walk comes to is laid out as a node for the walk
// to walk, when a thread waits that could share it.
bool Crew::ShouldSplit(const TopLevels::Subtree& subtree, CutOffBounds bounds) const {
  return threadsStarted_ && idle_ > 0 && !Stopped() && levels_.WorthSplitting(subtree, bounds);
}

// Under the lock: the member whose search of the subtree is under way, or null.
CrewMember* Crew::RunnerOf(int subtree) const {
  const auto runner = std::find(running_.begin(), running_.end(), subtree);
  return runner == running_.end() ? nullptr : members_[runner - running_.begin()].get();
}

// Under the lock: the subtree's search under way is given up at once; it stops soon and finds
// it so.
void Crew::GiveUp(int subtree) {
  const auto runner = std::find(running_.begin(), running_.end(), subtree);
  members_[runner - running_.begin()]->giveUp.store(true);
  *runner = -1;
  levels_.SubtreeAt(subtree).state = State::kWaiting;
}

// Under the lock, for a thread that has nothing to search: the search under way to share is
// asked to hand back the rest of its top node, when the split rule would lay its subtree out.
void Crew::Share(const std::optional<TopLevels::Candidate>& toShare) {
  if (!toShare) {
    return;
  }
  const TopLevels::Subtree& subtree = levels_.SubtreeAt(toShare->subtree);
  if (levels_.ShouldExpand(subtree, true)) {
    RunnerOf(toShare->subtree)->handBack.store(true);
  }
}

Crew::Entered Crew::Enter(int index, CutOffBounds bounds) {
  const std::lock_guard lock(mutex_);
  TopLevels::Node& node = levels_.NodeAt(index);
  const TopLevels::Start start = levels_.StartOf(index, bounds);
  node.scan = start.scan;
  changed_.notify_all();
  return {node, start};
}

void Crew::Publish(int index, const NodeScan& scan, bool cut) {
  const std::lock_guard lock(mutex_);
  levels_.NodeAt(index).scan = scan;
  if (cut) {
    levels_.DropFrom(index, scan.Trials(), [this](int subtree) {
      if (CrewMember* runner = RunnerOf(subtree)) {
        runner->giveUp.store(true);
      }
    });
  }
  changed_.notify_all();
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

// On each thread of the pool: the next subtree and its search, until the walk has ended.
void Crew::Work(int member) {
  std::unique_lock lock(mutex_);
  for (;;) {
    TopLevels::Found found;
    while (!finished_ && !(found = Pick()).toSearch) {
      ++idle_;
      Share(found.toShare);
      changed_.wait(lock);
      --idle_;
    }
    if (finished_) {
      return;
    }
    Run(lock, member, *found.toSearch);
  }
}

// Under the lock: the subtree that the walk waits for, else the first that the likely walk
// finds, with the bounds to search it with; a deep one is laid out as a node, and the search
// goes on into its trials.
TopLevels::Found Crew::Pick() {
  if (levels_.Subtrees() == 0) {
    return {};
  }
  const TopLevels::Subtree& front = levels_.SubtreeAt(front_);
  if (front.state == State::kWaiting && !front.dropped && front.wanted) {
    return {TopLevels::Candidate{front_, *front.wanted, true}, std::nullopt};
  }
  for (;;) {
    const TopLevels::Found found = levels_.FirstToSearch();
    const std::optional<TopLevels::Candidate>& candidate = found.toSearch;
    if (!candidate ||
        !levels_.ShouldExpand(levels_.SubtreeAt(candidate->subtree), candidate->sure)) {
      return found;
    }
    levels_.Expand(candidate->subtree, !candidate->sure);
  }
}

// Searches the subtree picked with its bounds on member's thread, without the lock, which it
// holds before and after. On the walk's thread the search calls the watcher as it goes.
void Crew::Run(std::unique_lock<std::mutex>& lock, int member, const TopLevels::Candidate& picked) {
  const int index = picked.subtree;
  const CutOffBounds bounds = picked.bounds;
  TopLevels::Subtree& subtree = levels_.SubtreeAt(index);
  subtree.state = State::kRunning;
  running_[member] = index;
  subtree.searchedWith = bounds;
  CrewMember& self = *members_[member];
  self.giveUp.store(false);
  self.handBack.store(false);
  const bool helps = member == walker_ && index != front_;
  if (helps) {
    walkerHelps_ = true;
  }
  lock.unlock();
  const QuietSearch search(levels_.Kind(), subtree.depth, subtree.side, bounds);
  SearchSignals signals{.stop = &stop_, .giveUp = &self.giveUp, .handBack = &self.handBack};
  if (member == walker_ && watcher_ != nullptr) {
    signals.pulse = Pulse;
    signals.context = this;
  }
  const QuietOutcome outcome = SearchBy(kernel_, subtree.position, search, signals);
  lock.lock();
  if (helps) {
    walkerHelps_ = false;
  } else if (index == front_ && walkerHelps_) {
    // The walk goes on soon: the guess that its thread searches hands the rest back.
    members_[walker_]->handBack.store(true);
  }
  // Unless the walk has given this search up meanwhile.
  if (running_[member] == index) {
    running_[member] = -1;
    const bool handedBack = !outcome.stopped && outcome.handedBackAfter != kNoMove;
    // A subtree that the walk will never take is not laid out.
    if (handedBack && !subtree.dropped) {
      levels_.ExpandHandedBack(index, !picked.sure, outcome);
    }
    if (outcome.stopped || handedBack) {
      subtree.state = State::kWaiting;
    } else {
      subtree.state = State::kDone;
      subtree.result = outcome.result;
      subtree.leaves = outcome.leaves;
      subtree.window = outcome.window;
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
