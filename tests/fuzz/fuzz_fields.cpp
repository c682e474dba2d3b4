// The pieces that take a received message apart, on any bytes and any field places, checked
// against a reference reading and against the messages this program writes.
//
// Input: position and count for MessageField (4 bytes each, little-endian, any value), x and y
// for a move message and a size for an init message (4 bytes each), the move's side letter
// (1 byte), then the text: the message, the field and the init's side text all at once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "byte_reader.h"
#include "checks.h"
#include "net/big5.h"
#include "net/messages.h"
#include "net/move_steps.h"
#include "reference_integer.h"
#include "rules/board.h"

namespace {

using fuzz::Require;

void CheckMessageField(std::string_view text, int position, int count) {
  const std::string_view field = net::MessageField(text, position, count);
  if (position < 1 || count < 1 || static_cast<std::size_t>(position) > text.size()) {
    Require(field.empty());
    return;
  }
  const std::size_t start = static_cast<std::size_t>(position) - 1;
  const std::size_t left = text.size() - start;
  const std::size_t wanted = static_cast<std::size_t>(count);
  // A view into the message itself, never a copy and never past its end.
  Require(field.data() == text.data() + start && field.size() == (wanted < left ? wanted : left));
}

void CheckFieldToInteger(std::string_view field) {
  Require(net::FieldToInteger(field) == fuzz::ReferenceInteger(field));
}

// The number field where it actually lies in a written message: four characters, or more when
// the number needs them.
std::string_view WrittenNumber(std::string_view message, std::size_t at, int value) {
  const std::size_t width = std::to_string(value).size();
  return message.substr(at, width < 4 ? 4 : width);
}

bool FitsFourCharacters(int value) { return value >= -999 && value <= 9999; }

void CheckMoveRoundTrip(char side, int x, int y) {
  const std::string message = net::FormatMoveMessage(side, x, y);
  Require(net::IsMoveMessage(message) && message[4] == side);
  const std::string_view xField = WrittenNumber(message, 5, x);
  Require(net::FieldToInteger(xField) == x && message[5 + xField.size()] == ' ');
  Require(net::FieldToInteger(WrittenNumber(message, 6 + xField.size(), y)) == y);
  if (!FitsFourCharacters(x) || !FitsFourCharacters(y)) {
    return;
  }
  // In play every number fits, and a receiver reads them at the fixed places.
  Require(message.size() == net::kMoveMessageLength);
  Require(net::FieldToInteger(net::MessageField(message, net::kMoveXField)) == x);
  Require(net::FieldToInteger(net::MessageField(message, net::kMoveYField)) == y);
  for (const int boardSize : {rules::kMinBoardSize, rules::kMaxBoardSize}) {
    const net::MoveDecision move = net::DecideMove(message, boardSize);
    const bool named = side == rules::kBlack || side == rules::kWhite;
    const bool onBoard = x >= 0 && x < boardSize && y >= 0 && y < boardSize;
    Require((move.outcome == net::MoveDecision::Outcome::kPlace) == (named && onBoard));
  }
}

void CheckInitRoundTrip(int boardSize, std::string_view sideTextUtf8) {
  const std::string message = net::FormatInitMessage(boardSize, sideTextUtf8);
  const std::string_view sizeField = WrittenNumber(message, 5, boardSize);
  Require(net::IsInitMessage(message) && message[4] == ' ');
  Require(net::FieldToInteger(sizeField) == boardSize && message[5 + sizeField.size()] == ' ');
  Require(message.substr(6 + sizeField.size()) == net::Utf8ToBig5(sideTextUtf8));
  if (FitsFourCharacters(boardSize)) {
    Require(net::FieldToInteger(net::MessageField(message, net::kInitSizeField)) == boardSize);
  }
}

// ASCII is the same in Big5, and every other byte becomes something.
void CheckBig5(std::string_view utf8) {
  const std::string big5 = net::Utf8ToBig5(utf8);
  Require(big5.empty() == utf8.empty());
  bool ascii = true;
  for (const char c : utf8) {
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  }
  Require(!ascii || big5 == utf8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader input(data, size);
  const int position = input.Int32();
  const int count = input.Int32();
  const int x = input.Int32();
  const int y = input.Int32();
  const int boardSize = input.Int32();
  const char side = static_cast<char>(input.Byte());
  const std::string_view text = input.Rest();

  CheckMessageField(text, position, count);
  CheckFieldToInteger(text);
  CheckFieldToInteger(net::MessageField(text, position, count));
  for (const net::FieldPlace place : {net::kInitSizeField, net::kMoveXField, net::kMoveYField}) {
    CheckFieldToInteger(net::MessageField(text, place));
  }
  CheckMoveRoundTrip(side, x, y);
  CheckInitRoundTrip(boardSize, text);
  CheckBig5(text);
  return 0;
}
