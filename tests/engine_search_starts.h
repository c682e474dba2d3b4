// The searches that the tests start below the program's one entry (engine/search_start.h), from
// the game's own turn, with the bounds that the entry makes: one kernel's search on the
// caller's thread, and a search of a searcher with the two searches (the engine's
// BasicSearcher with the tests' hooks, or the oracle).
#pragma once

#include <atomic>

#include "engine/kernels.h"
#include "engine/search_request.h"
#include "rules/board.h"

namespace engine_test {

// The engine's BasicSearcher, or any searcher with the same two searches.
template <typename Searcher>
concept TwoSearches = requires(Searcher& searcher, int& move) {
  searcher.SearchMinimax(0, rules::kBlack, move, move);
};

template <TwoSearches Searcher>
engine::SearchResult SearchWith(Searcher& searcher, engine::SearchKind kind, int depth, char side) {
  engine::SearchResult result{0, engine::kNoMove, engine::kNoMove};
  if (kind == engine::SearchKind::kMinimax) {
    result.value = searcher.SearchMinimax(depth, side, result.x, result.y);
  } else {
    result.value = searcher.SearchAlphaBeta(
        depth, side, result.x, result.y, engine::QuietSearch::FromTheTop(kind, depth, side).bounds);
  }
  return result;
}

// The search of game by kernel alone; sent, the signals, as for SearchBy.
inline engine::QuietOutcome SearchAlone(const engine::SearchKernel& kernel,
                                        const rules::GameState& game, engine::SearchKind kind,
                                        int depth, char side,
                                        const engine::SearchSignals& sent = {}) {
  return engine::SearchBy(kernel, game, engine::QuietSearch::FromTheTop(kind, depth, side), sent);
}

// The same by the process's kernel (ChosenSearchKernel).
inline engine::QuietOutcome SearchAlone(const rules::GameState& game, engine::SearchKind kind,
                                        int depth, char side,
                                        const engine::SearchSignals& sent = {}) {
  return SearchAlone(engine::ChosenSearchKernel(), game, kind, depth, side, sent);
}

}  // namespace engine_test
