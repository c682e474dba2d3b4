#include "net/move_steps.h"

#include <algorithm>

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

void ReportBadNumber(MatchCopy& copy, std::string_view field, PeerNotes& notes) {
  if (!notes.badNumberReported) {
    notes.badNumberReported = true;
    copy.ReportBadNumber(field);
  }
}

// The protocol has no pass: a peer without a legal move will send nothing.
MatchEnd EndAfterOwnMove(const rules::GameState& game, char side) {
  if (rules::GameResult(game) != rules::kGameGoesOn) {
    return MatchEnd::kBoardFull;
  }
  return rules::HasLegalMove(game, rules::Opponent(side)) ? MatchEnd::kGoesOn
                                                          : MatchEnd::kPeerHasNoMove;
}

// This copy's computer player moves for the side to move, and the move goes to the peer. The
// letter is taken before the turn, which hands the side on.
StepResult Answer(MatchCopy& copy, const Reply& reply) {
  const char letter = copy.SideToMove();
  const std::optional<MatchCopy::Cell> move = ComputerTurn(copy);
  if (!move) {
    const bool full = rules::GameResult(copy.Game()) != rules::kGameGoesOn;
    return {true, full ? MatchEnd::kBoardFull : MatchEnd::kNoMove};
  }
  reply(FormatMoveMessage(letter, move->x, move->y));
  return {true, EndAfterOwnMove(copy.Game(), letter)};
}

// The server tells the client its board size and its side; the client takes the other side
// and makes the first move.
StepResult TakeInit(MatchCopy& copy, std::string_view text, PeerNotes& notes, const Reply& reply) {
  const std::string_view sizeField = MessageField(text, kInitSizeField);
  const std::optional<int> size = FieldToInteger(sizeField);
  if (!size) {
    ReportBadNumber(copy, sizeField, notes);
    return {};
  }
  // As the window's size field does, a size out of range becomes the nearest one in range.
  copy.NewGame(std::clamp(*size, rules::kMinBoardSize, rules::kMaxBoardSize));
  if (InitSideIsBlack(text)) {
    copy.SetSide(rules::kWhite);
  }
  if (InitSideIsWhite(text)) {
    copy.SetSide(rules::kBlack);
  }
  return Answer(copy, reply);
}

// The peer's move goes on the board as it is, legal or not, and this copy answers it.
StepResult TakeMove(MatchCopy& copy, std::string_view text, PeerNotes& notes, const Reply& reply) {
  const MoveDecision move = DecideMove(text, copy.Game().boardSize);
  const bool badNumber = move.outcome == MoveDecision::Outcome::kBadNumber;
  if (badNumber && notes.badNumberReported) {
    return {};
  }
  if (move.namedSide) {
    copy.SetSide(*move.namedSide);
  }
  if (badNumber) {
    ReportBadNumber(copy, move.badField, notes);
    return {};
  }
  if (move.outcome == MoveDecision::Outcome::kDrop) {
    return {};
  }
  rules::PlaceDisc(copy.Game(), move.side, move.x, move.y);
  copy.PeerMovePlaced(move.side, move.x, move.y);
  copy.SetSide(rules::Opponent(copy.SideToMove()));
  return Answer(copy, reply);
}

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

std::optional<MatchCopy::Cell> ComputerTurn(MatchCopy& copy) {
  rules::GameState& game = copy.Game();
  const char side = copy.SideToMove();
  if (rules::GameResult(game) != rules::kGameGoesOn) {
    copy.TurnEnded(MatchCopy::TurnEnd::kBoardWasFull);
    return std::nullopt;
  }
  const std::optional<MatchCopy::Cell> chosen = copy.FindMove(side);
  if (chosen) {
    const rules::Board before = game.board;
    rules::PlaceDisc(game, side, chosen->x, chosen->y);
    copy.OwnMovePlaced(side, *chosen, before);
  }
  copy.SetSide(rules::Opponent(copy.SideToMove()));
  copy.TurnEnded(chosen ? MatchCopy::TurnEnd::kMovePlayed : MatchCopy::TurnEnd::kNoMoveChosen);
  return chosen;
}

StepResult ClientRead(MatchCopy& copy, std::string_view text, PeerNotes& notes,
                      const Reply& reply) {
  if (IsInitMessage(text)) {
    return TakeInit(copy, text, notes, reply);
  }
  return ServerRead(copy, text, notes, reply);
}

StepResult ServerRead(MatchCopy& copy, std::string_view text, PeerNotes& notes,
                      const Reply& reply) {
  if (IsMoveMessage(text)) {
    return TakeMove(copy, text, notes, reply);
  }
  if (IsDoneMessage(text)) {
    return {false, MatchEnd::kPeerChoseNoMove};
  }
  return {};
}

}  // namespace net
