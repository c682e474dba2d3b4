#include "tools/search_tool.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <iomanip>
#include <string>

#include "engine/evaluate.h"
#include "engine/parallel_search.h"
#include "engine/search.h"
#include "tools/search_options.h"

namespace tools {

namespace {

// One line per row y, the cells x = 0 … n−1 across.
void PrintGrid(std::ostream& out, const std::array<int, rules::kStorageCells>& grid, int n) {
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      out << (x > 0 ? " " : "") << grid[rules::CellIndex(x, y)];
    }
    out << '\n';
  }
}

void PrintEvaluation(const ToolOptions& options, std::ostream& out) {
  engine::CellScores cellScores{};
  const int value = engine::Evaluate(options.game, cellScores);
  out << "value " << value << "\ncells\n";
  PrintGrid(out, cellScores, options.game.boardSize);
}

struct TimedSearch {
  engine::SearchResult result;
  std::int64_t leaves;
  engine::MoveScores topMoveScores;
  double seconds;
};

// One search of game, which it leaves as it found it, on the searcher's threads.
TimedSearch Search(engine::ParallelSearcher& searcher, engine::SearchKind kind, int depth,
                   char side) {
  searcher.SetPositionsSearched(0);
  const auto start = std::chrono::steady_clock::now();
  const engine::SearchResult result = engine::RunSearch(searcher, kind, depth, side);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  return {result, searcher.PositionsSearched(), searcher.TopMoveScores(), seconds.count()};
}

void PrintSearch(const ToolOptions& options, std::ostream& out) {
  rules::GameState game = options.game;
  engine::ParallelSearcher searcher(game, options.threads);
  const TimedSearch search = Search(searcher, options.search, options.depth, options.side);
  out << "value " << search.result.value << "\nmove " << search.result.x << ' ' << search.result.y
      << "\nleaves " << search.leaves << "\nscores\n";
  PrintGrid(out, search.topMoveScores, options.game.boardSize);
  out << "seconds " << std::fixed << std::setprecision(6) << search.seconds << '\n';
}

// The speed cases of the engine, from the start position with black to move.
struct BenchCase {
  int size;
  engine::SearchKind kind;
  int depth;
};

constexpr BenchCase kBenchCases[] = {{6, engine::SearchKind::kMinimax, 8},
                                     {8, engine::SearchKind::kCutOff, 11},
                                     {10, engine::SearchKind::kCutOff, 10},
                                     {20, engine::SearchKind::kCutOff, 9}};

// A line per case, and last the leaves of all of them: like a chess engine's bench, the total
// tells at a glance whether a change to the engine altered any search.
// The threads are started once, for all the cases.
void PrintBench(int threads, std::ostream& out) {
  std::int64_t total = 0;
  rules::GameState game;
  engine::ParallelSearcher searcher(game, threads);
  for (const BenchCase& c : kBenchCases) {
    rules::ResetBoard(game, c.size);
    const TimedSearch search = Search(searcher, c.kind, c.depth, rules::kBlack);
    total += search.leaves;
    out << c.size << 'x' << c.size << ' '
        << (c.kind == engine::SearchKind::kMinimax ? "minimax" : "alphabeta") << " depth "
        << c.depth << ": " << search.leaves << " leaves, " << std::fixed << std::setprecision(0)
        << static_cast<double>(search.leaves) / search.seconds << " leaves/s\n";
  }
  out << "leaves " << total << '\n';
}

}  // namespace

int RunSearchTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  ToolOptions options;
  std::string error;
  if (!ParseToolOptions(args, options, error)) {
    err << error << '\n';
    return kUsageError;
  }
  if (options.help || options.version) {
    out << (options.help ? HelpText() : VersionText());
    return 0;
  }
  if (options.bench) {
    PrintBench(options.threads, out);
  } else if (options.evaluate) {
    PrintEvaluation(options, out);
  } else {
    PrintSearch(options, out);
  }
  return 0;
}

}  // namespace tools
