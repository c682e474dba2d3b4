// The window's side of a long search: how much its displays cost against the search tool's
// searcher, and the longest time the window went without handling its events.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/search.h"
#include "ui/Unit1.h"

namespace {

using Seconds = std::chrono::duration<double>;

struct Case {
  int size;
  int depth;
  bool cutOff;
};

// Hooks that show nothing but, like the window's, may read the board at any call.
class BoardReadingHooks final : public engine::NoHooks {
 public:
  using engine::NoHooks::NoHooks;
};

// A search without a window from the start position, with the given hooks.
template <typename Hooks>
Seconds SearchWith(Hooks& hooks, const Case& c) {
  rules::GameState game;
  rules::ResetBoard(game, c.size);
  engine::BasicSearcher<Hooks> searcher(game, hooks);
  int x = -1;
  int y = -1;
  const auto start = std::chrono::steady_clock::now();
  if (c.cutOff) {
    const engine::CutOffBounds b = engine::TopLevelBounds(rules::kBlack);
    searcher.SearchAlphaBeta(c.depth, rules::kBlack, x, y, b.cutBound, b.passBound);
  } else {
    searcher.SearchMinimax(c.depth, rules::kBlack, x, y);
  }
  return std::chrono::steady_clock::now() - start;
}

struct WindowFigures {
  Seconds search;
  Seconds longestGap;
};

// A computer turn in the window from the start position, its diagnostics off.
WindowFigures WindowSearch(const Case& c) {
  TForm1 form;
  form.SetMessageBox([](const QString&) {});
  form.SetBlinkStep(std::chrono::milliseconds(0));
  form.SpinEdit1->setValue(c.size);
  form.SpinEdit2->setValue(c.depth);
  form.CheckBox4->setChecked(c.cutOff);
  form.show();
  form.NewGame();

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
  return {turn, std::chrono::nanoseconds(longestGapNs)};
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  QApplication app(argc, argv);
  const Case cases[] = {{6, 9, false}, {8, 11, true}, {20, 8, true}};
  for (const Case& c : cases) {
    // The search tool's hooks promise to read nothing, so its search keeps no byte board.
    engine::QuietHooks toolHooks;
    const Seconds tool = SearchWith(toolHooks, c);
    BoardReadingHooks readingHooks(c.depth);
    const Seconds reading = SearchWith(readingHooks, c);
    const WindowFigures window = WindowSearch(c);
    std::printf(
        "%dx%d %s depth %d: window turn %.3f s; search tool %.3f s (ratio %.2f); with hooks that "
        "read the board %.3f s (ratio %.2f); longest gap between handled events %.1f ms\n",
        c.size, c.size, c.cutOff ? "cut-off" : "minimax", c.depth, window.search.count(),
        tool.count(), window.search.count() / tool.count(), reading.count(),
        window.search.count() / reading.count(), window.longestGap.count() * 1000);
  }
  return 0;
}
