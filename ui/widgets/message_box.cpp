#include "ui/widgets/message_box.h"

#include <QEvent>
#include <QMessageBox>

namespace {

// Closes the box when the window it belongs to closes, so that closing the window never waits
// for a box that nobody will answer.
class CloseWithWindow : public QObject {
 public:
  CloseWithWindow(QMessageBox& box, QWidget* window) : box_(box), window_(window) {
    if (window_) {
      window_->installEventFilter(this);
    }
  }
  ~CloseWithWindow() override {
    if (window_) {
      window_->removeEventFilter(this);
    }
  }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      box_.reject();
    }
    return false;
  }

 private:
  QMessageBox& box_;
  QWidget* window_;
};

}  // namespace

void ShowModalMessage(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
  CloseWithWindow closer(box, parent ? parent->window() : nullptr);
  box.exec();
}
