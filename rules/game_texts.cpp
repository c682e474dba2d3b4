/*
 * Joins the winner's label and the margin, so kBlack with 8 gives "黑勝8"; a draw ignores the
 * margin.
 */
#include "rules/game_texts.h"

#include "rules/board.h"

namespace rules {

std::string ResultText(char result, int margin) {
  switch (result) {
    case kBlack:
      return texts::kBlackWins + std::to_string(margin);
    case kWhite:
      return texts::kWhiteWins + std::to_string(margin);
    case kDraw:
      return texts::kDraw;
    default:
      return {};
  }
}

}  // namespace rules
