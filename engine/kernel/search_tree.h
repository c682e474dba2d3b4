// One search of the game tree, for either search, node by node. A node is a depth-first
// negamax node: it takes its values and bounds from the point of view of its side to move
// (node_rules.h), negates its child's answer, and turns values into black's only for the
// hooks and the move scores. It plays its moves on the bit-parallel position of a search
// board (search_board.h), which it holds for itself, and keeps the evaluation up to date move
// by move (incremental evaluation) instead of counting it anew at every leaf.
//
// The top-level node takes Steps 2 to 10 through the top node's scan (node_scan.h), which the
// parallel walk runs too; every node below runs them here.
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
// The search's stop (SearchControl::RequestStop, from a hook or another thread) ends every
// node at once, without a further hook; so does the request to give the search up
// (SearchSignals::giveUp), which every node above the parents of leaves polls as it begins,
// calling the pulse there too.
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
#include <optional>
#include <span>
#include <type_traits>

#include "engine/evaluate.h"
#include "engine/kernel/bit_board.h"
#include "engine/kernel/byte_board_mirror.h"
#include "engine/kernel/kernel_build.h"
#include "engine/kernel/node_rules.h"
#include "engine/kernel/node_scan.h"
#include "engine/kernel/search_board.h"
#include "engine/kernel/search_control.h"
#include "engine/kernel/wide_board.h"
#include "engine/kernels.h"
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

  // The top-level node: tries every legal move of side on the board in scan order, and
  // returns the best value with its move (kNoMove when none was chosen). The bounds, read by the
  // cut-off search alone, and the value are from black's point of view. With from, the node is
  // taken up where another search left it, as the window takes a parallel search over: from the
  // cell after the ones behind it, with its scan, move scores, leaves and window so far.
  SearchResult Search(int depth, char side, CutOffBounds bounds,
                      const TopNodeState* from = nullptr) {
    NodeScan scan(side, kCutOff, kCutOff ? bounds : CutOffBounds{});
    int scanned = 0;
    if (from == nullptr) {
      control_.window_ = SearchWindow::Open();
      // The top level's grid, which its scan leaves unscored: it keeps its scores here.
      control_.topMoveScores_ = levels_[0];
    } else {
      scan = from->scan;
      scanned = from->scanned;
      control_.positionsSearched_ = from->leaves;
      control_.topMoveScores_ = from->moveScores;
      control_.window_ = {from->scan.Window(), from->childrenWindow};
    }
    control_.handedBackAfter_ = kNoMove;
    const Position position = board_.PositionOf(ColourOf(side));
    Node node(nullptr, 0, depth, SignOf(side), Bounds{}, position, board_.OwnScore(position),
              Board::Discs(position), levels_[0]);
    if constexpr (Promises::kFollowsProgress) {
      node.scan.asked = scanned;
      node.scan.progress = scanned;
    }
    TopSteps steps(*this, node, scanned);
    TopReport top{size_, scanned, control_.topMoveScores_};
    // Step 1 is the scan's. A node above the parents of leaves polls the signals as it begins.
    const bool begins = !Stopped() && (depth == 0 || !Signalled());
    const ScanEnd end = begins ? ScanNode(scan, steps, &top) : ScanEnd::kEndedEarly;
    // Step 11.
    if (end != ScanEnd::kEndedEarly && Shows(node)) {
      hooks_.NodeDone(node.Side(), control_.topMoveScores_, kCutOff);
    }
    control_.window_.top = scan.Window();
    mirror_.Restore();
    return scan.Result();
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
    if (node.scoresKept) {
      ClearScores(node.moveScores);
    }
    return choice;
  }

  Choice SearchSubtree(Node& node) { return SearchNode<false>(node); }

  // The top-level node's steps in its scan (node_scan.h): Steps 2, 3, 5, 6 and 8 of a node of
  // this tree, and the request to hand back the rest of the scan.
  class TopSteps {
   public:
    struct Trial {
      Cell cell;
      Flips flips;
    };

    // The scan goes on after its first scanned cells.
    TopSteps(SearchTree& tree, Node& node, int scanned)
        : tree_(tree),
          node_(node),
          candidates_(tree.board_.Candidates(node.position)),
          scanned_(scanned) {}

    // Step 2.
    bool Next(Trial& trial) {
      while (tree_.NextMove(node_.position, candidates_, trial.cell, trial.flips)) {
        if (trial.cell.x * tree_.size_ + trial.cell.y >= scanned_) {
          return true;
        }
      }
      return false;
    }
    static int CellOf(const Trial& trial) { return rules::CellIndex(trial.cell.x, trial.cell.y); }
    // Steps 3 and 10.
    bool ReachCell(int order) { return tree_.AskCells(node_, order); }
    // Steps 5 and 6, with the bounds that scan hands the child, from the child's point of view.
    std::optional<TrialValue> Score(const Trial& trial, const NodeScan& scan) {
      Bounds childBounds{};
      if constexpr (kCutOff) {
        const CutOffBounds bounds = scan.ChildBounds();
        childBounds = {-node_.sign * bounds.cutBound, -node_.sign * bounds.passBound};
      }
      TrialValue tried;
      const bool played =
          node_.depth == 0
              ? tree_.template Try<true>(node_, childBounds, trial.cell, trial.flips, tried)
              : tree_.template Try<false>(node_, childBounds, trial.cell, trial.flips, tried);
      if (!played) {
        return std::nullopt;
      }
      return TrialValue{node_.sign * tried.value, tried.competes};
    }
    static bool PassOver() { return false; }
    // Step 8.
    bool Recorded(const Trial& trial, const NodeScan&, bool) {
      return tree_.TakeBack(node_, trial.cell, trial.flips);
    }
    // Step 9 at the top.
    bool HandsBack(const Trial& trial) { return node_.depth > 0 && tree_.HandsBack(trial.cell); }

   private:
    SearchTree& tree_;
    Node& node_;
    Cells candidates_;
    const int scanned_;
  };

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
      // quiet scan began and cannot start before it ends.
      if (kLeaves && ReadsNoBounds(node) && CallsNoMoreHooks(node)) {
        ScanQuietly(node, choice, cell, flips, candidates);
        return true;
      }
      // Steps 5 and 6.
      TrialValue trial;
      if (!Try<kLeaves>(node, ChildBoundsOf(node, choice.best), cell, flips, trial)) {
        return false;
      }
      // Step 7.
      Record(node, choice, cell, trial);
      // Step 8.
      if (!TakeBack(node, cell, flips)) {
        return false;
      }
      // Step 9. The trial's own value is tested, whether or not it competed for the best.
      if (kCutOff && CutTest(node, trial.value)) {
        return true;
      }
    }
    // Step 10.
    return AskCells(node, cells_);
  }

  // Steps 5 and 6: the trial played and scored with childBounds into trial; false when a stop
  // was requested, the trial then taken back.
  template <bool kLeaves>
  REVERSI_INLINE bool Try(Node& node, const Bounds& childBounds, const Cell& cell,
                          const Flips& flips, TrialValue& trial) {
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
    if (!Stopped()) {
      trial = ScoreTrial<kLeaves>(node, childBounds, cell, flips);
    }
    if (Stopped()) {
      // The search returns at once; the rest of the byte board is restored when it ends.
      if constexpr (kPaintsAlong) {
        mirror_.TakeBack(cell, flips, node.Side());
      }
      return false;
    }
    return true;
  }

  // Step 8: the trial taken back. Returns false when a stop was requested.
  REVERSI_INLINE bool TakeBack(const Node& node, const Cell& cell, const Flips& flips) {
    if constexpr (kPaintsAlong) {
      mirror_.TakeBack(cell, flips, node.Side());
    }
    if (Shows(node)) {
      hooks_.TrialUndone();
    }
    return !Stopped();
  }

  // The bounds of the next trial's child, from the child's point of view, after the node's
  // best so far.
  static Bounds ChildBoundsOf(const Node& node, int best) {
    if constexpr (kCutOff) {
      return ChildBounds(node.bounds, best);
    } else {
      return {};
    }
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

  // Step 9, the cut test, which narrows the search's window on the top node's children,
  // whose cut tests read the bounds it was handed (the top node's scan narrows its own).
  REVERSI_INLINE bool CutTest(const Node& node, int value) {
    const bool cut = CutsOff(value, CutBoundOf(node.bounds));
    if (!ReadsNoBounds(node)) {
      NarrowTo(control_.window_.children, value, cut);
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
      return SettledOrUnasked(node) && !FillsBoard(node.discs, cells_) && !hooks_.ShowsNow();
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
  REVERSI_INLINE void ScanQuietly(const Node& node, Choice& choice, Cell cell, Flips flips,
                                  Cells rest) {
    const int score = node.score;
    const int cutBound = CutBoundOf(node.bounds);
    int best = choice.best;
    std::ptrdiff_t move = choice.move;
    std::int64_t leaves = 0;
    do {
      const int value = score + board_.Gain(cell, flips);
      const int index = rules::CellIndex(cell.x, cell.y);
      ++leaves;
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
  REVERSI_INLINE TrialValue ScoreTrial(Node& node, const Bounds& childBounds, const Cell& cell,
                                       const Flips& flips) {
    const int score = node.score + board_.Gain(cell, flips);
    // kLeaves alone first, so that the compiler leaves the child search out of a node of leaves.
    if (kLeaves || ScoredAsLeaf(kLeaves, FillsBoard(node.discs, cells_))) {
      return ScoreLeaf(node, cell, flips, score);
    }
    // The child sees the score negated.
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
  REVERSI_INLINE TrialValue ScoreLeaf(const Node& node, const Cell& cell, const Flips& flips,
                                      int score) {
    int value = score;
    if (FillsBoard(node.discs, cells_)) {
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

  // Step 8: keeps the trial's value among the node's move scores, and takes the trial as the
  // node's choice when it competes and improves on it.
  REVERSI_INLINE void Record(Node& node, Choice& choice, const Cell& cell,
                             const TrialValue& trial) {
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

  // Whether the node's move scores are kept: for hooks that read them (the top node's scan
  // keeps its own).
  static bool KeepsScores(const Node&) { return Promises::kReadsMoveScores; }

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

  // Calls the pulse and polls the request to give the search up, which ends it as a stop does
  // once it is set. Only the nodes above the parents of leaves do: a parent of leaves scans its
  // few hundred leaves in microseconds.
  bool Signalled() {
    const SearchSignals& sent = control_.signals_;
    if (sent.pulse != nullptr) {
      sent.pulse(sent.context);
    }
    if (sent.giveUp != nullptr && sent.giveUp->load(std::memory_order_relaxed)) {
      control_.GiveUp();
    }
    return Stopped();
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

// The levels that a search of depth from game can reach: one more than its plies (below 0
// counts as 0), and no more than the empty cells allow, since every level below the top fills
// one more cell. The same on every board, so that the grids are sized before one is chosen.
inline int LevelsFor(const rules::GameState& game, int depth) {
  const int empty = rules::CellCount(game) - rules::DiscCount(game);
  return std::max(0, std::min(depth, empty - 1)) + 1;
}

// The one choice of a search's tree, and its search of the top node (SearchTree::Search): the
// search board for the game's n × n board (one of up to 8 × 8 fits one word per colour, one of
// up to 11 × 11 two) and, for the cut-off search, the tree whose nodes test for a cut. levels:
// as SearchTree takes them, at least LevelsFor(game, search.depth). With from, the top node is
// taken up where another search left it.
template <typename Hooks>
SearchResult SearchOnTree(rules::GameState& game, Hooks& hooks, SearchControl& control,
                          std::span<MoveScores> levels, const QuietSearch& search,
                          const TopNodeState* from) {
  const int depth = std::max(search.depth, 0);
  const bool small = game.boardSize <= SmallBoard::kMaxSize;
  const bool mid = !small && game.boardSize <= MidBoard::kMaxSize;
  const bool cutOff = search.kind == SearchKind::kCutOff;
  if (small && cutOff) {
    SearchTree<Hooks, SmallBoard, true> tree(game, hooks, control, levels);
    return tree.Search(depth, search.side, search.bounds, from);
  }
  if (small) {
    SearchTree<Hooks, SmallBoard, false> tree(game, hooks, control, levels);
    return tree.Search(depth, search.side, search.bounds, from);
  }
  if (mid && cutOff) {
    SearchTree<Hooks, MidBoard, true> tree(game, hooks, control, levels);
    return tree.Search(depth, search.side, search.bounds, from);
  }
  if (mid) {
    SearchTree<Hooks, MidBoard, false> tree(game, hooks, control, levels);
    return tree.Search(depth, search.side, search.bounds, from);
  }
  if (cutOff) {
    SearchTree<Hooks, WideBoard, true> tree(game, hooks, control, levels);
    return tree.Search(depth, search.side, search.bounds, from);
  }
  SearchTree<Hooks, WideBoard, false> tree(game, hooks, control, levels);
  return tree.Search(depth, search.side, search.bounds, from);
}

REVERSI_KERNEL_END
}  // namespace engine
