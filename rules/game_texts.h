// The texts of a game that more than the window shows: the side texts, which INIT carries to
// the peer, and the result of a game, which reversi-match prints as the window's caption
// shows it.
#pragma once

#include <string>

namespace texts {

inline constexpr char kBlackSide[] = "黑";
inline constexpr char kWhiteSide[] = "白";

inline constexpr char kBlackWins[] = "黑勝";
inline constexpr char kWhiteWins[] = "白勝";
inline constexpr char kDraw[] = "平手";

}  // namespace texts

namespace rules {

// For a result code of GameResult: "黑勝" or "白勝" followed by margin in decimal, or "平手";
// empty while the game goes on.
std::string ResultText(char result, int margin);

}  // namespace rules
