#include "app/window_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon WindowIcon() {
  // The drawing is compiled in, so a game started from its build folder shows it too.
  QSvgRenderer drawing(QStringLiteral(":/icons/reversi.svg"));
  QIcon icon;
  if (!drawing.isValid()) {
    return icon;
  }
  for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawing.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
