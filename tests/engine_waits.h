// A bounded wait for the engine's tests, which have no event loop: it polls until the
// condition holds or the time is up.
#pragma once

#include <chrono>
#include <thread>

namespace engine_test {

// True once done() holds, false when it did not within limit.
template <typename Condition>
bool WaitUntil(Condition done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace engine_test
