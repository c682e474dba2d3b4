#include "ui/board_view.h"

#include <QPainter>

#include "ui/Unit1.h"
#include "ui/widgets/event_pump.h"

void PaintGrid(QImage& picture, int boardSize) {
  const int w = picture.width();
  const int h = picture.height();
  const int cell = CellPixels(picture, boardSize);
  const int span = cell * boardSize;
  QPainter painter(&picture);
  painter.fillRect(0, 0, w, h, kBackgroundColour);
  painter.setPen(QPen(kGridColour, 1));
  for (int i = 0; i <= boardSize; ++i) {
    painter.drawLine(i * cell, 0, i * cell, span);
  }
  for (int i = 0; i <= boardSize; ++i) {
    painter.drawLine(0, i * cell, span, i * cell);
  }
  // The frame follows the picture's edge, not the grid's.
  painter.setPen(QPen(kFrameColour, 3));
  const QPoint frame[] = {{0, 0}, {0, h - 1}, {w - 1, h - 1}, {w - 1, 0}, {0, 0}};
  painter.drawPolyline(frame, static_cast<int>(std::size(frame)));
}

void PaintBoard(QImage& picture, const rules::GameState& game) {
  const int n = game.boardSize;
  PaintGrid(picture, n);
  const int cell = CellPixels(picture, n);
  QPainter painter(&picture);
  painter.setPen(QPen(kGridColour, 1));
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      const char code = game.At(x, y);
      if (code == rules::kEmpty) {
        continue;
      }
      painter.setBrush(code == rules::kWhite ? kWhiteDiscColour : kBlackDiscColour);
      // Inset 2 pixels from the grid square on every side.
      const QPoint topLeft(x * cell + 2, y * cell + 2);
      const QPoint bottomRight((x + 1) * cell - 2, (y + 1) * cell - 2);
      painter.drawEllipse(QRect(topLeft, bottomRight - QPoint(1, 1)));
    }
  }
}

namespace {

QFont CellTextFont() {
  QFont font;
  // 14 points at the layout's 96 pixels per inch.
  font.setPixelSize(19);
  font.setBold(true);
  // Exact colours, like every other pixel of the picture.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

}  // namespace

void PaintTextAt(QImage& picture, QPoint at, const QString& text) {
  QPainter painter(&picture);
  painter.setFont(CellTextFont());
  const QRect box(
      at, QSize(painter.fontMetrics().horizontalAdvance(text), painter.fontMetrics().height()));
  painter.fillRect(box, kCellTextBackground);
  painter.setPen(kCellTextColour);
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}

void PaintCellText(QImage& picture, int boardSize, int x, int y, const QString& text) {
  const int cell = CellPixels(picture, boardSize);
  PaintTextAt(picture, QPoint(x * cell + cell / 2, y * cell + cell / 2), text);
}

void TForm1::DrawGrid() {
  PaintGrid(Image1->Canvas(), game_.boardSize);
  Image1->update();
}

void TForm1::DrawBoard() {
  PaintBoard(Image1->Canvas(), game_);
  Image1->update();
  HandlePendingEvents();
}
