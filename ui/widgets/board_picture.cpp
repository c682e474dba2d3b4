#include "ui/widgets/board_picture.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <utility>

#include "ui/widgets/accessible_board.h"

namespace {

QImage BlankCanvas(QSize size, qreal ratio) {
  QImage canvas(size * ratio, QImage::Format_RGB32);
  canvas.setDevicePixelRatio(ratio);
  canvas.fill(Qt::white);
  return canvas;
}

}  // namespace

BoardPicture::BoardPicture(int width, int height, QWidget* parent)
    : QWidget(parent), canvas_(BlankCanvas(QSize(width, height), devicePixelRatioF())) {
  setFixedSize(width, height);
  // The canvas covers every pixel, so nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  InstallAccessibleBoard();
}

BoardPicture::~BoardPicture() { ForgetAccessibleBoard(*this); }

// Qt tells each control of a window whose pixel ratio changed, moved to another screen or by
// the screen's own change; before Qt 6.6 only of the move, by an internal event. The ratio is
// checked again at every show and paint too.
bool BoardPicture::event(QEvent* event) {
  switch (event->type()) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#else
    case QEvent::ScreenChangeInternal:
#endif
    case QEvent::Show:
      FollowScreenRatio();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void BoardPicture::FollowScreenRatio() {
  const qreal ratio = devicePixelRatioF();
  if (ratio == canvas_.devicePixelRatio()) {
    return;
  }
  QImage canvas = BlankCanvas(size(), ratio);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), canvas_);
  painter.end();
  canvas_ = std::move(canvas);
  emit RatioChanged();
}

void BoardPicture::paintEvent(QPaintEvent* event) {
  FollowScreenRatio();
  const QRect area = event->rect();
  const qreal ratio = canvas_.devicePixelRatio();
  QPainter painter(this);
  painter.drawImage(area, canvas_,
                    QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

// A press counts in the pixel it falls in: on a screen with a fractional scale the position
// has a fractional part, which is dropped, not rounded into the next pixel.
void BoardPicture::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  emit Pressed(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
}

void BoardPicture::TellCells(int across, const QStringList& contents) {
  const bool resized = across != across_;
  const QStringList before = std::exchange(contents_, contents);
  across_ = across;
  if (!QAccessible::isActive()) {
    return;
  }
  if (resized) {
    QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
    return;
  }
  for (int i = 0; i < contents_.size(); ++i) {
    if (contents_[i] != before.value(i)) {
      TellCellChanged(*this, i / across_, i % across_);
    }
  }
}

// Qt tells assistive technology of the new description.
void BoardPicture::TellLastMove(std::optional<QPoint> cell) {
  setAccessibleDescription(cell ? CellTitle(*this, cell->x(), cell->y()) : QString());
}

QRect BoardPicture::CellRect(int x, int y) const {
  const int cell = across_ > 0 ? width() / across_ : 0;
  return QRect(x * cell, y * cell, cell, cell);
}

// Queued, as a click on a button through assistive technology is: the press may start a
// whole computer turn, which is not to run inside the caller's request.
void BoardPicture::PressCell(int x, int y) {
  const QRect square = CellRect(x, y);
  const QPoint centre = square.topLeft() + QPoint(square.width() / 2, square.height() / 2);
  QTimer::singleShot(0, this, [this, centre] { emit Pressed(centre.x(), centre.y()); });
}
