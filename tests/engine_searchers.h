// The parallel searchers of the engine's tests, one for each thread count, kept from test to
// test as the tools keep theirs. Their threads start at once, so that every search uses them
// all.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "engine/kernels.h"
#include "engine/parallel_search.h"
#include "engine/search_request.h"

namespace engine_test {

// One for each thread count and split rule.
template <const engine::SplitRule& kSplit>
engine::ParallelSearcher& SearcherSplitBy(int threads) {
  static std::vector<std::unique_ptr<engine::ParallelSearcher>> searchers;
  for (const auto& searcher : searchers) {
    if (searcher->Threads() == threads) {
      return *searcher;
    }
  }
  return *searchers.emplace_back(std::make_unique<engine::ParallelSearcher>(
      threads, engine::ChosenSearchKernel(), std::chrono::microseconds(0), kSplit));
}

inline constexpr engine::SplitRule kUsualSplit;
// Every subtree that can be laid out as a node is, with sure bounds or not, so that small
// searches take every way that only deep ones take with the usual rule.
inline constexpr engine::SplitRule kSplitEverywhere{.sure = {1, engine::kMaxDepth},
                                                    .unsure = {2, engine::kMaxDepth}};

inline engine::ParallelSearcher& SearcherWith(int threads) {
  return SearcherSplitBy<kUsualSplit>(threads);
}

}  // namespace engine_test
