// The static evaluation as first written, for the searches of the oracle: one score for a
// position, always from black's point of view, and the share of it that every cell
// contributes.
#pragma once

#include <array>

#include "rules/board.h"

namespace oracle {

// Per-cell terms, indexed like the board storage (x·20 + y).
using CellScores = std::array<int, rules::kStorageCells>;

// Bonus for a full board that one side holds the majority of.
inline constexpr int kWinBonus = 1000;

// The weight of cell (x, y) on an n × n board: 3, plus 2 on the edge, minus 1 on the second
// line (the ring just inside the edge and the edge cells beside a corner), plus 1 in a corner.
// So a corner weighs 6, an edge cell beside a corner 4, another edge cell 5, a second-line
// cell off the edge 2 and an interior cell 3.
int CellWeight(int x, int y, int n);

// Scores the position in game: the sum of +weight for every black disc and −weight for every
// white disc of the board in play, plus ±kWinBonus once the board is full and one side has
// more discs. Writes each cell's term (0 for an empty cell) into cellScores for the cells of
// the board in play and leaves the other entries as they are.
int Evaluate(const rules::GameState& game, CellScores& cellScores);

}  // namespace oracle
