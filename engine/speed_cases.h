// The engine's speed cases: the searches that the search tool's --bench times and the
// benchmarks compare, from the start position with black to move.
#pragma once

#include "engine/search_request.h"

namespace engine {

struct SpeedCase {
  int size;
  SearchKind kind;
  int depth;
};

inline constexpr SpeedCase kSpeedCases[] = {{6, SearchKind::kMinimax, 8},
                                            {8, SearchKind::kCutOff, 11},
                                            {10, SearchKind::kCutOff, 10},
                                            {20, SearchKind::kCutOff, 9}};

}  // namespace engine
