// The window's view into a running search: the progress in the caption, the count of scored
// positions, and on request a trace of every trial, the terms of every scored position and the
// value of every move of every node, the last two each followed by a pause.
#pragma once

#include "engine/search_hooks.h"

class TForm1;

class SearchDisplay final : public engine::SearchHooks {
 public:
  explicit SearchDisplay(TForm1& form) : form_(form) {}

  int DepthSetting() override;
  void ReportProgress(int count, int total) override;
  void TrialPlaced() override;
  void LeafScored(int value, std::int64_t count) override;
  void TrialUndone() override;
  void NodeDone(char side, const engine::MoveScores& moveScores, bool cutOffSearch) override;

 private:
  void ShowCellScores(int value);
  void ShowMoveScores(char side, const engine::MoveScores& moveScores, bool cutOffSearch);

  TForm1& form_;
};
