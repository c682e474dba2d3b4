// The search kernels: the engine's quiet search, with hooks that show nothing, built once for
// each level of x86-64 processors, and the table from which the program takes, once, the
// highest level that the processor it runs on supports. The rest of the program is built for
// every x86-64 processor; only the kernels use the instructions of a higher level. On any
// other architecture the baseline is the one kernel.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/search_hooks.h"
#include "engine/search_request.h"
#include "rules/board.h"

namespace engine {

// What the caller of a running search may do to it from outside: stop it, give up its
// subtree, ask it to hand back the rest of its top node, and have it call back now and then on
// its own thread. stop is polled at every node, giveUp and pulse as every node above the
// parents of leaves begins, microseconds apart; handBack after each of the top node's trials.
//   - stop, the search's one stop, which any thread may set: every thread of a parallel search
//     polls the same flag. Once it is true the search ends at once and says it stopped; its
//     hooks' SearchControl::RequestStop sets it too.
//   - giveUp, which any thread may set: the subtree that this search is, one of a parallel
//     search's, is no longer wanted. Once it is true the search ends within a millisecond and
//     says it stopped; the other threads go on.
//   - handBack, which any thread may set: once it is true the top node ends its scan after
//     the trial under way, unless that trial ends it anyway, and the search says after which
//     cell (QuietOutcome::handedBackAfter), so that the caller can share the rest out.
//   - pulse, called with context on the search's own thread: for a caller that must go on
//     doing something else meanwhile, as a window handles its events. The search waits
//     while the pulse runs; the pulse may set stop.
struct SearchSignals {
  std::atomic<bool>* stop = nullptr;
  const std::atomic<bool>* giveUp = nullptr;
  void (*pulse)(void* context) = nullptr;
  void* context = nullptr;
  const std::atomic<bool>* handBack = nullptr;
};

// One quiet search: its kind, the plies below the top-level move (below 0 counts as 0), the
// side to move and, read by the cut-off search alone, the bounds of the top-level node from
// black's point of view. It cannot be made without bounds: a white search with black's would
// cut wrongly.
struct QuietSearch {
  // A search from the game's own turn, the one a caller starts: its bounds are open in both
  // directions, so that neither the top level nor its children cut.
  static constexpr QuietSearch FromTheTop(SearchKind kind, int depth, char side) {
    const int sign = SignOf(side);
    return {kind, depth, side, {-sign * kOpenBound, sign * kOpenBound}};
  }
  // A search below the top, as the parallel search hands a subtree to a thread.
  constexpr QuietSearch(SearchKind kind, int depth, char side, CutOffBounds bounds)
      : kind(kind), depth(depth), side(side), bounds(bounds) {}

  SearchKind kind;
  int depth;
  char side;
  CutOffBounds bounds;
};

// What a quiet search found. When it was stopped or given up, nothing but stopped means
// anything.
struct QuietOutcome {
  SearchResult result{0, kNoMove, kNoMove};
  std::int64_t leaves = 0;     // the positions searched: the leaves scored
  MoveScores topMoveScores{};  // the top-level node's, kUnscored where it tried no move
  SearchWindow window;         // of the cut-off search
  bool stopped = false;
  // The storage index of the top node's cell after whose trial the search handed back the
  // rest of the scan (SearchSignals::handBack), or kNoMove when it scanned it all. The
  // outcome is then that of the trials before, in the same order: their best, leaves and
  // window.
  int handedBackAfter = kNoMove;
};

// The processor levels that have a kernel where the target is x86-64; elsewhere the baseline
// alone.
enum class KernelLevel { kBaseline, kX86_64V2, kX86_64V3 };

struct SearchKernel {
  // The processor level it is built for, as REVERSI_KERNEL names it: "baseline", "x86-64-v2"…
  std::string_view name;
  // Whether the processor that runs the program has the instructions it uses.
  bool (*runsHere)();
  KernelLevel level;
};

// The search of game by kernel, which does not change it: the one place where a search goes
// into a kernel's own build. It keeps nothing between calls and shares nothing, so that
// threads may run it at once. It heeds the caller's signals that are set.
QuietOutcome SearchBy(const SearchKernel& kernel, const rules::GameState& game,
                      const QuietSearch& search, const SearchSignals& callerSignals);

// The environment variable that forces a kernel, for tests and bug reports.
inline constexpr const char* kKernelVariable = "REVERSI_KERNEL";

// Every kernel, from the lowest processor level to the highest; the first runs everywhere.
std::span<const SearchKernel> SearchKernels();

// The highest kernel that the processor runs.
const SearchKernel& BestSearchKernel();

// The kernel named requested, or the best when requested is null or empty. Null, with error
// saying why, when it names no kernel or one that this processor cannot run.
const SearchKernel* ChooseSearchKernel(const char* requested, std::string& error);

// The kernel of this process, chosen once, at its first use, from REVERSI_KERNEL. A kernel
// that cannot be chosen ends the process with the reason on the standard error: programs
// that want to report it themselves ask ChooseSearchKernel first.
const SearchKernel& ChosenSearchKernel();

}  // namespace engine
