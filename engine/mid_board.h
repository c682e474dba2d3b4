// A board of up to 11 × 11 cells whose positions are two 64-bit words per side, kept beside
// the byte board so that moves and flips are found a whole line at a time, as on the small
// board. Each 128-bit set of cells is a low and a high word; a step that moves bits across
// from one to the other carries them over.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <experimental/simd>
#include <functional>

#include "engine/colour.h"
#include "engine/inlining.h"
#include "rules/board.h"

namespace engine {

class MidBoard {
 public:
  static constexpr int kMaxSize = 11;

  // Cell (x, y) is bit x·11 + y of the pair of words, the low word first, so that rising
  // bits follow the scan order, x outer and y inner.
  struct Bits {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const Bits&) const = default;
  };

  struct Cell {
    int bit;
    int x;
    int y;
  };

  // The discs that a move turns.
  struct Flips {
    Bits bits;
    bool None() const { return (bits.low | bits.high) == 0; }
  };

  // Cells handed out one at a time in scan order.
  class Cells {
   public:
    explicit Cells(Bits bits) : bits_(bits) {}
    bool Next(Cell& cell);

   private:
    Bits bits_;
  };

  // The discs of the side to move and of the side that waits, as on the small board.
  struct Position {
    Bits own;
    Bits opponent;
    bool operator==(const Position&) const = default;
  };

  // The board of game, whose size is at most kMaxSize, and its position. The cells in play
  // hold ' ', 'B' or 'W', as the rules leave them.
  explicit MidBoard(const rules::GameState& game);

  // The game's position with colour to move.
  Position PositionOf(Colour colour) const { return {discs_[colour], discs_[Other(colour)]}; }

  // The legal moves of the side to move.
  REVERSI_INLINE Cells Candidates(const Position& position) const;
  // What a disc of the side to move on the empty cell turns; nothing when the move is not
  // legal.
  REVERSI_INLINE static Flips FlipsOf(const Position& position, const Cell& cell);
  // The position that the move leaves, with the other side to move.
  static Position After(const Position& position, const Cell& cell, const Flips& flips);

  // How much the move raises its colour's share of the evaluation: the weight of the cell,
  // and twice the weight of every turned disc, which changes sides.
  int Gain(const Cell& cell, const Flips& flips) const {
    return weight_[cell.bit] + 2 * Weight(flips.bits);
  }
  // The evaluation without its end term from the point of view of the side to move: its
  // weights less the other side's.
  int OwnScore(const Position& position) const {
    return Weight(position.own) - Weight(position.opponent);
  }
  static int Discs(const Position& position) {
    return Count(position.own) + Count(position.opponent);
  }
  // How many more discs the side to move has than the other.
  static int Lead(const Position& position) {
    return Count(position.own) - Count(position.opponent);
  }

  // Calls visit(x, y) for every disc that the move on cell turns.
  template <typename Visit>
  void ForEachFlipped(const Cell& cell, const Flips& flips, Visit visit) const;

 private:
  // The sum of the weights of cells.
  int Weight(Bits cells) const;
  static int Count(Bits cells) { return std::popcount(cells.low) + std::popcount(cells.high); }

  std::array<Bits, 2> discs_{};  // the game's, indexed by colour
  Bits inPlay_;
  // weightBits_[k]: the cells whose weight has bit k set; weights are 2 to 6.
  std::array<Bits, 3> weightBits_{};
  std::array<int, kMaxSize * kMaxSize> weight_{};
};

namespace mid_board {

using Word = std::uint64_t;
constexpr int kSide = MidBoard::kMaxSize;
constexpr int kWordBits = 64;

constexpr MidBoard::Bits BitOf(int bit) {
  return bit < kWordBits ? MidBoard::Bits{Word{1} << bit, 0}
                         : MidBoard::Bits{0, Word{1} << (bit - kWordBits)};
}

constexpr MidBoard::Bits Or(MidBoard::Bits a, MidBoard::Bits b) {
  return {a.low | b.low, a.high | b.high};
}

// The cells of row y = 0 and of row y = 10, onto which a step along a column would wrap.
constexpr MidBoard::Bits RowCells(int y) {
  MidBoard::Bits row;
  for (int x = 0; x < kSide; ++x) {
    row = Or(row, BitOf(x * kSide + y));
  }
  return row;
}

// The four directions of a group side by side, one lane each, as on the small board; a set
// of cells per lane is a pair of words.
using Lanes = std::experimental::fixed_size_simd<Word, 4>;
using LaneValues = std::array<Word, 4>;

struct LanePair {
  Lanes low;
  Lanes high;
};

struct LanePairValues {
  LaneValues low;
  LaneValues high;
};

// The operations on lanes are forced inline (see REVERSI_INLINE): the search's node functions
// that use them are large, and left to itself the compiler stops inlining them there.
REVERSI_INLINE Lanes Load(const LaneValues& values) {
  return Lanes(values.data(), std::experimental::element_aligned);
}

REVERSI_INLINE LanePair Load(const LanePairValues& values) {
  return {Load(values.low), Load(values.high)};
}

REVERSI_INLINE LanePair Spread(MidBoard::Bits bits) { return {Lanes(bits.low), Lanes(bits.high)}; }

REVERSI_INLINE LanePair operator&(const LanePair& a, const LanePair& b) {
  return {a.low & b.low, a.high & b.high};
}
REVERSI_INLINE LanePair operator|(const LanePair& a, const LanePair& b) {
  return {a.low | b.low, a.high | b.high};
}
REVERSI_INLINE LanePair operator~(const LanePair& a) { return {~a.low, ~a.high}; }

// All bits set in the lanes where cells has any, no bit in the others.
REVERSI_INLINE Lanes AllWhereAny(const Lanes& cells) { return -((cells | -cells) >> 63); }
REVERSI_INLINE Lanes AllWhereAny(const LanePair& cells) {
  return AllWhereAny(cells.low | cells.high);
}

// Every cell moved by distance, less than a word, towards higher or lower bits.
template <bool kRising>
REVERSI_INLINE LanePair Shift(const LanePair& cells, const Lanes& distance) {
  const Lanes across = Lanes(kWordBits) - distance;
  if constexpr (kRising) {
    return {cells.low << distance, (cells.high << distance) | (cells.low >> across)};
  } else {
    return {(cells.low >> distance) | (cells.high << across), cells.high >> distance};
  }
}

struct Group {
  std::array<int, 4> directions;  // indices into rules::kDirections
  LaneValues distances;           // how far a step moves a bit
  LanePairValues landings;        // the cells that a step can land on without wrapping
};

constexpr Group MakeGroup(bool rising) {
  Group group{};
  int lane = 0;
  for (int d = 0; d < 8; ++d) {
    const rules::Direction step = rules::kDirections[d];
    const int distance = step.dx * kSide + step.dy;
    if ((distance > 0) == rising) {
      const MidBoard::Bits wrapped = step.dy == 1    ? RowCells(0)
                                     : step.dy == -1 ? RowCells(kSide - 1)
                                                     : MidBoard::Bits{};
      group.directions[lane] = d;
      group.distances[lane] = static_cast<Word>(rising ? distance : -distance);
      group.landings.low[lane] = ~wrapped.low;
      group.landings.high[lane] = ~wrapped.high;
      ++lane;
    }
  }
  return group;
}

template <bool kRising>
inline constexpr Group kGroup = MakeGroup(kRising);

// For every cell, the cells from it to the edge of an 11 × 11 board in each direction of
// the two groups. The cells of a smaller board's rays that lie outside it hold no disc, so
// they end a run of discs as an empty cell does.
struct Rays {
  LanePairValues rising;
  LanePairValues falling;
};

constexpr MidBoard::Bits RayOf(int x, int y, rules::Direction step) {
  MidBoard::Bits ray;
  for (int cx = x + step.dx, cy = y + step.dy; cx >= 0 && cx < kSide && cy >= 0 && cy < kSide;
       cx += step.dx, cy += step.dy) {
    ray = Or(ray, BitOf(cx * kSide + cy));
  }
  return ray;
}

constexpr std::array<Rays, kSide * kSide> MakeRays() {
  std::array<Rays, kSide * kSide> rays{};
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      for (int lane = 0; lane < 4; ++lane) {
        const MidBoard::Bits rising =
            RayOf(x, y, rules::kDirections[kGroup<true>.directions[lane]]);
        const MidBoard::Bits falling =
            RayOf(x, y, rules::kDirections[kGroup<false>.directions[lane]]);
        rays[x * kSide + y].rising.low[lane] = rising.low;
        rays[x * kSide + y].rising.high[lane] = rising.high;
        rays[x * kSide + y].falling.low[lane] = falling.low;
        rays[x * kSide + y].falling.high[lane] = falling.high;
      }
    }
  }
  return rays;
}

inline constexpr std::array<Rays, kSide* kSide> kRays = MakeRays();

REVERSI_INLINE MidBoard::Bits Union(const LanePair& lanes) {
  return {std::experimental::reduce(lanes.low, std::bit_or<>()),
          std::experimental::reduce(lanes.high, std::bit_or<>())};
}

// As on the small board, with a fourth doubling step, taken as two, for runs of up to nine.
template <bool kRising>
REVERSI_INLINE LanePair MovesIn(const LanePair& own, const LanePair& opponent) {
  const Lanes step = Load(kGroup<kRising>.distances);
  const LanePair landings = Load(kGroup<kRising>.landings);
  LanePair through = opponent & landings;
  LanePair reached = own;
  reached = reached | (through & Shift<kRising>(reached, step));
  through = through & Shift<kRising>(through, step);
  reached = reached | (through & Shift<kRising>(reached, step * 2));
  through = through & Shift<kRising>(through, step * 2);
  reached = reached | (through & Shift<kRising>(reached, step * 4));
  through = through & Shift<kRising>(through, step * 4);
  reached = reached | (through & Shift<kRising>(Shift<kRising>(reached, step * 4), step * 4));
  return Shift<kRising>(reached & opponent, step) & landings;
}

// As on the small board. The lowest stop of a rising ray is in the low word when that has
// one; the cells below it are the stop less one, with the borrow carried into the high word.
template <bool kRising>
REVERSI_INLINE LanePair TurnedIn(const LanePairValues& rayValues, const LanePair& own,
                                 const LanePair& opponent) {
  const LanePair rays = Load(rayValues);
  const LanePair stops = rays & ~opponent;
  if constexpr (kRising) {
    const Lanes lowEmpty = ~AllWhereAny(stops.low);
    const LanePair first = {stops.low & -stops.low, stops.high & -stops.high & lowEmpty};
    const Lanes firstLowEmpty = ~AllWhereAny(first.low);
    const LanePair before = {first.low - 1, first.high + firstLowEmpty};
    const Lanes closed = AllWhereAny(first & own);
    const LanePair between = rays & before;
    return {between.low & closed, between.high & closed};
  } else {
    const Lanes step = Load(kGroup<kRising>.distances);
    LanePair below = Shift<kRising>(stops, step);
    below = below | Shift<kRising>(below, step);
    below = below | Shift<kRising>(below, step * 2);
    below = below | Shift<kRising>(below, step * 4);
    below = below | Shift<kRising>(Shift<kRising>(below, step * 4), step * 4);
    const Lanes closed = AllWhereAny(stops & ~below & own);
    const LanePair between = rays & ~(stops | below);
    return {between.low & closed, between.high & closed};
  }
}

}  // namespace mid_board

inline bool MidBoard::Cells::Next(Cell& cell) {
  int bit = 0;
  if (bits_.low != 0) {
    bit = std::countr_zero(bits_.low);
    bits_.low &= bits_.low - 1;
  } else if (bits_.high != 0) {
    bit = mid_board::kWordBits + std::countr_zero(bits_.high);
    bits_.high &= bits_.high - 1;
  } else {
    return false;
  }
  cell = {bit, bit / mid_board::kSide, bit % mid_board::kSide};
  return true;
}

inline MidBoard::Cells MidBoard::Candidates(const Position& position) const {
  using mid_board::MovesIn;
  const mid_board::LanePair own = mid_board::Spread(position.own);
  const mid_board::LanePair opponent = mid_board::Spread(position.opponent);
  const Bits moves = mid_board::Union(MovesIn<true>(own, opponent) | MovesIn<false>(own, opponent));
  const Bits occupied = mid_board::Or(position.own, position.opponent);
  return Cells(
      {moves.low & inPlay_.low & ~occupied.low, moves.high & inPlay_.high & ~occupied.high});
}

inline MidBoard::Flips MidBoard::FlipsOf(const Position& position, const Cell& cell) {
  using mid_board::TurnedIn;
  const mid_board::Rays& rays = mid_board::kRays[cell.bit];
  const mid_board::LanePair own = mid_board::Spread(position.own);
  const mid_board::LanePair opponent = mid_board::Spread(position.opponent);
  return {mid_board::Union(TurnedIn<true>(rays.rising, own, opponent) |
                           TurnedIn<false>(rays.falling, own, opponent))};
}

inline MidBoard::Position MidBoard::After(const Position& position, const Cell& cell,
                                          const Flips& flips) {
  const Bits placed = mid_board::Or(flips.bits, mid_board::BitOf(cell.bit));
  return {{position.opponent.low ^ flips.bits.low, position.opponent.high ^ flips.bits.high},
          {position.own.low ^ placed.low, position.own.high ^ placed.high}};
}

inline int MidBoard::Weight(Bits cells) const {
  int weight = 0;
  for (int k = 0; k < static_cast<int>(weightBits_.size()); ++k) {
    weight += (std::popcount(cells.low & weightBits_[k].low) +
               std::popcount(cells.high & weightBits_[k].high))
              << k;
  }
  return weight;
}

template <typename Visit>
void MidBoard::ForEachFlipped(const Cell&, const Flips& flips, Visit visit) const {
  for (mid_board::Word rest = flips.bits.low; rest != 0; rest &= rest - 1) {
    const int bit = std::countr_zero(rest);
    visit(bit / mid_board::kSide, bit % mid_board::kSide);
  }
  for (mid_board::Word rest = flips.bits.high; rest != 0; rest &= rest - 1) {
    const int bit = mid_board::kWordBits + std::countr_zero(rest);
    visit(bit / mid_board::kSide, bit % mid_board::kSide);
  }
}

}  // namespace engine
