#include <QWindow>
#include <set>

#include "tests/window_fixture.h"
#include "ui/board_view.h"

namespace {

const QColor kPictureColours[] = {{255, 255, 0}, {0, 0, 0}, {255, 255, 255}, {0, 0, 255}};

// A picture drawn afresh has only the board's exact colours; one scaled from another
// resolution blends them along every edge.
bool HasOnlyExactColours(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (std::find(std::begin(kPictureColours), std::end(kPictureColours),
                    picture.pixelColor(x, y)) == std::end(kPictureColours)) {
        return false;
      }
    }
  }
  return true;
}

QImage Canvas(qreal ratio) {
  QImage picture(QSize(kPictureSize, kPictureSize) * ratio, QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  return picture;
}

// The 2 × 2 blocks of screen pixels in the box that are not all of one colour: a picture drawn
// at ratio 1 and doubled has none.
int MixedBlocks(const QImage& picture, QRect box) {
  int mixed = 0;
  for (int y = box.top(); y < box.bottom(); y += 2) {
    for (int x = box.left(); x < box.right(); x += 2) {
      const QColor c = picture.pixelColor(x, y);
      mixed += c != picture.pixelColor(x + 1, y) || c != picture.pixelColor(x, y + 1) ||
               c != picture.pixelColor(x + 1, y + 1);
    }
  }
  return mixed;
}

class BoardScaling : public WindowTest {
 protected:
  qreal Ratio() const { return form->screen()->devicePixelRatio(); }

  QScreen* OtherScreen() const {
    for (QScreen* screen : QGuiApplication::screens()) {
      if (screen->devicePixelRatio() != Ratio()) {
        return screen;
      }
    }
    return nullptr;
  }

  // True once the picture shows the board drawn afresh at the ratio.
  bool ShowsBoardAt(qreal ratio) const {
    const QImage& shown = form->Image1->Canvas();
    QImage expected = Canvas(ratio);
    PaintBoard(expected, form->Game());
    return shown.devicePixelRatio() == ratio && shown == expected;
  }
};

TEST_F(BoardScaling, CanvasHasTheScreensPixelsAndTheWindowsSize) {
  const QImage& canvas = form->Image1->Canvas();
  EXPECT_EQ(canvas.devicePixelRatio(), Ratio());
  EXPECT_EQ(canvas.size(), QSize(500, 500) * Ratio());
  EXPECT_EQ(PictureSize(canvas), QSize(500, 500));
  EXPECT_EQ(form->Image1->geometry(), QRect(10, 10, 500, 500));
  EXPECT_TRUE(ShowsBoardAt(Ratio()));
}

// At ratio 1 the picture is the one drawn without any ratio; on a finer screen it is drawn
// with the screen's pixels, not blown up from that one.
TEST_F(BoardScaling, FinerScreensGetTheirOwnPixelsNotBlownUpOnes) {
  PaintCellText(form->Image1->Canvas(), 6, 0, 0, "-123");
  QImage coarse(kPictureSize, kPictureSize, QImage::Format_RGB32);
  PaintBoard(coarse, form->Game());
  PaintCellText(coarse, 6, 0, 0, "-123");
  const QImage& fine = form->Image1->Canvas();
  const QImage blownUp = coarse.scaled(fine.size()).convertToFormat(QImage::Format_RGB32);
  if (Ratio() == 1) {
    EXPECT_TRUE(fine == coarse);
    return;
  }
  EXPECT_FALSE(fine == blownUp);
  if (Ratio() == 2) {
    EXPECT_EQ(MixedBlocks(blownUp, QRect(0, 0, 1000, 1000)), 0);
    // Disc (2, 2) fills the box from 168 to 247 in the window's pixels, the text starts at 41.
    EXPECT_GT(MixedBlocks(fine, QRect(2 * 168, 2 * 168, 2 * 80, 2 * 80)), 20) << "disc edge";
    EXPECT_GT(MixedBlocks(fine, QRect(2 * 41, 2 * 41, 2 * 40, 2 * 19)), 20) << "text";
  }
}

TEST_F(BoardScaling, MovingToAScreenWithAnotherRatioRedrawsAtIt) {
  SetPosition("B..W../.WB.../..BW../..WB../....../......", 6);
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen == form->screen()) {
      continue;
    }
    form->windowHandle()->setScreen(screen);
    const qreal ratio = screen->devicePixelRatio();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShowsBoardAt(ratio); }, 5000)) << ratio;
    EXPECT_TRUE(HasOnlyExactColours(form->Image1->Canvas()));
  }
}

// The refused press shows its box while the turn is under way; the picture is redrawn at the
// new ratio once the turn has ended.
TEST_F(BoardScaling, AMoveToAnotherRatioDuringATurnRedrawsWhenItEnds) {
  QScreen* other = OtherScreen();
  ASSERT_NE(other, nullptr);
  form->SetMessageBox([&](const QString&) {
    form->windowHandle()->setScreen(other);
    QApplication::processEvents();
    EXPECT_FALSE(ShowsBoardAt(other->devicePixelRatio())) << "redrawn inside the turn";
  });
  PressCell(0, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ShowsBoardAt(other->devicePixelRatio()); }, 5000));
}

}  // namespace
