// The parallel searchers of the engine's tests, one for each thread count, kept from test to
// test as the tools keep theirs. Their threads start at once, so that every search uses them
// all.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "engine/kernels.h"
#include "engine/parallel_search.h"

namespace engine_test {

inline engine::ParallelSearcher& SearcherWith(int threads) {
  static std::vector<std::unique_ptr<engine::ParallelSearcher>> searchers;
  for (const auto& searcher : searchers) {
    if (searcher->Threads() == threads) {
      return *searcher;
    }
  }
  return *searchers.emplace_back(std::make_unique<engine::ParallelSearcher>(
      threads, engine::ChosenSearchKernel(), std::chrono::microseconds(0)));
}

}  // namespace engine_test
