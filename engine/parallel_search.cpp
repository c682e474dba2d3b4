#include "engine/parallel_search.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/evaluate.h"

namespace engine {

int DefaultSearchThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// One thread's searcher, on a position of its own.
struct ParallelSearcher::Worker {
  rules::GameState game;
  QuietHooks hooks;
  BasicSearcher<QuietHooks> searcher{game, hooks};

  // The one-thread search of position; bounds for the cut-off search, from black's view.
  int Search(const rules::GameState& position, int depth, char side,
             const std::optional<CutOffBounds>& bounds, int& x, int& y) {
    game = position;
    searcher.SetPositionsSearched(0);
    if (bounds) {
      return searcher.SearchAlphaBeta(depth, side, x, y, bounds->cutBound, bounds->passBound);
    }
    return searcher.SearchMinimax(depth, side, x, y);
  }
};

// One parallel search, from its layout to its answer. Values and bounds are from black's
// point of view, as the top-level caller gives them.
class ParallelSearcher::Split {
 public:
  Split(ParallelSearcher& owner, int depth, char side, std::optional<CutOffBounds> bounds)
      : owner_(owner), cutOff_(bounds.has_value()), topBounds_(bounds.value_or(CutOffBounds{})) {
    rules::GameState game = owner.game_;
    LayOutTop(game, depth, side);
  }

  // Steps 2 to 4: the walk on this thread, the workers on theirs.
  int Search(int& x, int& y) {
    topScores_.fill(kUnscored);
    Enter(0, topBounds_);
    owner_.pool_->Start([this](int worker) { Work(*owner_.workers_[worker]); });
    const Outcome outcome = Walk(0, topBounds_);
    Finish();
    owner_.positionsSearched_ += leaves_;
    owner_.topMoveScores_ = topScores_;
    x = outcome.move == kNoMove ? kNoMove : outcome.move / rules::kMaxBoardSize;
    y = outcome.move == kNoMove ? kNoMove : outcome.move % rules::kMaxBoardSize;
    return outcome.best;
  }

  void Stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

 private:
  // The top levels hold enough subtrees to keep every worker busy while some wait for their
  // bounds, and few enough that the walk and the lay-out cost nothing beside the search.
  static constexpr int kSubtreesPerThread = 16;
  static constexpr int kMaxLevels = 4;

  enum class TrialKind { kLeaf, kNode, kSubtree };

  // A legal trial of a top node: a leaf, scored as it is laid out; a top node one level
  // deeper; or a subtree.
  struct TopTrial {
    int cell;  // the storage index of its move
    TrialKind kind;
    int value;  // of a leaf
    int index;  // of the node or the subtree
  };

  // A node of the top levels. The walk writes its bounds, best and count of trials walked,
  // under the lock, for the workers' guesses.
  struct TopNode {
    int parent;   // -1 at the top
    int ordinal;  // among the parent's trials
    char side;
    std::vector<TopTrial> trials;
    bool entered = false;
    CutOffBounds bounds{};
    int best = 0;
    int walked = 0;
  };

  enum class State { kWaiting, kRunning, kDone };

  // A subtree below the top levels, searched whole by one worker.
  struct Subtree {
    rules::GameState position;  // with side to move
    char side = rules::kBlack;
    int depth = 0;
    int parent = 0;
    int ordinal = 0;
    State state = State::kWaiting;
    Worker* worker = nullptr;            // while running
    CutOffBounds searchedWith{};         // running or done
    std::optional<CutOffBounds> wanted;  // the walk's bounds, once the walk waits for it
    int value = 0;
    bool choseMove = false;
    std::int64_t leaves = 0;
  };

  // What a node or a trial hands back to the walk.
  struct Outcome {
    int best;
    int move;  // storage index, or kNoMove
  };

  static int InitialBest(char side) { return SignOf(side) * kInitialBest; }

  // Step 1: the top of the tree, with the fewest levels below the depth whose subtrees
  // number enough.
  void LayOutTop(rules::GameState& game, int depth, char side) {
    const std::size_t enough = static_cast<std::size_t>(kSubtreesPerThread) * owner_.threads_;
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
    nodes_.push_back({parent, ordinal, side, {}});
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
        if (depth == 0 || rules::GameResult(game) != rules::kGameGoesOn) {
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

  // Step 2: the node in order, as the one-thread search takes it. A node of the cut-off
  // search hands each child its own passBound and its best so far, and stops at a trial
  // beyond its cutBound.
  Outcome Walk(int index, CutOffBounds bounds) {
    if (index != 0) {
      Enter(index, bounds);
    }
    const TopNode& node = nodes_[index];
    const int sign = SignOf(node.side);
    Outcome outcome{InitialBest(node.side), kNoMove};
    int reported = 0;
    bool cut = false;
    for (const TopTrial& trial : node.trials) {
      if (index == 0) {
        ReportCells(reported, CellOrder(trial.cell));
      }
      if (Stopped()) {
        return outcome;
      }
      const CutOffBounds childBounds{bounds.passBound, outcome.best};
      Outcome answer{trial.value, trial.cell};
      if (trial.kind == TrialKind::kLeaf) {
        ++leaves_;
      } else if (trial.kind == TrialKind::kNode) {
        answer = Walk(trial.index, childBounds);
      } else {
        answer = Take(trial.index, childBounds);
      }
      if (Stopped()) {
        return outcome;
      }
      if (index == 0) {
        topScores_[trial.cell] = answer.best;
      }
      // A child that chose no move is recorded but never taken: the search lets no side pass.
      if (answer.move != kNoMove && Improves(sign * answer.best, sign * outcome.best)) {
        outcome = {answer.best, trial.cell};
      }
      Walked(index, outcome.best);
      if (cutOff_ && CutsOff(sign * answer.best, sign * bounds.cutBound)) {
        cut = true;
        break;
      }
    }
    if (index == 0 && !cut) {
      ReportCells(reported, rules::CellCount(owner_.game_));
    }
    return outcome;
  }

  // The cells of the top node's scan up to and including the cell of order end, x outer and
  // y inner, as its progress counts them.
  int CellOrder(int cell) const {
    return cell / rules::kMaxBoardSize * owner_.game_.boardSize + cell % rules::kMaxBoardSize + 1;
  }
  void ReportCells(int& reported, int end) {
    if (owner_.watcher_ == nullptr) {
      return;
    }
    for (; reported < end && !Stopped(); ++reported) {
      owner_.watcher_->TopCellScanned(reported + 1, rules::CellCount(owner_.game_),
                                      owner_.positionsSearched_ + leaves_);
    }
  }

  void Enter(int index, CutOffBounds bounds) {
    const std::lock_guard lock(mutex_);
    TopNode& node = nodes_[index];
    node.entered = true;
    node.bounds = bounds;
    node.best = InitialBest(node.side);
    changed_.notify_all();
  }

  void Walked(int index, int best) {
    const std::lock_guard lock(mutex_);
    nodes_[index].best = best;
    ++nodes_[index].walked;
    changed_.notify_all();
  }

  // Step 3: the subtree's answer with the walk's bounds, searched again if its search had
  // others, and its leaves counted.
  Outcome Take(int index, CutOffBounds bounds) {
    std::unique_lock lock(mutex_);
    Subtree& subtree = subtrees_[index];
    front_ = index;
    if (!cutOff_) {
      bounds = {};
    }
    subtree.wanted = bounds;
    for (;;) {
      if (stopped_ || Stopped()) {
        return {0, kNoMove};
      }
      const bool stands = subtree.searchedWith.cutBound == bounds.cutBound &&
                          subtree.searchedWith.passBound == bounds.passBound;
      if (subtree.state == State::kDone && stands) {
        leaves_ += subtree.leaves;
        // The walk asks only whether a child chose a move, not which.
        return {subtree.value, subtree.choseMove ? 0 : kNoMove};
      }
      if (subtree.state == State::kDone) {
        subtree.state = State::kWaiting;
      } else if (subtree.state == State::kRunning && !stands) {
        subtree.worker->searcher.RequestStop();
      }
      changed_.notify_all();
      if (changed_.wait_for(lock, kWatchInterval) == std::cv_status::timeout &&
          owner_.watcher_ != nullptr) {
        lock.unlock();
        owner_.watcher_->Waiting();
        lock.lock();
      }
    }
  }

  // Step 4, on each worker: the next subtree and its search, until the walk has ended.
  void Work(Worker& worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
      int index = 0;
      CutOffBounds bounds{};
      changed_.wait(lock, [&] { return finished_ || Pick(index, bounds); });
      if (finished_) {
        return;
      }
      Subtree& subtree = subtrees_[index];
      subtree.state = State::kRunning;
      subtree.worker = &worker;
      subtree.searchedWith = bounds;
      worker.searcher.ClearStop();
      lock.unlock();
      int x = kNoMove;
      int y = kNoMove;
      const int value = worker.Search(subtree.position, subtree.depth, subtree.side,
                                      cutOff_ ? std::optional(bounds) : std::nullopt, x, y);
      lock.lock();
      subtree.worker = nullptr;
      if (worker.searcher.StopRequested()) {
        subtree.state = State::kWaiting;
      } else {
        subtree.state = State::kDone;
        subtree.value = value;
        subtree.choseMove = x != kNoMove;
        subtree.leaves = worker.searcher.PositionsSearched();
      }
      changed_.notify_all();
    }
  }

  // Under the lock: the subtree that the walk waits for, else the first whose bounds can be
  // guessed, with the bounds to search it with.
  bool Pick(int& index, CutOffBounds& bounds) {
    for (int i = front_; i < static_cast<int>(subtrees_.size()); ++i) {
      const Subtree& subtree = subtrees_[i];
      if (subtree.state == State::kWaiting && subtree.wanted) {
        index = i;
        bounds = *subtree.wanted;
        return true;
      }
    }
    for (int i = front_; i < static_cast<int>(subtrees_.size()); ++i) {
      if (subtrees_[i].state == State::kWaiting && Guess(subtrees_[i], bounds)) {
        index = i;
        return true;
      }
    }
    return false;
  }

  // Under the lock: the bounds that the walk will likely hand the subtree, from what it has
  // walked so far; false while they cannot be told. The subtree's cutBound is its parent's
  // passBound, the grandparent's best when the parent was entered; its passBound is the
  // parent's best when the walk reaches it.
  bool Guess(const Subtree& subtree, CutOffBounds& bounds) const {
    if (!cutOff_) {
      bounds = {};
      return true;
    }
    const TopNode& parent = nodes_[subtree.parent];
    if (subtree.ordinal == 0) {
      bounds.passBound = InitialBest(parent.side);
    } else if (parent.entered && parent.walked > 0) {
      bounds.passBound = parent.best;
    } else {
      return false;
    }
    if (parent.entered) {
      bounds.cutBound = parent.bounds.passBound;
      return true;
    }
    const TopNode& grandparent = nodes_[parent.parent];
    if (parent.ordinal == 0) {
      bounds.cutBound = InitialBest(grandparent.side);
      return true;
    }
    if (grandparent.entered && grandparent.walked > 0) {
      bounds.cutBound = grandparent.best;
      return true;
    }
    return false;
  }

  // The walk has ended: searches under way are stopped, and every worker comes back.
  void Finish() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
      for (Subtree& subtree : subtrees_) {
        if (subtree.state == State::kRunning) {
          subtree.worker->searcher.RequestStop();
        }
      }
      changed_.notify_all();
    }
    owner_.pool_->Wait();
  }

  bool Stopped() const { return owner_.StopRequested(); }

  ParallelSearcher& owner_;
  const bool cutOff_;
  const CutOffBounds topBounds_;
  int levels_ = 1;
  std::vector<TopNode> nodes_;     // in the order of the walk, the top first
  std::vector<Subtree> subtrees_;  // in the order of the walk
  std::int64_t leaves_ = 0;        // of the answers that stand, on the walk's thread
  MoveScores topScores_{};

  std::mutex mutex_;
  std::condition_variable changed_;  // the walk or a worker moved on
  int front_ = 0;                    // the subtree that the walk took last
  bool finished_ = false;
  bool stopped_ = false;
};

ParallelSearcher::ParallelSearcher(rules::GameState& game, int threads)
    : game_(game), threads_(std::max(threads, 1)) {
  for (int i = 0; i < threads_; ++i) {
    workers_.push_back(std::make_unique<Worker>());
  }
  if (threads_ > 1) {
    pool_ = std::make_unique<ThreadPool>(threads_);
  }
}

ParallelSearcher::~ParallelSearcher() = default;

int ParallelSearcher::SearchMinimax(int depth, char side, int& x, int& y) {
  return Run(std::max(depth, 0), side, x, y, std::nullopt);
}

int ParallelSearcher::SearchAlphaBeta(int depth, char side, int& x, int& y, int cutBound,
                                      int passBound) {
  return Run(std::max(depth, 0), side, x, y, CutOffBounds{cutBound, passBound});
}

void ParallelSearcher::RequestStop() {
  stopRequested_.store(true, std::memory_order_relaxed);
  workers_.front()->searcher.RequestStop();
  if (Split* split = running_.load()) {
    split->Stop();
  }
}

int ParallelSearcher::Run(int depth, char side, int& x, int& y,
                          std::optional<CutOffBounds> bounds) {
  if (StopRequested()) {
    x = kNoMove;
    y = kNoMove;
    return 0;
  }
  if (!pool_) {
    Worker& worker = *workers_.front();
    worker.searcher.ClearStop();
    const int value = worker.Search(game_, depth, side, bounds, x, y);
    positionsSearched_ += worker.searcher.PositionsSearched();
    topMoveScores_ = worker.searcher.TopMoveScores();
    return value;
  }
  Split split(*this, depth, side, bounds);
  running_.store(&split);
  const int value = split.Search(x, y);
  running_.store(nullptr);
  return value;
}

}  // namespace engine
