// What BitBoard needs of the bit set of a board in one or more words, declared here and
// given for each width beside its word type (single_word.h, word_pair.h):
//   Word, a bit set of kBits cells, with &, |, ^, ~ and ==; Bit(i), the set of cell i alone;
//     None, Count and PopLowest(bits, bit), which takes the lowest cell out of bits;
//   Lanes, four bit sets side by side, one a direction, with &, |, ~ (and &=, |=), loaded from
//     LaneValues (set by SetLane) or spread from one Word, and their Union;
//   Steps, a distance per lane, loaded by LoadSteps, and Shift<kRising>(lanes, steps) towards
//   higher or lower bits
//     by less than kLongestShift;
//   Lowest(lanes), the lowest bit of each lane, Below(bit), the bits below a single bit, and
//     KeepWhereAny(lanes, test), the lanes where test has a bit, the others emptied.
#pragma once

#include "engine/kernel/kernel_namespace.h"

namespace engine {
REVERSI_KERNEL_BEGIN

template <typename Word>
struct BitLanes;

REVERSI_KERNEL_END
}  // namespace engine
