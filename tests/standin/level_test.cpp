/*
 * Checks the level file reader: which shipped levels exist and whether they load, how ParseLevel
 * maps JSON members onto LevelModel, and the LevelFileError it throws for bad input. The error
 * carries the file name, a place (a slash path such as /sectors/0/vertices/1, "(root)", or "byte
 * N") and a problem text, and what() joins them as "file: place: problem". LevelFiles lists the
 * level directory once. Its result feeds both the presence check and the per-file shell test. The
 * BrokenLevel table gives each bad text the exact expected place and a fragment of the expected
 * problem.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "standin/model/level_file.h"
#include "support/shipped_levels.h"

namespace quorvil::standin {
namespace {

// directory_iterator visits entries in no fixed order, so sorting keeps the parameter order and
// the generated test names the same on every run.
std::vector<std::string> LevelFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(QUORVIL_STANDIN_LEVELS)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ShippedLevels, TheDocumentedLevelsAreThere) {
  const std::vector<std::string> files = LevelFiles();
  for (const char* name :
       {"demo.json", "third-rotation.json", "non-convex-sector.json", "non-planar-surface.json",
        "different-counts.json", "large-surfaces.json", "selection.json"}) {
    // Compares each std::string in the list with the C string by value, not by pointer.
    EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
  }
}

class EveryShippedLevel : public ::testing::TestWithParam<std::string> {};

// Loads, and every sector is a closed shell wound outward: each edge is walked once each way by the
// surfaces, and the enclosed volume (by the divergence theorem over the surfaces) is positive.
TEST_P(EveryShippedLevel, LoadsAsClosedOutwardWoundSectors) {
  const LevelModel level = shipped::Load(GetParam());
  ASSERT_FALSE(level.sectors.empty());
  for (std::size_t sc = 0; sc < level.sectors.size(); ++sc) {
    const SectorModel& sector = level.sectors[sc];
    // Counts each directed edge (from corner, to corner) over all the surfaces of the sector.
    std::map<std::pair<int, int>, int> edges;
    double six_volume = 0;
    for (const SurfaceModel& surface : sector.surfaces) {
      const auto& v = surface.vertices;
      // The modulo closes the loop: corners [0, 1, 2] give the edges 0->1, 1->2 and 2->0. An empty
      // surface adds no edges, because the loop does not run.
      for (std::size_t i = 0; i < v.size(); ++i) ++edges[{v[i], v[(i + 1) % v.size()]}];
      // Fans each surface into triangles from its first corner. Each triangle adds the triple
      // product a·(b×c), which is six times the signed volume of the tetrahedron from the origin
      // to that triangle. Over a closed shell wound outward these sum to six times the enclosed
      // volume, whatever the origin. Surfaces with fewer than three corners add nothing.
      for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        const Vec3& a = sector.vertices[v[0]];
        const Vec3& b = sector.vertices[v[i]];
        const Vec3& c = sector.vertices[v[i + 1]];
        six_volume +=
            a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
      }
    }
    for (const auto& [edge, times] : edges) {
      EXPECT_EQ(times, 1) << "sector " << sc << " edge " << edge.first << "->" << edge.second;
      // Each directed edge used once and its reverse present means every edge is shared by exactly
      // two surfaces that walk it in opposite directions, which is what a closed, consistently
      // wound shell needs.
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u)
          << "sector " << sc << " edge " << edge.first << "->" << edge.second << " has no partner";
    }
    EXPECT_GT(six_volume, 0) << "sector " << sc;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, EveryShippedLevel, ::testing::ValuesIn(LevelFiles()), [](const auto& p) {
  // Drops the five characters of ".json" and turns '-' into '_': third-rotation.json becomes
  // third_rotation.
  std::string name = p.param.substr(0, p.param.size() - 5);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
});

TEST(ParseLevel, ReadsEveryMember) {
  // The second argument is only the file name reported in errors; the text itself is parsed from
  // the string.
  const LevelModel level = ParseLevel(R"({
    "name": "two triangles", "version": 1.25,
    "sectors": [
      {"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "surfaces": [{"vertices": [0, 1, 2], "adjoin": [1, 0]}]},
      {"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0.5]], "surfaces": [{"vertices": [2, 1, 0], "adjoin": [0, 0]}, {"vertices": []}]}
    ],
    "current": [1, 1],
    "multiselected": [[0, 0], [1, 0]]
  })",
                                      "inline");
  EXPECT_EQ(level.name, "two triangles");
  // The version is held as a typed value, so its type is asserted before as_r8 reads it as a
  // double.
  ASSERT_EQ(level.version.type(), host::VarType::kR8);
  EXPECT_EQ(level.version.as_r8(), 1.25);
  ASSERT_EQ(level.sectors.size(), 2u);
  EXPECT_EQ(level.sectors[1].vertices[2].z, 0.5);
  EXPECT_EQ(level.sectors[1].surfaces[0].vertices, (std::vector<std::int32_t>{2, 1, 0}));
  EXPECT_TRUE(level.sectors[1].surfaces[1].vertices.empty());
  // The JSON pair "adjoin": [1, 0] is split into adjoin_sc and adjoin_sf. The two adjoins in the
  // text point at each other, as the reader requires.
  EXPECT_EQ(level.surface({0, 0}).adjoin_sc, 1);
  EXPECT_EQ(level.surface({0, 0}).adjoin_sf, 0);
  EXPECT_EQ(level.surface({1, 0}).adjoin_sc, 0);
  // A surface with no "adjoin" member gets -1 as its sector.
  EXPECT_EQ(level.surface({1, 1}).adjoin_sc, -1);
  EXPECT_EQ(level.current, (SurfaceId{1, 1}));
  // multiselection is indexed by kind, and the "multiselected" array lands in kind 1; the loop
  // below checks that every other kind stays empty.
  EXPECT_EQ(level.multiselection[1], (std::vector<SurfaceId>{{0, 0}, {1, 0}}));
  for (std::size_t kind = 0; kind < level.multiselection.size(); ++kind) {
    if (kind != 1) {
      EXPECT_TRUE(level.multiselection[kind].empty());
    }
  }
}

TEST(ParseLevel, LeavesOutOptionalMembers) {
  const LevelModel level = ParseLevel(
      R"({"name": "", "sectors": [{"vertices": [], "surfaces": [{"vertices": []}]}], "current": [0, 0]})",
      "inline");
  // Without a "version" member the version falls back to 0.95.
  EXPECT_EQ(level.version.as_r8(), 0.95);
  EXPECT_TRUE(level.multiselection[1].empty());
}

TEST(ShippedLevels, DemoIsTheTwoCubes) {
  const LevelModel level = shipped::Load("demo.json");
  EXPECT_EQ(level.current, (SurfaceId{0, 5}));
  EXPECT_EQ(level.multiselection[1], (std::vector<SurfaceId>{{1, 4}}));
  const Vec3 moved = level.sectors[1].vertices[0];
  // demo.json's second cube is shifted 1.5 along x from the first, which starts at x = 0; the
  // coincidence tests in the geometry file depend on this gap.
  EXPECT_EQ(moved.x, 1.5);
  EXPECT_EQ(level.sectors[0].vertices[0].x, 0.0);
}

struct BrokenFile {
  const char* label;
  const char* text;
  // Matched exactly, while problem need only appear somewhere inside the message.
  const char* place;
  const char* problem;  // a part of the message
};

void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.label; }

// Two sectors of one triangle each; the cases below break one thing.
const BrokenFile kBrokenFiles[] = {
    {"root_not_object", R"([1, 2])", "(root)", "must be an object, not array"},
    {"name_missing", R"({"sectors": [], "current": [0, 0]})", "/name", "is required but missing"},
    {"name_not_string", R"({"name": 3, "sectors": [], "current": [0, 0]})", "/name",
     "must be a string, not number"},
    {"unknown_member", R"({"name": "t", "colour": 1, "sectors": [], "current": [0, 0]})", "/colour",
     "unknown member"},
    {"version_not_number", R"({"name": "t", "version": "0.95", "sectors": [], "current": [0, 0]})",
     "/version", "must be a number, not string"},
    {"sectors_not_array", R"({"name": "t", "sectors": {}, "current": [0, 0]})", "/sectors",
     "must be an array"},
    {"sector_unknown_member",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [], "floor": 2}], "current": [0, 0]})",
     "/sectors/0/floor", "unknown member"},
    {"sector_without_surfaces", R"({"name": "t", "sectors": [{"vertices": []}], "current": [0, 0]})",
     "/sectors/0/surfaces", "is required but missing"},
    {"vertex_not_a_point",
     R"({"name": "t", "sectors": [{"vertices": [[0, 0, 0], [1, 0]], "surfaces": []}], "current": [0, 0]})",
     "/sectors/0/vertices/1", "must be a point [x, y, z]"},
    {"coordinate_not_number",
     R"({"name": "t", "sectors": [{"vertices": [[0, 0, "z"]], "surfaces": []}], "current": [0, 0]})",
     "/sectors/0/vertices/0/2", "must be a number, not string"},
    {"surface_without_vertices",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [{"adjoin": [0, 0]}]}], "current": [0, 0]})",
     "/sectors/0/surfaces/0/vertices", "is required but missing"},
    {"vertex_index_past_end",
     R"({"name": "t", "sectors": [{"vertices": [[0,0,0],[1,0,0],[0,1,0]], "surfaces": [{"vertices": [0, 1, 3]}]}], "current": [0, 0]})",
     "/sectors/0/surfaces/0/vertices/2", "vertex 3 does not exist (the sector has 3 vertices)"},
    {"vertex_index_negative",
     R"({"name": "t", "sectors": [{"vertices": [[0,0,0],[1,0,0],[0,1,0]], "surfaces": [{"vertices": [-1, 1, 2]}]}], "current": [0, 0]})",
     "/sectors/0/surfaces/0/vertices/0", "vertex -1 does not exist"},
    {"vertex_index_not_whole",
     R"({"name": "t", "sectors": [{"vertices": [[0,0,0],[1,0,0],[0,1,0]], "surfaces": [{"vertices": [0, 1.0, 2]}]}], "current": [0, 0]})",
     "/sectors/0/surfaces/0/vertices/1", "must be a whole number, not 1.0"},
    {"vertex_index_repeated",
     R"({"name": "t", "sectors": [{"vertices": [[0,0,0],[1,0,0],[0,1,0]], "surfaces": [{"vertices": [0, 1, 0]}]}], "current": [0, 0]})",
     "/sectors/0/surfaces/0/vertices/2",
     "vertex 0 appears twice in this surface (also at /sectors/0/surfaces/0/vertices/0)"},
    {"current_missing", R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [{"vertices": []}]}]})",
     "/current", "is required but missing"},
    {"current_not_pair",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [{"vertices": []}]}], "current": [0]})",
     "/current", "must be a pair [sector, surface], not [0]"},
    {"current_sector_missing",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [{"vertices": []}]}], "current": [2, 0]})",
     "/current/0", "sector 2 does not exist (the level has 1 sectors)"},
    {"current_surface_missing",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [{"vertices": []}]}], "current": [0, 1]})",
     "/current/1", "surface 1 does not exist in sector 0"},
    {"current_out_of_int32",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [{"vertices": []}]}], "current": [3000000000, 0]})",
     "/current/0", "3000000000 is outside the range of a 32-bit integer"},
    {"selected_twice",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [{"vertices": []}]}], "current": [0, 0], "multiselected": [[0, 0], [0, 0]]})",
     "/multiselected/1", "[0, 0] is already selected at /multiselected/0"},
    {"selected_missing_surface",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [{"vertices": []}]}], "current": [0, 0], "multiselected": [[0, 4]]})",
     "/multiselected/0/1", "surface 4 does not exist in sector 0"},
    {"adjoin_not_returned",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [{"vertices": [], "adjoin": [1, 0]}]}, {"vertices": [], "surfaces": [{"vertices": []}]}], "current": [0, 0]})",
     "/sectors/0/surfaces/0/adjoin", "surface [1, 0] is not adjoined back to [0, 0] (it has no adjoin)"},
    {"adjoin_returned_elsewhere",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [{"vertices": [], "adjoin": [1, 0]}, {"vertices": []}]}, {"vertices": [], "surfaces": [{"vertices": [], "adjoin": [0, 1]}]}], "current": [0, 0]})",
     "/sectors/0/surfaces/0/adjoin", "(it is adjoined to [0, 1])"},
    {"adjoin_own_sector",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [{"vertices": [], "adjoin": [0, 1]}, {"vertices": [], "adjoin": [0, 0]}]}], "current": [0, 0]})",
     "/sectors/0/surfaces/0/adjoin", "cannot be adjoined to a surface of its own sector"},
    {"adjoin_missing_surface",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [{"vertices": [], "adjoin": [1, 3]}]}, {"vertices": [], "surfaces": []}], "current": [0, 0]})",
     "/sectors/0/surfaces/0/adjoin/1", "surface 3 does not exist in sector 1"},
    {"long_value_cut_short",
     R"({"name": "t", "sectors": [{"vertices": [[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]], "surfaces": []}], "current": [0, 0]})",
     "/sectors/0/vertices/0",
     "must be a point [x, y, z], not [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,..."},
    {"member_twice",
     R"({"name": "t", "sectors": [{"vertices": [], "surfaces": [], "vertices": []}], "current": [0, 0]})",
     "/sectors/0", "the member \"vertices\" appears twice"},
    {"member_twice_at_top", R"({"name": "t", "name": "u", "sectors": [], "current": [0, 0]})", "(root)",
     "the member \"name\" appears twice"},
};

class BrokenLevel : public ::testing::TestWithParam<BrokenFile> {};

// The cases cover wrong types, unknown or repeated members, missing required members, indices
// outside their sector or level, values beyond 32 bits, repeated selections, adjoins that do not
// point back, and long values shortened with "..." in the message.
TEST_P(BrokenLevel, IsRefusedNamingThePlaceAndTheProblem) {
  const BrokenFile& c = GetParam();
  try {
    ParseLevel(c.text, "broken.json");
    // Reached only if the parse returns normally; FAIL records the failure and leaves the test.
    FAIL() << "accepted";
  } catch (const LevelFileError& e) {
    EXPECT_EQ(e.file(), "broken.json");
    EXPECT_EQ(e.place(), c.place);
    EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
    // Rebuilds what() from the other accessors, so the three parts and the joined message cannot
    // drift apart.
    EXPECT_EQ(std::string(e.what()), "broken.json: " + e.place() + ": " + e.problem());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenLevel, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(ParseLevel, TextThatIsNotJsonNamesTheByte) {
  const std::string text = R"({"name": "t" "sectors": []})";
  try {
    ParseLevel(text, "broken.json");
    FAIL() << "accepted";
  } catch (const LevelFileError& e) {
    // The place is the last byte of the first token that cannot stand there: the member after the
    // missing comma.
    const std::string token = "\"sectors\"";
    // The token starts at index 13 and is 9 bytes long, so the expected place is "byte 22":
    // counting from 1, that is its closing quote.
    EXPECT_EQ(e.place(), "byte " + std::to_string(text.find(token) + token.size()));
    EXPECT_NE(e.problem().find("not valid JSON"), std::string::npos) << e.problem();
  }
}

TEST(ParseLevel, ANumberBeyondTheRangeOfADoubleIsRefused) {
  try {
    // 1e999 overflows a double. It is reported as text that is not valid JSON, not as a bad value
    // at /version, so the missing "current" member is never reached.
    ParseLevel(R"({"name": "t", "version": 1e999, "sectors": []})", "huge.json");
    FAIL() << "accepted";
  } catch (const LevelFileError& e) {
    EXPECT_EQ(e.file(), "huge.json");
    EXPECT_NE(e.problem().find("not valid JSON"), std::string::npos) << e.problem();
  }
}

TEST(LoadLevelFile, AMissingFileIsNamed) {
  // Builds a path inside the levels directory to a file that is not there, so the error must name
  // the full path, not just the file name.
  const std::string path = shipped::Path("no-such-level.json");
  try {
    LoadLevelFile(path);
    FAIL() << "loaded";
  } catch (const LevelFileError& e) {
    EXPECT_EQ(e.file(), path);
    EXPECT_EQ(e.problem(), "cannot be opened");
  }
}

TEST(LoadLevelFile, ErrorsNameThePath) {
  // The text is valid JSON, but "current": [0, 0] points at a sector that does not exist in an
  // empty level, so the error comes from checking the content, after the file has been read.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "quorvil-standin-broken.json";
  {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(R"({"name": "t", "sectors": [], "current": [0, 0]})", f);
    // Closing flushes the text to disk before LoadLevelFile opens the file by path.
    std::fclose(f);
  }
  try {
    LoadLevelFile(path.string());
    FAIL() << "loaded";
  } catch (const LevelFileError& e) {
    EXPECT_EQ(e.file(), path.string());
    EXPECT_EQ(e.place(), "/current/0");
  }
  // Deletes the temporary file so that later runs start without it.
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace quorvil::standin
