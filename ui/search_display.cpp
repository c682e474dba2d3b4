#include "ui/search_display.h"

#include "rules/board.h"
#include "ui/Unit1.h"
#include "ui/board_view.h"
#include "ui/texts.h"
#include "ui/widgets/event_pump.h"
#include "ui/widgets/number_format.h"

void SearchDisplay::FollowControls() {
  depthSetting_ = form_.SpinEdit2->CurrentValue();
  QObject::connect(form_.SpinEdit2, &SpinEdit::CurrentValueChanged, &following_,
                   [this](int depth) { depthSetting_ = depth; });
  const std::pair<QCheckBox*, bool*> displays[] = {
      {form_.CheckBox1, &trace_}, {form_.CheckBox3, &cellScores_}, {form_.CheckBox2, &moveScores_}};
  for (const auto& [box, display] : displays) {
    FollowDisplay(*display, box->isChecked());
    QObject::connect(box, &QCheckBox::toggled, &following_,
                     [this, flag = display](bool on) { FollowDisplay(*flag, on); });
  }
}

void SearchDisplay::FollowDisplay(bool& display, bool on) {
  display = on;
  anyDisplay_ = trace_ || cellScores_ || moveScores_;
}

void SearchDisplay::SearchStarting() {
  countShown_ = form_.Searcher().PositionsSearched();
  // A label with a name of its own sends assistive technology nothing as its text changes:
  // the count is told once the search has ended, not from inside it.
  form_.Label7->setAccessibleName(form_.Label7->text());
  sinceEvents_.start();
  callsUntilClockCheck_ = kCallsPerClockCheck;
}

void SearchDisplay::SearchEnded() {
  ShowCount();
  form_.Label7->setAccessibleName(QString());
}

void SearchDisplay::KeepWindowAlive() {
  callsUntilClockCheck_ = kCallsPerClockCheck;
  if (sinceEvents_.elapsed() >= kEventInterval.count()) {
    HandleEvents();
  }
}

// Label7 is written only when the window is about to show it, not for every leaf.
void SearchDisplay::HandleEvents() {
  ShowCount();
  HandlePendingEvents();
  sinceEvents_.start();
}

void SearchDisplay::Redraw() {
  ShowCount();
  form_.DrawBoard();
  sinceEvents_.start();
}

void SearchDisplay::ShowCount() {
  const std::int64_t count = form_.Searcher().PositionsSearched();
  if (count == countShown_) {
    return;
  }
  form_.SetLabelCaption(form_.Label7,
                        QString::fromUtf8(texts::kPositionsLabel) + QString::number(count));
  countShown_ = count;
}

// The count first, so that whoever the caption's change calls finds both as they stand.
void SearchDisplay::ShowProgress(int count, int total) {
  ShowCount();
  const double percent = count * 100.0 / total;
  form_.setWindowTitle(QString::fromUtf8(texts::kThinkingPrefix) + FormatFixed(percent, 0) +
                       QString::fromUtf8(texts::kThinkingSuffix));
}

void SearchDisplay::ReportProgress(int count, int total) {
  ShowProgress(count, total);
  HandleEvents();
}

void SearchDisplay::Pause() {
  form_.Pause();
  sinceEvents_.start();
}

void SearchDisplay::ShowCellScores(int value) {
  Redraw();
  const rules::GameState& game = form_.Game();
  const engine::CellScores& terms = form_.Searcher().LastCellScores();
  QImage& canvas = form_.Image1->Canvas();
  for (int x = 0; x < game.boardSize; ++x) {
    for (int y = 0; y < game.boardSize; ++y) {
      const int term = terms[rules::CellIndex(x, y)];
      if (term != 0) {
        PaintCellText(canvas, game.boardSize, x, y, QString::number(term));
      }
    }
  }
  PaintTextAt(canvas, QPoint(0, 0),
              QString::fromUtf8(texts::kScorePrefix) + QString::number(value));
  form_.Image1->update();
  Pause();
}

void SearchDisplay::ShowMoveScores(char side, const engine::MoveScores& moveScores,
                                   bool cutOffSearch) {
  Redraw();
  const rules::GameState& game = form_.Game();
  QImage& canvas = form_.Image1->Canvas();
  for (int x = 0; x < game.boardSize; ++x) {
    for (int y = 0; y < game.boardSize; ++y) {
      const int value = moveScores[rules::CellIndex(x, y)];
      if (value != engine::kUnscored) {
        PaintCellText(canvas, game.boardSize, x, y, QString::number(value));
      } else if (cutOffSearch && rules::CanPlace(game, side, x, y)) {
        // A legal move that a cut-off left unsearched.
        PaintCellText(canvas, game.boardSize, x, y, QString::fromUtf8(texts::kCutOff));
      }
    }
  }
  form_.Image1->update();
  Pause();
}
