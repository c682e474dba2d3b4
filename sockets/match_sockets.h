// The match's sockets: a listening server and a connecting client, non-blocking, delivering
// their events on the window's thread. Every connection keeps a receive buffer, so the window
// is handed whole messages however TCP cut the stream.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "net/receiver.h"

class MatchConnection : public QObject {
  Q_OBJECT

 public:
  MatchConnection(QTcpSocket* socket, QObject* parent);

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

 signals:
  // Bytes arrived, or a partial message's wait ended: there may be a message to take.
  void MessagesWaiting();
  // The connection failed for reason; a peer that closes it is no failure.
  void Failed(const QString& reason);

 private:
  void ReadAvailable();
  void ArmPartialTimer();

  QTcpSocket* socket_;
  net::MessageReceiver receiver_;
  QTimer partialTimer_;
};

class ServerSocket : public QObject {
  Q_OBJECT

 public:
  explicit ServerSocket(QObject* parent) : QObject(parent) {}

  // Listens on every local address; false with the reason in error when it cannot.
  bool Open(quint16 port, QString& error);
  // Closes the listener and every accepted connection.
  void Close();

  // The accepted connections that still stand, oldest first.
  std::vector<MatchConnection*> Connections() const;

 signals:
  void ClientConnected(MatchConnection* connection);

 private:
  void AcceptPending();

  QTcpServer* server_ = nullptr;
  std::vector<QPointer<MatchConnection>> connections_;
};

class ClientSocket : public QObject {
  Q_OBJECT

 public:
  explicit ClientSocket(QObject* parent) : QObject(parent) {}

  // Resolves host if needed and connects to port. While a connection stands or is being made,
  // the same host does nothing and another one is refused with a reason in error.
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
