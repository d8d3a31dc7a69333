#include "standin/model/state_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "standin/model/level_file.h"

namespace quorvil::standin {
namespace {

using nlohmann::json;

// Two triangles back to back, adjoined; sector 0 has a second, free surface. The first corner's
// numbers print long, so a state file that rounds them loses a moved vertex.
LevelModel SmallLevel() {
  LevelModel level = ParseLevel(R"({
    "name": "Back to back \u00e9",
    "sectors": [
      {"vertices": [[0.1, -2.5e-7, 1e300], [1, 0, 0], [0, 1, 0]],
       "surfaces": [{"vertices": [0, 1, 2], "adjoin": [1, 0]}, {"vertices": [2, 1]}]},
      {"vertices": [[0.1, -2.5e-7, 1e300], [1, 0, 0], [0, 1, 0]],
       "surfaces": [{"vertices": [2, 1, 0], "adjoin": [0, 0]}]}],
    "current": [0, 1],
    "multiselected": [[1, 0], [0, 0]]})",
                                "small");
  level.sectors[1].vertices[1].y = 1.0 / 3.0;
  level.map_mode = 3;
  level.multiselection[0] = {SurfaceId{0, 1}};
  return level;
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The state file's level members are a level file's: with the members only the state file has taken
// out, it reads back as the level it shows, each vertex to the last bit.
TEST(StateJson, ReadsBackAsTheLevelItShows) {
  const LevelModel level = SmallLevel();
  json state = json::parse(StateJson(level, 7));
  for (const char* own : {"map_mode", "multiselections", "map_redraws"}) {
    ASSERT_EQ(state.erase(own), 1u) << own;
  }
  // A free surface's adjoin is null in the state file; a level file leaves it out.
  for (json& sector : state["sectors"]) {
    for (json& surface : sector["surfaces"]) {
      if (surface["adjoin"].is_null()) surface.erase("adjoin");
    }
  }
  const LevelModel back = ParseLevel(state.dump(), "state");

  EXPECT_EQ(back.name, level.name);
  EXPECT_EQ(back.current, level.current);
  EXPECT_EQ(back.multiselection[kSurfaceMultiselection], level.multiselection[kSurfaceMultiselection]);
  ASSERT_EQ(back.sectors.size(), level.sectors.size());
  for (std::size_t sc = 0; sc < level.sectors.size(); ++sc) {
    const SectorModel& want = level.sectors[sc];
    const SectorModel& got = back.sectors[sc];
    ASSERT_EQ(got.vertices.size(), want.vertices.size()) << sc;
    for (std::size_t v = 0; v < want.vertices.size(); ++v) {
      EXPECT_TRUE(SameBits(got.vertices[v].x, want.vertices[v].x)) << sc << " " << v;
      EXPECT_TRUE(SameBits(got.vertices[v].y, want.vertices[v].y)) << sc << " " << v;
      EXPECT_TRUE(SameBits(got.vertices[v].z, want.vertices[v].z)) << sc << " " << v;
    }
    ASSERT_EQ(got.surfaces.size(), want.surfaces.size()) << sc;
    for (std::size_t sf = 0; sf < want.surfaces.size(); ++sf) {
      EXPECT_EQ(got.surfaces[sf].vertices, want.surfaces[sf].vertices) << sc << " " << sf;
      EXPECT_EQ(got.surfaces[sf].adjoin_sc, want.surfaces[sf].adjoin_sc) << sc << " " << sf;
      EXPECT_EQ(got.surfaces[sf].adjoin_sf, want.surfaces[sf].adjoin_sf) << sc << " " << sf;
    }
  }
}

// What the tests that watch the stand-in from outside read with jq, and a level file cannot say.
TEST(StateJson, CarriesTheMapTheSelectionsAndEveryAdjoin) {
  const LevelModel level = SmallLevel();
  json state = json::parse(StateJson(level, 7));  // not const: a missing member reads as null

  EXPECT_EQ(state["map_mode"], 3);
  EXPECT_EQ(state["map_redraws"], 7);
  EXPECT_EQ(state["current"], json::array({0, 1}));
  ASSERT_EQ(state["multiselections"].size(), level.multiselection.size());
  EXPECT_EQ(state["multiselections"][0], json::parse("[[0, 1]]"));
  EXPECT_EQ(state["multiselections"][kSurfaceMultiselection], json::parse("[[1, 0], [0, 0]]"));
  EXPECT_EQ(state["multiselected"], state["multiselections"][kSurfaceMultiselection]);
  for (std::size_t kind = kSurfaceMultiselection + 1; kind < level.multiselection.size(); ++kind) {
    EXPECT_EQ(state["multiselections"][kind], json::array()) << kind;
  }
  // Every surface has its adjoin, null when it has none: a query of both sides reads [null, null]
  // before an adjoin and the pairs after.
  EXPECT_EQ(state["sectors"][0]["surfaces"][0]["adjoin"], json::array({1, 0}));
  EXPECT_EQ(state["sectors"][1]["surfaces"][0]["adjoin"], json::array({0, 0}));
  ASSERT_TRUE(state["sectors"][0]["surfaces"][1].contains("adjoin"));
  EXPECT_TRUE(state["sectors"][0]["surfaces"][1]["adjoin"].is_null());
}

}  // namespace
}  // namespace quorvil::standin
