// The receive buffer of one match connection. TCP delivers a stream, so one read may hold
// part of a message or several; this turns the bytes of the reads back into whole messages.
// No sockets and no clock of its own: the caller passes the time in.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace net {

class MessageReceiver {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kMaxPendingBytes = 64 * 1024;
  static constexpr std::chrono::milliseconds kWaitForRest{1000};

  // Takes the bytes of one read. Returns false when more than kMaxPendingBytes would be left
  // unhandled: everything pending is dropped and the caller should close the connection.
  bool Receive(std::string_view bytes, Clock::time_point now);

  // The oldest message not yet handed out: a whole one, or a partial one whose wait is over.
  std::optional<std::string> NextMessage(Clock::time_point now);

  // When the partial message now waiting for its rest will be handed out as it stands.
  std::optional<Clock::time_point> PartialDue() const;

  std::size_t PendingBytes() const { return readyBytes_ + partial_.size(); }

 private:
  void ReleaseDuePartial(Clock::time_point now);
  void SplitMessages(Clock::time_point now);
  void Clear();

  std::deque<std::string> ready_;
  std::size_t readyBytes_ = 0;
  // Empty, or the start of a message: a keyword or the first bytes of one.
  std::string partial_;
  Clock::time_point partialSince_;
};

}  // namespace net
