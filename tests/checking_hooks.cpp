#include "checking_hooks.h"

#include <gtest/gtest.h>

#include "engine/evaluate.h"
#include "rules/board_text.h"

namespace engine_test {

namespace {

const char* const kHookNames[kHookKinds] = {"DepthSetting", "ReportProgress", "TrialPlaced",
                                            "LeafScored",   "TrialUndone",    "NodeDone"};

// The rules of a node, restated here so that the hooks can work out what the search should
// have found.
bool Improves(char side, int value, int best) {
  return side == rules::kBlack ? value > best : value < best;
}

bool CutsOff(char side, int value, int cutBound) {
  return side == rules::kBlack ? value < cutBound : value > cutBound;
}

}  // namespace

CheckingHooks::Frame::Frame(const rules::GameState& position, int depth, char side,
                            std::optional<engine::CutOffBounds> bounds)
    : position(position),
      trial(position),
      depth(depth),
      side(side),
      bounds(bounds),
      best(side == rules::kBlack ? engine::kBlackInitialBest : engine::kWhiteInitialBest) {
  moveScores.fill(engine::kUnscored);
}

CheckingHooks::CheckingHooks(const rules::GameState& game, int depth, char side,
                             std::optional<engine::CutOffBounds> bounds)
    : game_(game),
      cutOffSearch_(bounds.has_value()),
      answerDepth_([depth](std::int64_t) { return depth; }) {
  frames_.emplace_back(game, depth, side, bounds);
}

void CheckingHooks::Follow(engine::Searcher& searcher) {
  searcher_ = &searcher;
  leaves_ = searcher.PositionsSearched();
}

void CheckingHooks::AnswerDepthWith(std::function<int(std::int64_t)> answer) {
  answerDepth_ = std::move(answer);
}

void CheckingHooks::StopInside(Hook hook, int occurrence) { stopInside_ = {hook, occurrence}; }

void CheckingHooks::Enter(Hook hook) {
  ++calls_[static_cast<int>(hook)];
  if (stopped_) {
    Fail(std::string(kHookNames[static_cast<int>(hook)]) + " called after the stop");
  }
}

void CheckingHooks::Leave(Hook hook) {
  if (stopInside_ && stopInside_->first == hook && stopInside_->second == Calls(hook)) {
    searcher_->RequestStop();
    stopped_ = true;
  }
}

void CheckingHooks::Check(bool ok, const char* what) {
  if (!ok) {
    Fail(what);
  }
}

// Only the first failure is told: later ones follow from it.
void CheckingHooks::Fail(std::string_view what) {
  if (!failed_) {
    failed_ = true;
    ADD_FAILURE() << what << " (node at depth " << frames_.back().depth << ", cell "
                  << frames_.back().scanned - 1 << " in scan order)";
  }
}

void CheckingHooks::CheckBoard(const rules::GameState& expected, const char* hook) {
  if (game_.board != expected.board) {
    Fail(std::string("board at ") + hook + " holds " + rules::FormatBoardRows(game_) +
         ", expected " + rules::FormatBoardRows(expected));
  }
}

CheckingHooks::Frame& CheckingHooks::Top() {
  if (frames_.size() == 1 && root_) {
    Fail("hook called after the top-level node was done");
  }
  return frames_.back();
}

int CheckingHooks::CurrentX(const Frame& frame) const {
  return (frame.scanned - 1) / frame.position.boardSize;
}

int CheckingHooks::CurrentY(const Frame& frame) const {
  return (frame.scanned - 1) % frame.position.boardSize;
}

int CheckingHooks::DepthSetting() {
  Enter(Hook::kDepthSetting);
  Frame& frame = Top();
  const int n = frame.position.boardSize;
  Check(frame.phase == Phase::kCell && frame.scanned < n * n, "DepthSetting out of turn");
  CheckBoard(frame.position, "DepthSetting");
  ++frame.scanned;
  frame.legal = rules::CanPlace(frame.position, frame.side, CurrentX(frame), CurrentY(frame));
  const int answer = answerDepth_(depthCalls_++);
  if (answer == frame.depth) {
    frame.phase = Phase::kReport;
  } else {
    frame.phase = frame.legal ? Phase::kTrial : Phase::kCell;
  }
  Leave(Hook::kDepthSetting);
  return answer;
}

void CheckingHooks::ReportProgress(int count, int total) {
  Enter(Hook::kReportProgress);
  Frame& frame = Top();
  const int n = frame.position.boardSize;
  Check(frame.phase == Phase::kReport, "ReportProgress without DepthSetting answering the depth");
  if (count != ++frame.reported || total != n * n) {
    Fail("ReportProgress(" + std::to_string(count) + ", " + std::to_string(total) + ")");
  }
  CheckBoard(frame.position, "ReportProgress");
  frame.phase = frame.legal ? Phase::kTrial : Phase::kCell;
  Leave(Hook::kReportProgress);
}

void CheckingHooks::TrialPlaced() {
  Enter(Hook::kTrialPlaced);
  Frame& frame = Top();
  Check(frame.phase == Phase::kTrial, "TrialPlaced out of turn");
  frame.trial = frame.position;
  rules::PlaceDisc(frame.trial, frame.side, CurrentX(frame), CurrentY(frame));
  CheckBoard(frame.trial, "TrialPlaced");
  // A move that fills the board is a leaf even with depth left.
  if (frame.depth > 0 && rules::GameResult(frame.trial) == rules::kGameGoesOn) {
    frame.phase = Phase::kChild;
    std::optional<engine::CutOffBounds> childBounds;
    if (frame.bounds) {
      childBounds = engine::CutOffBounds{frame.bounds->passBound, frame.best};
    }
    const Frame child(frame.trial, frame.depth - 1, rules::Opponent(frame.side), childBounds);
    frames_.push_back(child);
  } else {
    frame.phase = Phase::kLeaf;
  }
  Leave(Hook::kTrialPlaced);
}

void CheckingHooks::LeafScored(int value, std::int64_t count) {
  Enter(Hook::kLeafScored);
  Frame& frame = Top();
  Check(frame.phase == Phase::kLeaf, "LeafScored out of turn");
  CheckBoard(frame.trial, "LeafScored");
  engine::CellScores terms{};
  const int score = engine::Evaluate(frame.trial, terms);
  if (value != score) {
    Fail("LeafScored value " + std::to_string(value) + ", expected " + std::to_string(score));
  }
  for (int x = 0; x < frame.trial.boardSize; ++x) {
    for (int y = 0; y < frame.trial.boardSize; ++y) {
      const int i = rules::CellIndex(x, y);
      Check(searcher_->LastCellScores()[i] == terms[i], "cell scores differ from the leaf's");
    }
  }
  ++leaves_;
  if (count != leaves_ || count != searcher_->PositionsSearched()) {
    Fail("LeafScored count " + std::to_string(count) + ", expected " + std::to_string(leaves_));
  }
  Scored(frame, value, true);
  Leave(Hook::kLeafScored);
}

void CheckingHooks::TrialUndone() {
  Enter(Hook::kTrialUndone);
  Frame& frame = Top();
  Check(frame.phase == Phase::kUndo, "TrialUndone out of turn");
  CheckBoard(frame.position, "TrialUndone");
  const bool cut = frame.bounds && CutsOff(frame.side, frame.trialValue, frame.bounds->cutBound);
  frame.phase = cut ? Phase::kCutOff : Phase::kCell;
  Leave(Hook::kTrialUndone);
}

void CheckingHooks::NodeDone(char side, const engine::MoveScores& moveScores, bool cutOffSearch) {
  Enter(Hook::kNodeDone);
  Frame& frame = Top();
  const int n = frame.position.boardSize;
  Check(frame.phase == Phase::kCutOff || (frame.phase == Phase::kCell && frame.scanned == n * n),
        "NodeDone before the scan ended or was cut off");
  Check(side == frame.side && cutOffSearch == cutOffSearch_, "NodeDone arguments");
  CheckBoard(frame.position, "NodeDone");
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      const int i = rules::CellIndex(x, y);
      if (moveScores[i] != frame.moveScores[i]) {
        Fail("NodeDone move score at (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
             std::to_string(moveScores[i]) + ", expected " + std::to_string(frame.moveScores[i]));
      }
    }
  }
  const Frame done = frame;
  if (frames_.size() == 1) {
    root_ = NodeResult{done.best, done.bestX, done.bestY, done.moveScores};
  } else {
    frames_.pop_back();
    Frame& parent = frames_.back();
    Check(parent.phase == Phase::kChild, "a child node ended out of turn");
    Scored(parent, done.best, done.bestX != engine::kNoMove);
  }
  Leave(Hook::kNodeDone);
}

// A trial competes for the best move when it was a leaf or its child chose a move.
void CheckingHooks::Scored(Frame& frame, int value, bool competes) {
  const int x = CurrentX(frame);
  const int y = CurrentY(frame);
  frame.moveScores[rules::CellIndex(x, y)] = value;
  frame.trialValue = value;
  if (competes && Improves(frame.side, value, frame.best)) {
    frame.best = value;
    frame.bestX = x;
    frame.bestY = y;
  }
  frame.phase = Phase::kUndo;
}

}  // namespace engine_test
