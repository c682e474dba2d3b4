// The bit set of a board of up to 8 × 8 cells: one 64-bit word, and the operations that
// BitBoard needs of it, on the word and on four words side by side (the lanes).
//
// What BitBoard needs of the bit set of a board in one or more words (BitLanes), given for
// each width beside its word type (here, and word_pair.h):
//   Word, a bit set of kBits cells, with &, |, ^, ~ and ==; Bit(i), the set of cell i alone;
//     None, Count and PopLowest(bits, bit), which takes the lowest cell out of bits;
//   Lanes, four bit sets side by side, one a direction, with &, |, ~ (and &=, |=), loaded from
//     LaneValues (set by SetLane) or spread from one Word, and their Union;
//   Steps, a distance per lane, loaded by LoadSteps, and Shift<kRising>(lanes, steps) towards
//     higher or lower bits by less than kLongestShift;
//   Lowest(lanes), the lowest bit of each lane, Below(bit), the bits below a single bit, and
//     KeepWhereAny(lanes, test), the lanes where test has a bit, the others emptied.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <experimental/simd>
#include <functional>

#include "engine/kernel/kernel_build.h"

namespace engine {
REVERSI_KERNEL_BEGIN

template <typename Word>
struct BitLanes;

template <>
struct BitLanes<std::uint64_t> {
  using Word = std::uint64_t;
  static constexpr int kBits = 64;

  static constexpr Word Bit(int bit) { return Word{1} << bit; }
  static bool None(Word bits) { return bits == 0; }
  static int Count(Word bits) { return std::popcount(bits); }
  // Takes the lowest bit out of bits, into bit; false when bits has none.
  static bool PopLowest(Word& bits, int& bit) {
    if (bits == 0) {
      return false;
    }
    bit = std::countr_zero(bits);
    bits &= bits - 1;
    return true;
  }

  // The processor's own vector type, where there is one, also keeps a comparison's result as
  // a vector, which masks the lanes in one step instead of going through a bit set.
  using Lanes = std::experimental::simd<Word, std::experimental::simd_abi::deduce_t<Word, 4>>;
  using Steps = Lanes;
  using LaneValues = std::array<Word, 4>;
  // A shift of a lane moves it by less than this.
  static constexpr int kLongestShift = kBits - 1;

  static constexpr void SetLane(LaneValues& values, int lane, Word bits) { values[lane] = bits; }
  static Lanes Load(const LaneValues& values) {
    return Lanes(values.data(), std::experimental::element_aligned);
  }
  static Steps LoadSteps(const std::array<std::uint64_t, 4>& values) { return Load(values); }
  static Lanes Spread(Word bits) { return Lanes(bits); }
  static Word Union(const Lanes& lanes) {
    return std::experimental::reduce(lanes, std::bit_or<>());
  }

  // Every cell moved by distance towards higher or lower bits.
  template <bool kRising>
  static Lanes Shift(const Lanes& cells, const Steps& distance) {
    if constexpr (kRising) {
      return cells << distance;
    } else {
      return cells >> distance;
    }
  }

  // The lowest bit of every lane, and the bits below such a single bit.
  static Lanes Lowest(const Lanes& cells) { return cells & -cells; }
  static Lanes Below(const Lanes& bit) { return bit - 1; }

  // cells in the lanes where test has a bit; nothing in the others.
  static Lanes KeepWhereAny(Lanes cells, const Lanes& test) {
    where(test == 0, cells) = 0;
    return cells;
  }
};

REVERSI_KERNEL_END
}  // namespace engine
