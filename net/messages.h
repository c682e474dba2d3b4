// The two match messages: INIT (server to client: board size and the server's side text) and
// AIGO (either way: the move just played). Fixed layouts, no terminator, no length prefix.
// reversi-match adds DONE, its word that it chose no move, which a window ignores as it ignores
// every text that is neither of the two.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The TCP port on which a server listens and to which a client connects, unless told another.
inline constexpr int kMatchPort = 1000;

inline constexpr std::string_view kInitKeyword = "INIT";
inline constexpr std::string_view kMoveKeyword = "AIGO";
inline constexpr std::string_view kDoneKeyword = "DONE";

// The side texts "黑" (black) and "白" (white) as they travel in INIT.
inline constexpr std::string_view kBig5Black = "\xB6\xC2";
inline constexpr std::string_view kBig5White = "\xA5\xD5";

// Lengths when every number fits its four characters and the side text is two bytes.
inline constexpr std::size_t kInitMessageLength = 12;
inline constexpr std::size_t kMoveMessageLength = 14;
inline constexpr std::size_t kDoneMessageLength = kDoneKeyword.size();

// Where a receiver looks, 1-based as MessageField counts.
struct FieldPlace {
  int position;
  int count;
};
inline constexpr FieldPlace kKeywordField{1, 4};
inline constexpr FieldPlace kInitSizeField{6, 4};
inline constexpr FieldPlace kInitSideTextField{11, 2};
inline constexpr FieldPlace kMoveSideField{5, 1};
inline constexpr FieldPlace kMoveXField{6, 4};
inline constexpr FieldPlace kMoveYField{11, 4};

// "INIT", a number field, a space, then sideTextUtf8 in Big5.
std::string FormatInitMessage(int boardSize, std::string_view sideTextUtf8);

// "AIGO", the side letter, a number field for x, a space, a number field for y.
std::string FormatMoveMessage(char side, int x, int y);

// The bytes from the 1-based position on, at most count of them, cut at the end of message;
// empty when position lies past the end or below 1, or count is below 1.
std::string_view MessageField(std::string_view message, int position, int count);
inline std::string_view MessageField(std::string_view message, FieldPlace place) {
  return MessageField(message, place.position, place.count);
}

// Accepts leading spaces, an optional '+' or '-', then one or more decimal digits that run to
// the end of field. Anything else, or a value outside 32 bits, gives no value.
std::optional<int> FieldToInteger(std::string_view field);

// A text counts as a message of a kind when it begins with its keyword, whatever follows.
bool IsInitMessage(std::string_view message);
bool IsMoveMessage(std::string_view message);
bool IsDoneMessage(std::string_view message);

// Whether the side text of an INIT message is exactly "黑" or exactly "白" in Big5.
bool InitSideIsBlack(std::string_view initMessage);
bool InitSideIsWhite(std::string_view initMessage);

}  // namespace net
