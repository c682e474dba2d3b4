#include "tools/search_tool.h"

#include <array>
#include <chrono>
#include <iomanip>
#include <string>

#include "engine/evaluate.h"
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

void PrintSearch(const ToolOptions& options, std::ostream& out) {
  rules::GameState game = options.game;
  // The tool shows nothing while it searches.
  engine::QuietHooks hooks;
  engine::BasicSearcher searcher(game, hooks);
  searcher.SetPositionsSearched(0);
  const auto start = std::chrono::steady_clock::now();
  const engine::SearchResult result =
      engine::RunSearch(searcher, options.search, options.depth, options.side);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  out << "value " << result.value << "\nmove " << result.x << ' ' << result.y << "\nleaves "
      << searcher.PositionsSearched() << "\nscores\n";
  PrintGrid(out, searcher.TopMoveScores(), game.boardSize);
  out << "seconds " << std::fixed << std::setprecision(6) << seconds.count() << '\n';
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
  if (options.evaluate) {
    PrintEvaluation(options, out);
  } else {
    PrintSearch(options, out);
  }
  return 0;
}

}  // namespace tools
