#include "engine/kernel/bit_board.h"

#include "engine/evaluate.h"

namespace engine {

template <typename Word>
BitBoard<Word>::BitBoard(const rules::GameState& game) {
  const int n = game.boardSize;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      const int bit = x * kMaxSize + y;
      const Word cell = L::Bit(bit);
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

template BitBoard<std::uint64_t>::BitBoard(const rules::GameState& game);
template BitBoard<WordPair>::BitBoard(const rules::GameState& game);

}  // namespace engine
