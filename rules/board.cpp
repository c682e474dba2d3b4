#include "rules/board.h"

namespace rules {

void ResetBoard(GameState& game, int n) {
  game.boardSize = n;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      game.board[CellIndex(x, y)] = kEmpty;
    }
  }
  // For odd n the block sits up and to the left of the middle.
  const int m = n / 2 - 1;
  game.board[CellIndex(m, m)] = kBlack;
  game.board[CellIndex(m, m + 1)] = kWhite;
  game.board[CellIndex(m + 1, m)] = kWhite;
  game.board[CellIndex(m + 1, m + 1)] = kBlack;
}

namespace {

// Walks from next to (x, y) in one direction over a run that starts with an opponent disc.
// Returns the number of steps from (x, y) to the last opponent disc of the run when a disc of
// side closes it, and 0 when the run is broken by an empty cell or the edge. Codes other than
// side, its opponent and empty neither break nor extend the run.
int BracketedRunLength(const GameState& game, char side, int x, int y, Direction d) {
  const char opponent = Opponent(side);
  int cx = x + d.dx;
  int cy = y + d.dy;
  if (!game.OnBoard(cx, cy) || game.At(cx, cy) != opponent) {
    return 0;
  }
  int last = 1;
  for (int step = 2;; ++step) {
    cx += d.dx;
    cy += d.dy;
    if (!game.OnBoard(cx, cy)) {
      return 0;
    }
    const char code = game.At(cx, cy);
    if (code == side) {
      return last;
    }
    if (code == kEmpty) {
      return 0;
    }
    if (code == opponent) {
      last = step;
    }
  }
}

struct DiscCounts {
  int black = 0;
  int white = 0;
};

DiscCounts CountDiscs(const GameState& game) {
  DiscCounts counts;
  for (int x = 0; x < game.boardSize; ++x) {
    for (int y = 0; y < game.boardSize; ++y) {
      const char code = game.At(x, y);
      counts.black += code == kBlack;
      counts.white += code == kWhite;
    }
  }
  return counts;
}

}  // namespace

bool CanPlace(const GameState& game, char side, int x, int y) {
  if (!game.OnBoard(x, y) || game.At(x, y) != kEmpty) {
    return false;
  }
  for (const Direction d : kDirections) {
    if (BracketedRunLength(game, side, x, y, d) > 0) {
      return true;
    }
  }
  return false;
}

bool HasLegalMove(const GameState& game, char side) {
  for (int x = 0; x < game.boardSize; ++x) {
    for (int y = 0; y < game.boardSize; ++y) {
      if (CanPlace(game, side, x, y)) {
        return true;
      }
    }
  }
  return false;
}

void PlaceDisc(GameState& game, char side, int x, int y) {
  game.board[CellIndex(x, y)] = side;
  for (const Direction d : kDirections) {
    const int length = BracketedRunLength(game, side, x, y, d);
    for (int step = 1; step <= length; ++step) {
      game.board[CellIndex(x + step * d.dx, y + step * d.dy)] = side;
    }
  }
}

char GameResult(const GameState& game) {
  const DiscCounts counts = CountDiscs(game);
  if (counts.black + counts.white != CellCount(game)) {
    return kGameGoesOn;
  }
  if (counts.black > counts.white) {
    return kBlack;
  }
  if (counts.white > counts.black) {
    return kWhite;
  }
  return kDraw;
}

int DiscMargin(const GameState& game) {
  const DiscCounts counts = CountDiscs(game);
  return counts.black > counts.white ? counts.black - counts.white : counts.white - counts.black;
}

int DiscCount(const GameState& game) {
  const DiscCounts counts = CountDiscs(game);
  return counts.black + counts.white;
}

}  // namespace rules
