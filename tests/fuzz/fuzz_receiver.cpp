// A peer and a network that do anything: reads cut at any byte, waits of any length between
// them, floods. Every message the receive buffer hands out then goes down the road of a match
// that the game window follows, on a board of any size.
//
// Input: one byte for the board size, then records of a kind byte and what that kind needs;
// with k = kind / 5:
//   kind % 5 == 0  a read: a length byte L and L bytes, sent 2^(k % 16) times in one read
//   kind % 5 == 1  a wait to the millisecond: two bytes little-endian
//   kind % 5 == 2  a wait of k tenths of a second, which a mutation finds more easily
//   kind % 5 == 3  the window takes every waiting message
//   kind % 5 == 4  the window takes one waiting message
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "byte_reader.h"
#include "checks.h"
#include "net/messages.h"
#include "net/move_steps.h"
#include "net/receiver.h"
#include "rules/board.h"
#include "wire.h"

namespace {

using net::MessageReceiver;
using TimePoint = MessageReceiver::Clock::time_point;

// Enough to go past the receiver's limit a few times; more would only slow the runs.
constexpr std::size_t kFeedBudget = 4 * MessageReceiver::kMaxPendingBytes;

// A copy of the game on the road of a match, as the window and reversi-match are, whose
// computer plays the first legal move it finds.
class FuzzCopy : public net::MatchCopy {
 public:
  explicit FuzzCopy(int boardSize) { rules::ResetBoard(game_, boardSize); }

  rules::GameState& Game() override { return game_; }
  void NewGame(int n) override {
    fuzz::Require(n >= rules::kMinBoardSize && n <= rules::kMaxBoardSize);
    rules::ResetBoard(game_, n);
    side_ = rules::kBlack;
  }
  char SideToMove() const override { return side_; }
  void SetSide(char side) override {
    fuzz::Require(side == rules::kBlack || side == rules::kWhite);
    side_ = side;
  }
  void PeerMovePlaced(char side, int x, int y) override {
    fuzz::Require(game_.OnBoard(x, y) && game_.At(x, y) == side);
  }
  std::optional<Cell> FindMove(char side) override {
    fuzz::Require(side == side_ && rules::GameResult(game_) == rules::kGameGoesOn);
    for (int x = 0; x < game_.boardSize; ++x) {
      for (int y = 0; y < game_.boardSize; ++y) {
        if (rules::CanPlace(game_, side, x, y)) {
          return Cell{x, y};
        }
      }
    }
    return std::nullopt;
  }
  void OwnMovePlaced(char side, Cell cell, const rules::Board& before) override {
    fuzz::Require(before[rules::CellIndex(cell.x, cell.y)] == rules::kEmpty &&
                  game_.At(cell.x, cell.y) == side);
    played_ = cell;
  }
  void ReportBadNumber(std::string_view field) override {
    fuzz::Require(!net::FieldToInteger(field));
  }

  // What the window does with one message, on the client side, which takes both kinds: the
  // reply is the move just played, and the end follows from the board.
  void Handle(const std::string& text) {
    std::optional<std::string> sent;
    played_.reset();
    const net::StepResult step =
        net::ClientRead(*this, text, notes_, [&sent](const std::string& bytes) { sent = bytes; });
    fuzz::Require(fuzz::HoldsOnlyDiscs(game_));
    if (!step.played) {
      fuzz::Require(!sent && step.end == (net::IsDoneMessage(text) ? net::MatchEnd::kPeerChoseNoMove
                                                                   : net::MatchEnd::kGoesOn));
      return;
    }
    if (sent) {
      const char letter = rules::Opponent(side_);
      fuzz::Require(played_ && *sent == net::FormatMoveMessage(letter, played_->x, played_->y));
    }
    const bool full = rules::GameResult(game_) != rules::kGameGoesOn;
    switch (step.end) {
      case net::MatchEnd::kBoardFull:
        fuzz::Require(full);
        break;
      case net::MatchEnd::kNoMove:
        fuzz::Require(!full && !sent);
        break;
      case net::MatchEnd::kPeerHasNoMove:
      case net::MatchEnd::kGoesOn:
        fuzz::Require(!full && sent.has_value());
        break;
      case net::MatchEnd::kPeerChoseNoMove:
        fuzz::Require(false);
        break;
    }
  }

 private:
  rules::GameState game_;
  char side_ = rules::kBlack;
  std::optional<Cell> played_;
  net::PeerNotes notes_;
};

// A message is bytes that came, in their order: a whole one, or the start of one whose rest did
// not come within the wait. firstByte is when its first byte came, none when it never did.
void CheckMessage(const std::string& text, TimePoint now, std::optional<TimePoint> firstByte) {
  fuzz::Require(!text.empty() && firstByte.has_value());
  const std::size_t whole = net::IsMoveMessage(text)   ? net::kMoveMessageLength
                            : net::IsInitMessage(text) ? net::kInitMessageLength
                            : net::IsDoneMessage(text) ? net::kDoneMessageLength
                                                       : 0;
  if (whole == 0) {
    fuzz::Require(text.size() < net::kMoveKeyword.size() &&
                  (net::kMoveKeyword.starts_with(text) || net::kInitKeyword.starts_with(text) ||
                   net::kDoneKeyword.starts_with(text)));
  } else {
    fuzz::Require(text.size() <= whole);
  }
  if (text.size() != whole) {
    fuzz::Require(now >= *firstByte + MessageReceiver::kWaitForRest);
  }
}

class Session {
 public:
  explicit Session(int boardSize) : copy_(boardSize) {}

  void Read(std::string_view piece, std::size_t times) {
    std::string read;
    for (std::size_t i = 0; i < times; ++i) {
      read += piece;
    }
    fed_ += read.size();
    const std::size_t before = receiver_.PendingBytes();
    wire_.Add(read, now_);
    if (receiver_.Receive(read, now_)) {
      fuzz::Require(receiver_.PendingBytes() <= before + read.size());
    } else {
      fuzz::Require(before + read.size() > MessageReceiver::kMaxPendingBytes);
      fuzz::Require(receiver_.PendingBytes() == 0 && !receiver_.PartialDue());
      wire_.Forget();
    }
    CheckReceiver();
  }

  void Wait(std::chrono::milliseconds time) { now_ += time; }

  // False when no message was waiting.
  bool TakeMessage() {
    const std::size_t before = receiver_.PendingBytes();
    const std::optional<std::string> message = receiver_.NextMessage(now_);
    if (!message) {
      fuzz::Require(receiver_.PendingBytes() == before);
      CheckReceiver();
      return false;
    }
    fuzz::Require(receiver_.PendingBytes() + message->size() == before);
    CheckMessage(*message, now_, wire_.Take(*message));
    CheckReceiver();
    copy_.Handle(*message);
    return true;
  }

  // How many more bytes one read may repeat its piece to, within the budget.
  std::size_t BudgetLeft() const { return fed_ < kFeedBudget ? kFeedBudget - fed_ : 0; }

 private:
  void CheckReceiver() const {
    fuzz::Require(receiver_.PendingBytes() <= MessageReceiver::kMaxPendingBytes);
    if (const std::optional<TimePoint> due = receiver_.PartialDue()) {
      fuzz::Require(*due > now_ && receiver_.PendingBytes() > 0);
    }
  }

  MessageReceiver receiver_;
  FuzzCopy copy_;
  fuzz::Wire wire_;
  TimePoint now_ = TimePoint{} + std::chrono::hours(1);
  std::size_t fed_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader input(data, size);
  Session session(rules::kMinBoardSize +
                  input.Byte() % (rules::kMaxBoardSize - rules::kMinBoardSize + 1));
  while (!input.Empty()) {
    const std::uint8_t kind = input.Byte();
    switch (kind % 5) {
      case 0: {
        const std::string_view piece = input.Bytes(input.Byte());
        const std::size_t wanted = std::size_t{1} << (kind / 5 % 16);
        const std::size_t affordable = piece.empty() ? 1 : session.BudgetLeft() / piece.size();
        session.Read(piece, std::clamp<std::size_t>(affordable, 1, wanted));
        break;
      }
      case 1:
        session.Wait(std::chrono::milliseconds(input.Word()));
        break;
      case 2:
        session.Wait(std::chrono::milliseconds(kind / 5 * 100));
        break;
      case 3:
        while (session.TakeMessage()) {
        }
        break;
      case 4:
        session.TakeMessage();
        break;
    }
  }
  return 0;
}
