// The road of a match: what a received INIT, AIGO or DONE does to a copy of the game, the
// computer's answer (search, place, hand over), what the copy sends back, and when the match
// is over.
// Written once for every copy: the game window and reversi-match each provide a MatchCopy and
// follow these steps.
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

// A copy of the game as the road sees it: a board, a side to move, a computer player that finds
// a move, and what the copy shows of it all.
class MatchCopy {
 public:
  struct Cell {
    int x;
    int y;
  };

  enum class TurnEnd {
    kBoardWasFull,  // nothing was searched
    kNoMoveChosen,  // the search chose no move; the turn was handed on all the same
    kMovePlayed,
  };

  virtual rules::GameState& Game() = 0;
  // A new board of size n, 4 to 20, with black to move.
  virtual void NewGame(int n) = 0;
  virtual char SideToMove() const = 0;
  virtual void SetSide(char side) = 0;
  // The peer's move is on the board.
  virtual void PeerMovePlaced(char side, int x, int y) = 0;
  // The computer player's search for side on Game(): the cell it chooses, or none.
  virtual std::optional<Cell> FindMove(char side) = 0;
  // This copy's own move is on the board, which held before until then.
  virtual void OwnMovePlaced(char side, Cell cell, const rules::Board& before) = 0;
  // A computer turn is over. After a move played or none chosen the side to move is the one
  // after it; a full board leaves it as it was.
  virtual void TurnEnded(TurnEnd) {}
  virtual void ReportBadNumber(std::string_view field) = 0;

 protected:
  ~MatchCopy() = default;
};

// One computer turn for the side to move: nothing on a full board; otherwise the search's
// move, if any, goes on the board, and the turn passes to the other side. The cell played.
std::optional<MatchCopy::Cell> ComputerTurn(MatchCopy& copy);

// Sends on the connection the text came on, when it still stands.
using Reply = std::function<void(const std::string& bytes)>;

// What the road keeps about one connection between its texts.
struct PeerNotes {
  // A connection's first bad number is reported; later ones are dropped as unrecognised text
  // is, so that a peer cannot bury the person under boxes.
  bool badNumberReported = false;
};

// Where a match stands after a text.
enum class MatchEnd {
  kGoesOn,           // this copy sent its move and the peer has a move to answer it with
  kBoardFull,        // the game is over
  kNoMove,           // this copy's turn found no move, so the road sent nothing
  kPeerHasNoMove,    // this copy sent its move, after which the peer's side has no legal move
  kPeerChoseNoMove,  // the peer said DONE: its turn found no move
};

struct StepResult {
  // False when the text changed nothing on the board and started no computer turn.
  bool played = false;
  MatchEnd end = MatchEnd::kGoesOn;
};

// The client takes an INIT (the server's size and side), an AIGO or a DONE; other texts do
// nothing.
StepResult ClientRead(MatchCopy& copy, std::string_view text, PeerNotes& notes, const Reply& reply);
// The server takes an AIGO or a DONE only.
StepResult ServerRead(MatchCopy& copy, std::string_view text, PeerNotes& notes, const Reply& reply);

}  // namespace net
