/*
 * Feeds a MessageReceiver text cut into pieces by hand and checks which messages come out, at what
 * moment, and how many bytes stay held. Times are passed in as arguments, so the tests step
 * forward from kStart without sleeping. Receive takes in a read, NextMessage hands out one message
 * per call, and PartialDue gives the moment at which an unfinished message will come out as it
 * stands. Two parameterised suites cover whole messages and message starts; the single tests cover
 * timing and the pending limit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "net/messages.h"
#include "net/receiver.h"

namespace net {
namespace {

using Clock = MessageReceiver::Clock;
using std::chrono::milliseconds;

const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1);
// What the other copy sends; tests cut them into pieces by hand.
const std::string kMove = FormatMoveMessage('B', 2, 3);    // "AIGOB   2    3"
const std::string kReply = FormatMoveMessage('W', 12, 3);  // "AIGOW  12    3"
const std::string kInit = FormatInitMessage(6, "白");      // "INIT    6 " A5 D5

std::vector<std::string> Drain(MessageReceiver& receiver, Clock::time_point now) {
  std::vector<std::string> messages;
  // Ends at the first empty optional. Since now stays fixed, a partial message already due at that
  // moment is collected too.
  while (auto message = receiver.NextMessage(now)) {
    messages.push_back(*message);
  }
  return messages;
}

std::vector<std::string> OneBytePerRead(const std::string& text) {
  std::vector<std::string> reads;
  for (const char byte : text) {
    reads.emplace_back(1, byte);
  }
  return reads;
}

struct SplitCase {
  std::string what;
  std::vector<std::string> reads;
  std::vector<std::string> messages;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase; failures then show the case's name instead of a dump of its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.what; }

class Split : public testing::TestWithParam<SplitCase> {};

// All reads at one moment: only whole messages come out and nothing is left waiting.
TEST_P(Split, HandsOutTheWholeMessagesInOrder) {
  MessageReceiver receiver;
  for (const auto& read : GetParam().reads) {
    ASSERT_TRUE(receiver.Receive(read, kStart));
  }
  EXPECT_EQ(Drain(receiver, kStart), GetParam().messages) << GetParam().what;
  EXPECT_EQ(receiver.PendingBytes(), 0u);
  EXPECT_EQ(receiver.PartialDue(), std::nullopt);
}

// In "three across reads" the second read supplies the last 6 bytes of kReply and the first 2 of
// kInit. Text that fits no message takes the rest of its read with it, so "x" + kMove gives
// nothing, whereas kReply survives the stray "aigo" because it arrives in a read of its own.
INSTANTIATE_TEST_SUITE_P(
    Reads, Split,
    testing::Values(
        SplitCase{"one move", {kMove}, {kMove}}, SplitCase{"one init", {kInit}, {kInit}},
        SplitCase{"in two pieces", {"AIGOB  ", " 2    3"}, {kMove}},
        SplitCase{"a byte per read", OneBytePerRead(kMove), {kMove}},
        SplitCase{"two in one read", {kInit + kMove}, {kInit, kMove}},
        SplitCase{"three across reads",
                  {kMove + "AIGOW  1", "2    3IN", "IT    6 \xA5\xD5"},
                  {kMove, kReply, kInit}},
        SplitCase{"no keyword", {"XYZ"}, {}}, SplitCase{"lower case", {"aigoB   2    3"}, {}},
        SplitCase{"lower case init", {"init    6 \xA5\xD5"}, {}},
        SplitCase{"keyword misspelt late", {"AIGXB   2    3"}, {}},
        SplitCase{"text before a message", {"x" + kMove}, {}},
        SplitCase{"a keyword start gone wrong", {"AI", "x"}, {}},
        SplitCase{"text after a message", {kMove + "xyz"}, {kMove}},
        SplitCase{
            "text after a message, then a message", {kMove + "aigo", kReply}, {kMove, kReply}},
        SplitCase{"extra side text dropped", {"INIT    6 \xA5\xD5\xA6\xE2"}, {kInit}},
        SplitCase{"a move, then done", {kMove + "DO", "NE"}, {kMove, "DONE"}},
        SplitCase{"done misspelt", {"DONX"}, {}}));

class Partial : public testing::TestWithParam<std::string> {};

TEST_P(Partial, WaitsOneSecondThenComesOutAsItStands) {
  MessageReceiver receiver;
  ASSERT_TRUE(receiver.Receive(GetParam(), kStart));
  EXPECT_EQ(receiver.PartialDue(), kStart + milliseconds(1000));
  // Asking too early must consume nothing: all bytes are still pending at 999 ms, and the wait
  // ends at exactly 1000 ms.
  EXPECT_EQ(receiver.NextMessage(kStart + milliseconds(999)), std::nullopt);
  EXPECT_EQ(receiver.PendingBytes(), GetParam().size());
  EXPECT_EQ(receiver.NextMessage(kStart + milliseconds(1000)), GetParam());
  EXPECT_EQ(receiver.NextMessage(kStart + milliseconds(1000)), std::nullopt);
  EXPECT_EQ(receiver.PartialDue(), std::nullopt);
  EXPECT_EQ(receiver.PendingBytes(), 0u);
}

// Each value is a proper start of a message; the last INIT one stops between the two bytes of the
// side text.
INSTANTIATE_TEST_SUITE_P(Starts, Partial,
                         testing::Values("A", "AI", "AIG", "AIGO", "AIGOB   2    ", "I", "IN",
                                         "INI", "INIT", "INIT    6 \xA5", "D", "DON"));

TEST(Receiver, HandsOutAWholeMessageAtOnceAndThePartialOneAfterItLater) {
  MessageReceiver receiver;
  ASSERT_TRUE(receiver.Receive(kMove + "AIG", kStart));
  EXPECT_EQ(receiver.NextMessage(kStart), kMove);
  EXPECT_EQ(receiver.NextMessage(kStart + milliseconds(999)), std::nullopt);
  EXPECT_EQ(receiver.NextMessage(kStart + milliseconds(1000)), "AIG");
}

TEST(Receiver, TimesAPartialMessageFromItsFirstByte) {
  MessageReceiver receiver;
  ASSERT_TRUE(receiver.Receive("AIGOB", kStart));
  ASSERT_TRUE(receiver.Receive("   2", kStart + milliseconds(600)));
  // The read at 600 ms does not restart the wait, which would otherwise end at 1600 ms.
  EXPECT_EQ(receiver.PartialDue(), kStart + milliseconds(1000));
  EXPECT_EQ(receiver.NextMessage(kStart + milliseconds(1000)), "AIGOB   2");
}

TEST(Receiver, TimesAPartialMessageFromWhenTheMessageAheadOfItWasWhole) {
  MessageReceiver receiver;
  ASSERT_TRUE(receiver.Receive("AIGOB   2", kStart));
  ASSERT_TRUE(receiver.Receive("    3AIGOW", kStart + milliseconds(600)));
  // The "3" read at 600 ms completes kMove, so the wait of "AIGOW" runs from there: 600 + 1000 =
  // 1600. Fetching kMove as late as 1599 ms does not move it.
  EXPECT_EQ(receiver.PartialDue(), kStart + milliseconds(1600));
  EXPECT_EQ(receiver.NextMessage(kStart + milliseconds(1599)), kMove);
  EXPECT_EQ(receiver.NextMessage(kStart + milliseconds(1599)), std::nullopt);
  EXPECT_EQ(receiver.NextMessage(kStart + milliseconds(1600)), "AIGOW");
}

// A late read cannot complete a message whose wait is already over, even when the caller
// has not yet asked for it.
TEST(Receiver, BytesAfterTheWaitDoNotJoinThePartialMessage) {
  MessageReceiver receiver;
  ASSERT_TRUE(receiver.Receive("AIGOB", kStart));
  ASSERT_TRUE(receiver.Receive("   2    3" + kReply, kStart + milliseconds(1000)));
  // At 1000 ms "AIGOB" is closed. The late bytes then start with blanks instead of a keyword, so
  // they are dropped together with the kReply behind them.
  EXPECT_EQ(Drain(receiver, kStart + milliseconds(1000)), (std::vector<std::string>{"AIGOB"}));
}

TEST(Receiver, ReportsMoreThanTheLimitPendingAndDropsIt) {
  MessageReceiver receiver;
  std::string moves;
  while (moves.size() + kMove.size() <= MessageReceiver::kMaxPendingBytes) {
    moves += kMove;
  }
  // Fills up with a keyword start, because bytes that begin no message would not be held. The
  // count must not exceed the literal's four letters, which ties the limit to the 14-byte length
  // of kMove.
  moves.append("AIGO", MessageReceiver::kMaxPendingBytes - moves.size());
  ASSERT_EQ(moves.size(), MessageReceiver::kMaxPendingBytes);
  ASSERT_TRUE(receiver.Receive(moves, kStart));
  EXPECT_EQ(receiver.PendingBytes(), MessageReceiver::kMaxPendingBytes);
  // One byte over the limit discards everything held, the whole moves included.
  EXPECT_FALSE(receiver.Receive("G", kStart));
  EXPECT_EQ(receiver.PendingBytes(), 0u);
  EXPECT_EQ(receiver.NextMessage(kStart + milliseconds(1000)), std::nullopt);
}

TEST(Receiver, KeepsNoTextThatIsNoMessage) {
  MessageReceiver receiver;
  const std::string noise(MessageReceiver::kMaxPendingBytes, 'x');
  // The limit applies to bytes held, not bytes received: three full-size reads of noise are all
  // accepted.
  for (int read = 0; read < 3; ++read) {
    ASSERT_TRUE(receiver.Receive(noise, kStart));
  }
  EXPECT_EQ(receiver.PendingBytes(), 0u);
  ASSERT_TRUE(receiver.Receive(kMove, kStart));
  EXPECT_EQ(receiver.NextMessage(kStart), kMove);
}

}  // namespace
}  // namespace net
