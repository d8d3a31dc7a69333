// The corners of the surface that refused a press, read on request from the search report: which
// press offers them, the lines they add below the nearest pairing, the reads they take (and none
// without the request), a level changed since the press, an editor error in the reads, and the lines
// kept with their press.

#include "adjoin/refusing_corners.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "report/press_history.h"
#include "report/search_report_text.h"
#include "support/core_fixture.h"
#include "support/levels.h"
#include "support/report_lines.h"
#include "support/shipped_levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The guide's example: a cube beside one whose vertex 6 is raised; sector 0's surface 5 to stay, sector
// 1's surface 4 to move.
standin::LevelModel NonPlanar() {
  standin::LevelModel level = standin::shipped::Load("non-planar-surface.json");
  level.current = {0, 5};
  level.multiselection[1] = {{1, 4}};
  return level;
}

// The lines the corners added: from `first` up to the next empty line.
std::string CornersLines(const std::string& text, const std::string& first = "Sector 1, surface ") {
  const std::size_t begin = text.find("\n\n" + first);
  if (begin == std::string::npos) return "";
  const std::size_t end = text.find("\n\n", begin + 2);
  return text.substr(begin + 2, end == std::string::npos ? std::string::npos : end - begin - 2);
}

class RefusingCornersTest : public CoreTest {
 protected:
  RefusingCornersTest() : CoreTest(NonPlanar()) {}

  const PressHistory& presses() const { return form_.presses(); }
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const standin::LoggedCall& call : Invokes()) calls.push_back(call.text);
    return calls;
  }
};

// The lines the guide's example gives, and the reads that made them.
const char kNonPlanarLines[] =
    "Sector 1, surface 1 (move sector): corners vertex 4, 5, 6, 7. The nearest pairing moves vertex 4 (to\n"
    "  1, 0, 1) and vertex 7 (to 1, 1, 1.5); vertices 5, 6 do not move with it.\n"
    "Where they are now: vertex 4 (1.5, 0, 1), vertex 5 (2.5, 0, 1), vertex 6 (2.5, 1, 1), vertex 7 (1.5,\n"
    "  1, 1)";
const std::vector<std::string> kNonPlanarReads = {
    // The level, the move sector, and the surface to move's corners where the press kept them.
    "app.Level()", "level.GetSector(&1)", "sector[1].GetVertex(&4, &nan, &nan, &nan)",
    "sector[1].GetVertex(&7, &nan, &nan, &nan)", "sector[1].GetVertex(&3, &nan, &nan, &nan)",
    "sector[1].GetVertex(&0, &nan, &nan, &nan)",
    // The refusing surface, its count, and each corner's vertex number and position.
    "sector[1].GetSurface(&1)", "surface[1,1].NVertices()", "surface[1,1].GetVertex(0)",
    "sector[1].GetVertex(&4, &nan, &nan, &nan)", "surface[1,1].GetVertex(1)",
    "sector[1].GetVertex(&5, &nan, &nan, &nan)", "surface[1,1].GetVertex(2)",
    "sector[1].GetVertex(&6, &nan, &nan, &nan)", "surface[1,1].GetVertex(3)",
    "sector[1].GetVertex(&7, &nan, &nan, &nan)"};

TEST_F(RefusingCornersTest, ThePressNamesTheSurfaceAndTheReadsAddItsCornersBelowTheNearestPairing) {
  Start();
  Boxes(false, true, true);
  Press();
  ASSERT_EQ(presses().size(), 1u);
  const std::string before = presses().Text(0);
  EXPECT_TRUE(presses().CornersOffered(0));
  EXPECT_EQ(presses().CornersButtonText(0), "&Corners of sector 1, surface 1");
  // Nothing is read until asked: the press's text, the button and its state make no call.
  editor().ClearLog();
  EXPECT_THAT(before, Not(HasSubstr("corners vertex")));
  EXPECT_THAT(Calls(), IsEmpty());

  const standin::LevelModel level_before = level();
  platform_.events.clear();
  form_.DeliverRefusingCorners(0);
  EXPECT_THAT(Calls(), ElementsAreArray(kNonPlanarReads));
  EXPECT_THAT(platform_.Boxes(), IsEmpty());
  EXPECT_TRUE(SameGeometry(level(), level_before));  // no write
  const std::string text = presses().Text(0);
  EXPECT_EQ(CornersLines(text), kNonPlanarLines);
  // Below the nearest pairing, the rest of the report as it was.
  EXPECT_THAT(text, HasSubstr("(sector 0, vertex 6)\n\nSector 1, surface 1 (move sector): corners"));
  std::string without = text;
  without.erase(without.find("Sector 1, surface 1 (move sector): corners"),
                std::string(kNonPlanarLines).size() + 2);
  EXPECT_EQ(without, before);
  EXPECT_THAT(LongLines(text), IsEmpty());

  // Once added, the button is greyed and a second request reads nothing.
  EXPECT_FALSE(presses().CornersOffered(0));
  editor().ClearLog();
  form_.DeliverRefusingCorners(0);
  EXPECT_THAT(Calls(), IsEmpty());
  EXPECT_EQ(presses().Text(0), text);
}

// Changed since the press: a corner of the surface to move off where the press kept it heads the lines
// "as the level is now" and leaves the nearest pairing's moves out; any other vertex changed is only
// where the corners are now.
TEST_F(RefusingCornersTest, ALevelChangedSinceThePressIsGivenAsItIsNow) {
  const struct {
    const char* label;
    int vertex;  // of sector 1, raised by 0.25 in z after the press
    std::string lines;
  } cases[] = {
      {"a corner of the surface to move (vertex 7)", 7,
       "Sector 1, surface 1 (move sector), as the level is now: corners vertex 4, 5, 6, 7.\n"
       "Where they are now: vertex 4 (1.5, 0, 1), vertex 5 (2.5, 0, 1), vertex 6 (2.5, 1, 1), vertex 7 "
       "(1.5,\n"
       "  1, 1.25)"},
      {"a corner of the surface to move that is not the refusing surface's (vertex 3)", 3,
       "Sector 1, surface 1 (move sector), as the level is now: corners vertex 4, 5, 6, 7.\n"
       "Where they are now: vertex 4 (1.5, 0, 1), vertex 5 (2.5, 0, 1), vertex 6 (2.5, 1, 1), vertex 7 "
       "(1.5,\n"
       "  1, 1)"},
      {"another vertex (vertex 6)", 6,
       "Sector 1, surface 1 (move sector): corners vertex 4, 5, 6, 7. The nearest pairing moves vertex 4 "
       "(to\n"
       "  1, 0, 1) and vertex 7 (to 1, 1, 1.5); vertices 5, 6 do not move with it.\n"
       "Where they are now: vertex 4 (1.5, 0, 1), vertex 5 (2.5, 0, 1), vertex 6 (2.5, 1, 1.25), vertex 7\n"
       "  (1.5, 1, 1)"},
  };
  Start();
  Boxes(false, true, true);
  for (std::size_t p = 0; p < std::size(cases); ++p) {
    SCOPED_TRACE(cases[p].label);
    Press();
    auto& z = level().sectors[1].vertices[static_cast<std::size_t>(cases[p].vertex)].z;
    z += 0.25;
    form_.DeliverRefusingCorners(p);
    z -= 0.25;
    EXPECT_EQ(CornersLines(presses().Text(p)), cases[p].lines);
  }
}

// An editor error in any of the reads: one line in the report, no box, every reference released (the
// fixture's end checks it), the button greyed.
TEST_F(RefusingCornersTest, AnEditorErrorInTheReadsIsOneLine) {
  Start();
  Boxes(false, true, true);
  const int reads = static_cast<int>(std::size(kNonPlanarReads));
  for (int k = 1; k <= reads; ++k) {
    SCOPED_TRACE(kNonPlanarReads[static_cast<std::size_t>(k - 1)]);
    Press();
    const std::size_t place = presses().size() - 1;
    platform_.events.clear();
    editor().ClearLog();
    editor().FailAtInvoke(k, host::Fault::kException, "map is locked");
    form_.DeliverRefusingCorners(place);
    EXPECT_THAT(platform_.Boxes(), IsEmpty());
    EXPECT_EQ(Calls().size(), static_cast<std::size_t>(k));
    const std::string lines = CornersLines(presses().Text(place), "The editor could not");
    EXPECT_THAT(lines,
                ::testing::StartsWith("The editor could not give the corners of sector 1, surface 1: "));
    EXPECT_THAT(lines, ::testing::EndsWith("map is locked"));
    EXPECT_THAT(lines, Not(HasSubstr("\n")));
    EXPECT_FALSE(presses().CornersOffered(place));
  }
  // An editor gone: the same line, with the link's text.
  Press();
  platform_.events.clear();
  editor().GoAway();
  form_.DeliverRefusingCorners(presses().size() - 1);
  EXPECT_THAT(CornersLines(presses().Text(presses().size() - 1), "The editor could not"),
              ::testing::StartsWith("The editor could not give the corners of sector 1, surface 1: "));
  EXPECT_THAT(platform_.Boxes(), IsEmpty());
}

// The lines belong to their press: the others' texts stay as they were, and they stay with it as
// later presses come.
TEST_F(RefusingCornersTest, TheLinesAreKeptWithTheirPress) {
  Start();
  Boxes(false, true, true);
  Press();
  Press();
  const std::string first = presses().Text(0);
  form_.DeliverRefusingCorners(1);
  EXPECT_EQ(presses().Text(0), first);
  EXPECT_TRUE(presses().CornersOffered(0));
  EXPECT_EQ(CornersLines(presses().Text(1)), kNonPlanarLines);
  Press();
  EXPECT_EQ(CornersLines(presses().Text(1)), kNonPlanarLines);
  EXPECT_EQ(CornersLines(presses().Text(2)), "");
  EXPECT_TRUE(presses().CornersOffered(2));
  // The oldest dropped: the press with the lines moves one place down, with them.
  for (std::size_t n = presses().size(); n < PressHistory::kMostKept + 1; ++n) Press();
  EXPECT_EQ(CornersLines(presses().Text(0)), kNonPlanarLines);
  EXPECT_FALSE(presses().CornersOffered(0));
  EXPECT_EQ(presses().Text(0).substr(0, 9), "Press 1 o");
}

// Which press offers the corners, and which surface's: a surface refusal, the nearest pairing's first.
struct OfferCase {
  const char* label;
  standin::LevelModel (*level)();
  bool convex_sector, convex_surfaces, planar_surfaces;
  bool surfaces_not_convex;  // from the first trial on, every surface answers IsConvex false
  const char* button;        // nullptr: none offered
  std::string lines;         // the block from "Sector 1, surface " on
};

standin::LevelModel Prisms() { return FacingPrisms(4, 1); }
// The surface to move already lies on the surface to stay, and the far cap of its sector (surface 1)
// is bent: the planar check refuses the first pairing, and the editor joins the surface where it was.
standin::LevelModel OnTheStaySurfaceFarCapBent() {
  standin::LevelModel level = FacingPrisms(4, 1);
  level.sectors[1] = Prism(4, 1.0, 2.0, 1);
  level.sectors[1].vertices[4].x = 2.25;
  return level;
}

class RefusingCornersOfferTest : public CoreTest, public ::testing::WithParamInterface<OfferCase> {
 protected:
  RefusingCornersOfferTest() : CoreTest(GetParam().level()) {}
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const standin::LoggedCall& call : Invokes()) calls.push_back(call.text);
    return calls;
  }
};

TEST_P(RefusingCornersOfferTest, OffersTheRefusingSurfaceAndAddsItsLines) {
  const OfferCase& c = GetParam();
  Start();
  Boxes(c.convex_sector, c.convex_surfaces, c.planar_surfaces);
  if (c.surfaces_not_convex) {
    NothingAdjoins();
    search_.stop_at = [this](int poll) {
      if (poll == 1) editor().OverrideAnswer("surface", "IsConvex", host::Variant::Bool(false));
      return StopRequest::kNone;
    };
  }
  Press();
  ASSERT_EQ(form_.presses().size(), 1u);
  editor().OverrideAnswer("surface", "IsConvex", host::Variant::Bool(true), 0);
  editor().ClearLog();
  platform_.events.clear();
  const PressHistory& presses = form_.presses();
  if (c.button == nullptr) {
    EXPECT_FALSE(presses.CornersOffered(0));
    EXPECT_EQ(presses.CornersButtonText(0), "&Corners of the refusing surface");
    form_.DeliverRefusingCorners(0);
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_THAT(presses.Text(0), Not(HasSubstr("corners vertex")));
    return;
  }
  EXPECT_TRUE(presses.CornersOffered(0));
  EXPECT_EQ(presses.CornersButtonText(0), c.button);
  form_.DeliverRefusingCorners(0);
  EXPECT_EQ(CornersLines(presses.Text(0)), c.lines);
  EXPECT_THAT(LongLines(presses.Text(0)), IsEmpty());
  EXPECT_THAT(platform_.Boxes(), IsEmpty());
}

const OfferCase kOfferCases[] = {
    {"not_planar_the_nearest_pairings_refusal", NonPlanar, false, true, true, false,
     "&Corners of sector 1, surface 1", kNonPlanarLines},
    {"not_convex_the_surface_to_move_itself", Prisms, false, true, false, true,
     "&Corners of sector 1, surface 0",
     // Every corner is one the nearest pairing moves, each onto the stay corner at its y and z.
     "Sector 1, surface 0 (move sector): corners vertex 2, 1, 0, 3. The nearest pairing moves vertex 2 (to\n"
     "  1, -1, 1.2246467991473532e-16), vertex 1 (to 1, 6.123233995736766e-17, 1), vertex 0 (to 1, 1, 0)\n"
     "  and vertex 3 (to 1, -1.8369701987210297e-16, -1).\n"
     "Where they are now: vertex 2 (1.5, -1, 1.2246467991473532e-16), vertex 1 (1.5,\n"
     "  6.123233995736766e-17, 1), vertex 0 (1.5, 1, 0), vertex 3 (1.5, -1.8369701987210297e-16, -1)"},
    {"a_done_press_with_a_refusal", OnTheStaySurfaceFarCapBent, false, false, true, false,
     "&Corners of sector 1, surface 1",
     // The far cap shares no corner with the surface to move; its vertex 4 pushed out along x.
     "Sector 1, surface 1 (move sector): corners vertex 4, 5, 6, 7. The nearest pairing moves none of\n"
     "  them.\n"
     "Where they are now: vertex 4 (2.25, 1, 0), vertex 5 (2, 6.123233995736766e-17, 1), vertex 6 (2, -1,\n"
     "  1.2246467991473532e-16), vertex 7 (2, -1.8369701987210297e-16, -1)"},
    {"the_sectors_refusals_only", Prisms, true, true, true, false, nullptr, ""},
};

INSTANTIATE_TEST_SUITE_P(Presses, RefusingCornersOfferTest, ::testing::ValuesIn(kOfferCases),
                         [](const ::testing::TestParamInfo<OfferCase>& param) {
                           return std::string(param.param.label);
                         });

}  // namespace
}  // namespace quorvil::testing
