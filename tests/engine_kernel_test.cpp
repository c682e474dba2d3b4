// The search kernels: every one that this processor runs finds what the baseline kernel
// finds, the choice of a kernel by name, and the kernel's entry as threads use it: at once
// from two threads, stopped from another thread, and calling back on its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/kernels.h"
#include "engine/search_start.h"
#include "engine_positions.h"
#include "engine_search_starts.h"
#include "engine_waits.h"
#include "rules/board.h"

namespace engine_test {
namespace {

using engine::SearchKind;

struct KernelCase {
  int n;
  int moves;  // played out from the start
  SearchKind kind;
  char side;
  int depth;
};

// Every board of the search boards' sizes and their edges, both searches, both sides.
const KernelCase kKernelCases[] = {
    {4, 2, SearchKind::kMinimax, 'B', 5},  {6, 0, SearchKind::kCutOff, 'B', 5},
    {6, 9, SearchKind::kMinimax, 'W', 4},  {8, 0, SearchKind::kCutOff, 'B', 6},
    {8, 20, SearchKind::kCutOff, 'W', 5},  {9, 12, SearchKind::kMinimax, 'B', 3},
    {11, 30, SearchKind::kCutOff, 'B', 4}, {12, 10, SearchKind::kCutOff, 'W', 4},
    {20, 0, SearchKind::kCutOff, 'B', 5},  {20, 60, SearchKind::kMinimax, 'W', 2},
    {5, 21, SearchKind::kCutOff, 'B', 6},
};

auto Tied(const engine::QuietOutcome& outcome) {
  return std::tuple(outcome.result.value, outcome.result.x, outcome.result.y, outcome.leaves,
                    outcome.topMoveScores, outcome.stopped);
}

engine::QuietOutcome SearchBy(const engine::SearchKernel& kernel, const KernelCase& c) {
  return SearchAlone(kernel, PlayedOutPosition(c.n, c.moves, 7), c.kind, c.depth, c.side);
}

TEST(Kernels, AllThatRunHereFindWhatTheBaselineFinds) {
  const engine::SearchKernel& baseline = engine::SearchKernels().front();
  std::vector<engine::QuietOutcome> expected;
  for (const KernelCase& c : kKernelCases) {
    expected.push_back(SearchBy(baseline, c));
  }
  for (const engine::SearchKernel& kernel : engine::SearchKernels()) {
    if (!kernel.runsHere()) {
      continue;
    }
    SCOPED_TRACE(std::string(kernel.name));
    for (std::size_t i = 0; i < std::size(kKernelCases); ++i) {
      const KernelCase& c = kKernelCases[i];
      SCOPED_TRACE(std::to_string(c.n) + "x" + std::to_string(c.n) + " depth " +
                   std::to_string(c.depth));
      EXPECT_EQ(Tied(SearchBy(kernel, c)), Tied(expected[i]));
    }
  }
}

TEST(Kernels, TheFirstRunsEverywhereAndTheBestRunsHere) {
  EXPECT_EQ(engine::SearchKernels().front().name, "baseline");
  EXPECT_TRUE(engine::SearchKernels().front().runsHere());
  EXPECT_TRUE(engine::BestSearchKernel().runsHere());
}

TEST(Kernels, AreChosenByName) {
  std::string error;
  EXPECT_EQ(engine::ChooseSearchKernel(nullptr, error), &engine::BestSearchKernel());
  EXPECT_EQ(engine::ChooseSearchKernel("", error), &engine::BestSearchKernel());
  for (const engine::SearchKernel& kernel : engine::SearchKernels()) {
    const engine::SearchKernel* chosen = engine::ChooseSearchKernel(kernel.name.data(), error);
    if (kernel.runsHere()) {
      EXPECT_EQ(chosen, &kernel);
    } else {
      EXPECT_EQ(chosen, nullptr);
      EXPECT_NE(error.find("cannot run"), std::string::npos) << error;
    }
  }
  EXPECT_EQ(engine::ChooseSearchKernel("x86-64-v9", error), nullptr);
  EXPECT_EQ(error.rfind("REVERSI_KERNEL=x86-64-v9: no such kernel; the kernels are baseline", 0), 0)
      << error;
}

TEST(KernelEntry, RunsOnTwoThreadsAtOnce) {
  const KernelCase first{8, 4, SearchKind::kCutOff, 'B', 7};
  const KernelCase second{10, 6, SearchKind::kMinimax, 'B', 4};
  const engine::SearchKernel& kernel = engine::ChosenSearchKernel();
  const auto alone = std::pair(Tied(SearchBy(kernel, first)), Tied(SearchBy(kernel, second)));
  engine::QuietOutcome firstOutcome;
  std::thread other([&] { firstOutcome = SearchBy(kernel, first); });
  const engine::QuietOutcome secondOutcome = SearchBy(kernel, second);
  other.join();
  EXPECT_EQ(std::pair(Tied(firstOutcome), Tied(secondOutcome)), alone);
}

// The search's stop and the request to give its subtree up each end it before its first leaf.
TEST(KernelEntry, StopsAtOnceWhenStopOrGiveUpIsSetBeforehand) {
  std::atomic<bool> stop{true};
  const std::atomic<bool> giveUp{true};
  for (const engine::SearchSignals& sent :
       {engine::SearchSignals{.stop = &stop}, engine::SearchSignals{.giveUp = &giveUp}}) {
    const engine::QuietOutcome outcome =
        SearchAlone(StartPosition(8), SearchKind::kCutOff, 6, rules::kBlack, sent);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.leaves, 0);
  }
}

// A search of many minutes, stopped from another thread once its pulse shows it running: the
// wait for its end ends with the search, and the test's time limit is the bound.
TEST(KernelEntry, IsStoppedFromAnotherThreadWhileItRuns) {
  std::atomic<bool> stop{false};
  std::atomic<bool> running{false};
  const auto pulse = [](void* context) { static_cast<std::atomic<bool>*>(context)->store(true); };
  const engine::QuietSearch endless =
      engine::QuietSearch::FromTheTop(SearchKind::kMinimax, 12, rules::kBlack);
  engine::QuietOutcome outcome;
  std::thread worker([&] {
    outcome = engine::SearchBy(engine::ChosenSearchKernel(), StartPosition(20), endless,
                               {.stop = &stop, .pulse = pulse, .context = &running});
  });
  const bool started = WaitUntil([&] { return running.load(); }, std::chrono::seconds(30));
  stop = true;
  worker.join();
  EXPECT_TRUE(started) << "the search never called its pulse";
  EXPECT_TRUE(outcome.stopped);
}

TEST(KernelEntry, LeavesAnUnsetSignalAlone) {
  std::atomic<bool> stop{false};
  const std::atomic<bool> giveUp{false};
  const engine::QuietOutcome outcome = SearchAlone(
      StartPosition(6), SearchKind::kCutOff, 3, rules::kBlack, {.stop = &stop, .giveUp = &giveUp});
  EXPECT_FALSE(outcome.stopped);
  EXPECT_EQ(outcome.result.value, -6);
  EXPECT_EQ(outcome.leaves, 112);
}

// What a pulse saw: how often it was called, and whether ever on another thread than the
// search's; at its stopAt-th call it sets the stop signal.
struct PulseRecord {
  std::atomic<bool> stop{false};
  int stopAt = -1;
  int calls = 0;
  std::thread::id thread = std::this_thread::get_id();
  bool elsewhere = false;

  static void Pulse(void* context) {
    PulseRecord& record = *static_cast<PulseRecord*>(context);
    record.elsewhere |= std::this_thread::get_id() != record.thread;
    if (++record.calls == record.stopAt) {
      record.stop = true;
    }
  }
  engine::SearchSignals Signals() { return {.stop = &stop, .pulse = Pulse, .context = this}; }
};

// Every kernel calls the pulse on the search's own thread as it goes, changing nothing of the
// answer, and a pulse that sets the stop signal ends the search there.
TEST(KernelEntry, CallsThePulseOnItsOwnThreadAndStopsWhenThePulseSaysSo) {
  const auto search = engine::QuietSearch::FromTheTop(SearchKind::kCutOff, 6, rules::kBlack);
  const auto endless = engine::QuietSearch::FromTheTop(SearchKind::kMinimax, 20, rules::kBlack);
  for (const engine::SearchKernel& kernel : engine::SearchKernels()) {
    if (!kernel.runsHere()) {
      continue;
    }
    SCOPED_TRACE(std::string(kernel.name));
    PulseRecord heard;
    const engine::QuietOutcome outcome =
        engine::SearchBy(kernel, StartPosition(8), search, heard.Signals());
    EXPECT_EQ(Tied(outcome), Tied(engine::SearchBy(kernel, StartPosition(8), search, {})));
    EXPECT_GT(heard.calls, 0);
    EXPECT_FALSE(heard.elsewhere);

    PulseRecord stopping;
    stopping.stopAt = 100;
    EXPECT_TRUE(engine::SearchBy(kernel, StartPosition(8), endless, stopping.Signals()).stopped);
    EXPECT_EQ(stopping.calls, 100);
    EXPECT_FALSE(stopping.elsewhere);
  }
}

}  // namespace
}  // namespace engine_test
