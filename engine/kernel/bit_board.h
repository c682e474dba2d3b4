// A search board whose positions are one bit set per side, of one or two 64-bit words: cell
// (x, y) is bit x·kMaxSize + y, so that the bits in rising order follow the scan order, x
// outer and y inner, and a step in a direction is a fixed distance. Moves and flips are found
// for a whole line at a time with Kogge–Stone fills, the four directions whose step raises the
// bit side by side in the lanes of one vector, and the four whose step lowers it in another.
// What differs between the widths is only how a bit set is held and shifted (BitLanes).
#pragma once

#include <array>
#include <cstdint>

#include "engine/evaluate.h"
#include "engine/kernel/kernel_build.h"
#include "engine/kernel/search_board.h"
#include "engine/kernel/single_word.h"
#include "engine/kernel/word_pair.h"
#include "rules/board.h"

namespace engine {
REVERSI_KERNEL_BEGIN

// The largest n for which n × n cells fit in bits.
constexpr int LargestSquareIn(int bits) {
  int n = 0;
  while ((n + 1) * (n + 1) <= bits) {
    ++n;
  }
  return n;
}

template <typename Word>
class BitBoard {
  using L = BitLanes<Word>;
  using Lanes = typename L::Lanes;
  using Steps = typename L::Steps;
  using LaneValues = typename L::LaneValues;

 public:
  static constexpr int kMaxSize = LargestSquareIn(L::kBits);
  static constexpr int kMaxCells = kMaxSize * kMaxSize;

  struct Cell {
    int bit;
    int x;
    int y;
  };

  struct Flips {
    Word bits;
    bool None() const { return L::None(bits); }
  };

  class Cells {
   public:
    explicit Cells(Word bits) : bits_(bits) {}
    bool Next(Cell& cell) {
      int bit = 0;
      if (!L::PopLowest(bits_, bit)) {
        return false;
      }
      cell = {bit, bit / kMaxSize, bit % kMaxSize};
      return true;
    }

   private:
    Word bits_;
  };

  using Position = SidePosition<Word>;

  explicit BitBoard(const rules::GameState& game);

  Position PositionOf(Colour colour) const { return {discs_[colour], discs_[Other(colour)]}; }

  // The empty cells in play that end a run of opponent discs from a disc of the side to move.
  REVERSI_INLINE Cells Candidates(const Position& position) const {
    const Lanes own = L::Spread(position.own);
    const Lanes opponent = L::Spread(position.opponent);
    const Word empty = inPlay_ & ~(position.own | position.opponent);
    return Cells(L::Union(MovesIn<true>(own, opponent) | MovesIn<false>(own, opponent)) & empty);
  }

  REVERSI_INLINE Flips FlipsOf(const Position& position, const Cell& cell) const {
    const Rays& rays = kRays[cell.bit];
    const Lanes own = L::Spread(position.own);
    const Lanes notOpponent = L::Spread(~position.opponent);
    return {L::Union(TurnedIn<true>(rays.rising, own, notOpponent) |
                     TurnedIn<false>(rays.falling, own, notOpponent))};
  }

  static Position After(const Position& position, const Cell& cell, const Flips& flips) {
    return {position.opponent ^ flips.bits, position.own ^ flips.bits ^ L::Bit(cell.bit)};
  }

  int Gain(const Cell& cell, const Flips& flips) const {
    return weight_[cell.bit] + 2 * Weight(flips.bits);
  }
  int OwnScore(const Position& position) const {
    return Weight(position.own) - Weight(position.opponent);
  }
  static int Discs(const Position& position) {
    return L::Count(position.own) + L::Count(position.opponent);
  }
  static int Lead(const Position& position) {
    return L::Count(position.own) - L::Count(position.opponent);
  }

  template <typename Visit>
  void ForEachFlipped(const Cell&, const Flips& flips, Visit visit) const {
    Cells turned(flips.bits);
    for (Cell cell; turned.Next(cell);) {
      visit(cell.x, cell.y);
    }
  }

 private:
  // The directions of one group, those whose step raises the bit or those whose step lowers
  // it, one a lane.
  struct Group {
    std::array<int, 4> directions;           // indices into rules::kDirections
    std::array<std::uint64_t, 4> distances;  // how far a step moves a bit
    LaneValues landings;                     // the cells a step can land on without wrapping
  };

  // The cells of row y, onto which a step along a column from the row at the other edge wraps.
  static constexpr Word RowCells(int y) {
    Word row{};
    for (int x = 0; x < kMaxSize; ++x) {
      row |= L::Bit(x * kMaxSize + y);
    }
    return row;
  }

  static constexpr Group MakeGroup(bool rising) {
    Group group{};
    int lane = 0;
    for (int d = 0; d < 8; ++d) {
      const rules::Direction step = rules::kDirections[d];
      const int distance = step.dx * kMaxSize + step.dy;
      if ((distance > 0) == rising) {
        const Word wrapped = step.dy == 1    ? RowCells(0)
                             : step.dy == -1 ? RowCells(kMaxSize - 1)
                                             : Word{};
        group.directions[lane] = d;
        group.distances[lane] = static_cast<std::uint64_t>(rising ? distance : -distance);
        L::SetLane(group.landings, lane, ~wrapped);
        ++lane;
      }
    }
    return group;
  }

  template <bool kRising>
  static constexpr Group kGroup = MakeGroup(kRising);

  // The longest step, down and to the right.
  static constexpr int kLongestStep = kMaxSize + 1;

  // Every cell moved by kTimes steps: in one shift when the lanes allow so long a one.
  template <bool kRising, int kTimes>
  REVERSI_INLINE static Lanes ShiftTimes(const Lanes& cells, const Steps& step) {
    if constexpr (kTimes * kLongestStep > L::kLongestShift) {
      return ShiftTimes<kRising, kTimes / 2>(ShiftTimes<kRising, kTimes / 2>(cells, step), step);
    } else {
      return L::template Shift<kRising>(cells, step * kTimes);
    }
  }

  // Whether kTimes steps more, doubled as a fill doubles them, still fall short of the longest
  // run of opponent discs, kMaxSize − 2.
  template <int kTimes>
  static constexpr bool kFillGoesOn = 2 * kTimes - 1 < kMaxSize - 2;

  // The Kogge–Stone fill of reached through the cells of through, in steps of 1, 2, 4, …: the
  // run reached grows twice as long at every step.
  template <bool kRising, int kTimes = 1>
  REVERSI_INLINE static void Fill(Lanes& reached, Lanes through, const Steps& step) {
    reached |= through & ShiftTimes<kRising, kTimes>(reached, step);
    if constexpr (kFillGoesOn<kTimes>) {
      through &= ShiftTimes<kRising, kTimes>(through, step);
      Fill<kRising, 2 * kTimes>(reached, through, step);
    }
  }

  // The cells that end a run of opponent discs reached from a disc of own, one step past the
  // run, in the directions of the group.
  template <bool kRising>
  REVERSI_INLINE static Lanes MovesIn(const Lanes& own, const Lanes& opponent) {
    const Steps step = L::LoadSteps(kGroup<kRising>.distances);
    const Lanes landings = L::Load(kGroup<kRising>.landings);
    Lanes reached = own;
    Fill<kRising>(reached, opponent & landings, step);
    return L::template Shift<kRising>(reached & opponent, step) & landings;
  }

  // For every cell, the cells from it to the edge of the largest board in each direction of
  // the two groups. The cells of a smaller board's rays that lie outside it hold no disc, so
  // they end a run of discs as an empty cell does.
  struct Rays {
    LaneValues rising;
    LaneValues falling;
  };

  static constexpr Word RayOf(int x, int y, rules::Direction step) {
    Word ray{};
    for (int cx = x + step.dx, cy = y + step.dy;
         cx >= 0 && cx < kMaxSize && cy >= 0 && cy < kMaxSize; cx += step.dx, cy += step.dy) {
      ray |= L::Bit(cx * kMaxSize + cy);
    }
    return ray;
  }

  static constexpr std::array<Rays, kMaxCells> MakeRays() {
    std::array<Rays, kMaxCells> rays{};
    for (int x = 0; x < kMaxSize; ++x) {
      for (int y = 0; y < kMaxSize; ++y) {
        for (int lane = 0; lane < 4; ++lane) {
          Rays& cell = rays[x * kMaxSize + y];
          L::SetLane(cell.rising, lane,
                     RayOf(x, y, rules::kDirections[kGroup<true>.directions[lane]]));
          L::SetLane(cell.falling, lane,
                     RayOf(x, y, rules::kDirections[kGroup<false>.directions[lane]]));
        }
      }
    }
    return rays;
  }

  static constexpr std::array<Rays, kMaxCells> kRays = MakeRays();

  // The cells smeared down a falling ray by doubling steps, each cell with the cells up to
  // kMaxSize − 2 steps below it: what leaves the ray never comes back onto it.
  template <int kTimes = 1>
  REVERSI_INLINE static Lanes SmearDown(const Lanes& cells, const Steps& step) {
    const Lanes smeared = cells | ShiftTimes<false, kTimes>(cells, step);
    if constexpr (kFillGoesOn<kTimes>) {
      return SmearDown<2 * kTimes>(smeared, step);
    } else {
      return smeared;
    }
  }

  // The discs turned along the rays of a cell in the directions of the group: on each ray the
  // cells before its first stop, the first cell without an opponent disc, when the stop holds
  // a disc of own. Along a rising ray the first stop is the lowest bit of the stops; along a
  // falling ray it is the highest, the one stop that no stop lies above.
  template <bool kRising>
  REVERSI_INLINE static Lanes TurnedIn(const LaneValues& rayValues, const Lanes& own,
                                       const Lanes& notOpponent) {
    const Lanes rays = L::Load(rayValues);
    const Lanes stops = rays & notOpponent;
    if constexpr (kRising) {
      const Lanes first = L::Lowest(stops);
      return L::KeepWhereAny(rays & L::Below(first), first & own);
    } else {
      const Steps step = L::LoadSteps(kGroup<kRising>.distances);
      const Lanes atOrBelow = SmearDown(stops, step);
      const Lanes first = stops & ~L::template Shift<kRising>(atOrBelow, step);
      return L::KeepWhereAny(rays & ~atOrBelow, first & own);
    }
  }

  // The sum of the weights of cells, from the cells whose weight has each bit set.
  int Weight(const Word& cells) const {
    int weight = 0;
    for (int k = 0; k < static_cast<int>(weightBits_.size()); ++k) {
      weight += L::Count(cells & weightBits_[k]) << k;
    }
    return weight;
  }

  std::array<Word, 2> discs_{};  // the game's, indexed by colour
  Word inPlay_{};
  std::array<Word, 3> weightBits_{};  // weights are 2 to 6
  std::array<int, kMaxCells> weight_{};
};

template <typename Word>
BitBoard<Word>::BitBoard(const rules::GameState& game) {
  const int n = game.boardSize;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      const int bit = x * kMaxSize + y;
      const Word cell = L::Bit(bit);
      inPlay_ |= cell;
      if (game.At(x, y) == rules::kBlack) {
        discs_[kBlackColour] |= cell;
      } else if (game.At(x, y) == rules::kWhite) {
        discs_[kWhiteColour] |= cell;
      }
      weight_[bit] = CellWeight(x, y, n);
      for (int k = 0; k < static_cast<int>(weightBits_.size()); ++k) {
        if ((weight_[bit] >> k) & 1) {
          weightBits_[k] |= cell;
        }
      }
    }
  }
}

using SmallBoard = BitBoard<std::uint64_t>;
using MidBoard = BitBoard<WordPair>;

static_assert(SearchBoard<SmallBoard> && SmallBoard::kMaxSize == 8);
static_assert(SearchBoard<MidBoard> && MidBoard::kMaxSize == 11);

REVERSI_KERNEL_END
}  // namespace engine
