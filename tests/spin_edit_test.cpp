#include <QFocusEvent>

#include "engine/search_start.h"
#include "engine/searcher.h"

#include "engine_search_starts.h"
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

// The fields are read while they still have the focus: the board takes none, so nothing has
// brought a typed text into range yet when a turn or a new board reads it.
class FieldReadWhileTyping : public WindowTest {
 protected:
  static void Type(SpinEdit* field, const char* text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
  }
};

struct ReadCase {
  const char* name;
  const char* typed;
  int value;
};

std::string CaseName(const testing::TestParamInfo<ReadCase>& info) { return info.param.name; }

class BoardSizeTyped : public FieldReadWhileTyping, public testing::WithParamInterface<ReadCase> {};

TEST_P(BoardSizeTyped, NewBoardTakesTheTextAsItStands) {
  const ReadCase& c = GetParam();
  Type(form->SpinEdit1, c.typed);
  form->BitBtn1->click();
  EXPECT_EQ(form->Game().boardSize, c.value);
  EXPECT_EQ(form->SpinEdit1->text(), c.typed) << "the field still shows what was typed";
}

INSTANTIATE_TEST_SUITE_P(Texts, BoardSizeTyped,
                         testing::Values(ReadCase{"InRange", "9", 9},
                                         ReadCase{"AboveTheRange", "25", 20},
                                         ReadCase{"BelowTheRange", "2", 4},
                                         ReadCase{"Cleared", "", 4},
                                         ReadCase{"NotANumber", "x", 4}),
                         CaseName);

// Black's press at (0, 3) leaves white a line of up to five moves, so each depth up to five
// searches a tree of its own.
constexpr char kSixEmpty4[] = "BWW./WBB./BWW./.W..";

class DepthTyped : public FieldReadWhileTyping, public testing::WithParamInterface<ReadCase> {
 protected:
  static std::int64_t PositionsAtDepth(int depth) {
    rules::GameState game;
    std::string error;
    EXPECT_TRUE(rules::ParseBoardRows(kSixEmpty4, 4, game, error)) << error;
    rules::PlaceDisc(game, rules::kBlack, 0, 3);
    engine::NoHooks hooks(depth);
    engine::Searcher searcher(game, hooks);
    engine_test::SearchWith(searcher, engine::SearchKind::kCutOff, depth, rules::kWhite);
    return searcher.PositionsSearched();
  }
};

TEST_P(DepthTyped, TheTurnAndItsProgressTakeTheTextAsItStands) {
  const ReadCase& c = GetParam();
  SetPosition(kSixEmpty4, 4);
  Type(form->SpinEdit2, c.typed);
  int progressCaptions = 0;
  QObject::connect(form.get(), &QWidget::windowTitleChanged,
                   [&](const QString& title) { progressCaptions += title.startsWith("電腦思考"); });
  PressCell(0, 3);
  EXPECT_EQ(form->Searcher().PositionsSearched(), PositionsAtDepth(c.value));
  // Only the top level, whose depth the setting names, reports: once for each of its cells.
  EXPECT_EQ(progressCaptions, 16);
  EXPECT_EQ(form->SpinEdit2->text(), c.typed) << "the field still shows what was typed";
}

INSTANTIATE_TEST_SUITE_P(Texts, DepthTyped,
                         testing::Values(ReadCase{"InRange", "3", 3},
                                         ReadCase{"AboveTheRange", "25", 20},
                                         ReadCase{"Cleared", "", 0},
                                         ReadCase{"NotANumber", "abc", 0},
                                         ReadCase{"Negative", "-3", 0}),
                         CaseName);

}  // namespace
