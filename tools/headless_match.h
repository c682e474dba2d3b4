// reversi-match's copy of the game: a board, a side to move and a computer player that shows
// nothing while it searches, playing one match over the match's sockets as server or client.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <ostream>
#include <string>

#include "engine/search_start.h"
#include "net/move_steps.h"
#include "rules/board.h"
#include "sockets/match_inbox.h"
#include "sockets/match_sockets.h"
#include "tools/match_options.h"
#include "tools/match_status.h"

namespace tools {

class HeadlessMatch : public net::MatchCopy {
 public:
  // Moves and the end of the match go to out; the port listened on, failures and the peer's
  // bad numbers to err.
  HeadlessMatch(const MatchOptions& options, std::ostream& out, std::ostream& err);

  // Plays the match in the Qt event loop of the running QCoreApplication; the exit status.
  int Run();

  rules::GameState& Game() override { return game_; }
  void NewGame(int n) override;
  char SideToMove() const override { return side_; }
  void SetSide(char side) override { side_ = side; }
  void PeerMovePlaced(char side, int x, int y) override { PrintMove(side, x, y); }
  std::optional<Cell> FindMove(char side) override;
  void OwnMovePlaced(char side, Cell cell, const rules::Board&) override {
    PrintMove(side, cell.x, cell.y);
  }
  void ReportBadNumber(std::string_view field) override;

 private:
  bool Serve();
  bool Connect();
  void Welcome(MatchConnection* connection);
  void Watch(MatchConnection* connection);
  void Handle(QPointer<MatchConnection> connection, const std::string& text);
  void Begin(MatchConnection* owner);
  void Gone(const MatchConnection* connection);
  void ConnectionFailed(MatchConnection* connection, const QString& reason);
  void AwaitPeer();
  void PeerSilent();
  void End(net::MatchEnd end);
  void Fail(int status, const std::string& reason);
  void Quit(int status);
  void PrintMove(char side, int x, int y);

  const MatchOptions options_;
  std::ostream& out_;
  std::ostream& err_;

  rules::GameState game_;
  char side_ = rules::kBlack;
  // Started once the match's port is bound and the right to bind it given up, so that none of
  // its threads ever holds that right.
  std::optional<engine::ParallelSearcher> searcher_;

  ServerSocket server_{nullptr};
  ClientSocket client_{nullptr};
  // Never busy: a turn here lets no event run. Texts that come after the end are taken all the
  // same, so that their connection may go.
  MatchInbox inbox_{
      [this](QPointer<MatchConnection> from, const std::string& text) { Handle(from, text); },
      [] { return false; }, nullptr};
  // Runs while this copy waits for the peer's INIT or move, when --timeout gives a limit.
  QTimer silence_;

  // The game has begun once a text reached the computer player; from then on it belongs to
  // the connection that began it.
  bool begun_ = false;
  // The connection as it was, to know its messages and its going by; owner_ while it stands.
  const MatchConnection* ownerId_ = nullptr;
  QPointer<MatchConnection> owner_;
  bool ended_ = false;
  bool quitting_ = false;
  int status_ = kMatchOver;
  // Declared last, so that it goes first: no handler runs while the sockets go.
  QObject context_;
};

}  // namespace tools
