// ADJOIN: the caption machine, the checks and their messages, the search over the vertex pairings,
// and what the level looks like afterwards, whichever way the press ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "support/core_fixture.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// The event text a press ends with when no pairing of the vertices could be joined; the tests
// compare it with whole entries of platform_.events.
constexpr char kCannot[] = "message: CANNOT MAKE A VALID ADJOIN";

// Fixture for the ADJOIN button. By default the level is FacingPrisms(4, 1), which only a reversed
// pairing can join; subclasses pass a different level through the constructor.
class AdjoinTest : public CoreTest {
 protected:
  explicit AdjoinTest(standin::LevelModel level = FacingPrisms(4, 1)) : CoreTest(std::move(level)) {}

  // Counts the log entries that equal `call` exactly, so arguments are part of the match.
  long Count(const std::string& call) const {
    const auto calls = editor_->Calls();
    return std::count(calls.begin(), calls.end(), call);
  }
  // The move positions that each trial paired with stay positions 0, 1, ...: the move surface's
  // GetVertex with the position by reference is made only by the trials.
  std::vector<std::vector<int>> Pairings(int n) const {
    // Pairings groups the move surface's by-reference GetVertex calls into runs of n, one run per
    // trial. With n = 2 and the calls &0, &1, &1, &0 it returns {{0, 1}, {1, 0}}. The restore's
    // GetVertex(0) has no "&", so it does not match the prefix.
    std::vector<std::vector<int>> trials;
    const std::string prefix = "surface[1,0].GetVertex(&";
    for (const std::string& call : editor_->Calls()) {
      // rfind at position 0 tests whether the call starts with the prefix.
      if (call.rfind(prefix, 0) != 0) continue;
      // A new trial begins whenever the last run is full, so a short last run would stay short
      // rather than fail.
      if (trials.empty() || static_cast<int>(trials.back().size()) == n) trials.emplace_back();
      trials.back().push_back(std::stoi(call.substr(prefix.size())));
    }
    return trials;
  }
  // The calls of one redraw of a move sector with `surfaces` surfaces, stay surface 0 1.
  static std::vector<std::string> Redraw(int surfaces) {
    // For surfaces = 6 this builds 17 calls: the count, six fetch-and-update pairs, the last
    // surface's UpdateSector, the stay surface's two updates and the map update.
    std::vector<std::string> calls{"sector[1].NSurfaces()"};
    for (int s = 0; s < surfaces; ++s) {
      calls.push_back("sector[1].GetSurface(" + std::to_string(s) + ")");
      calls.push_back("surface[1," + std::to_string(s) + "].Update()");
    }
    calls.push_back("surface[1," + std::to_string(surfaces - 1) + "].UpdateSector()");
    calls.insert(calls.end(), {"surface[0,1].Update()", "surface[0,1].UpdateSector()", "app.UpdateMap()"});
    return calls;
  }
};

// The caption is compared exactly, so the mixed-case "Adjoin" is not taken for ADJOIN and the
// press leaves it as it is.
TEST_F(AdjoinTest, DoneOnlyTurnsBackIntoAdjoinAndOtherCaptionsDoNothing) {
  Start();
  form_.AdjoinButton.set_caption("DONE");
  Press();
  EXPECT_EQ(form_.AdjoinButton.caption(), "ADJOIN");
  form_.AdjoinButton.set_caption("Adjoin");
  Press();
  EXPECT_EQ(form_.AdjoinButton.caption(), "Adjoin");
  EXPECT_THAT(editor().Calls(), IsEmpty());
  EXPECT_THAT(platform_.events, IsEmpty());
}

TEST_F(AdjoinTest, SurfacesOfOneSectorAreRefusedBeforeAnyEditorCall) {
  // With no multiselection, Start takes nothing, and stay and move both name sector 0.
  level().multiselection[1].clear();
  Start();  // no selection taken: all four numbers are still 0
  Press();
  EXPECT_THAT(platform_.events, ElementsAre("message: CANNOT ADJOIN SURFACES IN THE SAME SECTOR"));
  // Both surfaces are placed in sector 1, and REFRESH reads them in. The log and the events are
  // then cleared, so only the second press is judged.
  level().current = {1, 2};
  level().multiselection[1] = {{1, 4}};
  form_.DeliverClick(control_id::kRefreshButton);
  editor().ClearLog();
  platform_.events.clear();
  Press();
  EXPECT_THAT(platform_.events, ElementsAre("message: CANNOT ADJOIN SURFACES IN THE SAME SECTOR"));
  EXPECT_THAT(editor().Calls(), IsEmpty());
}

// The default level's good pairing is the reversed pass with k = 1, so a success there must end
// the search and leave the caption DONE.
TEST_F(AdjoinTest, SuccessInTheReversedPassLeavesTheSurfacesJoined) {
  Start();
  Press();
  EXPECT_EQ(form_.AdjoinButton.caption(), "DONE");
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle"));
  EXPECT_TRUE(Adjoined({0, 1}, {1, 0}));
  // Four forward trials and the reversed trial with k = 0 twist the move sector; k = 1 joins.
  EXPECT_EQ(Pairings(4).size(), 6u);
  // Only the joining trial reaches the adjoin key; the twisting trials are stopped earlier by the
  // convex and planar checks, which are ticked at the start.
  EXPECT_EQ(Count("app.SendKey(0, 65)"), 1);
  EXPECT_EQ(editor().Calls().back(), "app.UpdateMap()");
  const auto& stay = level().sectors[0];
  const auto& move = level().sectors[1];
  // After the join, each stay vertex must sit on the move vertex that the reversed pairing gave
  // it.
  for (int i = 0; i < 4; ++i) {
    const auto& p =
        stay.vertices[static_cast<std::size_t>(stay.surfaces[1].vertices[static_cast<std::size_t>(i)])];
    // This is the reversed formula (2n - 1 - i - k) % n with n = 4 and k = 1. Adding 8 keeps it
    // non-negative, and i = 0, 1, 2, 3 gives j = 2, 1, 0, 3.
    const int j = (4 - 1 - i - 1 + 8) % 4;
    const auto& m =
        move.vertices[static_cast<std::size_t>(move.surfaces[0].vertices[static_cast<std::size_t>(j)])];
    EXPECT_EQ(p.x, m.x);
    EXPECT_EQ(p.y, m.y);
    EXPECT_EQ(p.z, m.z);
  }
  // The next press only turns the caption back; REFRESH and SWAP leave it alone.
  form_.DeliverClick(control_id::kSwapButton);
  EXPECT_EQ(form_.AdjoinButton.caption(), "DONE");
  editor().ClearLog();
  Press();
  EXPECT_EQ(form_.AdjoinButton.caption(), "ADJOIN");
  EXPECT_THAT(editor().Calls(), IsEmpty());
}

TEST_F(AdjoinTest, AnyMouseButtonRunsTheOperation) {
  for (MouseButton button : {MouseButton::kRight, MouseButton::kMiddle}) {
    // The level and the caption are reset on each round, so the second button runs a fresh join
    // instead of only turning DONE back.
    level() = FacingPrisms(4, 1);
    Start();
    Press(button);
    EXPECT_EQ(form_.AdjoinButton.caption(), "DONE");
    EXPECT_TRUE(Adjoined({0, 1}, {1, 0}));
    form_.AdjoinButton.set_caption("ADJOIN");
  }
}

// Each sector fetch is preceded by a fresh app.Level(). The surfaces are fetched before the first
// convex check is asked, and a refusal by that check ends the calls there.
TEST_F(AdjoinTest, FetchesTheObjectsAskingForTheLevelEachTime) {
  Start();
  editor().OverrideAnswer("sector[0]", "IsConvex", host::Variant::Bool(false));
  Press();
  EXPECT_THAT(editor().Calls(),
              ElementsAre("app.Level()", "level.GetSector(&0)", "app.Level()", "level.GetSector(&1)",
                          "sector[0].GetSurface(&1)", "sector[1].GetSurface(&0)", "sector[0].IsConvex()"));
  EXPECT_THAT(platform_.events, ElementsAre("message: STAY SECTOR IS NOT CONVEX"));
  // The references the link still holds after the refused press.
  EXPECT_EQ(ReferencesHeldByLink(), 5);
}

// One row for each check that can refuse a press before any vertex moves.
struct PreCheckCase {
  const char* label;
  const char* receiver;
  const char* operation;
  // The falsy answer returned by the overridden call. Rows use Bool, I4, I2 and R8 zeros, so every
  // one of these variant types must read as false.
  host::Variant answer;
  int box;  // 0, 1, 2: the check box that switches the check on; -1: always on
  const char* message;
};

class PreCheckTest : public AdjoinTest, public ::testing::WithParamInterface<PreCheckCase> {};

// A failing check must show only its message and leave the geometry and the caption as they were.
// The adjoin key is never sent.
TEST_P(PreCheckTest, AFailingCheckShowsItsMessageAndTouchesNothing) {
  const PreCheckCase& c = GetParam();
  Start();
  const standin::LevelModel before = level();
  editor().OverrideAnswer(c.receiver, c.operation, c.answer);
  Press();
  EXPECT_THAT(platform_.events, ElementsAre(std::string("message: ") + c.message));
  EXPECT_TRUE(SameGeometry(level(), before));
  EXPECT_THAT(editor().Calls(), Not(Contains("app.SendKey(0, 65)")));
  EXPECT_EQ(form_.AdjoinButton.caption(), "ADJOIN");
  // The already-adjoined checks have no box, so there is nothing more to test for them.
  if (c.box < 0) return;
  // With its box unticked the check is not asked at all, and the press goes on to join them.
  Boxes(c.box != 0, c.box != 1, c.box != 2);
  editor().ClearLog();
  platform_.events.clear();
  Press();
  const std::string asked = std::string(c.receiver) + "." + c.operation + "()";
  EXPECT_THAT(editor().Calls(), Not(Contains(asked)));
  EXPECT_EQ(form_.AdjoinButton.caption(), "DONE");
}

// Row labels become the test names. The stay row answers sector 0, so 0 counts as adjoined, not as
// "none".
INSTANTIATE_TEST_SUITE_P(
    Rows, PreCheckTest,
    ::testing::Values(PreCheckCase{"stay_sector", "sector[0]", "IsConvex", host::Variant::Bool(false), 0,
                                   "STAY SECTOR IS NOT CONVEX"},
                      PreCheckCase{"move_sector", "sector[1]", "IsConvex", host::Variant::I4(0), 0,
                                   "MOVE SECTOR IS NOT CONVEX"},
                      PreCheckCase{"stay_surface_convex", "surface[0,1]", "IsConvex", host::Variant::R8(0.0),
                                   1, "STAY SURFACE IS NOT CONVEX"},
                      PreCheckCase{"move_surface_convex", "surface[1,0]", "IsConvex",
                                   host::Variant::Bool(false), 1, "MOVE SURFACE IS NOT CONVEX"},
                      PreCheckCase{"stay_surface_planar", "surface[0,1]", "IsPlanar",
                                   host::Variant::Bool(false), 2, "STAY SURFACE IS NOT PLANAR"},
                      PreCheckCase{"move_surface_planar", "surface[1,0]", "IsPlanar", host::Variant::I2(0), 2,
                                   "MOVE SURFACE IS NOT PLANAR"},
                      PreCheckCase{"stay_adjoined_to_sector_0", "surface[0,1]", "GetAdjoinSC",
                                   host::Variant::I4(0), -1, "STAY SURFACE IS ALREADY ADJOINED"},
                      PreCheckCase{"move_adjoined", "surface[1,0]", "GetAdjoinSC", host::Variant::I4(3), -1,
                                   "MOVE SURFACE IS ALREADY ADJOINED"}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

// With every box unticked, neither IsConvex nor IsPlanar may appear anywhere in the log.
TEST_F(AdjoinTest, WithEveryBoxUntickedNoConvexOrPlanarQuestionIsAsked) {
  Start();
  Boxes(false, false, false);
  Press();
  EXPECT_EQ(form_.AdjoinButton.caption(), "DONE");
  for (const std::string& call : editor().Calls()) {
    EXPECT_EQ(call.find("IsConvex"), std::string::npos) << call;
    EXPECT_EQ(call.find("IsPlanar"), std::string::npos) << call;
  }
  // Without the checks a twisting pairing is accepted: the reversed trial with k = 0 joins.
  EXPECT_EQ(Count("app.SendKey(0, 65)"), 5);
}

// A level whose move sector is a 3-gon prism facing a 4-gon, so the two vertex counts differ.
class CountsTest : public AdjoinTest {
 protected:
  CountsTest() : AdjoinTest(DifferentCounts()) {}
  static standin::LevelModel DifferentCounts() {
    standin::LevelModel level = FacingPrisms(4);
    level.sectors[1] = Prism(3, 1.5, 2.5);
    return level;
  }
};

// The refusal comes only after both counts are asked, and the last two calls are those two
// questions. The link keeps both counts, 4 and 3.
TEST_F(CountsTest, DifferentVertexCountsAreRefusedAfterBothAreAsked) {
  Start();
  Press();
  EXPECT_THAT(platform_.events, ElementsAre("message: BOTH SURFACES MUST HAVE\rSAME NUMBER OF VERTICIES"));
  const auto calls = editor().Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_THAT(std::vector<std::string>(calls.end() - 2, calls.end()),
              ElementsAre("surface[0,1].NVertices()", "surface[1,0].NVertices()"));
  EXPECT_EQ(link_.Adjoin.StayVertexCount, 4);
  EXPECT_EQ(link_.Adjoin.MoveVertexCount, 3);
}

// With NVertices answered 0, no trial runs. The press still shows busy and idle and ends with the
// message; its last call is the move surface's count.
TEST_F(AdjoinTest, NoVerticesMeansNoTrialAndTheMessage) {
  Start();
  editor().OverrideAnswer("", "NVertices", host::Variant::I4(0));
  Press();
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle", kCannot));
  EXPECT_EQ(editor().Calls().back(), "surface[1,0].NVertices()");
}

// One vertex gives the forward k = 0 trial and the reversed k = 0 trial, and both pair position 0
// with 0.
TEST_F(AdjoinTest, OneVertexMakesTwoTrialsOfTheOnlyPairing) {
  Start();
  Boxes(false, false, false);
  NothingAdjoins();
  editor().OverrideAnswer("", "NVertices", host::Variant::I4(1));
  Press();
  EXPECT_THAT(Pairings(1), ElementsAre(ElementsAre(0), ElementsAre(0)));
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle", kCannot));
  // One whole trial: move, redraw, adjoin, result, restore.
  std::vector<std::string> trial{"surface[0,1].GetVertex(0)", "sector[0].GetVertex(&4, &nan, &nan, &nan)",
                                 "surface[1,0].GetVertex(&0)", "sector[1].SetVertex(&2, &1, &1, &0)"};
  for (const auto& r : Redraw(6)) trial.push_back(r);
  trial.insert(trial.end(), {"app.SetCurSF(&0, &1)", "app.SendKey(0, 65)", "surface[0,1].GetAdjoinSC()",
                             "surface[1,0].GetVertex(0)"});
  const auto calls = editor().Calls();
  const auto first = std::find(calls.begin(), calls.end(), "surface[0,1].GetVertex(0)");
  ASSERT_NE(first, calls.end());
  ASSERT_GE(calls.end() - first, static_cast<std::ptrdiff_t>(trial.size()));
  EXPECT_THAT(std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(trial.size())),
              ElementsAreArray(trial));
}

// One row of the full search over a level where nothing joins. The reversed pairings follow (2n -
// 1 - i - k) % n, so with two vertices k = 0 gives {1, 0} and k = 1 gives {0, 1}.
struct PairingsCase {
  const char* label;
  int vertices;  // the count NVertices answers; 4 is the level's own
  bool checks;   // the three boxes ticked, as at the start, or none
  std::vector<std::vector<int>> pairings;
};

// clang-format off
const PairingsCase kPairingsCases[] = {
    // Two vertices: the reversed pass repeats the forward pairings.
    {"two_vertices", 2, false, {{0, 1}, {1, 0}, {1, 0}, {0, 1}}},
    {"four_vertices", 4, true, {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2},
                                {3, 2, 1, 0}, {2, 1, 0, 3}, {1, 0, 3, 2}, {0, 3, 2, 1}}},
};
// clang-format on

void PrintTo(const PairingsCase& c, std::ostream* os) { *os << c.label; }

class PairingsTest : public AdjoinTest, public ::testing::WithParamInterface<PairingsCase> {};

// Every pairing must be tried in the usual order: the n forward rotations, then the n reversed
// ones. After that come the message and the ADJOIN caption.
TEST_P(PairingsTest, APressWhereNothingAdjoinsTriesEveryPairingInOrderThenSaysSo) {
  const PairingsCase& c = GetParam();
  Start();
  if (!c.checks) Boxes(false, false, false);
  NothingAdjoins();
  // The count is overridden only where it differs from the level's own 4.
  if (c.vertices != 4) editor().OverrideAnswer("", "NVertices", host::Variant::I4(c.vertices));
  Press();
  EXPECT_THAT(Pairings(c.vertices), ElementsAreArray(c.pairings));
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle", kCannot));
  EXPECT_EQ(form_.AdjoinButton.caption(), "ADJOIN");
}

INSTANTIATE_TEST_SUITE_P(Counts, PairingsTest, ::testing::ValuesIn(kPairingsCases),
                         [](const auto& p) { return std::string(p.param.label); });

// With every check passing and every trial failing, the exact number of calls is fixed.
TEST_F(AdjoinTest, CallCountsOfAPressWhoseEveryCheckPassesAndEveryTrialFails) {
  Start();
  NothingAdjoins();
  editor().OverrideAnswer("", "IsConvex", host::Variant::Bool(true));
  editor().OverrideAnswer("", "IsPlanar", host::Variant::Bool(true));
  Press();
  const long n = 4;
  const long surfaces = 6;
  const auto calls = editor().Calls();
  const auto snapshot = std::find(calls.begin(), calls.end(), "surface[1,0].GetVertex(0)");
  // Sixteen checks and fetches come before the snapshot's first index question.
  EXPECT_EQ(snapshot - calls.begin(), 16);
  // The total is the 16 setup calls, plus the 2n snapshot calls, plus 2n trials of 6n + 8S + 16
  // calls each. With n = 4 and S = 6 that is 16 + 8 + 8 × 88 = 728.
  EXPECT_EQ(static_cast<long>(calls.size()), 16 + 2 * n + 2 * n * (6 * n + 8 * surfaces + 16));
}

TEST_F(AdjoinTest, AfterNoPairingWorksTheLevelIsAsItWasBitForBit) {
  Start();
  level().sectors[1].vertices[2].y += 1e-13;  // coordinates that no round trip through text would keep
  // One ulp toward 5.0, so a restore that rounded the value would not be exact.
  level().sectors[1].vertices[1].z = std::nextafter(level().sectors[1].vertices[1].z, 5.0);
  const standin::LevelModel before = level();
  NothingAdjoins();
  Press();
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle", kCannot));
  // The level, including these two coordinates, must be restored exactly.
  EXPECT_TRUE(SameGeometry(level(), before));
  EXPECT_TRUE(NoAdjoins());
}

TEST_F(AdjoinTest, AMoveSectorSurfaceFailingItsCheckRestoresAndTheTrialGoesOn) {
  Start();
  // Only the sector box is unticked; the surface convex and planar checks stay on.
  Boxes(false, true, true);
  // A side surface of the move sector that fails its convex check in every trial.
  editor().OverrideAnswer("surface[1,2]", "IsConvex", host::Variant::Bool(false));
  const standin::LevelModel before = level();
  Press();
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle", kCannot));
  EXPECT_EQ(Count("app.SendKey(0, 65)"), 8);  // every trial still asks for the adjoin
  const auto calls = editor().Calls();
  // In the first trial the failing surface is followed by a restore, then surface 3 is still asked.
  const auto failing = std::find(calls.begin(), calls.end(), "surface[1,2].IsConvex()");
  ASSERT_NE(failing, calls.end());
  // The failing check is followed at once by the restore's first index question.
  EXPECT_EQ(*(failing + 1), "surface[1,0].GetVertex(0)");
  EXPECT_TRUE(SameGeometry(level(), before));
}

// Fixture where the first forward trial joins.
class ForwardSuccessTest : public AdjoinTest {
 protected:
  ForwardSuccessTest() : AdjoinTest(TwoPointSurfaces()) {}
  // Two-vertex surfaces: reversing two vertices is also a rotation, so the first forward trial joins.
  static standin::LevelModel TwoPointSurfaces() {
    standin::LevelModel level;
    standin::SectorModel a;
    a.vertices = {{0, 0, 0}, {0, 1, 0}};
    // One two-vertex surface in each sector; b lists its vertices the other way round.
    a.surfaces = {{{0, 1}}};
    standin::SectorModel b;
    b.vertices = {{2, 0, 0}, {2, 1, 0}};
    b.surfaces = {{{1, 0}}};
    level.sectors = {a, b};
    // Stay is sector 0 surface 0, and move is sector 1 surface 0.
    level.current = {0, 0};
    level.multiselection[1] = {{1, 0}};
    return level;
  }
};

TEST_F(ForwardSuccessTest, ASuccessInTheForwardPassEndsBeforeTheReversedPass) {
  Start();
  Boxes(false, false, false);
  Press();
  EXPECT_EQ(form_.AdjoinButton.caption(), "DONE");
  // A single adjoin key and a single pairing {0, 1}: the reversed pass never starts.
  EXPECT_EQ(Count("app.SendKey(0, 65)"), 1);
  EXPECT_THAT(Pairings(2), ElementsAre(ElementsAre(0, 1)));
}

// An editor that goes away in the middle of a small press.
class EditorGoneTest : public AdjoinTest {
 protected:
  // A 3-gon level, so the 40th invoke falls inside the search.
  EditorGoneTest() : AdjoinTest(FacingPrisms(3, 1)) {}
};

TEST_F(EditorGoneTest, AnEditorThatGoesAwayMidSearchIsReportedOnceAndEveryButtonThenReports) {
  Start();
  // The editor disappears at its 40th invoke.
  editor().GoAwayAtInvoke(40);
  Press();
  // The loss must be reported in exactly one box.
  ASSERT_EQ(platform_.Boxes().size(), 1u);
  EXPECT_THAT(platform_.Boxes()[0], ::testing::HasSubstr("no longer running"));
  // After the events are cleared, each later button click must show exactly one box of its own.
  for (int id : {control_id::kRefreshButton, control_id::kClearButton}) {
    platform_.events.clear();
    form_.DeliverClick(id);
    EXPECT_EQ(platform_.Boxes().size(), 1u) << id;
  }
  platform_.events.clear();
  Press();
  EXPECT_EQ(platform_.Boxes().size(), 1u);
}

}  // namespace
}  // namespace quorvil::testing
