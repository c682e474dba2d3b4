// The match's sockets: a listening server and a connecting client, non-blocking, delivering
// their events on the window's thread. Every connection keeps a receive buffer, so the window
// is handed whole messages however TCP cut the stream.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "net/move_steps.h"
#include "net/receiver.h"

class MatchConnection : public QObject {
  Q_OBJECT

 public:
  enum class Origin { kAcceptedByServer, kOpenedByClient };

  // origin says which end of the match it is: a server's accepted connection or a client's.
  MatchConnection(QTcpSocket* socket, Origin origin, QObject* parent);

  bool AcceptedByServer() const { return origin_ == Origin::kAcceptedByServer; }

  bool Connected() const;
  // Connected, or still connecting.
  bool Active() const;
  // Sends the bytes whole; on a connection that is not connected, nothing.
  void Send(const std::string& bytes);
  void Close();
  // Closes once every byte sent has gone out.
  void CloseWhenSent();

  // The oldest message not yet handed out, if one is whole or has waited long enough.
  std::optional<std::string> NextMessage();

  // Closed, with every message it held handed out.
  bool HasEnded() const { return ended_; }

  // What the road of a match keeps about this connection.
  net::PeerNotes& Notes() { return notes_; }

 signals:
  // A client's connection is established.
  void Established();
  // Bytes arrived, or a partial message's wait ended: there may be a message to take.
  void MessagesWaiting();
  // The connection failed for reason; a peer that closes it is no failure.
  void Failed(const QString& reason);
  // The connection is closed and every message it held has been handed out; it goes next.
  void Ended();

 private:
  void ReadAvailable();
  void ArmPartialTimer();
  void Finish();
  void DeleteWhenDone();

  QTcpSocket* socket_;
  const Origin origin_;
  net::MessageReceiver receiver_;
  net::PeerNotes notes_;
  QTimer partialTimer_;
  // Closed by either end or failed. What arrived before is still handed out, then the
  // connection deletes itself.
  bool closed_ = false;
  bool ended_ = false;
};

class ServerSocket : public QObject {
  Q_OBJECT

 public:
  explicit ServerSocket(QObject* parent);
  // The notifier goes before the descriptor it watches.
  ~ServerSocket() override { delete acceptable_; }

  // Listens on every local address, on a port of the system's choice when port is 0; false
  // with the reason in error when it cannot.
  bool Open(quint16 port, QString& error);
  // The port it listens on; 0 while closed.
  quint16 Port() const;
  // Closes the listener and every accepted connection.
  void Close();

  // The accepted connections that still stand or still hold messages to hand out, oldest
  // first.
  std::vector<MatchConnection*> Connections() const;

 signals:
  void ClientConnected(MatchConnection* connection);
  // Accepting failed, or one of the accepted connections did.
  void Failed(const QString& reason);

 private:
  bool Listen(quint16 port);
  void AcceptPending();
  void Accepted(QTcpSocket* socket);
  void AcceptFailed(int error);

  QTcpServer* server_ = nullptr;
  // Accepting is this class's own. When accepting fails, QTcpServer stops for good or, in
  // older versions, tries again at once and without end, saying nothing; this says so once
  // and tries again after a rest.
  QSocketNotifier* acceptable_ = nullptr;
  std::vector<QPointer<MatchConnection>> connections_;
  // Set from a failure to accept until a connection is accepted again: one box for the lot.
  bool acceptFailing_ = false;
  QTimer acceptRetry_;
};

class ClientSocket : public QObject {
  Q_OBJECT

 public:
  explicit ClientSocket(QObject* parent) : QObject(parent) {}

  // Resolves host if needed and connects to port. The same host as the connection that stands
  // or is being made does nothing. Another host gives up an attempt still under way and is
  // refused, with a reason in error, while a connection stands.
  bool Open(const QString& host, quint16 port, QString& error);

  MatchConnection* Connection() const { return connection_; }

 signals:
  void Connected(MatchConnection* connection);
  void Failed(const QString& reason);

 private:
  QString host_;
  QPointer<MatchConnection> connection_;
};

// The system's reason for a socket failure, in the window's language.
QString SocketFailureText(QAbstractSocket::SocketError error, const QString& systemText);
