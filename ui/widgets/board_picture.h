// A picture control with a retained bitmap: what is drawn into the canvas stays until it is
// drawn over, and the control repaints itself from it. The canvas is drawn in the control's
// own coordinates and holds the pixels of the screen the control is on. Assistive technology
// reads the picture as a table of square cells, whose contents the owner tells it.
#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <optional>

class BoardPicture : public QWidget {
  Q_OBJECT

 public:
  BoardPicture(int width, int height, QWidget* parent);
  ~BoardPicture() override;

  // Its device pixel ratio is the screen's, so a painter on it works in the control's
  // coordinates and a pixel of the screen is 1 / ratio of them.
  QImage& Canvas() { return canvas_; }
  const QImage& Canvas() const { return canvas_; }

  // The table is across × across cells; column x, row y holds contents[x * across + y].
  // Assistive technology hears of every cell whose content changed since the last call.
  void TellCells(int across, const QStringList& contents);
  int CellsAcross() const { return across_; }
  QString CellContent(int x, int y) const { return contents_.value(x * across_ + y); }
  // The table's description names the last move, the cell given, or nothing.
  void TellLastMove(std::optional<QPoint> cell);
  // The square of cell (x, y) in the control's coordinates.
  QRect CellRect(int x, int y) const;
  // A press on the centre of cell (x, y), once the caller has returned.
  void PressCell(int x, int y);

 signals:
  // A press of any mouse button, or of a cell through assistive technology (PressCell, at
  // the cell's centre), at its pixel in the picture.
  void Pressed(int x, int y);
  // The control moved to a screen with another pixel ratio: the canvas now has that ratio and
  // shows the old picture scaled until it is drawn again.
  void RatioChanged();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void FollowScreenRatio();

  QImage canvas_;
  int across_ = 0;
  QStringList contents_;
};
