// Reading the selection to pair: the calls exactly, the pool they give, the boxes for too few and too
// many surfaces, the editor's errors, and a stop between two calls; nothing written, every reference
// released (the fixture's check).

#include "multiselection/selection_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/core_fixture.h"
#include "support/editor_error_matchers.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Three triangle prisms: the current surface is 0 1; 1 0, 0 1 again and 2 1 are multiselected.
standin::LevelModel ThreePrisms() {
  // Sector 1 is read with surface 0 and sector 2 with surface 1 below, so the level needs a third
  // prism beside what FacingPrisms(3) gives.
  standin::LevelModel level = FacingPrisms(3);
  level.sectors.push_back(Prism(3, 3.0, 4.0));
  level.current = {0, 1};
  level.multiselection[1] = {{1, 0}, {0, 1}, {2, 1}};
  return level;
}

class SelectionReaderTest : public CoreTest {
 protected:
  // The default lets the derived fixtures reuse this one with another level; ManySurfacesTest
  // passes ManyPrisms().
  explicit SelectionReaderTest(standin::LevelModel level = ThreePrisms()) : CoreTest(std::move(level)) {}

  // Each call builds a fresh reader over the fixture's link and search_, so the editor's call log
  // and the search's polls and progress build up across reads in one test.
  SelectionReading Read() {
    SelectionReader reader(link_.JedApp, search_);
    return reader.Read();
  }

  // The calls that read surface `id` of the pool: as the level has it, corner by corner.
  std::vector<std::string> SurfaceCalls(standin::SurfaceId id) {
    const std::string surface = "surface[" + std::to_string(id.sc) + "," + std::to_string(id.sf) + "]";
    const std::string sector = "sector[" + std::to_string(id.sc) + "]";
    // Four calls per surface come before any corner: the sector, the surface, its corner count and
    // its adjoin.
    std::vector<std::string> calls{"level.GetSector(&" + std::to_string(id.sc) + ")",
                                   sector + ".GetSurface(&" + std::to_string(id.sf) + ")",
                                   surface + ".NVertices()", surface + ".GetAdjoinSC()"};
    const auto& corners = level().surface(id).vertices;
    // Two calls per corner, the surface's vertex and then that vertex of the sector, so a 3-corner
    // surface costs 4 + 6 = 10 calls.
    for (std::size_t i = 0; i < corners.size(); ++i) {
      calls.push_back(surface + ".GetVertex(&" + std::to_string(i) + ")");
      calls.push_back(sector + ".GetVertex(&" + std::to_string(corners[i]) + ", &nan, &nan, &nan)");
    }
    return calls;
  }
};

TEST_F(SelectionReaderTest, ReadsInOrderEachSurfaceOnceWithItsCorners) {
  Start();
  // Taken after Start so that only what the reading does is compared against it at the end.
  const standin::LevelModel before = level();
  const SelectionReading reading = Read();

  ASSERT_EQ(reading.ending, SelectionReadEnding::kRead);
  EXPECT_EQ(reading.multiselected, 3);
  std::vector<std::string> expected{"app.MapMode=1",
                                    "app.NMultiSelected(1)",
                                    "app.GetCurSF(&0, &0)",
                                    "app.GetSelectedSF(0, &0, &0)",
                                    "app.GetSelectedSF(1, &0, &0)",
                                    "app.GetSelectedSF(2, &0, &0)",
                                    "app.Level()"};
  // The current surface, then the multiselection in its order; 0 1, current and multiselected, once.
  const std::vector<standin::SurfaceId> pool{{0, 1}, {1, 0}, {2, 1}};
  // Each surface's calls follow in a block: the reader finishes one surface's corners before
  // naming the next sector.
  for (const standin::SurfaceId& id : pool) {
    for (std::string& call : SurfaceCalls(id)) expected.push_back(std::move(call));
  }
  EXPECT_THAT(editor().Calls(), ElementsAreArray(expected));
  // With 3 multiselected triangles this is 4 + 3 + 3 * 10 = 37 calls.
  EXPECT_EQ(editor().Calls().size(), 4u + 3u + 3u * (4u + 2u * 3u));  // 4 + count + m (4 + 2n)

  ASSERT_EQ(reading.pool.size(), pool.size());
  for (std::size_t p = 0; p < pool.size(); ++p) {
    const PoolSurface& read = reading.pool[p];
    EXPECT_EQ(read.number.sector, pool[p].sc);
    EXPECT_EQ(read.number.surface, pool[p].sf);
    EXPECT_FALSE(read.adjoined);
    EXPECT_EQ(read.corner_count, 3);
    const auto& corners = level().surface(pool[p]).vertices;
    // The indices must match the level's own vertex list in order, not just as a set.
    ASSERT_THAT(read.corners.indices, ElementsAreArray(corners));
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const standin::Vec3& at = level().sectors[pool[p].sc].vertices[corners[i]];
      // Positions are compared with SameBits against the level's vertex, not within a tolerance.
      EXPECT_TRUE(SameBits(
          {read.corners.positions[i].X, read.corners.positions[i].Y, read.corners.positions[i].Z}, at));
    }
  }
  EXPECT_TRUE(SameGeometry(level(), before));
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle"));
  // Counted in surfaces: 4 named, then the one named twice, then the 3 read.
  EXPECT_THAT(search_.progress, ElementsAre("start 8", "1", "2", "3", "4", "5", "6", "7", "8", "end"));
  // 37 calls give 36 polls; the SelectionStopTest values go up to this last one.
  EXPECT_EQ(search_.polls, static_cast<int>(expected.size()) - 1);  // between every two calls
}

TEST_F(SelectionReaderTest, AnAdjoinedSurfaceIsReadAsAdjoined) {
  // The adjoin is set from both sides, 1 0 to 2 1 and back, so both pool surfaces from those
  // sectors read as adjoined while 0 1 does not.
  level().sectors[1].surfaces[0].adjoin_sc = 2;
  level().sectors[1].surfaces[0].adjoin_sf = 1;
  level().sectors[2].surfaces[1].adjoin_sc = 1;
  level().sectors[2].surfaces[1].adjoin_sf = 0;
  Start();
  const SelectionReading reading = Read();
  ASSERT_EQ(reading.pool.size(), 3u);
  EXPECT_FALSE(reading.pool[0].adjoined);
  EXPECT_TRUE(reading.pool[1].adjoined);
  EXPECT_TRUE(reading.pool[2].adjoined);
  EXPECT_EQ(reading.pool[1].corners.positions.size(), 3u);  // its corners are read all the same
}

// One way the reading is refused before a pool is built; `calls` is the editor's whole log, so any
// call past the refusal point fails the test.
struct RefusalCase {
  const char* label;
  std::vector<standin::SurfaceId> multiselected;
  int answered_count;  // what NMultiSelected answers; -1: the editor's own count
  SelectionReadEnding ending;
  const char* box;
  std::vector<std::string> calls;
};

// Lets gtest print a failing case by its label.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

// The first two cases differ in when too few is found: from the count of zero, or only after
// naming the one surface and seeing it is the current one.
const RefusalCase kRefusals[] = {
    {"nothing_multiselected",
     {},
     -1,
     SelectionReadEnding::kTooFew,
     "Multiselect the surfaces to join (at least two, in different sectors).",
     {"app.MapMode=1", "app.NMultiSelected(1)"}},
    // Known only once the surfaces are named: the one multiselected is the current one.
    {"the_current_surface_alone",
     {{0, 1}},
     -1,
     SelectionReadEnding::kTooFew,
     "Multiselect the surfaces to join (at least two, in different sectors).",
     {"app.MapMode=1", "app.NMultiSelected(1)", "app.GetCurSF(&0, &0)", "app.GetSelectedSF(0, &0, &0)"}},
    // Known from the count: nothing more is asked.
    {"more_than_1000",
     {{1, 0}},
     1001,
     SelectionReadEnding::kTooMany,
     "The multiselection holds 1001 surfaces; Quorvil pairs at most 1000 at a time.",
     {"app.MapMode=1", "app.NMultiSelected(1)"}},
};

class SelectionRefusalTest : public SelectionReaderTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SelectionRefusalTest, ShowsItsBoxAndReadsNoFurther) {
  const RefusalCase& c = GetParam();
  // Set under key 1, the same 1 that the expected calls pass to NMultiSelected.
  level().multiselection[1] = c.multiselected;
  if (c.answered_count >= 0)
    editor().OverrideAnswer("app", "NMultiSelected", host::Variant::I4(c.answered_count));
  Start();
  // Snapshot after Start so a refusal can be checked to leave the geometry as it was.
  const standin::LevelModel before = level();
  const SelectionReading reading = Read();
  EXPECT_EQ(reading.ending, c.ending);
  EXPECT_EQ(SelectionReadingBox(reading), c.box);
  EXPECT_THAT(reading.pool, IsEmpty());
  EXPECT_THAT(editor().Calls(), ElementsAreArray(c.calls));
  EXPECT_TRUE(SameGeometry(level(), before));
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle"));
}

// Uses each case's label as its test name.
INSTANTIATE_TEST_SUITE_P(Refusals, SelectionRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& p) { return std::string(p.param.label); });

// An empty string means no box is shown for a full reading.
TEST_F(SelectionReaderTest, AReadingGoesOnWithNoBox) {
  Start();
  EXPECT_EQ(SelectionReadingBox(Read()), "");
}

struct ErrorCase {
  const char* label;
  std::function<void(standin::Editor&)> fault;
  host::Fault raised;
  const char* text;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

// In a_refused_selected_surface the count says 4 but three are multiselected, so GetSelectedSF(3)
// is refused; in a_failing_level the seventh call in the order above is app.Level(); in
// more_corners_than_there_are the reading stops at the fourth corner of a 3-corner surface and
// does not try two billion.
const ErrorCase kErrors[] = {
    {"negative_count",
     [](standin::Editor& e) { e.OverrideAnswer("app", "NMultiSelected", host::Variant::I4(-2)); },
     host::Fault::kBadAnswer, "NMultiSelected: the editor answered 32-bit integer -2, which is not a count."},
    {"count_not_a_number",
     [](standin::Editor& e) { e.OverrideAnswer("app", "NMultiSelected", host::Variant::String("many")); },
     host::Fault::kBadAnswer, "NMultiSelected"},
    // The stand-in refuses an index past its count, as the editor does.
    {"a_refused_selected_surface",
     [](standin::Editor& e) { e.OverrideAnswer("app", "NMultiSelected", host::Variant::I4(4)); },
     host::Fault::kException, "Selection index 3 does not exist"},
    {"a_failing_level", [](standin::Editor& e) { e.FailAtInvoke(7, host::Fault::kDisconnected, "gone"); },
     host::Fault::kDisconnected, "gone"},
    {"a_corner_that_cannot_be_read",
     [](standin::Editor& e) { e.OverrideAnswer("surface[1,0]", "GetVertex", host::Variant::Empty()); },
     host::Fault::kBadAnswer, "GetVertex"},
    {"a_sector_vertex_left_unset",
     [](standin::Editor& e) { e.OverrideAnswer("sector[2]", "GetVertex", host::Variant::Empty()); },
     host::Fault::kBadAnswer, "GetVertex: the editor gave no coordinates"},
    {"a_count_of_corners_not_a_number",
     [](standin::Editor& e) { e.OverrideAnswer("surface[2,1]", "NVertices", host::Variant::Empty()); },
     host::Fault::kBadAnswer, "NVertices"},
    {"an_adjoin_not_a_number",
     [](standin::Editor& e) { e.OverrideAnswer("surface[0,1]", "GetAdjoinSC", host::Variant::Empty()); },
     host::Fault::kBadAnswer, "GetAdjoinSC"},
    // More corners claimed than the surface has: the reading fails at the first one missing.
    {"more_corners_than_there_are",
     [](standin::Editor& e) { e.OverrideAnswer("surface[1,0]", "NVertices", host::Variant::I4(2000000000)); },
     host::Fault::kException, "Vertex position 3 does not exist in surface 0 of sector 1"},
};

class SelectionErrorTest : public SelectionReaderTest, public ::testing::WithParamInterface<ErrorCase> {};

// Each fault must surface as the given editor error while the busy and idle events still pair up.
TEST_P(SelectionErrorTest, GoesOnToTheErrorReportWithNothingMoved) {
  Start();
  GetParam().fault(editor());
  // The fault changes only answers, so the snapshot after it still matches the level before the
  // reading.
  const standin::LevelModel before = level();
  // Read is wrapped in a lambda so the matcher can run it and catch what it raises.
  EXPECT_THAT([&] { Read(); }, RaisesEditorError(GetParam().raised, HasSubstr(GetParam().text)));
  EXPECT_TRUE(SameGeometry(level(), before));
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle"));
  // Some faults stop the reading before progress starts; once progress was reported it must still
  // be closed with "end".
  if (!search_.progress.empty()) {
    EXPECT_EQ(search_.progress.back(), "end");
  }
}

INSTANTIATE_TEST_SUITE_P(Errors, SelectionErrorTest, ::testing::ValuesIn(kErrors),
                         [](const auto& p) { return std::string(p.param.label); });

// A stop asked at the k-th poll, after the k-th call: the reading ends there, before the next call.
class SelectionStopTest : public SelectionReaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(SelectionStopTest, EndsBeforeTheNextCallWithNothingWritten) {
  const int k = GetParam();
  Start();
  const standin::LevelModel before = level();
  // Any write during the reading would raise this count, which the check after the reading
  // compares.
  const std::uint64_t changes = editor().change_count();
  // Polls are counted from 1; only the k-th asks to stop and the rest go on.
  search_.stop_at = [k](int poll) { return poll == k ? StopRequest::kCancel : StopRequest::kNone; };
  const SelectionReading reading = Read();
  EXPECT_EQ(reading.ending, SelectionReadEnding::kStopped);
  EXPECT_EQ(reading.stop, StopRequest::kCancel);
  EXPECT_THAT(reading.pool, IsEmpty());
  // A stop at poll k comes after the k-th call, so exactly k calls are logged and the (k+1)-th is
  // never made.
  EXPECT_EQ(editor().Calls().size(), static_cast<std::size_t>(k));
  EXPECT_EQ(SelectionReadingBox(reading), "");
  EXPECT_TRUE(SameGeometry(level(), before));
  EXPECT_EQ(editor().change_count(), changes);  // the map mode was 1 already, since the start's REFRESH
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle"));
  if (!search_.progress.empty()) {
    EXPECT_EQ(search_.progress.back(), "end");
  }
}

// After MapMode; among the named surfaces; at Level; within the first surface's corners; before the
// very last call.
INSTANTIATE_TEST_SUITE_P(Polls, SelectionStopTest, ::testing::Values(1, 4, 7, 12, 36));

// A stop for a closing window ends the reading like a cancel, but the reading keeps which kind of
// stop was asked.
TEST_F(SelectionReaderTest, AStopAsTheWindowClosesSaysSo) {
  Start();
  search_.stop_at = [](int poll) { return poll == 20 ? StopRequest::kClose : StopRequest::kNone; };
  const SelectionReading reading = Read();
  EXPECT_EQ(reading.ending, SelectionReadEnding::kStopped);
  EXPECT_EQ(reading.stop, StopRequest::kClose);
  // The stop at poll 20 is honoured before call 21, as with kCancel.
  EXPECT_EQ(editor().Calls().size(), 20u);
}

// 1,000 surfaces multiselected, the most a reading takes, and the current surface besides.
standin::LevelModel ManyPrisms() {
  standin::LevelModel level;
  level.name = "many prisms";
  // 201 prisms, sectors 0 to 200; only the first 200 are multiselected, so sector 200 holds only
  // the current surface.
  for (int s = 0; s <= 200; ++s) level.sectors.push_back(Prism(3, 2.0 * s, 2.0 * s + 1.0));
  // The current surface lies outside the multiselection, so it adds a 1001st surface to the pool
  // rather than being named twice.
  level.current = {200, 4};
  for (int s = 0; s < 200; ++s) {
    // Five surfaces for each of 200 prisms gives exactly 1000, the most a reading takes, one below
    // the too-many case.
    for (int f = 0; f < 5; ++f) level.multiselection[1].push_back({s, f});  // every surface of the prism
  }
  return level;
}

class ManySurfacesTest : public SelectionReaderTest {
 protected:
  ManySurfacesTest() : SelectionReaderTest(ManyPrisms()) {}
};

TEST_F(ManySurfacesTest, AThousandMultiselectedAreReadWithTheCurrentOne) {
  Start();
  const SelectionReading reading = Read();
  ASSERT_EQ(reading.ending, SelectionReadEnding::kRead);
  EXPECT_EQ(reading.multiselected, 1000);
  ASSERT_EQ(reading.pool.size(), 1001u);
  EXPECT_EQ(reading.pool.front().number.sector, 200);
  // The pool keeps the editor's order, so its last entry is the last surface of sector 199.
  EXPECT_EQ(reading.pool.back().number.sector, 199);  // the 1000th, in the editor's order
  EXPECT_EQ(reading.pool.back().number.surface, 4);
  // Four fixed calls plus one GetSelectedSF per multiselected surface, then 4 + 2n per pooled
  // surface as in SurfaceCalls.
  std::size_t calls = 4 + 1000;
  for (const PoolSurface& s : reading.pool) calls += 4 + 2 * static_cast<std::size_t>(s.corner_count);
  EXPECT_EQ(editor().Calls().size(), calls);
  // Calls 0 to 2 are MapMode, NMultiSelected and GetCurSF, so index 3 + 999 is the last
  // GetSelectedSF, checking that indices run from 0 to 999.
  EXPECT_EQ(editor().Calls()[3 + 999], "app.GetSelectedSF(999, &0, &0)");
}

}  // namespace
}  // namespace quorvil::testing
