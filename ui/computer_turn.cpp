#include <QThread>

#include "engine/search_start.h"
#include "ui/Unit1.h"
#include "ui/game_copy.h"
#include "ui/texts.h"
#include "ui/widgets/event_pump.h"
#include "ui/widgets/number_format.h"

// The turn's road (search, place, hand over) is the one a match follows too; the window adds
// its displays, its blinking move and its captions.
void TForm1::ComputerMove(int& moveX, int& moveY) {
  moveX = -1;
  moveY = -1;
  BusySpan span(*this);
  GameCopy copy(*this, GameCopy::Road::kWindow);
  if (const std::optional<net::MatchCopy::Cell> played = net::ComputerTurn(copy)) {
    moveX = played->x;
    moveY = played->y;
  }
}

std::optional<net::MatchCopy::Cell> TForm1::FindMove(char side) {
  searcher_.SetPositionsSearched(0);
  // A monotonic clock: the wall clock may jump while the computer thinks.
  const auto start = std::chrono::steady_clock::now();
  display_.SearchStarting();
  const engine::SearchKind kind =
      CheckBox4->isChecked() ? engine::SearchKind::kCutOff : engine::SearchKind::kMinimax;
  const engine::SearchResult chosen =
      engine::RunSearch(searcher_, kind, SpinEdit2->CurrentValue(), side);
  if (closing_) {
    return std::nullopt;
  }
  display_.SearchEnded();
  thinkingTime_ = std::chrono::steady_clock::now() - start;
  SetLabelCaption(
      Label6, QString::fromUtf8(texts::kThinkingTimeLabel) + FormatFixed(thinkingTime_.count(), 2));
  if (chosen.x == engine::kNoMove) {
    return std::nullopt;
  }
  SetLabelCaption(Label5,
                  QString::fromUtf8(texts::kEvaluationPrefix) + QString::number(chosen.value));
  return net::MatchCopy::Cell{chosen.x, chosen.y};
}

// Shows the position without the move, with it, without it and with it again, and leaves the
// move played once.
void TForm1::BlinkMove(const rules::Board& before) {
  const rules::Board after = game_.board;
  for (int blink = 0; blink < 2 && !closing_; ++blink) {
    game_.board = before;
    DrawBoard();
    QThread::msleep(blinkStep_.count());
    game_.board = after;
    HandlePendingEvents();
    DrawBoard();
    QThread::msleep(blinkStep_.count());
  }
  game_.board = after;
}

// A full board gets its result; a move that fills it too; otherwise the caption names the side
// to move.
void TForm1::EndTurn(net::MatchCopy::TurnEnd how) {
  const char result = rules::GameResult(game_);
  if (how == net::MatchCopy::TurnEnd::kBoardWasFull) {
    AnnounceResult(result);
    return;
  }
  if (closing_) {
    return;
  }
  if (how == net::MatchCopy::TurnEnd::kMovePlayed) {
    AnnounceResult(result);
  }
  if (result == rules::kGameGoesOn) {
    setWindowTitle(ComboBox1->currentText() + QString::fromUtf8(texts::kToMoveSuffix));
  }
}

void TForm1::BitBtn2Click() {
  if (busy_) {
    return;
  }
  int moveX = -1;
  int moveY = -1;
  ComputerMove(moveX, moveY);
}

void TForm1::BitBtn3Click() {
  if (busy_) {
    return;
  }
  BusySpan span(*this);
  ToggleSide();
  int moveX = -1;
  int moveY = -1;
  ComputerMove(moveX, moveY);
}

void TForm1::Pause() {
  SpeedButton1->show();
  continueFlag_ = false;
  while (!continueFlag_ && !closing_) {
    // Waits for the next event instead of spinning; only an event can end the pause.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  SpeedButton1->hide();
}
