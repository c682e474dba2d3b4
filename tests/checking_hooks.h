// Search hooks for tests that follow a search call by call. They fail the running test when a
// call comes out of turn, with wrong arguments, or while the board holds the wrong position;
// from what the calls show they work out every node's move scores, best move and cut-offs,
// and check each node's NodeDone against them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/search_hooks.h"
#include "engine/searcher.h"
#include "hook_kinds.h"
#include "rules/board.h"

namespace engine_test {

// What the top-level node found, as the hooks worked it out.
struct NodeResult {
  int value;
  int x;
  int y;
  engine::MoveScores moveScores;
};

class CheckingHooks : public engine::SearchHooks {
 public:
  // Follows a search of game at depth (0 or more) for side; bounds for the cut-off search.
  CheckingHooks(const rules::GameState& game, int depth, char side,
                std::optional<engine::CutOffBounds> bounds);

  // The searcher to follow; its count of leaves so far is where LeafScored counts from.
  void Follow(engine::Searcher& searcher);
  // The answer of DepthSetting to its call-th call (from 0); by default the search's depth.
  void AnswerDepthWith(std::function<int(std::int64_t call)> answer);
  // Requests a stop inside the occurrence-th call (from 1) of hook; any call after that fails.
  void StopInside(Hook hook, int occurrence);

  // The top-level node's result, once its NodeDone has come.
  const std::optional<NodeResult>& Root() const { return root_; }
  int Calls(Hook hook) const { return calls_[static_cast<int>(hook)]; }

  int DepthSetting() override;
  void ReportProgress(int count, int total) override;
  void TrialPlaced() override;
  void LeafScored(int value, std::int64_t count) override;
  void TrialUndone() override;
  void NodeDone(char side, const engine::MoveScores& moveScores, bool cutOffSearch) override;

 private:
  // What a node expects next.
  enum class Phase { kCell, kReport, kTrial, kLeaf, kChild, kUndo, kCutOff };

  struct Frame {
    Frame(const rules::GameState& position, int depth, char side,
          std::optional<engine::CutOffBounds> bounds);

    rules::GameState position;
    rules::GameState trial;
    int depth;
    char side;
    std::optional<engine::CutOffBounds> bounds;
    int best;
    int bestX = engine::kNoMove;
    int bestY = engine::kNoMove;
    int scanned = 0;  // cells asked about; the current one is scanned − 1 in scan order
    int reported = 0;
    bool legal = false;
    int trialValue = 0;
    Phase phase = Phase::kCell;
    engine::MoveScores moveScores;
  };

  void Enter(Hook hook);
  void Leave(Hook hook);
  void Check(bool ok, const char* what);
  void Fail(std::string_view what);
  void CheckBoard(const rules::GameState& expected, const char* hook);
  Frame& Top();
  int CurrentX(const Frame& frame) const;
  int CurrentY(const Frame& frame) const;
  void Scored(Frame& frame, int value, bool competes);

  const rules::GameState& game_;
  const bool cutOffSearch_;
  engine::Searcher* searcher_ = nullptr;
  std::function<int(std::int64_t)> answerDepth_;
  std::int64_t depthCalls_ = 0;
  std::int64_t leaves_ = 0;
  std::optional<std::pair<Hook, int>> stopInside_;
  bool stopped_ = false;
  bool failed_ = false;
  std::array<int, kHookKinds> calls_{};
  std::vector<Frame> frames_;
  std::optional<NodeResult> root_;
};

}  // namespace engine_test
