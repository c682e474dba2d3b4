#include "tools/search_options.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "project_info.h"
#include "rules/board_text.h"

namespace tools {

namespace {

constexpr int kDefaultSize = 6;
constexpr std::string_view kProgram = "reversi-search";

// One option of the command line, as the parser and the help know it.
struct OptionInfo {
  std::string_view name;
  std::string_view value;  // the value's name in the help; empty for an option without one
  bool searchOnly;         // meaningless with --evaluate
  std::string help;
};

// Every option, in the order the help lists them.
const std::vector<OptionInfo>& Options() {
  const auto range = [](int low, int high, int fallback) {
    return std::to_string(low) + " to " + std::to_string(high) + " (default " +
           std::to_string(fallback) + ")";
  };
  const ToolOptions defaults;
  static const std::vector<OptionInfo> options = {
      {"--search", "alphabeta|minimax", true, "the search: alphabeta (default) or minimax"},
      {"--depth", "D", true, "plies to search, " + range(0, engine::kMaxDepth, defaults.depth)},
      {"--side", "B|W", true, "the side to move, B (default) or W"},
      {"--size", "N", false,
       "the board's size, " + range(rules::kMinBoardSize, rules::kMaxBoardSize, kDefaultSize)},
      {"--board", "ROWS", false, "the N rows, top first, joined by /: B, W or ."},
      {"--evaluate", "", false, "print the evaluation and its cell terms, no search"},
      {"--bench", "", false, "search the four speed cases and print their leaves"},
      {"--help", "", false, "print this help and exit"},
      {"--version", "", false, "print the version and exit"},
  };
  return options;
}

const OptionInfo* FindOption(std::string_view name) {
  for (const OptionInfo& option : Options()) {
    if (option.name == name) {
      return &option;
    }
  }
  return nullptr;
}

// The value text of every option given, the last one winning; an option without a value maps
// to an empty text.
using OptionValues = std::map<std::string_view, std::string_view>;

bool CollectOptions(std::span<const std::string_view> args, OptionValues& values,
                    std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const OptionInfo* option = FindOption(args[i]);
    if (option == nullptr) {
      error = "unknown option '" + std::string(args[i]) + "'";
      return false;
    }
    if (option->value.empty()) {
      values[option->name] = {};
      continue;
    }
    // A following option is no value: "--depth --side W" lacks the depth.
    if (i + 1 == args.size() || args[i + 1].starts_with("--")) {
      error = "option " + std::string(option->name) + " needs a value";
      return false;
    }
    values[option->name] = args[++i];
  }
  return true;
}

bool ReadNumber(const OptionValues& values, std::string_view option, int low, int high, int& number,
                std::string& error) {
  const auto found = values.find(option);
  if (found == values.end()) {
    return true;
  }
  const std::string_view text = found->second;
  int read = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (ec != std::errc() || end != text.data() + text.size() || read < low || read > high) {
    error = std::string(option) + " must be a whole number from " + std::to_string(low) + " to " +
            std::to_string(high) + ", got '" + std::string(text) + "'";
    return false;
  }
  number = read;
  return true;
}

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

bool ReadSearchKind(const OptionValues& values, engine::SearchKind& kind, std::string& error) {
  const auto found = values.find("--search");
  if (found == values.end()) {
    return true;
  }
  if (found->second == "alphabeta") {
    kind = engine::SearchKind::kCutOff;
  } else if (found->second == "minimax") {
    kind = engine::SearchKind::kMinimax;
  } else {
    error = "--search must be alphabeta or minimax, got '" + std::string(found->second) + "'";
    return false;
  }
  return true;
}

bool ReadPosition(const OptionValues& values, rules::GameState& game, std::string& error) {
  int size = kDefaultSize;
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
  if (!CollectOptions(args, values, error)) {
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
      if (option.name != "--bench" && values.contains(option.name)) {
        error = std::string(option.name) + " cannot be used with --bench";
        return false;
      }
    }
    return true;
  }
  options.evaluate = values.contains("--evaluate");
  if (options.evaluate) {
    for (const OptionInfo& option : Options()) {
      if (option.searchOnly && values.contains(option.name)) {
        error = std::string(option.name) + " cannot be used with --evaluate";
        return false;
      }
    }
  }
  return ReadPosition(values, options.game, error) &&
         ReadNumber(values, "--depth", 0, engine::kMaxDepth, options.depth, error) &&
         ReadSide(values, options.side, error) && ReadSearchKind(values, options.search, error);
}

std::string HelpText() {
  std::string text = "Usage: " + std::string(kProgram) +
                     " [OPTION...]\n"
                     "Searches one Reversi position as the computer player of 黑白棋 does, or\n"
                     "evaluates it, and prints what it found. With --bench it times the engine\n"
                     "on its speed cases instead.\n\nOptions:\n";
  size_t width = 0;
  const auto head = [](const OptionInfo& option) {
    return std::string(option.name) + (option.value.empty() ? "" : " ") + std::string(option.value);
  };
  for (const OptionInfo& option : Options()) {
    width = std::max(width, head(option).size());
  }
  for (const OptionInfo& option : Options()) {
    const std::string left = head(option);
    text += "  " + left + std::string(width - left.size() + 2, ' ') + option.help + '\n';
  }
  return text;
}

std::string VersionText() { return std::string(kProgram) + ' ' + project::kVersion + '\n'; }

}  // namespace tools
