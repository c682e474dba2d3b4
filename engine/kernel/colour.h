// The two colours as indices into the bit-parallel boards, black first.
#pragma once

#include "engine/kernel/kernel_namespace.h"
#include "rules/board.h"

namespace engine {
REVERSI_KERNEL_BEGIN

enum Colour : int { kBlackColour = 0, kWhiteColour = 1 };

constexpr Colour Other(Colour colour) { return static_cast<Colour>(colour ^ 1); }

// The colour of a side letter, 'B' or 'W'.
constexpr Colour ColourOf(char side) { return side == rules::kWhite ? kWhiteColour : kBlackColour; }

REVERSI_KERNEL_END
}  // namespace engine
