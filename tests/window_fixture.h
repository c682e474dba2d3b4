// A game window, shown offscreen, whose message boxes are recorded instead of waiting for a
// person.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>

#include "rules/board_text.h"
#include "ui/Unit1.h"

// The screen that new test windows open on; the platform's first unless a test's main picks
// another.
inline QScreen*& ScreenForWindows() {
  static QScreen* screen = nullptr;
  return screen;
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm1>();
    form->SetMessageBox([this](const QString& text) { messages << text; });
    form->SetBlinkStep(std::chrono::milliseconds(0));
    form->show();
    if (ScreenForWindows() != nullptr) {
      MoveToScreen(ScreenForWindows());
    }
  }

  // Moves the window as a person drags it onto another screen, and waits until the board is
  // redrawn at the screen's pixel ratio.
  void MoveToScreen(QScreen* screen) {
    form->windowHandle()->setScreen(screen);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form->Image1->Canvas().devicePixelRatio() == screen->devicePixelRatio(); },
        5000));
    QApplication::processEvents();
  }

  // Puts a position on the board as text rows ("B.W./…", row y = 0 first).
  void SetPosition(const std::string& rows, int n) {
    std::string error;
    ASSERT_TRUE(rules::ParseBoardRows(rows, n, form->Game(), error)) << error;
    form->DrawBoard();
    form->TellBoard();
  }

  std::string Position() const { return rules::FormatBoardRows(form->Game()); }

  // A press on the centre of cell (x, y) of the board picture.
  void PressCell(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    const int cell = form->Image1->width() / form->Game().boardSize;
    PressPixel(x * cell + cell / 2, y * cell + cell / 2, button);
  }

  void PressPixel(int X, int Y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(form->Image1, button, Qt::NoModifier, QPoint(X, Y));
  }

  // The colour at the centre of the window's pixel (X, Y), whatever the canvas's resolution.
  QColor Pixel(int X, int Y) const {
    const QImage& canvas = form->Image1->Canvas();
    const qreal ratio = canvas.devicePixelRatio();
    return canvas.pixelColor(static_cast<int>((X + 0.5) * ratio),
                             static_cast<int>((Y + 0.5) * ratio));
  }

  QString Caption() const { return form->windowTitle(); }
  QString Selector() const { return form->ComboBox1->currentText(); }

  std::unique_ptr<TForm1> form;
  QStringList messages;
};
