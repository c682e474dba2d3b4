// How reversi-match ends: its exit statuses, each with the line that --help gives it.
#pragma once

#include <array>
#include <string_view>

#include "tools/search_tool.h"

namespace tools {

inline constexpr int kMatchOver = 0;
inline constexpr int kConnectionFailure = 1;
inline constexpr int kPeerLeft = 3;
inline constexpr int kPeerSilent = 4;

struct MatchStatusInfo {
  int status;
  std::string_view meaning;
};

inline constexpr std::array kMatchStatuses = {
    MatchStatusInfo{kMatchOver,
                    "the match ended by the rules: a full board, or a side to move without a move"},
    MatchStatusInfo{kConnectionFailure,
                    "it cannot listen or connect, the connection fails, or the server closes "
                    "before the game begins"},
    MatchStatusInfo{kUsageError, "a bad argument"},
    MatchStatusInfo{kPeerLeft,
                    "the peer closed or reset the connection while it was to move and had a "
                    "legal move"},
    MatchStatusInfo{kPeerSilent, "the peer sent no INIT or no move within the --timeout"},
};

}  // namespace tools
