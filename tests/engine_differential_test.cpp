// The engine's searches against the searches as first written (tests/oracle). On every
// example position of the engine's tests and on random positions of every size, for both
// searches, both sides and depths 0 to 4, the two must make the same hook calls in the same
// order with the same arguments, show the same board and cell scores at every call, and
// return the same. The engine runs with hooks that read everything, with hooks that promise
// to read nothing, with hooks that read the game now and then, as the window's do, and with
// the search tool's, which do nothing, also on 1, 2 and 4 threads, so that each of its ways
// is held to the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/parallel_search.h"
#include "engine/search_start.h"
#include "engine/searcher.h"
#include "engine_call_record.h"
#include "engine_positions.h"
#include "engine_search_starts.h"
#include "engine_searchers.h"
#include "oracle/search.h"
#include "rules/board.h"
#include "rules/board_text.h"

namespace engine_test {
namespace {

using engine::SearchKind;

// A search that runs on for this many calls besides the progress calls is stopped there,
// which both searches must handle alike; it keeps the deep searches of large boards short.
constexpr std::int64_t kCallBudget = 400;

struct SearchCase {
  rules::GameState start;
  SearchKind kind;
  char side;
  int depth;
  HookScript script;
};

std::string CaseName(const SearchCase& c) {
  return std::string(c.kind == SearchKind::kMinimax ? "minimax" : "alphabeta") + " " + c.side +
         " depth " + std::to_string(c.depth) + " on " + std::to_string(c.start.boardSize) + "x" +
         std::to_string(c.start.boardSize) + " " + rules::FormatBoardRows(c.start);
}

// How the hooks answer DepthSetting, by the seed: as the window does, at random among the
// depths of the tree and one that names no node, or changing in the middle of the search.
// Some searches are stopped after a few calls, the others when they reach the budget.
HookScript ScriptFor(int depth, unsigned seed) {
  HookScript script;
  switch (seed % 3) {
    case 0:
      script.depthSetting = [depth](std::int64_t) { return depth; };
      break;
    case 1:
      script.depthSetting = [depth, seed](std::int64_t call) {
        return static_cast<int>((call * 2654435761u + seed) % (depth + 2)) - 1;
      };
      break;
    default:
      script.depthSetting = [depth](std::int64_t call) { return call < 50 ? depth : depth - 1; };
      break;
  }
  script.stopInside = seed % 7 == 0 ? 1 + seed % 97 : kCallBudget;
  return script;
}

template <typename Searcher>
void Search(Searcher& searcher, const SearchCase& c, const rules::GameState& game,
            CallRecord& record) {
  const engine::SearchResult result = SearchWith(searcher, c.kind, c.depth, c.side);
  record.value = result.value;
  record.x = result.x;
  record.y = result.y;
  record.leaves = searcher.PositionsSearched();
  record.stopped = searcher.StopRequested();
  record.boardAfter = game.board;
}

void RecordOracle(const SearchCase& c, CallRecord& record) {
  rules::GameState game = c.start;
  RecordingHooks hooks(game, c.script, record);
  oracle::Searcher searcher(game, hooks);
  hooks.Follow(searcher.LastCellScores(), [&searcher] { searcher.RequestStop(); });
  Search(searcher, c, game, record);
}

template <typename Hooks>
void RecordEngine(const SearchCase& c, CallRecord& record) {
  rules::GameState game = c.start;
  Hooks hooks(game, c.script, record);
  engine::BasicSearcher<Hooks> searcher(game, hooks);
  hooks.Follow(searcher.LastCellScores(), [&searcher] { searcher.RequestStop(); });
  Search(searcher, c, game, record);
  record.topScores = searcher.TopMoveScores();
}

// The search with the hooks of the search tool, which show nothing and never stop it, by the
// process's kernel: what it returns.
void RecordOutcome(const engine::QuietOutcome& outcome, const rules::GameState& game,
                   CallRecord& record) {
  record.value = outcome.result.value;
  record.x = outcome.result.x;
  record.y = outcome.result.y;
  record.leaves = outcome.leaves;
  record.stopped = outcome.stopped;
  record.boardAfter = game.board;
  record.topScores = outcome.topMoveScores;
}

void RecordQuietEngine(const SearchCase& c, CallRecord& record) {
  const rules::GameState game = c.start;
  RecordOutcome(SearchAlone(game, c.kind, c.depth, c.side), game, record);
}

// The same on threads threads.
void RecordParallelEngine(const SearchCase& c, int threads, CallRecord& record) {
  const rules::GameState game = c.start;
  RecordOutcome(engine::RunSearch(SearcherWith(threads), game, c.kind, c.depth, c.side), game,
                record);
}

// What hooks that read nothing and follow no progress are shown of a record.
void MakeBlind(CallRecord& record) {
  std::erase_if(record.calls, [](const CallEntry& entry) {
    return entry.call == Hook::kDepthSetting || entry.call == Hook::kReportProgress;
  });
  record.boards.clear();
  record.leafTerms.clear();
  record.nodeScores.clear();
}

// The case as the window's hooks see it: the search shown in stretches of events, and a
// depth setting that changes only at events. While the search is not shown the setting
// watches the nodes of depth 0, whose reports are the events that end the stretch.
SearchCase OnDemandCase(SearchCase c) {
  const int offset = c.depth;
  const auto shows = [offset](std::int64_t events) { return (events + offset) / 5 % 3 != 2; };
  c.script.shows = shows;
  c.script.settingByEvents = true;
  c.script.depthSetting = [shows, setting = c.script.depthSetting](std::int64_t events) {
    return shows(events) ? setting(events) : 0;
  };
  return c;
}

// A search may skip the depth setting where its answer cannot matter, so records compare
// without it.
void DropDepthSettings(CallRecord& record) {
  size_t kept = 0;
  for (size_t i = 0; i < record.calls.size(); ++i) {
    if (record.calls[i].call != Hook::kDepthSetting) {
      record.calls[kept] = record.calls[i];
      record.boards[kept] = record.boards[i];
      ++kept;
    }
  }
  record.calls.resize(kept);
  record.boards.resize(kept);
}

// The records of one case, kept from case to case for their storage.
struct Records {
  CallRecord oracle;
  CallRecord engine;
};

std::string BoardText(const rules::Board& board, int n) {
  rules::GameState game;
  game.board = board;
  game.boardSize = n;
  return rules::FormatBoardRows(game);
}

// Fails with the first call at which the records part, and what differs there.
void ExpectSameCalls(const CallRecord& expected, const CallRecord& actual, int n) {
  const size_t calls = std::min(expected.calls.size(), actual.calls.size());
  size_t leaves = 0;
  size_t nodes = 0;
  for (size_t i = 0; i < calls; ++i) {
    const CallEntry& want = expected.calls[i];
    const CallEntry& got = actual.calls[i];
    std::string differs;
    if (!(want == got)) {
      differs = "the call";
    } else if (!expected.boards.empty() && expected.boards[i] != actual.boards[i]) {
      differs = "the board: " + BoardText(actual.boards[i], n) + ", expected " +
                BoardText(expected.boards[i], n) + " (or the storage around it)";
    } else if (want.call == Hook::kLeafScored && !expected.leafTerms.empty() &&
               expected.leafTerms[leaves] != actual.leafTerms[leaves]) {
      differs = "the cell scores";
    } else if (want.call == Hook::kNodeDone && !expected.nodeScores.empty() &&
               expected.nodeScores[nodes] != actual.nodeScores[nodes]) {
      differs = "the move scores";
    }
    if (!differs.empty()) {
      ADD_FAILURE() << "call " << i << ": " << Describe(got) << ", expected " << Describe(want)
                    << "; differs in " << differs;
      return;
    }
    leaves += want.call == Hook::kLeafScored;
    nodes += want.call == Hook::kNodeDone;
  }
  EXPECT_EQ(actual.calls.size(), expected.calls.size()) << "calls made";
}

// What the search returned and left behind.
void ExpectSameResult(const CallRecord& expected, const CallRecord& actual) {
  EXPECT_EQ(actual.value, expected.value);
  EXPECT_EQ(std::pair(actual.x, actual.y), std::pair(expected.x, expected.y));
  EXPECT_EQ(actual.leaves, expected.leaves);
  EXPECT_EQ(actual.stopped, expected.stopped);
  EXPECT_EQ(actual.boardAfter, expected.boardAfter);
  if (!expected.stopped) {
    EXPECT_EQ(actual.topScores, expected.topScores) << "the top-level move scores";
  }
}

void ExpectSameRecord(const CallRecord& expected, const CallRecord& actual, int n) {
  ExpectSameCalls(expected, actual, n);
  ExpectSameResult(expected, actual);
}

void ExpectAgreement(const SearchCase& c, Records& records) {
  SCOPED_TRACE(CaseName(c));
  RecordOracle(c, records.oracle);
  ASSERT_EQ(records.oracle.boardAfter, c.start.board) << "the oracle changed the board";
  {
    SCOPED_TRACE("hooks that read the game");
    RecordEngine<RecordingHooks>(c, records.engine);
    ExpectSameRecord(records.oracle, records.engine, c.start.boardSize);
  }
  if (!records.oracle.stopped) {
    SCOPED_TRACE("the search tool's hooks");
    RecordQuietEngine(c, records.engine);
    ExpectSameResult(records.oracle, records.engine);
    for (const int threads : {1, 2, 4}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      RecordParallelEngine(c, threads, records.engine);
      ExpectSameResult(records.oracle, records.engine);
    }
  }
  {
    SCOPED_TRACE("hooks that read nothing");
    RecordEngine<BlindRecordingHooks>(c, records.engine);
    MakeBlind(records.oracle);
    ExpectSameRecord(records.oracle, records.engine, c.start.boardSize);
  }
  {
    SCOPED_TRACE("hooks that read the game now and then");
    const SearchCase onDemand = OnDemandCase(c);
    RecordOracle(onDemand, records.oracle);
    RecordEngine<OnDemandRecordingHooks>(onDemand, records.engine);
    DropDepthSettings(records.oracle);
    DropDepthSettings(records.engine);
    ExpectSameRecord(records.oracle, records.engine, c.start.boardSize);
  }
}

// Every search of the position: both kinds for both sides, at the depths given.
void ExpectAgreementAt(const rules::GameState& position, const std::vector<int>& depths,
                       unsigned seed) {
  static Records records;
  for (const int depth : depths) {
    for (const SearchKind kind : {SearchKind::kMinimax, SearchKind::kCutOff}) {
      for (const char side : {rules::kBlack, rules::kWhite}) {
        ExpectAgreement({position, kind, side, depth, ScriptFor(depth, seed++)}, records);
        if (testing::Test::HasFailure()) {
          return;
        }
      }
    }
  }
}

// The positions of the engine's example tests, with the stale discs that Position leaves
// outside the board.
struct ExamplePosition {
  int n;
  const char* rows;  // nullptr for the start position
};

const ExamplePosition kExamples[] = {
    {6, nullptr},
    {8, nullptr},
    {5, nullptr},
    {4, "..WB/WWW./WB../BWBB"},
    {4, "..BW/BBB./BW../WBWW"},
    {4, "BW.B/.BB./BB.B/.W.B"},
    {4, "WB../..../..../...."},
    {4, "BW../..../..../...."},
    {4, "BBBB/BBBB/BBBW/BBW."},
    {6, "BWB.../.W..../..BWB./..WB../....../.....W"},
    {4, "BBBB/BBWW/BWWW/BWWB"},
    {4, "WWWW/WWWW/WWWB/BBBB"},
    {4, "BBWW/BBWW/BBWW/BBWW"},
    {4, "BBBB/BBBB/BBBB/BBB."},
    {5, "...../...../...../...../....."},
    {20, nullptr},
};

// The played-out positions of the engine's tests: size, moves and seed.
const std::tuple<int, int, unsigned> kPlayedExamples[] = {
    {5, 6, 11},  {6, 12, 12}, {7, 20, 13}, {8, 40, 14}, {5, 12, 22}, {6, 14, 24}, {6, 28, 23},
    {7, 40, 26}, {4, 16, 1},  {5, 8, 2},   {6, 40, 3},  {7, 14, 4},  {8, 30, 5},  {20, 60, 6}};

const std::vector<int> kAllDepths = {0, 1, 2, 3, 4};

TEST(AgreesWithTheOracle, OnTheExamplePositions) {
  unsigned seed = 1;
  for (const ExamplePosition& example : kExamples) {
    const rules::GameState position =
        example.rows ? Position(example.rows, example.n) : StartPosition(example.n);
    ExpectAgreementAt(position, kAllDepths, seed);
    seed += 20;
  }
}

TEST(AgreesWithTheOracle, OnThePlayedOutExamplePositions) {
  unsigned seed = 1000;
  for (const auto& [n, moves, positionSeed] : kPlayedExamples) {
    ExpectAgreementAt(PlayedOutPosition(n, moves, positionSeed), kAllDepths, seed);
    seed += 20;
  }
}

// Positions of random games of one size: some along the way, every one in which the side to
// move must pass, and the last. The stale discs around the board come along.
std::vector<rules::GameState> GamePositions(int n, unsigned seed) {
  std::vector<rules::GameState> positions;
  rules::GameState game = StartPosition(n);
  std::mt19937 random(seed);
  char side = rules::kBlack;
  for (;;) {
    const auto legal = LegalMoves(game, side);
    const bool opponentCanMove = !LegalMoves(game, rules::Opponent(side)).empty();
    if (legal.empty() || random() % (n * n / 6) == 0) {
      positions.push_back(game);
    }
    if (legal.empty()) {
      if (!opponentCanMove) {
        return positions;
      }
      side = rules::Opponent(side);
      continue;
    }
    const auto [x, y] = legal[random() % legal.size()];
    rules::PlaceDisc(game, side, x, y);
    side = rules::Opponent(side);
  }
}

class RandomPositions : public testing::TestWithParam<int> {};

TEST_P(RandomPositions, AgreeWithTheOracle) {
  const int n = GetParam();
  unsigned seed = static_cast<unsigned>(n) * 100000;
  int searched = 0;
  for (unsigned game = 0; searched < 150; ++game) {
    for (const rules::GameState& position : GamePositions(n, seed + game)) {
      ExpectAgreementAt(position, {searched % 5}, seed + 1000 * (searched + 1));
      ++searched;
      if (HasFailure()) {
        return;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomPositions,
                         testing::Range(rules::kMinBoardSize, rules::kMaxBoardSize + 1));

}  // namespace
}  // namespace engine_test
