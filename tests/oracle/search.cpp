#include "oracle/search.h"

#include <algorithm>

namespace oracle {

namespace {

int InitialBest(char side) { return side == rules::kBlack ? kBlackInitialBest : kWhiteInitialBest; }

// Strict, so that among trials of equal value the first in scan order stays the best.
bool Improves(char side, int value, int best) {
  return side == rules::kBlack ? value > best : value < best;
}

// Strict as well: a trial equal to the bound goes on.
bool CutsOff(char side, int value, int cutBound) {
  return side == rules::kBlack ? value < cutBound : value > cutBound;
}

}  // namespace

// The storage of one search node, on the stack of its own call: nothing is allocated.
struct Searcher::Node {
  Node(int depth, char side, std::optional<CutOffBounds> bounds, int total)
      : depth(depth), side(side), bounds(bounds), best(InitialBest(side)), total(total) {
    moveScores.fill(kUnscored);
  }

  const int depth;
  const char side;
  const std::optional<CutOffBounds> bounds;  // empty in the full-width search
  int best;
  int x = kNoMove;
  int y = kNoMove;
  int progress = 0;  // cells reported to ReportProgress so far
  const int total;
  MoveScores moveScores;
  rules::Board saved;  // the whole storage, taken before each trial
};

// The value of one trial move and whether it may become the node's best.
struct Searcher::Trial {
  int value = 0;
  bool competes = false;
};

Searcher::Searcher(rules::GameState& game, SearchHooks& hooks) : game_(game), hooks_(hooks) {}

int Searcher::SearchMinimax(int depth, char side, int& x, int& y) {
  return SearchNode(std::max(depth, 0), side, x, y, std::nullopt);
}

int Searcher::SearchAlphaBeta(int depth, char side, int& x, int& y, CutOffBounds bounds) {
  return SearchNode(std::max(depth, 0), side, x, y, bounds);
}

int Searcher::SearchNode(int depth, char side, int& x, int& y, std::optional<CutOffBounds> bounds) {
  Node node(depth, side, bounds, rules::CellCount(game_));
  const bool finished = ScanCells(node);
  x = node.x;
  y = node.y;
  if (finished) {
    hooks_.NodeDone(side, node.moveScores, bounds.has_value());
  }
  return node.best;
}

// Tries the legal moves of the node's side in scan order, x outer and y inner, until the
// scan ends or a trial cuts it off. Returns false when a stop was requested: the node then
// returns at once and calls no further hook.
bool Searcher::ScanCells(Node& node) {
  // The size is read as each loop starts.
  const int columns = game_.boardSize;
  for (int x = 0; x < columns; ++x) {
    const int rows = game_.boardSize;
    for (int y = 0; y < rows; ++y) {
      if (stopRequested_) {
        return false;
      }
      ReportCell(node);
      if (stopRequested_) {
        return false;
      }
      if (!rules::CanPlace(game_, node.side, x, y)) {
        continue;
      }
      const std::optional<int> value = TryMove(node, x, y);
      if (!value) {
        return false;
      }
      // The trial's own value is compared, whether or not it competed for the best.
      if (node.bounds && CutsOff(node.side, *value, node.bounds->cutBound)) {
        return true;
      }
    }
  }
  return true;
}

// Every scanned cell, legal or not, counts towards the progress of a node whose depth is
// the one the hooks watch. A stop requested while the depth is asked reports nothing more.
void Searcher::ReportCell(Node& node) {
  const bool watched = hooks_.DepthSetting() == node.depth;
  if (watched && !stopRequested_) {
    ++node.progress;
    hooks_.ReportProgress(node.progress, node.total);
  }
}

// Plays the node's side on (x, y), scores the result, records it and takes the move back.
// Returns the trial's value, or nothing when a stop was requested meanwhile; the board is
// restored either way.
std::optional<int> Searcher::TryMove(Node& node, int x, int y) {
  node.saved = game_.board;
  rules::PlaceDisc(game_, node.side, x, y);
  hooks_.TrialPlaced();
  Trial trial;
  if (!stopRequested_) {
    trial = ScoreTrial(node);
  }
  if (stopRequested_) {
    game_.board = node.saved;
    return std::nullopt;
  }
  node.moveScores[rules::CellIndex(x, y)] = trial.value;
  if (trial.competes && Improves(node.side, trial.value, node.best)) {
    node.best = trial.value;
    node.x = x;
    node.y = y;
  }
  game_.board = node.saved;
  hooks_.TrialUndone();
  if (stopRequested_) {
    return std::nullopt;
  }
  return trial.value;
}

// The trial position on the board is a leaf at depth 0 and when it fills the board (the
// game's end is asked only with depth left). Otherwise the other side answers one level
// deeper. A child that chose no move gives its initial best, which is recorded but never
// taken as the best: the search lets no side pass.
Searcher::Trial Searcher::ScoreTrial(const Node& node) {
  if (node.depth == 0 || rules::GameResult(game_) != rules::kGameGoesOn) {
    return ScoreLeaf();
  }
  // The child compares its trials with this node's passBound, the best of the node two
  // levels up, and hands this node's best on to its own children.
  std::optional<CutOffBounds> childBounds;
  if (node.bounds) {
    childBounds = CutOffBounds{node.bounds->passBound, node.best};
  }
  int childX = kNoMove;
  int childY = kNoMove;
  const int value =
      SearchNode(node.depth - 1, rules::Opponent(node.side), childX, childY, childBounds);
  return {value, childX != kNoMove};
}

Searcher::Trial Searcher::ScoreLeaf() {
  const int value = Evaluate(game_, cellScores_);
  ++positionsSearched_;
  hooks_.LeafScored(value, positionsSearched_);
  return {value, true};
}

}  // namespace oracle
