// Both searches from the start positions, in leaves scored per second: the engine with hooks
// that cost nothing, and beside it the searches as first written with hooks that show
// nothing. A table at the end gives, for every case, how many times as fast the engine is;
// another the engine's leaves per second on 1, 2, 4, … threads, up to one per core, on the
// search tool's speed cases, by the wall clock.
// The machine may be busy, so unless told otherwise every case runs five times, the runs of
// all cases in a random order, and the table takes each case's fastest run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/parallel_search.h"
#include "engine/search_hooks.h"
#include "engine/search_start.h"
#include "engine_search_starts.h"
#include "oracle/search.h"
#include "rules/board.h"
#include "thread_counts.h"

namespace {

using engine::SearchKind;

// Runs search, which searches once and returns the leaves it scored, as often as the
// benchmark asks.
template <typename Search>
void Measure(benchmark::State& state, Search search) {
  std::int64_t leaves = 0;
  for (auto _ : state) {
    leaves += search();
  }
  state.counters["leaves"] =
      benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}

// The engine as the search tool runs it, by the process's kernel.
void Engine(benchmark::State& state, SearchKind kind) {
  const int depth = static_cast<int>(state.range(1));
  rules::GameState game;
  rules::ResetBoard(game, static_cast<int>(state.range(0)));
  engine::ParallelSearcher searcher(1);
  Measure(state, [&] {
    engine::QuietOutcome outcome = engine::RunSearch(searcher, game, kind, depth, rules::kBlack);
    benchmark::DoNotOptimize(outcome.result.value);
    return outcome.leaves;
  });
}

// The engine on several threads, which are started before the timing.
void Threads(benchmark::State& state, SearchKind kind) {
  const int depth = static_cast<int>(state.range(1));
  rules::GameState game;
  rules::ResetBoard(game, static_cast<int>(state.range(0)));
  engine::ParallelSearcher searcher(static_cast<int>(state.range(2)));
  Measure(state, [&] {
    engine::QuietOutcome outcome = engine::RunSearch(searcher, game, kind, depth, rules::kBlack);
    benchmark::DoNotOptimize(outcome.result.value);
    return outcome.leaves;
  });
}

void Oracle(benchmark::State& state, SearchKind kind) {
  const int depth = static_cast<int>(state.range(1));
  rules::GameState game;
  rules::ResetBoard(game, static_cast<int>(state.range(0)));
  engine::NoHooks hooks(depth);
  oracle::Searcher searcher(game, hooks);
  Measure(state, [&] {
    searcher.SetPositionsSearched(0);
    benchmark::DoNotOptimize(engine_test::SearchWith(searcher, kind, depth, rules::kBlack).value);
    return searcher.PositionsSearched();
  });
}

// The sizes and depths of the search tool's yardsticks, and shallower ones.
void FullWidthCases(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"size", "depth"});
  bench->Args({6, 6})->Args({6, 7})->Args({6, 8})->Args({8, 6})->Args({20, 3});
  bench->Unit(benchmark::kMillisecond);
}

void CutOffCases(benchmark::internal::Benchmark* bench) {
  FullWidthCases(bench);
  bench->Args({8, 11})->Args({10, 10})->Args({20, 9});
}

BENCHMARK_CAPTURE(Engine, minimax, SearchKind::kMinimax)->Apply(FullWidthCases);
BENCHMARK_CAPTURE(Oracle, minimax, SearchKind::kMinimax)->Apply(FullWidthCases);
BENCHMARK_CAPTURE(Engine, alphabeta, SearchKind::kCutOff)->Apply(CutOffCases);
BENCHMARK_CAPTURE(Oracle, alphabeta, SearchKind::kCutOff)->Apply(CutOffCases);

const std::vector<int> kThreadCounts = BenchThreadCounts();

// The four speed cases of the search tool's --bench, on every count of kThreadCounts.
template <SearchKind kKind>
void ThreadedCases(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"size", "depth", "threads"});
  for (const int threads : kThreadCounts) {
    for (const engine::SpeedCase& c : engine::kSpeedCases) {
      if (c.kind == kKind) {
        bench->Args({c.size, c.depth, threads});
      }
    }
  }
  bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(Threads, minimax, SearchKind::kMinimax)
    ->Apply(ThreadedCases<SearchKind::kMinimax>);
BENCHMARK_CAPTURE(Threads, alphabeta, SearchKind::kCutOff)
    ->Apply(ThreadedCases<SearchKind::kCutOff>);

// Reports as the console does, and keeps every case's fastest run to compare the two at
// the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      const size_t slash = name.find('/');
      const auto leaves = run.counters.find("leaves");
      if (run.run_type != Run::RT_Iteration || slash == std::string::npos ||
          leaves == run.counters.end()) {
        continue;
      }
      constexpr std::string_view kThreadsArg = "/threads:";
      const size_t threads = name.find(kThreadsArg);
      double& rate = threads == std::string::npos
                         ? rates_[name.substr(slash + 1)][name.substr(0, slash)]
                         : threadRates_[name.substr(slash + 1, threads - slash - 1)]
                                       [std::stoi(name.substr(threads + kThreadsArg.size()))];
      rate = std::max(rate, leaves->second.value);
    }
  }

  void Finalize() override {
    benchmark::ConsoleReporter::Finalize();
    std::printf("\n%-32s %16s %16s %8s\n", "case", "engine leaves/s", "oracle leaves/s", "ratio");
    for (const auto& [name, rates] : rates_) {
      const auto engine = rates.find("Engine");
      const auto oracle = rates.find("Oracle");
      if (engine != rates.end() && oracle != rates.end()) {
        std::printf("%-32s %16.0f %16.0f %8.1f\n", name.c_str(), engine->second, oracle->second,
                    engine->second / oracle->second);
      }
    }
    std::printf("\n%-28s", "leaves/s by threads");
    for (const int threads : kThreadCounts) {
      std::printf(" %13d", threads);
    }
    std::printf("  speed-up on each count\n");
    for (const auto& [name, rates] : threadRates_) {
      std::printf("%-28s", name.c_str());
      for (const int threads : kThreadCounts) {
        std::printf(" %13.0f", rates.contains(threads) ? rates.at(threads) : 0.0);
      }
      for (const int threads : kThreadCounts) {
        if (threads > 1 && rates.contains(1) && rates.contains(threads)) {
          std::printf(" %5.2f", rates.at(threads) / rates.at(1));
        }
      }
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> rates_;
  std::map<std::string, std::map<int, double>> threadRates_;
};

}  // namespace

// The defaults come first, so that the command line overrides them.
int main(int argc, char** argv) {
  std::vector<char*> args = {argv[0]};
  std::string repetitions = "--benchmark_repetitions=5";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  args.push_back(repetitions.data());
  args.push_back(interleaving.data());
  args.insert(args.end(), argv + 1, argv + argc);
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
