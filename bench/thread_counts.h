// The thread counts that the benchmarks compare: 1, 2, 4, … below one per core, and one per
// core.
#pragma once

#include <vector>

#include "engine/parallel_search.h"

inline std::vector<int> BenchThreadCounts() {
  std::vector<int> counts;
  const int cores = engine::DefaultSearchThreads();
  for (int threads = 1; threads < cores; threads *= 2) {
    counts.push_back(threads);
  }
  counts.push_back(cores);
  return counts;
}
