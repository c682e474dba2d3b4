// Both searches from the start positions, in leaves scored per second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/search.h"
#include "engine/search_hooks.h"
#include "rules/board.h"

namespace {

enum class Kind { kMinimax, kAlphaBeta };

void SearchFromStart(benchmark::State& state, Kind kind) {
  const int size = static_cast<int>(state.range(0));
  const int depth = static_cast<int>(state.range(1));
  rules::GameState game;
  rules::ResetBoard(game, size);
  engine::NoHooks hooks(depth);
  engine::Searcher searcher(game, hooks);
  const engine::CutOffBounds bounds = engine::TopLevelBounds(rules::kBlack);
  std::int64_t leaves = 0;
  for (auto _ : state) {
    searcher.SetPositionsSearched(0);
    int x = 0;
    int y = 0;
    const int value = kind == Kind::kMinimax
                          ? searcher.SearchMinimax(depth, rules::kBlack, x, y)
                          : searcher.SearchAlphaBeta(depth, rules::kBlack, x, y, bounds.cutBound,
                                                     bounds.passBound);
    benchmark::DoNotOptimize(value);
    leaves += searcher.PositionsSearched();
  }
  state.counters["leaves"] =
      benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}

void StartPositions(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"size", "depth"});
  bench->Args({6, 6})->Args({6, 7})->Args({8, 6})->Args({20, 3});
  bench->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(SearchFromStart, minimax, Kind::kMinimax)->Apply(StartPositions);
BENCHMARK_CAPTURE(SearchFromStart, alphabeta, Kind::kAlphaBeta)->Apply(StartPositions);

}  // namespace
