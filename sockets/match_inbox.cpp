/*
 * Pulls texts from the watched connections and passes them to the handler one at a time. The
 * connections keep the waiting texts themselves; MessagesWaiting only wakes Serve, through a
 * queued call.
 */
#include "sockets/match_inbox.h"

#include <utility>

net::StepResult TakeText(net::MatchCopy& copy, MatchConnection& from, const std::string& text) {
  // The reply holds a guarded pointer, so it sends nothing if the connection has been deleted by
  // then.
  const QPointer<MatchConnection> connection = &from;
  const net::Reply reply = [connection](const std::string& bytes) {
    if (connection) {
      connection->Send(bytes);
    }
  };
  return from.AcceptedByServer() ? net::ServerRead(copy, text, from.Notes(), reply)
                                 : net::ClientRead(copy, text, from.Notes(), reply);
}

MatchInbox::MatchInbox(Handler handler, std::function<bool()> busy, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), busy_(std::move(busy)) {}

void MatchInbox::Watch(MatchConnection* connection) {
  connections_.emplace_back(connection);
  connect(connection, &MatchConnection::MessagesWaiting, this, &MatchInbox::Serve,
          Qt::QueuedConnection);
}

void MatchInbox::Serve() {
  // Connections without a text in a row; a whole round of them means nothing waits.
  std::size_t idle = 0;
  while (!busy_()) {
    // The handler or the event loop may have deleted connections, so dead entries go before idle
    // is compared with the count.
    std::erase_if(connections_, [](const QPointer<MatchConnection>& c) { return !c; });
    if (idle >= connections_.size()) {
      return;
    }
    // Brings the index back into range after the last entry or a removal: with three connections,
    // 3 becomes 0.
    next_ %= connections_.size();
    const QPointer<MatchConnection> connection = connections_[next_++];
    std::optional<std::string> text = connection->NextMessage();
    if (!text) {
      ++idle;
      continue;
    }
    idle = 0;
    handler_(connection, *text);
  }
}
