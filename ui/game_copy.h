// The window as the road of a match and of a computer turn sees it: its board and selector, its
// displayed search, its blinking move and captions, and its error box for a bad number.
#pragma once

#include <QString>

#include "net/move_steps.h"
#include "ui/Unit1.h"
#include "ui/texts.h"

class TForm1::GameCopy final : public net::MatchCopy {
 public:
  // In a match the board is redrawn once more after a computer turn, before the reply goes.
  enum class Road { kWindow, kMatch };

  GameCopy(TForm1& form, Road road) : form_(form), road_(road) {}

  rules::GameState& Game() override { return form_.game_; }
  // The size field keeps the size, as a new board reads it from there.
  void NewGame(int n) override {
    form_.SpinEdit1->setValue(n);
    form_.NewGame();
  }
  char SideToMove() const override { return form_.SideToMove(); }
  void SetSide(char side) override {
    form_.ComboBox1->setCurrentText(
        QString::fromUtf8(side == rules::kWhite ? texts::kWhiteSide : texts::kBlackSide));
  }
  void PeerMovePlaced(char, int x, int y) override {
    form_.DrawBoard();
    form_.TellBoard(QPoint(x, y));
  }
  // The search of the turn (ui/computer_turn.cpp).
  std::optional<Cell> FindMove(char side) override;
  void OwnMovePlaced(char, Cell cell, const rules::Board& before) override {
    form_.BlinkMove(before);
    form_.TellBoard(QPoint(cell.x, cell.y));
  }
  void TurnEnded(TurnEnd how) override {
    form_.EndTurn(how);
    if (road_ == Road::kMatch) {
      form_.DrawBoard();
    }
  }
  void ReportBadNumber(std::string_view field) override {
    form_.ShowMessage(
        QString::fromUtf8(texts::kNotANumber)
            .arg(QString::fromLatin1(field.data(), static_cast<qsizetype>(field.size()))));
  }

 private:
  TForm1& form_;
  const Road road_;
};
