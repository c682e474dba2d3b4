// The board and the rules of a move: the one game state of a running game and what every
// other part of the program asks of it. No window, no drawing, no waiting.
#pragma once

#include <array>

namespace rules {

inline constexpr int kMinBoardSize = 4;
// The size of a new window's board, and of the tools' when not told otherwise.
inline constexpr int kDefaultBoardSize = 6;

// The storage is a fixed 20 × 20 block whatever the size in play, so that saving and
// restoring a position is one fixed-size copy without allocation.
inline constexpr int kMaxBoardSize = 20;
inline constexpr int kStorageCells = kMaxBoardSize * kMaxBoardSize;

// Cell codes, which are also the side letters.
inline constexpr char kEmpty = ' ';
inline constexpr char kBlack = 'B';
inline constexpr char kWhite = 'W';

// Result codes of GameResult besides kBlack and kWhite.
inline constexpr char kGameGoesOn = ' ';
inline constexpr char kDraw = 'F';

// Cell (x, y): x is the column from the left, y the row from the top.
constexpr int CellIndex(int x, int y) { return x * kMaxBoardSize + y; }

// Every letter but 'W' plays against white.
constexpr char Opponent(char side) { return side == kWhite ? kBlack : kWhite; }

struct Direction {
  int dx;
  int dy;
};

// Every walk over the board visits the directions in this order.
inline constexpr std::array<Direction, 8> kDirections{{
    {1, 0},    // right
    {1, -1},   // up and right
    {0, -1},   // up
    {-1, -1},  // up and left
    {-1, 0},   // left
    {-1, 1},   // down and left
    {0, 1},    // down
    {1, 1},    // down and right
}};

using Board = std::array<char, kStorageCells>;

struct GameState {
  // Cells outside the boardSize × boardSize area keep whatever they last held; nothing reads
  // them. Zero bytes until the first ResetBoard.
  Board board{};
  int boardSize = 0;

  char At(int x, int y) const { return board[CellIndex(x, y)]; }
  bool OnBoard(int x, int y) const { return x >= 0 && x < boardSize && y >= 0 && y < boardSize; }
};

// The cells in play, N·N, which the discs of a full board number.
constexpr int CellCount(const GameState& game) { return game.boardSize * game.boardSize; }

// Empties the n × n area, puts the four starting discs and sets the size; n is 4 to 20.
void ResetBoard(GameState& game, int n);

// True when side may put a disc on (x, y); any coordinates may be asked.
bool CanPlace(const GameState& game, char side, int x, int y);

// Whether side has a cell where it may put a disc.
bool HasLegalMove(const GameState& game, char side);

// Puts side's disc on (x, y), a cell of the board, and turns every bracketed run. It tests
// neither legality nor that the cell is empty.
void PlaceDisc(GameState& game, char side, int x, int y);

// kGameGoesOn while any cell is empty; otherwise kBlack, kWhite or kDraw.
char GameResult(const GameState& game);

// |black discs − white discs| over the board in play.
int DiscMargin(const GameState& game);

// The discs on the board in play, of both sides.
int DiscCount(const GameState& game);

}  // namespace rules
