// The board and move rules under any sequence of calls their callers may make: new boards of
// every size, questions about any cell with any side byte, and discs of any code on the board.
//
// Input: records of a kind byte and what that kind needs:
//   kind % 4 == 0  ResetBoard: one byte, the size 4 + byte % 17
//   kind % 4 == 1  CanPlace: the side byte, then x and y (4 bytes each, little-endian, any value)
//   kind % 4 == 2  PlaceDisc: the side byte, then x and y (a byte each, taken modulo the size)
//   kind % 4 == 3  GameResult and DiscMargin
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "byte_reader.h"
#include "checks.h"
#include "rules/board.h"

namespace {

using fuzz::Require;

bool InPlay(const rules::GameState& game, int index) {
  return game.OnBoard(index / rules::kMaxBoardSize, index % rules::kMaxBoardSize);
}

// On one of the eight lines through (x, y), and not (x, y) itself.
bool OnALineFrom(int x, int y, int index) {
  const int dx = index / rules::kMaxBoardSize - x;
  const int dy = index % rules::kMaxBoardSize - y;
  return (dx != 0 || dy != 0) && (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy));
}

class Game {
 public:
  void Reset(int n) {
    const rules::Board before = game_.board;
    rules::ResetBoard(game_, n);
    for (int i = 0; i < rules::kStorageCells; ++i) {
      Require(InPlay(game_, i) || game_.board[i] == before[i]);
    }
    onlyDiscs_ = true;
    Check();
  }

  void AskCanPlace(char side, int x, int y) const {
    const bool can = rules::CanPlace(game_, side, x, y);
    Require(!can || (game_.OnBoard(x, y) && game_.At(x, y) == rules::kEmpty));
  }

  void Place(char side, int x, int y) {
    if (game_.boardSize == 0) {
      return;  // no cell is on the board before the first new board
    }
    x %= game_.boardSize;
    y %= game_.boardSize;
    const bool wasEmpty = game_.At(x, y) == rules::kEmpty;
    const bool legal = rules::CanPlace(game_, side, x, y);
    const rules::Board before = game_.board;
    rules::PlaceDisc(game_, side, x, y);
    Require(game_.At(x, y) == side);
    int turned = 0;
    for (int i = 0; i < rules::kStorageCells; ++i) {
      if (i == rules::CellIndex(x, y) || game_.board[i] == before[i]) {
        continue;
      }
      // Only discs in play on the lines through the new one turn, and they turn to its side.
      Require(InPlay(game_, i) && OnALineFrom(x, y, i));
      Require(before[i] != rules::kEmpty && game_.board[i] == side);
      ++turned;
    }
    if (wasEmpty) {
      Require(legal == (turned > 0));
    }
    onlyDiscs_ = onlyDiscs_ && (side == rules::kBlack || side == rules::kWhite);
    Check();
  }

  void AskResult() const {
    int black = 0;
    int white = 0;
    for (int x = 0; x < game_.boardSize; ++x) {
      for (int y = 0; y < game_.boardSize; ++y) {
        black += game_.At(x, y) == rules::kBlack;
        white += game_.At(x, y) == rules::kWhite;
      }
    }
    Require(rules::DiscMargin(game_) == std::abs(black - white));
    const char result = rules::GameResult(game_);
    if (black + white < rules::CellCount(game_)) {
      Require(result == rules::kGameGoesOn);
    } else {
      Require(result == (black > white   ? rules::kBlack
                         : white > black ? rules::kWhite
                                         : rules::kDraw));
    }
  }

 private:
  void Check() const { Require(!onlyDiscs_ || fuzz::HoldsOnlyDiscs(game_)); }

  rules::GameState game_;
  bool onlyDiscs_ = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader input(data, size);
  Game game;
  while (!input.Empty()) {
    const std::uint8_t kind = input.Byte();
    switch (kind % 4) {
      case 0:
        game.Reset(rules::kMinBoardSize +
                   input.Byte() % (rules::kMaxBoardSize - rules::kMinBoardSize + 1));
        break;
      case 1: {
        const char side = static_cast<char>(input.Byte());
        const int x = input.Int32();
        game.AskCanPlace(side, x, input.Int32());
        break;
      }
      case 2: {
        const char side = static_cast<char>(input.Byte());
        const int x = input.Byte();
        game.Place(side, x, input.Byte());
        break;
      }
      case 3:
        game.AskResult();
        break;
    }
  }
  return 0;
}
