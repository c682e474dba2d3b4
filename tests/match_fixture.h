// What the match tests share: game windows ready to play a match, and ports that no other test
// can take from under them. Every listener listens on a port of the system's choice and tells
// which one it got; nothing closes a port to hand it on.
#pragma once

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QTcpSocket>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>

#include "net/messages.h"
#include "rules/board.h"
#include "rules/board_text.h"
#include "sockets/match_sockets.h"
#include "ui/Unit1.h"

// A window shown offscreen that searches to depth, blinks without waiting and records its
// message boxes in messages. Its server listens on a port of the system's choice unless told
// another port; ListenAsServer tells which.
inline std::unique_ptr<TForm1> MatchWindow(quint16 port, int depth, QStringList& messages) {
  auto form = std::make_unique<TForm1>();
  form->SetMessageBox([&messages](const QString& text) { messages << text; });
  form->SetBlinkStep(std::chrono::milliseconds(0));
  form->SetMatchPort(port);
  form->SpinEdit2->setValue(depth);
  form->show();
  return form;
}

// The move message of side at (x, y) as a peer sends it.
inline QByteArray MoveMessage(char side, int x, int y) {
  return QByteArray::fromStdString(net::FormatMoveMessage(side, x, y));
}

// Presses the server button; the port it listens on.
inline quint16 ListenAsServer(TForm1& form) {
  form.BitBtn4->click();
  const quint16 port = form.ServerSocket1->Port();
  EXPECT_NE(port, 0) << "the server button did not listen";
  return port;
}

// The window's own socket of a connection of its match.
inline QTcpSocket* WindowEnd(const MatchConnection* connection) {
  return connection == nullptr ? nullptr : connection->findChild<QTcpSocket*>();
}

// True once the window's end has read every byte that peer wrote: none is left in peer's
// buffer, unacknowledged by the system, or waiting at the window's end.
inline bool ReadByWindow(QTcpSocket& peer, const QTcpSocket* windowEnd) {
  int unacknowledged = 0;
  int unread = 0;
  return windowEnd != nullptr && peer.bytesToWrite() == 0 &&
         ::ioctl(static_cast<int>(peer.socketDescriptor()), SIOCOUTQ, &unacknowledged) == 0 &&
         unacknowledged == 0 &&
         ::ioctl(static_cast<int>(windowEnd->socketDescriptor()), SIOCINQ, &unread) == 0 &&
         unread == 0 && windowEnd->bytesAvailable() == 0;
}

// Bytes that a scripted peer has received so far, gathered in buffer.
inline QByteArray Received(QTcpSocket& socket, QByteArray& buffer) {
  buffer += socket.readAll();
  return buffer;
}

// Handles events until done() holds; false when it did not within limit.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  return QTest::qWaitFor(done, static_cast<int>(limit.count()));
}

// A window answers within milliseconds of the text it read: a reply that should come gets
// seconds.
inline constexpr std::chrono::milliseconds kReplyWait{5000};

// Handles events until settled() has held on kQuietPasses passes of the event loop in a row;
// false when it did not within limit. The window takes a text from a queued call and ends its
// turn with a timer of no delay (see TForm1::BusySpan), a pass each, and a reply goes out on a
// later pass: passes, not time, measure how far such a chain has run, on a busy machine too.
// Five quiet passes let a chain of four such steps run out, twice what the window has.
inline constexpr int kQuietPasses = 5;
inline bool WaitUntilSettled(const std::function<bool()>& settled,
                             std::chrono::milliseconds limit = kReplyWait) {
  int quietPasses = 0;
  return WaitFor(
      [&] {
        quietPasses = settled() ? quietPasses + 1 : 0;
        return quietPasses >= kQuietPasses;
      },
      limit);
}

// True once the window has done all it will do with what peer sent: it has read every byte,
// its turn is over, and whatever its end wrote back has reached peer and is gathered in bytes.
// A window's end that has gone writes nothing more.
inline bool AllHandedOn(QTcpSocket& peer, QByteArray& bytes, const QPointer<QTcpSocket>& windowEnd,
                        const TForm1& form) {
  Received(peer, bytes);
  int unacknowledged = 0;
  int unread = 0;
  const bool windowEndDone =
      windowEnd.isNull() ||
      (ReadByWindow(peer, windowEnd) && windowEnd->bytesToWrite() == 0 &&
       ::ioctl(static_cast<int>(windowEnd->socketDescriptor()), SIOCOUTQ, &unacknowledged) == 0 &&
       unacknowledged == 0);
  return windowEndDone && !form.TurnUnderWay() &&
         ::ioctl(static_cast<int>(peer.socketDescriptor()), SIOCINQ, &unread) == 0 && unread == 0 &&
         peer.bytesAvailable() == 0;
}

// Nothing more reaches peer from the window's end windowEnd: once the window has handed on all
// it had, bytes holds no more than before.
inline testing::AssertionResult NothingComes(QTcpSocket& peer, QByteArray& bytes,
                                             QTcpSocket* windowEnd, const TForm1& form) {
  const qsizetype before = bytes.size();
  const QPointer<QTcpSocket> end(windowEnd);
  if (!WaitUntilSettled([&] { return AllHandedOn(peer, bytes, end, form); })) {
    return testing::AssertionFailure() << "the window did not settle";
  }
  if (bytes.size() > before) {
    return testing::AssertionFailure() << "the window sent " << bytes.mid(before).toStdString();
  }
  return testing::AssertionSuccess();
}

// Sends data and waits for the window's reply, a move message, and the end of its turn; what
// came by then.
inline QByteArray ReplyOn(QTcpSocket& peer, QByteArray& bytes, const TForm1& form,
                          const QByteArray& data) {
  peer.write(data);
  WaitFor(
      [&] {
        return Received(peer, bytes).size() >= qsizetype{net::kMoveMessageLength} &&
               !form.TurnUnderWay();
      },
      kReplyWait);
  return bytes;
}

// Sends data and waits until the window has read it.
inline testing::AssertionResult SendAndWaitUntilRead(QTcpSocket& peer, const QTcpSocket* windowEnd,
                                                     const QByteArray& data) {
  peer.write(data);
  if (!WaitFor([&] { return ReadByWindow(peer, windowEnd); })) {
    return testing::AssertionFailure() << "the window did not read " << data.toStdString();
  }
  return testing::AssertionSuccess();
}

// Sends data; once the window has read it and done all it will with it, nothing has come back.
inline testing::AssertionResult NoReplyOn(QTcpSocket& peer, QByteArray& bytes,
                                          QTcpSocket* windowEnd, const TForm1& form,
                                          const QByteArray& data) {
  const testing::AssertionResult read = SendAndWaitUntilRead(peer, windowEnd, data);
  return read ? NothingComes(peer, bytes, windowEnd, form) : read;
}

// The match of two windows is over: both hold the same full board, and neither is in a turn.
inline bool MatchOver(const TForm1& server, const TForm1& client) {
  return rules::GameResult(server.Game()) != rules::kGameGoesOn &&
         rules::FormatBoardRows(server.Game()) == rules::FormatBoardRows(client.Game()) &&
         !server.TurnUnderWay() && !client.TurnUnderWay();
}

// Closes at once, with a reset instead of the usual goodbye.
inline void Reset(QTcpSocket& peer) {
  const linger now{1, 0};
  ::setsockopt(static_cast<int>(peer.socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
  peer.abort();
}

// The IPv4 address (dotted, as "127.0.0.1") and port as the socket calls take them.
inline sockaddr_in LoopbackAddress(const char* address, quint16 port) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(port);
  ::inet_pton(AF_INET, address, &where.sin_addr);
  return where;
}

// A TCP socket of the test's own on a loopback address, held until it goes.
class HeldSocket {
 public:
  // Bound to address and port (0: the system's choice); listening with a queue of backlog
  // when asked to.
  HeldSocket(const char* address, quint16 port, int backlog = -1)
      : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in where = LoopbackAddress(address, port);
    bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 &&
             (backlog < 0 || ::listen(fd_, backlog) == 0);
    socklen_t length = sizeof where;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&where), &length);
    port_ = ntohs(where.sin_port);
  }
  ~HeldSocket() { ::close(fd_); }
  HeldSocket(const HeldSocket&) = delete;
  HeldSocket& operator=(const HeldSocket&) = delete;

  bool Bound() const { return bound_; }
  quint16 Port() const { return port_; }
  int Descriptor() const { return fd_; }

 private:
  int fd_;
  bool bound_ = false;
  quint16 port_ = 0;
};

// A port bound but not listening: no other test can take it while it is held, and a
// connection to it is refused at once.
class RefusingPort : public HeldSocket {
 public:
  RefusingPort() : HeldSocket("127.0.0.1", 0) { EXPECT_TRUE(Bound()); }
};

// A listener that never accepts, with its one place in the queue taken: a connection to it
// stays pending, as one to a host that does not answer does.
class StalledListener : public HeldSocket {
 public:
  StalledListener(const char* address, quint16 port) : HeldSocket(address, port, 0) {
    EXPECT_TRUE(Bound());
    sockaddr_in where = LoopbackAddress(address, Port());
    EXPECT_EQ(::connect(filler_.Descriptor(), reinterpret_cast<sockaddr*>(&where), sizeof where),
              0);
  }

 private:
  HeldSocket filler_{"127.0.0.1", 0};
};
