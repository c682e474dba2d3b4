#include "tools/match_options.h"

#include <vector>

#include "rules/board.h"

namespace tools {

namespace {

constexpr std::string_view kProgram = "reversi-match";
constexpr int kMaxPort = 65535;

// Every option, in the order the help lists them.
const std::vector<OptionInfo>& Options() {
  static const std::vector<OptionInfo> options = {
      {"--serve", "", "listen for a client, send it the board size and play white"},
      {"--connect", "HOST", "connect to the server at HOST and play black, which moves first"},
      {"--port", "P", "the match's TCP port, " + RangeText(1, kMaxPort, net::kMatchPort)},
      {"--size", "N",
       "the server's board size, " +
           RangeText(rules::kMinBoardSize, rules::kMaxBoardSize, kDefaultBoardSize)},
      SearchKindOption(),
      DepthOption(),
      ThreadsOption(),
      HelpOption(),
      VersionOption(),
  };
  return options;
}

bool ReadRole(const OptionValues& values, MatchOptions& options, std::string& error) {
  const auto host = values.find("--connect");
  const bool serve = values.contains("--serve");
  if (serve && host != values.end()) {
    error = "--serve and --connect cannot be used together";
    return false;
  }
  if (!serve && host == values.end()) {
    error = "give --serve or --connect HOST";
    return false;
  }
  if (!serve) {
    // The client plays on the server's board, whose size INIT tells it.
    if (values.contains("--size")) {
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
  OptionValues values;
  if (!CollectOptions(args, Options(), values, error)) {
    return false;
  }
  if (values.contains("--help")) {
    options.role = MatchOptions::Role::kHelp;
    return true;
  }
  if (values.contains("--version")) {
    options.role = MatchOptions::Role::kVersion;
    return true;
  }
  return ReadRole(values, options, error) &&
         ReadNumber(values, "--port", 1, kMaxPort, options.port, error) &&
         ReadNumber(values, "--size", rules::kMinBoardSize, rules::kMaxBoardSize, options.size,
                    error) &&
         ReadNumber(values, "--depth", 0, engine::kMaxDepth, options.depth, error) &&
         ReadSearchKind(values, options.search, error) &&
         ReadThreads(values, options.threads, error);
}

std::string MatchHelpText() {
  return "Usage: " + std::string(kProgram) + " --serve [OPTION...]\n       " +
         std::string(kProgram) +
         " --connect HOST [OPTION...]\n"
         "Plays one computer match of Reversi against a copy of 黑白棋 or of itself, without\n"
         "a window, and prints each move as played (B x y or W x y), then the final position\n"
         "as 'board ROWS' (rows top first, joined by /: B, W or .) and the result (黑勝N,\n"
         "白勝N or 平手), or 'no move' when the side to move had none.\n\nOptions:\n" +
         OptionsHelp(Options()) + KernelHelp() +
         "\nExit status: 0 after a match, 1 when listening or the connection fails, 2 for bad\n"
         "arguments.\n";
}

std::string MatchVersionText() { return VersionLine(kProgram); }

}  // namespace tools
