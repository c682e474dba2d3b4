#include "tools/search_tool.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <iomanip>
#include <string>

#include "engine/evaluate.h"
#include "engine/parallel_search.h"
#include "engine/search_start.h"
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
  engine::QuietOutcome outcome;
  double seconds;
};

// One search of game with hooks that show nothing, by the process's kernel on the searcher's
// threads.
TimedSearch Search(engine::ParallelSearcher& searcher, const rules::GameState& game,
                   engine::SearchKind kind, int depth, char side) {
  const auto start = std::chrono::steady_clock::now();
  const engine::QuietOutcome outcome = engine::RunSearch(searcher, game, kind, depth, side);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  return {outcome, seconds.count()};
}

void PrintSearch(const ToolOptions& options, std::ostream& out) {
  engine::ParallelSearcher searcher(options.threads);
  const TimedSearch search =
      Search(searcher, options.game, options.search, options.depth, options.side);
  const engine::QuietOutcome& outcome = search.outcome;
  out << "value " << outcome.result.value << "\nmove " << outcome.result.x << ' '
      << outcome.result.y << "\nleaves " << outcome.leaves << "\nscores\n";
  PrintGrid(out, outcome.topMoveScores, options.game.boardSize);
  out << "seconds " << std::fixed << std::setprecision(6) << search.seconds << '\n';
}

// A line per case, and last the leaves of all of them: like a chess engine's bench, the total
// tells at a glance whether a change to the engine altered any search.
// The threads are started once, for all the cases.
void PrintBench(int threads, std::ostream& out) {
  std::int64_t total = 0;
  rules::GameState game;
  engine::ParallelSearcher searcher(threads);
  for (const engine::SpeedCase& c : engine::kSpeedCases) {
    rules::ResetBoard(game, c.size);
    const TimedSearch search = Search(searcher, game, c.kind, c.depth, rules::kBlack);
    const std::int64_t leaves = search.outcome.leaves;
    total += leaves;
    out << c.size << 'x' << c.size << ' '
        << (c.kind == engine::SearchKind::kMinimax ? "minimax" : "alphabeta") << " depth "
        << c.depth << ": " << leaves << " leaves, " << std::fixed << std::setprecision(0)
        << static_cast<double>(leaves) / search.seconds << " leaves/s\n";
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
  if (options.help) {
    out << HelpText();
    return 0;
  }
  if (!CheckSearchKernel(error)) {
    err << error << '\n';
    return kUsageError;
  }
  if (options.version) {
    out << VersionText();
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
