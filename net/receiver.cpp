#include "net/receiver.h"

#include <utility>

#include "net/messages.h"

namespace net {
namespace {

// The length of a whole message that begins like text, 0 when text begins with no keyword.
std::size_t WholeLength(std::string_view text) {
  if (IsMoveMessage(text)) {
    return kMoveMessageLength;
  }
  if (IsInitMessage(text)) {
    return kInitMessageLength;
  }
  if (IsDoneMessage(text)) {
    return kDoneMessageLength;
  }
  return 0;
}

// True when text, shorter than a keyword, is how a keyword begins.
bool BeginsKeyword(std::string_view text) {
  return text.size() < kMoveKeyword.size() &&
         (kMoveKeyword.starts_with(text) || kInitKeyword.starts_with(text) ||
          kDoneKeyword.starts_with(text));
}

}  // namespace

bool MessageReceiver::Receive(std::string_view bytes, Clock::time_point now) {
  ReleaseDuePartial(now);
  if (partial_.empty()) {
    partialSince_ = now;
  }
  partial_ += bytes;
  SplitMessages(now);
  if (PendingBytes() > kMaxPendingBytes) {
    Clear();
    return false;
  }
  return true;
}

std::optional<std::string> MessageReceiver::NextMessage(Clock::time_point now) {
  ReleaseDuePartial(now);
  if (ready_.empty()) {
    return std::nullopt;
  }
  std::string message = std::move(ready_.front());
  ready_.pop_front();
  readyBytes_ -= message.size();
  return message;
}

std::optional<MessageReceiver::Clock::time_point> MessageReceiver::PartialDue() const {
  if (partial_.empty()) {
    return std::nullopt;
  }
  return partialSince_ + kWaitForRest;
}

void MessageReceiver::ReleaseDuePartial(Clock::time_point now) {
  if (!partial_.empty() && now >= partialSince_ + kWaitForRest) {
    readyBytes_ += partial_.size();
    ready_.push_back(std::move(partial_));
    partial_.clear();
  }
}

// Moves every whole message at the front of partial_ to ready_. What is left waits when it can
// still become a message and is dropped, as text that is no message, when it cannot.
void MessageReceiver::SplitMessages(Clock::time_point now) {
  std::string_view rest = partial_;
  for (std::size_t length = WholeLength(rest); length != 0 && rest.size() >= length;
       length = WholeLength(rest)) {
    ready_.emplace_back(rest.substr(0, length));
    readyBytes_ += length;
    rest.remove_prefix(length);
  }
  const bool tookMessages = rest.size() != partial_.size();
  if (WholeLength(rest) == 0 && !BeginsKeyword(rest)) {
    rest = {};
  }
  partial_.erase(0, partial_.size() - rest.size());
  if (tookMessages) {
    partialSince_ = now;
  }
}

void MessageReceiver::Clear() {
  ready_.clear();
  readyBytes_ = 0;
  partial_.clear();
}

}  // namespace net
