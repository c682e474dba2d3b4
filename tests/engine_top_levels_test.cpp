// The top levels of a parallel search as the crew sees them between two changes: which
// subtree the likely walk offers to search, which search under way it offers to share, and
// where the scan of a node laid out from a handed-back search begins.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "engine/kernel/node_scan.h"
#include "engine/kernels.h"
#include "engine/top_levels.h"
#include "engine_positions.h"
#include "rules/board.h"

namespace engine_test {
namespace {

using engine::CutOffBounds;
using engine::QuietSearch;
using engine::TopLevels;
using State = TopLevels::State;

// The top node alone, its trials all subtrees, as the walk has just entered it.
class TopNode : public testing::Test {
 protected:
  TopNode() { levels.NodeAt(0).scan = scan; }

  // The bounds that the walk hands the top node's first trial.
  CutOffBounds FirstBounds() const { return scan.ChildBounds(); }

  const QuietSearch search = QuietSearch::FromTheTop(engine::SearchKind::kCutOff, 6, rules::kBlack);
  const engine::NodeScan scan{rules::kBlack, true, search.bounds};
  TopLevels levels{StartPosition(8), search, 1};
};

TEST_F(TopNode, OffersTheFirstTrialWithSureBounds) {
  const std::vector<TopLevels::Candidate> found = levels.FirstToSearch().toSearch;
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].subtree, 0);
  EXPECT_EQ(found[0].bounds, FirstBounds());
  EXPECT_TRUE(found[0].sure);
}

// Young brothers wait everywhere else, but the walk takes every trial of its own nodes until
// one cuts, so the next is guessed while the first is searched, and the first may be shared.
TEST_F(TopNode, WhileTheFirstTrialIsSearchedOffersTheNextAndTheFirstToShare) {
  TopLevels::Subtree& first = levels.SubtreeAt(0);
  first.state = State::kRunning;
  first.searchedWith = FirstBounds();
  const TopLevels::Found found = levels.FirstToSearch();
  ASSERT_EQ(found.toSearch.size(), 1u);
  EXPECT_EQ(found.toSearch[0].subtree, 1);
  EXPECT_FALSE(found.toSearch[0].sure) << "the first trial may yet change the bounds";
  ASSERT_TRUE(found.toShare);
  EXPECT_EQ(found.toShare->subtree, 0);
}

TEST_F(TopNode, ASearchUnderWayWithOtherBoundsIsNotOfferedToShare) {
  TopLevels::Subtree& first = levels.SubtreeAt(0);
  first.state = State::kRunning;
  first.searchedWith = {FirstBounds().cutBound + 1, FirstBounds().passBound};
  EXPECT_FALSE(levels.FirstToSearch().toShare);
}

// One likely walk hands out the jobs for several threads that wait: the same subtrees, with
// the same bounds, as one pick each would, one after another, since each pick finds the
// jobs before it under way. Two levels, so that the jobs reach past the first node.
TEST(TopLevelsPick, JobsForSeveralThreadsAreThoseOfOnePickEach) {
  const QuietSearch search = QuietSearch::FromTheTop(engine::SearchKind::kCutOff, 6, rules::kBlack);
  const engine::NodeScan top{rules::kBlack, true, search.bounds};
  for (const std::size_t count : {2, 5, 12}) {
    SCOPED_TRACE(std::to_string(count) + " threads");
    TopLevels together{StartPosition(8), search, 16};
    TopLevels oneByOne{StartPosition(8), search, 16};
    together.NodeAt(0).scan = top;
    oneByOne.NodeAt(0).scan = top;
    const std::vector<TopLevels::Job> jobs = together.Pick(count).jobs;
    ASSERT_GT(jobs.size(), 1u);
    for (const TopLevels::Job& job : jobs) {
      const std::vector<TopLevels::Job> next = oneByOne.Pick(1).jobs;
      ASSERT_EQ(next.size(), 1u);
      EXPECT_EQ(next[0].subtree, job.subtree);
      EXPECT_EQ(next[0].search.bounds, job.search.bounds);
      EXPECT_EQ(next[0].sure, job.sure);
    }
    if (jobs.size() < count) {
      EXPECT_TRUE(oneByOne.Pick(1).jobs.empty())
          << "one pick found a job that the walk for all of them missed";
    }
  }
}

// The first trial's search handed back after its own first trial: the node laid out from it
// takes its scan up after that trial with bounds inside the part's window, else from the start.
TEST_F(TopNode, ANodeLaidOutFromAHandBackStartsAfterItsTrialsWhereTheyStand) {
  TopLevels::Subtree& first = levels.SubtreeAt(0);
  const std::atomic<bool> handBack{true};
  const engine::QuietOutcome part = engine::SearchBy(
      engine::ChosenSearchKernel(), first.position,
      QuietSearch(search.kind, first.depth, first.side, FirstBounds()), {.handBack = &handBack});
  ASSERT_NE(part.handedBackAfter, engine::kNoMove);
  levels.ExpandHandedBack(0, false, part);
  const int node = first.laidOutAs;
  ASSERT_GE(node, 0);

  const TopLevels::Start taken = levels.StartOf(node, FirstBounds());
  EXPECT_EQ(taken.scan.Trials(), 1);
  EXPECT_EQ(taken.leaves, part.leaves);
  EXPECT_EQ(taken.scan.Best(), part.result.value);

  // Bounds whose cut bound the part's first trial falls below: its cut test would go the other
  // way, so the scan must begin again.
  const int sign = engine::SignOf(first.side);
  const CutOffBounds outside{sign * (part.window.top.upTo + 1), FirstBounds().passBound};
  ASSERT_FALSE(engine::Holds(part.window, outside, first.side));
  const TopLevels::Start again = levels.StartOf(node, outside);
  EXPECT_EQ(again.scan.Trials(), 0);
  EXPECT_EQ(again.leaves, 0);
}

}  // namespace
}  // namespace engine_test
