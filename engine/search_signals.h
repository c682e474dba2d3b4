// What the caller of a running search may do to it from outside: ask it to stop, ask it to hand
// back the rest of its top node, and have it call back now and then on its own thread.
#pragma once

#include <atomic>

namespace engine {

// stop and pulse are read as every node above the parents of leaves begins, microseconds
// apart; handBack after each of the top node's trials.
//   - stop, which any thread may set: once it is true the search ends within a millisecond
//     and says it stopped.
//   - handBack, which any thread may set: once it is true the top node ends its scan after
//     the trial under way, unless that trial ends it anyway, and the search says after which
//     cell (QuietOutcome::handedBackAfter), so that the caller can share the rest out.
//   - pulse, called with context on the search's own thread: for a caller that must go on
//     doing something else meanwhile, as a window handles its events. The search waits
//     while the pulse runs; the pulse may set stop.
struct SearchSignals {
  const std::atomic<bool>* stop = nullptr;
  void (*pulse)(void* context) = nullptr;
  void* context = nullptr;
  const std::atomic<bool>* handBack = nullptr;
};

}  // namespace engine
