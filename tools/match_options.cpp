#include "tools/match_options.h"

#include "rules/board.h"

namespace tools {

namespace {

constexpr int kMaxPort = 65535;

const std::string_view kFlagOptions[] = {"--serve", "--help", "--version"};
const std::string_view kValueOptions[] = {"--connect", "--port", "--size", "--search", "--depth"};

bool ReadRole(const GivenOptions& given, MatchOptions& options, std::string& error) {
  const auto host = given.values.find("--connect");
  const bool serve = given.flags.contains("--serve");
  if (serve && host != given.values.end()) {
    error = "--serve and --connect cannot be used together";
    return false;
  }
  if (!serve && host == given.values.end()) {
    error = "give --serve or --connect HOST";
    return false;
  }
  if (!serve) {
    // The client plays on the server's board, whose size INIT tells it.
    if (given.values.contains("--size")) {
      error = "--size cannot be used with --connect: the server gives the size";
      return false;
    }
    options.role = MatchOptions::Role::kConnect;
    options.host = host->second;
  }
  return true;
}

}  // namespace

bool ParseMatchOptions(std::span<const std::string_view> args, MatchOptions& options,
                       std::string& error) {
  GivenOptions given;
  if (!CollectOptions(args, kFlagOptions, kValueOptions, given, error)) {
    return false;
  }
  if (given.flags.contains("--help")) {
    options.role = MatchOptions::Role::kHelp;
    return true;
  }
  if (given.flags.contains("--version")) {
    options.role = MatchOptions::Role::kVersion;
    return true;
  }
  return ReadRole(given, options, error) &&
         ReadNumber(given, "--port", 1, kMaxPort, options.port, error) &&
         ReadNumber(given, "--size", rules::kMinBoardSize, rules::kMaxBoardSize, options.size,
                    error) &&
         ReadNumber(given, "--depth", 0, engine::kMaxDepth, options.depth, error) &&
         ReadSearchKind(given, options.search, error);
}

std::string MatchUsage() {
  return "Usage:\n"
         "  reversi-match --serve [--port P] [--size N] [--search alphabeta|minimax] [--depth D]\n"
         "  reversi-match --connect HOST [--port P] [--search alphabeta|minimax] [--depth D]\n"
         "  reversi-match --help | --version\n"
         "\n"
         "Plays one computer match of Reversi against a copy of the game, without a window.\n"
         "The server listens on port P (default 1000), tells each client its board size N\n"
         "(4 to 20, default 6) and plays white; the client connects to HOST, takes the size\n"
         "from the server and makes black's first move. Both search D plies deep (0 to 20,\n"
         "default 6), with cut-offs (alphabeta, the default) or full-width (minimax).\n"
         "\n"
         "Prints every move as played (B x y or W x y), then the final position as\n"
         "'board ROWS' (rows from the top, '/' between them, B, W or . per cell), then the\n"
         "result (黑勝N, 白勝N or 平手) or 'no move' when the side to move had none.\n"
         "Exit status: 0 after a match, 1 when the connection fails, 2 for bad arguments.\n";
}

}  // namespace tools
