// The texts of a copy's match connections, each handed down the road of a match with the reply
// going back on the connection it came on. Both the window and reversi-match take their texts
// here.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "net/move_steps.h"
#include "sockets/match_sockets.h"

// Takes one text down the road of a match: a server's connection as the server does, a
// client's as the client does, with the reply on that connection while it stands.
net::StepResult TakeText(net::MatchCopy& copy, MatchConnection& from, const std::string& text);

// Serves the watched connections in turn (round robin), one text of each per round, so that a
// connection that always has a text waiting cannot starve the others. Texts are handed out from
// the event loop, never inside a socket's own signal, whose handling may close that socket, and
// never while the copy is busy: a computer turn lets events run in its middle.
class MatchInbox : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(QPointer<MatchConnection> from, const std::string& text)>;

  MatchInbox(Handler handler, std::function<bool()> busy, QObject* parent);

  void Watch(MatchConnection* connection);
  // Hands out what waits until nothing does or the copy is busy; call again once it is not.
  void Serve();

 private:
  Handler handler_;
  std::function<bool()> busy_;
  std::vector<QPointer<MatchConnection>> connections_;
  std::size_t next_ = 0;
};
