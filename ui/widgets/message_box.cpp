#include "ui/widgets/message_box.h"

#include <QMessageBox>

void ShowModalMessage(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
  box.exec();
}
