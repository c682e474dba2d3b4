#include "engine/parallel_search.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "engine/node_scan.h"
#include "engine/search_crew.h"
#include "engine/top_levels.h"

namespace engine {

int DefaultSearchThreads() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxSearchThreads);
}

// The walk of one parallel search, on the caller's thread: the top levels in order, each node
// by the rules of a node (node_rules.h) as the one-thread search takes it, with the answers
// of the subtrees from the crew. Values and bounds are from black's point of view, as the
// kernel takes them.
class ParallelSearcher::Walk {
 public:
  Walk(Crew& crew, const rules::GameState& game, SearchWatcher* watcher)
      : crew_(crew), game_(game), watcher_(watcher) {}

  QuietOutcome Search(const QuietSearch& search) {
    QuietOutcome outcome;
    outcome.topMoveScores.fill(kUnscored);
    topScores_ = &outcome.topMoveScores;
    const Outcome top = WalkNode(0, search.bounds);
    crew_.Finish();
    if (handover_) {
      return watcher_->TakeOver(search, *handover_);
    }
    outcome.result = {top.best, top.move == kNoMove ? kNoMove : top.move / rules::kMaxBoardSize,
                      top.move == kNoMove ? kNoMove : top.move % rules::kMaxBoardSize};
    outcome.leaves = leaves_;
    outcome.window = window_;
    outcome.stopped = crew_.Stopped();
    return outcome;
  }

 private:
  // What a node or a trial hands back to the walk.
  struct Outcome {
    int best;
    int move;  // storage index, or kNoMove
  };

  Outcome WalkNode(int index, CutOffBounds bounds) {
    const auto [node, start] = crew_.Enter(index, bounds);
    NodeScan scan = start.scan;
    leaves_ += start.leaves;
    int reported = 0;
    bool cut = false;
    for (int ordinal = scan.Trials(); ordinal < static_cast<int>(node.trials.size()); ++ordinal) {
      const TopLevels::Trial trial = crew_.TrialOf(index, ordinal);
      if ((index == 0 && !ReportCells(reported, CellOrder(trial.cell), scan)) || crew_.Stopped()) {
        return {scan.Best(), scan.Move()};
      }
      const std::optional<Outcome> answer = TrialAnswer(index, trial, scan.ChildBounds());
      if (!answer) {
        return {scan.Best(), scan.Move()};
      }
      if (index == 0) {
        (*topScores_)[trial.cell] = answer->best;
      }
      cut = scan.Record(trial.cell, answer->best, answer->move != kNoMove);
      crew_.Publish(index, scan, cut);
      if (cut) {
        break;
      }
    }
    if (index == 0 && !cut) {
      ReportCells(reported, rules::CellCount(game_), scan);
    }
    if (index == 0) {
      window_.top = scan.Window();
    } else {
      NarrowChildren(node.parent, scan.Window());
    }
    return {scan.Best(), scan.Move()};
  }

  // The window of the search (SearchWindow), as the one-thread search narrows it: the top
  // node's cut tests, and those of each of its children, walked here or searched whole, whose
  // cutBounds come from the top node's passBound. tested is the window of a child of parent.
  void NarrowChildren(int parent, const CutInterval& tested) {
    if (parent == 0) {
      window_.children = window_.children.Within(tested);
    }
  }

  // The trial's value, and whether it competes (a move, or kNoMove); none once stopped.
  std::optional<Outcome> TrialAnswer(int node, const TopLevels::Trial& trial,
                                     CutOffBounds childBounds) {
    switch (trial.kind) {
      case TopLevels::TrialKind::kLeaf:
        ++leaves_;
        return Outcome{trial.value, trial.cell};
      case TopLevels::TrialKind::kNode:
        return Walked(WalkNode(trial.index, childBounds));
      case TopLevels::TrialKind::kSubtree:
        break;
    }
    const std::optional<Crew::Taken> taken = crew_.Take(trial.index, childBounds);
    if (!taken) {
      return std::nullopt;
    }
    if (taken->node >= 0) {
      return Walked(WalkNode(taken->node, childBounds));
    }
    leaves_ += taken->leaves;
    NarrowChildren(node, taken->window.top);
    // The walk asks only whether a child chose a move, not which.
    return Outcome{taken->result.value, taken->result.x == kNoMove ? kNoMove : 0};
  }

  std::optional<Outcome> Walked(const Outcome& outcome) const {
    if (crew_.Stopped()) {
      return std::nullopt;
    }
    return outcome;
  }

  // The order of a cell in the top node's scan, x outer and y inner, from 1.
  int CellOrder(int cell) const {
    return cell / rules::kMaxBoardSize * game_.boardSize + cell % rules::kMaxBoardSize + 1;
  }

  // Tells the watcher of the cells of the top node's scan up to the one of order end; false
  // when it takes the search over.
  bool ReportCells(int& reported, int end, const NodeScan& top) {
    for (; watcher_ != nullptr && reported < end && !crew_.Stopped(); ++reported) {
      const bool goesOn = watcher_->TopCellScanned(reported + 1, rules::CellCount(game_), leaves_);
      if (!goesOn) {
        handover_.emplace(TopNodeState{reported, top, *topScores_, leaves_, window_.children});
        return false;
      }
    }
    return true;
  }

  Crew& crew_;
  const rules::GameState& game_;
  SearchWatcher* const watcher_;
  std::int64_t leaves_ = 0;  // of the answers that stand
  MoveScores* topScores_ = nullptr;
  SearchWindow window_ = SearchWindow::Open();
  std::optional<TopNodeState> handover_;  // once the watcher takes the search over
};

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

void ParallelSearcher::RequestStop() {
  stop_.store(true);
  for (const auto& member : members_) {
    member->stop.store(true);
  }
}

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
  TopLevels levels(game, search, enough);
  const bool soon =
      watcher != nullptr || (levels.Subtrees() > 0 && levels.SubtreeAt(0).depth >= kLongDepth);
  Crew crew(levels, kernel_, pool_.get(), members_, stop_, watcher,
            {.aloneFor = aloneFor_, .soon = soon, .split = split_});
  return Walk(crew, game, watcher).Search(search);
}

}  // namespace engine
