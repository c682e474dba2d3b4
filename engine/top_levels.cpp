#include "engine/top_levels.h"

#include <algorithm>

#include "engine/evaluate.h"

namespace engine {

TopLevels::TopLevels(const rules::GameState& game, const QuietSearch& search, std::size_t enough,
                     const SplitRule& split)
    : search_(search), cutOff_(search.kind == SearchKind::kCutOff), split_(split) {
  rules::GameState copy = game;
  const int depth = std::max(search.depth, 0);
  for (int levels = 1;; ++levels) {
    nodes_.clear();
    subtrees_.clear();
    LayOut(copy, -1, 0, levels, depth, search.side, rules::DiscCount(game));
    if (subtrees_.size() >= enough || levels >= std::min(depth, kMaxLevels)) {
      return;
    }
  }
}

bool TopLevels::Stands(const Subtree& subtree, CutOffBounds bounds) const {
  if (subtree.state == State::kDone) {
    return Holds(subtree.window, bounds, subtree.side);
  }
  return subtree.searchedWith == bounds;
}

bool TopLevels::ShouldExpand(const Subtree& subtree, bool sure) const {
  const SplitRule::Limits& limits = sure ? split_.sure : split_.unsure;
  return subtrees_.size() < kMaxSubtrees && subtree.depth >= limits.minDepth &&
         search_.depth - subtree.depth <= limits.maxLevel;
}

bool TopLevels::WorthSplitting(const Subtree& subtree, CutOffBounds bounds) const {
  return subtree.laidOutAs < 0 && (subtree.state == State::kWaiting || !Stands(subtree, bounds)) &&
         ShouldExpand(subtree, true);
}

void TopLevels::Expand(int index, bool inPieces) {
  Subtree& subtree = subtrees_[index];
  subtree.dropped = true;
  rules::GameState game = subtree.position;
  const int node =
      LayOut(game, subtree.parent, subtree.ordinal, 1, subtree.depth, subtree.side, subtree.discs);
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

// The node with its trials, recursively down to the subtrees levels down, on game, which holds
// discs; returns its index. The game is left as it was.
int TopLevels::LayOut(rules::GameState& game, int parent, int ordinal, int levels, int depth,
                      char side, int discs) {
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
      if (ScoredAsLeaf(depth == 0, FillsBoard(discs, rules::CellCount(game)))) {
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
        subtree.discs = discs + 1;
      } else {
        trial.kind = TrialKind::kNode;
        trial.index = LayOut(game, index, trialOrdinal, levels - 1, depth - 1, opponent, discs + 1);
      }
      nodes_[index].trials.push_back(trial);
      game.board = saved;
    }
  }
  return index;
}

TopLevels::Found TopLevels::FirstToSearch(std::size_t count) const {
  const LikelyScan top{nodes_[0].scan.value_or(NodeScan(search_.side, cutOff_, search_.bounds)),
                       true, nodes_[0].scan.has_value()};
  Pass pass{false, count, {}};
  WalkLikely(0, top, pass);
  if (!pass.Full() && cutOff_) {
    Pass hurried{true, count, {pass.found.toSearch, std::nullopt}};
    WalkLikely(0, top, hurried);
    pass.found.toSearch = std::move(hurried.found.toSearch);
  }
  return pass.found;
}

bool TopLevels::Pass::Includes(int subtree) const {
  return std::any_of(
      found.toSearch.begin(), found.toSearch.end(),
      [subtree](const Candidate& candidate) { return candidate.subtree == subtree; });
}

TopLevels::Picked TopLevels::Pick(std::size_t count) {
  if (subtrees_.empty()) {
    return {};
  }
  for (;;) {
    const Found found = FirstToSearch(count);
    const auto deep = std::find_if(
        found.toSearch.begin(), found.toSearch.end(), [this](const Candidate& candidate) {
          return ShouldExpand(subtrees_[candidate.subtree], candidate.sure);
        });
    if (deep != found.toSearch.end()) {
      Expand(deep->subtree, !deep->sure);
      continue;
    }
    Picked picked;
    for (const Candidate& candidate : found.toSearch) {
      picked.jobs.push_back(StartJob(candidate.subtree, candidate.bounds, candidate.sure));
    }
    if (picked.jobs.size() < count && found.toShare &&
        ShouldExpand(subtrees_[found.toShare->subtree], true)) {
      picked.share = found.toShare->subtree;
    }
    return picked;
  }
}

TopLevels::Job TopLevels::StartJob(int index, CutOffBounds bounds, bool sure) {
  Subtree& subtree = subtrees_[index];
  subtree.state = State::kRunning;
  subtree.searchedWith = bounds;
  return {index, &subtree.position, QuietSearch(search_.kind, subtree.depth, subtree.side, bounds),
          sure};
}

void TopLevels::Record(const Job& job, const QuietOutcome& outcome) {
  Subtree& subtree = subtrees_[job.subtree];
  const bool handedBack = !outcome.stopped && outcome.handedBackAfter != kNoMove;
  // A subtree that the walk will never take is not laid out.
  if (handedBack && !subtree.dropped) {
    ExpandHandedBack(job.subtree, !job.sure, outcome);
  }
  if (outcome.stopped || handedBack) {
    subtree.state = State::kWaiting;
    return;
  }
  subtree.state = State::kDone;
  subtree.result = outcome.result;
  subtree.leaves = outcome.leaves;
  subtree.window = outcome.window;
}

// A node's steps on the likely walk: its trials from where its likely scan stands, each with
// its answer when at hand; a trial without one is passed over, unless the node is searched in
// pieces and not surely so, or a candidate was found.
class TopLevels::LikelySteps {
 public:
  using Trial = TopLevels::Trial;

  LikelySteps(const TopLevels& levels, const Node& node, LikelyScan& likely, Pass& pass)
      : levels_(levels),
        node_(node),
        likely_(likely),
        pass_(pass),
        ordinal_(likely.scan.Trials()),
        answered_(ordinal_ > 0) {}

  bool Next(Trial& trial) {
    if (ordinal_ == static_cast<int>(node_.trials.size())) {
      return false;
    }
    trial = node_.trials[ordinal_++];
    return true;
  }
  static int CellOf(const Trial& trial) { return trial.cell; }
  static bool ReachCell(int) { return true; }
  std::optional<TrialValue> Score(const Trial& trial, const NodeScan&) {
    // The full-width search hands every trial the same bounds: none.
    const bool guessable =
        !levels_.cutOff_ || ordinal_ == 1 || answered_ || (pass_.hurried && likely_.entered);
    const std::optional<TrialValue> answer = levels_.TrialLikely(trial, likely_, guessable, pass_);
    answered_ = answered_ || answer.has_value();
    return answer;
  }
  bool PassOver() {
    if (pass_.Full()) {
      return false;
    }
    complete_ = false;
    if (node_.inPieces && !likely_.sure) {
      return false;
    }
    likely_.sure = likely_.sure && !levels_.cutOff_;
    return true;
  }
  static bool Recorded(const Trial&, const NodeScan&, bool) { return true; }
  static bool HandsBack(const Trial&) { return false; }
  // Whether every trial taken had an answer at hand.
  bool Complete() const { return complete_; }

 private:
  const TopLevels& levels_;
  const Node& node_;
  LikelyScan& likely_;
  Pass& pass_;
  int ordinal_;  // of the next trial
  bool answered_;
  bool complete_ = true;
};

// The likely walk of the node from its likely scan, until it finds a candidate. Returns the
// node's answer when every trial it takes has an answer at hand.
std::optional<TrialValue> TopLevels::WalkLikely(int index, LikelyScan likely, Pass& pass) const {
  LikelySteps steps(*this, nodes_[index], likely, pass);
  if (ScanNode(likely.scan, steps, nullptr) == ScanEnd::kEndedEarly || !steps.Complete()) {
    return std::nullopt;
  }
  return likely.scan.Answer();
}

// One trial on the likely walk: its answer if at hand, else none, having found a candidate
// at it or below it when its bounds are guessable.
std::optional<TrialValue> TopLevels::TrialLikely(const Trial& trial, const LikelyScan& likely,
                                                 bool guessable, Pass& pass) const {
  const CutOffBounds bounds = likely.scan.ChildBounds();
  Found& found = pass.found;
  switch (trial.kind) {
    case TrialKind::kLeaf:
      return TrialValue{trial.value, true};
    case TrialKind::kSubtree: {
      const Subtree& subtree = subtrees_[trial.index];
      const bool done = subtree.state == State::kDone;
      if (done && Holds(subtree.window, bounds, subtree.side)) {
        return TrialValue{subtree.result.value, subtree.result.x != kNoMove};
      }
      // An answer that does not stand with these bounds is searched again with them. A subtree
      // found to search already, by the pass before a hurried one, is passed over as one under
      // way.
      if (guessable && (done || subtree.state == State::kWaiting) && !subtree.dropped &&
          !pass.Includes(trial.index)) {
        found.toSearch.push_back({trial.index, bounds, likely.sure});
        if (!found.toShare) {
          found.toShare = found.toSearch.back();
        }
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
