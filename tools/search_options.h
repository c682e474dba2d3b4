// The command line of reversi-search:
//   reversi-search [--search alphabeta|minimax] [--depth D] [--side B|W] [--size N] [--board ROWS]
//   reversi-search --evaluate [--size N] [--board ROWS]
//   reversi-search --bench
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/search_start.h"
#include "rules/board.h"

namespace tools {

struct ToolOptions {
  bool evaluate = false;
  // The engine's bench: the start positions of the speed cases, each searched in turn.
  bool bench = false;
  engine::SearchKind search = engine::SearchKind::kCutOff;
  int depth = 6;
  char side = rules::kBlack;
  // The position given by --board, or the start position of the size.
  rules::GameState game;
};

// Reads the arguments after the program name. On bad input says what is wrong in error, in
// one line, and returns false.
bool ParseToolOptions(std::span<const std::string_view> args, ToolOptions& options,
                      std::string& error);

}  // namespace tools
