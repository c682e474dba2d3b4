// A search board of up to 20 × 20 cells whose positions are one 32-bit word per column and
// side, too many for the whole-line fills of BitBoard: moves are found from the cells next to
// an opponent disc, and turned by walking the directions in which one lies.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/evaluate.h"
#include "engine/kernel/kernel_build.h"
#include "engine/kernel/search_board.h"
#include "rules/board.h"

namespace engine {
REVERSI_KERNEL_BEGIN

class WideBoard {
 public:
  static constexpr int kMaxSize = rules::kMaxBoardSize;

  // Bit y + 1 of column word x + 1 is cell (x, y). The words and bits around the board stay
  // empty, a sentinel border: every walk off the board meets an empty cell and stops. Laid end to
  // end, the words make one string of bits in which cell (x, y) is bit (x + 1)·32 + y + 1: rising
  // bits follow the scan order, and a step in a direction is a fixed distance.
  using Column = std::uint32_t;
  static constexpr int kColumnBits = 32;
  static constexpr int kColumns = kMaxSize + 2;
  using Columns = std::array<Column, kColumns>;

  struct Cell {
    int bit;
    int x;
    int y;
  };

  // The discs that a move turns: the length of the turned run in each direction, indexed by
  // the neighbour that the direction starts at (see wide_board::kSteps), how many they are
  // and their weights added up.
  struct Flips {
    std::array<std::int8_t, 9> runs{};
    int count = 0;
    int weight = 0;
    bool None() const { return count == 0; }
  };

  class Cells {
   public:
    Cells(const Columns& columns, int size) : columns_(columns), last_(size) {}
    bool Next(Cell& cell);

   private:
    Columns columns_;
    int column_ = 1;
    int last_;
  };

  using Position = SidePosition<Columns>;

  explicit WideBoard(const rules::GameState& game);

  Position PositionOf(Colour colour) const { return {discs_[colour], discs_[Other(colour)]}; }

  // The empty cells next to a disc of the other side.
  Cells Candidates(const Position& position) const;
  Flips FlipsOf(const Position& position, const Cell& cell) const;
  static Position After(const Position& position, const Cell& cell, const Flips& flips);

  int Gain(const Cell& cell, const Flips& flips) const {
    return weight_[cell.bit] + 2 * flips.weight;
  }
  int OwnScore(const Position& position) const;
  static int Discs(const Position& position) {
    return Count(position.own) + Count(position.opponent);
  }
  static int Lead(const Position& position) {
    return Count(position.own) - Count(position.opponent);
  }

  template <typename Visit>
  void ForEachFlipped(const Cell& cell, const Flips& flips, Visit visit) const;

 private:
  // Bits are never negative, and the shifts and masks below rely on it.
  static bool Has(const Columns& columns, int bit) {
    const unsigned at = static_cast<unsigned>(bit);
    return (columns[at / kColumnBits] >> (at % kColumnBits)) & 1;
  }
  static void Flip(Columns& columns, int bit) {
    const unsigned at = static_cast<unsigned>(bit);
    columns[at / kColumnBits] ^= Column{1} << (at % kColumnBits);
  }
  // The 3 × 3 block of columns around cell, nine bits: bit (dx + 1)·3 + dy + 1 is the cell
  // (x + dx, y + dy).
  static unsigned Block(const Columns& columns, const Cell& cell);
  static int Count(const Columns& columns);
  int Weight(const Columns& columns) const;

  int size_;
  std::array<Columns, 2> discs_{};  // the game's, indexed by colour
  Column inPlay_ = 0;               // the bits of the cells in play in one column word
  std::array<std::int8_t, kColumns * kColumnBits> weight_{};
};

namespace wide_board {

// The distance between the bits of a cell and of its neighbour at each bit of a block: the
// step in that direction, 0 for the cell itself.
constexpr std::array<int, 9> MakeSteps() {
  std::array<int, 9> steps{};
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      steps[(dx + 1) * 3 + dy + 1] = dx * WideBoard::kColumnBits + dy;
    }
  }
  return steps;
}

inline constexpr std::array<int, 9> kSteps = MakeSteps();

// The bit of the cell itself in a block.
inline constexpr unsigned kCentre = 1u << 4;

// The bit of cell (x, y), inside the ring of empty cells around the board.
constexpr int BitOf(int x, int y) { return (x + 1) * WideBoard::kColumnBits + y + 1; }

}  // namespace wide_board

inline WideBoard::WideBoard(const rules::GameState& game) : size_(game.boardSize) {
  for (int x = 0; x < size_; ++x) {
    for (int y = 0; y < size_; ++y) {
      const int bit = wide_board::BitOf(x, y);
      if (game.At(x, y) == rules::kBlack) {
        Flip(discs_[kBlackColour], bit);
      } else if (game.At(x, y) == rules::kWhite) {
        Flip(discs_[kWhiteColour], bit);
      }
      weight_[bit] = static_cast<std::int8_t>(CellWeight(x, y, size_));
    }
  }
  inPlay_ = ((Column{1} << size_) - 1) << 1;
}

inline int WideBoard::Weight(const Columns& columns) const {
  int weight = 0;
  for (int x = 0; x < size_; ++x) {
    for (int y = 0; y < size_; ++y) {
      const int bit = wide_board::BitOf(x, y);
      weight += Has(columns, bit) ? weight_[bit] : 0;
    }
  }
  return weight;
}

inline int WideBoard::OwnScore(const Position& position) const {
  return Weight(position.own) - Weight(position.opponent);
}

inline int WideBoard::Count(const Columns& columns) {
  int discs = 0;
  for (const Column column : columns) {
    discs += std::popcount(column);
  }
  return discs;
}

inline bool WideBoard::Cells::Next(Cell& cell) {
  for (; column_ <= last_; ++column_) {
    Column& bits = columns_[column_];
    if (bits != 0) {
      const int y = std::countr_zero(bits);
      bits &= bits - 1;
      cell = {column_ * kColumnBits + y, column_ - 1, y - 1};
      return true;
    }
  }
  return false;
}

inline WideBoard::Cells WideBoard::Candidates(const Position& position) const {
  const Columns& own = position.own;
  const Columns& opponent = position.opponent;
  Columns candidates{};
  for (int column = 1; column <= size_; ++column) {
    Column near = opponent[column - 1] | opponent[column] | opponent[column + 1];
    near |= (near << 1) | (near >> 1);
    candidates[column] = near & inPlay_ & ~(own[column] | opponent[column]);
  }
  return Cells(candidates, size_);
}

inline unsigned WideBoard::Block(const Columns& columns, const Cell& cell) {
  const unsigned below = static_cast<unsigned>(cell.y);  // the bit of the row above the cell
  const int column = cell.x + 1;
  return ((columns[column - 1] >> below) & 7) | (((columns[column] >> below) & 7) << 3) |
         (((columns[column + 1] >> below) & 7) << 6);
}

// Only the directions whose first cell holds an opponent disc can turn anything; they are
// read off the block around the cell and walked one by one.
inline WideBoard::Flips WideBoard::FlipsOf(const Position& position, const Cell& cell) const {
  const Columns& own = position.own;
  const Columns& opponent = position.opponent;
  Flips flips;
  for (unsigned open = Block(opponent, cell) & ~wide_board::kCentre; open != 0; open &= open - 1) {
    const int near = std::countr_zero(open);
    const int step = wide_board::kSteps[near];
    int run = 0;
    int weight = 0;
    int bit = cell.bit + step;
    for (; Has(opponent, bit); bit += step) {
      ++run;
      weight += weight_[bit];
    }
    // A disc of own ends the run, or it turns nothing; which is as hard to foresee as the
    // position, so it is chosen by a mask instead of a jump.
    const int closed = -static_cast<int>(Has(own, bit));
    flips.runs[near] = static_cast<std::int8_t>(run & closed);
    flips.count += run & closed;
    flips.weight += weight & closed;
  }
  return flips;
}

inline WideBoard::Position WideBoard::After(const Position& position, const Cell& cell,
                                            const Flips& flips) {
  Position after{position.opponent, position.own};
  Flip(after.opponent, cell.bit);
  for (int near = 0; near < 9; ++near) {
    for (int k = 1, bit = cell.bit + wide_board::kSteps[near]; k <= flips.runs[near];
         ++k, bit += wide_board::kSteps[near]) {
      Flip(after.own, bit);
      Flip(after.opponent, bit);
    }
  }
  return after;
}

template <typename Visit>
void WideBoard::ForEachFlipped(const Cell& cell, const Flips& flips, Visit visit) const {
  for (int near = 0; near < 9; ++near) {
    for (int k = 1, bit = cell.bit + wide_board::kSteps[near]; k <= flips.runs[near];
         ++k, bit += wide_board::kSteps[near]) {
      visit(bit / kColumnBits - 1, bit % kColumnBits - 1);
    }
  }
}

static_assert(SearchBoard<WideBoard>);

REVERSI_KERNEL_END
}  // namespace engine
