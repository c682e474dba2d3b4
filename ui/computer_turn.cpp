#include "ui/Unit1.h"

// The computer player has not joined the game yet: its turn plays nothing.
void TForm1::ComputerMove(int& moveX, int& moveY) {
  moveX = -1;
  moveY = -1;
}
