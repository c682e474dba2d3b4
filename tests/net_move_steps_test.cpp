#include <gtest/gtest.h>

#include "net/messages.h"
#include "net/move_steps.h"

namespace net {
namespace {

using Outcome = MoveDecision::Outcome;

struct DecideCase {
  const char* name;
  std::string text;
  int boardSize;
  Outcome outcome;
  std::optional<char> namedSide;
  int x, y;
  std::string badField;
};

class DecideMoveCase : public testing::TestWithParam<DecideCase> {};

TEST_P(DecideMoveCase, ReadsTheLetterThenTheNumbersThenTheBoard) {
  const DecideCase& c = GetParam();
  const MoveDecision d = DecideMove(c.text, c.boardSize);
  EXPECT_EQ(d.outcome, c.outcome);
  EXPECT_EQ(d.namedSide, c.namedSide);
  if (c.outcome == Outcome::kPlace) {
    EXPECT_EQ(d.side, *c.namedSide);
    EXPECT_EQ(d.x, c.x);
    EXPECT_EQ(d.y, c.y);
  }
  EXPECT_EQ(d.badField, c.badField);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DecideMoveCase,
    testing::Values(
        DecideCase{"Black", FormatMoveMessage('B', 2, 3), 6, Outcome::kPlace, 'B', 2, 3, ""},
        DecideCase{"WhiteInTheLastCell", FormatMoveMessage('W', 19, 19), 20, Outcome::kPlace, 'W',
                   19, 19, ""},
        DecideCase{"PlusSignAndMinusZero", "AIGOB +19   -0", 20, Outcome::kPlace, 'B', 19, 0, ""},
        DecideCase{"ColumnOffTheBoard", FormatMoveMessage('W', 25, 3), 20, Outcome::kDrop, 'W', 0,
                   0, ""},
        DecideCase{"RowEqualToTheSize", FormatMoveMessage('B', 0, 6), 6, Outcome::kDrop, 'B', 0, 0,
                   ""},
        DecideCase{"Negative", FormatMoveMessage('B', -1, 2), 6, Outcome::kDrop, 'B', 0, 0, ""},
        DecideCase{"LetterNamingNoSide", FormatMoveMessage('X', 1, 1), 6, Outcome::kDrop,
                   std::nullopt, 0, 0, ""},
        DecideCase{"LowerCaseLetter", "AIGOb   1    1", 6, Outcome::kDrop, std::nullopt, 0, 0, ""},
        DecideCase{"BareKeyword", "AIGO", 6, Outcome::kBadNumber, std::nullopt, 0, 0, ""},
        DecideCase{"BadRowAfterTheLetter", "AIGOW   1   x3", 6, Outcome::kBadNumber, 'W', 0, 0,
                   "  x3"},
        // A five-digit column widens its field: the row field then reads four spaces.
        DecideCase{"WidenedField", FormatMoveMessage('B', 12345, 3), 20, Outcome::kBadNumber, 'B',
                   0, 0, "    "}),
    [](const testing::TestParamInfo<DecideCase>& info) { return info.param.name; });

}  // namespace
}  // namespace net
