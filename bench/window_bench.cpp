// The window's side of a long search: how much its hooks cost, its diagnostics off, against
// the search tool's, which show nothing, on one thread and on 2, 4, … up to one per core, and
// the longest time the window went without handling its events. Each time is the mean of
// many runs, the two searches taking turns so that both meet the same load: on threads a
// search of ten or twenty milliseconds takes from two thirds to half again its usual time,
// as the system wakes its threads, and the mean of many such runs is steadier than their
// median or the fastest of a few. Both searches find their threads at rest, as a computer
// turn does: threads started just before a search wake faster, their processors still awake,
// and on 8 threads that alone gave the tool a few milliseconds on searches of ten.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

#include "engine/parallel_search.h"
#include "engine/search_start.h"
#include "thread_counts.h"
#include "ui/Unit1.h"

namespace {

using Seconds = std::chrono::duration<double>;

// How long the threads of both searches wait before the timed search.
constexpr std::chrono::milliseconds kRest{50};

struct Case {
  int size;
  int depth;
  engine::SearchKind kind;
};

// A window as a person has it before a computer turn, its diagnostics off: on the screen, its
// first paint behind it, and its searcher on threads just built. Built before the window was
// set up, as the window builds its own, the searcher took a fifth longer over a search of
// 20 ms on 2 threads.
void SetUpWindow(TForm1& form, const Case& c, int threads) {
  form.SetMessageBox([](const QString&) {});
  form.SetBlinkStep(std::chrono::milliseconds(0));
  form.SpinEdit1->setValue(c.size);
  form.SpinEdit2->setValue(c.depth);
  form.CheckBox4->setChecked(c.kind == engine::SearchKind::kCutOff);
  form.show();
  form.NewGame();
  QApplication::processEvents();
  form.SetSearchThreads(threads);
}

// The search tool's search from the start position, by the process's kernel as the window's,
// beside a window set up as for the turn. A window so set up, idle, made the tool's searches
// of tens of milliseconds on threads up to a fifth slower on this bench's machine: beside it,
// the bench compares the turn with the tool's search rather than processes with and without
// a window.
Seconds ToolSearch(const Case& c, int threads) {
  TForm1 beside;
  SetUpWindow(beside, c, threads);
  rules::GameState game;
  rules::ResetBoard(game, c.size);
  engine::ParallelSearcher searcher(threads);
  std::this_thread::sleep_for(kRest);
  const auto start = std::chrono::steady_clock::now();
  engine::RunSearch(searcher, game, c.kind, c.depth, rules::kBlack);
  return std::chrono::steady_clock::now() - start;
}

struct WindowFigures {
  Seconds search;
  Seconds turn;
  Seconds longestGap;
};

constexpr int kRuns = 41;

// A computer turn in the window from the start position, its diagnostics off.
WindowFigures WindowSearch(const Case& c, int threads) {
  TForm1 form;
  SetUpWindow(form, c, threads);
  std::this_thread::sleep_for(kRest);

  // A timer due every millisecond fires whenever the window handles its events.
  QElapsedTimer sinceEvents;
  qint64 longestGapNs = 0;
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longestGapNs = std::max(longestGapNs, sinceEvents.nsecsElapsed());
    sinceEvents.start();
  });
  tick.start();
  sinceEvents.start();

  int moveX = -1;
  int moveY = -1;
  const auto start = std::chrono::steady_clock::now();
  form.ComputerMove(moveX, moveY);
  const Seconds turn = std::chrono::steady_clock::now() - start;
  return {form.ThinkingTime(), turn, std::chrono::nanoseconds(longestGapNs)};
}

Seconds Mean(const std::vector<Seconds>& times) {
  return std::accumulate(times.begin(), times.end(), Seconds::zero()) /
         static_cast<double>(times.size());
}

struct TypicalFigures {
  Seconds tool;
  WindowFigures window;
};

// The mean search of the tool and of the window on threads, and the longest gap of all the
// window's runs.
TypicalFigures TypicalOf(const Case& c, int threads) {
  std::vector<Seconds> tool;
  std::vector<Seconds> search;
  std::vector<Seconds> turn;
  Seconds longestGap = Seconds::zero();
  for (int run = 0; run < kRuns; ++run) {
    tool.push_back(ToolSearch(c, threads));
    const WindowFigures figures = WindowSearch(c, threads);
    search.push_back(figures.search);
    turn.push_back(figures.turn);
    longestGap = std::max(longestGap, figures.longestGap);
  }
  return {Mean(tool), {Mean(search), Mean(turn), longestGap}};
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  QApplication app(argc, argv);
  using engine::SearchKind;
  const Case cases[] = {{6, 9, SearchKind::kMinimax},
                        {8, 11, SearchKind::kCutOff},
                        {10, 10, SearchKind::kCutOff},
                        {20, 9, SearchKind::kCutOff}};
  for (const Case& c : cases) {
    const TypicalFigures alone = TypicalOf(c, 1);
    const Seconds tool = alone.tool;
    const WindowFigures& window = alone.window;
    std::printf(
        "%dx%d %s depth %d: window search %.4f s, search tool %.4f s, ratio %.2f; whole turn "
        "%.4f s; longest gap between handled events %.1f ms\n",
        c.size, c.size, c.kind == SearchKind::kCutOff ? "cut-off" : "minimax", c.depth,
        window.search.count(), tool.count(), window.search.count() / tool.count(),
        window.turn.count(), window.longestGap.count() * 1000);
    for (const int threads : BenchThreadCounts()) {
      if (threads == 1) {
        continue;
      }
      const TypicalFigures threaded = TypicalOf(c, threads);
      std::printf(
          "  on %d threads window search %.4f s, search tool %.4f s, threaded ratio %.2f, "
          "longest gap %.1f ms\n",
          threads, threaded.window.search.count(), threaded.tool.count(),
          threaded.window.search.count() / threaded.tool.count(),
          threaded.window.longestGap.count() * 1000);
    }
  }
  return 0;
}
