#include "sockets/match_sockets.h"

#include <chrono>

namespace {

constexpr int kListenBacklog = 256;

net::MessageReceiver::Clock::time_point Now() { return net::MessageReceiver::Clock::now(); }

}  // namespace

QString SocketFailureText(QAbstractSocket::SocketError error, const QString& systemText) {
  switch (error) {
    case QAbstractSocket::SocketAccessError:
      return QString::fromUtf8("權限被拒絕：這個通訊埠需要系統管理員權限 (%1)").arg(systemText);
    case QAbstractSocket::AddressInUseError:
      return QString::fromUtf8("通訊埠已被使用 (%1)").arg(systemText);
    case QAbstractSocket::HostNotFoundError:
      return QString::fromUtf8("找不到主機 (%1)").arg(systemText);
    case QAbstractSocket::ConnectionRefusedError:
      return QString::fromUtf8("連線被拒絕 (%1)").arg(systemText);
    default:
      return QString::fromUtf8("通訊錯誤 (%1)").arg(systemText);
  }
}

MatchConnection::MatchConnection(QTcpSocket* socket, QObject* parent)
    : QObject(parent), socket_(socket) {
  socket_->setParent(this);
  partialTimer_.setSingleShot(true);
  connect(&partialTimer_, &QTimer::timeout, this, &MatchConnection::MessagesWaiting);
  connect(socket_, &QTcpSocket::readyRead, this, &MatchConnection::ReadAvailable);
  connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    if (error != QAbstractSocket::RemoteHostClosedError) {
      emit Failed(SocketFailureText(error, socket_->errorString()));
    }
  });
}

bool MatchConnection::Connected() const {
  return socket_->state() == QAbstractSocket::ConnectedState;
}

bool MatchConnection::Active() const {
  return socket_->state() != QAbstractSocket::UnconnectedState;
}

void MatchConnection::Send(const std::string& bytes) {
  if (Connected()) {
    socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
}

void MatchConnection::Close() { socket_->abort(); }

void MatchConnection::CloseWhenSent() { socket_->disconnectFromHost(); }

std::optional<std::string> MatchConnection::NextMessage() {
  std::optional<std::string> message = receiver_.NextMessage(Now());
  ArmPartialTimer();
  return message;
}

void MatchConnection::ReadAvailable() {
  const QByteArray bytes = socket_->readAll();
  if (!receiver_.Receive(std::string_view(bytes.constData(), bytes.size()), Now())) {
    // A peer that sends without end is not playing: memory stays bounded.
    Close();
    return;
  }
  ArmPartialTimer();
  emit MessagesWaiting();
}

void MatchConnection::ArmPartialTimer() {
  const auto due = receiver_.PartialDue();
  if (!due) {
    partialTimer_.stop();
    return;
  }
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - Now());
  partialTimer_.start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0)));
}

bool ServerSocket::Open(quint16 port, QString& error) {
  server_ = new QTcpServer(this);
  // Many clients may knock at once; the system's default queue turns the later ones away.
  server_->setListenBacklogSize(kListenBacklog);
  connect(server_, &QTcpServer::newConnection, this, &ServerSocket::AcceptPending);
  if (!server_->listen(QHostAddress::Any, port)) {
    error = SocketFailureText(server_->serverError(), server_->errorString());
    delete server_;
    server_ = nullptr;
    return false;
  }
  return true;
}

void ServerSocket::Close() {
  delete server_;
  server_ = nullptr;
  for (const QPointer<MatchConnection>& connection : connections_) {
    if (connection) {
      connection->Close();
      connection->deleteLater();
    }
  }
  connections_.clear();
}

std::vector<MatchConnection*> ServerSocket::Connections() const {
  std::vector<MatchConnection*> standing;
  for (const QPointer<MatchConnection>& connection : connections_) {
    if (connection) {
      standing.push_back(connection);
    }
  }
  return standing;
}

void ServerSocket::AcceptPending() {
  while (server_ && server_->hasPendingConnections()) {
    QTcpSocket* socket = server_->nextPendingConnection();
    auto* connection = new MatchConnection(socket, this);
    std::erase_if(connections_, [](const QPointer<MatchConnection>& c) { return !c; });
    connections_.push_back(connection);
    connect(socket, &QTcpSocket::disconnected, connection, &QObject::deleteLater);
    emit ClientConnected(connection);
  }
}

bool ClientSocket::Open(const QString& host, quint16 port, QString& error) {
  if (connection_ && connection_->Active()) {
    if (host != host_) {
      error = QString::fromUtf8("已經連上 %1，無法改連 %2").arg(host_, host);
      return false;
    }
    return true;
  }
  if (connection_) {
    connection_->deleteLater();
  }
  host_ = host;
  auto* socket = new QTcpSocket();
  connection_ = new MatchConnection(socket, this);
  MatchConnection* connection = connection_;
  connect(socket, &QTcpSocket::connected, this, [this, connection] { emit Connected(connection); });
  connect(connection, &MatchConnection::Failed, this, &ClientSocket::Failed);
  connect(socket, &QTcpSocket::disconnected, connection, &QObject::deleteLater);
  connect(socket, &QTcpSocket::errorOccurred, connection, [socket, connection] {
    if (socket->state() == QAbstractSocket::UnconnectedState) {
      connection->deleteLater();
    }
  });
  socket->connectToHost(host, port);
  return true;
}
