// What a parallel search searches: the top levels of its tree, laid out as nodes whose trials
// are leaves, nodes or subtrees, taken in the order of the one-thread search (the walk's
// order). A thread searches a subtree whole with the one-thread search, or lays it out as one
// more node (Expand) whose trials several threads can share, so that the top levels grow
// where the search would otherwise wait for one thread.
//
// The bounds of the cut-off search are guessed here for the subtrees ahead of the walk, by a
// likely walk: it goes on from what the walk has published of the nodes it has entered, takes
// every answer at hand that stands with the bounds it would hand that trial (SearchWindow),
// and passes over a trial whose answer is not at hand as if it neither improved its node's
// best nor cut. A later trial is guessed only once an elder sibling has an answer (young
// brothers wait); but when nothing is left to guess so, the later trials of the nodes that the
// walk has entered are guessed too, since the walk takes them all unless one cuts, and would
// otherwise leave the threads waiting while it is deep in the first. Bounds guessed with no
// trial passed over are sure: the walk will hand them.
//
// The searches that it hands out are jobs (Pick): as many as threads wait, found by one likely
// walk that takes each job found as under way and goes on to the next, so that one walk per
// change of the top levels serves every thread that waits, in the order in which one walk
// each would have served them.
// Nothing here knows of threads: the crew (search_crew.h) reads and writes it under its lock.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "engine/kernel/node_scan.h"
#include "engine/kernels.h"
#include "rules/board.h"

namespace engine {

// Where a subtree is laid out as a node instead of searched whole (ShouldExpand):
// at least minDepth deep, so that its hand-offs cost little beside its search, and at most
// maxLevel levels below the top, so that the layout grows no faster than the search's time
// however deep the search goes. A subtree whose bounds are not sure is searched in pieces one
// after another, so it is laid out only when deeper and nearer the top.
struct SplitRule {
  struct Limits {
    int minDepth;
    int maxLevel;
  };
  Limits sure{6, 8};
  Limits unsure{9, 5};
};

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

  // What a search of a subtree found of its top node before it handed back the rest of the
  // scan (QuietOutcome::handedBackAfter): its first trials, their best, their leaves, and the
  // bounds with which they take the same course.
  struct HandedBack {
    int trials;
    SearchResult best;
    std::int64_t leaves;
    SearchWindow window;
  };

  struct Node {
    int parent;   // -1 at the top
    int ordinal;  // among the parent's trials
    char side;
    std::vector<Trial> trials;
    // The walk's scan, published as it goes, once the walk has entered the node.
    std::optional<NodeScan> scan;
    // Laid out from a search that handed back the rest of its scan: what it found before.
    std::optional<HandedBack> handedBack;
    // Laid out from a subtree whose bounds were not sure: while they are not, the likely walk
    // takes its trials one by one, passing none over, so that it is searched in pieces but
    // no more widely than whole.
    bool inPieces = false;
  };

  enum class State { kWaiting, kRunning, kDone };

  struct Subtree {
    rules::GameState position;  // with side to move
    char side = rules::kBlack;
    int depth = 0;
    int parent = 0;
    int ordinal = 0;
    int discs = 0;  // on position
    State state = State::kWaiting;
    // The walk will never take it: after a trial that cut, or once laid out as a node.
    bool dropped = false;
    int laidOutAs = -1;           // the node, once laid out as one
    CutOffBounds searchedWith{};  // running or done
    // Once done: its answer, without the move scores of a whole outcome, so that laying out
    // the subtrees touches few fresh pages, and the bounds with which it stands.
    SearchResult result{};
    std::int64_t leaves = 0;
    SearchWindow window;
  };

  // Lays out the top of search from game: enough subtrees, or as many as kMaxLevels give;
  // deeper, subtrees are laid out as nodes by split.
  TopLevels(const rules::GameState& game, const QuietSearch& search, std::size_t enough,
            const SplitRule& split = {});

  bool CutOff() const { return cutOff_; }
  const Node& NodeAt(int index) const { return nodes_[index]; }
  Node& NodeAt(int index) { return nodes_[index]; }
  Subtree& SubtreeAt(int index) { return subtrees_[index]; }
  const Subtree& SubtreeAt(int index) const { return subtrees_[index]; }
  int Subtrees() const { return static_cast<int>(subtrees_.size()); }

  // Whether the subtree's answer, done or under way, stands with bounds. A search under way
  // stands only with the bounds it was given, since its window is not known yet.
  bool Stands(const Subtree& subtree, CutOffBounds bounds) const;
  // Whether a subtree is laid out as a node rather than searched whole, by the split rule for
  // bounds that are sure or not, while the layout's memory allows.
  bool ShouldExpand(const Subtree& subtree, bool sure) const;
  // Whether the subtree that the walk comes to with bounds is worth laying out for the walk to
  // walk, so that threads that wait can share it: its answer is neither at hand nor under way
  // with these bounds, and it is deep enough to lay out with sure bounds.
  bool WorthSplitting(const Subtree& subtree, CutOffBounds bounds) const;
  // Lays the subtree out as a node one level deeper, in its place among its parent's trials;
  // the subtree is dropped, and tells the node as laidOutAs.
  void Expand(int subtree, bool inPieces);
  // Lays out as a node the subtree whose search handed back the rest of its scan with
  // outcome, so that its scan can go on from there.
  void ExpandHandedBack(int subtree, bool inPieces, const QuietOutcome& outcome);

  // Where the scan of a node entered with bounds begins, and the leaves of the trials behind
  // it: after the trials handed back when they take the same course with bounds, else before
  // its first trial.
  struct Start {
    NodeScan scan;
    std::int64_t leaves;
  };
  Start StartOf(int node, CutOffBounds bounds) const;

  // A subtree to search, with the bounds that the likely walk hands it, and whether they are
  // sure.
  struct Candidate {
    int subtree;
    CutOffBounds bounds;
    bool sure;
  };
  // What the likely walk finds. To search: up to count subtrees in the walk's order that wait,
  // or were searched with bounds for which their answer does not stand, each found as if the
  // ones before it were under way; fewer while no more such subtrees' bounds can be guessed.
  // To share: the first whose search under way, or found to search, has the bounds that the
  // likely walk hands it, which could hand back the rest of its top node.
  struct Found {
    std::vector<Candidate> toSearch;
    std::optional<Candidate> toShare;
  };
  Found FirstToSearch(std::size_t count = 1) const;

  // The search of a subtree as a thread runs it: the position, the search with the bounds it
  // is handed, and whether they are sure.
  struct Job {
    int subtree;
    const rules::GameState* position;
    QuietSearch search;
    bool sure;
  };
  // The jobs for count threads that wait: those that the likely walk finds, each under way
  // from here on; a deep one is laid out as a node instead, and the walk goes on into its
  // trials. share: when fewer than count were found, the subtree whose search under way should
  // hand back the rest of its top node, by the split rule, for its trials to be shared.
  struct Picked {
    std::vector<Job> jobs;
    std::optional<int> share;
  };
  Picked Pick(std::size_t count);

  // The subtree that the walk came to last, which it waits for while a thread searches it.
  int Front() const { return front_; }
  void Reach(int subtree) { front_ = subtree; }
  // The search of the subtree with bounds is under way from here on.
  Job StartJob(int subtree, CutOffBounds bounds, bool sure);
  // What the job's search found: its answer, or, handed back, the subtree laid out as a node
  // that takes its scan up; stopped, the subtree waits to be searched again.
  void Record(const Job& job, const QuietOutcome& outcome);
  // The subtree's search under way was given up: it waits to be searched again.
  void SearchAgain(int subtree) { subtrees_[subtree].state = State::kWaiting; }

  // The subtrees below the node's trials from ordinal on, which the walk will never take:
  // calls drop(index) with the index of each not yet dropped.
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
          drop(trials[i].index);
        }
      }
    }
  }

 private:
  // The top levels hold enough subtrees to keep every thread busy while some wait for their
  // bounds, and few enough that laying them out and walking them cost nothing beside the
  // search. Deeper, the subtrees are laid out as nodes only where the search needs them.
  static constexpr int kMaxLevels = 3;
  // Some 30 MB of positions at most, however long the search.
  static constexpr std::size_t kMaxSubtrees = std::size_t{1} << 16;

  // One pass of the likely walk, and what it finds. A hurried pass also guesses the later
  // trials of a node that the walk has entered before its first has an answer.
  struct Pass {
    bool hurried;
    std::size_t count;  // the subtrees to find to search
    Found found;
    bool Full() const { return found.toSearch.size() >= count; }
    bool Includes(int subtree) const;  // among the subtrees found to search
  };
  // A node's scan on the likely walk, whether the walk will surely come to it so, and whether
  // the walk has entered it.
  struct LikelyScan {
    NodeScan scan;
    bool sure;
    bool entered;
  };

  class LikelySteps;

  int LayOut(rules::GameState& game, int parent, int ordinal, int levels, int depth, char side,
             int discs);
  std::optional<TrialValue> WalkLikely(int node, LikelyScan likely, Pass& pass) const;
  std::optional<TrialValue> TrialLikely(const Trial& trial, const LikelyScan& likely,
                                        bool guessable, Pass& pass) const;

  const QuietSearch search_;
  const bool cutOff_;
  const SplitRule split_;
  int front_ = 0;  // the subtree that the walk came to last
  // Deques, so that a node or a subtree stays where it is while others are laid out.
  std::deque<Node> nodes_;  // the top first
  std::deque<Subtree> subtrees_;
};

}  // namespace engine
