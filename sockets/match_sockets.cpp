#include "sockets/match_sockets.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "sockets/bind_right.h"

namespace {

constexpr int kListenBacklog = 256;
// How soon a listener that failed to accept tries again; what stopped it, such as no file
// descriptor left, may pass at any moment.
constexpr std::chrono::milliseconds kAcceptRetry{200};

// What a person whose copy may not listen on the match's port can do instead, in one line.
constexpr char kOtherPortAdvice[] =
    "請在兩台電腦上都以 --port 指定同一個 1024 以上的通訊埠再啟動遊戲，例如 --port 5000";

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

MatchConnection::MatchConnection(QTcpSocket* socket, Origin origin, QObject* parent)
    : QObject(parent), socket_(socket), origin_(origin) {
  // The connection owns the socket from here on, so both are deleted together.
  socket_->setParent(this);
  connect(socket_, &QTcpSocket::connected, this, &MatchConnection::Established);
  partialTimer_.setSingleShot(true);
  // A partial message can fall due without new bytes arriving, so the timer has to announce it in
  // place of readyRead.
  connect(&partialTimer_, &QTimer::timeout, this, &MatchConnection::MessagesWaiting);
  connect(socket_, &QTcpSocket::readyRead, this, &MatchConnection::ReadAvailable);
  connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    if (error != QAbstractSocket::RemoteHostClosedError) {
      emit Failed(SocketFailureText(error, socket_->errorString()));
    }
  });
  // An abort, a completed disconnect and a refused attempt all arrive here, whereas errorOccurred
  // says nothing of a close made by this end.
  connect(socket_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
    if (state == QAbstractSocket::UnconnectedState) {
      Finish();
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
  // Taking a message changes what is left in the receiver, so its deadline is set anew. After a
  // close, taking the last message also ends the connection; deleteLater waits for the event loop,
  // so the caller's pointer still holds on return.
  ArmPartialTimer();
  DeleteWhenDone();
  return message;
}

// A peer may send its move and close at once, and a message may be held back while a turn
// runs: what arrived is handed out all the same.
void MatchConnection::Finish() {
  if (closed_) {
    return;
  }
  closed_ = true;
  // Bytes may still sit in the socket's own buffer. They must reach the receiver before
  // DeleteWhenDone looks at PendingBytes, or the connection would end without handing them out.
  if (socket_->bytesAvailable() > 0) {
    ReadAvailable();
  }
  DeleteWhenDone();
}

void MatchConnection::DeleteWhenDone() {
  // Both Finish and NextMessage come here, in either order; ended_ keeps Ended from being emitted
  // twice.
  if (closed_ && !ended_ && receiver_.PendingBytes() == 0) {
    ended_ = true;
    emit Ended();
    deleteLater();
  }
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
  // Rounding up keeps the timer from firing before the deadline: 0.4 ms left becomes 1 ms, where
  // truncation would give 0. A deadline already past gives a negative wait, which the next line
  // raises to 0.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - Now());
  partialTimer_.start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0)));
}

ServerSocket::ServerSocket(QObject* parent) : QObject(parent) {
  acceptRetry_.setSingleShot(true);
  connect(&acceptRetry_, &QTimer::timeout, this, [this] {
    // The timer works on whatever notifier stands when it fires; after Close there is none.
    if (acceptable_) {
      acceptable_->setEnabled(true);
    }
  });
}

bool ServerSocket::Open(quint16 port, QString& error) {
  server_ = new QTcpServer(this);
  // Many clients may knock at once; the system's default queue turns the later ones away.
  server_->setListenBacklogSize(kListenBacklog);
  if (!Listen(port)) {
    error = SocketFailureText(server_->serverError(), server_->errorString());
    if (server_->serverError() == QAbstractSocket::SocketAccessError &&
        bind_right::RaisedFor(port)) {
      error += QChar('\n') + QString::fromUtf8(kOtherPortAdvice);
    }
    delete server_;
    server_ = nullptr;
    return false;
  }
  server_->pauseAccepting();
  acceptable_ = new QSocketNotifier(QSocketNotifier::Read, this);
  connect(acceptable_, &QSocketNotifier::activated, this, &ServerSocket::AcceptPending);
  acceptable_->setSocket(server_->socketDescriptor());
  acceptable_->setEnabled(true);
  return true;
}

// The one bind that may need the right; listen() creates no thread.
bool ServerSocket::Listen(quint16 port) {
  const bind_right::BindSpan right(port);
  return server_->listen(QHostAddress::Any, port);
}

quint16 ServerSocket::Port() const { return server_ ? server_->serverPort() : 0; }

void ServerSocket::Close() {
  delete acceptable_;
  acceptable_ = nullptr;
  delete server_;
  server_ = nullptr;
  acceptRetry_.stop();
  acceptFailing_ = false;
  for (const QPointer<MatchConnection>& connection : connections_) {
    if (connection) {
      connection->Close();
      // A connection that still holds messages would not delete itself until they were taken, so
      // it is deleted here regardless.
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

// Takes every connection waiting in the listener's queue.
void ServerSocket::AcceptPending() {
  // A slot of ClientConnected may call Close, which clears server_, so it is tested again before
  // each accept.
  while (server_) {
    const int descriptor =
        ::accept4(static_cast<int>(server_->socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC);
    if (descriptor >= 0) {
      auto* socket = new QTcpSocket();
      // On success the socket owns the descriptor; on failure it is still ours and has to be
      // closed by hand.
      if (socket->setSocketDescriptor(descriptor)) {
        Accepted(socket);
      } else {
        ::close(descriptor);
        delete socket;
      }
      continue;
    }
    // A client that gave up while it waited in the queue is no failure of the listener.
    if (errno == EINTR || errno == ECONNABORTED) {
      continue;
    }
    // An empty queue reports EAGAIN, the normal end of the loop.
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      AcceptFailed(errno);
    }
    return;
  }
}

void ServerSocket::Accepted(QTcpSocket* socket) {
  acceptFailing_ = false;
  auto* connection = new MatchConnection(socket, MatchConnection::Origin::kAcceptedByServer, this);
  std::erase_if(connections_, [](const QPointer<MatchConnection>& c) { return !c; });
  connections_.push_back(connection);
  connect(connection, &MatchConnection::Failed, this, &ServerSocket::Failed);
  emit ClientConnected(connection);
}

// The connection stays in the queue while the listener rests.
void ServerSocket::AcceptFailed(int error) {
  // The waiting connection keeps the descriptor readable, so an enabled notifier would fire again
  // at once and spin until accepting worked.
  acceptable_->setEnabled(false);
  acceptRetry_.start(kAcceptRetry);
  // Five failed tries in a row emit Failed once; the next accepted connection clears the flag.
  if (!acceptFailing_) {
    acceptFailing_ = true;
    emit Failed(QString::fromUtf8("無法接受新的連線 (%1)")
                    .arg(QString::fromLocal8Bit(std::strerror(error))));
  }
}

bool ClientSocket::Open(const QString& host, quint16 port, QString& error) {
  if (connection_ && connection_->Active()) {
    if (host == host_) {
      return true;
    }
    if (connection_->Connected()) {
      error = QString::fromUtf8("已經連上 %1，無法改連 %2").arg(host_, host);
      return false;
    }
  }
  if (connection_) {
    // An attempt given up says nothing more.
    connection_->blockSignals(true);
    // Signals are blocked before this call because aborting runs Finish at once, which may emit
    // Ended.
    connection_->Close();
    connection_->deleteLater();
  }
  host_ = host;
  auto* socket = new QTcpSocket();
  connection_ = new MatchConnection(socket, MatchConnection::Origin::kOpenedByClient, this);
  MatchConnection* connection = connection_;
  connect(connection, &MatchConnection::Established, this,
          [this, connection] { emit Connected(connection); });
  connect(connection, &MatchConnection::Failed, this, &ClientSocket::Failed);
  // Connecting starts only after the signals are wired, so an early failure is still reported.
  socket->connectToHost(host, port);
  return true;
}
