// The six calls that a search makes on its hooks, for tests that watch them.
#pragma once

#include <cstdint>

namespace engine_test {

enum class Hook : std::uint8_t {
  kDepthSetting,
  kReportProgress,
  kTrialPlaced,
  kLeafScored,
  kTrialUndone,
  kNodeDone
};
inline constexpr int kHookKinds = 6;

}  // namespace engine_test
