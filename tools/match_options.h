// The command line of reversi-match: its options, their reading and the help that lists them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/parallel_search.h"
#include "engine/search_start.h"
#include "net/messages.h"
#include "tools/option_reading.h"

namespace tools {

struct MatchOptions {
  enum class Role { kServe, kConnect, kHelp, kVersion };

  Role role = Role::kServe;
  // The server's address, for kConnect.
  std::string host;
  int port = net::kMatchPort;
  // Seconds the peer may take for its INIT or its move; 0 waits as long as it thinks.
  int timeout = 0;
  // The server's board size; a client takes its size from the server.
  int size = kDefaultBoardSize;
  engine::SearchKind search = engine::SearchKind::kCutOff;
  int depth = kDefaultDepth;
  int threads = engine::DefaultSearchThreads();
};

// Reads the arguments after the program name. On bad input says what is wrong in error, in
// one line, and returns false. With --help or --version only the options' names are checked.
bool ParseMatchOptions(std::span<const std::string_view> args, MatchOptions& options,
                       std::string& error);

// What --help and --version print.
std::string MatchHelpText();
std::string MatchVersionText();

}  // namespace tools
