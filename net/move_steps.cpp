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
  int coordinates[2] = {};
  const FieldPlace places[2] = {kMoveXField, kMoveYField};
  for (int i = 0; i < 2; ++i) {
    const std::string_view field = MessageField(text, places[i]);
    const std::optional<int> number = FieldToInteger(field);
    if (!number) {
      decision.outcome = MoveDecision::Outcome::kBadNumber;
      decision.badField = field;
      return decision;
    }
    coordinates[i] = *number;
  }
  const auto [x, y] = coordinates;
  // A letter that names no side would go on the board as a code that no rule knows.
  if (!OnBoard(x, boardSize) || !OnBoard(y, boardSize) || !decision.namedSide) {
    return decision;
  }
  decision.outcome = MoveDecision::Outcome::kPlace;
  decision.side = *decision.namedSide;
  decision.x = x;
  decision.y = y;
  return decision;
}

}  // namespace net
