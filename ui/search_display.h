// The window's view into a running search: the progress in the caption, the count of scored
// positions, and on request a trace of every trial, the terms of every scored position and the
// value of every move of every node, the last two each followed by a pause.
// The steps that a search takes with these hooks, displays off or on, are told at the top of
// engine/kernel/search_tree.h.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <chrono>
#include <cstdint>

#include "engine/search_hooks.h"

class TForm1;

class SearchDisplay final : public engine::SearchHooks {
 public:
  // The depth field changes only when the window handles its events.
  static constexpr bool kDepthSettingSteady = true;

  explicit SearchDisplay(TForm1& form) : form_(form) {}

  // Follows the depth field and the check boxes from now on; the hooks run inside the
  // search's loops, so they read copies that the controls' signals keep up to date.
  void FollowControls();

  // Before a search: no count of it is shown yet.
  void SearchStarting();
  // After the search: Label7 shows the count of its last leaf, if it scored any, and tells it
  // to assistive technology, which SearchStarting kept from hearing every count.
  void SearchEnded();

  // Without a display, TrialPlaced, LeafScored, TrialUndone and NodeDone do nothing.
  bool ShowsNow() const { return anyDisplay_; }
  // The depth field's value, as DepthSetting answers it, without its other work.
  int WatchedDepth() const { return depthSetting_; }

  int DepthSetting() override {
    if (--callsUntilClockCheck_ == 0) {
      KeepWindowAlive();
    }
    return depthSetting_;
  }
  void ReportProgress(int count, int total) override;
  // The progress caption and the count as ReportProgress leaves them, without handling the
  // window's events: for a search that handles them on a clock of its own.
  void ShowProgress(int count, int total);
  void TrialPlaced() override {
    if (trace_) {
      Redraw();
    }
  }
  // The count is read from the searcher when it is shown.
  void LeafScored(int value, std::int64_t) override {
    if (cellScores_) {
      ShowCellScores(value);
    }
  }
  void TrialUndone() override {
    if (trace_) {
      Redraw();
    }
  }
  void NodeDone(char side, const engine::MoveScores& moveScores, bool cutOffSearch) override {
    if (moveScores_) {
      ShowMoveScores(side, moveScores, cutOffSearch);
    }
  }

 private:
  // The window handles its events at least this often while the computer thinks.
  static constexpr std::chrono::milliseconds kEventInterval{20};
  // Reading the clock on every call would cost more than the search's own work there.
  static constexpr int kCallsPerClockCheck = 256;

  void KeepWindowAlive();
  void HandleEvents();
  void Redraw();
  void ShowCount();
  void ShowCellScores(int value);
  void ShowMoveScores(char side, const engine::MoveScores& moveScores, bool cutOffSearch);
  void Pause();
  void FollowDisplay(bool& display, bool on);

  TForm1& form_;
  // The context of the connections to the controls, which end with the display: the window
  // outlives its members, and its controls may still signal while it is destroyed.
  QObject following_;
  int depthSetting_ = 0;
  bool trace_ = false;
  bool cellScores_ = false;
  bool moveScores_ = false;
  bool anyDisplay_ = false;  // one of the three above
  std::int64_t countShown_ = 0;
  QElapsedTimer sinceEvents_;
  int callsUntilClockCheck_ = kCallsPerClockCheck;
};
