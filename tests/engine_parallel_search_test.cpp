// The searches on several threads against the one-thread search of the same kernel: on start
// and played-out positions of every size, for both searches, both sides and several depths,
// at 1, 2, 4 threads and one per core, they must find the same value, move, leaves and top-level
// move scores, and stand with the same bounds (the window). The threads start at once, so that even
// the shallow searches run on all of them. Also: what the watcher sees at each top-level cell, and
// a stop from the watcher.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/kernels.h"
#include "engine/parallel_search.h"
#include "engine/search_hooks.h"
#include "engine/search_start.h"
#include "engine/searcher.h"
#include "engine_positions.h"
#include "engine_search_starts.h"
#include "engine_searchers.h"
#include "engine_waits.h"
#include "rules/board.h"
#include "rules/board_text.h"

namespace engine_test {
namespace {

using engine::SearchKind;

// One per core as well, the default, where more threads than four speculate further ahead.
const std::vector<int> kThreadCounts = [] {
  std::vector<int> counts = {1, 2, 4};
  if (engine::DefaultSearchThreads() > counts.back()) {
    counts.push_back(engine::DefaultSearchThreads());
  }
  return counts;
}();

void ExpectSameOutcome(const engine::QuietOutcome& expected, const engine::QuietOutcome& actual) {
  EXPECT_FALSE(actual.stopped);
  EXPECT_EQ(actual.result.value, expected.result.value);
  EXPECT_EQ(std::pair(actual.result.x, actual.result.y),
            std::pair(expected.result.x, expected.result.y));
  EXPECT_EQ(actual.leaves, expected.leaves);
  EXPECT_EQ(actual.topMoveScores, expected.topMoveScores) << "the top-level move scores";
  // Else a caller that keeps answers by their window would take one for bounds it does not
  // stand with.
  EXPECT_EQ(actual.window, expected.window) << "the window";
}

const SearchKind kBothKinds[] = {SearchKind::kMinimax, SearchKind::kCutOff};

using SearcherFor = engine::ParallelSearcher& (*)(int threads);

void ExpectSameAtAllThreadCounts(const rules::GameState& position, int depth,
                                 std::span<const SearchKind> kinds = kBothKinds,
                                 SearcherFor searcherFor = SearcherWith) {
  for (const SearchKind kind : kinds) {
    for (const char side : {rules::kBlack, rules::kWhite}) {
      const engine::QuietOutcome expected = SearchAlone(position, kind, depth, side);
      for (const int threads : kThreadCounts) {
        SCOPED_TRACE(std::string(kind == SearchKind::kMinimax ? "minimax " : "alphabeta ") + side +
                     " depth " + std::to_string(depth) + " threads " + std::to_string(threads) +
                     " on " + rules::FormatBoardRows(position));
        const rules::GameState before = position;
        ExpectSameOutcome(expected,
                          engine::RunSearch(searcherFor(threads), position, kind, depth, side));
        EXPECT_EQ(position.board, before.board);
        if (testing::Test::HasFailure()) {
          return;
        }
      }
    }
  }
}

struct SizeCase {
  int n;
  int depth;  // deep enough that the cut-offs below the top levels count
};

// With the sanitizers the searches run some fifty times slower, so the middle of a game is
// searched a ply less deep there: still deeper than the top levels that the threads share.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPliesSpared = 1;
#else
constexpr int kPliesSpared = 0;
#endif

class EverySize : public testing::TestWithParam<SizeCase> {};

TEST_P(EverySize, FindsTheOneThreadAnswerFromTheStart) {
  const auto [n, depth] = GetParam();
  for (int d = 0; d <= depth; ++d) {
    ExpectSameAtAllThreadCounts(StartPosition(n), d);
  }
}

TEST_P(EverySize, FindsTheOneThreadAnswerAlongPlayedGames) {
  const auto [n, startDepth] = GetParam();
  // The middle of a game on a large board has many more moves than its start.
  const int depth = n >= 9 ? startDepth - 1 : startDepth;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    for (int moves = 4; moves < n * n - 4; moves += n * n / 3) {
      ExpectSameAtAllThreadCounts(PlayedOutPosition(n, moves, seed * 31 + n), depth - kPliesSpared);
    }
  }
  // Near the end, where trials fill the board in the top levels and sides cannot move.
  ExpectSameAtAllThreadCounts(PlayedOutPosition(n, n * n - 6, 7), depth + 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EverySize,
                         testing::Values(SizeCase{4, 7}, SizeCase{5, 6}, SizeCase{6, 6},
                                         SizeCase{7, 5}, SizeCase{8, 5}, SizeCase{9, 4},
                                         SizeCase{10, 4}, SizeCase{11, 4}, SizeCase{12, 4},
                                         SizeCase{14, 3}, SizeCase{16, 3}, SizeCase{20, 3}));

// Subtrees laid out as nodes wherever they can be: as the walk comes to them, as a thread picks
// them with sure bounds, and in pieces with bounds that are not sure.
class SplitEverywhere : public testing::TestWithParam<SizeCase> {};

TEST_P(SplitEverywhere, FindsTheOneThreadAnswer) {
  const auto [n, depth] = GetParam();
  const SearcherFor splitting = SearcherSplitBy<kSplitEverywhere>;
  ExpectSameAtAllThreadCounts(StartPosition(n), depth, kBothKinds, splitting);
  for (unsigned seed = 1; seed <= 2; ++seed) {
    ExpectSameAtAllThreadCounts(PlayedOutPosition(n, n * n / 2, seed * 17 + n), depth - 1,
                                kBothKinds, splitting);
  }
  ExpectSameAtAllThreadCounts(PlayedOutPosition(n, n * n - 7, 3), depth + 1, kBothKinds, splitting);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SplitEverywhere,
                         testing::Values(SizeCase{4, 6}, SizeCase{6, 5}, SizeCase{8, 4},
                                         SizeCase{10, 4}, SizeCase{20, 3}));

// No subtree at all: a side without a move, and a search of depth 0.
TEST(ParallelSearch, FindsTheOneThreadAnswerWithoutASubtree) {
  ExpectSameAtAllThreadCounts(Position("BW.B/.BB./BB.B/.W.B", 4), 0);
  ExpectSameAtAllThreadCounts(Position("BW.B/.BB./BB.B/.W.B", 4), 3);
  ExpectSameAtAllThreadCounts(Position("BBBB/BBBB/BBBB/BBB.", 4), 2);
}

TEST(ParallelSearch, FindsTheOneThreadAnswerDeepOnEightByEight) {
  const SearchKind cutOff[] = {SearchKind::kCutOff};
  ExpectSameAtAllThreadCounts(StartPosition(8), 8, cutOff);
  ExpectSameAtAllThreadCounts(PlayedOutPosition(8, 20, 5), 7, cutOff);
}

// The one-thread search's progress at each top-level cell, and the leaves scored by then.
class ProgressHooks final : public engine::NoHooks {
 public:
  ProgressHooks(int depth, const engine::SearchControl& control)
      : NoHooks(depth), control_(control) {}
  void ReportProgress(int count, int total) override {
    seen.push_back({count, total, control_.PositionsSearched()});
  }
  struct Seen {
    int count;
    int total;
    std::int64_t leaves;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;

 private:
  const engine::SearchControl& control_;
};

class RecordingWatcher : public engine::SearchWatcher {
 public:
  bool TopCellScanned(int count, int total, std::int64_t leaves) override {
    if (count == takeOverAt) {
      return false;
    }
    seen.push_back({count, total, leaves});
    return true;
  }
  engine::QuietOutcome TakeOver(const engine::QuietSearch& search, const engine::TopNodeState& top,
                                std::atomic<bool>& stop) override {
    return takeOver(search, top, stop);
  }
  void Waiting() override {
    if (++waits == stopAtWait) {
      searcher->RequestStop();
    }
  }
  std::vector<ProgressHooks::Seen> seen;
  int takeOverAt = -1;
  std::function<engine::QuietOutcome(const engine::QuietSearch&, const engine::TopNodeState&,
                                     std::atomic<bool>&)>
      takeOver;
  std::atomic<int> waits = 0;  // read by other threads too
  int stopAtWait = -1;
  engine::ParallelSearcher* searcher = nullptr;
};

// The one-thread search with its progress hooks, which need the searcher's count.
struct OneThreadProgress {
  OneThreadProgress(rules::GameState& game, int depth)
      : hooks(depth, searcher), searcher(game, hooks) {}
  ProgressHooks hooks;
  engine::BasicSearcher<engine::SearchHooks> searcher;
};

TEST(ParallelSearch, ShowsTheWatcherTheOneThreadProgressAtEveryTopCell) {
  const int depth = 5;
  for (const SearchKind kind : {SearchKind::kMinimax, SearchKind::kCutOff}) {
    rules::GameState game = PlayedOutPosition(7, 9, 3);
    OneThreadProgress expected(game, depth);
    SearchWith(expected.searcher, kind, depth, rules::kBlack);
    ASSERT_EQ(expected.hooks.seen.size(), 49u);
    for (const int threads : kThreadCounts) {
      RecordingWatcher watcher;
      const engine::QuietOutcome outcome =
          engine::RunSearch(SearcherWith(threads), game, kind, depth, rules::kBlack, &watcher);
      EXPECT_FALSE(outcome.stopped);
      EXPECT_EQ(watcher.seen, expected.hooks.seen) << threads << " threads";
    }
  }
}

// Taken over at any top-level cell, the search goes on with the hooks where the one-thread
// search would call them, and ends with its answer.
TEST(ParallelSearch, TakenOverGoesOnWithTheHooksAndTheSameAnswer) {
  const int depth = 4;
  for (const SearchKind kind : {SearchKind::kMinimax, SearchKind::kCutOff}) {
    rules::GameState game = PlayedOutPosition(6, 7, 9);
    OneThreadProgress expected(game, depth);
    const engine::SearchResult expectedResult =
        SearchWith(expected.searcher, kind, depth, rules::kWhite);
    const engine::QuietOutcome quiet = SearchAlone(game, kind, depth, rules::kWhite);
    for (const int cell : {1, 9, 17, 36}) {
      SCOPED_TRACE("taken over at cell " + std::to_string(cell));
      OneThreadProgress alone(game, depth);
      RecordingWatcher watcher;
      watcher.takeOverAt = cell;
      watcher.takeOver = [&](const engine::QuietSearch& search, const engine::TopNodeState& top,
                             std::atomic<bool>& stop) {
        return alone.searcher.TakeOver(search, top, stop);
      };
      const rules::Board before = game.board;
      const engine::QuietOutcome outcome =
          engine::RunSearch(SearcherWith(2), game, kind, depth, rules::kWhite, &watcher);
      EXPECT_EQ(game.board, before);
      ExpectSameOutcome(quiet, outcome);
      EXPECT_EQ(outcome.result.value, expectedResult.value);
      std::vector<ProgressHooks::Seen> seen = watcher.seen;
      seen.insert(seen.end(), alone.hooks.seen.begin(), alone.hooks.seen.end());
      EXPECT_EQ(seen, expected.hooks.seen);
    }
  }
}

// A search far too long to finish, stopped by the watcher or by another thread.
TEST(ParallelSearch, StopsWhenAskedAndSaysSo) {
  for (const int threads : kThreadCounts) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    engine::ParallelSearcher& searcher = SearcherWith(threads);
    RecordingWatcher watcher;
    watcher.searcher = &searcher;
    watcher.stopAtWait = 3;
    EXPECT_TRUE(engine::RunSearch(searcher, StartPosition(8), SearchKind::kCutOff, 20,
                                  rules::kBlack, &watcher)
                    .stopped);
    searcher.ClearStop();

    // The other thread stops the search once the watcher shows it running.
    RecordingWatcher running;
    bool started = false;
    std::thread stopper([&] {
      started = WaitUntil([&] { return running.waits > 0; }, std::chrono::seconds(30));
      searcher.RequestStop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(engine::RunSearch(searcher, StartPosition(10), SearchKind::kMinimax, 20,
                                  rules::kBlack, &running)
                    .stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    stopper.join();
    EXPECT_TRUE(started) << "the watcher never saw the search run";
    searcher.ClearStop();

    ExpectSameOutcome(
        SearchAlone(StartPosition(6), SearchKind::kCutOff, 6, rules::kBlack),
        engine::RunSearch(searcher, StartPosition(6), SearchKind::kCutOff, 6, rules::kBlack));
  }
}

}  // namespace
}  // namespace engine_test
