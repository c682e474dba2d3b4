// reversi-match's copy of the game: a board, a side to move and a computer player that shows
// nothing while it searches, playing one match over the match's sockets as server or client.
#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <ostream>
#include <string>
#include <utility>

#include "engine/search_start.h"
#include "net/move_steps.h"
#include "rules/board.h"
#include "sockets/match_sockets.h"
#include "tools/match_options.h"

namespace tools {

// Exit status when listening or the connection fails.
inline constexpr int kConnectionFailure = 1;

class HeadlessMatch : public net::MatchCopy {
 public:
  // Moves and the end of the match go to out, failures and the peer's bad numbers to err.
  HeadlessMatch(const MatchOptions& options, std::ostream& out, std::ostream& err);

  // Plays the match in the Qt event loop of the running QCoreApplication; the exit status.
  int Run();

  rules::GameState& Game() override { return game_; }
  void NewGame(int n) override;
  char SideToMove() const override { return side_; }
  void SetSide(char side) override { side_ = side; }
  void PeerMovePlaced(char side, int x, int y) override { PrintMove(side, x, y); }
  std::optional<Cell> ComputerMove() override;
  void ReportBadNumber(std::string_view field) override;

 private:
  bool Serve();
  bool Connect();
  void Welcome(MatchConnection* connection);
  void Watch(MatchConnection* connection);
  void Collect(MatchConnection* connection);
  void HandleInbox();
  void Handle(const MatchConnection* from, QPointer<MatchConnection> connection,
              const std::string& text);
  void Begin(const MatchConnection* id, QPointer<MatchConnection> owner);
  void Gone(const MatchConnection* connection);
  void ConnectionFailed(MatchConnection* connection, const QString& reason);
  void End(net::MatchEnd end);
  void Fail(const std::string& reason);
  void Quit(int status);
  void PrintMove(char side, int x, int y);

  const MatchOptions options_;
  std::ostream& out_;
  std::ostream& err_;

  rules::GameState game_;
  char side_ = rules::kBlack;
  engine::ParallelSearcher searcher_;

  ServerSocket server_{nullptr};
  ClientSocket client_{nullptr};
  // Messages taken from their connections, which may close before their turn comes.
  struct Received {
    const MatchConnection* from;
    QPointer<MatchConnection> connection;
    std::string text;
  };
  std::deque<Received> inbox_;
  bool inboxQueued_ = false;

  // The game has begun once a text reached the computer player; from then on it belongs to
  // the connection that began it.
  bool begun_ = false;
  // The connection as it was, to know its messages and its going by; owner_ while it stands.
  const MatchConnection* ownerId_ = nullptr;
  QPointer<MatchConnection> owner_;
  bool ended_ = false;
  bool quitting_ = false;
  int status_ = 0;
  // Declared last, so that it goes first: no handler runs while the sockets go.
  QObject context_;
};

}  // namespace tools
