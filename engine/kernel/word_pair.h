// The bit set of a board of up to 11 × 11 cells: a pair of 64-bit words, the low word first,
// and the operations that BitBoard needs of it, on the pair and on four pairs side by side
// (the lanes, a vector of low words and one of high words). A shift that moves bits across
// from one word to the other carries them over.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <experimental/simd>
#include <functional>

#include "engine/kernel/kernel_build.h"
// BitLanes, declared with the single word.
#include "engine/kernel/single_word.h"

namespace engine {
REVERSI_KERNEL_BEGIN

struct WordPair {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  bool operator==(const WordPair&) const = default;
};

constexpr WordPair operator&(const WordPair& a, const WordPair& b) {
  return {a.low & b.low, a.high & b.high};
}
constexpr WordPair operator|(const WordPair& a, const WordPair& b) {
  return {a.low | b.low, a.high | b.high};
}
constexpr WordPair operator^(const WordPair& a, const WordPair& b) {
  return {a.low ^ b.low, a.high ^ b.high};
}
constexpr WordPair operator~(const WordPair& a) { return {~a.low, ~a.high}; }
constexpr WordPair& operator|=(WordPair& a, const WordPair& b) { return a = a | b; }

namespace word_pair {

using Word = std::uint64_t;
constexpr int kWordBits = 64;
using Lanes = std::experimental::fixed_size_simd<Word, 4>;

// Four pairs side by side, and the values to load them from.
struct LanePair {
  Lanes low;
  Lanes high;
};

struct LanePairValues {
  std::array<Word, 4> low;
  std::array<Word, 4> high;
};

// The operations on lanes are forced inline (see REVERSI_INLINE): the search's node functions
// that use them are large, and left to itself the compiler stops inlining them there.
REVERSI_INLINE Lanes Load(const std::array<Word, 4>& values) {
  return Lanes(values.data(), std::experimental::element_aligned);
}

REVERSI_INLINE LanePair operator&(const LanePair& a, const LanePair& b) {
  return {a.low & b.low, a.high & b.high};
}
REVERSI_INLINE LanePair operator|(const LanePair& a, const LanePair& b) {
  return {a.low | b.low, a.high | b.high};
}
REVERSI_INLINE LanePair operator~(const LanePair& a) { return {~a.low, ~a.high}; }
REVERSI_INLINE LanePair& operator&=(LanePair& a, const LanePair& b) { return a = a & b; }
REVERSI_INLINE LanePair& operator|=(LanePair& a, const LanePair& b) { return a = a | b; }

// All bits set in the lanes where cells has any, no bit in the others.
REVERSI_INLINE Lanes AllWhereAny(const Lanes& cells) { return -((cells | -cells) >> 63); }

}  // namespace word_pair

template <>
struct BitLanes<WordPair> {
  using Word = WordPair;
  using Lanes = word_pair::LanePair;
  using Steps = word_pair::Lanes;
  using LaneValues = word_pair::LanePairValues;
  static constexpr int kBits = 2 * word_pair::kWordBits;
  // A shift of a lane moves it by less than a word.
  static constexpr int kLongestShift = word_pair::kWordBits - 1;

  static constexpr Word Bit(int bit) {
    return bit < word_pair::kWordBits ? Word{std::uint64_t{1} << bit, 0}
                                      : Word{0, std::uint64_t{1} << (bit - word_pair::kWordBits)};
  }
  static bool None(const Word& bits) { return (bits.low | bits.high) == 0; }
  static int Count(const Word& bits) { return std::popcount(bits.low) + std::popcount(bits.high); }
  // Takes the lowest bit out of bits, into bit; false when bits has none.
  static bool PopLowest(Word& bits, int& bit) {
    if (bits.low != 0) {
      bit = std::countr_zero(bits.low);
      bits.low &= bits.low - 1;
    } else if (bits.high != 0) {
      bit = word_pair::kWordBits + std::countr_zero(bits.high);
      bits.high &= bits.high - 1;
    } else {
      return false;
    }
    return true;
  }

  static constexpr void SetLane(LaneValues& values, int lane, const Word& bits) {
    values.low[lane] = bits.low;
    values.high[lane] = bits.high;
  }
  REVERSI_INLINE static Lanes Load(const LaneValues& values) {
    return {word_pair::Load(values.low), word_pair::Load(values.high)};
  }
  REVERSI_INLINE static Steps LoadSteps(const std::array<std::uint64_t, 4>& values) {
    return word_pair::Load(values);
  }
  REVERSI_INLINE static Lanes Spread(const Word& bits) {
    return {word_pair::Lanes(bits.low), word_pair::Lanes(bits.high)};
  }
  REVERSI_INLINE static Word Union(const Lanes& lanes) {
    return {std::experimental::reduce(lanes.low, std::bit_or<>()),
            std::experimental::reduce(lanes.high, std::bit_or<>())};
  }

  // Every cell moved by distance, less than a word, towards higher or lower bits.
  template <bool kRising>
  REVERSI_INLINE static Lanes Shift(const Lanes& cells, const Steps& distance) {
    const Steps across = Steps(word_pair::kWordBits) - distance;
    if constexpr (kRising) {
      return {cells.low << distance, (cells.high << distance) | (cells.low >> across)};
    } else {
      return {(cells.low >> distance) | (cells.high << across), cells.high >> distance};
    }
  }

  // The lowest bit of every lane: in the low word when that has one.
  REVERSI_INLINE static Lanes Lowest(const Lanes& cells) {
    const Steps lowEmpty = ~word_pair::AllWhereAny(cells.low);
    return {cells.low & -cells.low, cells.high & -cells.high & lowEmpty};
  }
  // The bits below a single bit: the bit less one, with the borrow carried into the high word.
  REVERSI_INLINE static Lanes Below(const Lanes& bit) {
    const Steps lowEmpty = ~word_pair::AllWhereAny(bit.low);
    return {bit.low - 1, bit.high + lowEmpty};
  }

  // cells in the lanes where test has a bit; nothing in the others.
  REVERSI_INLINE static Lanes KeepWhereAny(const Lanes& cells, const Lanes& test) {
    const Steps any = word_pair::AllWhereAny(test.low | test.high);
    return {cells.low & any, cells.high & any};
  }
};

REVERSI_KERNEL_END
}  // namespace engine
