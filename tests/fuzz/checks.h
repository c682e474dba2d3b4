// What every fuzz target checks besides what the sanitizers see.
#pragma once

#include "rules/board.h"

namespace fuzz {

// A broken invariant stops the run where it broke, so that libFuzzer keeps the input.
inline void Require(bool invariant) {
  if (!invariant) {
    __builtin_trap();
  }
}

// True when the board in play holds nothing but empty cells and the two sides' discs.
inline bool HoldsOnlyDiscs(const rules::GameState& game) {
  for (int x = 0; x < game.boardSize; ++x) {
    for (int y = 0; y < game.boardSize; ++y) {
      const char code = game.At(x, y);
      if (code != rules::kEmpty && code != rules::kBlack && code != rules::kWhite) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace fuzz
