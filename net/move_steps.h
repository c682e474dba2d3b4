// The road of a match: what a received INIT or AIGO does to a copy of the game, what the copy
// sends back, and when the match is over. Written once for every copy: the game window and
// reversi-match each provide a MatchCopy and follow these steps.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "rules/board.h"

namespace net {

struct MoveDecision {
  enum class Outcome {
    kPlace,      // put side's disc on (x, y), which lies on the board
    kDrop,       // off the board, or a letter that names no side: nothing placed, nothing sent
    kBadNumber,  // badField does not read as a number: report it, place nothing
  };

  Outcome outcome = Outcome::kDrop;
  // The side the letter names, 'B' or 'W'; the selector takes it before the numbers are read.
  std::optional<char> namedSide;
  char side = '\0';
  int x = 0;
  int y = 0;
  std::string badField;
};

// text is an AIGO message; boardSize the size of the board it would go on.
MoveDecision DecideMove(std::string_view text, int boardSize);

// A copy of the game as the road sees it: a board, a side to move and a computer player.
class MatchCopy {
 public:
  struct Cell {
    int x;
    int y;
  };

  virtual rules::GameState& Game() = 0;
  // A new board of size n, 4 to 20, with black to move.
  virtual void NewGame(int n) = 0;
  virtual char SideToMove() const = 0;
  virtual void SetSide(char side) = 0;
  // The peer's move is on the board.
  virtual void PeerMovePlaced(char side, int x, int y) = 0;
  // One computer turn for the side to move, which hands the turn to the other side; the cell
  // it played, or none.
  virtual std::optional<Cell> ComputerMove() = 0;
  virtual void ReportBadNumber(std::string_view field) = 0;

 protected:
  ~MatchCopy() = default;
};

// Sends on the connection the text came on, when it still stands.
using Reply = std::function<void(const std::string& bytes)>;

// Where a match stands after this copy's computer turn.
enum class MatchEnd {
  kGoesOn,         // this copy sent its move and the peer has a move to answer it with
  kBoardFull,      // the game is over
  kNoMove,         // this copy's turn found no move, so it sent nothing
  kPeerHasNoMove,  // this copy sent its move, after which the peer's side has no legal move
};

struct StepResult {
  // False when the text changed nothing on the board and started no computer turn.
  bool played = false;
  MatchEnd end = MatchEnd::kGoesOn;
};

// The client takes an INIT (the server's size and side) or an AIGO; other texts do nothing.
StepResult ClientRead(MatchCopy& copy, std::string_view text, const Reply& reply);
// The server takes an AIGO only.
StepResult ServerRead(MatchCopy& copy, std::string_view text, const Reply& reply);

}  // namespace net
