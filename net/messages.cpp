#include "net/messages.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "net/big5.h"

namespace net {
namespace {

constexpr std::size_t kNumberFieldWidth = 4;

// The number right-aligned in four characters, like "%4d"; a wider number is written whole.
std::string NumberField(int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  std::string field(length < kNumberFieldWidth ? kNumberFieldWidth - length : 0, ' ');
  field.append(digits, length);
  return field;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatInitMessage(int boardSize, std::string_view sideTextUtf8) {
  return std::string(kInitKeyword) + ' ' + NumberField(boardSize) + ' ' + Utf8ToBig5(sideTextUtf8);
}

std::string FormatMoveMessage(char side, int x, int y) {
  return std::string(kMoveKeyword) + side + NumberField(x) + ' ' + NumberField(y);
}

std::string_view MessageField(std::string_view message, int position, int count) {
  if (position < 1 || count < 1 || static_cast<std::size_t>(position) > message.size()) {
    return {};
  }
  return message.substr(position - 1, count);
}

std::optional<int> FieldToInteger(std::string_view field) {
  std::size_t i = field.find_first_not_of(' ');
  if (i == std::string_view::npos) {
    return std::nullopt;
  }
  const bool negative = field[i] == '-';
  if (field[i] == '-' || field[i] == '+') {
    ++i;
  }
  if (i == field.size()) {
    return std::nullopt;
  }
  // The magnitude of the most negative int is one more than the largest int.
  const std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
  std::int64_t magnitude = 0;
  for (; i < field.size(); ++i) {
    if (!IsDigit(field[i])) {
      return std::nullopt;
    }
    magnitude = magnitude * 10 + (field[i] - '0');
    if (magnitude > limit) {
      return std::nullopt;
    }
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

bool IsInitMessage(std::string_view message) {
  return MessageField(message, kKeywordField) == kInitKeyword;
}

bool IsMoveMessage(std::string_view message) {
  return MessageField(message, kKeywordField) == kMoveKeyword;
}

bool IsDoneMessage(std::string_view message) {
  return MessageField(message, kKeywordField) == kDoneKeyword;
}

bool InitSideIsBlack(std::string_view initMessage) {
  return MessageField(initMessage, kInitSideTextField) == kBig5Black;
}

bool InitSideIsWhite(std::string_view initMessage) {
  return MessageField(initMessage, kInitSideTextField) == kBig5White;
}

}  // namespace net
