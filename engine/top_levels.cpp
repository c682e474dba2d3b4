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

// The node with its trials, recursively down to the subtrees levels down; returns its index.
// The game is left as it was.
int TopLevels::LayOut(rules::GameState& game, int parent, int ordinal, int levels, int depth,
                      char side) {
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

// A later trial waits until its elder sibling has been walked (young brothers wait). A node
// that the walk has not entered yet still has its initial best, and hands its first child its
// passBound, its parent's best when the walk comes to it: only that much of its bounds is
// guessed.
std::optional<CutOffBounds> TopLevels::Guess(int index, int ordinal) const {
  if (!cutOff_) {
    return CutOffBounds{};
  }
  const Node& node = nodes_[index];
  if (node.scan) {
    if (ordinal > 0 && node.scan->Trials() == 0) {
      return std::nullopt;
    }
    return node.scan->ChildBounds();
  }
  if (ordinal > 0) {
    return std::nullopt;
  }
  const std::optional<int> passBound =
      node.parent < 0 ? search_.bounds.passBound : BestBefore(node.parent, node.ordinal);
  if (!passBound) {
    return std::nullopt;
  }
  // The node's cutBound does not reach its children.
  return NodeScan(node.side, cutOff_, {0, *passBound}).ChildBounds();
}

// The best of the node as the walk will likely come to its trial of order ordinal.
std::optional<int> TopLevels::BestBefore(int index, int ordinal) const {
  const Node& node = nodes_[index];
  if (ordinal == 0) {
    return SignOf(node.side) * kInitialBest;
  }
  if (node.scan && node.scan->Trials() > 0) {
    return node.scan->Best();
  }
  return std::nullopt;
}

}  // namespace engine
