#include "ui/widgets/board_picture.h"

#include <QMouseEvent>
#include <QPainter>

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

void BoardPicture::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit Pressed(at.x(), at.y());
}
