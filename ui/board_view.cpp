#include "ui/board_view.h"

#include <QPainter>
#include <optional>

#include "ui/Unit1.h"
#include "ui/texts.h"
#include "ui/widgets/event_pump.h"

namespace {

// Qt's aliased pen covers the pixels whose centres lie under it, so at ratio 1 a line at X
// covers pixel X, the one to the right of the coordinate. On a finer screen the same shift of
// half a window pixel puts every stroke on the window pixels that it covers at ratio 1.
void AlignStrokes(QPainter& painter, const QImage& picture) {
  if (picture.devicePixelRatio() != 1) {
    painter.translate(0.5, 0.5);
  }
}

}  // namespace

void PaintGrid(QImage& picture, int boardSize) {
  const int w = PictureSize(picture).width();
  const int h = PictureSize(picture).height();
  const int cell = CellPixels(picture, boardSize);
  const int span = cell * boardSize;
  QPainter painter(&picture);
  painter.fillRect(0, 0, w, h, kBackgroundColour);
  AlignStrokes(painter, picture);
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
  AlignStrokes(painter, picture);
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
  redrawOwed_ = false;
  PaintBoard(Image1->Canvas(), game_);
  Image1->update();
  HandlePendingEvents();
}

namespace {

QString CellContent(char code) {
  if (code == rules::kEmpty) {
    return QString::fromUtf8(texts::kEmptyCell);
  }
  // Any code but white is drawn, and so told, as black.
  return QString::fromUtf8(code == rules::kWhite ? texts::kWhiteSide : texts::kBlackSide);
}

}  // namespace

void TForm1::TellBoard(std::optional<QPoint> move) {
  const int n = game_.boardSize;
  QStringList contents;
  contents.reserve(n * n);
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      contents << CellContent(game_.At(x, y));
    }
  }
  Image1->TellCells(n, contents);
  Image1->TellLastMove(move);
}

// At once when no turn is under way; a turn's own redraws are at the new ratio, and a turn
// that ends without one redraws at its end.
void TForm1::Image1RatioChanged() {
  if (busy_) {
    redrawOwed_ = true;
  } else {
    DrawBoard();
  }
}

void TForm1::RedrawIfOwed() {
  if (redrawOwed_ && !busy_ && !closing_) {
    DrawBoard();
  }
}
