#include "tools/search_options.h"

#include <charconv>
#include <map>

#include "rules/board_text.h"

namespace tools {

namespace {

constexpr int kDefaultSize = 6;

const std::string_view kValueOptions[] = {"--search", "--depth", "--side", "--size", "--board"};
const std::string_view kSearchOnlyOptions[] = {"--search", "--depth", "--side"};

bool TakesValue(std::string_view option) {
  for (const std::string_view known : kValueOptions) {
    if (option == known) {
      return true;
    }
  }
  return false;
}

// The value text of every option given, the last one winning.
using OptionValues = std::map<std::string_view, std::string_view>;

bool CollectOptions(std::span<const std::string_view> args, ToolOptions& options,
                    OptionValues& values, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    if (option == "--evaluate" || option == "--bench") {
      (option == "--evaluate" ? options.evaluate : options.bench) = true;
      continue;
    }
    if (!TakesValue(option)) {
      error = "unknown option '" + std::string(option) + "'";
      return false;
    }
    // A following option is no value: "--depth --side W" lacks the depth.
    if (i + 1 == args.size() || args[i + 1].starts_with("--")) {
      error = "option " + std::string(option) + " needs a value";
      return false;
    }
    values[option] = args[++i];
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
  if (!CollectOptions(args, options, values, error)) {
    return false;
  }
  // The bench searches its own positions.
  if (options.bench && (options.evaluate || !values.empty())) {
    error = std::string(options.evaluate ? "--evaluate" : values.begin()->first) +
            " cannot be used with --bench";
    return false;
  }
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
         ReadSide(values, options.side, error) && ReadSearchKind(values, options.search, error);
}

}  // namespace tools
