/*
 * Presses the mouse on the game window and checks the board, the side selector, the caption and
 * the messages that result. A legal press plays the selector's side and redraws while handling
 * events; then the computer answers, unless the board is full. Tests that look or act between
 * those two steps queue a zero-delay timer before pressing, so that it fires inside the redraw.
 * Positions are written row by row from the top, so cell (x, y) is character x of row y.
 */
#include <QMouseEvent>
#include <QTimer>

#include "tests/window_fixture.h"

namespace {

class PersonTurn : public WindowTest {
 protected:
  // After black's first move white has played one move: three white discs or more, black to
  // move again.
  void ExpectTheComputerAnsweredForWhite() {
    // Black's opening move leaves 4 black discs and 1 white. Any white answer adds a disc and
    // turns at least one, hence 1 + 1 + 1 = 3.
    int white = 0;
    for (const char c : Position()) {
      white += c == 'W';
    }
    EXPECT_GE(white, 3);
    EXPECT_EQ(Selector(), "黑");
    EXPECT_EQ(Caption(), "黑下");
  }
};

constexpr char kStart6[] = "....../....../..BW../..WB../....../......";
// Only (5, 5) is empty, so a single press there ends the game.
constexpr char kBlackWinsByFour[] = "BBBBBB/BBBBBB/BBBWWW/WWWBWB/WWWWWW/WWWWW.";

TEST_F(PersonTurn, ShownWindowHoldsTheStartingPosition) {
  EXPECT_EQ(Position(), kStart6);
  EXPECT_EQ(Selector(), "黑");
}

struct RefusedCase {
  const char* name;
  int X, Y;
};

// PersonTurn is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class RefusedPress : public PersonTurn, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPress, ShowsTheMessageAndChangesNothing) {
  const RefusedCase& c = GetParam();
  PressPixel(c.X, c.Y);
  EXPECT_EQ(messages, QStringList{"無法下這裡"});
  EXPECT_EQ(Position(), kStart6);
  EXPECT_EQ(Selector(), "黑");
  EXPECT_EQ(Caption(), "黑白棋");
}

// Cells are 83 pixels wide, so 2 * 83 + 40 falls inside column or row 2. The six columns end at
// pixel 497, which makes 498 the first pixel of the strip on the right.
INSTANTIATE_TEST_SUITE_P(
    Presses, RefusedPress,
    testing::Values(RefusedCase{"OccupiedCell", 2 * 83 + 40, 2 * 83 + 40},
                    RefusedCase{"NothingBracketed", 10, 10},
                    // X = 82 lies in column 0, which brackets nothing in row 3.
                    RefusedCase{"LastPixelOfColumnZero", 82, 3 * 83 + 40},
                    RefusedCase{"StripRightOfTheGrid", 498, 3 * 83 + 40},
                    RefusedCase{"StripBelowTheGrid", 2 * 83 + 40, 499}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(PersonTurn, FirstPixelOfColumnOneIsColumnOne) {
  PressPixel(83, 3 * 83 + 40);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(form->Game().At(1, 3), rules::kBlack);
}

// A screen with a fractional scale reports presses between pixels; a press counts in the pixel
// it falls in.
struct FractionalCase {
  const char* name;
  double X, Y;
  bool legal;
};

class FractionalPress : public PersonTurn, public testing::WithParamInterface<FractionalCase> {};

TEST_P(FractionalPress, DropsTheFractionOfThePosition) {
  const FractionalCase& c = GetParam();
  // Built by hand so that the position keeps its fraction. sendEvent returns only after the press
  // has been handled, so the checks can follow directly.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(c.X, c.Y),
                    form->Image1->mapToGlobal(QPointF(c.X, c.Y)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(form->Image1, &press);
  EXPECT_EQ(messages.isEmpty(), c.legal) << messages.join(", ").toStdString();
  EXPECT_EQ(form->Game().At(1, 3) == rules::kBlack, c.legal);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, FractionalPress,
    testing::Values(
        // Pixel 82 is column 0, which brackets nothing in row 3; rounding would give column 1.
        FractionalCase{"LastPixelOfColumnZero", 82.6, 3 * 83 + 40, false},
        // Pixel 248 is row 2, where column 1 brackets nothing; rounding would give row 3.
        FractionalCase{"LastPixelOfRowTwo", 83 + 40, 248.6, false},
        FractionalCase{"FirstPixelOfColumnOne", 83.9, 3 * 83 + 40, true}),
    [](const testing::TestParamInfo<FractionalCase>& info) { return info.param.name; });

// What the window shows at the first moment it handles events after a press: the redraw that
// follows the person's move, before the computer answers.
struct Seen {
  std::string position;
  QString selector;
  QString caption;
};

// The field after holds the board with the person's disc placed and the bracketed discs turned,
// but without the computer's answer; selectorAfter is the side then to move.
struct MoveCase {
  const char* name;
  const char* selector;
  Qt::MouseButton button;
  int x, y;
  const char* after;
  const char* selectorAfter;
};

class LegalPress : public PersonTurn, public testing::WithParamInterface<MoveCase> {};

TEST_P(LegalPress, PlaysTheSideTheSelectorNamesAndHandsOver) {
  const MoveCase& c = GetParam();
  form->ComboBox1->setCurrentText(QString::fromUtf8(c.selector));
  Seen seen;
  // Must be queued before the press, since PressCell returns only after the redraw has run. If the
  // timer did not fire in time, seen would stay empty and the comparisons below would fail.
  QTimer::singleShot(0, form.get(), [&] { seen = {Position(), Selector(), Caption()}; });
  PressCell(c.x, c.y, c.button);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(seen.position, c.after);
  EXPECT_EQ(seen.selector, QString::fromUtf8(c.selectorAfter));
  EXPECT_EQ(seen.caption, "黑白棋");
}

INSTANTIATE_TEST_SUITE_P(
    Moves, LegalPress,
    testing::Values(MoveCase{"BlackLeftButton", "黑", Qt::LeftButton, 1, 3,
                             "....../....../..BW../.BBB../....../......", "白"},
                    MoveCase{"RightButtonPlaysToo", "黑", Qt::RightButton, 4, 2,
                             "....../....../..BBB./..WB../....../......", "白"},
                    MoveCase{"MiddleButtonPlaysToo", "黑", Qt::MiddleButton, 2, 4,
                             "....../....../..BW../..BB../..B.../......", "白"},
                    MoveCase{"WhiteWhenTheSelectorSaysSo", "白", Qt::LeftButton, 1, 2,
                             "....../....../.WWW../..WB../....../......", "黑"},
                    MoveCase{"AnyOtherTextPlaysBlack", "紅", Qt::LeftButton, 1, 3,
                             "....../....../..BW../.BBB../....../......", "白"},
                    MoveCase{"EmptyTextPlaysBlack", "", Qt::LeftButton, 3, 1,
                             "....../...B../..BB../..WB../....../......", "白"}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

struct FillCase {
  const char* name;
  const char* before;
  int x, y;
  const char* caption;
};

class FillingPress : public PersonTurn, public testing::WithParamInterface<FillCase> {};

TEST_P(FillingPress, AnnouncesTheResultAndNoComputerTurnFollows) {
  const FillCase& c = GetParam();
  SetPosition(c.before, 6);
  PressCell(c.x, c.y);
  EXPECT_EQ(Caption(), QString::fromUtf8(c.caption));
  // The turn is still handed over on a full board. A computer answer would have set the selector
  // back to 黑.
  EXPECT_EQ(Selector(), "白");
  EXPECT_NE(rules::GameResult(form->Game()), rules::kGameGoesOn);
}

INSTANTIATE_TEST_SUITE_P(
    Results, FillingPress,
    testing::Values(
        // Black fills (5, 5) and turns (5, 4) and (4, 4): 20 black, 16 white.
        FillCase{"BlackWinsByFour", kBlackWinsByFour, 5, 5, "黑勝4"},
        // The same two turn, to 18 and 18.
        FillCase{"Draw", "BBBBBB/BBBBBB/BWWWWW/WWWBWB/WWWWWW/WWWWW.", 5, 5, "平手"}),
    [](const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST_F(PersonTurn, WhiteWinsWithItsMargin) {
  // kBlackWinsByFour with the colours swapped, so the same press gives 20 white discs against 16
  // black.
  SetPosition("WWWWWW/WWWWWW/WWWBBB/BBBWBW/BBBBBB/BBBBB.", 6);
  form->ComboBox1->setCurrentText("白");
  PressCell(5, 5);
  EXPECT_EQ(Caption(), "白勝4");
  EXPECT_EQ(Selector(), "黑");
}

TEST_F(PersonTurn, NewBoardKeepsTheResultInTheCaption) {
  SetPosition(kBlackWinsByFour, 6);
  PressCell(5, 5);
  form->SpinEdit1->setValue(8);
  form->BitBtn1->click();
  EXPECT_EQ(Caption(), "黑勝4");
  EXPECT_EQ(form->Game().boardSize, 8);
  EXPECT_EQ(Selector(), "黑");
  // Eight empty cells and the row separator: the first row already has the new width.
  EXPECT_EQ(Position().substr(0, 9), "......../");
}

// White could legally play (1, 2) once black is on (1, 3), so the press is ignored for its timing
// and not for its cell, and no message appears.
TEST_F(PersonTurn, ASecondPressDuringTheFirstPressesRedrawDoesNothing) {
  // The second press arrives while the first press's redraw handles events.
  QTimer::singleShot(0, form.get(), [&] { PressCell(1, 2); });
  PressCell(1, 3);
  // Holds whichever answer white picks: its replies (1, 2), (3, 4) and (1, 4) turn (2, 2), (3, 3)
  // and (2, 3), never (1, 3).
  EXPECT_EQ(form->Game().At(1, 3), rules::kBlack);
  EXPECT_TRUE(messages.isEmpty());
  ExpectTheComputerAnsweredForWhite();
}

TEST_F(PersonTurn, ANewBoardDuringAPersonsMoveIsRefused) {
  form->SpinEdit1->setValue(8);
  // The click lands inside the redraw of the press below. The board must stay at 6 despite the 8
  // in SpinEdit1, and the computer must still answer.
  QTimer::singleShot(0, form.get(), [&] { form->BitBtn1->click(); });
  PressCell(1, 3);
  EXPECT_EQ(form->Game().boardSize, 6);
  ExpectTheComputerAnsweredForWhite();
}

}  // namespace
