// The pairs of a selection and the dialog's lines for them: which surfaces pair, in what order, with
// which roles, and why each surface left over is left; Swap; the pairs handed to the run.

#include "multiselection/pair_plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "multiselection/selection_text.h"
#include "support/selection_pools.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct PlanCase {
  const char* label;
  std::vector<RingSpec> pool;  // the first is the current surface
  std::vector<std::string> lines;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.label; }

// Rings of 4 corners unless said; two rings at x and x + d with the same y are d apart straight across.
const PlanCase kPlanCases[] = {
    {"two_sectors_pair",
     {{.sector = 0, .x = 1}, {.sector = 1, .x = 1.5}},
     {"Sector 1, surface 0 onto sector 0, surface 0: 4 corners, farthest 0.500"}},
    {"one_sector_never_pairs",
     {{.sector = 0, .x = 1}, {.sector = 0, .surface = 1, .x = 1.5}},
     {"Sector 0, surface 0: no surface of another sector in the selection has 4 corners and is free to join.",
      "Sector 0, surface 1: no surface of another sector in the selection has 4 corners and is free to "
      "join."}},
    {"counts_must_be_equal",
     {{.sector = 0, .x = 1}, {.sector = 1, .corners = 5, .x = 1.5}, {.sector = 2, .corners = 5, .x = 2}},
     {"Sector 2, surface 0 onto sector 1, surface 0: 5 corners, farthest 0.500",
      "Sector 0, surface 0: no surface of another sector in the selection has 4 corners and is free to "
      "join."}},
    {"fewer_than_three_corners",
     {{.sector = 0, .corners = 2, .x = 1},
      {.sector = 1, .corners = 2, .x = 1.5},
      {.sector = 3, .corners = 3, .x = 1, .y = 10},
      {.sector = 4, .corners = 3, .x = 1.5, .y = 10},
      {.sector = 5, .corners = 0}},
     {"Sector 4, surface 0 onto sector 3, surface 0: 3 corners, farthest 0.500",
      "Sector 0, surface 0: 2 corners; a surface needs at least 3 to be joined.",
      "Sector 1, surface 0: 2 corners; a surface needs at least 3 to be joined.",
      "Sector 5, surface 0: 0 corners; a surface needs at least 3 to be joined."}},
    {"already_adjoined",
     {{.sector = 0, .x = 1}, {.sector = 1, .x = 1.5, .adjoined = true}, {.sector = 2, .x = 2}},
     {"Sector 2, surface 0 onto sector 0, surface 0: 4 corners, farthest 1.00",
      "Sector 1, surface 0: already adjoined."}},
    // (0, 2) and (1, 3) are as near: the first surface's index decides.
    {"tie_by_the_first_surface",
     {{.sector = 0, .x = 1},
      {.sector = 1, .x = 1, .y = 10},
      {.sector = 2, .x = 1.5},
      {.sector = 3, .x = 1.5, .y = 10}},
     {"Sector 2, surface 0 onto sector 0, surface 0: 4 corners, farthest 0.500",
      "Sector 3, surface 0 onto sector 1, surface 0: 4 corners, farthest 0.500"}},
    // (0, 1) and (0, 2) are as near: the second surface's index decides.
    {"tie_by_the_second_surface",
     {{.sector = 0, .x = 1}, {.sector = 1, .x = 1.5}, {.sector = 2, .x = 0.5}},
     {"Sector 1, surface 0 onto sector 0, surface 0: 4 corners, farthest 0.500",
      "Sector 2, surface 0: its nearest partner, sector 0, surface 0, pairs as near with sector 1, surface "
      "0, "
      "which comes first in the selection."}},
    {"nearest_first_whatever_the_pool_order",
     {{.sector = 0, .x = 1},
      {.sector = 1, .x = 3},
      {.sector = 2, .x = 1, .y = 10},
      {.sector = 3, .x = 1.25, .y = 10}},
     {"Sector 3, surface 0 onto sector 2, surface 0: 4 corners, farthest 0.250",
      "Sector 1, surface 0 onto sector 0, surface 0: 4 corners, farthest 2.00"}},
    {"the_current_surface_stays",
     {{.sector = 5, .x = 1.5}, {.sector = 1, .x = 1}},
     {"Sector 1, surface 0 onto sector 5, surface 0: 4 corners, farthest 0.500"}},
    {"else_the_earlier_in_the_pool_stays",
     {{.sector = 9, .corners = 3, .y = 50}, {.sector = 3, .x = 1.5}, {.sector = 1, .x = 1}},
     {"Sector 1, surface 0 onto sector 3, surface 0: 4 corners, farthest 0.500",
      "Sector 9, surface 0: no surface of another sector in the selection has 3 corners and is free to "
      "join."}},
    // (2, 0) is 6.25 (1.25 squared, 4 times) and (2, 1) 7.25: both partners pair nearer, at 1.
    {"nearest_partner_paired_nearer",
     {{.sector = 0, .x = 1}, {.sector = 1, .x = 1.5}, {.sector = 2, .x = 1, .y = 1.25}},
     {"Sector 1, surface 0 onto sector 0, surface 0: 4 corners, farthest 0.500",
      "Sector 2, surface 0: its nearest partner, sector 0, surface 0, pairs nearer with sector 1, surface "
      "0."}},
    // Sector 1's surface 1 shares vertex 3 with its surface 0, which the first pair joins: it stays, and
    // sector 2's moves onto it instead.
    {"shared_vertex_swapped",
     {{.sector = 0, .x = 1},
      {.sector = 1, .x = 1.5},
      {.sector = 2, .x = 2.5, .y = 5},
      {.sector = 1, .surface = 1, .x = 1.5, .y = 5, .first_vertex = 3}},
     {"Sector 1, surface 0 onto sector 0, surface 0: 4 corners, farthest 0.500",
      "Sector 2, surface 0 onto sector 1, surface 1: 4 corners, farthest 1.00 (swapped: moving sector 1, "
      "surface 1 would pull apart the join of sector 1, surface 0 with sector 0, surface 0)"}},
    // Both surfaces of the second pair share a vertex with the first pair's: neither may move.
    {"shared_vertex_both_ways_one_join",
     {{.sector = 0, .x = 1},
      {.sector = 1, .x = 1.5},
      {.sector = 0, .surface = 7, .x = 1, .y = 5, .first_vertex = 2},
      {.sector = 1, .surface = 1, .x = 1.5, .y = 5, .first_vertex = 3}},
     {"Sector 1, surface 0 onto sector 0, surface 0: 4 corners, farthest 0.500",
      "Sector 0, surface 7 with sector 1, surface 1: not to be joined; moving either would pull apart the "
      "join of sector 1, surface 0 with sector 0, surface 0."}},
    {"shared_vertex_both_ways_two_joins",
     {{.sector = 0, .x = 1},
      {.sector = 1, .x = 1.5},
      {.sector = 2, .x = 1, .y = 20},
      {.sector = 3, .x = 1.5, .y = 20},
      {.sector = 2, .surface = 5, .x = 1, .y = 5, .first_vertex = 2},
      {.sector = 1, .surface = 1, .x = 2, .y = 5, .first_vertex = 3}},
     {"Sector 1, surface 0 onto sector 0, surface 0: 4 corners, farthest 0.500",
      "Sector 3, surface 0 onto sector 2, surface 0: 4 corners, farthest 0.500",
      "Sector 2, surface 5 with sector 1, surface 1: not to be joined; moving sector 2, surface 5 would pull "
      "apart the join of sector 3, surface 0 with sector 2, surface 0, and moving sector 1, surface 1 the "
      "join "
      "of sector 1, surface 0 with sector 0, surface 0."}},
    // A vertex number shared across two sectors is two vertices: nothing is pulled apart.
    {"same_number_in_another_sector_is_another_vertex",
     {{.sector = 0, .x = 1},
      {.sector = 1, .x = 1.5},
      {.sector = 2, .x = 1, .y = 5},
      {.sector = 3, .x = 1.5, .y = 5}},
     {"Sector 1, surface 0 onto sector 0, surface 0: 4 corners, farthest 0.500",
      "Sector 3, surface 0 onto sector 2, surface 0: 4 corners, farthest 0.500"}},
};

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, PairsAndLeftOversReadAsExpected) {
  const SelectionPool pool = Pool(GetParam().pool);
  const PairPlan plan = PlanPairs(pool);
  EXPECT_THAT(PlanLines(pool, plan), ElementsAreArray(GetParam().lines));
  // Every surface is in one pair, or left over, once.
  std::vector<int> seen(pool.size(), 0);
  for (const PlannedPair& pair : plan.pairs) {
    ++seen[pair.stay];
    ++seen[pair.move];
  }
  for (const LeftOverSurface& left : plan.left_over) {
    ++seen[left.surface];
    if (left.reason == LeftOver::kSharedVertex) ++seen[left.partner];
  }
  EXPECT_THAT(seen, ::testing::Each(1));
}

INSTANTIATE_TEST_SUITE_P(Pools, PlanTest, ::testing::ValuesIn(kPlanCases),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(PlanTest, APairsDistanceIsTheFastSearchsNearestSum) {
  // Sector 1's ring is turned a quarter: the nearest pairing is a rotation, and the sum is its own.
  SelectionPool pool = Pool({{.sector = 0, .x = 1}, {.sector = 1, .x = 1.5}});
  std::rotate(pool[1].corners.positions.begin(), pool[1].corners.positions.begin() + 1,
              pool[1].corners.positions.end());
  const PairPlan plan = PlanPairs(pool);
  ASSERT_EQ(plan.pairs.size(), 1u);
  const Pairing nearest = NearestPairingsFirst(pool[0].corners.positions, pool[1].corners.positions).front();
  EXPECT_EQ(plan.pairs[0].nearest.pairing, nearest);
  EXPECT_EQ(plan.pairs[0].nearest.pairing, (Pairing{false, 3}));
  EXPECT_EQ(plan.pairs[0].nearest.sum,
            SquaredDistanceSum(pool[0].corners.positions, pool[1].corners.positions, 4, nearest));
  EXPECT_EQ(PairRowText(pool, plan, 0),
            "Sector 1, surface 0 onto sector 0, surface 0: 4 corners, farthest 0.500");
}

// The pool of "shared_vertex_swapped": the second pair was swapped to keep the first one's join.
SelectionPool SwappedPool() {
  return Pool({{.sector = 0, .x = 1},
               {.sector = 1, .x = 1.5},
               {.sector = 2, .x = 2.5, .y = 5},
               {.sector = 1, .surface = 1, .x = 1.5, .y = 5, .first_vertex = 3}});
}

TEST(SwapTest, ASwapExchangesTheRolesAndTheRunsPairs) {
  const SelectionPool pool = SwappedPool();
  PairPlan plan = PlanPairs(pool);
  ASSERT_TRUE(SwapPair(pool, plan, 0));  // the first pair has no earlier join to pull apart
  EXPECT_EQ(PairRowText(pool, plan, 0),
            "Sector 0, surface 0 onto sector 1, surface 0: 4 corners, farthest 0.500");
  const auto pairs = PairsToJoin(pool, plan);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].stay.sector, 1);
  EXPECT_EQ(pairs[0].move.sector, 0);
  EXPECT_EQ(pairs[1].stay.sector, 1);
  EXPECT_EQ(pairs[1].stay.surface, 1);
  EXPECT_EQ(pairs[1].move.sector, 2);
  ASSERT_TRUE(SwapPair(pool, plan, 0));
  EXPECT_EQ(PairRowText(pool, plan, 0),
            "Sector 1, surface 0 onto sector 0, surface 0: 4 corners, farthest 0.500");
}

TEST(SwapTest, ASwapThatWouldPullAnEarlierJoinApartIsRefusedInTheRow) {
  const SelectionPool pool = SwappedPool();
  PairPlan plan = PlanPairs(pool);
  EXPECT_FALSE(SwapPair(pool, plan, 1));
  EXPECT_EQ(
      PairRowText(pool, plan, 1),
      "Sector 2, surface 0 onto sector 1, surface 1: 4 corners, farthest 1.00 (not swapped: moving sector 1, "
      "surface 1 would pull apart the join of sector 1, surface 0 with sector 0, surface 0)");
  const auto pairs = PairsToJoin(pool, plan);
  EXPECT_EQ(pairs[1].move.sector, 2);  // the roles as they were
  EXPECT_EQ(EarlierJoinPulledApart(pool, plan, 1, plan.pairs[1].stay), std::optional<std::size_t>(0));
  EXPECT_EQ(EarlierJoinPulledApart(pool, plan, 1, plan.pairs[1].move), std::nullopt);
}

TEST(SwapTest, TheFarthestCornerFollowsTheRoles) {
  // Corner 0 of the move ring is off its plane: the farthest corner is the same distance either way.
  SelectionPool pool = Pool({{.sector = 0, .x = 1}, {.sector = 1, .x = 1.5}});
  pool[1].corners.positions[0].X = 3.0;
  PairPlan plan = PlanPairs(pool);
  EXPECT_EQ(plan.pairs[0].farthest, 2.0);
  ASSERT_TRUE(SwapPair(pool, plan, 0));
  EXPECT_EQ(plan.pairs[0].farthest, 2.0);
  EXPECT_EQ(plan.pairs[0].farthest, FarthestOfNearest(pool[1], pool[0]));
}

}  // namespace
}  // namespace quorvil::testing
