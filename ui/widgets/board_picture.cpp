#include "ui/widgets/board_picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

BoardPicture::BoardPicture(int width, int height, QWidget* parent)
    : QWidget(parent), canvas_(width, height, QImage::Format_RGB32) {
  canvas_.fill(Qt::white);
  setFixedSize(width, height);
  // The canvas covers every pixel, so nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardPicture::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), canvas_, event->rect());
}

// A press counts in the pixel it falls in: on a screen with a fractional scale the position
// has a fractional part, which is dropped, not rounded into the next pixel.
void BoardPicture::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  emit Pressed(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
}
