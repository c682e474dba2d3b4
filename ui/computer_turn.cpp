#include <QThread>

#include "engine/search_start.h"
#include "ui/Unit1.h"
#include "ui/texts.h"
#include "ui/widgets/event_pump.h"
#include "ui/widgets/number_format.h"

void TForm1::ComputerMove(int& moveX, int& moveY) {
  moveX = -1;
  moveY = -1;
  BusySpan span(*this);
  const char side = SideToMove();
  char result = rules::GameResult(game_);
  if (result != rules::kGameGoesOn) {
    AnnounceResult(result);
    return;
  }
  searcher_.SetPositionsSearched(0);
  // A monotonic clock: the wall clock may jump while the computer thinks.
  const auto start = std::chrono::steady_clock::now();
  display_.SearchStarting();
  const engine::SearchKind kind =
      CheckBox4->isChecked() ? engine::SearchKind::kCutOff : engine::SearchKind::kMinimax;
  const engine::SearchResult chosen =
      engine::RunSearch(searcher_, kind, SpinEdit2->CurrentValue(), side);
  if (closing_) {
    return;
  }
  display_.SearchEnded();
  thinkingTime_ = std::chrono::steady_clock::now() - start;
  SetLabelCaption(
      Label6, QString::fromUtf8(texts::kThinkingTimeLabel) + FormatFixed(thinkingTime_.count(), 2));
  if (chosen.x != engine::kNoMove) {
    SetLabelCaption(Label5,
                    QString::fromUtf8(texts::kEvaluationPrefix) + QString::number(chosen.value));
    BlinkAndPlay(side, chosen.x, chosen.y, moveX, moveY);
    TellBoard();
    result = rules::GameResult(game_);
    AnnounceResult(result);
  }
  ToggleSide();
  if (result == rules::kGameGoesOn) {
    setWindowTitle(ComboBox1->currentText() + QString::fromUtf8(texts::kToMoveSuffix));
  }
}

// Shows the position without the move, with it, without it and with it again, and leaves the
// move played once.
void TForm1::BlinkAndPlay(char side, int x, int y, int& moveX, int& moveY) {
  const rules::Board saved = game_.board;
  for (int blink = 0; blink < 2 && !closing_; ++blink) {
    game_.board = saved;
    DrawBoard();
    QThread::msleep(blinkStep_.count());
    rules::PlaceDisc(game_, side, x, y);
    moveX = x;
    moveY = y;
    HandlePendingEvents();
    DrawBoard();
    QThread::msleep(blinkStep_.count());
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
