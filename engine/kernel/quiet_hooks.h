// The hooks of a search that shows nothing, as the tools and the benches run it.
#pragma once

#include <cstdint>

#include "engine/kernel/kernel_build.h"
#include "engine/search_hooks.h"

namespace engine {
REVERSI_KERNEL_BEGIN

// Hooks whose calls do nothing, in a final class that promises to read nothing, follow no
// progress and never show the search: a search with them spends nothing on its hooks. Their
// depth setting names no node, so not asking it changes nothing. They are no SearchHooks, so
// that a kernel holds no virtual calls whose code would be shared with the rest of the
// program (kernel_build.h).
class QuietHooks final {
 public:
  static constexpr bool kReadsGame = false;
  static constexpr bool kFollowsProgress = false;
  static constexpr bool kReadsMoveScores = false;

  static constexpr bool ShowsNow() { return false; }
  static int DepthSetting() { return -1; }
  static void ReportProgress(int, int) {}
  static void TrialPlaced() {}
  static void LeafScored(int, std::int64_t) {}
  static void TrialUndone() {}
  static void NodeDone(char, const MoveScores&, bool) {}
};

REVERSI_KERNEL_END
}  // namespace engine
