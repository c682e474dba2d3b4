// What a parallel search searches, read from its top: the walk of the top levels
// (top_levels.h) on the caller's thread, in order, each node by the top node's scan
// (node_scan.h) as the one-thread search takes its top node. At a subtree the walk takes the
// answer that stands with its bounds, from the crew's threads (search_crew.h) or searched on
// its own thread when nobody searches it. Values and bounds are from black's point of view,
// as the kernel takes them.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/kernel/node_scan.h"
#include "engine/kernels.h"
#include "engine/parallel_search.h"
#include "engine/search_crew.h"
#include "engine/top_levels.h"
#include "rules/board.h"

namespace engine {

class TopWalk {
 public:
  TopWalk(TopLevels& levels, Crew& crew, const rules::GameState& game, SearchWatcher* watcher)
      : levels_(levels), crew_(crew), game_(game), watcher_(watcher) {
    topScores_.fill(kUnscored);
  }

  // A node as the walk enters it: where its scan begins, after the trials that a search
  // handed back when they stand.
  struct Entered {
    int index;
    const TopLevels::Node& node;
    NodeScan scan;
  };

  // A node's steps in its scan: its trials as the layout holds them, each answered by the walk
  // of a node below, by the crew or by this thread's own search, and the scan published after
  // each.
  class NodeSteps {
   public:
    using Trial = TopLevels::Trial;
    using TrialKind = TopLevels::TrialKind;

    NodeSteps(TopWalk& walk, const Entered& entered, const NodeScan& scan)
        : walk_(walk),
          index_(entered.index),
          trials_(entered.node.trials),
          ordinal_(scan.Trials()),
          scan_(scan) {}

    // The trials' kinds change as threads lay subtrees out: read under the lock.
    bool Next(Trial& trial) {
      const auto lock = walk_.crew_.Lock();
      if (ordinal_ == static_cast<int>(trials_.size())) {
        return false;
      }
      trial = trials_[ordinal_++];
      return true;
    }
    static int CellOf(const Trial& trial) { return trial.cell; }
    bool ReachCell(int order) { return walk_.ReachCell(order, scan_); }
    // The trial's value, and whether it competes; none once stopped. A subtree's is the
    // answer that stands with the bounds that scan hands it: one at hand, searched by a thread
    // of the crew while this one waits or helps, or searched here when nobody searches it.
    std::optional<TrialValue> Score(const Trial& trial, const NodeScan& scan) {
      Crew& crew = walk_.crew_;
      const CutOffBounds bounds = scan.ChildBounds();
      if (crew.Stopped()) {
        return std::nullopt;
      }
      if (trial.kind == TrialKind::kLeaf) {
        ++walk_.leaves_;
        return TrialValue{trial.value, true};
      }
      if (trial.kind == TrialKind::kNode) {
        return walk_.Walked(walk_.WalkNode(trial.index, bounds));
      }
      std::unique_lock lock = crew.Lock();
      const TopLevels::Subtree& subtree = walk_.Reach(trial.index, bounds);
      while (subtree.laidOutAs < 0) {
        if (crew.Stopped()) {
          return std::nullopt;
        }
        if (walk_.Answers(trial.index, bounds)) {
          return walk_.Took(index_, subtree);
        }
        if (subtree.state == TopLevels::State::kRunning) {
          crew.WaitOrHelp(lock);
          continue;
        }
        const Crew::Job job = walk_.levels_.StartJob(trial.index, bounds, true);
        const SearchSignals signals = crew.WalkSearches(job);
        lock.unlock();
        const QuietOutcome outcome = SearchBy(crew.Kernel(), *job.position, job.search, signals);
        lock.lock();
        crew.Done(crew.Walker(), job, outcome);
      }
      const int node = subtree.laidOutAs;
      lock.unlock();
      return walk_.Walked(walk_.WalkNode(node, bounds));
    }
    static bool PassOver() { return false; }
    bool Recorded(const Trial&, const NodeScan& scan, bool cut) {
      walk_.Publish(index_, scan, cut);
      return true;
    }
    static bool HandsBack(const Trial&) { return false; }

   private:
    TopWalk& walk_;
    const int index_;
    const std::vector<Trial>& trials_;
    int ordinal_;
    const NodeScan& scan_;
  };

  // Enters the node with bounds, and publishes where its scan begins for the likely walk.
  Entered Enter(int index, CutOffBounds bounds) {
    const auto lock = crew_.Lock();
    const TopLevels::Start start = levels_.StartOf(index, bounds);
    TopLevels::Node& node = levels_.NodeAt(index);
    node.scan = start.scan;
    leaves_ += start.leaves;
    crew_.Changed();
    return {index, node, start.scan};
  }

  // The walk of a node below the top, entered with bounds.
  NodeScan WalkNode(int index, CutOffBounds bounds) {
    const Entered entered = Enter(index, bounds);
    NodeScan scan = entered.scan;
    NodeSteps steps(*this, entered, scan);
    ScanNode(scan, steps, nullptr);
    NarrowChildren(entered.node.parent, scan.Window());
    return scan;
  }

  // What the top node reports as the walk scans it.
  TopReport ReportOfTop() { return {game_.boardSize, 0, topScores_}; }

  // Where the watcher took the search over, if it did.
  const std::optional<TopNodeState>& Handover() const { return handover_; }

  // The outcome once the scan of the top node, top, has ended.
  QuietOutcome OutcomeOf(const NodeScan& top) const {
    QuietOutcome outcome;
    outcome.result = top.Result();
    outcome.leaves = leaves_;
    outcome.topMoveScores = topScores_;
    outcome.window = {top.Window(), window_.children};
    outcome.stopped = crew_.Stopped();
    return outcome;
  }

 private:
  // Under the lock: the walk comes to the subtree, which it takes with bounds. It is laid out
  // as a node here when it is deep and a thread waits that could share it.
  const TopLevels::Subtree& Reach(int index, CutOffBounds bounds) {
    levels_.Reach(index);
    crew_.StartThreadsWhenDue();
    const TopLevels::Subtree& subtree = levels_.SubtreeAt(index);
    if (crew_.Idle() && !crew_.Stopped() && levels_.WorthSplitting(subtree, bounds)) {
      crew_.GiveUp(index);
      levels_.Expand(index, false);
    }
    return subtree;
  }

  // Under the lock: whether the subtree's answer stands with bounds; a search under way with
  // other bounds is given up, and an answer that does not stand is searched again.
  bool Answers(int index, CutOffBounds bounds) {
    const TopLevels::Subtree& subtree = levels_.SubtreeAt(index);
    const bool stands = levels_.Stands(subtree, bounds);
    if (subtree.state == TopLevels::State::kDone && stands) {
      return true;
    }
    if (subtree.state == TopLevels::State::kRunning && !stands) {
      crew_.GiveUp(index);
    }
    if (!stands) {
      levels_.SearchAgain(index);
    }
    return false;
  }

  // Under the lock: the answer of a subtree of parent, with its leaves and window.
  std::optional<TrialValue> Took(int parent, const TopLevels::Subtree& subtree) {
    leaves_ += subtree.leaves;
    NarrowChildren(parent, subtree.window.top);
    return TrialValue{subtree.result.value, subtree.result.x != kNoMove};
  }

  // The node's scan after each trial; after a trial that cut, the subtrees below the trials
  // after it are dropped, and their searches given up.
  void Publish(int index, const NodeScan& scan, bool cut) {
    const auto lock = crew_.Lock();
    levels_.NodeAt(index).scan = scan;
    if (cut) {
      levels_.DropFrom(index, scan.Trials(), [this](int subtree) {
        crew_.GiveUp(subtree);
        levels_.SearchAgain(subtree);
      });
    }
    crew_.Changed();
  }

  // The window of the search (SearchWindow), as the one-thread search narrows it: the top
  // node's cut tests, and those of each of its children, walked here or searched whole, whose
  // cutBounds come from the top node's passBound. tested is the window of a child of parent.
  void NarrowChildren(int parent, const CutInterval& tested) {
    if (parent == 0) {
      window_.children = window_.children.Within(tested);
    }
  }

  std::optional<TrialValue> Walked(const NodeScan& scan) const {
    if (crew_.Stopped()) {
      return std::nullopt;
    }
    return scan.Answer();
  }

  // Tells the watcher that the top node's scan, at top, comes to the cell of order; false when
  // it takes the search over there.
  bool ReachCell(int order, const NodeScan& top) {
    if (watcher_ == nullptr || crew_.Stopped() ||
        watcher_->TopCellScanned(order, rules::CellCount(game_), leaves_)) {
      return true;
    }
    handover_.emplace(TopNodeState{order - 1, top, topScores_, leaves_, window_.children});
    return false;
  }

  TopLevels& levels_;
  Crew& crew_;
  const rules::GameState& game_;
  SearchWatcher* const watcher_;
  std::int64_t leaves_ = 0;  // of the answers that stand
  MoveScores topScores_;
  SearchWindow window_ = SearchWindow::Open();
  std::optional<TopNodeState> handover_;  // once the watcher takes the search over
};

}  // namespace engine
