// What a search board provides. A search board keeps the position of the byte board as bit
// sets, beside it, so that the search finds and plays its moves a whole line at a time and
// keeps the evaluation up to date move by move instead of counting it anew at every leaf.
// The boards of one or two words (BitBoard) and of a word per column (WideBoard) are two
// designs of it.
#pragma once

#include <concepts>

#include "engine/kernel/kernel_build.h"
#include "rules/board.h"

namespace engine {
REVERSI_KERNEL_BEGIN

// The two colours as indices into a search board's bit sets, black first.
enum Colour : int { kBlackColour = 0, kWhiteColour = 1 };

constexpr Colour Other(Colour colour) { return static_cast<Colour>(colour ^ 1); }

// The colour of a side letter, 'B' or 'W'.
constexpr Colour ColourOf(char side) { return side == rules::kWhite ? kWhiteColour : kBlackColour; }

// The discs of the side to move and of the side that waits, for a board whose bit set of
// discs is Bits. A position is a value that each node of a search holds for itself, so that
// it can be kept in registers.
template <typename Bits>
struct SidePosition {
  Bits own;
  Bits opponent;
  bool operator==(const SidePosition&) const = default;
};

template <typename Board>
concept SearchBoard = requires(const Board board, const rules::GameState& game, Colour colour,
                               const typename Board::Position& position,
                               const typename Board::Cell& cell, const typename Board::Flips& flips,
                               typename Board::Cells cells, typename Board::Cell& next) {
  // The largest size of board it takes.
  { Board::kMaxSize } -> std::convertible_to<int>;

  // The board of game, whose size is at most kMaxSize. The cells in play hold ' ', 'B' or
  // 'W', as the rules leave them.
  Board(game);

  // The game's position with colour to move: a SidePosition of the board's bit sets.
  { board.PositionOf(colour) } -> std::same_as<typename Board::Position>;
  requires std::same_as<typename Board::Position, SidePosition<decltype(Board::Position::own)>>;

  // A cell of the board: its coordinates, and where it lies in the board's bit sets.
  { cell.x } -> std::convertible_to<int>;
  { cell.y } -> std::convertible_to<int>;

  // Cells handed out one at a time in scan order, x outer and y inner; false when none is
  // left. Every legal move of the side to move is among its candidates, and only empty cells.
  { cells.Next(next) } -> std::same_as<bool>;
  { board.Candidates(position) } -> std::same_as<typename Board::Cells>;

  // What a disc of the side to move on the empty cell turns: None() when the move is not
  // legal.
  { board.FlipsOf(position, cell) } -> std::same_as<typename Board::Flips>;
  { flips.None() } -> std::same_as<bool>;
  // The position that the move leaves, with the other side to move.
  { Board::After(position, cell, flips) } -> std::same_as<typename Board::Position>;

  // How much the move raises its colour's share of the evaluation: the weight of the cell,
  // and twice the weight of every turned disc, which changes sides.
  { board.Gain(cell, flips) } -> std::same_as<int>;
  // The evaluation without its end term from the point of view of the side to move: its
  // weights less the other side's.
  { board.OwnScore(position) } -> std::same_as<int>;
  // The discs on the board, and how many more the side to move has than the other.
  { Board::Discs(position) } -> std::same_as<int>;
  { Board::Lead(position) } -> std::same_as<int>;

  // Calls visit(x, y) for every disc that the move on cell turns.
  board.ForEachFlipped(cell, flips, [](int, int) {});
};

REVERSI_KERNEL_END
}  // namespace engine
