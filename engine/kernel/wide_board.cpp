#include "engine/kernel/wide_board.h"

#include "engine/evaluate.h"

namespace engine {

namespace {

constexpr int BitOf(int x, int y) { return (x + 1) * WideBoard::kColumnBits + y + 1; }

}  // namespace

WideBoard::WideBoard(const rules::GameState& game) : size_(game.boardSize) {
  for (int x = 0; x < size_; ++x) {
    for (int y = 0; y < size_; ++y) {
      const int bit = BitOf(x, y);
      if (game.At(x, y) == rules::kBlack) {
        Flip(discs_[kBlackColour], bit);
      } else if (game.At(x, y) == rules::kWhite) {
        Flip(discs_[kWhiteColour], bit);
      }
      weight_[bit] = static_cast<std::int8_t>(CellWeight(x, y, size_));
    }
  }
  inPlay_ = ((Column{1} << size_) - 1) << 1;
}

int WideBoard::Weight(const Columns& columns) const {
  int weight = 0;
  for (int x = 0; x < size_; ++x) {
    for (int y = 0; y < size_; ++y) {
      const int bit = BitOf(x, y);
      weight += Has(columns, bit) ? weight_[bit] : 0;
    }
  }
  return weight;
}

int WideBoard::OwnScore(const Position& position) const {
  return Weight(position.own) - Weight(position.opponent);
}

int WideBoard::Count(const Columns& columns) {
  int discs = 0;
  for (const Column column : columns) {
    discs += std::popcount(column);
  }
  return discs;
}

}  // namespace engine
