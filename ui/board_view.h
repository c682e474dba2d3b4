// The board picture: a yellow field, a black grid, a blue frame along the picture's edge and
// a disc in every occupied cell, drawn without antialiasing on exact pixels.
#pragma once

#include <QColor>
#include <QImage>

#include "rules/board.h"

inline constexpr int kPictureSize = 500;

inline const QColor kBackgroundColour{255, 255, 0};
inline const QColor kGridColour{0, 0, 0};
inline const QColor kFrameColour{0, 0, 255};
inline const QColor kWhiteDiscColour{255, 255, 255};
inline const QColor kBlackDiscColour{0, 0, 0};

// The picture's size in the window's pixels, whatever the resolution of its canvas; every
// coordinate below is in these pixels.
inline QSize PictureSize(const QImage& picture) { return picture.deviceIndependentSize().toSize(); }

// The side of one grid square in pixels; the grid may fall short of the picture.
inline int CellPixels(const QImage& picture, int boardSize) {
  return PictureSize(picture).width() / boardSize;
}

void PaintGrid(QImage& picture, int boardSize);

// The grid, then the discs of the board in play.
void PaintBoard(QImage& picture, const rules::GameState& game);

// The look of a number or word written over the board: bold yellow on blue.
inline const QColor kCellTextColour{255, 255, 0};
inline const QColor kCellTextBackground{0, 0, 255};

// Writes text with its top left corner at the pixel at.
void PaintTextAt(QImage& picture, QPoint at, const QString& text);

// Writes text with its top left corner at the centre of cell (x, y).
void PaintCellText(QImage& picture, int boardSize, int x, int y, const QString& text);
