// Positions for the engine's tests. Each carries stale discs in the storage outside its
// n × n board, as a game on a larger board leaves them, which nothing may read.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/board.h"
#include "rules/board_text.h"

namespace engine_test {

// rows as the board text reads them: "B.W./...", row y = 0 first.
inline rules::GameState Position(std::string_view rows, int n) {
  rules::GameState game;
  for (int i = 0; i < rules::kStorageCells; ++i) {
    game.board[i] = i % 3 == 0 ? rules::kWhite : rules::kBlack;
  }
  std::string error;
  EXPECT_TRUE(rules::ParseBoardRows(rows, n, game, error)) << error;
  return game;
}

inline rules::GameState StartPosition(int n) {
  std::string rows(n, '.');
  for (int y = 1; y < n; ++y) {
    rows += '/' + std::string(n, '.');
  }
  rules::GameState game = Position(rows, n);
  rules::ResetBoard(game, n);
  return game;
}

inline std::vector<std::pair<int, int>> LegalMoves(const rules::GameState& game, char side) {
  std::vector<std::pair<int, int>> moves;
  for (int x = 0; x < game.boardSize; ++x) {
    for (int y = 0; y < game.boardSize; ++y) {
      if (rules::CanPlace(game, side, x, y)) {
        moves.emplace_back(x, y);
      }
    }
  }
  return moves;
}

// The position after up to `moves` random legal moves from the start; a side without a move
// passes, and play ends early when neither side can move.
inline rules::GameState PlayedOutPosition(int n, int moves, unsigned seed) {
  rules::GameState game = StartPosition(n);
  std::mt19937 random(seed);
  char side = rules::kBlack;
  for (int played = 0; played < moves;) {
    const auto legal = LegalMoves(game, side);
    if (legal.empty()) {
      if (LegalMoves(game, rules::Opponent(side)).empty()) {
        break;
      }
      side = rules::Opponent(side);
      continue;
    }
    const auto [x, y] = legal[random() % legal.size()];
    rules::PlaceDisc(game, side, x, y);
    side = rules::Opponent(side);
    ++played;
  }
  return game;
}

// The n × n entries of a grid indexed like the board, one row per y.
template <typename Grid>
std::vector<std::vector<int>> GridRows(const Grid& grid, int n) {
  std::vector<std::vector<int>> rows(n, std::vector<int>(n));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      rows[y][x] = grid[rules::CellIndex(x, y)];
    }
  }
  return rows;
}

}  // namespace engine_test
