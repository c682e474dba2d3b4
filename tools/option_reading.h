// Reading a tool's command line: options, each a flag or an option with a value, and the
// values that every tool reads alike. Every error is one line that says what is wrong.
#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/search_start.h"

namespace tools {

// What the tools play with when not told otherwise, as the window starts.
inline constexpr int kDefaultBoardSize = 6;
inline constexpr int kDefaultDepth = 6;

struct GivenOptions {
  std::set<std::string_view> flags;
  // The value text of every option given, the last one winning.
  std::map<std::string_view, std::string_view> values;
};

// Sorts args into the flags and the options with a value that the tool knows; any other
// argument is an error.
bool CollectOptions(std::span<const std::string_view> args,
                    std::span<const std::string_view> flagOptions,
                    std::span<const std::string_view> valueOptions, GivenOptions& given,
                    std::string& error);

// Leaves number as it is when the option was not given.
bool ReadNumber(const GivenOptions& given, std::string_view option, int low, int high, int& number,
                std::string& error);

// --search alphabeta|minimax; leaves kind as it is when not given.
bool ReadSearchKind(const GivenOptions& given, engine::SearchKind& kind, std::string& error);

}  // namespace tools
