// What a parallel search searches: the top levels of its tree, laid out as nodes whose trials
// are leaves, nodes or subtrees, the subtrees numbered in the order in which the one-thread
// search takes them (the walk's order). A thread searches a subtree whole with the one-thread
// search.
//
// The bounds of the cut-off search are guessed here for the subtrees ahead of the walk, from
// what the walk has published of the nodes it has entered. Nothing here knows of threads: the
// crew (search_crew.h) reads and writes it under its lock.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/kernel/node_rules.h"
#include "engine/kernels.h"
#include "rules/board.h"

namespace engine {

class TopLevels {
 public:
  enum class TrialKind { kLeaf, kNode, kSubtree };

  // A legal trial of a node: a leaf, scored as it is laid out; a node one level deeper; or a
  // subtree.
  struct Trial {
    int cell;  // the storage index of its move
    TrialKind kind;
    int value;  // of a leaf
    int index;  // of the node or the subtree
  };

  struct Node {
    int parent;   // -1 at the top
    int ordinal;  // among the parent's trials
    char side;
    std::vector<Trial> trials;
    // The walk's scan, published as it goes, once the walk has entered the node.
    std::optional<NodeScan> scan;
  };

  enum class State { kWaiting, kRunning, kDone };

  struct Subtree {
    rules::GameState position;  // with side to move
    char side = rules::kBlack;
    int depth = 0;
    int parent = 0;
    int ordinal = 0;
    State state = State::kWaiting;
    bool dropped = false;                // after a trial that cut: the walk will never take it
    int worker = -1;                     // which one, while running
    CutOffBounds searchedWith{};         // running or done
    std::optional<CutOffBounds> wanted;  // the walk's bounds, once the walk has reached it
    // Once done: its answer, without the move scores of a whole outcome, so that laying out
    // the subtrees touches few fresh pages.
    SearchResult result{};
    std::int64_t leaves = 0;
  };

  // Lays out the top of search from game: enough subtrees, or as many as kMaxLevels give.
  TopLevels(const rules::GameState& game, const QuietSearch& search, std::size_t enough);

  bool CutOff() const { return cutOff_; }
  SearchKind Kind() const { return search_.kind; }
  const Node& NodeAt(int index) const { return nodes_[index]; }
  Node& NodeAt(int index) { return nodes_[index]; }
  Subtree& SubtreeAt(int index) { return subtrees_[index]; }
  const Subtree& SubtreeAt(int index) const { return subtrees_[index]; }
  int Subtrees() const { return static_cast<int>(subtrees_.size()); }

  // The bounds that the walk will likely hand the trial of order ordinal of the node, from
  // what it has published so far; none while they cannot be told.
  std::optional<CutOffBounds> Guess(int node, int ordinal) const;

  // The subtrees below the node's trials from ordinal on, which the walk will never take:
  // calls drop(subtree) for each not yet dropped.
  template <typename Drop>
  void DropFrom(int node, int ordinal, Drop drop) {
    const std::vector<Trial>& trials = nodes_[node].trials;
    for (int i = ordinal; i < static_cast<int>(trials.size()); ++i) {
      if (trials[i].kind == TrialKind::kNode) {
        DropFrom(trials[i].index, 0, drop);
      } else if (trials[i].kind == TrialKind::kSubtree) {
        Subtree& subtree = subtrees_[trials[i].index];
        if (!subtree.dropped) {
          subtree.dropped = true;
          drop(subtree);
        }
      }
    }
  }

 private:
  // The top levels hold enough subtrees to keep every thread busy while some wait for their
  // bounds, and few enough that laying them out and walking them cost nothing beside the
  // search. Deeper, the bounds of the subtrees hang on more bests and would be guessed wrong
  // more often.
  static constexpr int kMaxLevels = 3;

  int LayOut(rules::GameState& game, int parent, int ordinal, int levels, int depth, char side);
  std::optional<int> BestBefore(int node, int ordinal) const;

  const QuietSearch search_;
  const bool cutOff_;
  std::vector<Node> nodes_;  // in the walk's order, the top first
  std::vector<Subtree> subtrees_;
};

}  // namespace engine
