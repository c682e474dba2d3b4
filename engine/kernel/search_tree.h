// One search of the game tree, for either search, node by node. A node is a depth-first
// negamax node: it takes its values and bounds from the point of view of its side to move
// (node_rules.h), negates its child's answer, and turns values into black's only for the
// hooks and the move scores. It plays its moves on the bit-parallel position of a search
// board (search_board.h), which it holds for itself, and keeps the evaluation up to date move
// by move (incremental evaluation) instead of counting it anew at every leaf.
//
// The steps of a node, as the code below marks them:
//   Step 1. No move yet, and a best that every evaluated position beats.
//   Step 2. The next legal move in scan order, x outer and y inner; none left: Step 10.
//   Step 3. The depth setting asked for every cell the scan has passed, legal or not, and the
//           progress reported where its answer is the node's depth.
//   Step 4. The quiet scan: in a node whose trials are all leaves, none of which fills the
//           board, once no hook can be called before the node ends, the rest of its leaves
//           are scored in registers and the node goes to Step 11.
//   Step 5. The trial played: TrialPlaced.
//   Step 6. The trial scored: as a leaf at depth 0 or when it fills the board (LeafScored),
//           otherwise by the child node one level deeper, whose answer is negated.
//   Step 7. The trial recorded: its move score, and the node's best when it competes and
//           improves on it.
//   Step 8. The trial taken back: TrialUndone.
//   Step 9. The cut-off test, in the cut-off search only: a trial below the cut bound ends
//           the scan (Step 11). Otherwise on with Step 2. On the top two levels, whose cut
//           tests read the bounds the search was handed, each test also narrows the search's
//           window (node_rules.h); those levels never take the quiet scan of Step 4. At the
//           top, a request to hand back the rest of the scan (SearchSignals) ends it too.
//   Step 10. The depth setting asked for the cells after the last move, as in Step 3.
//   Step 11. NodeDone, and the best value and its move handed back.
// A stop requested in any hook ends every node at once, without a further hook; so does the
// stop signal of SearchControl::SignalWith, which every node above the parents of leaves polls
// as it begins, calling the pulse there too.
//
// Which steps call which hooks depends on what the hooks promise (HookTraits in
// search_hooks.h, with the table of the program's hooks classes):
//   - Hooks that do not follow progress skip Steps 3 and 10. Hooks whose depth setting is
//     steady are asked in Step 3 until an answer names another depth than the node's; the
//     answer is then settled until the node next calls a hook (Step 5).
//   - Hooks that show on demand are called in Steps 5, 6, 8 and 11 only while they show now.
//     While they do not, a node whose trials are all leaves takes the quiet scan of Step 4 as
//     soon as its depth setting is settled or not followed.
//   - Hooks that read the game see the byte board mirror the search: painted along with
//     every trial (Steps 5 and 8), or, for hooks that show on demand, rebuilt just before each
//     call that shows the search.
//
// So the window with its displays off (SearchDisplay: it follows progress, its depth setting
// is steady, it shows on demand and shows nothing now) takes these steps in a node at depth
// 0, whose trials are all leaves: Step 1; Step 2, the first legal move; Step 3, which asks the
// depth setting once, for the first cell, and unless the answer is 0 takes it as settled;
// Step 4, all the node's leaves scored without a hook; Step 11, which calls no hook. Its
// parent at depth 1 takes, for each move, Step 2, Step 3 with one question (unless the
// answer is 1), and Steps 5 to 9 without a hook, the child searched inline in Step 6; then
// Steps 10 and 11.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <experimental/simd>
#include <span>
#include <type_traits>

#include "engine/evaluate.h"
#include "engine/kernel/bit_board.h"
#include "engine/kernel/byte_board_mirror.h"
#include "engine/kernel/kernel_build.h"
#include "engine/kernel/node_rules.h"
#include "engine/kernel/search_board.h"
#include "engine/kernel/search_control.h"
#include "engine/kernel/wide_board.h"
#include "engine/search_hooks.h"
#include "rules/board.h"

namespace engine {
REVERSI_KERNEL_BEGIN

template <typename Hooks, typename Board, bool kCutOff>
class SearchTree {
  static_assert(SearchBoard<Board>);
  using Promises = HookTraits<Hooks>;
  using Mirror = ByteBoardMirror<Board>;

 public:
  // Nothing, in place of what only some searches or hooks need.
  struct Unused {};
  // The bounds of a node: only the cut-off search has them.
  using Bounds = std::conditional_t<kCutOff, CutOffBounds, Unused>;

  // levels: one grid of move scores for each level of the tree, all kUnscored, as many as
  // LevelsFor tells; the search leaves them so.
  SearchTree(rules::GameState& game, Hooks& hooks, SearchControl& control,
             std::span<MoveScores> levels)
      : game_(game),
        hooks_(hooks),
        control_(control),
        levels_(levels),
        board_(game),
        mirror_(game, board_),
        size_(game.boardSize),
        cells_(rules::CellCount(game)) {}

  // The levels that a search of depth from game can reach: one more than its plies, and no
  // more than the empty cells allow, since every level below the top fills one more cell.
  static int LevelsFor(const rules::GameState& game, int depth) {
    const int empty = rules::CellCount(game) - Board::Discs(Board(game).PositionOf(kBlackColour));
    return std::max(0, std::min(depth, empty - 1)) + 1;
  }

  // The top-level node: tries every legal move of side on the board in scan order, and
  // returns the best value with its move in x, y (kNoMove when none was chosen). The bounds
  // and the value are from black's point of view.
  int Search(int depth, char side, int& x, int& y, Bounds bounds) {
    const int sign = SignOf(side);
    Bounds ownBounds{};
    if constexpr (kCutOff) {
      ownBounds = {sign * bounds.cutBound, sign * bounds.passBound};
    }
    control_.window_ = SearchWindow::Open();
    control_.handedBackAfter_ = kNoMove;
    const Position position = board_.PositionOf(ColourOf(side));
    Node node(nullptr, 0, depth, sign, ownBounds, position, board_.OwnScore(position),
              Board::Discs(position), levels_[0]);
    const Choice choice = depth == 0 ? SearchNode<true>(node) : SearchSubtree(node);
    const int move = static_cast<int>(choice.move);
    x = move == kNoMove ? kNoMove : move / rules::kMaxBoardSize;
    y = move == kNoMove ? kNoMove : move % rules::kMaxBoardSize;
    mirror_.Restore();
    return sign * choice.best;
  }

 private:
  using Position = typename Board::Position;
  using Cell = typename Board::Cell;
  using Flips = typename Board::Flips;
  using Cells = typename Board::Cells;

  // How the byte board mirrors the search for hooks that read it: painted along with every
  // trial, or rebuilt before the calls of hooks that tell when they show the search.
  static constexpr bool kPaintsAlong = Promises::kReadsGame && !Promises::kShowsOnDemand;
  static constexpr bool kRebuildsOnDemand = Promises::kReadsGame && Promises::kShowsOnDemand;
  // Whether a node's depth setting can settle (Step 3).
  static constexpr bool kSettles = Promises::kFollowsProgress && Promises::kDepthSettingSteady;

  // A node's best value so far and its move, held in the node's own call, where the compiler
  // can keep it in registers. The move takes a whole register of its own: packed with the
  // best into one word, it would be stored narrow and loaded wide, which defeats the
  // processor's store-to-load forwarding.
  struct Choice {
    int best;
    std::ptrdiff_t move;  // the storage index of the best move's cell, or kNoMove
  };

  // How far a node's scan has asked the depth setting and reported its progress.
  struct ScanProgress {
    int asked = 0;         // cells of the scan whose depth setting was asked
    bool settled = false;  // the last answer named another depth, and no hook ran since
    int progress = 0;      // cells reported to ReportProgress
  };

  // The storage of one node, on the stack of its own call, and the move scores of its level:
  // nothing is allocated.
  struct Node {
    Node(const Node* parent, int level, int depth, int sign, Bounds bounds,
         const Position& position, int score, int discs, MoveScores& moveScores)
        : parent(parent),
          level(level),
          depth(depth),
          sign(sign),
          bounds(bounds),
          position(position),
          score(score),
          discs(discs),
          moveScores(moveScores) {}

    char Side() const { return sign > 0 ? rules::kBlack : rules::kWhite; }

    const Node* const parent;  // none at the top
    const int level;           // 0 at the top
    const int depth;
    const int sign;  // SignOf the node's side to move
    // From the point of view of the side to move, as are score and the values of the trials.
    [[no_unique_address]] const Bounds bounds;
    const Position position;  // with side to move
    const int score;          // the evaluation of the node's position without its end term
    const int discs;          // on the node's position
    [[no_unique_address]] std::conditional_t<Promises::kFollowsProgress, ScanProgress, Unused> scan;
    MoveScores& moveScores;
    bool scoresKept = false;  // whether moveScores holds the value of a trial
    // While a child searches, for the rebuilt byte board.
    [[no_unique_address]] std::conditional_t<kRebuildsOnDemand, typename Mirror::Trial, Unused>
        trial;
  };

  // The value of one trial move and whether it may become the node's best.
  struct Trial {
    int value = 0;
    bool competes = false;
  };

  // One node. kLeaves: its depth is 0, so that every trial is a leaf. Such a node needs no
  // recursion, and the compiler keeps it tight. Most nodes are such, and most of them end
  // after a leaf or two, so they are searched inline in their parent's loop, where a call
  // would cost them about as much as their leaves. The other nodes are searched by
  // SearchSubtree, which recurses.
  template <bool kLeaves>
  REVERSI_INLINE Choice SearchNode(Node& node) {
    // Step 1.
    Choice choice{kInitialBest, kNoMove};
    const bool finished = Scan<kLeaves>(node, choice);
    // Step 11.
    if (finished && Shows(node)) {
      hooks_.NodeDone(node.Side(), node.moveScores, kCutOff);
    }
    if (node.level == 0) {
      control_.topMoveScores_ = node.moveScores;
    }
    if (node.scoresKept) {
      ClearScores(node.moveScores);
    }
    return choice;
  }

  Choice SearchSubtree(Node& node) { return SearchNode<false>(node); }

  // Steps 2 to 10. Returns false when a stop was requested: the node then returns at once
  // and calls no further hook.
  template <bool kLeaves>
  REVERSI_INLINE bool Scan(Node& node, Choice& choice) {
    if (Stopped() || (!kLeaves && Signalled())) {
      return false;
    }
    Cells candidates = board_.Candidates(node.position);
    Cell cell;
    Flips flips;
    // Step 2.
    while (NextMove(node.position, candidates, cell, flips)) {
      // Step 3.
      if (!AskCells(node, cell.x * size_ + cell.y + 1)) {
        return false;
      }
      // Step 4. The node then ends without NodeDone, since the hooks showed nothing when the
      // quiet scan began and cannot start before it ends: only the top node's scores are read
      // afterwards.
      if (kLeaves && ReadsNoBounds(node) && CallsNoMoreHooks(node)) {
        if (node.level == 0) {
          node.scoresKept = true;
          ScanQuietly<true>(node, choice, cell, flips, candidates);
        } else {
          ScanQuietly<false>(node, choice, cell, flips, candidates);
        }
        return true;
      }
      // Step 5. Hooks are called from here on, by this trial or by the nodes below it.
      if constexpr (kSettles) {
        node.scan.settled = false;
      }
      if constexpr (kPaintsAlong) {
        mirror_.Play(cell, flips, node.Side());
      }
      if (ShowsTrial(node, cell, flips)) {
        hooks_.TrialPlaced();
      }
      // Step 6.
      Trial trial;
      if (!Stopped()) {
        trial = ScoreTrial<kLeaves>(node, choice.best, cell, flips);
      }
      if (Stopped()) {
        // The search returns at once; the rest of the byte board is restored when it ends.
        if constexpr (kPaintsAlong) {
          mirror_.TakeBack(cell, flips, node.Side());
        }
        return false;
      }
      // Step 7.
      Record(node, choice, cell, trial);
      // Step 8.
      if constexpr (kPaintsAlong) {
        mirror_.TakeBack(cell, flips, node.Side());
      }
      if (Shows(node)) {
        hooks_.TrialUndone();
      }
      if (Stopped()) {
        return false;
      }
      // Step 9. The trial's own value is tested, whether or not it competed for the best.
      if (kCutOff && CutTest(node, trial.value)) {
        return true;
      }
      if (!kLeaves && node.level == 0 && HandsBack(cell)) {
        return true;
      }
    }
    // Step 10.
    return AskCells(node, cells_);
  }

  // Step 2: the next legal move among the candidates, with what it turns; false when none is
  // left.
  REVERSI_INLINE bool NextMove(const Position& position, Cells& candidates, Cell& cell,
                               Flips& flips) const {
    while (candidates.Next(cell)) {
      flips = board_.FlipsOf(position, cell);
      if (!flips.None()) {
        return true;
      }
    }
    return false;
  }

  // Steps 3 and 10: asks the depth setting for the cells of the scan before end that were not
  // asked yet, as the scan passes each of them, legal or not; a node whose depth is the
  // answer reports its progress. Returns false when a stop was requested.
  REVERSI_INLINE bool AskCells(Node& node, int end) {
    if constexpr (Promises::kFollowsProgress) {
      if (kSettles && node.scan.settled) {
        node.scan.asked = end;
        return true;
      }
      for (; node.scan.asked < end; ++node.scan.asked) {
        if (Stopped()) {
          return false;
        }
        const bool watched = hooks_.DepthSetting() == node.depth;
        // A stop requested while the depth is asked reports nothing more.
        if (watched && !Stopped()) {
          ++node.scan.progress;
          hooks_.ReportProgress(node.scan.progress, cells_);
        }
        if (Stopped()) {
          return false;
        }
        if constexpr (kSettles) {
          if (!watched) {
            node.scan.asked = end;
            node.scan.settled = true;
            break;
          }
        }
      }
    }
    return true;
  }

  // Step 9, the cut test, which narrows the search's window on the two levels whose cut tests
  // read the bounds it was handed.
  REVERSI_INLINE bool CutTest(const Node& node, int value) {
    const bool cut = CutsOff(value, CutBoundOf(node.bounds));
    if (!ReadsNoBounds(node)) {
      NarrowTo(node.level == 0 ? control_.window_.top : control_.window_.children, value, cut);
    }
    return cut;
  }

  // Whether a node's cut tests read none of the bounds handed to the search: below the top two
  // levels, or in the full-width search. Only such nodes take the quiet scan, which keeps no
  // window.
  static bool ReadsNoBounds(const Node& node) { return !kCutOff || node.level > 1; }

  // Step 4: whether the rest of a scan whose trials are all leaves calls no hook: the hooks
  // show nothing, and the depth setting is settled on another depth than the node's or not
  // followed. Neither can change while no hook is called. Trials that fill the board are left
  // to the scan that calls hooks, since only their value has an end term.
  REVERSI_INLINE bool CallsNoMoreHooks(const Node& node) const {
    if constexpr (Promises::kShowsOnDemand) {
      return SettledOrUnasked(node) && node.discs + 1 != cells_ && !hooks_.ShowsNow();
    } else {
      return false;
    }
  }

  static bool SettledOrUnasked(const Node& node) {
    if constexpr (Promises::kFollowsProgress) {
      return node.scan.settled;
    } else {
      return true;
    }
  }

  // Step 4: the rest of a scan of leaves that calls no hook, from cell, whose move turns
  // flips. It writes nothing but its locals and the node's move scores until it ends, so that
  // the compiler can keep the position and the node in registers throughout.
  template <bool kKeepsScores>
  REVERSI_INLINE void ScanQuietly(const Node& node, Choice& choice, Cell cell, Flips flips,
                                  Cells rest) {
    const int score = node.score;
    const int cutBound = CutBoundOf(node.bounds);
    MoveScores& moveScores = node.moveScores;
    int best = choice.best;
    std::ptrdiff_t move = choice.move;
    std::int64_t leaves = 0;
    do {
      const int value = score + board_.Gain(cell, flips);
      const int index = rules::CellIndex(cell.x, cell.y);
      ++leaves;
      if constexpr (kKeepsScores) {
        moveScores[index] = node.sign * value;
      }
      TakeWhen(Takes(true, value, best), value, index, best, move);
      if (kCutOff && CutsOff(value, cutBound)) {
        break;
      }
    } while (NextMove(node.position, rest, cell, flips));
    choice = {best, move};
    control_.positionsSearched_ += leaves;
  }

  // Step 6: the trial is a leaf at depth 0 and when it fills the board. Otherwise the other
  // side answers one level deeper; best is the node's best so far. A child that chose no move
  // gives its initial best, negated as every answer is, which is recorded but never taken as
  // the best: the search lets no side pass.
  template <bool kLeaves>
  REVERSI_INLINE Trial ScoreTrial(Node& node, int best, const Cell& cell, const Flips& flips) {
    const int score = node.score + board_.Gain(cell, flips);
    // kLeaves alone first, so that the compiler leaves the child search out of a node of leaves.
    if (kLeaves || ScoredAsLeaf(kLeaves, node.discs + 1 == cells_)) {
      return ScoreLeaf(node, cell, flips, score);
    }
    // The child sees the score negated.
    Bounds childBounds{};
    if constexpr (kCutOff) {
      childBounds = ChildBounds(node.bounds, best);
    }
    if constexpr (kRebuildsOnDemand) {
      node.trial = {true, cell, flips};
    }
    // A child whose trials are all leaves is searched inline. It is built apart from a child
    // that recurses, whose storage a call can reach, so that the compiler can keep it in
    // registers.
    const auto child = [&] {
      return Node(&node, node.level + 1, node.depth - 1, -node.sign, childBounds,
                  Board::After(node.position, cell, flips), -score, node.discs + 1,
                  levels_[node.level + 1]);
    };
    Choice answer;
    if (node.depth == 1) {
      Node leafNode = child();
      answer = SearchNode<true>(leafNode);
    } else {
      Node subtree = child();
      answer = SearchSubtree(subtree);
    }
    if constexpr (kRebuildsOnDemand) {
      node.trial = {};
    }
    return {-answer.best, answer.move != kNoMove};
  }

  // Step 6: a leaf, from its score without the end term. Hooks that read the game may read
  // the leaf's terms when it is shown.
  REVERSI_INLINE Trial ScoreLeaf(const Node& node, const Cell& cell, const Flips& flips,
                                 int score) {
    int value = score;
    if (node.discs + 1 == cells_) {
      value += EndTerm(node, cell, flips);
    }
    ++control_.positionsSearched_;
    if (ShowsTrial(node, cell, flips)) {
      if constexpr (Promises::kReadsGame) {
        Evaluate(game_, control_.cellScores_);
      }
      hooks_.LeafScored(node.sign * value, control_.positionsSearched_);
    }
    return {value, true};
  }

  // The end term of the full board that the trial leaves, from the point of view of the
  // node's side. Only such a rare trial counts discs.
  int EndTerm(const Node& node, const Cell& cell, const Flips& flips) const {
    // The other side is to move on the full board.
    const int lead = -Board::Lead(Board::After(node.position, cell, flips));
    if (lead > 0) {
      return kWinBonus;
    }
    return lead < 0 ? -kWinBonus : 0;
  }

  // Step 7: keeps the trial's value among the node's move scores, and takes the trial as the
  // node's choice when it competes and improves on it.
  REVERSI_INLINE void Record(Node& node, Choice& choice, const Cell& cell, const Trial& trial) {
    const int index = rules::CellIndex(cell.x, cell.y);
    if (KeepsScores(node)) {
      node.moveScores[index] = node.sign * trial.value;
      node.scoresKept = true;
    }
    TakeWhen(Takes(trial.competes, trial.value, choice.best), trial.value, index, choice.best,
             choice.move);
  }

  // Takes value and its move as the best when better, by a branchless select: whether a trial
  // beats the best so far is as hard to foresee as the values themselves, which would make a
  // jump mispredict.
  static void TakeWhen(bool better, int value, std::ptrdiff_t index, int& best,
                       std::ptrdiff_t& move) {
    const int mask = -static_cast<int>(better);
    best ^= (best ^ value) & mask;
    move ^= (move ^ index) & mask;
  }

  // Whether the node's move scores are kept: for hooks that read them, and at the top.
  static bool KeepsScores(const Node& node) {
    return Promises::kReadsMoveScores || node.level == 0;
  }

  static int CutBoundOf(const Bounds& bounds) {
    if constexpr (kCutOff) {
      return bounds.cutBound;
    } else {
      return 0;
    }
  }

  // Whether to make the next call of TrialPlaced, LeafScored, TrialUndone or NodeDone:
  // always, unless the hooks tell when they show the search. Before a call to hooks that read
  // the game and show it on demand, the byte board is rebuilt, with the node's own trial when
  // it is on the board (ShowsTrial); makeTrial gives it, and is called only then, so that a
  // node whose hooks show nothing does not build it.
  REVERSI_INLINE bool Shows(const Node& node) {
    return ShowsWith(node, [] { return typename Mirror::Trial{}; });
  }
  REVERSI_INLINE bool ShowsTrial(const Node& node, const Cell& cell, const Flips& flips) {
    return ShowsWith(node, [&] { return typename Mirror::Trial{true, cell, flips}; });
  }
  template <typename MakeTrial>
  REVERSI_INLINE bool ShowsWith(const Node& node, MakeTrial makeTrial) {
    if constexpr (Promises::kShowsOnDemand) {
      if (!hooks_.ShowsNow()) {
        return false;
      }
      if constexpr (kRebuildsOnDemand) {
        mirror_.Rebuild(node, makeTrial());
      }
    }
    return true;
  }

  // The storage from the first cell of the largest board of its kind to its last, in whole
  // blocks of a vector fill: the cells outside the board in play are never scored.
  static void ClearScores(MoveScores& moveScores) {
    using Block = std::experimental::fixed_size_simd<int, 8>;
    constexpr int kLast = rules::CellIndex(Board::kMaxSize - 1, Board::kMaxSize - 1);
    static_assert(rules::kStorageCells % Block::size() == 0);
    const Block unscored(kUnscored);
#pragma GCC unroll 64
    for (int i = 0; i <= kLast; i += Block::size()) {
      unscored.copy_to(&moveScores[i], std::experimental::element_aligned);
    }
  }

  bool Stopped() const { return control_.StopRequested(); }

  // Step 9 at the top: whether the caller asks for the rest of the scan back, which it then
  // takes up after cell.
  bool HandsBack(const Cell& cell) {
    const std::atomic<bool>* asked = control_.signals_.handBack;
    if (asked == nullptr || !asked->load(std::memory_order_relaxed)) {
      return false;
    }
    control_.handedBackAfter_ = rules::CellIndex(cell.x, cell.y);
    return true;
  }

  // Calls the pulse and polls the stop signal, which turns into a stop request once it is set.
  // Only the nodes above the parents of leaves do: a parent of leaves scans its few hundred
  // leaves in microseconds.
  bool Signalled() {
    const SearchSignals& sent = control_.signals_;
    if (sent.pulse != nullptr) {
      sent.pulse(sent.context);
    }
    if (sent.stop != nullptr && sent.stop->load(std::memory_order_relaxed)) {
      control_.stopRequested_ = true;
    }
    return control_.stopRequested_;
  }

  const rules::GameState& game_;  // which the mirror writes, for the evaluation of a leaf
  Hooks& hooks_;
  SearchControl& control_;
  const std::span<MoveScores> levels_;
  const Board board_;
  Mirror mirror_;
  const int size_;   // N
  const int cells_;  // N·N, which the discs of a full board number
};

// Calls search.template operator()<Board>() with the search board for an n × n board: a
// board of up to 8 × 8 fits one word per colour, one of up to 11 × 11 two.
template <typename Search>
decltype(auto) OnSearchBoard(int n, Search&& search) {
  if (n <= SmallBoard::kMaxSize) {
    return search.template operator()<SmallBoard>();
  }
  if (n <= MidBoard::kMaxSize) {
    return search.template operator()<MidBoard>();
  }
  return search.template operator()<WideBoard>();
}

REVERSI_KERNEL_END
}  // namespace engine
