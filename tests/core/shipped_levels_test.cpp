// The levels shipped with the stand-in, each adjoined by the program's own ADJOIN as a user would, by
// the usual search and by the fast one: the outcome is read from the level's geometry, not from the
// search's arithmetic.

#include "support/shipped_levels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "standin/model/geometry.h"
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
  int fast_trial;             // the fast search's trial that the editor adjoins, from 1
};

constexpr Checks kAllChecks{true, true, true};
constexpr Checks kNoChecks{false, false, false};

// The straight pairing is the nearest on every shipped level: the fast search joins at its first trial
// even where the usual one joins twisted.
const ShippedCase kCases[] = {
    {"demo_all_checks", "demo.json", kAllChecks, true, 0, true, 1},
    {"demo_no_checks", "demo.json", kNoChecks, true, 0, true, 1},
    {"third_rotation_all_checks", "third-rotation.json", kAllChecks, true, 2, true, 1},
    {"third_rotation_convex_sector_only", "third-rotation.json", {true, false, false}, true, 2, true, 1},
    // A quarter turn leaves the side surfaces bent but convex seen along their normals.
    {"third_rotation_convex_surface_only", "third-rotation.json", {false, true, false}, true, 1, false, 1},
    {"third_rotation_planar_surface_only", "third-rotation.json", {false, false, true}, true, 2, true, 1},
    // The usual search joins at the seventh trial, twisted.
    {"third_rotation_no_checks", "third-rotation.json", kNoChecks, true, 0, false, 1},
    // 300-vertex caps: every twisted pairing leaves the move sector not convex; only the straight one
    // joins.
    {"large_caps_convex_sector", "large-surfaces.json", {true, false, false}, true, 0, true, 1},
    // The selection's level, pressed as one ADJOIN: its current surface and its first multiselected are
    // the demo's two cubes.
    {"selection_all_checks", "selection.json", kAllChecks, true, 0, true, 1},
};

void PrintTo(const ShippedCase& c, std::ostream* os) { *os << c.label; }

class ShippedLevelTest : public CoreTest, public ::testing::WithParamInterface<ShippedCase> {
 protected:
  ShippedLevelTest()
      : CoreTest(standin::shipped::Load(GetParam().file)),
        stay_(level().current),
        move_(level().multiselection[1].at(0)),
        n_(static_cast<int>(level().surface(stay_).vertices.size())) {}

  // ADJOIN pressed with the case's boxes ticked.
  void PressWithTheChecks() {
    const Checks& checks = GetParam().checks;
    Start();
    Boxes(checks.convex_sector, checks.convex_surface, checks.planar_surface);
    Press();
  }

  // The press ended in DONE with the two surfaces adjoined, every corner of the move surface on a
  // corner of the stay surface.
  void ExpectJoined() {
    EXPECT_EQ(form_.AdjoinButton.caption(), "DONE");
    EXPECT_THAT(platform_.events, ElementsAre("busy", "idle"));
    const standin::LevelModel& after = level();
    EXPECT_EQ(after.surface(stay_).adjoin_sc, move_.sc);
    EXPECT_EQ(after.surface(stay_).adjoin_sf, move_.sf);
    EXPECT_EQ(after.surface(move_).adjoin_sc, stay_.sc);
    EXPECT_EQ(after.surface(move_).adjoin_sf, stay_.sf);
    EXPECT_EQ(standin::FindCoincident(after, stay_), move_);
  }

  const standin::SurfaceId stay_;
  const standin::SurfaceId move_;
  const int n_;
};

TEST_P(ShippedLevelTest, AdjoinJoinsTheTwoSurfacesWhereTheLevelIsMadeTo) {
  const ShippedCase& c = GetParam();
  editor().KeepLog(n_ < 100);  // the large caps make about a million calls
  PressWithTheChecks();

  ExpectJoined();
  const standin::SectorModel& moved = level().sectors[static_cast<std::size_t>(move_.sc)];
  bool straight = standin::SectorIsConvex(moved);
  for (int sf = 0; sf < static_cast<int>(moved.surfaces.size()); ++sf) {
    straight = straight && standin::SurfaceIsConvex(moved, sf) && standin::SurfaceIsPlanar(moved, sf);
  }
  EXPECT_EQ(straight, c.move_sector_straight);
  if (n_ < 100) {
    // Each trial reads the stay surface's first vertex once: the count of those reads is the number
    // of the trial that succeeded.
    const std::string first_stay_vertex =
        "surface[" + std::to_string(stay_.sc) + "," + std::to_string(stay_.sf) + "].GetVertex(0)";
    int trials = 0;
    for (const std::string& call : editor().Calls()) trials += call == first_stay_vertex ? 1 : 0;
    EXPECT_EQ(trials, (c.reversed_pass ? n_ : 0) + c.rotation + 1);
  }
}

TEST_P(ShippedLevelTest, TheFastSearchJoinsAtItsTrialAskingEachNameOncePerObject) {
  search_.fast_search = true;
  PressWithTheChecks();

  ExpectJoined();
  // Each trial writes the n corners of the move surface, and each that fails puts them back.
  const std::string move_write = "sector[" + std::to_string(move_.sc) + "].SetVertex(";
  long writes = 0;
  for (const std::string& call : editor().Calls()) writes += call.rfind(move_write, 0) == 0 ? 1 : 0;
  EXPECT_EQ(writes, (2L * GetParam().fast_trial - 1) * n_);
  std::set<std::pair<int, std::string>> asked;
  for (const standin::LoggedCall& call : editor().log()) {
    if (!call.lookup) continue;
    EXPECT_TRUE(asked.insert({call.object, call.name}).second) << call.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace quorvil::testing
