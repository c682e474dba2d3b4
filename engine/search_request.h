// What a caller asks of a search and what it gets back: the kind of search, the depths that
// the window and the tools offer, and the value with its move.
#pragma once

namespace engine {

enum class SearchKind { kMinimax, kCutOff };

// The depths the window and the tools offer, and the one they start with.
inline constexpr int kMaxDepth = 20;
inline constexpr int kDefaultDepth = 6;

// A search's value from black's point of view, and its move: kNoMove in both coordinates
// when it chose none.
struct SearchResult {
  int value;
  int x;
  int y;
};

}  // namespace engine
