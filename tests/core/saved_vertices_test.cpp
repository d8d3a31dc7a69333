// Saving the move surface's vertex positions, putting them back, and the editor's redraw.

#include "adjoin/saved_vertices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "host/jed.h"
#include "support/core_fixture.h"
#include "support/editor_error_matchers.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

using jed::ByRef;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The put-back with the move sector asked anew at every index, as the usual search reaches it.
void RestoreAskingAnew(SavedVertices& saved, const TAdjoinObjects& objects) {
  // The asked sector is built for this one restore and is dropped when the call returns.
  AskedMoveSector asked(objects);
  saved.RestoreMoveSurface(asked);
}

// The redraw with the move sector asked anew, as the start's put-back of a stopped search has it.
void RedrawAskingAnew(const host::EditorRef& jed_app, const TAdjoinObjects& objects) {
  AskedMoveSector asked(objects);
  JedUpdate(jed_app, objects, asked);
}

class SavedVerticesTest : public CoreTest {
 protected:
  // With three corners to a cap, the move surface is a triangle and the move sector has five
  // surfaces, as the redraw tests count.
  SavedVerticesTest() : CoreTest(FacingPrisms(3)) {}

  // What an ADJOIN press holds by the time it saves: the four objects and the vertex count.
  void Fetch() {
    Start();
    // Each object is fetched by its index from the surface selection that Start set up.
    link_.Adjoin.StaySector = jed::GetSector(jed::Level(link_.JedApp), ByRef(link_.SurfaceSelection.StaySC));
    link_.Adjoin.MoveSector = jed::GetSector(jed::Level(link_.JedApp), ByRef(link_.SurfaceSelection.MoveSC));
    link_.Adjoin.StaySurface = jed::GetSurface(link_.Adjoin.StaySector, ByRef(link_.SurfaceSelection.StaySF));
    link_.Adjoin.MoveSurface = jed::GetSurface(link_.Adjoin.MoveSector, ByRef(link_.SurfaceSelection.MoveSF));
    // This is the count that the save and the restore walk, taken from the stay surface in the
    // level model. The tests set it by hand to shrink the walk (2) or to skip it (0 or below).
    link_.Adjoin.StayVertexCount =
        static_cast<std::int32_t>(level()
                                      .sectors[static_cast<std::size_t>(link_.SurfaceSelection.StaySC)]
                                      .surfaces[static_cast<std::size_t>(link_.SurfaceSelection.StaySF)]
                                      .vertices.size());
    // Clears the fetch's own calls, so each test's call list starts with the save's reads.
    editor().ClearLog();
  }

  // Sector 1 of the level model, which the logged calls name as sector[1].
  standin::SectorModel& MoveSector() { return level().sectors[1]; }

  // ASmallerSurfaceOverwritesOnlyTheFirstRecords changes link_.Adjoin.StayVertexCount after this
  // member is built, and the save follows the change. So the save reads link_.Adjoin as it stands
  // at each call.
  SavedVertices saved_{link_.JedApp, link_.Adjoin};
};

TEST_F(SavedVerticesTest, SnapshotReadsEachVertexThroughItsSectorIndex) {
  Fetch();
  // The record buffer holds 201 entries before any save, far more than the three corners here.
  ASSERT_EQ(saved_.SavedMoveVertices().size(), 201u);
  // Each corner takes two reads: the surface's entry gives the sector vertex number, then the
  // sector gives that vertex's position.
  saved_.SaveMoveSurface();
  // The move surface (sector 1's near cap) lists the sector's vertices 2, 1, 0.
  EXPECT_THAT(editor().Calls(),
              ElementsAre("surface[1,0].GetVertex(0)", "sector[1].GetVertex(&2, &nan, &nan, &nan)",
                          "surface[1,0].GetVertex(1)", "sector[1].GetVertex(&1, &nan, &nan, &nan)",
                          "surface[1,0].GetVertex(2)", "sector[1].GetVertex(&0, &nan, &nan, &nan)"));
  // The near cap lists sector vertices 2, 1, 0, so record i holds sector vertex 2 - i. For
  // example, record 0 holds vertex 2.
  for (int i = 0; i < 3; ++i) {
    const standin::Vec3& v = MoveSector().vertices[static_cast<std::size_t>(2 - i)];
    const TSavedVertex& saved = saved_.SavedMoveVertices()[static_cast<std::size_t>(i)];
    EXPECT_TRUE(SameBits(v, {saved.X, saved.Y, saved.Z})) << i;
  }
  // Records past the surface's three corners stay at zero.
  for (std::size_t i = 3; i < saved_.SavedMoveVertices().size(); ++i) {
    const TSavedVertex& untouched = saved_.SavedMoveVertices()[i];
    EXPECT_TRUE(untouched.X == 0.0 && untouched.Y == 0.0 && untouched.Z == 0.0) << i;
  }
}

TEST_F(SavedVerticesTest, RestorePutsBackTheSavedValuesBitForBit) {
  Fetch();
  // Coordinates that do not survive a round trip through text or a float.
  MoveSector().vertices[0] = {1.5 + 1e-15, -0.1, 1.0 / 3.0};
  MoveSector().vertices[1] = {std::nextafter(1.5, 2.0), 5e-324, -0.0};
  const std::vector<standin::Vec3> before = MoveSector().vertices;
  saved_.SaveMoveSurface();
  // Overwrites all three corners, so the restore has to write every one of them back.
  for (int v = 0; v < 3; ++v) MoveSector().vertices[static_cast<std::size_t>(v)] = {0.25, 0.5, 0.75};
  editor().ClearLog();
  RestoreAskingAnew(saved_, link_.Adjoin);
  EXPECT_TRUE(SameBits(MoveSector().vertices[0], before[0]));
  EXPECT_TRUE(SameBits(MoveSector().vertices[1], before[1]));
  EXPECT_TRUE(SameBits(MoveSector().vertices[2], before[2]));
  const auto calls = editor().Calls();
  // The restore reads the surface's entry 0 first, then writes sector vertex 2, which is the first
  // record saved.
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(calls[0], "surface[1,0].GetVertex(0)");
  EXPECT_EQ(calls[1].rfind("sector[1].SetVertex(&2, &", 0), 0u) << calls[1];
  // Two restores in a row hand the editor the same values, and each ends with a full redraw.
  RestoreAskingAnew(saved_, link_.Adjoin);
  const auto twice = editor().Calls();
  ASSERT_EQ(twice.size(), 2 * calls.size());
  EXPECT_TRUE(
      std::equal(calls.begin(), calls.end(), twice.begin() + static_cast<std::ptrdiff_t>(calls.size())));
  // The restore's final call is the full map redraw.
  EXPECT_EQ(calls.back(), "app.UpdateMap()");
}

// With the count cut to 2, the second save rewrites only records 0 and 1. Record 2 keeps what the
// first save put there.
TEST_F(SavedVerticesTest, ASmallerSurfaceOverwritesOnlyTheFirstRecords) {
  Fetch();
  saved_.SaveMoveSurface();
  const TSavedVertex third = saved_.SavedMoveVertices()[2];
  link_.Adjoin.StayVertexCount = 2;
  MoveSector().vertices[2] = {4.0, 4.0, 4.0};
  MoveSector().vertices[1] = {5.0, 5.0, 5.0};
  saved_.SaveMoveSurface();
  EXPECT_EQ(saved_.SavedMoveVertices()[0].X, 4.0);
  EXPECT_EQ(saved_.SavedMoveVertices()[1].X, 5.0);
  EXPECT_EQ(saved_.SavedMoveVertices()[2].X, third.X);
  editor().ClearLog();
  // Each restored corner costs two calls, a read and then a write. So calls 0 and 2 are the two
  // reads, and call 4 is the first call of the redraw.
  RestoreAskingAnew(saved_, link_.Adjoin);
  EXPECT_EQ(editor().Calls()[0], "surface[1,0].GetVertex(0)");
  EXPECT_EQ(editor().Calls()[2], "surface[1,0].GetVertex(1)");
  EXPECT_EQ(editor().Calls()[4], "sector[1].NSurfaces()");  // the redraw follows the second vertex
}

// A count of zero and a negative count both mean no corners: the save makes no call, and the
// restore goes straight to the redraw.
TEST_F(SavedVerticesTest, NoVerticesMeansNoWalkButARestoreStillRedraws) {
  Fetch();
  for (std::int32_t n : {0, -4}) {
    link_.Adjoin.StayVertexCount = n;
    saved_.SaveMoveSurface();
    EXPECT_THAT(editor().Calls(), ElementsAre()) << n;
    RestoreAskingAnew(saved_, link_.Adjoin);
    EXPECT_EQ(editor().Calls().front(), "sector[1].NSurfaces()") << n;
    editor().ClearLog();
  }
}

// The redraw updates surfaces 0 to 4 in order, then calls UpdateSector once on the last surface
// fetched. It then updates the stay surface (sector 0, surface 1) and its sector, and ends with
// UpdateMap.
TEST_F(SavedVerticesTest, RedrawUpdatesEveryMoveSurfaceThenTheLastOnesSectorThenTheStaySurfaceThenTheMap) {
  Fetch();  // the move sector is a triangular prism: 5 surfaces
  RedrawAskingAnew(link_.JedApp, link_.Adjoin);
  EXPECT_THAT(editor().Calls(),
              ElementsAre("sector[1].NSurfaces()", "sector[1].GetSurface(0)", "surface[1,0].Update()",
                          "sector[1].GetSurface(1)", "surface[1,1].Update()", "sector[1].GetSurface(2)",
                          "surface[1,2].Update()", "sector[1].GetSurface(3)", "surface[1,3].Update()",
                          "sector[1].GetSurface(4)", "surface[1,4].Update()", "surface[1,4].UpdateSector()",
                          "surface[0,1].Update()", "surface[0,1].UpdateSector()", "app.UpdateMap()"));
}

TEST_F(SavedVerticesTest, RedrawOfASectorWithOneSurface) {
  Fetch();
  MoveSector().surfaces.resize(1);
  RedrawAskingAnew(link_.JedApp, link_.Adjoin);
  EXPECT_THAT(editor().Calls(),
              ElementsAre("sector[1].NSurfaces()", "sector[1].GetSurface(0)", "surface[1,0].Update()",
                          "surface[1,0].UpdateSector()", "surface[0,1].Update()",
                          "surface[0,1].UpdateSector()", "app.UpdateMap()"));
}

// With NSurfaces answering 0, no surface is fetched, so UpdateSector reaches an empty reference
// and raises kNoObject. No call follows NSurfaces.
TEST_F(SavedVerticesTest, ASectorReportingNoSurfacesFailsAtTheSectorUpdate) {
  Fetch();
  editor().OverrideAnswer("sector[1]", "NSurfaces", host::Variant::I4(0));
  EXPECT_THAT([&] { RedrawAskingAnew(link_.JedApp, link_.Adjoin); },
              RaisesEditorError(host::Fault::kNoObject,
                                "Cannot call UpdateSector: the reference holds no editor object."));
  EXPECT_THAT(editor().Calls(), ElementsAre("sector[1].NSurfaces()"));
}

// Caps of 300 corners, more than the 201 records a fresh buffer starts with.
class LargeSurfaceTest : public CoreTest {
 protected:
  LargeSurfaceTest() : CoreTest(FacingPrisms(300, 17)) {}

  SavedVertices saved_{link_.JedApp, link_.Adjoin};
};

TEST_F(LargeSurfaceTest, ASurfaceOfThreeHundredVerticesIsSavedAndRestoredWhole) {
  Start();
  link_.Adjoin.MoveSector = jed::GetSector(jed::Level(link_.JedApp), ByRef(link_.SurfaceSelection.MoveSC));
  link_.Adjoin.MoveSurface = jed::GetSurface(link_.Adjoin.MoveSector, ByRef(link_.SurfaceSelection.MoveSF));
  link_.Adjoin.StaySector = jed::GetSector(jed::Level(link_.JedApp), ByRef(link_.SurfaceSelection.StaySC));
  link_.Adjoin.StaySurface = jed::GetSurface(link_.Adjoin.StaySector, ByRef(link_.SurfaceSelection.StaySF));
  // Set by hand to the cap's 300 corners.
  link_.Adjoin.StayVertexCount = 300;
  const std::vector<standin::Vec3> before = level().sectors[1].vertices;
  saved_.SaveMoveSurface();
  // The buffer grows past its starting 201 entries so it can hold every corner.
  EXPECT_GE(saved_.SavedMoveVertices().size(), 300u);
  for (std::size_t v = 0; v < 300; ++v) level().sectors[1].vertices[v] = {9.0, 9.0, 9.0};
  RestoreAskingAnew(saved_, link_.Adjoin);
  for (std::size_t v = 0; v < 300; ++v) EXPECT_TRUE(SameBits(level().sectors[1].vertices[v], before[v])) << v;
}

}  // namespace
}  // namespace quorvil::testing
