// A picture control with a retained bitmap: what is drawn into the canvas stays until it is
// drawn over, and the control repaints itself from it.
#pragma once

#include <QImage>
#include <QWidget>

class BoardPicture : public QWidget {
  Q_OBJECT

 public:
  BoardPicture(int width, int height, QWidget* parent);

  QImage& Canvas() { return canvas_; }
  const QImage& Canvas() const { return canvas_; }

 signals:
  // A press of any mouse button, at its pixel in the picture.
  void Pressed(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage canvas_;
};
