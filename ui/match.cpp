// Two copies of the game playing each other: each applies the move the other reports, lets its
// computer player answer and reports the answer back.
#include "net/messages.h"
#include "sockets/match_inbox.h"
#include "ui/Unit1.h"
#include "ui/game_copy.h"
#include "ui/texts.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TForm1::BusySpan::~BusySpan() {
  form_.busy_ = before_;
  if (!before_) {
    // Not from inside the span's own handler, which may still be unwinding.
    QTimer::singleShot(0, &form_, [form = &form_] {
      form->RedrawIfOwed();
      form->HandleMatchMessages();
    });
  }
}

void TForm1::BitBtn4Click() {
  if (busy_) {
    return;
  }
  BusySpan span(*this);
  ServerSocket1->Close();
  QString error;
  if (!ServerSocket1->Open(matchPort_, error)) {
    ShowMessage(error);
    return;
  }
  NewGame();
  ComboBox1->setCurrentText(Text(texts::kWhiteSide));
  setWindowTitle(Text(texts::kServerReady));
}

void TForm1::BitBtn5Click() {
  if (busy_) {
    return;
  }
  QString error;
  if (!ClientSocket1->Open(Edit1->text(), matchPort_, error)) {
    ShowMessage(error);
  }
}

void TForm1::ServerSocket1ClientConnect(MatchConnection* connection) {
  WatchConnection(connection);
  setWindowTitle(Text(texts::kClientConnected));
  connection->Send(net::FormatInitMessage(game_.boardSize, ComboBox1->currentText().toStdString()));
}

void TForm1::ClientSocket1Connect(MatchConnection* connection) {
  WatchConnection(connection);
  setWindowTitle(Text(texts::kConnectedToServer));
}

// The inbox hands the connection's texts out in turn, from the event loop; failures reach the
// window through the socket components, one box each.
void TForm1::WatchConnection(MatchConnection* connection) {
  inbox_->Watch(connection);
  connect(connection, &MatchConnection::Ended, this, [this, connection] {
    if (connection == playing_) {
      peerLeft_ = true;
      QTimer::singleShot(0, this, [this] { ShowPeerLeft(); });
    }
  });
}

// A text that arrives while the board is changing waits until the change is over.
void TForm1::HandleMatchMessages() {
  inbox_->Serve();
  ShowPeerLeft();
}

void TForm1::TakeMatchText(QPointer<MatchConnection> from, const std::string& text) {
  if (from->AcceptedByServer()) {
    ServerSocket1ClientRead(from, text);
  } else {
    ClientSocket1Read(from, text);
  }
}

// Once the turn in hand is over: the board stays as it is, and a result in the caption too.
void TForm1::ShowPeerLeft() {
  if (!peerLeft_ || busy_ || closing_) {
    return;
  }
  peerLeft_ = false;
  playing_ = nullptr;
  if (rules::GameResult(game_) == rules::kGameGoesOn) {
    setWindowTitle(Text(texts::kPeerLeft));
  }
}

void TForm1::ServerSocket1ClientRead(QPointer<MatchConnection> connection,
                                     const std::string& text) {
  PlayMatchText(connection, text);
}

void TForm1::ClientSocket1Read(QPointer<MatchConnection> connection, const std::string& text) {
  PlayMatchText(connection, text);
}

// The game plays the moves of the connection whose text it played last; that connection may
// have gone while its text was played.
void TForm1::PlayMatchText(QPointer<MatchConnection> connection, const std::string& text) {
  BusySpan span(*this);
  GameCopy copy(*this, GameCopy::Road::kMatch);
  if (TakeText(copy, *connection, text).played) {
    playing_ = connection;
    peerLeft_ = !connection || connection->HasEnded();
  }
}
