// A board of up to 8 × 8 cells whose positions are one 64-bit word per side, kept beside the
// byte board so that moves and flips are found a whole line at a time.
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

class SmallBoard {
 public:
  static constexpr int kMaxSize = 8;

  // Cell (x, y) is bit x·8 + y, so that the bits in rising order follow the scan order, x
  // outer and y inner.
  using Bits = std::uint64_t;

  struct Cell {
    int bit;
    int x;
    int y;
  };

  // The discs that a move turns.
  struct Flips {
    Bits bits;
    bool None() const { return bits == 0; }
  };

  // Cells handed out one at a time in scan order.
  class Cells {
   public:
    explicit Cells(Bits bits) : bits_(bits) {}
    bool Next(Cell& cell);

   private:
    Bits bits_;
  };

  // The discs of the side to move and of the side that waits. A position is a value that
  // each node of a search holds for itself, so that it can be kept in registers.
  struct Position {
    Bits own;
    Bits opponent;
    bool operator==(const Position&) const = default;
  };

  // The board of game, whose size is at most kMaxSize, and its position. The cells in play
  // hold ' ', 'B' or 'W', as the rules leave them.
  explicit SmallBoard(const rules::GameState& game);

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
  int Gain(const Cell& cell, const Flips& flips) const;
  // The evaluation without its end term from the point of view of the side to move: its
  // weights less the other side's.
  int OwnScore(const Position& position) const;
  static int Discs(const Position& position) {
    return std::popcount(position.own) + std::popcount(position.opponent);
  }
  // How many more discs the side to move has than the other.
  static int Lead(const Position& position) {
    return std::popcount(position.own) - std::popcount(position.opponent);
  }

  // Calls visit(x, y) for every disc that the move on cell turns.
  template <typename Visit>
  void ForEachFlipped(const Cell& cell, const Flips& flips, Visit visit) const;

 private:
  // The sum of the weights of cells.
  int Weight(Bits cells) const;

  std::array<Bits, 2> discs_{};  // the game's, indexed by colour
  Bits inPlay_ = 0;
  // weightBits_[k]: the cells whose weight has bit k set; weights are 2 to 6.
  std::array<Bits, 3> weightBits_{};
  std::array<int, 64> weight_{};
};

namespace small_board {

using Bits = SmallBoard::Bits;

constexpr int kSide = SmallBoard::kMaxSize;

// The cells of row y = 0 and of row y = 7, onto which a step along a column would wrap.
inline constexpr Bits kFirstRow = 0x0101010101010101;
inline constexpr Bits kLastRow = 0x8080808080808080;

// The eight directions fall into two groups of four: those whose step raises the bit (a step
// to the right, or straight down) and those whose step lowers it. The four directions of a
// group are worked on side by side, one lane each, as one vector where the processor has it.
// The processor's own vector type, where there is one, also keeps a comparison's result as a
// vector, which masks the lanes in one step instead of going through a bit set.
using Lanes = std::experimental::simd<Bits, std::experimental::simd_abi::deduce_t<Bits, 4>>;
using LaneValues = std::array<Bits, 4>;

inline Lanes Load(const LaneValues& values) {
  return Lanes(values.data(), std::experimental::element_aligned);
}

struct Group {
  std::array<int, 4> directions;  // indices into rules::kDirections
  LaneValues distances;           // how far a step moves a bit
  LaneValues landings;            // the cells that a step can land on without wrapping
};

constexpr Group MakeGroup(bool rising) {
  Group group{};
  int lane = 0;
  for (int d = 0; d < 8; ++d) {
    const rules::Direction step = rules::kDirections[d];
    const int distance = step.dx * kSide + step.dy;
    if ((distance > 0) == rising) {
      group.directions[lane] = d;
      group.distances[lane] = static_cast<Bits>(rising ? distance : -distance);
      group.landings[lane] = step.dy == 1 ? ~kFirstRow : step.dy == -1 ? ~kLastRow : ~Bits{0};
      ++lane;
    }
  }
  return group;
}

template <bool kRising>
inline constexpr Group kGroup = MakeGroup(kRising);

template <bool kRising>
inline Lanes Shift(const Lanes& cells, const Lanes& distances) {
  if constexpr (kRising) {
    return cells << distances;
  } else {
    return cells >> distances;
  }
}

// For every cell, the cells from it to the edge of an 8 × 8 board in each direction of the
// two groups. The cells of a smaller board's rays that lie outside it hold no disc, so they
// end a run of discs as an empty cell does.
struct Rays {
  LaneValues rising;
  LaneValues falling;
};

constexpr Bits RayOf(int x, int y, rules::Direction step) {
  Bits ray = 0;
  for (int cx = x + step.dx, cy = y + step.dy; cx >= 0 && cx < kSide && cy >= 0 && cy < kSide;
       cx += step.dx, cy += step.dy) {
    ray |= Bits{1} << (cx * kSide + cy);
  }
  return ray;
}

constexpr std::array<Rays, kSide * kSide> MakeRays() {
  std::array<Rays, kSide * kSide> rays{};
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      for (int lane = 0; lane < 4; ++lane) {
        rays[x * kSide + y].rising[lane] =
            RayOf(x, y, rules::kDirections[kGroup<true>.directions[lane]]);
        rays[x * kSide + y].falling[lane] =
            RayOf(x, y, rules::kDirections[kGroup<false>.directions[lane]]);
      }
    }
  }
  return rays;
}

inline constexpr std::array<Rays, kSide* kSide> kRays = MakeRays();

inline Bits Union(const Lanes& lanes) { return std::experimental::reduce(lanes, std::bit_or<>()); }

// The cells that end a run of opponent discs reached from a disc of own, one step past the
// run, in the directions of the group. The run is followed by doubling steps, so that three
// of them cover a run of up to seven discs.
template <bool kRising>
REVERSI_INLINE Lanes MovesIn(Bits own, Bits opponent) {
  const Lanes step = Load(kGroup<kRising>.distances);
  const Lanes landings = Load(kGroup<kRising>.landings);
  Lanes through = Lanes(opponent) & landings;
  Lanes reached = own;
  reached |= through & Shift<kRising>(reached, step);
  through &= Shift<kRising>(through, step);
  reached |= through & Shift<kRising>(reached, step * 2);
  through &= Shift<kRising>(through, step * 2);
  reached |= through & Shift<kRising>(reached, step * 4);
  return Shift<kRising>(reached & Lanes(opponent), step) & landings;
}

// The turned cells of the lanes whose first stop holds a disc of own; nothing in the others.
inline Lanes WhereClosed(Lanes turned, const Lanes& first, const Lanes& own) {
  where((first & own) == 0, turned) = 0;
  return turned;
}

// The discs turned along the rays of a cell in the directions of the group: on each ray the
// cells before its first stop, the first cell without an opponent disc, when the stop holds
// a disc of own. Along a rising ray the first stop is the lowest bit of the stops. Along a
// falling ray it is the highest, the one stop that no stop lies above: the stops are smeared
// down the ray by doubling steps, and what leaves the ray never comes back onto it.
template <bool kRising>
REVERSI_INLINE Lanes TurnedIn(const LaneValues& rayValues, const Lanes& own,
                              const Lanes& notOpponent) {
  const Lanes rays = Load(rayValues);
  const Lanes stops = rays & notOpponent;
  if constexpr (kRising) {
    const Lanes first = stops & -stops;
    return WhereClosed(rays & (first - 1), first, own);
  } else {
    const Lanes step = Load(kGroup<kRising>.distances);
    Lanes atOrBelow = stops | (stops >> step);
    atOrBelow |= atOrBelow >> (step * 2);
    atOrBelow |= atOrBelow >> (step * 4);
    return WhereClosed(rays & ~atOrBelow, stops & ~(atOrBelow >> step), own);
  }
}

}  // namespace small_board

inline bool SmallBoard::Cells::Next(Cell& cell) {
  if (bits_ == 0) {
    return false;
  }
  const int bit = std::countr_zero(bits_);
  bits_ &= bits_ - 1;
  cell = {bit, bit / small_board::kSide, bit % small_board::kSide};
  return true;
}

inline SmallBoard::Cells SmallBoard::Candidates(const Position& position) const {
  using small_board::MovesIn;
  const Bits own = position.own;
  const Bits opponent = position.opponent;
  const Bits empty = inPlay_ & ~(own | opponent);
  return Cells(small_board::Union(MovesIn<true>(own, opponent) | MovesIn<false>(own, opponent)) &
               empty);
}

inline SmallBoard::Flips SmallBoard::FlipsOf(const Position& position, const Cell& cell) {
  using small_board::Lanes;
  using small_board::TurnedIn;
  const small_board::Rays& rays = small_board::kRays[cell.bit];
  const Lanes own(position.own);
  const Lanes notOpponent(~position.opponent);
  return {small_board::Union(TurnedIn<true>(rays.rising, own, notOpponent) |
                             TurnedIn<false>(rays.falling, own, notOpponent))};
}

inline SmallBoard::Position SmallBoard::After(const Position& position, const Cell& cell,
                                              const Flips& flips) {
  return {position.opponent ^ flips.bits, position.own ^ flips.bits ^ (Bits{1} << cell.bit)};
}

inline int SmallBoard::Weight(Bits cells) const {
  return std::popcount(cells & weightBits_[0]) + 2 * std::popcount(cells & weightBits_[1]) +
         4 * std::popcount(cells & weightBits_[2]);
}

inline int SmallBoard::Gain(const Cell& cell, const Flips& flips) const {
  return weight_[cell.bit] + 2 * Weight(flips.bits);
}

template <typename Visit>
void SmallBoard::ForEachFlipped(const Cell&, const Flips& flips, Visit visit) const {
  for (Bits rest = flips.bits; rest != 0; rest &= rest - 1) {
    const int bit = std::countr_zero(rest);
    visit(bit / small_board::kSide, bit % small_board::kSide);
  }
}

}  // namespace engine
