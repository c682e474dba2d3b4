#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QImage>

#include "app/window_icon.h"

namespace {

TEST(WindowIcon, HasEveryTaskBarSize) {
  const QIcon icon = WindowIcon();
  ASSERT_FALSE(icon.isNull()) << "the drawing is missing from the resources";
  const QList<QSize> sizes = icon.availableSizes();
  for (const int side : {16, 24, 32, 48, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
  }
}

// The opening position: white top left of the centre, black top right; the board's rounded
// corner lets the desktop show through.
TEST(WindowIcon, ShowsTheOpeningDiscsOnTheBoard) {
  const QImage image = WindowIcon().pixmap(128).toImage();
  ASSERT_EQ(image.size(), QSize(128, 128));
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
  EXPECT_GT(image.pixelColor(50, 50).lightness(), 200);
  EXPECT_LT(image.pixelColor(78, 52).lightness(), 60);
  const QColor board = image.pixelColor(20, 100);
  EXPECT_GT(board.green(), 2 * board.red());
}

}  // namespace
