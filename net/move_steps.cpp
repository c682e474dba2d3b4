#include "net/move_steps.h"

#include "net/messages.h"

namespace net {

namespace {

std::optional<char> NamedSide(std::string_view letterField) {
  if (letterField == "B" || letterField == "W") {
    return letterField.front();
  }
  return std::nullopt;
}

bool OnBoard(int coordinate, int boardSize) { return coordinate >= 0 && coordinate < boardSize; }

}  // namespace

MoveDecision DecideMove(std::string_view text, int boardSize) {
  MoveDecision decision;
  decision.namedSide = NamedSide(MessageField(text, kMoveSideField));
  const std::string_view xField = MessageField(text, kMoveXField);
  const std::optional<int> x = FieldToInteger(xField);
  if (!x) {
    decision.outcome = MoveDecision::Outcome::kBadNumber;
    decision.badField = xField;
    return decision;
  }
  const std::string_view yField = MessageField(text, kMoveYField);
  const std::optional<int> y = FieldToInteger(yField);
  if (!y) {
    decision.outcome = MoveDecision::Outcome::kBadNumber;
    decision.badField = yField;
    return decision;
  }
  // A letter that names no side would go on the board as a code that no rule knows.
  if (!OnBoard(*x, boardSize) || !OnBoard(*y, boardSize) || !decision.namedSide) {
    return decision;
  }
  decision.outcome = MoveDecision::Outcome::kPlace;
  decision.side = *decision.namedSide;
  decision.x = *x;
  decision.y = *y;
  return decision;
}

}  // namespace net
