/*
 * Checks how the geometry model judges sectors and surfaces as convex or planar, and how it finds
 * a surface of another sector that lies on a given one. Parameterized tables pair each input with
 * its expected answers. ShippedShape loads a shipped level for each row and checks every surface
 * of one sector. PolygonShape wraps loose points in a one-surface sector through Polygon. CubeTest
 * and CoincidentTest load demo.json in their fixtures and edit it in place before each check;
 * gtest builds a new fixture for every test, so one test's edits never reach another.
 */
#include "standin/model/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/shipped_levels.h"

namespace quorvil::standin {
namespace {

// What each shipped sector is: convex or not, and which of its surfaces are not convex or not planar
// (every other surface is both).
struct SectorShape {
  const char* file;
  int sc;
  bool convex;
  // An empty set means every surface of the sector is expected to be convex; the same holds for
  // the planar set below.
  std::set<int> not_convex_surfaces;
  std::set<int> not_planar_surfaces;
};

const SectorShape kShippedShapes[] = {
    {"demo.json", 0, true, {}, {}},
    {"demo.json", 1, true, {}, {}},
    {"third-rotation.json", 0, true, {}, {}},
    {"third-rotation.json", 1, true, {}, {}},
    {"non-convex-sector.json", 0, false, {}, {}},
    {"non-convex-sector.json", 1, false, {0, 1}, {}},
    {"non-planar-surface.json", 0, false, {}, {1}},
    {"non-planar-surface.json", 1, true, {}, {}},
    {"different-counts.json", 0, true, {}, {}},
    {"different-counts.json", 1, true, {}, {}},
    {"large-surfaces.json", 0, true, {}, {}},
    {"large-surfaces.json", 1, true, {}, {}},
    {"selection.json", 0, true, {}, {}},
    {"selection.json", 1, true, {}, {}},
    {"selection.json", 2, true, {}, {}},
    {"selection.json", 3, true, {}, {}},
    {"selection.json", 4, true, {}, {}},
    {"selection.json", 5, true, {}, {}},
    {"selection.json", 6, true, {}, {}},
    {"selection.json", 7, true, {}, {}},
    {"selection.json", 8, true, {}, {}},
    {"selection.json", 9, true, {}, {}},
    {"selection.json", 10, true, {}, {}},
    {"selection.json", 11, true, {}, {}},
};

// Lets gtest name a failing row by its file and sector instead of dumping the struct's bytes.
void PrintTo(const SectorShape& c, std::ostream* os) { *os << c.file << " sector " << c.sc; }

class ShippedShape : public ::testing::TestWithParam<SectorShape> {};

TEST_P(ShippedShape, IsJudgedAsTheLevelSays) {
  const SectorShape& c = GetParam();
  const LevelModel level = shipped::Load(c.file);
  ASSERT_LT(c.sc, static_cast<int>(level.sectors.size()));
  const SectorModel& sector = level.sectors[c.sc];
  EXPECT_EQ(SectorIsConvex(sector), c.convex);
  for (int sf = 0; sf < static_cast<int>(sector.surfaces.size()); ++sf) {
    // A surface is expected to be convex exactly when its index is absent from the row's set;
    // count() returns 0 or 1 because the set holds no duplicates.
    EXPECT_EQ(SurfaceIsConvex(sector, sf), c.not_convex_surfaces.count(sf) == 0) << "surface " << sf;
    EXPECT_EQ(SurfaceIsPlanar(sector, sf), c.not_planar_surfaces.count(sf) == 0) << "surface " << sf;
  }
}

// Test names may hold only letters, digits and underscores, so '-' and '.' become '_': for
// example, non-convex-sector.json with sector 1 becomes non_convex_sector_json_sector1.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedShape, ::testing::ValuesIn(kShippedShapes), [](const auto& p) {
  std::string name = std::string(p.param.file) + "_sector" + std::to_string(p.param.sc);
  std::replace_if(
      name.begin(), name.end(), [](char ch) { return ch == '-' || ch == '.'; }, '_');
  return name;
});

// One sector holding a single surface over the given points, in order.
SectorModel Polygon(std::vector<Vec3> points) {
  // Corner i of the surface is vertex i, so the surface walks the points in the order given. No
  // points gives a surface with no corners.
  SectorModel sector;
  sector.vertices = std::move(points);
  SurfaceModel surface;
  for (std::size_t i = 0; i < sector.vertices.size(); ++i)
    surface.vertices.push_back(static_cast<std::int32_t>(i));
  sector.surfaces.push_back(surface);
  return sector;
}

struct PolygonCase {
  const char* label;
  std::vector<Vec3> points;
  bool convex;
  bool planar;
};

// The off-plane pairs bracket the planarity tolerance: a corner 4e-7 out of plane must still count
// as planar, and one 1e-5 out must not. The last three rows expect degenerate surfaces (all points
// on one line, two points, none) to pass both tests.
const PolygonCase kPolygons[] = {
    {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, true},
    {"square_clockwise", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, true, true},
    {"straight_through_corner", {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, true},
    {"dented", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5, 0.4, 0}, {0, 1, 0}}, false, true},
    // Every turn is the same way round, yet the star crosses itself.
    {"pentagram",
     {{0, 1, 0}, {0.588, -0.809, 0}, {-0.951, 0.309, 0}, {0.951, 0.309, 0}, {-0.588, -0.809, 0}},
     false,
     true},
    {"corner_off_plane_within_tolerance", {{0, 0, 0}, {1, 0, 0}, {1, 1, 4e-7}, {0, 1, 0}}, true, true},
    {"corner_off_plane_beyond_tolerance", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1e-5}, {0, 1, 0}}, true, false},
    {"corner_lifted", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, true, false},
    // A half-twisted quad: its two halves cancel, leaving no plane.
    {"figure_eight", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, false, false},
    {"collapsed_to_a_line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, true, true},
    {"two_points", {{0, 0, 0}, {1, 0, 0}}, true, true},
    {"no_points", {}, true, true},
};

void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.label; }

class PolygonShape : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonShape, IsJudged) {
  const SectorModel sector = Polygon(GetParam().points);
  EXPECT_EQ(SurfaceIsConvex(sector, 0), GetParam().convex);
  EXPECT_EQ(SurfaceIsPlanar(sector, 0), GetParam().planar);
}

INSTANTIATE_TEST_SUITE_P(Cases, PolygonShape, ::testing::ValuesIn(kPolygons),
                         [](const auto& p) { return std::string(p.param.label); });

class CubeTest : public ::testing::Test {
 protected:
  // Sector 0 of demo.json, a cube whose six surfaces are indices 0 to 5, so a surface added by a
  // test gets index 6.
  SectorModel cube_ = shipped::Load("demo.json").sectors[0];
};

TEST_F(CubeTest, AVertexPushedOutPastTheToleranceMakesItNotConvex) {
  ASSERT_TRUE(SectorIsConvex(cube_));
  // An extra vertex belongs to the sector even when no surface uses it.
  cube_.vertices.push_back({0.5, 0.5, 1 + 4e-7});
  EXPECT_TRUE(SectorIsConvex(cube_));
  // The same vertex is moved further out, past the tolerance, so only the distance changes between
  // the two checks.
  cube_.vertices.back().z = 1 + 1e-5;
  EXPECT_FALSE(SectorIsConvex(cube_));
}

TEST_F(CubeTest, InwardWindingIsNotConvex) {
  // Reversing every surface turns each face's winding inward while keeping the shape, so only the
  // winding rule can make this fail.
  for (SurfaceModel& s : cube_.surfaces) std::reverse(s.vertices.begin(), s.vertices.end());
  EXPECT_FALSE(SectorIsConvex(cube_));
}

TEST_F(CubeTest, ACollapsedSurfaceDoesNotBoundTheSector) {
  cube_.surfaces.push_back(SurfaceModel{{0, 1}});     // an edge
  cube_.surfaces.push_back(SurfaceModel{{0, 1, 1}});  // visits corner 1 twice: still on one line
  EXPECT_TRUE(SectorIsConvex(cube_));
}

TEST_F(CubeTest, AFigureEightSurfaceMakesItNotConvex) {
  cube_.surfaces.push_back(SurfaceModel{{0, 2, 1, 3}});  // the bottom's corners in a crossing order
  EXPECT_FALSE(SurfaceIsConvex(cube_, 6));
  EXPECT_FALSE(SectorIsConvex(cube_));
}

class CoincidentTest : public ::testing::Test {
 protected:
  // Moves sector 1's x = 1.5 surface (4) onto x = 1, each corner keeping its y and z.
  void CloseTheGap() {
    for (std::int32_t v : level_.sectors[1].surfaces[4].vertices) level_.sectors[1].vertices[v].x = 1.0;
  }
  LevelModel level_ = shipped::Load("demo.json");
  // Returns a reference, so tests that reorder or trim its corners change the loaded level itself.
  SurfaceModel& move() { return level_.sectors[1].surfaces[4]; }
};

TEST_F(CoincidentTest, SurfacesApartDoNotCoincide) {
  // Before CloseTheGap, sector 1's surface 4 lies at x = 1.5, half a unit away from sector 0's
  // surface 5 at x = 1.
  EXPECT_EQ(FindCoincident(level_, {0, 5}), std::nullopt);
}

TEST_F(CoincidentTest, OppositeOrderFromAnyStartCoincides) {
  CloseTheGap();
  const std::vector<std::int32_t> corners = move().vertices;
  for (std::size_t start = 0; start < corners.size(); ++start) {
    // Each pass writes one rotation of the corner list into the surface; for corners [a, b, c, d],
    // start 1 gives [b, c, d, a]. The match must not depend on which corner comes first.
    std::rotate_copy(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(start), corners.end(),
                     move().vertices.begin());
    EXPECT_EQ(FindCoincident(level_, {0, 5}), (SurfaceId{1, 4})) << "start " << start;
    // The lookup must work from both sides and return the partner of whichever surface is asked
    // about.
    EXPECT_EQ(FindCoincident(level_, {1, 4}), (SurfaceId{0, 5})) << "start " << start;
  }
}

TEST_F(CoincidentTest, TheSameOrderDoesNotCoincide) {
  CloseTheGap();
  // Reversing the surface makes it wind the same way as sector 0's surface 5, and two faces
  // pressed together must wind opposite ways to match.
  std::reverse(move().vertices.begin(), move().vertices.end());
  EXPECT_EQ(FindCoincident(level_, {0, 5}), std::nullopt);
}

TEST_F(CoincidentTest, EachCornerMustBeWithinTheTolerance) {
  CloseTheGap();
  const std::int32_t corner = move().vertices[2];
  level_.sectors[1].vertices[corner].y += 4e-7;
  EXPECT_EQ(FindCoincident(level_, {0, 5}), (SurfaceId{1, 4}));
  // The offsets add up: this corner now sits 4e-7 + 1e-5 = 1.04e-5 away, past the tolerance.
  level_.sectors[1].vertices[corner].y += 1e-5;
  EXPECT_EQ(FindCoincident(level_, {0, 5}), std::nullopt);
}

TEST_F(CoincidentTest, OnlyAnotherSectorsSurfaceCounts) {
  std::vector<std::int32_t> reversed = level_.sectors[0].surfaces[5].vertices;
  std::reverse(reversed.begin(), reversed.end());
  // An exact reversed copy of surface 5 is added to sector 0 itself. The gap stays open, so sector
  // 1 offers no match either, and the copy must be ignored because it belongs to the same sector.
  level_.sectors[0].surfaces.push_back(SurfaceModel{reversed});
  EXPECT_EQ(FindCoincident(level_, {0, 5}), std::nullopt);
}

TEST_F(CoincidentTest, DifferentCornerCountsDoNotCoincide) {
  CloseTheGap();
  // Dropping one corner leaves the moved surface with one fewer corner than surface 5, though
  // every remaining corner still lies on it.
  move().vertices.pop_back();
  EXPECT_EQ(FindCoincident(level_, {0, 5}), std::nullopt);
}

TEST_F(CoincidentTest, ASurfaceWithoutCornersCoincidesWithNothing) {
  level_.sectors[0].surfaces[5].vertices.clear();
  level_.sectors[1].surfaces[4].vertices.clear();
  // Two empty corner lists match trivially, yet a surface with no corners must not be reported as
  // coinciding.
  EXPECT_EQ(FindCoincident(level_, {0, 5}), std::nullopt);
}

}  // namespace
}  // namespace quorvil::standin
