#include "tools/option_reading.h"

#include <algorithm>
#include <charconv>

namespace tools {

namespace {

bool Contains(std::span<const std::string_view> options, std::string_view option) {
  return std::find(options.begin(), options.end(), option) != options.end();
}

}  // namespace

bool CollectOptions(std::span<const std::string_view> args,
                    std::span<const std::string_view> flagOptions,
                    std::span<const std::string_view> valueOptions, GivenOptions& given,
                    std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    if (Contains(flagOptions, option)) {
      given.flags.insert(option);
      continue;
    }
    if (!Contains(valueOptions, option)) {
      error = "unknown option '" + std::string(option) + "'";
      return false;
    }
    // A following option is no value: "--depth --side W" lacks the depth.
    if (i + 1 == args.size() || args[i + 1].starts_with("--")) {
      error = "option " + std::string(option) + " needs a value";
      return false;
    }
    given.values[option] = args[++i];
  }
  return true;
}

bool ReadNumber(const GivenOptions& given, std::string_view option, int low, int high, int& number,
                std::string& error) {
  const auto found = given.values.find(option);
  if (found == given.values.end()) {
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

bool ReadSearchKind(const GivenOptions& given, engine::SearchKind& kind, std::string& error) {
  const auto found = given.values.find("--search");
  if (found == given.values.end()) {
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

}  // namespace tools
