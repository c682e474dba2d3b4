// Everything a fuzzed peer has sent, with when each read arrived, to check that every message a
// receiver hands out is bytes that came in that order, and how long they have waited.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/receiver.h"

namespace fuzz {

class Wire {
 public:
  using TimePoint = net::MessageReceiver::Clock::time_point;

  void Add(std::string_view read, TimePoint now) {
    reads_.push_back({bytes_.size(), now});
    bytes_ += read;
  }

  // Nothing sent so far can be handed out any more.
  void Forget() { cursor_ = bytes_.size(); }

  // When the first byte of message arrived, taking message from the earliest place after the
  // message before it where it occurs; none when it is empty or occurs nowhere there. The
  // earliest place never arrived later than the true one, so the wait it gives is never too long.
  std::optional<TimePoint> Take(std::string_view message) {
    const std::size_t at = bytes_.find(message, cursor_);
    if (message.empty() || at == std::string::npos) {
      return std::nullopt;
    }
    cursor_ = at + message.size();
    const auto read =
        std::upper_bound(reads_.begin(), reads_.end(), at,
                         [](std::size_t offset, const Read& r) { return offset < r.offset; });
    return std::prev(read)->arrived;
  }

 private:
  struct Read {
    std::size_t offset;
    TimePoint arrived;
  };

  std::string bytes_;
  std::vector<Read> reads_;
  std::size_t cursor_ = 0;
};

}  // namespace fuzz
