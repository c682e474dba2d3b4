#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "checking_hooks.h"
#include "engine/search_hooks.h"
#include "engine/search_start.h"
#include "engine/searcher.h"
#include "engine_positions.h"
#include "engine_search_starts.h"
#include "rules/board.h"

namespace engine_test {
namespace {

using engine::SearchKind;

const char* KindName(SearchKind kind) {
  return kind == SearchKind::kMinimax ? "minimax" : "alphabeta";
}

std::optional<engine::CutOffBounds> TopBounds(SearchKind kind, char side) {
  if (kind == SearchKind::kMinimax) {
    return std::nullopt;
  }
  return engine::QuietSearch::FromTheTop(kind, 0, side).bounds;
}

using Cell = std::pair<int, int>;

struct SearchRun {
  int value = 0;
  int x = 0;
  int y = 0;
  std::int64_t leaves = 0;
  engine::MoveScores rootScores{};
};

// Searches start under checking hooks, which check every hook call on the way, and checks
// that the board comes back whole and that the result agrees with the hook calls.
SearchRun Search(const rules::GameState& start, SearchKind kind, char side, int depth) {
  rules::GameState game = start;
  CheckingHooks hooks(game, std::max(depth, 0), side, TopBounds(kind, side));
  engine::Searcher searcher(game, hooks);
  hooks.Follow(searcher);
  SearchRun run;
  const engine::SearchResult result = SearchWith(searcher, kind, depth, side);
  run.value = result.value;
  run.x = result.x;
  run.y = result.y;
  run.leaves = searcher.PositionsSearched();
  EXPECT_EQ(game.board, start.board) << "the search changed the board storage";
  EXPECT_TRUE(hooks.Root().has_value()) << "the top-level node never called NodeDone";
  if (hooks.Root()) {
    EXPECT_EQ(run.value, hooks.Root()->value);
    EXPECT_EQ(std::pair(run.x, run.y), std::pair(hooks.Root()->x, hooks.Root()->y));
    run.rootScores = hooks.Root()->moveScores;
  }
  return run;
}

// The search of the search tool, with hooks that show nothing, by the process's kernel.
SearchRun QuietSearch(const rules::GameState& start, SearchKind kind, char side, int depth) {
  const engine::QuietOutcome outcome = SearchAlone(start, kind, depth, side);
  EXPECT_FALSE(outcome.stopped);
  return {outcome.result.value, outcome.result.x, outcome.result.y, outcome.leaves,
          outcome.topMoveScores};
}

// A position and side to search, and the depth.
struct Setup {
  int n;
  const char* rows;  // nullptr for the start position
  char side;
  int depth;
};

// What the search finds there.
struct Found {
  int value;
  Cell move;
  std::int64_t leaves;
  std::map<Cell, int> rootScores;  // every other cell is unscored
};

struct ExampleCase {
  const char* name;
  std::vector<SearchKind> kinds;  // the searches that find it
  Setup setup;
  Found found;
};

const std::vector<SearchKind> kBoth = {SearchKind::kMinimax, SearchKind::kCutOff};
const std::vector<SearchKind> kMinimaxOnly = {SearchKind::kMinimax};
const std::vector<SearchKind> kAlphaBetaOnly = {SearchKind::kCutOff};
constexpr Cell kNone{engine::kNoMove, engine::kNoMove};
constexpr const char* kStart = nullptr;

const ExampleCase kExamples[] = {
    // Ties: the first in scan order stays the best.
    {"StartDepth0",
     kBoth,
     {6, kStart, 'B', 0},
     {8, {1, 3}, 4, {{{1, 3}, 8}, {{2, 4}, 8}, {{3, 1}, 8}, {{4, 2}, 8}}}},
    {"WhiteTiesKeepTheFirst",
     kBoth,
     {6, kStart, 'W', 0},
     {-8, {1, 2}, 4, {{{1, 2}, -8}, {{2, 1}, -8}, {{3, 4}, -8}, {{4, 3}, -8}}}},
    {"NegativeDepthIsZero",
     kBoth,
     {6, kStart, 'B', -3},
     {8, {1, 3}, 4, {{{1, 3}, 8}, {{2, 4}, 8}, {{3, 1}, 8}, {{4, 2}, 8}}}},
    {"StartDepth1",
     kBoth,
     {6, kStart, 'B', 1},
     {0, {1, 3}, 12, {{{1, 3}, 0}, {{2, 4}, 0}, {{3, 1}, 0}, {{4, 2}, 0}}}},
    {"StartDepth3",
     kMinimaxOnly,
     {6, kStart, 'B', 3},
     {-6, {1, 3}, 244, {{{1, 3}, -6}, {{2, 4}, -6}, {{3, 1}, -6}, {{4, 2}, -6}}}},
    {"StartDepth3CutOff",
     kAlphaBetaOnly,
     {6, kStart, 'B', 3},
     {-6, {1, 3}, 112, {{{1, 3}, -6}, {{2, 4}, -7}, {{3, 1}, -7}, {{4, 2}, -7}}}},
    {"EightStartDepth3",
     kMinimaxOnly,
     {8, kStart, 'B', 3},
     {-5, {2, 4}, 244, {{{2, 4}, -5}, {{3, 5}, -5}, {{4, 2}, -5}, {{5, 3}, -5}}}},
    // The cut-off rule is not textbook alpha-beta: it finds another move here.
    {"EightStartDepth3CutOff",
     kAlphaBetaOnly,
     {8, kStart, 'B', 3},
     {0, {4, 2}, 120, {{{2, 4}, -5}, {{3, 5}, -6}, {{4, 2}, 0}, {{5, 3}, -6}}}},
    // After the corner the opponent has no reply: the trial keeps the opponent's initial
    // best and is passed over.
    {"ReplylessTrialIsPassedOver",
     kBoth,
     {4, "..WB/WWW./WB../BWBB", 'B', 1},
     {14, {1, 0}, 1, {{{0, 0}, 99999}, {{1, 0}, 14}}}},
    {"WhiteReplylessTrialIsPassedOver",
     kBoth,
     {4, "..BW/BBB./BW../WBWW", 'W', 1},
     {-14, {1, 0}, 1, {{{0, 0}, -99999}, {{1, 0}, -14}}}},
    {"OnlyMoveWithoutReply",
     kBoth,
     {4, "BW.B/.BB./BB.B/.W.B", 'B', 1},
     {-99999, kNone, 0, {{{2, 0}, 99999}}}},
    {"OnlyMoveWithoutReplyDeeper",
     kBoth,
     {4, "BW.B/.BB./BB.B/.W.B", 'B', 3},
     {-99999, kNone, 0, {{{2, 0}, 99999}}}},
    {"OnlyMoveAtDepth0",
     kBoth,
     {4, "BW.B/.BB./BB.B/.W.B", 'B', 0},
     {36, {2, 0}, 1, {{{2, 0}, 36}}}},
    {"BlackWithoutAMove", kBoth, {4, "WB../..../..../....", 'B', 2}, {-99999, kNone, 0, {}}},
    {"WhiteWithoutAMove", kBoth, {4, "BW../..../..../....", 'W', 2}, {99999, kNone, 0, {}}},
    // A move that fills the board is a leaf, end bonus included, though depth is left.
    {"FillingMoveIsALeaf",
     kBoth,
     {4, "BBBB/BBBB/BBBW/BBW.", 'B', 3},
     {64 + 1000, {3, 3}, 1, {{{3, 3}, 64 + 1000}}}},
};

class Example : public testing::TestWithParam<ExampleCase> {};

TEST_P(Example, FindsTheValueMoveLeavesAndRootScores) {
  const auto& [name, kinds, setup, found] = GetParam();
  const rules::GameState start =
      setup.rows ? Position(setup.rows, setup.n) : StartPosition(setup.n);
  engine::MoveScores expected;
  expected.fill(engine::kUnscored);
  for (const auto& [cell, value] : found.rootScores) {
    expected[rules::CellIndex(cell.first, cell.second)] = value;
  }
  for (const SearchKind kind : kinds) {
    SCOPED_TRACE(KindName(kind));
    const std::pair<const char*, SearchRun> runs[] = {
        {"under checking hooks", Search(start, kind, setup.side, setup.depth)},
        {"by the kernel", QuietSearch(start, kind, setup.side, setup.depth)}};
    for (const auto& [how, run] : runs) {
      SCOPED_TRACE(how);
      EXPECT_EQ(run.value, found.value);
      EXPECT_EQ(Cell(run.x, run.y), found.move);
      EXPECT_EQ(run.leaves, found.leaves);
      EXPECT_EQ(GridRows(run.rootScores, setup.n), GridRows(expected, setup.n));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, Example, testing::ValuesIn(kExamples),
                         [](const testing::TestParamInfo<ExampleCase>& info) {
                           return info.param.name;
                         });

struct NoMoveCase {
  const char* rows;
  char side;
  int depth;
};

class SideWithoutAMove : public testing::TestWithParam<NoMoveCase> {};

TEST_P(SideWithoutAMove, OnlyAsksTheDepthPerCellAndEndsTheNode) {
  const NoMoveCase& c = GetParam();
  for (const SearchKind kind : kBoth) {
    SCOPED_TRACE(KindName(kind));
    rules::GameState game = Position(c.rows, 4);
    CheckingHooks hooks(game, c.depth, c.side, TopBounds(kind, c.side));
    engine::Searcher searcher(game, hooks);
    hooks.Follow(searcher);
    SearchWith(searcher, kind, c.depth, c.side);
    EXPECT_EQ(hooks.Calls(Hook::kDepthSetting), 16);
    EXPECT_EQ(hooks.Calls(Hook::kReportProgress), 16);
    EXPECT_EQ(hooks.Calls(Hook::kTrialPlaced), 0);
    EXPECT_EQ(hooks.Calls(Hook::kLeafScored), 0);
    EXPECT_EQ(hooks.Calls(Hook::kTrialUndone), 0);
    EXPECT_EQ(hooks.Calls(Hook::kNodeDone), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, SideWithoutAMove,
                         testing::Values(NoMoveCase{"WB../..../..../....", 'B', 0},
                                         NoMoveCase{"WB../..../..../....", 'B', 4},
                                         NoMoveCase{"BW../..../..../....", 'W', 2}));

struct PlayedCase {
  int n;
  int moves;
  unsigned seed;
};

class ShallowSearch : public testing::TestWithParam<std::tuple<PlayedCase, int>> {};

// The top level and its children never cut, so at depth 0 and 1 the searches agree.
TEST_P(ShallowSearch, IsTheSameWithAndWithoutCutOffs) {
  const auto [played, depth] = GetParam();
  const rules::GameState start = PlayedOutPosition(played.n, played.moves, played.seed);
  for (const char side : {rules::kBlack, rules::kWhite}) {
    const SearchRun full = Search(start, SearchKind::kMinimax, side, depth);
    const SearchRun cut = Search(start, SearchKind::kCutOff, side, depth);
    EXPECT_EQ(cut.value, full.value);
    EXPECT_EQ(Cell(cut.x, cut.y), Cell(full.x, full.y));
    EXPECT_EQ(cut.leaves, full.leaves);
    EXPECT_EQ(cut.rootScores, full.rootScores);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ShallowSearch,
    testing::Combine(testing::Values(PlayedCase{5, 6, 11}, PlayedCase{6, 12, 12},
                                     PlayedCase{7, 20, 13}, PlayedCase{8, 40, 14}),
                     testing::Values(0, 1)));

class DeepSearch : public testing::TestWithParam<std::tuple<PlayedCase, SearchKind>> {};

// Positions from the middle and the end of a game, whose trees hold cut-offs, trials
// without a reply and moves that fill the board: the checking hooks follow the whole tree.
TEST_P(DeepSearch, CallsEveryHookInTurnAndLeavesTheBoardWhole) {
  const auto [played, kind] = GetParam();
  const rules::GameState start = PlayedOutPosition(played.n, played.moves, played.seed);
  for (const char side : {rules::kBlack, rules::kWhite}) {
    Search(start, kind, side, 4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, DeepSearch,
    testing::Combine(testing::Values(PlayedCase{5, 12, 22}, PlayedCase{6, 14, 24},
                                     PlayedCase{6, 28, 23}, PlayedCase{7, 40, 26}),
                     testing::Values(SearchKind::kMinimax, SearchKind::kCutOff)));

// A search built without its side's bounds would cut wrongly, so none can be.
static_assert(!std::is_constructible_v<engine::QuietSearch, SearchKind, int, char>);
static_assert(!std::is_default_constructible_v<engine::QuietSearch>);

TEST(SearchFromTheTop, HasBoundsOpenForTheSideToMove) {
  const engine::CutOffBounds black =
      engine::QuietSearch::FromTheTop(SearchKind::kCutOff, 4, rules::kBlack).bounds;
  const engine::CutOffBounds white =
      engine::QuietSearch::FromTheTop(SearchKind::kCutOff, 4, rules::kWhite).bounds;
  EXPECT_EQ(black.cutBound, -999999);
  EXPECT_EQ(black.passBound, 999999);
  EXPECT_EQ(white.cutBound, 999999);
  EXPECT_EQ(white.passBound, -999999);
}

// The grids a search sizes before it chooses its board: one per ply and the top, but no more
// than the empty cells of the board in play can fill (the stale discs outside it count not).
TEST(LevelsFor, OnePerPlyUpToTheEmptyCells) {
  struct Case {
    const char* name;
    rules::GameState game;
    int depth;
    int levels;
  };
  const rules::GameState oneEmpty = Position("BBBB/BBBB/BBBB/BBW.", 4);
  const rules::GameState full = Position("BBBB/BBBB/BBBB/BBWW", 4);
  const Case cases[] = {
      {"4x4 start, depth below 0", StartPosition(4), -2, 1},
      {"4x4 start, depth 0", StartPosition(4), 0, 1},
      {"4x4 start, depth 5", StartPosition(4), 5, 6},
      {"4x4 start, the last cell filled by a leaf", StartPosition(4), 11, 12},
      {"4x4 start, deeper than the cells", StartPosition(4), 30, 12},
      {"4x4, one cell empty", oneEmpty, 3, 1},
      {"4x4, full", full, 2, 1},
      {"20x20 start", StartPosition(20), 5, 6},
      {"20x20 start, deeper than the cells", StartPosition(20), 500, 396},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::LevelsFor(c.game, c.depth), c.levels) << c.name;
  }
}

TEST(PositionsSearched, CountsOnPastThe32BitRange) {
  const std::int64_t start = (std::int64_t{1} << 31) - 2;
  rules::GameState game = StartPosition(6);
  CheckingHooks hooks(game, 1, rules::kBlack, std::nullopt);
  engine::Searcher searcher(game, hooks);
  searcher.SetPositionsSearched(start);
  hooks.Follow(searcher);
  SearchWith(searcher, SearchKind::kMinimax, 1, rules::kBlack);
  EXPECT_EQ(searcher.PositionsSearched(), start + 12);
}

struct DepthAnswerCase {
  const char* name;
  std::function<int(std::int64_t call)> answer;
  bool reports;
};

class DepthAnswer : public testing::TestWithParam<std::tuple<DepthAnswerCase, SearchKind>> {};

// The checking hooks expect a progress report exactly from the nodes whose depth the answer
// names, each counting its own cells from 1; the search itself goes on unchanged.
TEST_P(DepthAnswer, ChoosesTheNodesThatReportProgress) {
  const auto [c, kind] = GetParam();
  const rules::GameState start = StartPosition(6);
  const SearchRun plain = Search(start, kind, rules::kBlack, 3);
  rules::GameState game = start;
  CheckingHooks hooks(game, 3, rules::kBlack, TopBounds(kind, rules::kBlack));
  hooks.AnswerDepthWith(c.answer);
  engine::Searcher searcher(game, hooks);
  hooks.Follow(searcher);
  const engine::SearchResult result = SearchWith(searcher, kind, 3, rules::kBlack);
  EXPECT_EQ(result.value, plain.value);
  EXPECT_EQ(Cell(result.x, result.y), Cell(plain.x, plain.y));
  EXPECT_EQ(searcher.PositionsSearched(), plain.leaves);
  EXPECT_EQ(hooks.Calls(Hook::kReportProgress) > 0, c.reports);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DepthAnswer,
    testing::Combine(
        testing::Values(DepthAnswerCase{"InnerDepth", [](std::int64_t) { return 1; }, true},
                        DepthAnswerCase{"LeafDepth", [](std::int64_t) { return 0; }, true},
                        DepthAnswerCase{"NoNodesDepth", [](std::int64_t) { return 7; }, false},
                        DepthAnswerCase{"ChangedMidSearch",
                                        [](std::int64_t call) { return call < 100 ? 3 : 2; },
                                        true}),
        testing::Values(SearchKind::kMinimax, SearchKind::kCutOff)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + KindName(std::get<1>(info.param));
    });

// Hands every call on to hooks that can be swapped between two searches of one searcher.
class ForwardingHooks : public engine::SearchHooks {
 public:
  engine::SearchHooks* to = nullptr;

  int DepthSetting() override { return to->DepthSetting(); }
  void ReportProgress(int count, int total) override { to->ReportProgress(count, total); }
  void TrialPlaced() override { to->TrialPlaced(); }
  void LeafScored(int value, std::int64_t count) override { to->LeafScored(value, count); }
  void TrialUndone() override { to->TrialUndone(); }
  void NodeDone(char side, const engine::MoveScores& scores, bool cut) override {
    to->NodeDone(side, scores, cut);
  }
};

class Stop : public testing::TestWithParam<std::tuple<Hook, SearchKind>> {};

// A stop is requested inside each call of the hook in turn, in a search with cut-offs at
// several levels; the checking hooks fail the test on any call after it.
TEST_P(Stop, RequestedInsideAnyCallUnwindsAtOnceWithTheBoardRestored) {
  const auto [hook, kind] = GetParam();
  constexpr int kDepth = 3;
  const rules::GameState start = StartPosition(5);
  const SearchRun plain = Search(start, kind, rules::kBlack, kDepth);
  int calls = 0;
  {
    rules::GameState game = start;
    CheckingHooks counting(game, kDepth, rules::kBlack, TopBounds(kind, rules::kBlack));
    engine::Searcher searcher(game, counting);
    counting.Follow(searcher);
    SearchWith(searcher, kind, kDepth, rules::kBlack);
    calls = counting.Calls(hook);
  }
  ASSERT_GT(calls, 0);
  for (int occurrence = 1; occurrence <= calls && !HasFailure(); ++occurrence) {
    SCOPED_TRACE("stop inside call " + std::to_string(occurrence));
    rules::GameState game = start;
    ForwardingHooks forward;
    engine::Searcher searcher(game, forward);
    CheckingHooks stopping(game, kDepth, rules::kBlack, TopBounds(kind, rules::kBlack));
    stopping.StopInside(hook, occurrence);
    stopping.Follow(searcher);
    forward.to = &stopping;
    SearchWith(searcher, kind, kDepth, rules::kBlack);
    EXPECT_TRUE(searcher.StopRequested());
    EXPECT_EQ(game.board, start.board);

    // Once cleared, the same searcher searches as if nothing had happened.
    searcher.ClearStop();
    searcher.SetPositionsSearched(0);
    CheckingHooks again(game, kDepth, rules::kBlack, TopBounds(kind, rules::kBlack));
    again.Follow(searcher);
    forward.to = &again;
    const engine::SearchResult result = SearchWith(searcher, kind, kDepth, rules::kBlack);
    EXPECT_EQ(result.value, plain.value);
    EXPECT_EQ(Cell(result.x, result.y), Cell(plain.x, plain.y));
    EXPECT_EQ(searcher.PositionsSearched(), plain.leaves);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, Stop,
    testing::Combine(testing::Values(Hook::kDepthSetting, Hook::kReportProgress, Hook::kTrialPlaced,
                                     Hook::kLeafScored, Hook::kTrialUndone, Hook::kNodeDone),
                     testing::Values(SearchKind::kMinimax, SearchKind::kCutOff)));

TEST(Stop, RequestedBeforeASearchCallsNoHook) {
  rules::GameState game = StartPosition(6);
  CheckingHooks hooks(game, 2, rules::kBlack, std::nullopt);
  engine::Searcher searcher(game, hooks);
  hooks.Follow(searcher);
  searcher.RequestStop();
  SearchWith(searcher, SearchKind::kMinimax, 2, rules::kBlack);
  for (int kind = 0; kind < kHookKinds; ++kind) {
    EXPECT_EQ(hooks.Calls(static_cast<Hook>(kind)), 0);
  }
}

}  // namespace
}  // namespace engine_test
