#include "engine/parallel_search.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/evaluate.h"
#include "engine/kernel/node_rules.h"

namespace engine {

int DefaultSearchThreads() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxSearchThreads);
}

// What one thread's search shares with the walk: its request to stop.
struct ParallelSearcher::Worker {
  std::atomic<bool> stop = false;
};

// One parallel search, from its layout to its outcome. Values and bounds are from black's
// point of view, as the kernel takes them.
class ParallelSearcher::Split {
 public:
  Split(ParallelSearcher& owner, const rules::GameState& game, const QuietSearch& search,
        SearchWatcher* watcher)
      : owner_(owner),
        game_(game),
        search_(search),
        cutOff_(search.kind == SearchKind::kCutOff),
        watcher_(watcher) {
    rules::GameState copy = game;
    LayOutTop(copy, std::max(search.depth, 0), search.side);
  }

  // Steps 2 to 4: the walk on this thread, the crew on theirs.
  QuietOutcome Search() {
    QuietOutcome outcome;
    outcome.topMoveScores.fill(kUnscored);
    topScores_ = &outcome.topMoveScores;
    started_ = std::chrono::steady_clock::now();
    watched_ = started_;
    if (owner_.pool_ &&
        (watcher_ != nullptr || (!subtrees_.empty() && subtrees_.front().depth >= kLongDepth))) {
      StartCrew();
    }
    const Outcome top = Walk(0, TopBounds());
    Finish();
    outcome.result = ResultOf(top);
    outcome.leaves = leaves_;
    if (handover_) {
      return watcher_->TakeOver(search_, *handover_);
    }
    outcome.stopped = Stopped();
    return outcome;
  }

 private:
  // The top levels hold enough subtrees to keep every thread busy while some wait for their
  // bounds, and few enough that laying them out and walking them cost nothing beside the
  // search.
  static constexpr int kSubtreesPerThread = 16;
  // Deeper, the bounds of the subtrees hang on more bests and would be guessed wrong more
  // often.
  static constexpr int kMaxLevels = 3;
  // Subtrees this deep take long enough that the crew is woken at once: the walk's thread
  // cannot look at the clock while it searches one.
  static constexpr int kLongDepth = 5;
  // The pulse comes every few microseconds; reading the clock at each one took a tenth of
  // the search's time.
  static constexpr unsigned kPulsesPerClockCheck = 16;

  enum class TrialKind { kLeaf, kNode, kSubtree };

  // A legal trial of a top node: a leaf, scored as it is laid out; a top node one level
  // deeper; or a subtree.
  struct TopTrial {
    int cell;  // the storage index of its move
    TrialKind kind;
    int value;  // of a leaf
    int index;  // of the node or the subtree
  };

  // A node of the top levels. Once the walk has entered it, the walk keeps its scan here too,
  // under the lock, for the guesses of the crew.
  struct TopNode {
    int parent;   // -1 at the top
    int ordinal;  // among the parent's trials
    char side;
    std::vector<TopTrial> trials;
    std::optional<NodeScan> scan;
  };

  enum class State { kWaiting, kRunning, kDone };

  // A subtree below the top levels, searched whole by one thread.
  struct Subtree {
    rules::GameState position;  // with side to move
    char side = rules::kBlack;
    int depth = 0;
    int parent = 0;
    int ordinal = 0;
    State state = State::kWaiting;
    Worker* worker = nullptr;            // while running
    CutOffBounds searchedWith{};         // running or done
    std::optional<CutOffBounds> wanted;  // the walk's bounds, once the walk has reached it
    // Once done: its answer, without the move scores of a whole outcome, so that laying out
    // the subtrees touches few fresh pages.
    SearchResult result{};
    std::int64_t leaves = 0;
  };

  // What a node or a trial hands back to the walk.
  struct Outcome {
    int best;
    int move;  // storage index, or kNoMove
  };

  static SearchResult ResultOf(const Outcome& top) {
    if (top.move == kNoMove) {
      return {top.best, kNoMove, kNoMove};
    }
    return {top.best, top.move / rules::kMaxBoardSize, top.move % rules::kMaxBoardSize};
  }

  CutOffBounds TopBounds() const { return cutOff_ ? search_.bounds : CutOffBounds{}; }

  // Step 1: the top of the tree, with the fewest levels below the depth whose subtrees
  // number enough.
  void LayOutTop(rules::GameState& game, int depth, char side) {
    // One thread has no other to keep busy: the top level alone has the fewest hand-offs
    // between the walk and its worker.
    const std::size_t enough =
        owner_.threads_ == 1 ? 1 : static_cast<std::size_t>(kSubtreesPerThread) * owner_.threads_;
    for (levels_ = 1;; ++levels_) {
      nodes_.clear();
      subtrees_.clear();
      LayOut(game, -1, 0, 0, depth, side);
      if (subtrees_.size() >= enough || levels_ >= std::min(depth, kMaxLevels)) {
        return;
      }
    }
  }

  // Step 1: the node at level with its trials, recursively down to the subtrees; returns
  // its index. The game is left as it was.
  int LayOut(rules::GameState& game, int parent, int ordinal, int level, int depth, char side) {
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({parent, ordinal, side, {}, std::nullopt});
    const char opponent = rules::Opponent(side);
    CellScores terms;
    for (int x = 0; x < game.boardSize; ++x) {
      for (int y = 0; y < game.boardSize; ++y) {
        if (!rules::CanPlace(game, side, x, y)) {
          continue;
        }
        const rules::Board saved = game.board;
        rules::PlaceDisc(game, side, x, y);
        const int trialOrdinal = static_cast<int>(nodes_[index].trials.size());
        TopTrial trial{rules::CellIndex(x, y), TrialKind::kLeaf, 0, 0};
        if (ScoredAsLeaf(depth, rules::GameResult(game) != rules::kGameGoesOn)) {
          trial.value = Evaluate(game, terms);
        } else if (level + 1 == levels_) {
          trial.kind = TrialKind::kSubtree;
          trial.index = static_cast<int>(subtrees_.size());
          Subtree& subtree = subtrees_.emplace_back();
          subtree.position = game;
          subtree.side = opponent;
          subtree.depth = depth - 1;
          subtree.parent = index;
          subtree.ordinal = trialOrdinal;
        } else {
          trial.kind = TrialKind::kNode;
          trial.index = LayOut(game, index, trialOrdinal, level + 1, depth - 1, opponent);
        }
        nodes_[index].trials.push_back(trial);
        game.board = saved;
      }
    }
    return index;
  }

  // Step 2: the node in order, by the rules of a node (node_rules.h), as the one-thread
  // search takes it.
  Outcome Walk(int index, CutOffBounds bounds) {
    NodeScan scan(nodes_[index].side, cutOff_, bounds);
    Publish(index, scan);
    const TopNode& node = nodes_[index];
    int reported = 0;
    bool cut = false;
    for (const TopTrial& trial : node.trials) {
      if (index == 0 && !ReportCells(reported, CellOrder(trial.cell), scan)) {
        return {scan.Best(), scan.Move()};
      }
      if (Stopped()) {
        return {scan.Best(), scan.Move()};
      }
      Outcome answer{trial.value, trial.cell};
      if (trial.kind == TrialKind::kLeaf) {
        ++leaves_;
      } else if (trial.kind == TrialKind::kNode) {
        answer = Walk(trial.index, scan.ChildBounds());
      } else {
        answer = Take(trial.index, scan.ChildBounds());
      }
      if (Stopped()) {
        return {scan.Best(), scan.Move()};
      }
      if (index == 0) {
        (*topScores_)[trial.cell] = answer.best;
      }
      cut = scan.Record(trial.cell, answer.best, answer.move != kNoMove);
      Publish(index, scan);
      if (cut) {
        break;
      }
    }
    if (index == 0 && !cut) {
      ReportCells(reported, rules::CellCount(game_), scan);
    }
    return {scan.Best(), scan.Move()};
  }

  // The order of a cell in the top node's scan, x outer and y inner, from 1.
  int CellOrder(int cell) const {
    return cell / rules::kMaxBoardSize * game_.boardSize + cell % rules::kMaxBoardSize + 1;
  }

  // Tells the watcher of the cells of the top node's scan up to the one of order end; false
  // when it takes the search over.
  bool ReportCells(int& reported, int end, const NodeScan& top) {
    for (; watcher_ != nullptr && reported < end && !Stopped(); ++reported) {
      const bool goesOn = watcher_->TopCellScanned(reported + 1, rules::CellCount(game_), leaves_);
      if (!goesOn) {
        handover_.emplace(TopNodeState{reported, top, *topScores_, leaves_});
        return false;
      }
    }
    return true;
  }

  // The walk's scan of a node, for the guesses of the crew.
  void Publish(int index, const NodeScan& scan) {
    const std::lock_guard lock(mutex_);
    nodes_[index].scan = scan;
    changed_.notify_all();
  }

  // Step 3: the subtree's answer with the walk's bounds, searched again if its search had
  // others, and its leaves counted. While it is not done, this thread searches it itself if
  // it may search, or another subtree if a worker has it, or else waits.
  Outcome Take(int index, CutOffBounds bounds) {
    std::unique_lock lock(mutex_);
    Subtree& subtree = subtrees_[index];
    front_ = index;
    subtree.wanted = bounds;
    for (;;) {
      if (Stopped()) {
        return {0, kNoMove};
      }
      const bool stands = subtree.searchedWith.cutBound == bounds.cutBound &&
                          subtree.searchedWith.passBound == bounds.passBound;
      if (subtree.state == State::kDone && stands) {
        leaves_ += subtree.leaves;
        // The walk asks only whether a child chose a move, not which.
        return {subtree.result.value, subtree.result.x == kNoMove ? kNoMove : 0};
      }
      if (subtree.state == State::kDone) {
        subtree.state = State::kWaiting;
      } else if (subtree.state == State::kRunning && !stands) {
        subtree.worker->stop.store(true);
      }
      changed_.notify_all();
      if (owner_.pool_ && !crewStarted_ &&
          std::chrono::steady_clock::now() - started_ >= owner_.aloneFor_) {
        StartCrew();
      }
      int next = 0;
      CutOffBounds nextBounds{};
      if (Pick(next, nextBounds)) {
        Run(lock, *owner_.workers_.back(), next, nextBounds);
      } else {
        changed_.wait_until(lock, watched_ + kWatchInterval);
      }
      Watch(lock);
    }
  }

  // Under the lock, which it lets go meanwhile: calls the watcher once kWatchInterval has
  // passed since it last did, however often the crew wakes this thread.
  void Watch(std::unique_lock<std::mutex>& lock) {
    if (WatchIsDue()) {
      lock.unlock();
      CallWatcher();
      lock.lock();
    }
  }

  bool WatchIsDue() const {
    return watcher_ != nullptr && std::chrono::steady_clock::now() >= watched_ + kWatchInterval;
  }

  void CallWatcher() {
    watched_ = std::chrono::steady_clock::now();
    watcher_->Waiting();
  }

  // The pulse of the walk's own searches while a watcher waits to be called.
  static void Pulse(void* split) {
    Split& self = *static_cast<Split*>(split);
    if (++self.pulses_ % kPulsesPerClockCheck == 0 && self.WatchIsDue()) {
      self.CallWatcher();
    }
  }

  void StartCrew() {
    crewStarted_ = true;
    owner_.pool_->Start([this](int worker) { Work(*owner_.workers_[worker]); });
  }

  // Step 4, on each worker of the crew: the next subtree and its search, until the walk has
  // ended.
  void Work(Worker& worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
      int index = 0;
      CutOffBounds bounds{};
      changed_.wait(lock, [&] { return finished_ || Pick(index, bounds); });
      if (finished_) {
        return;
      }
      Run(lock, worker, index, bounds);
    }
  }

  // Searches the subtree with bounds on worker's thread, without the lock, which it holds
  // before and after. On the walk's thread the search calls the watcher as it goes.
  void Run(std::unique_lock<std::mutex>& lock, Worker& worker, int index, CutOffBounds bounds) {
    Subtree& subtree = subtrees_[index];
    subtree.state = State::kRunning;
    subtree.worker = &worker;
    subtree.searchedWith = bounds;
    worker.stop.store(Stopped());
    lock.unlock();
    const QuietSearch search(search_.kind, subtree.depth, subtree.side, bounds);
    SearchSignals callerSignals{.stop = &worker.stop};
    if (&worker == owner_.workers_.back().get() && watcher_ != nullptr) {
      callerSignals.pulse = Pulse;
      callerSignals.context = this;
    }
    QuietOutcome outcome = owner_.kernel_.search(subtree.position, search, callerSignals);
    lock.lock();
    subtree.worker = nullptr;
    if (outcome.stopped) {
      subtree.state = State::kWaiting;
    } else {
      subtree.state = State::kDone;
      subtree.result = outcome.result;
      subtree.leaves = outcome.leaves;
    }
    changed_.notify_all();
  }

  // Under the lock: the subtree that the walk waits for, else the first whose bounds can be
  // guessed, with the bounds to search it with.
  bool Pick(int& index, CutOffBounds& bounds) const {
    const int count = static_cast<int>(subtrees_.size());
    if (count == 0) {
      return false;
    }
    if (subtrees_[front_].state == State::kWaiting && subtrees_[front_].wanted) {
      index = front_;
      bounds = *subtrees_[front_].wanted;
      return true;
    }
    for (int i = front_; i < count; ++i) {
      if (subtrees_[i].state != State::kWaiting) {
        continue;
      }
      if (const std::optional<CutOffBounds> guess =
              Guess(subtrees_[i].parent, subtrees_[i].ordinal)) {
        index = i;
        bounds = *guess;
        return true;
      }
    }
    return false;
  }

  // Under the lock: the bounds that the walk will likely hand the trial of order ordinal of
  // the node, from what it has walked so far; none while they cannot be told. A later trial
  // waits until its elder sibling has been walked (young brothers wait), and a node not yet
  // entered takes the bounds guessed for it.
  std::optional<CutOffBounds> Guess(int index, int ordinal) const {
    if (!cutOff_) {
      return CutOffBounds{};
    }
    const TopNode& node = nodes_[index];
    std::optional<NodeScan> scan = node.scan;
    if (!scan) {
      const std::optional<CutOffBounds> bounds =
          node.parent < 0 ? TopBounds() : Guess(node.parent, node.ordinal);
      if (!bounds) {
        return std::nullopt;
      }
      scan.emplace(node.side, cutOff_, *bounds);
    }
    if (ordinal > 0 && scan->Trials() == 0) {
      return std::nullopt;
    }
    return scan->ChildBounds();
  }

  // The walk has ended: searches under way are stopped, and every worker comes back.
  void Finish() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
      for (Subtree& subtree : subtrees_) {
        if (subtree.state == State::kRunning) {
          subtree.worker->stop.store(true);
        }
      }
      changed_.notify_all();
    }
    if (crewStarted_) {
      owner_.pool_->Wait();
    }
  }

  bool Stopped() const { return owner_.stop_.load(std::memory_order_relaxed); }

  ParallelSearcher& owner_;
  const rules::GameState& game_;
  const QuietSearch search_;
  const bool cutOff_;
  SearchWatcher* const watcher_;
  int levels_ = 1;
  std::vector<TopNode> nodes_;     // in the order of the walk, the top first
  std::vector<Subtree> subtrees_;  // in the order of the walk
  std::int64_t leaves_ = 0;        // of the answers that stand, on the walk's thread
  MoveScores* topScores_ = nullptr;
  std::optional<TopNodeState> handover_;  // once the watcher takes the search over

  std::mutex mutex_;
  std::condition_variable changed_;  // the walk or a worker moved on
  int front_ = 0;                    // the subtree that the walk took last
  bool finished_ = false;
  std::chrono::steady_clock::time_point started_;
  // When the watcher was last called; on the walk's thread.
  std::chrono::steady_clock::time_point watched_;
  bool crewStarted_ = false;  // on the walk's thread
  unsigned pulses_ = 0;
};

ParallelSearcher::ParallelSearcher(int threads, const SearchKernel& kernel,
                                   std::chrono::microseconds aloneFor)
    : threads_(std::clamp(threads, 1, kMaxSearchThreads)), kernel_(kernel), aloneFor_(aloneFor) {
  // The pool's, and last the walk's own.
  for (int i = 0; i < threads_; ++i) {
    workers_.push_back(std::make_unique<Worker>());
  }
  if (threads_ > 1) {
    pool_ = std::make_unique<ThreadPool>(threads_ - 1);
  }
}

ParallelSearcher::~ParallelSearcher() = default;

void ParallelSearcher::RequestStop() {
  stop_.store(true);
  for (const auto& worker : workers_) {
    worker->stop.store(true);
  }
}

QuietOutcome ParallelSearcher::Search(const rules::GameState& game, const QuietSearch& search,
                                      SearchWatcher* watcher) {
  // One thread with nobody watching is the one-thread search itself.
  if (stop_.load() || (threads_ == 1 && watcher == nullptr)) {
    return kernel_.search(game, search, {.stop = &stop_});
  }
  Split split(*this, game, search, watcher);
  return split.Search();
}

}  // namespace engine
