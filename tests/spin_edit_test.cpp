#include <QFocusEvent>

#include "tests/window_fixture.h"

namespace {

struct TypedCase {
  const char* name;
  int minimum, maximum;
  const char* typed;
  int value;
};

class SpinEditTyping : public testing::TestWithParam<TypedCase> {};

// Typing then leaving the field puts the value in range.
TEST_P(SpinEditTyping, LosingTheFocusBringsTheTextIntoRange) {
  const TypedCase& c = GetParam();
  SpinEdit spin(c.minimum, c.maximum, c.minimum + 2, nullptr);
  spin.show();
  spin.selectAll();
  QTest::keyClick(&spin, Qt::Key_Delete);
  QTest::keyClicks(&spin, c.typed);
  QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&spin, &focusOut);
  EXPECT_EQ(spin.value(), c.value);
  EXPECT_EQ(spin.text(), QString::number(c.value));
}

INSTANTIATE_TEST_SUITE_P(Texts, SpinEditTyping,
                         testing::Values(TypedCase{"InRange", 4, 20, "12", 12},
                                         TypedCase{"AboveTheRange", 4, 20, "25", 20},
                                         TypedCase{"BelowTheRange", 4, 20, "2", 4},
                                         TypedCase{"HugeNumber", 4, 20, "99999999999999", 20},
                                         TypedCase{"NotANumber", 4, 20, "abc", 4},
                                         TypedCase{"Empty", 4, 20, "", 4},
                                         TypedCase{"Negative", 0, 20, "-3", 0},
                                         TypedCase{"DepthAbove", 0, 20, "21", 20}),
                         [](const testing::TestParamInfo<TypedCase>& info) {
                           return info.param.name;
                         });

TEST(SpinEdit, ArrowsAndProgramStayWithinTheBounds) {
  SpinEdit spin(4, 20, 20, nullptr);
  spin.stepUp();
  EXPECT_EQ(spin.value(), 20);
  spin.setValue(3);
  EXPECT_EQ(spin.value(), 4);
  spin.stepDown();
  EXPECT_EQ(spin.value(), 4);
  spin.setValue(99);
  EXPECT_EQ(spin.value(), 20);
}

class BoardSizeField : public WindowTest {};

TEST_F(BoardSizeField, TakesEffectAtTheNextNewBoard) {
  form->SpinEdit1->setValue(9);
  EXPECT_EQ(form->Game().boardSize, 6);
  form->BitBtn1->click();
  EXPECT_EQ(form->Game().boardSize, 9);
  EXPECT_EQ(Position(),
            "........./........./........./...BW..../...WB..../........./........./."
            "......../.........");
}

}  // namespace
