#include "ui/Unit1.h"
#include "ui/board_view.h"
#include "ui/texts.h"

// A press of any mouse button on the board picture becomes a move of the side that the
// selector names; a legal move that leaves an empty cell hands over to the computer.
void TForm1::Image1MouseDown(int X, int Y) {
  if (busy_) {
    return;
  }
  BusySpan span(*this);
  const int n = game_.boardSize;
  const int x = X / (Image1->width() / n);
  const int y = Y / (Image1->height() / n);
  const char side = SideToMove();
  if (!rules::CanPlace(game_, side, x, y)) {
    ShowMessage(QString::fromUtf8(texts::kCannotPlaceHere));
    return;
  }
  rules::PlaceDisc(game_, side, x, y);
  ToggleSide();
  DrawBoard();
  TellBoard(QPoint(x, y));
  const char result = rules::GameResult(game_);
  if (result != rules::kGameGoesOn) {
    AnnounceResult(result);
    return;
  }
  int moveX = -1;
  int moveY = -1;
  ComputerMove(moveX, moveY);
}
