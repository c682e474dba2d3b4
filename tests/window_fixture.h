// A game window, shown offscreen, whose message boxes are recorded instead of waiting for a
// person.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <memory>
#include <string>

#include "rules/board_text.h"
#include "ui/Unit1.h"

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm1>();
    form->SetMessageBox([this](const QString& text) { messages << text; });
    form->SetBlinkStep(std::chrono::milliseconds(0));
    form->show();
  }

  // Puts a position on the board as text rows ("B.W./…", row y = 0 first).
  void SetPosition(const std::string& rows, int n) {
    std::string error;
    ASSERT_TRUE(rules::ParseBoardRows(rows, n, form->Game(), error)) << error;
    form->DrawBoard();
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

  QColor Pixel(int X, int Y) const { return form->Image1->Canvas().pixelColor(X, Y); }

  QString Caption() const { return form->windowTitle(); }
  QString Selector() const { return form->ComboBox1->currentText(); }

  std::unique_ptr<TForm1> form;
  QStringList messages;
};
