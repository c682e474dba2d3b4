#include "ui/board_view.h"
#include "tests/window_fixture.h"

namespace {

const QColor kYellow(255, 255, 0);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);

struct GridCase {
  int n;
  int cell;
};

class BoardGrid : public WindowTest, public testing::WithParamInterface<GridCase> {};

TEST_P(BoardGrid, GridLinesFallOnMultiplesOfTheCell) {
  const auto [n, cell] = GetParam();
  form->SpinEdit1->setValue(n);
  form->NewGame();
  // Along row Y = cell / 2 of the top row, which holds no disc, only grid lines are black.
  const int Y = cell / 2;
  for (int X = 3; X < 497; ++X) {
    const bool onLine = X % cell == 0 && X / cell <= n;
    EXPECT_EQ(Pixel(X, Y), onLine ? kBlack : kYellow) << "X = " << X;
  }
  for (int X = 3; X < cell * n && X < 497; X += 7) {
    EXPECT_EQ(Pixel(X, cell), kBlack) << "horizontal line at X = " << X;
  }
}

TEST_P(BoardGrid, FrameFollowsThePictureEdge) {
  const auto [n, cell] = GetParam();
  form->SpinEdit1->setValue(n);
  form->NewGame();
  for (int i : {10, 250, 490}) {
    for (int edge : {0, 1, 498, 499}) {
      EXPECT_EQ(Pixel(edge, i), kBlue) << "X = " << edge << ", Y = " << i;
      EXPECT_EQ(Pixel(i, edge), kBlue) << "X = " << i << ", Y = " << edge;
    }
  }
}

TEST_P(BoardGrid, DiscsAreInsetTwoPixelsFromTheirSquare) {
  const auto [n, cell] = GetParam();
  form->SpinEdit1->setValue(n);
  form->NewGame();
  const int m = n / 2 - 1;
  // Across the middle of the row holding the top left black disc and the white one below it.
  for (const auto& [x, y, fill] : {std::tuple{m, m, kBlack}, std::tuple{m, m + 1, kWhite}}) {
    const int mid = y * cell + cell / 2;
    EXPECT_EQ(Pixel(x * cell + 1, mid), kYellow);
    EXPECT_EQ(Pixel(x * cell + 2, mid), kBlack) << "outline";
    EXPECT_EQ(Pixel(x * cell + cell / 2, mid), fill);
    EXPECT_EQ(Pixel((x + 1) * cell - 2, mid), kBlack) << "outline";
    EXPECT_EQ(Pixel((x + 1) * cell - 1, mid), kYellow);
  }
}

// Lines that ran on to the picture's edge would cross the strips right of and below the grid.
TEST_P(BoardGrid, StripsBeyondTheGridKeepTheBackground) {
  const auto [n, cell] = GetParam();
  form->SpinEdit1->setValue(n);
  form->NewGame();
  const int end = cell * n;
  // Inside the frame, which covers the two outermost pixels along every edge.
  for (int across = end + 1; across < 498; ++across) {
    for (int along = 2; along < 498; ++along) {
      ASSERT_EQ(Pixel(across, along), kYellow)
          << "right strip: X = " << across << ", Y = " << along;
      ASSERT_EQ(Pixel(along, across), kYellow)
          << "lower strip: X = " << along << ", Y = " << across;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardGrid,
                         testing::Values(GridCase{4, 125}, GridCase{5, 100}, GridCase{6, 83},
                                         GridCase{7, 71}, GridCase{8, 62}, GridCase{9, 55},
                                         GridCase{10, 50}, GridCase{14, 35}, GridCase{18, 27},
                                         GridCase{20, 25}));

class BoardDrawing : public WindowTest {};

// No position below is the same turned about the diagonal, so a picture with columns and rows
// swapped differs in some cell.
TEST_F(BoardDrawing, EachDiscLiesInItsColumnAndRow) {
  SetPosition(".B..../....../W...W./...B../.W..../.....B", 6);
  const int cell = 83;
  for (int x = 0; x < 6; ++x) {
    for (int y = 0; y < 6; ++y) {
      const char code = form->Game().At(x, y);
      const QColor expected = code == rules::kEmpty ? kYellow : code == 'W' ? kWhite : kBlack;
      EXPECT_EQ(Pixel(x * cell + cell / 2, y * cell + cell / 2), expected)
          << "cell (" << x << ", " << y << ")";
    }
  }
}

TEST_F(BoardDrawing, StripBeyondTheGridKeepsTheBackground) {
  // 6 × 6: the grid ends at 498; the last column and row lie under the frame.
  for (int i = 5; i < 495; i += 37) {
    EXPECT_EQ(Pixel(498, i), kBlue);
    EXPECT_EQ(Pixel(497, i), kYellow) << i;
  }
  form->SpinEdit1->setValue(18);
  form->NewGame();
  for (int X = 487; X < 497; ++X) {
    EXPECT_EQ(Pixel(X, 13), kYellow) << X;
  }
}

TEST_F(BoardDrawing, UnknownCodesDrawBlackAndCellsOffTheBoardAreNeverDrawn) {
  form->SpinEdit1->setValue(10);
  form->NewGame();
  form->Game().board[rules::CellIndex(0, 0)] = 'X';
  form->Game().board[rules::CellIndex(9, 9)] = rules::kWhite;
  form->SpinEdit1->setValue(6);
  form->NewGame();
  form->Game().board[rules::CellIndex(0, 0)] = 'X';
  form->DrawBoard();
  EXPECT_EQ(Pixel(41, 41), kBlack);
  // Cell (9, 9) of the old board would lie around pixel 475 on a 50-pixel grid.
  EXPECT_EQ(Pixel(475, 475), kYellow);
}

}  // namespace
