/*
 * Converts between a position and its row text. Parsing splits the text into views, checks the row
 * count, each row's length and each letter, and only then writes to the game, which is why a
 * refused text leaves it untouched. Formatting walks the cells in the same order, so its output
 * can be parsed again with the same size.
 */
#include "rules/board_text.h"

#include <vector>

namespace rules {

namespace {

// An empty text yields one empty part, and a trailing '/' adds another, so "BW/" counts as two
// rows. The parts point into the caller's text and must not outlive it.
std::vector<std::string_view> SplitRows(std::string_view rows) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t slash = rows.find('/');
    parts.push_back(rows.substr(0, slash));
    if (slash == std::string_view::npos) {
      return parts;
    }
    rows.remove_prefix(slash + 1);
  }
}

char CodeOf(char letter) { return letter == '.' ? kEmpty : letter; }

}  // namespace

bool ParseBoardRows(std::string_view rows, int n, GameState& game, std::string& error) {
  const std::vector<std::string_view> parts = SplitRows(rows);
  if (static_cast<int>(parts.size()) != n) {
    error = "board has " + std::to_string(parts.size()) + " rows, expected " + std::to_string(n);
    return false;
  }
  for (int y = 0; y < n; ++y) {
    if (static_cast<int>(parts[y].size()) != n) {
      error = "board row " + std::to_string(y) + " has " + std::to_string(parts[y].size()) +
              " cells, expected " + std::to_string(n);
      return false;
    }
    for (int x = 0; x < n; ++x) {
      const char letter = parts[y][x];
      if (letter != 'B' && letter != 'W' && letter != '.') {
        error = "board row " + std::to_string(y) + " has '" + std::string(1, letter) +
                "' at column " + std::to_string(x) + ", expected B, W or .";
        return false;
      }
    }
  }
  // This sets boardSize and needs n from 4 to 20. The starting discs it puts down vanish, because
  // the loops below overwrite every cell in play.
  ResetBoard(game, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      game.board[CellIndex(x, y)] = CodeOf(parts[y][x]);
    }
  }
  return true;
}

std::string FormatBoardRows(const GameState& game) {
  std::string text;
  for (int y = 0; y < game.boardSize; ++y) {
    if (y > 0) {
      text += '/';
    }
    for (int x = 0; x < game.boardSize; ++x) {
      const char code = game.At(x, y);
      text += code == kEmpty ? '.' : code;
    }
  }
  return text;
}

}  // namespace rules
