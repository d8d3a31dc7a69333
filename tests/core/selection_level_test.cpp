// The stand-in's level for adjoining the selection, read as the program reads it and paired: its four
// pairs, its adjoined pair, its surface with no partner and its surface whose nearest partner pairs
// nearer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "multiselection/pair_plan.h"
#include "multiselection/selection_reader.h"
#include "multiselection/selection_text.h"
#include "support/core_fixture.h"
#include "support/shipped_levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;

class SelectionLevelTest : public CoreTest {
 protected:
  SelectionLevelTest() : CoreTest(standin::shipped::Load("selection.json")) {}
};

TEST_F(SelectionLevelTest, FindsTheFourPairsAndWhyTheOthersAreLeft) {
  Start();
  SelectionReader reader(link_.JedApp, search_);
  const SelectionReading reading = reader.Read();
  ASSERT_EQ(reading.ending, SelectionReadEnding::kRead);
  EXPECT_EQ(reading.pool.size(), 12u);
  // 4 + count + m (4 + 2n): 11 multiselected, 11 surfaces of 4 corners and one of 3.
  EXPECT_EQ(editor().Calls().size(), 4u + 11u + 11u * (4u + 8u) + (4u + 6u));

  const PairPlan plan = PlanPairs(reading.pool);
  EXPECT_THAT(
      PlanLines(reading.pool, plan),
      ElementsAre("Sector 3, surface 4 onto sector 2, surface 5: 4 corners, farthest 0.250",
                  "Sector 1, surface 4 onto sector 0, surface 5: 4 corners, farthest 0.500",
                  "Sector 7, surface 0 onto sector 6, surface 1: 4 corners, farthest 0.500",
                  "Sector 5, surface 4 onto sector 4, surface 5: 4 corners, farthest 1.00",
                  "Sector 8, surface 5: already adjoined.", "Sector 9, surface 4: already adjoined.",
                  "Sector 10, surface 1: no surface of another sector in the selection has 3 corners and "
                  "is free to join.",
                  "Sector 11, surface 5: its nearest partner, sector 0, surface 5, pairs nearer with "
                  "sector 1, surface 4."));
  const auto pairs = PairsToJoin(reading.pool, plan);
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[1].stay.sector, 0);  // the current surface stays
  EXPECT_EQ(pairs[1].stay.surface, 5);
}

}  // namespace
}  // namespace quorvil::testing
