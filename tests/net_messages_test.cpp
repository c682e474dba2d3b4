/*
 * Pins the wire format down byte by byte and checks that the readers undo what the formatters do.
 * Formatted messages and converted texts go through a hex dump, so padding and Big5 bytes show up
 * in a failure; the readers are given well-formed, shifted, cut and foreign text. The table-driven
 * tests pair a case struct with an empty fixture, and a new row in the table is a new test.
 * Positions in a message are counted from 1 throughout.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "net/big5.h"
#include "net/messages.h"

namespace net {
namespace {

// "41 49 47 4F": byte values in upper-case hexadecimal, separated by single spaces.
std::string Hex(std::string_view bytes) {
  std::string hex;
  for (const char byte : bytes) {
    char pair[4];
    // Without the cast a platform with signed char would widen 0xA5 to a negative int and print it
    // as FFFFFFA5. The buffer holds two digits and the terminator.
    std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(byte));
    // The separator goes in front of each pair but the first, so there is no trailing space and
    // empty input gives an empty string.
    hex += hex.empty() ? "" : " ";
    hex += pair;
  }
  return hex;
}

struct LayoutCase {
  std::string what;
  std::string bytes;
  std::string hex;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase; it makes a failing parameter print as its label instead of as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, IsExactlyTheseBytes) {
  EXPECT_EQ(Hex(GetParam().bytes), GetParam().hex) << GetParam().what;
}

// A move is the keyword, the letter, x right-aligned in four columns and y in five: 14 bytes while
// the numbers fit. An INIT is the keyword, the size in five columns, a space and the side text in
// Big5. Widths are minimums: 12345 is written whole and pushes the rest one byte to the right. A
// character that Big5 lacks, such as the emoji, goes out as 3F.
INSTANTIATE_TEST_SUITE_P(
    Messages, Layout,
    testing::Values(
        LayoutCase{"B 2 3", FormatMoveMessage('B', 2, 3),
                   "41 49 47 4F 42 20 20 20 32 20 20 20 20 33"},
        LayoutCase{"B 0 19", FormatMoveMessage('B', 0, 19),
                   "41 49 47 4F 42 20 20 20 30 20 20 20 31 39"},
        LayoutCase{"W 12 3", FormatMoveMessage('W', 12, 3),
                   "41 49 47 4F 57 20 20 31 32 20 20 20 20 33"},
        LayoutCase{"B -1 -1", FormatMoveMessage('B', -1, -1),
                   "41 49 47 4F 42 20 20 2D 31 20 20 20 2D 31"},
        LayoutCase{"B 12345 3 widens x", FormatMoveMessage('B', 12345, 3),
                   "41 49 47 4F 42 31 32 33 34 35 20 20 20 20 33"},
        LayoutCase{"6 white", FormatInitMessage(6, "白"), "49 4E 49 54 20 20 20 20 36 20 A5 D5"},
        LayoutCase{"20 white", FormatInitMessage(20, "白"), "49 4E 49 54 20 20 20 32 30 20 A5 D5"},
        LayoutCase{"20 black", FormatInitMessage(20, "黑"), "49 4E 49 54 20 20 20 32 30 20 B6 C2"},
        LayoutCase{"-1 and a typed text", FormatInitMessage(-1, "x白"),
                   "49 4E 49 54 20 20 20 2D 31 20 78 A5 D5"},
        LayoutCase{"emoji side text", FormatInitMessage(6, "😀"),
                   "49 4E 49 54 20 20 20 20 36 20 3F"}));

struct Big5Case {
  std::string utf8;
  std::string hex;
};

// Both tests on this fixture run over the same table, so a row's expected bytes must hold with the
// converter and without it.
class Big5 : public testing::TestWithParam<Big5Case> {};

TEST_P(Big5, Converts) { EXPECT_EQ(Hex(Utf8ToBig5(GetParam().utf8)), GetParam().hex); }

// A C library without a Big5 converter still encodes the side texts, and ASCII, as the
// converter would; none of these texts holds another character that Big5 has.
TEST_P(Big5, ConvertsAlikeWithoutTheConverter) {
  EXPECT_EQ(Hex(detail::Utf8ToBig5(GetParam().utf8, "NO-SUCH-CODESET")), GetParam().hex);
}

// This character has a Big5 code, A4 A4, which only the converter knows, so the two paths differ
// on it and it cannot be a row of the shared table.
TEST(Big5WithoutTheConverter, EveryOtherCharacterBecomesAQuestionMark) {
  EXPECT_EQ(Hex(Utf8ToBig5("中")), "A4 A4");
  EXPECT_EQ(Hex(detail::Utf8ToBig5("中白", "NO-SUCH-CODESET")), "3F A5 D5");
}

// One '?' stands for a whole broken sequence, not for each of its bytes: E9 BB announces three
// bytes but is followed by 'a', which gives 3F 61 with the 'a' kept. The literals are split before
// "a" because a hex escape would otherwise swallow that letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, Big5,
    testing::Values(Big5Case{"", ""}, Big5Case{"黑白", "B6 C2 A5 D5"},
                    Big5Case{"a黑 1", "61 B6 C2 20 31"},
                    // Characters Big5 lacks: one '?' each, the rest kept.
                    Big5Case{"黑😀白", "B6 C2 3F A5 D5"}, Big5Case{"😀😀", "3F 3F"},
                    // Malformed UTF-8: a stray byte, a truncated sequence in the middle and at
                    // the end, an encoded surrogate, an overlong form.
                    Big5Case{"黑\xFF白", "B6 C2 3F A5 D5"},
                    Big5Case{"\x80"
                             "a",
                             "3F 61"},
                    Big5Case{"\xE9\xBB"
                             "a",
                             "3F 61"},
                    Big5Case{"a\xE9\xBB", "61 3F"}, Big5Case{"\xED\xA0\x80", "3F"},
                    Big5Case{"\xC0\xAF", "3F"}));

TEST(MoveMessage, ReadsBackAtTheFixedPlaces) {
  for (const char side : {'B', 'W'}) {
    // -999 and 9999 are the outermost values that fit four columns, sign included.
    for (const int x : {-999, -1, 0, 7, 19, 9999}) {
      for (const int y : {-999, -1, 0, 7, 19, 9999}) {
        const std::string message = FormatMoveMessage(side, x, y);
        EXPECT_TRUE(IsMoveMessage(message));
        EXPECT_EQ(MessageField(message, kMoveSideField), std::string(1, side));
        EXPECT_EQ(FieldToInteger(MessageField(message, kMoveXField)), x) << message;
        EXPECT_EQ(FieldToInteger(MessageField(message, kMoveYField)), y) << message;
      }
    }
  }
}

// The text is "AIGOB12345    3". Reading places 6 to 9 gives 1234, a valid but different number,
// and places 11 to 14 hold only spaces because the 3 now stands at 15. The overflow therefore
// shows in the y field alone.
TEST(MoveMessage, AWideNumberMovesTheLaterFields) {
  const std::string message = FormatMoveMessage('B', 12345, 3);
  EXPECT_EQ(message.size(), 15u);
  EXPECT_EQ(FieldToInteger(MessageField(message, kMoveXField)), 1234);
  EXPECT_EQ(MessageField(message, kMoveYField), "    ");
  EXPECT_EQ(FieldToInteger(MessageField(message, kMoveYField)), std::nullopt);
}

// Sizes of one and two digits give the same length, 4 + 5 + 1 + 2 = 12 bytes, because the number
// is padded on the left.
TEST(InitMessage, ReadsBackAtTheFixedPlaces) {
  for (int size = 4; size <= 20; ++size) {
    const std::string message = FormatInitMessage(size, "白");
    EXPECT_EQ(message.size(), kInitMessageLength);
    EXPECT_TRUE(IsInitMessage(message));
    EXPECT_FALSE(IsMoveMessage(message));
    EXPECT_EQ(FieldToInteger(MessageField(message, kInitSizeField)), size);
    EXPECT_TRUE(InitSideIsWhite(message));
  }
}

// The position is 1 for the first byte, and field is the text expected back.
struct FieldCase {
  std::string message;
  int position;
  int count;
  std::string field;
};

class Field : public testing::TestWithParam<FieldCase> {};

TEST_P(Field, IsCutAtTheEnd) {
  const auto& [message, position, count, field] = GetParam();
  EXPECT_EQ(MessageField(message, position, count), field) << message << " at " << position;
}

// A field that runs past the end is shortened: four bytes from place 14 of a 14-byte message give
// "3", and place 15 gives an empty string. Position 0 and a count of zero or less also give an
// empty string.
INSTANTIATE_TEST_SUITE_P(Positions, Field,
                         testing::Values(FieldCase{"AIGOB   2    3", 1, 4, "AIGO"},
                                         FieldCase{"AIGOB   2    3", 5, 1, "B"},
                                         FieldCase{"AIGOB   2    3", 6, 4, "   2"},
                                         FieldCase{"AIGOB   2    3", 11, 4, "   3"},
                                         FieldCase{"AIGOB   2    3", 14, 4, "3"},
                                         FieldCase{"AIGOB   2    3", 15, 1, ""},
                                         FieldCase{"AIGOB  1", 6, 4, "  1"},
                                         FieldCase{"AIGO", 4, 1, "O"}, FieldCase{"AIGO", 5, 1, ""},
                                         FieldCase{"AIG", 1, 4, "AIG"}, FieldCase{"", 1, 4, ""},
                                         FieldCase{"AIGO", 0, 4, ""}, FieldCase{"AIGO", 1, 0, ""},
                                         FieldCase{"AIGO", 1, -1, ""}));

// An empty value means that the conversion must refuse the field.
struct IntegerCase {
  std::string field;
  std::optional<int> value;
};

class Integer : public testing::TestWithParam<IntegerCase> {};

TEST_P(Integer, ConvertsOrFails) {
  EXPECT_EQ(FieldToInteger(GetParam().field), GetParam().value) << '"' << GetParam().field << '"';
}

// The tables spell these limits out as decimal text, so they presume a 32-bit int.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Leading spaces, one sign and leading zeros are allowed. The 21-digit 42 shows that overflow is
// judged by the value and not by the number of digits.
INSTANTIATE_TEST_SUITE_P(Accepted, Integer,
                         testing::Values(IntegerCase{"   7", 7}, IntegerCase{"  -3", -3},
                                         IntegerCase{"  +4", 4}, IntegerCase{"-0", 0},
                                         IntegerCase{"19", 19}, IntegerCase{"0019", 19},
                                         IntegerCase{"2147483647", kMax},
                                         IntegerCase{"-2147483648", kMin},
                                         IntegerCase{"  000000000000000000042", 42}));

// Spaces are accepted only in front, so a field cut out of place is refused, not half read. The
// NUL case passes its length because a plain literal would end at the NUL and become "7", which is
// accepted. The two ten-digit numbers lie one beyond each limit.
INSTANTIATE_TEST_SUITE_P(
    Refused, Integer,
    testing::Values(IntegerCase{"7   ", {}}, IntegerCase{"", {}}, IntegerCase{"    ", {}},
                    IntegerCase{"+", {}}, IntegerCase{"-", {}}, IntegerCase{"   -", {}},
                    IntegerCase{" - 3", {}}, IntegerCase{"--1", {}}, IntegerCase{"+-1", {}},
                    IntegerCase{"0x1A", {}}, IntegerCase{"1 2", {}}, IntegerCase{"\t7", {}},
                    IntegerCase{std::string("7\0", 2), {}}, IntegerCase{"\xB6\xC2", {}},
                    IntegerCase{"2147483648", {}}, IntegerCase{"-2147483649", {}},
                    IntegerCase{"999999999999", {}},
                    IntegerCase{"-99999999999999999999999999", {}}));

struct KindCase {
  std::string text;
  bool init;
  bool move;
};

class Kind : public testing::TestWithParam<KindCase> {};

TEST_P(Kind, IsTheKeywordAtTheStart) {
  EXPECT_EQ(IsInitMessage(GetParam().text), GetParam().init) << GetParam().text;
  EXPECT_EQ(IsMoveMessage(GetParam().text), GetParam().move) << GetParam().text;
}

// Only the first four bytes count, in upper case and with nothing before them. "INITxyz" and a
// bare "AIGO" qualify, so a true answer does not promise that the fields behind the keyword can be
// read.
INSTANTIATE_TEST_SUITE_P(
    Texts, Kind,
    testing::Values(KindCase{"INIT    6 \xA5\xD5", true, false}, KindCase{"INITxyz", true, false},
                    KindCase{"AIGOB   2    3", false, true}, KindCase{"AIGO", false, true},
                    KindCase{"init    6 \xA5\xD5", false, false}, KindCase{"Aigo", false, false},
                    KindCase{"AIG", false, false}, KindCase{"", false, false},
                    KindCase{" AIGO", false, false}));

struct SideCase {
  std::string message;
  bool black;
  bool white;
};

class SideText : public testing::TestWithParam<SideCase> {};

TEST_P(SideText, NamesASideOnlyByItsTwoBytes) {
  EXPECT_EQ(InitSideIsBlack(GetParam().message), GetParam().black);
  EXPECT_EQ(InitSideIsWhite(GetParam().message), GetParam().white);
}

// The two bytes right after the space decide and later ones are ignored, so white followed by
// another character is still white. A leading 'x' shifts the bytes and a lone A5 is incomplete;
// both name neither side, so callers must expect two false answers.
INSTANTIATE_TEST_SUITE_P(Texts, SideText,
                         testing::Values(SideCase{FormatInitMessage(6, "黑"), true, false},
                                         SideCase{FormatInitMessage(6, "白"), false, true},
                                         SideCase{FormatInitMessage(6, "白色"), false, true},
                                         SideCase{FormatInitMessage(6, "x白"), false, false},
                                         SideCase{"INIT    6 \xA5", false, false},
                                         SideCase{"INIT    6 ", false, false}));

}  // namespace
}  // namespace net
