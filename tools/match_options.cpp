/*
 * Turns the command line of reversi-match into MatchOptions and builds its help and version texts.
 * The table in Options() serves both the parser and the help, so an option is named and described
 * in one place. ParseMatchOptions first collects the raw values, answers help and version
 * requests, then settles the role and reads the remaining values one after another, stopping at
 * the first error.
 */
#include "tools/match_options.h"

#include <vector>

#include "rules/board.h"
#include "tools/match_status.h"

namespace tools {

namespace {

constexpr std::string_view kProgram = "reversi-match";
// HeadlessMatch casts the port to quint16, so this bound must hold before then: 65536 would turn
// into 0.
constexpr int kMaxPort = 65535;
// A week: longer than any search the window offers takes on a board it can play.
constexpr int kMaxTimeout = 7 * 24 * 60 * 60;

// Every option, in the order the help lists them.
const std::vector<OptionInfo>& Options() {
  // Built once, on the first call, because several descriptions are put together at run time.
  static const std::vector<OptionInfo> options = {
      {"--serve", "", "listen for a client, send it the board size and play white"},
      {"--connect", "HOST", "connect to the server at HOST and play black, which moves first"},
      {"--port", "P",
       "the match's TCP port, " + RangeText(0, kMaxPort, net::kMatchPort) +
           "; 0: the system chooses"},
      {"--timeout", "S",
       "seconds allowed for the peer's INIT or move, 1 to " + std::to_string(kMaxTimeout) +
           " (default no limit)"},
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

// Exactly one of --serve and --connect must be given. For a server the role is not written, so it
// stays as the caller's options had it.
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
    // The checks above leave only the case where --connect was found, so host can be dereferenced.
    options.role = MatchOptions::Role::kConnect;
    options.host = host->second;
  }
  return true;
}

// The system chooses a port to listen on, never one to connect to.
bool ReadClientPort(const MatchOptions& options, std::string& error) {
  // Needs the role and the port already read, so it must come after ReadRole and the reading of
  // --port.
  if (options.role == MatchOptions::Role::kConnect && options.port == 0) {
    error = "--port 0 is for --serve: a client connects to the server's port";
    return false;
  }
  return true;
}

// Lists whatever kMatchStatuses holds, so a status added there appears in the help without a
// change here.
std::string StatusHelp() {
  std::string text = "\nExit status:\n";
  for (const MatchStatusInfo& info : kMatchStatuses) {
    text += "  " + std::to_string(info.status) + "  " + std::string(info.meaning) + "\n";
  }
  return text;
}

}  // namespace

// On false, error says why, and options may already hold some of the new values, so the caller
// should not use them.
bool ParseMatchOptions(std::span<const std::string_view> args, MatchOptions& options,
                       std::string& error) {
  OptionValues values;
  if (!CollectOptions(args, Options(), values, error)) {
    return false;
  }
  // Comes before ReadRole, which would reject a lone --help for naming no role. Help wins when
  // --version is given too, but an error from CollectOptions comes before both.
  if (values.contains("--help")) {
    options.role = MatchOptions::Role::kHelp;
    return true;
  }
  if (values.contains("--version")) {
    options.role = MatchOptions::Role::kVersion;
    return true;
  }
  // The && chain runs left to right and ends at the first failure. With "--connect h --port 0",
  // ReadRole sets the client role, 0 passes the range check, and ReadClientPort then refuses it;
  // --timeout and the rest are not read.
  return ReadRole(values, options, error) &&
         ReadNumber(values, "--port", 0, kMaxPort, options.port, error) &&
         ReadClientPort(options, error) &&
         ReadNumber(values, "--timeout", 1, kMaxTimeout, options.timeout, error) &&
         ReadNumber(values, "--size", rules::kMinBoardSize, rules::kMaxBoardSize, options.size,
                    error) &&
         ReadNumber(values, "--depth", 0, engine::kMaxDepth, options.depth, error) &&
         ReadSearchKind(values, options.search, error) &&
         ReadThreads(values, options.threads, error);
}

// The output formats described here are written out by hand and must be kept in step with what
// HeadlessMatch prints, such as "board", "no move" and "listening on port".
std::string MatchHelpText() {
  return "Usage: " + std::string(kProgram) + " --serve [OPTION...]\n       " +
         std::string(kProgram) +
         " --connect HOST [OPTION...]\n"
         "Plays one computer match of Reversi against a copy of 黑白棋 or of itself, without\n"
         "a window, and prints each move as played (B x y or W x y), then the final position\n"
         "as 'board ROWS' (rows top first, joined by /: B, W or .) and the result (黑勝N,\n"
         "白勝N or 平手), or 'no move' when the side to move had none. A server first says\n"
         "'listening on port N' on stderr. Without --timeout it waits as long as its peer\n"
         "thinks, and for ever for a peer that stays connected and sends nothing.\n\nOptions:\n" +
         OptionsHelp(Options()) + KernelHelp() + StatusHelp();
}

std::string MatchVersionText() { return VersionLine(kProgram); }

}  // namespace tools
