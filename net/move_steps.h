// What a copy makes of a received AIGO message before it touches its board: which side the
// letter names, whether the numbers read, and whether the move is placed or dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace net
