#include "tools/headless_match.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

#include "engine/search_start.h"
#include "net/messages.h"
#include "rules/board_text.h"
#include "rules/game_texts.h"

namespace tools {

namespace {

// How long the last move may take to leave before the program ends all the same.
constexpr std::chrono::seconds kFinishBound{5};

// The peer's bytes, with everything that is not printable ASCII written as \xNN, so that a
// hostile peer cannot reach the terminal.
std::string Printable(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      text += c;
    } else {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xf];
    }
  }
  return text;
}

}  // namespace

HeadlessMatch::HeadlessMatch(const MatchOptions& options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), err_(err), searcher_(options.threads) {}

int HeadlessMatch::Run() {
  const bool started = options_.role == MatchOptions::Role::kConnect ? Connect() : Serve();
  if (!started) {
    return status_;
  }
  return QCoreApplication::exec();
}

// Listens with a new board of its size and white to move, as the window's server button does.
bool HeadlessMatch::Serve() {
  rules::ResetBoard(game_, options_.size);
  side_ = rules::kWhite;
  QString error;
  if (!server_.Open(static_cast<quint16>(options_.port), error)) {
    Fail("cannot listen on port " + std::to_string(options_.port) + ": " + error.toStdString());
    return false;
  }
  QObject::connect(&server_, &ServerSocket::ClientConnected, &context_,
                   [this](MatchConnection* connection) { Welcome(connection); });
  return true;
}

// Until the server's INIT comes the board is the one a window starts with.
bool HeadlessMatch::Connect() {
  rules::ResetBoard(game_, kDefaultBoardSize);
  side_ = rules::kBlack;
  const QString host = QString::fromStdString(options_.host);
  QObject::connect(&client_, &ClientSocket::Connected, &context_,
                   [this](MatchConnection* connection) { Watch(connection); });
  QObject::connect(&client_, &ClientSocket::Failed, &context_, [this](const QString& reason) {
    ConnectionFailed(client_.Connection(), reason);
  });
  QString error;
  if (!client_.Open(host, static_cast<quint16>(options_.port), error)) {
    Fail(error.toStdString());
    return false;
  }
  return true;
}

// Every client gets its INIT until a game has begun; later ones are turned away, since this
// copy plays one match.
void HeadlessMatch::Welcome(MatchConnection* connection) {
  if (begun_) {
    connection->Close();
    return;
  }
  connection->Send(net::FormatInitMessage(game_.boardSize, texts::kWhiteSide));
  Watch(connection);
  QObject::connect(
      connection, &MatchConnection::Failed, &context_,
      [this, connection](const QString& reason) { ConnectionFailed(connection, reason); });
}

void HeadlessMatch::Watch(MatchConnection* connection) {
  QObject::connect(connection, &MatchConnection::MessagesWaiting, &context_,
                   [this, connection] { Collect(connection); });
  // Queued: the messages it sent before it went are handled first.
  QObject::connect(
      connection, &QObject::destroyed, &context_, [this, connection] { Gone(connection); },
      Qt::QueuedConnection);
}

// Takes the messages at once, so that none is lost when the connection closes, and handles
// them from the event loop, outside the socket's own signal.
void HeadlessMatch::Collect(MatchConnection* connection) {
  while (std::optional<std::string> message = connection->NextMessage()) {
    inbox_.push_back({connection, connection, std::move(*message)});
  }
  if (!inbox_.empty() && !inboxQueued_) {
    inboxQueued_ = true;
    QMetaObject::invokeMethod(
        &context_, [this] { HandleInbox(); }, Qt::QueuedConnection);
  }
}

void HeadlessMatch::HandleInbox() {
  inboxQueued_ = false;
  while (!inbox_.empty() && !ended_) {
    const Received message = std::move(inbox_.front());
    inbox_.pop_front();
    Handle(message.from, message.connection, message.text);
  }
}

void HeadlessMatch::Handle(const MatchConnection* from, QPointer<MatchConnection> connection,
                           const std::string& text) {
  if (begun_ && from != ownerId_) {
    return;
  }
  const net::Reply reply = [connection](const std::string& bytes) {
    if (connection) {
      connection->Send(bytes);
    }
  };
  const net::StepResult step = options_.role == MatchOptions::Role::kConnect
                                   ? net::ClientRead(*this, text, reply)
                                   : net::ServerRead(*this, text, reply);
  if (step.played && !begun_) {
    Begin(from, connection);
  }
  if (step.end != net::MatchEnd::kGoesOn) {
    End(step.end);
  }
}

void HeadlessMatch::Begin(const MatchConnection* id, QPointer<MatchConnection> owner) {
  begun_ = true;
  ownerId_ = id;
  owner_ = owner;
  for (MatchConnection* connection : server_.Connections()) {
    if (connection != id) {
      connection->Close();
    }
  }
}

// A peer that goes while it is to move had no move to send: a copy of this program closes
// when its turn finds none, and the protocol has no pass.
void HeadlessMatch::Gone(const MatchConnection* connection) {
  HandleInbox();
  if (ended_) {
    if (connection == ownerId_) {
      Quit(status_);
    }
    return;
  }
  if (begun_ && connection == ownerId_) {
    End(net::MatchEnd::kNoMove);
  } else if (options_.role == MatchOptions::Role::kConnect) {
    Fail("the server at " + options_.host + " closed the connection before the game began");
  }
}

void HeadlessMatch::ConnectionFailed(MatchConnection* connection, const QString& reason) {
  if (ended_ || (options_.role == MatchOptions::Role::kServe && connection != ownerId_)) {
    return;
  }
  const std::string where = options_.role == MatchOptions::Role::kConnect
                                ? options_.host + " port " + std::to_string(options_.port)
                                : "the client";
  Fail("connection to " + where + " failed: " + reason.toStdString());
}

void HeadlessMatch::End(net::MatchEnd end) {
  ended_ = true;
  const std::string result =
      end == net::MatchEnd::kBoardFull
          ? rules::ResultText(rules::GameResult(game_), rules::DiscMargin(game_))
          : "no move";
  out_ << "board " << rules::FormatBoardRows(game_) << '\n' << result << std::endl;
  if (!owner_) {
    Quit(0);
    return;
  }
  // The last move goes out before the connection closes; Gone then ends the program.
  owner_->CloseWhenSent();
  QTimer::singleShot(kFinishBound, &context_, [this] { Quit(0); });
}

void HeadlessMatch::Fail(const std::string& reason) {
  ended_ = true;
  err_ << reason << std::endl;
  Quit(kConnectionFailure);
}

void HeadlessMatch::Quit(int status) {
  status_ = status;
  if (!quitting_) {
    quitting_ = true;
    QCoreApplication::exit(status);
  }
}

void HeadlessMatch::NewGame(int n) {
  rules::ResetBoard(game_, n);
  side_ = rules::kBlack;
}

// As the window's computer turn: nothing on a full board; otherwise search, play the move
// found, if any, and hand the turn to the other side.
std::optional<net::MatchCopy::Cell> HeadlessMatch::ComputerMove() {
  const char side = side_;
  if (rules::GameResult(game_) != rules::kGameGoesOn) {
    return std::nullopt;
  }
  const engine::SearchResult chosen =
      engine::RunSearch(searcher_, game_, options_.search, options_.depth, side).result;
  std::optional<Cell> played;
  if (chosen.x != engine::kNoMove) {
    rules::PlaceDisc(game_, side, chosen.x, chosen.y);
    PrintMove(side, chosen.x, chosen.y);
    played = Cell{chosen.x, chosen.y};
  }
  side_ = rules::Opponent(side);
  return played;
}

void HeadlessMatch::ReportBadNumber(std::string_view field) {
  err_ << "the peer's message has '" << Printable(field) << "' where a number belongs; ignored"
       << std::endl;
}

void HeadlessMatch::PrintMove(char side, int x, int y) {
  out_ << side << ' ' << x << ' ' << y << std::endl;
}

}  // namespace tools
