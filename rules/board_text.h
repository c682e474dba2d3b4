// A position as text: n rows separated by '/', row y = 0 (the top) first, each row n
// characters for x = 0 … n−1: 'B' black, 'W' white, '.' empty.
#pragma once

#include <string>
#include <string_view>

#include "rules/board.h"

namespace rules {

// Sets game to a board of size n holding the position of rows. On a malformed text it
// leaves game as it was, says what is wrong in error and returns false.
bool ParseBoardRows(std::string_view rows, int n, GameState& game, std::string& error);

std::string FormatBoardRows(const GameState& game);

}  // namespace rules
