#include "engine/node_rules.h"

namespace engine {

CutOffBounds TopLevelBounds(char side) {
  return side == rules::kBlack ? CutOffBounds{-kOpenBound, kOpenBound}
                               : CutOffBounds{kOpenBound, -kOpenBound};
}

}  // namespace engine
