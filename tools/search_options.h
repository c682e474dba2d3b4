// The command line of reversi-search: its options, their reading and the help that lists them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/parallel_search.h"
#include "engine/search_start.h"
#include "rules/board.h"
#include "tools/option_reading.h"

namespace tools {

struct ToolOptions {
  bool help = false;
  bool version = false;
  bool evaluate = false;
  // The engine's bench: the start positions of the speed cases, each searched in turn.
  bool bench = false;
  engine::SearchKind search = engine::SearchKind::kCutOff;
  int depth = kDefaultDepth;
  char side = rules::kBlack;
  int threads = engine::DefaultSearchThreads();
  // The position given by --board, or the start position of the size.
  rules::GameState game;
};

// Reads the arguments after the program name. On bad input says what is wrong in error, in
// one line, and returns false. With --help or --version only the options' names are checked.
bool ParseToolOptions(std::span<const std::string_view> args, ToolOptions& options,
                      std::string& error);

// What --help and --version print.
std::string HelpText();
std::string VersionText();

}  // namespace tools
