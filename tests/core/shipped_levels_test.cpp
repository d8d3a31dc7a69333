// The levels shipped with the stand-in, each adjoined by the program's own ADJOIN as a user would: the
// outcome is read from the level's geometry, not from the search's arithmetic.

#include "support/shipped_levels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "standin/geometry.h"
#include "support/core_fixture.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;

struct Checks {
  bool convex_sector;
  bool convex_surface;
  bool planar_surface;
};

struct ShippedCase {
  const char* label;
  const char* file;
  Checks checks;
  bool reversed_pass;  // the pass and the rotation of the first trial the editor adjoins
  int rotation;
  bool move_sector_straight;  // the move sector ends convex with every surface planar and convex
};

constexpr Checks kAllChecks{true, true, true};
constexpr Checks kNoChecks{false, false, false};

const ShippedCase kCases[] = {
    {"demo_all_checks", "demo.json", kAllChecks, true, 0, true},
    {"demo_no_checks", "demo.json", kNoChecks, true, 0, true},
    {"third_rotation_all_checks", "third-rotation.json", kAllChecks, true, 2, true},
    {"third_rotation_convex_sector_only", "third-rotation.json", {true, false, false}, true, 2, true},
    // A quarter turn leaves the side surfaces bent but convex seen along their normals.
    {"third_rotation_convex_surface_only", "third-rotation.json", {false, true, false}, true, 1, false},
    {"third_rotation_planar_surface_only", "third-rotation.json", {false, false, true}, true, 2, true},
    {"third_rotation_no_checks", "third-rotation.json", kNoChecks, true, 0, false},
    // 300-vertex caps: every twisted pairing leaves the move sector not convex; only the straight one
    // joins.
    {"large_caps_convex_sector", "large-surfaces.json", {true, false, false}, true, 0, true},
};

void PrintTo(const ShippedCase& c, std::ostream* os) { *os << c.label; }

class ShippedLevelTest : public CoreTest, public ::testing::WithParamInterface<ShippedCase> {
 protected:
  ShippedLevelTest() : CoreTest(standin::shipped::Load(GetParam().file)) {}
};

TEST_P(ShippedLevelTest, AdjoinJoinsTheTwoSurfacesWhereTheLevelIsMadeTo) {
  const ShippedCase& c = GetParam();
  const standin::SurfaceId stay = level().current;
  const standin::SurfaceId move = level().multiselection[1].at(0);
  const auto n = static_cast<int>(level().surface(stay).vertices.size());
  Start();
  form_.CSCBox.set_checked(c.checks.convex_sector);
  form_.CSFBox.set_checked(c.checks.convex_surface);
  form_.PSFBox.set_checked(c.checks.planar_surface);
  editor().KeepLog(n < 100);  // the large caps make about a million calls

  form_.DeliverMouseUp(control_id::kAdjoinButton, MouseButton::kLeft, 0, 0);

  EXPECT_EQ(form_.AdjoinButton.caption(), "DONE");
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle"));
  const standin::LevelModel& after = level();
  EXPECT_EQ(after.surface(stay).adjoin_sc, move.sc);
  EXPECT_EQ(after.surface(stay).adjoin_sf, move.sf);
  EXPECT_EQ(after.surface(move).adjoin_sc, stay.sc);
  EXPECT_EQ(after.surface(move).adjoin_sf, stay.sf);
  // Every corner of the move surface now sits on a corner of the stay surface.
  EXPECT_EQ(standin::FindCoincident(after, stay), move);
  const standin::SectorModel& moved = after.sectors[static_cast<std::size_t>(move.sc)];
  bool straight = standin::SectorIsConvex(moved);
  for (int sf = 0; sf < static_cast<int>(moved.surfaces.size()); ++sf) {
    straight = straight && standin::SurfaceIsConvex(moved, sf) && standin::SurfaceIsPlanar(moved, sf);
  }
  EXPECT_EQ(straight, c.move_sector_straight);
  if (n < 100) {
    // Each trial reads the stay surface's first vertex once: the count of those reads is the number
    // of the trial that succeeded.
    const std::string first_stay_vertex =
        "surface[" + std::to_string(stay.sc) + "," + std::to_string(stay.sf) + "].GetVertex(0)";
    int trials = 0;
    for (const std::string& call : editor().Calls()) trials += call == first_stay_vertex ? 1 : 0;
    EXPECT_EQ(trials, (c.reversed_pass ? n : 0) + c.rotation + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace quorvil::testing
