// The rest of a parallel search's top-level node on the caller's thread, with hooks, once its
// watcher has taken the search over (SearchWatcher::TakeOver): from the cell where the
// parallel walk stopped, each trial is played on the game's board and its child searched by
// the one-thread search with the hooks, so that from there every hook is called as the
// one-thread search calls it. The node goes on with the walk's scan, by the rules of a node
// (node_rules.h).
#pragma once

#include "engine/kernels.h"
#include "engine/node_scan.h"
#include "engine/parallel_search.h"
#include "engine/searcher.h"
#include "rules/board.h"

namespace engine {

// Whether a parallel search of game can be taken over: no trial of its top node is a leaf,
// which the hooks would be shown with cell scores that only the one-thread search keeps.
inline bool CanTakeOver(const rules::GameState& game, int depth) {
  int empty = 0;
  for (int x = 0; x < game.boardSize; ++x) {
    for (int y = 0; y < game.boardSize; ++y) {
      empty += game.At(x, y) == rules::kEmpty;
    }
  }
  // A trial fills the board when a single cell is empty.
  return !ScoredAsLeaf(depth <= 0, empty <= 1);
}

// searcher, a BasicSearcher, searches game, whose board holds the top node's position, with
// hooks, its hooks; game must pass CanTakeOver. Leaves the board as it found it.
template <typename Searcher, typename Hooks>
QuietOutcome FinishTopAlone(Searcher& searcher, Hooks& hooks, rules::GameState& game,
                            const QuietSearch& search, const TopNodeState& top) {
  const bool cutOff = search.kind == SearchKind::kCutOff;
  const int n = game.boardSize;
  NodeScan scan = top.scan;
  QuietOutcome outcome;
  outcome.topMoveScores = top.moveScores;
  CutInterval children = top.childrenWindow;
  searcher.SetPositionsSearched(top.leaves);
  int progress = top.scanned;
  for (int cell = top.scanned; cell < n * n; ++cell) {
    const int x = cell / n;
    const int y = cell % n;
    if (hooks.DepthSetting() == search.depth && !searcher.StopRequested()) {
      hooks.ReportProgress(++progress, n * n);
    }
    if (searcher.StopRequested()) {
      break;
    }
    if (!rules::CanPlace(game, search.side, x, y)) {
      continue;
    }
    const rules::Board saved = game.board;
    rules::PlaceDisc(game, search.side, x, y);
    hooks.TrialPlaced();
    int childX = kNoMove;
    int childY = kNoMove;
    const char opponent = rules::Opponent(search.side);
    const int value = cutOff ? searcher.SearchAlphaBeta(search.depth - 1, opponent, childX, childY,
                                                        scan.ChildBounds())
                             : searcher.SearchMinimax(search.depth - 1, opponent, childX, childY);
    game.board = saved;
    if (searcher.StopRequested()) {
      break;
    }
    outcome.topMoveScores[rules::CellIndex(x, y)] = value;
    children = children.Within(searcher.Window().top);
    const bool cut = scan.Record(rules::CellIndex(x, y), value, childX != kNoMove);
    hooks.TrialUndone();
    if (cut) {
      break;
    }
  }
  const int move = scan.Move();
  outcome.result = {scan.Best(), move == kNoMove ? kNoMove : move / rules::kMaxBoardSize,
                    move == kNoMove ? kNoMove : move % rules::kMaxBoardSize};
  outcome.leaves = searcher.PositionsSearched();
  outcome.window = {scan.Window(), children};
  outcome.stopped = searcher.StopRequested();
  if (!outcome.stopped) {
    hooks.NodeDone(search.side, outcome.topMoveScores, cutOff);
  }
  return outcome;
}

}  // namespace engine
