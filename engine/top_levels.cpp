#include "engine/top_levels.h"

#include <algorithm>

#include "engine/evaluate.h"

namespace engine {

TopLevels::TopLevels(const rules::GameState& game, const QuietSearch& search, std::size_t enough)
    : search_(search), cutOff_(search.kind == SearchKind::kCutOff) {
  rules::GameState copy = game;
  const int depth = std::max(search.depth, 0);
  for (int levels = 1;; ++levels) {
    nodes_.clear();
    subtrees_.clear();
    LayOut(copy, -1, 0, levels, depth, search.side);
    if (subtrees_.size() >= enough || levels >= std::min(depth, kMaxLevels)) {
      return;
    }
  }
}

void TopLevels::Expand(int index, bool inPieces) {
  Subtree& subtree = subtrees_[index];
  subtree.dropped = true;
  rules::GameState game = subtree.position;
  const int node = LayOut(game, subtree.parent, subtree.ordinal, 1, subtree.depth, subtree.side);
  nodes_[node].inPieces = inPieces;
  Trial& trial = nodes_[subtree.parent].trials[subtree.ordinal];
  trial.kind = TrialKind::kNode;
  trial.index = node;
  subtree.laidOutAs = node;
}

void TopLevels::ExpandHandedBack(int index, bool inPieces, const QuietOutcome& outcome) {
  Expand(index, inPieces);
  Node& node = nodes_[subtrees_[index].laidOutAs];
  const auto last = std::find_if(node.trials.begin(), node.trials.end(), [&](const Trial& trial) {
    return trial.cell == outcome.handedBackAfter;
  });
  const int scanned = static_cast<int>(last - node.trials.begin()) + 1;
  node.handedBack = HandedBack{scanned, outcome.result, outcome.leaves, outcome.window};
}

TopLevels::Start TopLevels::StartOf(int index, CutOffBounds bounds) const {
  const Node& node = nodes_[index];
  const std::optional<HandedBack>& before = node.handedBack;
  if (!before || !Holds(before->window, bounds, node.side)) {
    return {NodeScan(node.side, cutOff_, bounds), 0};
  }
  return {
      NodeScan::After(node.side, cutOff_, bounds, before->trials, before->best, before->window.top),
      before->leaves};
}

// The node with its trials, recursively down to the subtrees levels down; returns its index.
// The game is left as it was.
int TopLevels::LayOut(rules::GameState& game, int parent, int ordinal, int levels, int depth,
                      char side) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back({parent, ordinal, side, {}, std::nullopt, std::nullopt});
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
      Trial trial{rules::CellIndex(x, y), TrialKind::kLeaf, 0, 0};
      if (ScoredAsLeaf(depth == 0, rules::GameResult(game) != rules::kGameGoesOn)) {
        trial.value = Evaluate(game, terms);
      } else if (levels == 1) {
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
        trial.index = LayOut(game, index, trialOrdinal, levels - 1, depth - 1, opponent);
      }
      nodes_[index].trials.push_back(trial);
      game.board = saved;
    }
  }
  return index;
}

TopLevels::Found TopLevels::FirstToSearch() const {
  const LikelyScan top{nodes_[0].scan.value_or(NodeScan(search_.side, cutOff_, search_.bounds)),
                       true, nodes_[0].scan.has_value()};
  Pass pass{false, {}};
  WalkLikely(0, top, pass);
  if (!pass.found.toSearch && cutOff_) {
    Pass hurried{true, {}};
    WalkLikely(0, top, hurried);
    pass.found.toSearch = hurried.found.toSearch;
  }
  return pass.found;
}

// The likely walk of the node from its likely scan, until it finds a candidate. Returns the
// node's answer when every trial it takes has an answer at hand.
std::optional<TopLevels::Answer> TopLevels::WalkLikely(int index, LikelyScan likely,
                                                       Pass& pass) const {
  const Node& node = nodes_[index];
  NodeScan& scan = likely.scan;
  bool complete = true;
  bool answered = scan.Trials() > 0;
  for (int i = scan.Trials(); i < static_cast<int>(node.trials.size()); ++i) {
    const Trial& trial = node.trials[i];
    // The full-width search hands every trial the same bounds: none.
    const bool guessable = !cutOff_ || i == 0 || answered || (pass.hurried && likely.entered);
    const std::optional<Answer> answer = TrialLikely(trial, likely, guessable, pass);
    if (pass.found.toSearch) {
      return std::nullopt;
    }
    if (!answer) {
      complete = false;
      if (node.inPieces && !likely.sure) {
        break;
      }
      likely.sure = likely.sure && !cutOff_;
      continue;
    }
    answered = true;
    if (scan.Record(trial.cell, answer->value, answer->competes)) {
      break;
    }
  }
  if (!complete) {
    return std::nullopt;
  }
  return Answer{scan.Best(), scan.Move() != kNoMove};
}

// One trial on the likely walk: its answer if at hand, else none, having found a candidate
// at it or below it when its bounds are guessable.
std::optional<TopLevels::Answer> TopLevels::TrialLikely(const Trial& trial,
                                                        const LikelyScan& likely, bool guessable,
                                                        Pass& pass) const {
  const CutOffBounds bounds = likely.scan.ChildBounds();
  Found& found = pass.found;
  switch (trial.kind) {
    case TrialKind::kLeaf:
      return Answer{trial.value, true};
    case TrialKind::kSubtree: {
      const Subtree& subtree = subtrees_[trial.index];
      const bool done = subtree.state == State::kDone;
      if (done && Holds(subtree.window, bounds, subtree.side)) {
        return Answer{subtree.result.value, subtree.result.x != kNoMove};
      }
      // An answer that does not stand with these bounds is searched again with them.
      if (guessable && (done || subtree.state == State::kWaiting) && !subtree.dropped) {
        found.toSearch = Candidate{trial.index, bounds, likely.sure};
      } else if (subtree.state == State::kRunning && subtree.searchedWith == bounds &&
                 !subtree.dropped && !found.toShare) {
        found.toShare = Candidate{trial.index, bounds, likely.sure};
      }
      return std::nullopt;
    }
    case TrialKind::kNode:
      break;
  }
  if (!guessable) {
    return std::nullopt;
  }
  const Node& child = nodes_[trial.index];
  if (child.scan) {
    return WalkLikely(trial.index, {*child.scan, true, true}, pass);
  }
  return WalkLikely(trial.index, {StartOf(trial.index, bounds).scan, likely.sure, false}, pass);
}

}  // namespace engine
