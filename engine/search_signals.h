// What the caller of a running search may do to it from outside: ask it to stop, and have it
// call back now and then on its own thread.
#pragma once

#include <atomic>

namespace engine {

// Both are read as every node above the parents of leaves begins, microseconds apart.
//   - stop, which any thread may set: once it is true the search ends within a millisecond
//     and says it stopped.
//   - pulse, called with context on the search's own thread: for a caller that must go on
//     doing something else meanwhile, as a window handles its events. The search waits
//     while the pulse runs; the pulse may set stop.
struct SearchSignals {
  const std::atomic<bool>* stop = nullptr;
  void (*pulse)(void* context) = nullptr;
  void* context = nullptr;
};

}  // namespace engine
