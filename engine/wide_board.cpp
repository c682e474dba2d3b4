#include "engine/wide_board.h"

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

int WideBoard::Score() const {
  int score = 0;
  for (int x = 0; x < size_; ++x) {
    for (int y = 0; y < size_; ++y) {
      const int bit = BitOf(x, y);
      score += Has(discs_[kBlackColour], bit) ? weight_[bit] : 0;
      score -= Has(discs_[kWhiteColour], bit) ? weight_[bit] : 0;
    }
  }
  return score;
}

int WideBoard::Discs(Colour colour) const {
  int discs = 0;
  for (const Column column : discs_[colour]) {
    discs += std::popcount(column);
  }
  return discs;
}

}  // namespace engine
