/*
 * Checks the text FormatFixed gives for a value and a number of decimals, with halves rounded away
 * from zero.
 */
#include <gtest/gtest.h>

#include "ui/widgets/number_format.h"

namespace {

struct FormatCase {
  double value;
  int decimals;
  const char* text;
};

class NumberFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, RoundsHalvesUp) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatFixed(c.value, c.decimals).toStdString(), c.text);
}

// The double nearest 2.675 lies slightly below it, as does the one for 9.995, so rounding the
// exact binary value would give 2.67 and 9.99. A negative value that rounds to zero carries no
// minus sign.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberFormat,
    testing::Values(FormatCase{12.5, 0, "13"}, FormatCase{0.5, 0, "1"}, FormatCase{2.5, 0, "3"},
                    FormatCase{0.4999, 0, "0"}, FormatCase{100, 0, "100"},
                    FormatCase{2.7777777777777777, 0, "3"}, FormatCase{0.125, 2, "0.13"},
                    FormatCase{2.675, 2, "2.68"}, FormatCase{0.004, 2, "0.00"},
                    FormatCase{0.005, 2, "0.01"}, FormatCase{9.995, 2, "10.00"},
                    FormatCase{99.5, 0, "100"}, FormatCase{0, 2, "0.00"},
                    FormatCase{1e-9, 2, "0.00"}, FormatCase{123456.0, 2, "123456.00"},
                    FormatCase{-12.5, 0, "-13"}, FormatCase{-0.001, 2, "0.00"}));

}  // namespace
