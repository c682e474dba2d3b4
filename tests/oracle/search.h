// The game-tree searches as first written: straightforward, on the byte board alone, each
// node testing every cell, copying the whole board before each trial and counting every
// leaf anew. The engine's searches must agree with them call for call. Values are from
// black's point of view: black maximises, white minimises.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/evaluate.h"
#include "engine/search_hooks.h"
#include "engine/search_request.h"
#include "rules/board.h"

namespace oracle {

// The hooks, the evaluation, and the values that mark moves and bounds are the engine's.
using engine::CellScores;
using engine::Evaluate;
using engine::kBlackInitialBest;
using engine::kNoMove;
using engine::kUnscored;
using engine::kWhiteInitialBest;
using engine::MoveScores;
using engine::SearchHooks;

// The two bounds of a node of the cut-off search, as the engine's searches take them: each
// trial's value is compared with cutBound; passBound is handed to every child as the child's
// cutBound.
using engine::CutOffBounds;

// Runs searches on game, calling hooks from every node. Both searches scan all n × n cells of
// every node, x outer and y inner, try each legal move of the side to move on the board and
// take it back, and leave the board exactly as they found it.
class Searcher {
 public:
  Searcher(rules::GameState& game, SearchHooks& hooks);

  // Full-width search of depth plies below side's own move (below 0 counts as 0). Returns the
  // best value and its move in x, y; with no move chosen, the initial best and kNoMove. Side
  // is 'B' or 'W'.
  int SearchMinimax(int depth, char side, int& x, int& y);

  // As SearchMinimax, but a node stops scanning once a trial's value passes its cutBound:
  // below it for black, above it for white. A child's cutBound is its parent's passBound, and
  // its passBound is its parent's best when the child is called, so a node compares its
  // trials with the best of the node two levels up. That is not textbook alpha-beta, and the
  // values and moves found can differ from SearchMinimax's.
  int SearchAlphaBeta(int depth, char side, int& x, int& y, CutOffBounds bounds);

  // The number of leaves scored; the computer turn sets it to 0 before a search.
  std::int64_t PositionsSearched() const { return positionsSearched_; }
  void SetPositionsSearched(std::int64_t count) { positionsSearched_ = count; }

  // The per-cell terms of the leaf scored last.
  const CellScores& LastCellScores() const { return cellScores_; }

  // Called from a hook, for instance when the window is closing: every node of the running
  // search returns at once, with the board restored and no further hook called. The value it
  // returns then means nothing; the flag stays set until ClearStop.
  void RequestStop() { stopRequested_ = true; }
  bool StopRequested() const { return stopRequested_; }
  void ClearStop() { stopRequested_ = false; }

 private:
  struct Node;
  struct Trial;

  int SearchNode(int depth, char side, int& x, int& y, std::optional<CutOffBounds> bounds);
  bool ScanCells(Node& node);
  void ReportCell(Node& node);
  std::optional<int> TryMove(Node& node, int x, int y);
  Trial ScoreTrial(const Node& node);
  Trial ScoreLeaf();

  rules::GameState& game_;
  SearchHooks& hooks_;
  std::int64_t positionsSearched_ = 0;
  CellScores cellScores_{};
  bool stopRequested_ = false;
};

}  // namespace oracle
