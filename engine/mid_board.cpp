#include "engine/mid_board.h"

#include "engine/evaluate.h"

namespace engine {

MidBoard::MidBoard(const rules::GameState& game) {
  const int n = game.boardSize;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      const int bit = x * mid_board::kSide + y;
      const Bits cell = mid_board::BitOf(bit);
      inPlay_ = mid_board::Or(inPlay_, cell);
      if (game.At(x, y) == rules::kBlack) {
        discs_[kBlackColour] = mid_board::Or(discs_[kBlackColour], cell);
      } else if (game.At(x, y) == rules::kWhite) {
        discs_[kWhiteColour] = mid_board::Or(discs_[kWhiteColour], cell);
      }
      weight_[bit] = CellWeight(x, y, n);
      for (int k = 0; k < static_cast<int>(weightBits_.size()); ++k) {
        if ((weight_[bit] >> k) & 1) {
          weightBits_[k] = mid_board::Or(weightBits_[k], cell);
        }
      }
    }
  }
}

}  // namespace engine
