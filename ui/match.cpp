// Two copies of the game playing each other: each applies the move the other reports, lets its
// computer player answer and reports the answer back.
#include "net/messages.h"
#include "net/move_steps.h"
#include "ui/Unit1.h"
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

// Queued, so that no turn runs inside a socket's own signal: the events it handles may close
// that socket, and deleting it there would pull it from under itself. Failures reach the
// window through the socket components, one box each.
void TForm1::WatchConnection(MatchConnection* connection) {
  connect(connection, &MatchConnection::MessagesWaiting, this, &TForm1::HandleMatchMessages,
          Qt::QueuedConnection);
}

// Hands every waiting message to its handler, in order, one at a time: a message that
// arrives while the board is changing waits until the change is over.
void TForm1::HandleMatchMessages() {
  std::vector<QPointer<MatchConnection>> connections;
  for (MatchConnection* c : ServerSocket1->Connections()) {
    connections.emplace_back(c);
  }
  for (const QPointer<MatchConnection>& connection : connections) {
    while (connection && !busy_ && !closing_) {
      const std::optional<std::string> message = connection->NextMessage();
      if (!message) {
        break;
      }
      ServerSocket1ClientRead(connection, *message);
    }
  }
  const QPointer<MatchConnection> client = ClientSocket1->Connection();
  while (client && !busy_ && !closing_) {
    const std::optional<std::string> message = client->NextMessage();
    if (!message) {
      break;
    }
    ClientSocket1Read(client, *message);
  }
}

// The window as the road of a match sees it: its board and selector, its computer turn and
// its redraws, and its error box for a bad number.
class TForm1::MatchCopy final : public net::MatchCopy {
 public:
  explicit MatchCopy(TForm1& form) : form_(form) {}

  rules::GameState& Game() override { return form_.game_; }
  // The size field keeps the size, as a new board reads it from there.
  void NewGame(int n) override {
    form_.SpinEdit1->setValue(n);
    form_.NewGame();
  }
  char SideToMove() const override { return form_.SideToMove(); }
  void SetSide(char side) override {
    form_.ComboBox1->setCurrentText(
        Text(side == rules::kWhite ? texts::kWhiteSide : texts::kBlackSide));
  }
  void PeerMovePlaced(char, int, int) override {
    form_.DrawBoard();
    form_.TellBoard();
  }
  std::optional<Cell> ComputerMove() override {
    int moveX = -1;
    int moveY = -1;
    form_.ComputerMove(moveX, moveY);
    form_.DrawBoard();
    if (moveX == -1) {
      return std::nullopt;
    }
    return Cell{moveX, moveY};
  }
  void ReportBadNumber(std::string_view field) override {
    form_.ShowMessage(
        Text(texts::kNotANumber)
            .arg(QString::fromLatin1(field.data(), static_cast<qsizetype>(field.size()))));
  }

 private:
  TForm1& form_;
};

namespace {

// The answer goes back on the connection the message came on, while it stands.
net::Reply ReplyOn(QPointer<MatchConnection> connection) {
  return [connection](const std::string& bytes) {
    if (connection) {
      connection->Send(bytes);
    }
  };
}

}  // namespace

// The window waits however the match stands afterwards: a copy left without a move sends
// nothing, and the other copy waits for it.
void TForm1::ServerSocket1ClientRead(QPointer<MatchConnection> connection,
                                     const std::string& text) {
  BusySpan span(*this);
  MatchCopy copy(*this);
  net::ServerRead(copy, text, ReplyOn(connection));
}

void TForm1::ClientSocket1Read(QPointer<MatchConnection> connection, const std::string& text) {
  BusySpan span(*this);
  MatchCopy copy(*this);
  net::ClientRead(copy, text, ReplyOn(connection));
}
