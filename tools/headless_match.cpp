#include "tools/headless_match.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

#include "engine/search_start.h"
#include "net/messages.h"
#include "rules/board_text.h"
#include "rules/game_texts.h"
#include "sockets/bind_right.h"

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
    : options_(options), out_(out), err_(err) {
  silence_.setSingleShot(true);
  QObject::connect(&silence_, &QTimer::timeout, &context_, [this] { PeerSilent(); });
}

int HeadlessMatch::Run() {
  const bool started = options_.role == MatchOptions::Role::kConnect ? Connect() : Serve();
  if (!started) {
    return status_;
  }
  searcher_.emplace(options_.threads);
  return QCoreApplication::exec();
}

// Listens with a new board of its size and white to move, as the window's server button does,
// and says where, so that a script may start its client without guessing or waiting.
bool HeadlessMatch::Serve() {
  rules::ResetBoard(game_, options_.size);
  side_ = rules::kWhite;
  QString error;
  const bool listening = server_.Open(static_cast<quint16>(options_.port), error);
  // Bound or refused, this copy listens on no other port: the right goes before anyone is told.
  bind_right::GiveUp();
  if (!listening) {
    Fail(kConnectionFailure,
         "cannot listen on port " + std::to_string(options_.port) + ": " + error.toStdString());
    return false;
  }
  err_ << "listening on port " << server_.Port() << std::endl;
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
                   [this](MatchConnection* connection) {
                     Watch(connection);
                     AwaitPeer();
                   });
  QObject::connect(&client_, &ClientSocket::Failed, &context_, [this](const QString& reason) {
    ConnectionFailed(client_.Connection(), reason);
  });
  QString error;
  if (!client_.Open(host, static_cast<quint16>(options_.port), error)) {
    Fail(kConnectionFailure, error.toStdString());
    return false;
  }
  return true;
}

// Every client gets its INIT until a game has begun; later ones are turned away, since this
// copy plays one match. With a timeout, a client that makes no first move within it is turned
// away too, as one that left before the game began, and the server waits for the next.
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
  if (options_.timeout > 0) {
    QTimer::singleShot(std::chrono::seconds(options_.timeout), connection, [this, connection] {
      if (!begun_) {
        connection->Close();
      }
    });
  }
}

void HeadlessMatch::Watch(MatchConnection* connection) {
  inbox_.Watch(connection);
  // Queued: the text that came last, if any, is played first.
  QObject::connect(
      connection, &MatchConnection::Ended, &context_, [this, connection] { Gone(connection); },
      Qt::QueuedConnection);
}

void HeadlessMatch::Handle(QPointer<MatchConnection> connection, const std::string& text) {
  const MatchConnection* from = connection;
  if (ended_ || (begun_ && from != ownerId_)) {
    return;
  }
  const net::StepResult step = TakeText(*this, *connection, text);
  const bool decisive = step.played || step.end != net::MatchEnd::kGoesOn;
  if (decisive && !begun_) {
    Begin(connection);
  }
  if (step.end != net::MatchEnd::kGoesOn) {
    End(step.end);
  } else if (step.played) {
    AwaitPeer();
  }
}

void HeadlessMatch::Begin(MatchConnection* owner) {
  begun_ = true;
  ownerId_ = owner;
  owner_ = owner;
  for (MatchConnection* connection : server_.Connections()) {
    if (connection != owner) {
      connection->Close();
    }
  }
}

// A copy of this program says DONE when its turn finds no move, and a peer without a legal
// move has nothing to send: a peer that goes while it has one has left the match.
void HeadlessMatch::Gone(const MatchConnection* connection) {
  if (ended_) {
    if (connection == ownerId_) {
      Quit(status_);
    }
    return;
  }
  if (begun_ && connection == ownerId_) {
    if (rules::HasLegalMove(game_, side_)) {
      Fail(kPeerLeft, "the peer left the match while it was to move");
    } else {
      End(net::MatchEnd::kNoMove);
    }
  } else if (options_.role == MatchOptions::Role::kConnect) {
    Fail(kConnectionFailure,
         "the server at " + options_.host + " closed the connection before the game began");
  }
}

void HeadlessMatch::ConnectionFailed(MatchConnection* connection, const QString& reason) {
  if (ended_ || (options_.role == MatchOptions::Role::kServe && connection != ownerId_)) {
    return;
  }
  const std::string where = options_.role == MatchOptions::Role::kConnect
                                ? options_.host + " port " + std::to_string(options_.port)
                                : "the client";
  Fail(kConnectionFailure, "connection to " + where + " failed: " + reason.toStdString());
}

// The peer is to send its INIT or its move.
void HeadlessMatch::AwaitPeer() {
  if (options_.timeout > 0) {
    silence_.start(std::chrono::seconds(options_.timeout));
  }
}

void HeadlessMatch::PeerSilent() {
  if (ended_) {
    return;
  }
  const std::string awaited = begun_ ? "move from the peer" : "INIT from the server";
  Fail(kPeerSilent, "no " + awaited + " within " + std::to_string(options_.timeout) + " s");
}

void HeadlessMatch::End(net::MatchEnd end) {
  ended_ = true;
  silence_.stop();
  const std::string result =
      end == net::MatchEnd::kBoardFull
          ? rules::ResultText(rules::GameResult(game_), rules::DiscMargin(game_))
          : "no move";
  out_ << "board " << rules::FormatBoardRows(game_) << '\n' << result << std::endl;
  if (!owner_) {
    Quit(kMatchOver);
    return;
  }
  // A peer that is a copy of this program would otherwise take the silence for leaving.
  if (end == net::MatchEnd::kNoMove) {
    owner_->Send(std::string(net::kDoneKeyword));
  }
  // The last move goes out before the connection closes; Gone then ends the program.
  owner_->CloseWhenSent();
  QTimer::singleShot(kFinishBound, &context_, [this] { Quit(kMatchOver); });
}

void HeadlessMatch::Fail(int status, const std::string& reason) {
  ended_ = true;
  silence_.stop();
  err_ << reason << std::endl;
  Quit(status);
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

std::optional<net::MatchCopy::Cell> HeadlessMatch::FindMove(char side) {
  const engine::SearchResult chosen =
      engine::RunSearch(*searcher_, game_, options_.search, options_.depth, side).result;
  if (chosen.x == engine::kNoMove) {
    return std::nullopt;
  }
  return Cell{chosen.x, chosen.y};
}

void HeadlessMatch::ReportBadNumber(std::string_view field) {
  err_ << "the peer's message has '" << Printable(field)
       << "' where a number belongs; ignored, as are its later ones" << std::endl;
}

void HeadlessMatch::PrintMove(char side, int x, int y) {
  out_ << side << ' ' << x << ' ' << y << std::endl;
}

}  // namespace tools
