// One search of the game tree, node by node, for either search: the moves are found and
// played on the bit-parallel positions of a Board (SmallBoard, MidBoard or WideBoard), one
// position held by each node, and the evaluation is kept up to date move by move instead of
// counted anew at every leaf. The byte board follows the trials only as far as the hooks
// read it. A node takes its values and bounds from the point of view of its side to move
// (see node_rules.h) and turns them into black's for the hooks and the move scores.
#pragma once

#include <algorithm>
#include <cstddef>
#include <experimental/simd>
#include <optional>
#include <span>
#include <type_traits>

#include "engine/colour.h"
#include "engine/evaluate.h"
#include "engine/inlining.h"
#include "engine/node_rules.h"
#include "engine/search_control.h"
#include "engine/search_hooks.h"
#include "rules/board.h"

namespace engine {

template <typename Hooks, typename Board, bool kCutOff>
class SearchTree {
 public:
  // levels: one grid of move scores for each level of the tree, all kUnscored, as many as
  // LevelsFor tells; the search leaves them so.
  SearchTree(rules::GameState& game, Hooks& hooks, SearchControl& control,
             std::span<MoveScores> levels);

  // The levels that a search of depth from game can reach: one more than its plies, and no
  // more than the empty cells allow.
  static int LevelsFor(const rules::GameState& game, int depth);

  // Nothing, in place of what only some searches or hooks need.
  struct Unused {};
  // The bounds of a node: only the cut-off search has them.
  using Bounds = std::conditional_t<kCutOff, CutOffBounds, Unused>;

  // One node: tries every legal move of side on the board in scan order, scores it as a leaf
  // or by a child node, and returns the best value with its move in x, y (kNoMove when none
  // was chosen). The bounds and the value are from black's point of view.
  int Search(int depth, char side, int& x, int& y, Bounds bounds);

 private:
  using Position = typename Board::Position;
  using Cell = typename Board::Cell;
  using Flips = typename Board::Flips;
  using Cells = typename Board::Cells;

  // Hooks that read the game at every call see each trial painted onto the byte board and
  // taken off again; hooks that read it but tell when they show the search see the board
  // rebuilt just before the calls made then.
  static constexpr bool kPaintsAlong =
      HookTraits<Hooks>::kReadsGame && !HookTraits<Hooks>::kShowsOnDemand;
  static constexpr bool kRebuildsOnDemand =
      HookTraits<Hooks>::kReadsGame && HookTraits<Hooks>::kShowsOnDemand;

  // The trial of a node while it is on the board.
  struct TrialOnBoard {
    bool on = false;
    Cell cell{};
    Flips flips{};
  };

  // A node's best value so far and its move. It is kept apart from the node, in the node's
  // own call, where the compiler can hold it in registers. The move takes a whole register
  // of its own: packed with the best into one, it was read back from memory as a word wider
  // than the one written, which the processor cannot forward.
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
    [[no_unique_address]] std::conditional_t<HookTraits<Hooks>::kFollowsProgress, ScanProgress,
                                             Unused>
        scan;
    MoveScores& moveScores;
    bool scoresKept = false;  // whether moveScores holds the value of a trial
    // While a child searches, for hooks that show the search on demand.
    [[no_unique_address]] std::conditional_t<kRebuildsOnDemand, TrialOnBoard, Unused> trial;
  };

  // The value of one trial move and whether it may become the node's best.
  struct Trial {
    int value = 0;
    bool competes = false;
  };

  // kLeaves: the node's depth is 0, so that every trial is a leaf. Such a node has a search
  // of its own, without the recursion, that the compiler can keep tight: most trials are
  // its. The parent, whose children all have the same depth, chooses. Most nodes are such,
  // and most of them end after a leaf or two, so they are searched inline in their parent's
  // loop: a call would cost them about as much as their leaves. The other nodes are
  // searched by SearchSubtree, which recurses.
  template <bool kLeaves>
  REVERSI_INLINE Choice SearchNode(Node& node);
  Choice SearchSubtree(Node& node) { return SearchNode<false>(node); }
  template <bool kLeaves>
  REVERSI_INLINE bool Scan(Node& node, Choice& choice);
  // The work of one trial is kept in the scan's loop, where the compiler can keep it tight.
  REVERSI_INLINE bool AskCells(Node& node, int end);
  REVERSI_INLINE bool NextMove(const Position& position, Cells& candidates, Cell& cell,
                               Flips& flips) const;
  REVERSI_INLINE bool CallsNoMoreHooks(const Node& node) const;
  // Whether the depth setting needs no asking for the rest of the node's scan.
  static bool SettledOrUnasked(const Node& node) {
    if constexpr (HookTraits<Hooks>::kFollowsProgress) {
      return node.scan.settled;
    } else {
      return true;
    }
  }
  template <bool kKeepsScores>
  REVERSI_INLINE void ScanQuietly(const Node& node, Choice& choice, Cell cell, Flips flips,
                                  Cells rest);
  template <bool kLeaves>
  REVERSI_INLINE std::optional<int> TryMove(Node& node, Choice& choice, const Cell& cell,
                                            const Flips& flips);
  template <bool kLeaves>
  REVERSI_INLINE Trial ScoreTrial(Node& node, int best, const Cell& cell, const Flips& flips);
  // Whether the trial's own value ends the node's scan, whether or not it competed for the
  // best: only in the cut-off search.
  static bool CutsOffAt(const Node& node, int value) {
    return kCutOff && CutsOff(value, CutBoundOf(node.bounds));
  }
  static int CutBoundOf(const Bounds& bounds) {
    if constexpr (kCutOff) {
      return bounds.cutBound;
    } else {
      return 0;
    }
  }
  // Takes value and its move as the best when better. Whether a trial beats the best so far
  // is as hard to foresee as the values themselves, so by masks instead of a jump.
  static void TakeWhen(bool better, int value, std::ptrdiff_t index, int& best,
                       std::ptrdiff_t& move) {
    const int mask = -static_cast<int>(better);
    best ^= (best ^ value) & mask;
    move ^= (move ^ index) & mask;
  }
  REVERSI_INLINE void Record(Node& node, Choice& choice, const Cell& cell, const Trial& trial);
  REVERSI_INLINE int LeafValue(const Node& node, const Cell& cell, const Flips& flips, int score);
  REVERSI_INLINE Trial ScoreLeaf(const Node& node, const Cell& cell, const Flips& flips, int score);
  int EndTerm(const Node& node, const Cell& cell, const Flips& flips) const;
  REVERSI_INLINE bool Shows(const Node& node) {
    return ShowsWith(node, [] { return TrialOnBoard{}; });
  }
  REVERSI_INLINE bool ShowsTrial(const Node& node, const Cell& cell, const Flips& flips) {
    return ShowsWith(node, [&] { return TrialOnBoard{true, cell, flips}; });
  }
  template <typename MakeTrial>
  REVERSI_INLINE bool ShowsWith(const Node& node, MakeTrial makeTrial);
  [[gnu::noinline]] void RebuildGame(const Node& node, const TrialOnBoard& trial);
  void PaintTrials(const Node* node);
  void PaintTrial(const Cell& cell, const Flips& flips, char placed, char turned);
  // Whether the node's move scores are kept: for hooks that read them, and at the top.
  static bool KeepsScores(const Node& node) {
    return HookTraits<Hooks>::kReadsMoveScores || node.level == 0;
  }
  static void ClearScores(MoveScores& moveScores);
  bool Stopped() const { return control_.stopRequested_; }

  rules::GameState& game_;
  Hooks& hooks_;
  SearchControl& control_;
  const std::span<MoveScores> levels_;
  const rules::Board searchedBoard_;  // the byte board as the search found it
  const Board board_;
  const int size_;   // N
  const int cells_;  // N·N, which the discs of a full board number
};

template <typename Hooks, typename Board, bool kCutOff>
SearchTree<Hooks, Board, kCutOff>::SearchTree(rules::GameState& game, Hooks& hooks,
                                              SearchControl& control, std::span<MoveScores> levels)
    : game_(game),
      hooks_(hooks),
      control_(control),
      levels_(levels),
      searchedBoard_(game.board),
      board_(game),
      size_(game.boardSize),
      cells_(rules::CellCount(game)) {}

// Every level below the top fills one more cell.
template <typename Hooks, typename Board, bool kCutOff>
int SearchTree<Hooks, Board, kCutOff>::LevelsFor(const rules::GameState& game, int depth) {
  const int empty = rules::CellCount(game) - Board::Discs(Board(game).PositionOf(kBlackColour));
  return std::max(0, std::min(depth, empty - 1)) + 1;
}

template <typename Hooks, typename Board, bool kCutOff>
int SearchTree<Hooks, Board, kCutOff>::Search(int depth, char side, int& x, int& y, Bounds bounds) {
  const int sign = SignOf(side);
  Bounds ownBounds{};
  if constexpr (kCutOff) {
    ownBounds = {sign * bounds.cutBound, sign * bounds.passBound};
  }
  const Position position = board_.PositionOf(ColourOf(side));
  Node node(nullptr, 0, depth, sign, ownBounds, position, board_.OwnScore(position),
            Board::Discs(position), levels_[0]);
  const Choice choice = depth == 0 ? SearchNode<true>(node) : SearchSubtree(node);
  const int move = static_cast<int>(choice.move);
  x = move == kNoMove ? kNoMove : move / rules::kMaxBoardSize;
  y = move == kNoMove ? kNoMove : move % rules::kMaxBoardSize;
  // Whatever the hooks read, and however the search ended, the board is as it was found.
  game_.board = searchedBoard_;
  return sign * choice.best;
}

template <typename Hooks, typename Board, bool kCutOff>
template <bool kLeaves>
typename SearchTree<Hooks, Board, kCutOff>::Choice SearchTree<Hooks, Board, kCutOff>::SearchNode(
    Node& node) {
  Choice choice{kInitialBest, kNoMove};
  const bool finished = Scan<kLeaves>(node, choice);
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

// Tries the legal moves in scan order until the scan ends or a trial cuts it off. Returns
// false when a stop was requested: the node then returns at once and calls no further hook.
template <typename Hooks, typename Board, bool kCutOff>
template <bool kLeaves>
bool SearchTree<Hooks, Board, kCutOff>::Scan(Node& node, Choice& choice) {
  if (Stopped()) {
    return false;
  }
  Cells candidates = board_.Candidates(node.position);
  Cell cell;
  Flips flips;
  while (NextMove(node.position, candidates, cell, flips)) {
    if (!AskCells(node, cell.x * size_ + cell.y + 1)) {
      return false;
    }
    if (kLeaves && CallsNoMoreHooks(node)) {
      // The node ends without NodeDone, since the hooks showed nothing when the scan began
      // and cannot start before it ends: only the top node's scores are read afterwards.
      if (node.level == 0) {
        node.scoresKept = true;
        ScanQuietly<true>(node, choice, cell, flips, candidates);
      } else {
        ScanQuietly<false>(node, choice, cell, flips, candidates);
      }
      return true;
    }
    const std::optional<int> value = TryMove<kLeaves>(node, choice, cell, flips);
    if (!value) {
      return false;
    }
    if (CutsOffAt(node, *value)) {
      return true;
    }
  }
  return AskCells(node, cells_);
}

// The next legal move among the candidates, with what it turns; false when none is left.
template <typename Hooks, typename Board, bool kCutOff>
bool SearchTree<Hooks, Board, kCutOff>::NextMove(const Position& position, Cells& candidates,
                                                 Cell& cell, Flips& flips) const {
  while (candidates.Next(cell)) {
    flips = board_.FlipsOf(position, cell);
    if (!flips.None()) {
      return true;
    }
  }
  return false;
}

// Whether the rest of a scan whose trials are all leaves calls no hook: the hooks show
// nothing, and the depth setting is settled on another depth than the node's or not followed.
// Neither can change while no hook is called. Trials that fill the board are left to the scan
// that calls hooks, since only their value has an end term.
template <typename Hooks, typename Board, bool kCutOff>
bool SearchTree<Hooks, Board, kCutOff>::CallsNoMoreHooks(const Node& node) const {
  if constexpr (HookTraits<Hooks>::kShowsOnDemand) {
    return SettledOrUnasked(node) && node.discs + 1 != cells_ && !hooks_.ShowsNow();
  } else {
    return false;
  }
}

// The rest of a scan of leaves that calls no hook, from cell, whose move turns flips. It
// writes nothing but its locals and the node's move scores until it ends, so that the
// compiler can keep the position and the node in registers throughout.
template <typename Hooks, typename Board, bool kCutOff>
template <bool kKeepsScores>
void SearchTree<Hooks, Board, kCutOff>::ScanQuietly(const Node& node, Choice& choice, Cell cell,
                                                    Flips flips, Cells rest) {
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
    TakeWhen(Improves(value, best), value, index, best, move);
    if (kCutOff && CutsOff(value, cutBound)) {
      break;
    }
  } while (NextMove(node.position, rest, cell, flips));
  choice = {best, move};
  control_.positionsSearched_ += leaves;
}

// Asks the depth setting for the cells of the scan before end that were not asked yet, as
// the scan passes each of them, legal or not; a node whose depth is the answer reports its
// progress. Returns false when a stop was requested.
template <typename Hooks, typename Board, bool kCutOff>
bool SearchTree<Hooks, Board, kCutOff>::AskCells(Node& node, int end) {
  if constexpr (HookTraits<Hooks>::kFollowsProgress) {
    if (HookTraits<Hooks>::kDepthSettingSteady && node.scan.settled) {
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
      if constexpr (HookTraits<Hooks>::kDepthSettingSteady) {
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

// Plays the node's side on cell, scores the result, records it and takes the move back.
// Returns the trial's value, or nothing when a stop was requested meanwhile; the board is
// restored either way.
template <typename Hooks, typename Board, bool kCutOff>
template <bool kLeaves>
std::optional<int> SearchTree<Hooks, Board, kCutOff>::TryMove(Node& node, Choice& choice,
                                                              const Cell& cell,
                                                              const Flips& flips) {
  // Hooks are called from here on, by this trial or by the nodes below it.
  if constexpr (HookTraits<Hooks>::kFollowsProgress && HookTraits<Hooks>::kDepthSettingSteady) {
    node.scan.settled = false;
  }
  const char opponent = rules::Opponent(node.Side());
  if constexpr (kPaintsAlong) {
    PaintTrial(cell, flips, node.Side(), node.Side());
  }
  if (ShowsTrial(node, cell, flips)) {
    hooks_.TrialPlaced();
  }
  Trial trial;
  if (!Stopped()) {
    trial = ScoreTrial<kLeaves>(node, choice.best, cell, flips);
  }
  // A stopped search returns at once; the board is restored when the search ends.
  if (Stopped()) {
    if constexpr (kPaintsAlong) {
      PaintTrial(cell, flips, rules::kEmpty, opponent);
    }
    return std::nullopt;
  }
  Record(node, choice, cell, trial);
  if constexpr (kPaintsAlong) {
    PaintTrial(cell, flips, rules::kEmpty, opponent);
  }
  if (Shows(node)) {
    hooks_.TrialUndone();
  }
  if (Stopped()) {
    return std::nullopt;
  }
  return trial.value;
}

// Keeps the trial's value among the node's move scores, and takes the trial as the node's
// choice when it competes and improves on it.
template <typename Hooks, typename Board, bool kCutOff>
void SearchTree<Hooks, Board, kCutOff>::Record(Node& node, Choice& choice, const Cell& cell,
                                               const Trial& trial) {
  const int index = rules::CellIndex(cell.x, cell.y);
  if (KeepsScores(node)) {
    node.moveScores[index] = node.sign * trial.value;
    node.scoresKept = true;
  }
  TakeWhen(trial.competes & Improves(trial.value, choice.best), trial.value, index, choice.best,
           choice.move);
}

// The trial is a leaf at depth 0 and when it fills the board. Otherwise the other side
// answers one level deeper; best is the node's best so far. A child that chose no move gives
// its initial best, negated as every answer is, which is recorded but never taken as the
// best: the search lets no side pass.
template <typename Hooks, typename Board, bool kCutOff>
template <bool kLeaves>
typename SearchTree<Hooks, Board, kCutOff>::Trial SearchTree<Hooks, Board, kCutOff>::ScoreTrial(
    Node& node, int best, const Cell& cell, const Flips& flips) {
  const int score = node.score + board_.Gain(cell, flips);
  if (kLeaves || node.discs + 1 == cells_) {
    return ScoreLeaf(node, cell, flips, score);
  }
  // The child compares its trials with this node's passBound, the best of the node two
  // levels up, and hands this node's best on to its own children; it sees them, and the
  // score, negated.
  Bounds childBounds{};
  if constexpr (kCutOff) {
    childBounds = {-node.bounds.passBound, -best};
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

// The value of the trial as a leaf, from its score without the end term.
template <typename Hooks, typename Board, bool kCutOff>
int SearchTree<Hooks, Board, kCutOff>::LeafValue(const Node& node, const Cell& cell,
                                                 const Flips& flips, int score) {
  if (node.discs + 1 == cells_) {
    return score + EndTerm(node, cell, flips);
  }
  return score;
}

template <typename Hooks, typename Board, bool kCutOff>
typename SearchTree<Hooks, Board, kCutOff>::Trial SearchTree<Hooks, Board, kCutOff>::ScoreLeaf(
    const Node& node, const Cell& cell, const Flips& flips, int score) {
  const int value = LeafValue(node, cell, flips, score);
  ++control_.positionsSearched_;
  if (ShowsTrial(node, cell, flips)) {
    if constexpr (HookTraits<Hooks>::kReadsGame) {
      // The hooks may read the leaf's terms.
      Evaluate(game_, control_.cellScores_);
    }
    hooks_.LeafScored(node.sign * value, control_.positionsSearched_);
  }
  return {value, true};
}

// The end term of the full board that the trial leaves, from the point of view of the node's
// side. Only such a rare trial counts discs.
template <typename Hooks, typename Board, bool kCutOff>
int SearchTree<Hooks, Board, kCutOff>::EndTerm(const Node& node, const Cell& cell,
                                               const Flips& flips) const {
  // The other side is to move on the full board.
  const int lead = -Board::Lead(Board::After(node.position, cell, flips));
  if (lead > 0) {
    return kWinBonus;
  }
  return lead < 0 ? -kWinBonus : 0;
}

// Whether to make the next call of TrialPlaced, LeafScored, TrialUndone or NodeDone: always,
// unless the hooks tell when they show the search. Before a call to hooks that show it on
// demand, the byte board is rebuilt; makeTrial gives the node's own trial when it is on the
// board (ShowsTrial), and is called only then, so that a node whose hooks show nothing does
// not build it.
template <typename Hooks, typename Board, bool kCutOff>
template <typename MakeTrial>
bool SearchTree<Hooks, Board, kCutOff>::ShowsWith(const Node& node, MakeTrial makeTrial) {
  if constexpr (HookTraits<Hooks>::kShowsOnDemand) {
    if (!hooks_.ShowsNow()) {
      return false;
    }
    if constexpr (kRebuildsOnDemand) {
      RebuildGame(node, makeTrial());
    }
  }
  return true;
}

// The board as the search found it, with the trials of the node's ancestors and its own.
template <typename Hooks, typename Board, bool kCutOff>
void SearchTree<Hooks, Board, kCutOff>::RebuildGame(const Node& node, const TrialOnBoard& trial) {
  game_.board = searchedBoard_;
  PaintTrials(node.parent);
  if (trial.on) {
    PaintTrial(trial.cell, trial.flips, node.Side(), node.Side());
  }
}

// Root first, since a trial may turn a disc that its ancestor's trial placed or turned.
template <typename Hooks, typename Board, bool kCutOff>
void SearchTree<Hooks, Board, kCutOff>::PaintTrials(const Node* node) {
  if (node == nullptr) {
    return;
  }
  PaintTrials(node->parent);
  if (node->trial.on) {
    PaintTrial(node->trial.cell, node->trial.flips, node->Side(), node->Side());
  }
}

// Writes the trial onto the byte board, or takes it off; the bytes outside the trial's cells
// are never touched.
template <typename Hooks, typename Board, bool kCutOff>
void SearchTree<Hooks, Board, kCutOff>::PaintTrial(const Cell& cell, const Flips& flips,
                                                   char placed, char turned) {
  game_.board[rules::CellIndex(cell.x, cell.y)] = placed;
  board_.ForEachFlipped(cell, flips,
                        [&](int x, int y) { game_.board[rules::CellIndex(x, y)] = turned; });
}

// The storage from the first cell of the largest board of its kind to its last, in whole
// blocks: the cells outside the board in play are never scored.
template <typename Hooks, typename Board, bool kCutOff>
void SearchTree<Hooks, Board, kCutOff>::ClearScores(MoveScores& moveScores) {
  using Block = std::experimental::fixed_size_simd<int, 8>;
  constexpr int kLast = rules::CellIndex(Board::kMaxSize - 1, Board::kMaxSize - 1);
  static_assert(rules::kStorageCells % Block::size() == 0);
  const Block unscored(kUnscored);
#pragma GCC unroll 64
  for (int i = 0; i <= kLast; i += Block::size()) {
    unscored.copy_to(&moveScores[i], std::experimental::element_aligned);
  }
}

}  // namespace engine
