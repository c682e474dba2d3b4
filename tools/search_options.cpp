#include "tools/search_options.h"

#include <vector>

#include "rules/board_text.h"
#include "tools/option_reading.h"

namespace tools {

namespace {

constexpr std::string_view kProgram = "reversi-search";

// Every option, in the order the help lists them.
const std::vector<OptionInfo>& Options() {
  static const std::vector<OptionInfo> options = {
      SearchKindOption(),
      DepthOption(),
      ThreadsOption(),
      {"--side", "B|W", "the side to move, B (default) or W"},
      {"--size", "N",
       "the board's size, " +
           RangeText(rules::kMinBoardSize, rules::kMaxBoardSize, kDefaultBoardSize)},
      {"--board", "ROWS", "the N rows, top first, joined by /: B, W or ."},
      {"--evaluate", "", "print the evaluation and its cell terms, no search"},
      {"--bench", "", "search the four speed cases and print their leaves"},
      HelpOption(),
      VersionOption(),
  };
  return options;
}

// Meaningless with --evaluate.
const std::string_view kSearchOnlyOptions[] = {"--search", "--depth", "--side", "--threads"};

bool ReadSide(const OptionValues& values, char& side, std::string& error) {
  const auto found = values.find("--side");
  if (found == values.end()) {
    return true;
  }
  if (found->second != "B" && found->second != "W") {
    error = "--side must be B or W, got '" + std::string(found->second) + "'";
    return false;
  }
  side = found->second[0];
  return true;
}

bool ReadPosition(const OptionValues& values, rules::GameState& game, std::string& error) {
  int size = kDefaultBoardSize;
  if (!ReadNumber(values, "--size", rules::kMinBoardSize, rules::kMaxBoardSize, size, error)) {
    return false;
  }
  const auto rows = values.find("--board");
  if (rows == values.end()) {
    rules::ResetBoard(game, size);
    return true;
  }
  if (!rules::ParseBoardRows(rows->second, size, game, error)) {
    error = "--board: " + error;
    return false;
  }
  return true;
}

}  // namespace

bool ParseToolOptions(std::span<const std::string_view> args, ToolOptions& options,
                      std::string& error) {
  OptionValues values;
  if (!CollectOptions(args, Options(), values, error)) {
    return false;
  }
  // As with most programs, a request for help or the version leaves the other options unread.
  options.help = values.contains("--help");
  options.version = values.contains("--version");
  if (options.help || options.version) {
    return true;
  }
  // The bench searches its own positions.
  options.bench = values.contains("--bench");
  if (options.bench) {
    for (const OptionInfo& option : Options()) {
      if (option.name != "--bench" && option.name != "--threads" && values.contains(option.name)) {
        error = std::string(option.name) + " cannot be used with --bench";
        return false;
      }
    }
    return ReadThreads(values, options.threads, error);
  }
  options.evaluate = values.contains("--evaluate");
  if (options.evaluate) {
    for (const std::string_view option : kSearchOnlyOptions) {
      if (values.contains(option)) {
        error = std::string(option) + " cannot be used with --evaluate";
        return false;
      }
    }
  }
  return ReadPosition(values, options.game, error) &&
         ReadNumber(values, "--depth", 0, engine::kMaxDepth, options.depth, error) &&
         ReadSide(values, options.side, error) && ReadSearchKind(values, options.search, error) &&
         ReadThreads(values, options.threads, error);
}

std::string HelpText() {
  return "Usage: " + std::string(kProgram) +
         " [OPTION...]\n"
         "Searches one Reversi position as the computer player of 黑白棋 does, or\n"
         "evaluates it, and prints what it found. With --bench it times the engine\n"
         "on its speed cases instead.\n\nOptions:\n" +
         OptionsHelp(Options()) + KernelHelp();
}

std::string VersionText() { return VersionLine(kProgram); }

}  // namespace tools
