#include "engine/small_board.h"

#include "engine/evaluate.h"

namespace engine {

SmallBoard::SmallBoard(const rules::GameState& game) {
  const int n = game.boardSize;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      const int bit = x * small_board::kSide + y;
      const Bits cell = Bits{1} << bit;
      inPlay_ |= cell;
      if (game.At(x, y) == rules::kBlack) {
        discs_[kBlackColour] |= cell;
      } else if (game.At(x, y) == rules::kWhite) {
        discs_[kWhiteColour] |= cell;
      }
      weight_[bit] = CellWeight(x, y, n);
      for (int k = 0; k < static_cast<int>(weightBits_.size()); ++k) {
        if ((weight_[bit] >> k) & 1) {
          weightBits_[k] |= cell;
        }
      }
    }
  }
}

int SmallBoard::OwnScore(const Position& position) const {
  return Weight(position.own) - Weight(position.opponent);
}

}  // namespace engine
