// What a search node reports while it works, and the values with which the searches mark
// moves and bounds. The window fills in the hooks to show the search; the search reaches the
// window through nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "rules/board.h"

namespace engine {

// The value of each trial move of one node, indexed like the board storage (x·20 + y).
using MoveScores = std::array<int, rules::kStorageCells>;

// Beyond every value that occurs (an evaluation stays within ±2280, a node that chose no move
// gives ±99999): marks a move not scored, and with its sign gives the open bounds of a
// top-level cut-off search.
inline constexpr int kUnscored = 999999;
inline constexpr int kOpenBound = kUnscored;

// A node's best before any trial: every evaluated position beats it.
inline constexpr int kBlackInitialBest = -99999;
inline constexpr int kWhiteInitialBest = 99999;

// The coordinates of a node that chose no move.
inline constexpr int kNoMove = -1;

// Called by every node of a search at fixed points. A hook leaves the board, its size and the
// cell scores as it finds them; it may handle window events or wait for the person first.
class SearchHooks {
 public:
  virtual ~SearchHooks() = default;

  // Asked for every scanned cell, before its legality test; the board holds the node's
  // position. A node whose depth equals the answer reports its progress.
  virtual int DepthSetting() = 0;
  // count cells of total scanned so far by a node whose depth equals DepthSetting().
  virtual void ReportProgress(int count, int total) = 0;
  // The board holds the trial position, just placed.
  virtual void TrialPlaced() = 0;
  // The trial position on the board was scored as a leaf with value; count is the number of
  // leaves scored so far, this one included.
  virtual void LeafScored(int value, std::int64_t count) = 0;
  // The board holds the node's position again.
  virtual void TrialUndone() = 0;
  // Once per node, just before it returns, with the board holding its position; cutOffSearch
  // tells a node of the cut-off search from a full-width one.
  virtual void NodeDone(char side, const MoveScores& moveScores, bool cutOffSearch) = 0;
};

// Hooks that show nothing, for running a search without a window.
class NoHooks : public SearchHooks {
 public:
  explicit NoHooks(int depthSetting) : depthSetting_(depthSetting) {}

  int DepthSetting() override { return depthSetting_; }
  void ReportProgress(int, int) override {}
  void TrialPlaced() override {}
  void LeafScored(int, std::int64_t) override {}
  void TrialUndone() override {}
  void NodeDone(char, const MoveScores&, bool) override {}

 private:
  int depthSetting_;
};

// The promise of a hooks class, which must be final: a class derived from it could override
// the calls.
template <typename Hooks>
constexpr bool Promised(bool promise) {
  static_assert(std::is_final_v<Hooks>, "only a final hooks class can promise");
  return promise;
}

// What a hooks class promises about its calls, so that the search skips the work that only
// such calls would see. A final class promises in its own members; without them the search
// assumes the worst. The promises:
//   kReadsGame (member kReadsGame = false): no call reads the board or the searcher's cell
//     scores, so neither need hold the position of the moment while the search runs;
//   kFollowsProgress (member kFollowsProgress = false): DepthSetting and ReportProgress have
//     no effect, so the search need not call them;
//   kReadsMoveScores (member kReadsMoveScores = false): NodeDone never reads the move scores
//     it is handed, so the search keeps them only for the top-level node, whose scores the
//     searcher shows;
//   kShowsOnDemand (member bool ShowsNow() const): asked before each call of TrialPlaced,
//     LeafScored, TrialUndone and NodeDone; while it answers false those calls have no effect,
//     so the search leaves them out, and for hooks that read the game it brings the board and
//     the cell scores to the position of the moment only for the calls it makes;
//   kDepthSettingSteady (member kDepthSettingSteady = true): the answer of DepthSetting
//     changes only when the hooks handle the window's events, and nothing else a call of it
//     does must happen at that call: the hooks may handle events then or at a later call. So
//     once the answer names another depth than the node's, the search may take it for the
//     cells that the node scans before the search next calls a hook.
//
// The hooks classes of the program and the path through a node's steps (search_tree.h) that
// each takes:
//   hooks                    reads  follows   reads   shows on  steady  path
//                            game   progress  scores  demand    depth
//   QuietHooks (the          no     no        no      yes,      -       quiet: no step calls
//     kernels: the tools,                             never                a hook
//     the benches)
//   SearchDisplay (the       yes    yes       yes     yes       yes     displays off: quiet
//     window)                                                           once settled; on: on
//                                                                       demand
//   SearchHooks, through     yes    yes       yes     no        no      painted along: every
//     virtual calls (the                                                call made, the byte
//     tests' RecordingHooks,                                            board painted with
//     CheckingHooks)                                                    every trial
//   BlindRecordingHooks      no     no        no      no        no      every call made, the
//     (tests)                                                           byte board untouched
//   OnDemandRecordingHooks   yes    yes       yes     yes       yes     as the window's
//     (tests)
template <typename Hooks>
struct HookTraits {
  static constexpr bool kReadsGame = [] {
    if constexpr (requires { Hooks::kReadsGame; }) {
      return Promised<Hooks>(Hooks::kReadsGame);
    }
    return true;
  }();
  static constexpr bool kFollowsProgress = [] {
    if constexpr (requires { Hooks::kFollowsProgress; }) {
      return Promised<Hooks>(Hooks::kFollowsProgress);
    }
    return true;
  }();
  static constexpr bool kReadsMoveScores = [] {
    if constexpr (requires { Hooks::kReadsMoveScores; }) {
      return Promised<Hooks>(Hooks::kReadsMoveScores);
    }
    return true;
  }();
  static constexpr bool kShowsOnDemand = [] {
    if constexpr (requires(const Hooks& hooks) { hooks.ShowsNow(); }) {
      return Promised<Hooks>(true);
    }
    return false;
  }();
  static constexpr bool kDepthSettingSteady = [] {
    if constexpr (requires { Hooks::kDepthSettingSteady; }) {
      return Promised<Hooks>(Hooks::kDepthSettingSteady);
    }
    return false;
  }();
};

}  // namespace engine
