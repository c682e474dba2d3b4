// Every text that the window shows, in one place; the side and result texts, which
// reversi-match shares, are in rules/game_texts.h.
#pragma once

#include "rules/game_texts.h"

namespace texts {

inline constexpr char kWindowCaption[] = "黑白棋";

inline constexpr char kBoardSizeLabel[] = "遊戲格數";
inline constexpr char kNewBoardButton[] = "產生空白盤面";
inline constexpr char kSideLabel[] = "走方";
inline constexpr char kDepthLabel[] = "思考層數";
inline constexpr char kComputerMoveButton[] = "讓電腦下子";
inline constexpr char kTraceCheckBox[] = "追蹤電腦思考過程";
inline constexpr char kEvaluationLabel[] = "評估";
inline constexpr char kCellScoresCheckBox[] = "顯示各點評分";
inline constexpr char kMoveScoresCheckBox[] = "顯示走法評分";
inline constexpr char kCutOffCheckBox[] = "ABCut";
inline constexpr char kContinueButton[] = "繼續";
inline constexpr char kThinkingTimeLabel[] = "思考時間=";
inline constexpr char kPositionsLabel[] = "思考盤數=";
inline constexpr char kPassButton[] = "PASS";
inline constexpr char kServerButton[] = "電腦對戰(Server)";
inline constexpr char kPeerAddressLabel[] = "對方主機IP";
inline constexpr char kDefaultPeerAddress[] = "127.0.0.1";
inline constexpr char kClientButton[] = "電腦對戰(Client)";
inline constexpr char kLabel8[] = "Reversi";

// What assistive technology calls the board picture and an empty cell of it; a cell with a
// disc is called by its side's text.
inline constexpr char kBoardName[] = "棋盤";
inline constexpr char kEmptyCell[] = "空";

inline constexpr char kCannotPlaceHere[] = "無法下這裡";

inline constexpr char kEvaluationPrefix[] = "評估:";
inline constexpr char kToMoveSuffix[] = "下";
inline constexpr char kThinkingPrefix[] = "電腦思考 ";
inline constexpr char kThinkingSuffix[] = "%";
inline constexpr char kScorePrefix[] = "Score = ";
inline constexpr char kCutOff[] = "CUT";

inline constexpr char kServerReady[] = "電腦對戰(Server)準備好了";
inline constexpr char kClientConnected[] = "Client連上";
inline constexpr char kConnectedToServer[] = "連上Server";
// The connection whose moves the game played has closed before the board was full.
inline constexpr char kPeerLeft[] = "對方已離線";
// Shown with the text of a number field that does not read as a number.
inline constexpr char kNotANumber[] = "「%1」不是有效的整數值";

}  // namespace texts
