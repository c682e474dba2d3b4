// What a parallel search searches, read from its top: the walk of the top levels
// (top_levels.h) on the caller's thread, in order, each node by the top node's scan
// (node_scan.h) as the one-thread search takes its top node, with the answers of the subtrees
// from the crew (search_crew.h), which searches them. Values and bounds are from black's point
// of view, as the kernel takes them.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/kernel/node_scan.h"
#include "engine/kernels.h"
#include "engine/parallel_search.h"
#include "engine/search_crew.h"
#include "engine/top_levels.h"
#include "rules/board.h"

namespace engine {

class TopWalk {
 public:
  TopWalk(Crew& crew, const rules::GameState& game, SearchWatcher* watcher)
      : crew_(crew), game_(game), watcher_(watcher) {}

  QuietOutcome Search(const QuietSearch& search) {
    QuietOutcome outcome;
    outcome.topMoveScores.fill(kUnscored);
    topScores_ = &outcome.topMoveScores;
    const NodeScan top = WalkNode(0, search.bounds);
    crew_.Finish();
    if (handover_) {
      return watcher_->TakeOver(search, *handover_, crew_.Stop());
    }
    outcome.result = top.Result();
    outcome.leaves = leaves_;
    outcome.window = window_;
    outcome.stopped = crew_.Stopped();
    return outcome;
  }

 private:
  // A node's steps in its scan: its trials as the layout holds them, each answered by the walk
  // of a node below or by the crew, and the scan published after each.
  class NodeSteps {
   public:
    using Trial = TopLevels::Trial;

    NodeSteps(TopWalk& walk, int node, int trials, const NodeScan& scan)
        : walk_(walk), node_(node), ordinal_(scan.Trials()), trials_(trials), scan_(scan) {}

    bool Next(Trial& trial) {
      if (ordinal_ == trials_) {
        return false;
      }
      trial = walk_.crew_.TrialOf(node_, ordinal_++);
      return true;
    }
    static int CellOf(const Trial& trial) { return trial.cell; }
    bool ReachCell(int order) { return walk_.ReachCell(order, scan_); }
    // The trial's value, and whether it competes; none once stopped.
    std::optional<TrialValue> Score(const Trial& trial, const NodeScan& scan) {
      Crew& crew = walk_.crew_;
      if (crew.Stopped()) {
        return std::nullopt;
      }
      const CutOffBounds childBounds = scan.ChildBounds();
      switch (trial.kind) {
        case TopLevels::TrialKind::kLeaf:
          ++walk_.leaves_;
          return TrialValue{trial.value, true};
        case TopLevels::TrialKind::kNode:
          return walk_.Walked(walk_.WalkNode(trial.index, childBounds));
        case TopLevels::TrialKind::kSubtree:
          break;
      }
      const std::optional<Crew::Taken> taken = crew.Take(trial.index, childBounds);
      if (!taken) {
        return std::nullopt;
      }
      if (taken->node >= 0) {
        return walk_.Walked(walk_.WalkNode(taken->node, childBounds));
      }
      walk_.leaves_ += taken->leaves;
      walk_.NarrowChildren(node_, taken->window.top);
      return taken->answer;
    }
    static bool PassOver() { return false; }
    bool Recorded(const Trial&, const NodeScan& scan, bool cut) {
      walk_.crew_.Publish(node_, scan, cut);
      return true;
    }
    static bool HandsBack(const Trial&) { return false; }

   private:
    TopWalk& walk_;
    const int node_;
    int ordinal_;
    const int trials_;
    const NodeScan& scan_;
  };

  NodeScan WalkNode(int index, CutOffBounds bounds) {
    const auto [node, start] = crew_.Enter(index, bounds);
    NodeScan scan = start.scan;
    leaves_ += start.leaves;
    NodeSteps steps(*this, index, static_cast<int>(node.trials.size()), scan);
    TopReport top{game_.boardSize, 0, *topScores_};
    ScanNode(scan, steps, index == 0 ? &top : nullptr);
    if (index == 0) {
      window_.top = scan.Window();
    } else {
      NarrowChildren(node.parent, scan.Window());
    }
    return scan;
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
    handover_.emplace(TopNodeState{order - 1, top, *topScores_, leaves_, window_.children});
    return false;
  }

  Crew& crew_;
  const rules::GameState& game_;
  SearchWatcher* const watcher_;
  std::int64_t leaves_ = 0;  // of the answers that stand
  MoveScores* topScores_ = nullptr;
  SearchWindow window_ = SearchWindow::Open();
  std::optional<TopNodeState> handover_;  // once the watcher takes the search over
};

}  // namespace engine
