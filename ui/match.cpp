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
    QTimer::singleShot(0, &form_, [form = &form_] { form->HandleMatchMessages(); });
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

void TForm1::ServerSocket1ClientRead(QPointer<MatchConnection> connection,
                                     const std::string& text) {
  if (net::IsMoveMessage(text)) {
    HandleMoveMessage(connection, text);
  }
}

void TForm1::ClientSocket1Read(QPointer<MatchConnection> connection, const std::string& text) {
  if (net::IsInitMessage(text)) {
    HandleInitMessage(connection, text);
  } else if (net::IsMoveMessage(text)) {
    HandleMoveMessage(connection, text);
  }
}

void TForm1::ReportBadNumber(std::string_view field) {
  ShowMessage(Text(texts::kNotANumber)
                  .arg(QString::fromLatin1(field.data(), static_cast<qsizetype>(field.size()))));
}

// The server tells the client its board size and its side; the client takes the other side
// and makes the first move.
void TForm1::HandleInitMessage(QPointer<MatchConnection> connection, const std::string& text) {
  BusySpan span(*this);
  const std::string_view sizeField = net::MessageField(text, net::kInitSizeField);
  const std::optional<int> size = net::FieldToInteger(sizeField);
  if (!size) {
    ReportBadNumber(sizeField);
    return;
  }
  SpinEdit1->setValue(*size);
  NewGame();
  if (net::InitSideIsBlack(text)) {
    ComboBox1->setCurrentText(Text(texts::kWhiteSide));
  }
  if (net::InitSideIsWhite(text)) {
    ComboBox1->setCurrentText(Text(texts::kBlackSide));
  }
  const char reply = SideToMove();
  int moveX = -1;
  int moveY = -1;
  ComputerMove(moveX, moveY);
  DrawBoard();
  if (moveX != -1 && connection) {
    connection->Send(net::FormatMoveMessage(reply, moveX, moveY));
  }
}

// The peer's move goes on the board as it is, legal or not; this copy's computer answers it
// on the connection it came on.
void TForm1::HandleMoveMessage(QPointer<MatchConnection> connection, const std::string& text) {
  BusySpan span(*this);
  const net::MoveDecision move = net::DecideMove(text, game_.boardSize);
  if (move.namedSide) {
    ComboBox1->setCurrentText(
        Text(*move.namedSide == rules::kWhite ? texts::kWhiteSide : texts::kBlackSide));
  }
  if (move.outcome == net::MoveDecision::Outcome::kBadNumber) {
    ReportBadNumber(move.badField);
    return;
  }
  if (move.outcome == net::MoveDecision::Outcome::kDrop) {
    return;
  }
  rules::PlaceDisc(game_, move.side, move.x, move.y);
  DrawBoard();
  ToggleSide();
  const char reply = SideToMove();
  int moveX = -1;
  int moveY = -1;
  ComputerMove(moveX, moveY);
  DrawBoard();
  if (moveX != -1 && connection && connection->Connected()) {
    connection->Send(net::FormatMoveMessage(reply, moveX, moveY));
  }
}
