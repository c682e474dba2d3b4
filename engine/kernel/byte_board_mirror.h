// The byte board of the game as hooks that read it see it while a search runs: the search
// plays its trials on the positions of a search board and writes them onto the byte board
// only for such hooks, either along with every trial or, for hooks that show the search on
// demand, rebuilt from the trials on the way down just before a call that shows it.
#pragma once

#include "engine/kernel/kernel_build.h"
#include "engine/kernel/search_board.h"
#include "rules/board.h"

namespace engine {
REVERSI_KERNEL_BEGIN

template <SearchBoard Board>
class ByteBoardMirror {
 public:
  using Cell = typename Board::Cell;
  using Flips = typename Board::Flips;

  // The trial of a node while it is on the board.
  struct Trial {
    bool on = false;
    Cell cell{};
    Flips flips{};
  };

  ByteBoardMirror(rules::GameState& game, const Board& board)
      : game_(game), board_(board), searched_(game.board) {}

  // Writes side's move on cell, which turns flips, onto the byte board.
  void Play(const Cell& cell, const Flips& flips, char side) { Paint(cell, flips, side, side); }
  // Takes it off again; the bytes outside the move's cells are never touched.
  void TakeBack(const Cell& cell, const Flips& flips, char side) {
    Paint(cell, flips, rules::kEmpty, rules::Opponent(side));
  }

  // The board as the search found it, with the trials of node's ancestors and node's own trial.
  // A node has parent (none at the top), trial and Side().
  template <typename Node>
  [[gnu::noinline]] void Rebuild(const Node& node, const Trial& own) {
    game_.board = searched_;
    PlayTrials(node.parent);
    if (own.on) {
      Play(own.cell, own.flips, node.Side());
    }
  }

  // Whatever the hooks read, and however the search ended, the board is as it was found.
  void Restore() { game_.board = searched_; }

 private:
  // Root first, since a trial may turn a disc that its ancestor's trial placed or turned.
  template <typename Node>
  void PlayTrials(const Node* node) {
    if (node == nullptr) {
      return;
    }
    PlayTrials(node->parent);
    if (node->trial.on) {
      Play(node->trial.cell, node->trial.flips, node->Side());
    }
  }

  void Paint(const Cell& cell, const Flips& flips, char placed, char turned) {
    game_.board[rules::CellIndex(cell.x, cell.y)] = placed;
    board_.ForEachFlipped(cell, flips,
                          [&](int x, int y) { game_.board[rules::CellIndex(x, y)] = turned; });
  }

  rules::GameState& game_;
  const Board& board_;
  const rules::Board searched_;  // the byte board as the search found it
};

REVERSI_KERNEL_END
}  // namespace engine
