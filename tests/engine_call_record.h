// Search hooks that write down everything a search shows them: every call with its
// arguments, and at every call what a hook could read of the game. Two searches of the same
// position agree when their records are equal.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/evaluate.h"
#include "engine/search_hooks.h"
#include "hook_kinds.h"
#include "rules/board.h"

namespace engine_test {

// One call and its arguments; fields that a call does not have stay 0.
struct CallEntry {
  Hook call;
  std::int64_t first = 0;   // DepthSetting's answer, ReportProgress's count, LeafScored's value
  std::int64_t second = 0;  // ReportProgress's total, LeafScored's count, NodeDone's cut-off flag
  char side = 0;            // NodeDone's side

  bool operator==(const CallEntry&) const = default;
};

std::string Describe(const CallEntry& entry);

// What a search showed its hooks, and what it returned.
struct CallRecord {
  std::vector<CallEntry> calls;
  std::vector<rules::Board> boards;            // at every call, for hooks that read the game
  std::vector<engine::CellScores> leafTerms;   // at every LeafScored, likewise
  std::vector<engine::MoveScores> nodeScores;  // at every NodeDone, likewise
  engine::MoveScores topScores{};  // the top-level node's, unless the search was stopped
  int value = 0;
  int x = 0;
  int y = 0;
  std::int64_t leaves = 0;
  bool stopped = false;
  rules::Board boardAfter{};
};

// How the hooks answer and when they ask the search to stop.
struct HookScript {
  // The answer of DepthSetting to its call-th call, from 0; with settingByEvents, its answer
  // after that many events (see shows) instead, so that it changes only at them.
  std::function<int(std::int64_t call)> depthSetting;
  bool settingByEvents = false;
  // When set, the hooks show the search, as the window does, only while it answers true for
  // the number of events so far: the calls of ReportProgress and the calls shown. Calls of
  // TrialPlaced, LeafScored, TrialUndone and NodeDone made while it answers false are
  // ignored: not recorded, not counted.
  std::function<bool(std::int64_t events)> shows;
  // A stop is requested inside this call, counted from 1 among the calls other than
  // DepthSetting and ReportProgress; 0 for none.
  std::int64_t stopInside = 0;
};

class RecordingHooks : public engine::SearchHooks {
 public:
  // Writes into record, emptied first. seesGame: copy the board, the cell scores and the move
  // scores at every call.
  RecordingHooks(const rules::GameState& game, HookScript script, CallRecord& record,
                 bool seesGame = true);

  // The searcher's cell scores, and how to ask it to stop.
  void Follow(const engine::CellScores& cellScores, std::function<void()> requestStop);

  int DepthSetting() override;
  void ReportProgress(int count, int total) override;
  void TrialPlaced() override;
  void LeafScored(int value, std::int64_t count) override;
  void TrialUndone() override;
  void NodeDone(char side, const engine::MoveScores& moveScores, bool cutOffSearch) override;

  // Whether the calls that show the search are made now.
  bool Shows() const { return !script_.shows || script_.shows(Events()); }

 private:
  // The events so far: calls of ReportProgress and the other calls recorded.
  std::int64_t Events() const { return progressCalls_ + otherCalls_; }
  void Add(const CallEntry& entry);
  // Add, for the calls that show the search, when it is shown.
  void AddShown(const CallEntry& entry);

  const rules::GameState& game_;
  const HookScript script_;
  const bool seesGame_;
  const engine::CellScores* cellScores_ = nullptr;
  std::function<void()> requestStop_;
  std::int64_t depthCalls_ = 0;
  std::int64_t progressCalls_ = 0;
  std::int64_t otherCalls_ = 0;
  CallRecord& record_;
};

// The same record without looking at the game or the move scores and without following
// progress, as it promises: the search may then leave the byte board, the cell scores and
// the move scores below the top alone and skip DepthSetting and ReportProgress.
class BlindRecordingHooks final : public RecordingHooks {
 public:
  static constexpr bool kReadsGame = false;
  static constexpr bool kFollowsProgress = false;
  static constexpr bool kReadsMoveScores = false;

  BlindRecordingHooks(const rules::GameState& game, HookScript script, CallRecord& record)
      : RecordingHooks(game, std::move(script), record, false) {}
};

// Hooks that tell the search when they show it, as the script's shows says, and promise that
// their depth setting changes only at events, as the script's settingByEvents makes it.
class OnDemandRecordingHooks final : public RecordingHooks {
 public:
  static constexpr bool kDepthSettingSteady = true;

  using RecordingHooks::RecordingHooks;

  bool ShowsNow() const { return Shows(); }
};

}  // namespace engine_test
