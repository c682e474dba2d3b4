#include "engine/evaluate.h"

namespace engine {

namespace {

bool IsEdge(int x, int y, int n) { return x == 0 || x == n - 1 || y == 0 || y == n - 1; }

bool IsCorner(int x, int y, int n) { return (x == 0 || x == n - 1) && (y == 0 || y == n - 1); }

// The ring just inside the edge, and the edge cells beside a corner; never a corner itself.
bool IsSecondLine(int x, int y, int n) { return x == 1 || x == n - 2 || y == 1 || y == n - 2; }

}  // namespace

int CellWeight(int x, int y, int n) {
  return 3 + (IsEdge(x, y, n) ? 2 : 0) - (IsSecondLine(x, y, n) ? 1 : 0) +
         (IsCorner(x, y, n) ? 1 : 0);
}

int Evaluate(const rules::GameState& game, CellScores& cellScores) {
  const int n = game.boardSize;
  int blackDiscs = 0;
  int whiteDiscs = 0;
  int score = 0;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      const char code = game.At(x, y);
      int term = 0;
      if (code == rules::kBlack) {
        ++blackDiscs;
        term = CellWeight(x, y, n);
      } else if (code == rules::kWhite) {
        ++whiteDiscs;
        term = -CellWeight(x, y, n);
      }
      cellScores[rules::CellIndex(x, y)] = term;
      score += term;
    }
  }
  // The bonus stands in no cell.
  if (blackDiscs + whiteDiscs == rules::CellCount(game)) {
    if (blackDiscs > whiteDiscs) {
      score += kWinBonus;
    } else if (whiteDiscs > blackDiscs) {
      score -= kWinBonus;
    }
  }
  return score;
}

}  // namespace engine
