#include <QThread>
#include <atomic>

#include "engine/parallel_search.h"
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

namespace {

// The window's view into a search on the search threads: at each top-level cell the progress
// and the count that the one-thread search shows there, and the window's events every
// kWatchInterval, wherever the search is then.
// Once a display is on, from the start or ticked meanwhile, or the depth field names another
// depth, the window takes the search over, from the next top-level cell, on its own thread
// with its hooks.
class ThreadedTurn final : public engine::SearchWatcher {
 public:
  ThreadedTurn(SearchDisplay& display, engine::BasicSearcher<SearchDisplay>& searcher,
               engine::ParallelSearcher& parallel, int depth, const bool& closing)
      : display_(display),
        searcher_(searcher),
        parallel_(parallel),
        depth_(depth),
        closing_(closing) {}

  bool TopCellScanned(int count, int total, std::int64_t leaves) override {
    if (display_.ShowsNow() || display_.WatchedDepth() != depth_) {
      return false;
    }
    searcher_.SetPositionsSearched(leaves);
    display_.ShowProgress(count, total);
    StopIfClosing();
    return true;
  }

  engine::QuietOutcome TakeOver(const engine::QuietSearch& search, const engine::TopNodeState& top,
                                std::atomic<bool>& stop) override {
    return searcher_.TakeOver(search, top, stop);
  }

  void Waiting() override {
    HandlePendingEvents();
    StopIfClosing();
  }

 private:
  void StopIfClosing() {
    if (closing_) {
      parallel_.RequestStop();
    }
  }

  SearchDisplay& display_;
  engine::BasicSearcher<SearchDisplay>& searcher_;
  engine::ParallelSearcher& parallel_;
  const int depth_;
  const bool& closing_;
};

}  // namespace

void TForm1::SetSearchThreads(int threads) {
  parallel_ = std::make_unique<engine::ParallelSearcher>(threads);
}

// The search: while the displays are off, by the kernels on the search threads, however many,
// with this thread watching; with a display on, by the hooks on this thread, which take the
// search over at its first top-level cell.
std::optional<net::MatchCopy::Cell> TForm1::GameCopy::FindMove(char side) {
  form_.searcher_.SetPositionsSearched(0);
  // A monotonic clock: the wall clock may jump while the computer thinks.
  const auto start = std::chrono::steady_clock::now();
  form_.display_.SearchStarting();
  const engine::SearchKind kind =
      form_.CheckBox4->isChecked() ? engine::SearchKind::kCutOff : engine::SearchKind::kMinimax;
  const int depth = form_.SpinEdit2->CurrentValue();
  ThreadedTurn turn(form_.display_, form_.searcher_, *form_.parallel_, depth, form_.closing_);
  const engine::QuietOutcome outcome =
      engine::RunSearch(*form_.parallel_, form_.game_, kind, depth, side, &turn);
  form_.searcher_.SetPositionsSearched(outcome.leaves);
  if (form_.closing_) {
    return std::nullopt;
  }
  form_.display_.SearchEnded();
  form_.thinkingTime_ = std::chrono::steady_clock::now() - start;
  SetLabelCaption(form_.Label6, QString::fromUtf8(texts::kThinkingTimeLabel) +
                                    FormatFixed(form_.thinkingTime_.count(), 2));
  const engine::SearchResult& chosen = outcome.result;
  if (chosen.x == engine::kNoMove) {
    return std::nullopt;
  }
  SetLabelCaption(form_.Label5,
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
