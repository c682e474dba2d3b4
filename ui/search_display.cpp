#include "ui/search_display.h"

#include "rules/board.h"
#include "ui/Unit1.h"
#include "ui/board_view.h"
#include "ui/texts.h"
#include "ui/widgets/event_pump.h"
#include "ui/widgets/number_format.h"

int SearchDisplay::DepthSetting() { return form_.SpinEdit2->value(); }

void SearchDisplay::ReportProgress(int count, int total) {
  const double percent = count * 100.0 / total;
  form_.setWindowTitle(QString::fromUtf8(texts::kThinkingPrefix) + FormatFixed(percent, 0) +
                       QString::fromUtf8(texts::kThinkingSuffix));
  HandlePendingEvents();
}

void SearchDisplay::TrialPlaced() {
  if (form_.CheckBox1->isChecked()) {
    form_.DrawBoard();
  }
}

void SearchDisplay::LeafScored(int value, std::int64_t count) {
  form_.SetLabelCaption(form_.Label7,
                        QString::fromUtf8(texts::kPositionsLabel) + QString::number(count));
  if (form_.CheckBox3->isChecked()) {
    ShowCellScores(value);
  }
}

void SearchDisplay::TrialUndone() {
  if (form_.CheckBox1->isChecked()) {
    form_.DrawBoard();
  }
}

void SearchDisplay::NodeDone(char side, const engine::MoveScores& moveScores, bool cutOffSearch) {
  if (form_.CheckBox2->isChecked()) {
    ShowMoveScores(side, moveScores, cutOffSearch);
  }
}

void SearchDisplay::ShowCellScores(int value) {
  form_.DrawBoard();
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
  form_.Pause();
}

void SearchDisplay::ShowMoveScores(char side, const engine::MoveScores& moveScores,
                                   bool cutOffSearch) {
  form_.DrawBoard();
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
  form_.Pause();
}
