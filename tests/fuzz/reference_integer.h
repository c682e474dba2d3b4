// A second reading of a number field, written apart from the one under test: check the
// spelling by hand, then let strtoll find the value.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

inline std::optional<int> ReferenceInteger(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') {
    ++i;
  }
  const std::size_t signAt = i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    ++i;
  }
  if (i == field.size()) {
    return std::nullopt;
  }
  for (std::size_t j = i; j < field.size(); ++j) {
    if (field[j] < '0' || field[j] > '9') {
      return std::nullopt;
    }
  }
  // From the sign on, so that strtoll's own idea of leading white space plays no part.
  const std::string number(field.substr(signAt));
  errno = 0;
  const long long value = std::strtoll(number.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace fuzz
