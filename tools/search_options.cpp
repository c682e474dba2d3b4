#include "tools/search_options.h"

#include "rules/board_text.h"
#include "tools/option_reading.h"

namespace tools {

namespace {

const std::string_view kFlagOptions[] = {"--evaluate"};
const std::string_view kValueOptions[] = {"--search", "--depth", "--side", "--size", "--board"};
const std::string_view kSearchOnlyOptions[] = {"--search", "--depth", "--side"};

bool ReadSide(const GivenOptions& given, char& side, std::string& error) {
  const auto found = given.values.find("--side");
  if (found == given.values.end()) {
    return true;
  }
  if (found->second != "B" && found->second != "W") {
    error = "--side must be B or W, got '" + std::string(found->second) + "'";
    return false;
  }
  side = found->second[0];
  return true;
}

bool ReadPosition(const GivenOptions& given, rules::GameState& game, std::string& error) {
  int size = kDefaultBoardSize;
  if (!ReadNumber(given, "--size", rules::kMinBoardSize, rules::kMaxBoardSize, size, error)) {
    return false;
  }
  const auto rows = given.values.find("--board");
  if (rows == given.values.end()) {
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
  GivenOptions given;
  if (!CollectOptions(args, kFlagOptions, kValueOptions, given, error)) {
    return false;
  }
  options.evaluate = given.flags.contains("--evaluate");
  if (options.evaluate) {
    for (const std::string_view option : kSearchOnlyOptions) {
      if (given.values.contains(option)) {
        error = std::string(option) + " cannot be used with --evaluate";
        return false;
      }
    }
  }
  return ReadPosition(given, options.game, error) &&
         ReadNumber(given, "--depth", 0, engine::kMaxDepth, options.depth, error) &&
         ReadSide(given, options.side, error) && ReadSearchKind(given, options.search, error);
}

}  // namespace tools
