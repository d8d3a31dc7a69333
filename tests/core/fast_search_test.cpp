// The fast search: the pairings nearest first, the stay surface read once, each name looked up once
// per object; and everything else as the usual search does it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/core_fixture.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;

constexpr char kCannot[] = "message: CANNOT MAKE A VALID ADJOIN";

std::string SectorText(int sc) { return "sector[" + std::to_string(sc) + "]"; }

class FastSearchTest : public CoreTest {
 protected:
  explicit FastSearchTest(standin::LevelModel level = FacingPrisms(4, 1))
      : CoreTest(std::move(level)), pristine_(editor_->level()) {
    search_.fast_search = true;
  }

  void EveryCheckPasses() {
    editor().OverrideAnswer("", "IsConvex", host::Variant::Bool(true));
    editor().OverrideAnswer("", "IsPlanar", host::Variant::Bool(true));
  }

  standin::SurfaceId Stay() const { return pristine_.current; }
  standin::SurfaceId Move() const { return pristine_.multiselection.at(1).at(0); }
  int VertexCount() const { return static_cast<int>(pristine_.surface(Stay()).vertices.size()); }

  bool IsMoveWrite(const standin::LoggedCall& call) const {
    return call.receiver == SectorText(Move().sc) && call.name == "SetVertex";
  }
  // Where each trial begins among Invokes(): the run of move-sector writes that follows the reading
  // of the stay surface or the end of the trial before (its redraw, its refused adjoin, its failed
  // convex-sector check). The other runs put the move surface back, as does a last run after which
  // only its redraw comes.
  std::vector<std::size_t> TrialStarts(const std::vector<standin::LoggedCall>& invokes) const {
    std::vector<std::size_t> starts;
    for (std::size_t t = 1; t < invokes.size(); ++t) {
      const standin::LoggedCall& before = invokes[t - 1];
      const bool after_redraw = before.name == "UpdateMap";
      const bool after_stay_read = before.receiver == SectorText(Stay().sc) && before.name == "GetVertex";
      const bool after_refusal = before.name == "GetAdjoinSC" ||
                                 (before.receiver == SectorText(Move().sc) && before.name == "IsConvex");
      if (IsMoveWrite(invokes[t]) && !IsMoveWrite(before) &&
          (after_redraw || after_stay_read || after_refusal) && !ClosesTheSearch(invokes, t)) {
        starts.push_back(t);
      }
    }
    return starts;
  }
  // Whether only writes of the move surface and a redraw come from invoke `t` to the end.
  static bool ClosesTheSearch(const std::vector<standin::LoggedCall>& invokes, std::size_t t) {
    const std::set<std::string> redraw{"SetVertex", "NSurfaces",    "GetSurface",
                                       "Update",    "UpdateSector", "UpdateMap"};
    return std::all_of(invokes.begin() + static_cast<std::ptrdiff_t>(t), invokes.end(),
                       [&](const standin::LoggedCall& c) { return redraw.count(c.name) == 1; });
  }
  // The move positions each trial paired with stay positions 0, 1, ...: the sector indices its
  // writes went to, read back as positions on the move surface.
  std::vector<std::vector<int>> Pairings() const {
    const std::vector<int>& corners = pristine_.surface(Move()).vertices;
    const auto invokes = Invokes();
    std::vector<std::vector<int>> trials;
    for (std::size_t start : TrialStarts(invokes)) {
      std::vector<int> pairing;
      for (std::size_t t = start; t < start + static_cast<std::size_t>(VertexCount()); ++t) {
        const std::string& text = invokes[t].text;
        const int index = std::stoi(text.substr(text.find("(&") + 2));
        pairing.push_back(
            static_cast<int>(std::find(corners.begin(), corners.end(), index) - corners.begin()));
      }
      trials.push_back(pairing);
    }
    return trials;
  }
  // The sum of the squared distances from each stay vertex to the move vertex paired with it, on the
  // level as it was before the press.
  double Spread(const std::vector<int>& pairing) const {
    double sum = 0.0;
    const auto& stay = pristine_.sectors[static_cast<std::size_t>(Stay().sc)];
    const auto& move = pristine_.sectors[static_cast<std::size_t>(Move().sc)];
    for (std::size_t i = 0; i < pairing.size(); ++i) {
      const standin::Vec3& a = stay.vertices[static_cast<std::size_t>(pristine_.surface(Stay()).vertices[i])];
      const standin::Vec3& b = move.vertices[static_cast<std::size_t>(
          pristine_.surface(Move()).vertices[static_cast<std::size_t>(pairing[i])])];
      sum += (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
    }
    return sum;
  }
  // The pairings in the usual order, as move positions for stay positions 0, 1, ...
  std::vector<std::vector<int>> DefaultOrder() const {
    const int n = VertexCount();
    std::vector<std::vector<int>> order;
    for (int reversed = 0; reversed < 2; ++reversed) {
      for (int k = 0; k < n; ++k) {
        std::vector<int> pairing;
        for (int i = 0; i < n; ++i) pairing.push_back(reversed ? (2 * n - 1 - i - k) % n : (i + k) % n);
        order.push_back(pairing);
      }
    }
    return order;
  }

  const standin::LevelModel pristine_;
};

// --- The order of the pairings, over small levels of two facing 4-gon prisms.

// The level with every coordinate rounded to 12 places: the 4-gons' corners exactly at 0 and 1, so
// that equal sums are equal to the last bit.
standin::LevelModel Exact(standin::LevelModel level) {
  for (auto& sector : level.sectors) {
    for (standin::Vec3& v : sector.vertices) {
      for (double* c : {&v.x, &v.y, &v.z}) *c = std::round(*c * 1e12) / 1e12;
    }
  }
  return level;
}

// Sector 1's corners turned an eighth about the x axis (and moved out by a factor of the square root
// of 2, which keeps them whole): half a step of its 4-gon.
standin::LevelModel HalfStep(standin::LevelModel level) {
  for (standin::Vec3& v : level.sectors[1].vertices) v = {v.x, v.y - v.z, v.y + v.z};
  return level;
}

// The surface to move is sector 1's far cap, which lists its corners in the stay surface's order,
// its list rotated left by `rotation` places.
standin::LevelModel SameOrder(int rotation) {
  standin::LevelModel level = Exact(FacingPrisms(4));
  auto& corners = level.sectors[1].surfaces[1].vertices;
  std::rotate(corners.begin(), corners.begin() + rotation, corners.end());
  level.multiselection[1] = {{1, 1}};
  return level;
}

struct OrderCase {
  const char* label;
  standin::LevelModel level;
  std::vector<int> first;   // the nearest pairing: move positions for stay positions 0 to 3
  std::vector<int> second;  // where that is a tie: the pairing tied with it, which the default runs later
};

std::vector<OrderCase> OrderCases() {
  return {
      {"forward_0", SameOrder(0), {0, 1, 2, 3}, {}},
      {"later_forward_rotation", SameOrder(1), {3, 0, 1, 2}, {}},
      {"reversed", Exact(FacingPrisms(4, 2)), {1, 0, 3, 2}, {}},
      // Half a step between the two rings: a step forward or back is as near.
      {"tie", HalfStep(SameOrder(0)), {0, 1, 2, 3}, {3, 0, 1, 2}},
  };
}

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.label; }

class FastOrderTest : public FastSearchTest, public ::testing::WithParamInterface<OrderCase> {
 protected:
  FastOrderTest() : FastSearchTest(GetParam().level) {}
};

TEST_P(FastOrderTest, NearestFirstThenAscendingTiesInTheDefaultOrderEachOnce) {
  Start();
  Boxes(false, false, false);
  NothingAdjoins();
  Press();
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle", kCannot));
  const auto trials = Pairings();
  const auto default_order = DefaultOrder();
  ASSERT_EQ(trials.size(), 8u);
  EXPECT_EQ(trials[0], GetParam().first);
  if (!GetParam().second.empty()) {
    EXPECT_EQ(trials[1], GetParam().second);
  }
  std::vector<std::vector<int>> sorted = trials;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::vector<int>> all = default_order;
  std::sort(all.begin(), all.end());
  EXPECT_EQ(sorted, all) << "every pairing exactly once";
  for (std::size_t t = 1; t < trials.size(); ++t) {
    const double before = Spread(trials[t - 1]);
    const double now = Spread(trials[t]);
    EXPECT_LE(before, now) << t;
    if (before == now) {
      const auto place = [&](const std::vector<int>& p) {
        return std::find(default_order.begin(), default_order.end(), p) - default_order.begin();
      };
      EXPECT_LT(place(trials[t - 1]), place(trials[t])) << "a tie in the usual order, trial " << t;
    }
  }
  EXPECT_TRUE(SameGeometry(level(), pristine_));
}

INSTANTIATE_TEST_SUITE_P(Levels, FastOrderTest, ::testing::ValuesIn(OrderCases()),
                         [](const auto& p) { return std::string(p.param.label); });

// --- What a fast press asks of the editor.

TEST_F(FastSearchTest, EachFailingTrialWritesOnlyAndNoNameIsLookedUpTwiceOnAnObject) {
  Start();
  NothingAdjoins();
  EveryCheckPasses();
  Press();
  ASSERT_THAT(platform_.Boxes(), ElementsAre(kCannot));
  const long n = 4;
  const long surfaces = 6;
  const auto invokes = Invokes();
  // Before the trials: 16 checks and fetches, the snapshot (2n) and the stay surface read once (2n).
  const auto starts = TrialStarts(invokes);
  ASSERT_EQ(starts.size(), static_cast<std::size_t>(2 * n));
  EXPECT_EQ(static_cast<long>(starts[0]), 16 + 2 * n + 2 * n);
  for (std::size_t t = 0; t < starts.size(); ++t) {
    const std::size_t end = t + 1 < starts.size() ? starts[t + 1] : invokes.size();
    // The first trial also asks the move sector's surface count and fetches its surfaces, once for
    // the press; the last is followed by the search's one restore, n writes and a redraw.
    const bool first = t == 0;
    const bool last = t + 1 == starts.size();
    EXPECT_EQ(static_cast<long>(end - starts[t]),
              n + 3 * surfaces + 8 + (first ? surfaces + 1 : 0) + (last ? n + surfaces + 4 : 0))
        << "trial " << t;
    const auto writes = std::count_if(invokes.begin() + static_cast<std::ptrdiff_t>(starts[t]),
                                      invokes.begin() + static_cast<std::ptrdiff_t>(end),
                                      [&](const standin::LoggedCall& c) { return IsMoveWrite(c); });
    EXPECT_EQ(writes, last ? 2 * n : n) << "trial " << t;
  }
  // The two surfaces' vertices are asked once each: the move surface's by the snapshot, the stay
  // surface's before the first trial.
  std::map<std::string, int> vertex_questions;
  for (const standin::LoggedCall& c : invokes) {
    if (c.name == "GetVertex") ++vertex_questions[c.receiver];
  }
  EXPECT_EQ(vertex_questions,
            (std::map<std::string, int>{
                {"sector[0]", 4}, {"sector[1]", 4}, {"surface[0,1]", 4}, {"surface[1,0]", 4}}));
  EXPECT_TRUE(EachNameOncePerObject());
  // Held: JedApp 4 names, the two level objects 1 each, the stay sector 3, the move sector 5, the
  // stay surface 7, the move surface 5; each of the move sector's surfaces 3, and the last one's
  // UpdateSector.
  EXPECT_EQ(static_cast<long>(Lookups().size()), 26 + 3 * surfaces + 1);
}

TEST_F(FastSearchTest, NothingIsKeptFromOnePressToTheNextAndTheOptionTakesEffectAtTheNext) {
  Start();
  NothingAdjoins();
  Press();
  const auto first_press = editor().log().size();
  EXPECT_TRUE(EachNameOncePerObject());
  editor().ClearLog();
  Press();
  // The second press asks again for every name the first asked, JedApp's too.
  EXPECT_EQ(editor().log().size(), first_press);
  EXPECT_TRUE(EachNameOncePerObject());
  EXPECT_EQ(Lookups().front().text, "app.GetIDsOfNames(\"Level\")");

  // Switched off: the next press looks every name up before its call, as the default does.
  search_.fast_search = false;
  editor().ClearLog();
  Press();
  const auto& log = editor().log();
  ASSERT_EQ(log.size() % 2, 0u);
  for (std::size_t i = 0; i < log.size(); i += 2) {
    EXPECT_TRUE(log[i].lookup && !log[i + 1].lookup && log[i].object == log[i + 1].object &&
                log[i].name == log[i + 1].name)
        << i << ": " << log[i].text << " then " << log[i + 1].text;
  }
  EXPECT_EQ(search_.fast_search_asked, 3);
}

// --- The move sector's surfaces held for the press, and the restore only where it is needed.

struct CountCase {
  const char* label;
  int n, surfaces;
  // Invokes of the first trial (which also asks the move sector's surface count and fetches its
  // surfaces) and of every later one: n + 3S + 8; then the press's invokes and lookups in all.
  long first_trial, trial;
  long press_invokes, press_lookups;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.label; }

class FastCountTest : public FastSearchTest, public ::testing::WithParamInterface<CountCase> {
 protected:
  FastCountTest() : FastSearchTest(FacingPrismsWithSurfaces(GetParam().n, GetParam().surfaces)) {}
};

TEST_P(FastCountTest, LaterTrialsLookNothingUpAndTheSurfacesAreFetchedOnceAndReleasedAtTheEnd) {
  const CountCase& c = GetParam();
  Start();
  NothingAdjoins();
  EveryCheckPasses();
  int held_during = -1;
  search_.stop_at = [&](int poll) {
    if (poll == 2) held_during = editor().LiveReferences() - ReferencesHeldByLink();
    return StopRequest::kNone;
  };
  Press();
  ASSERT_THAT(platform_.Boxes(), ElementsAre(kCannot));
  EXPECT_EQ(held_during, c.surfaces) << "the move sector's surfaces held between two trials";
  EXPECT_EQ(editor().LiveReferences(), ReferencesHeldByLink()) << "released before the press returned";

  const auto& log = editor().log();
  EXPECT_EQ(static_cast<long>(Invokes().size()), c.press_invokes);
  EXPECT_EQ(static_cast<long>(Lookups().size()), c.press_lookups);
  EXPECT_TRUE(EachNameOncePerObject());
  // The trials' bounds among all calls, lookups included; the last trial ends where the search's one
  // restore begins: the last run of move-surface writes.
  std::vector<std::size_t> bounds;
  std::size_t restore = 0;
  const auto starts = TrialStarts(Invokes());
  for (std::size_t i = 0, invoke = 0; i < log.size(); ++i) {
    if (log[i].lookup) continue;
    if (std::find(starts.begin(), starts.end(), invoke) != starts.end()) bounds.push_back(i);
    if (IsMoveWrite(log[i]) && !IsMoveWrite(log[i - 1])) restore = i;
    ++invoke;
  }
  ASSERT_EQ(bounds.size(), static_cast<std::size_t>(2 * c.n));
  bounds.push_back(restore);
  for (std::size_t t = 0; t + 1 < bounds.size(); ++t) {
    const auto begin = log.begin() + static_cast<std::ptrdiff_t>(bounds[t]);
    const auto end = log.begin() + static_cast<std::ptrdiff_t>(bounds[t + 1]);
    const auto lookups = std::count_if(begin, end, [](const standin::LoggedCall& l) { return l.lookup; });
    EXPECT_EQ((end - begin) - lookups, t == 0 ? c.first_trial : c.trial) << "trial " << t;
    if (t > 0) {
      EXPECT_EQ(lookups, 0) << "trial " << t;
    }
  }
  // The restore: n writes and the redraw of the surfaces held, no lookup.
  EXPECT_EQ(static_cast<long>(log.size() - restore), c.n + c.surfaces + 4);

  // The count asked once, and each surface fetched once, in its order.
  std::vector<std::string> fetched;
  int counts_asked = 0;
  for (const standin::LoggedCall& call : Invokes()) {
    if (call.receiver != SectorText(Move().sc)) continue;
    if (call.name == "GetSurface") fetched.push_back(call.text);
    counts_asked += call.name == "NSurfaces" ? 1 : 0;
  }
  std::vector<std::string> once{"sector[1].GetSurface(&0)"};  // the surface to move, before the search
  for (int s = 0; s < c.surfaces; ++s) once.push_back("sector[1].GetSurface(" + std::to_string(s) + ")");
  EXPECT_EQ(fetched, once);
  EXPECT_EQ(counts_asked, 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FastCountTest,
                         ::testing::Values(CountCase{"n3_s4", 3, 4, 28, 23, 182, 39},
                                           CountCase{"n4_s6", 4, 6, 37, 30, 293, 45},
                                           CountCase{"n5_s2", 5, 2, 22, 19, 240, 33}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(FastSearchTest, APressJoinedAtItsFirstTrialRedrawsWithTheSurfacesItChecked) {
  // FacingPrisms(4, 1): the nearest pairing joins, every check ticked and judged by the editor.
  Start();
  Press();
  ASSERT_EQ(form_.AdjoinButton.caption(), "DONE");
  EXPECT_EQ(Pairings().size(), 1u);
  // Before the trial 16 + 4n; the trial n + 4S + 9 (with the count and the 6 surfaces); the redraw
  // after the join S + 4. The lookups: the 26 of the objects held, 3 for each surface and the last
  // one's UpdateSector.
  EXPECT_EQ(Invokes().size(), 16u + 16u + 37u + 10u);
  EXPECT_EQ(Lookups().size(), 26u + 18u + 1u);
  EXPECT_TRUE(EachNameOncePerObject());
  EXPECT_EQ(editor().LiveReferences(), ReferencesHeldByLink());
}

// Where the fast search puts the move surface back, told by the positions written: a restore
// writes the snapshot's, a trial the stay surface's.
enum class Way {
  kAllFail,
  kSectorNotConvex,
  kSurfaceNotConvex,
  kSurfaceNotPlanar,
  kEscFirst,
  kEscThird,
  kCloseSecond,
  kJoins,
  kErrorInSecondTrial
};

struct RestoreCase {
  const char* label;
  Way way;
  std::vector<std::string> boxes;
  // The operation each restore comes after, in order: the end of a trial, the check that failed, or
  // the failing call.
  std::vector<std::string> restores_after;
  bool adjoin_key_in_every_trial;  // a check that failed did not end the trial
};

void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.label; }

class FastRestoreTest : public FastSearchTest, public ::testing::WithParamInterface<RestoreCase> {
 protected:
  FastRestoreTest() : FastSearchTest(FacingPrisms(3, 1)) {}

  // Whether a write puts its vertex back where it was before the press.
  bool IsRestoreWrite(const standin::LoggedCall& call) const {
    if (!IsMoveWrite(call)) return false;
    const std::string& text = call.text;
    const std::size_t index_at = text.find("(&") + 2;
    const std::size_t x_at = text.find(", &", index_at) + 3;
    const auto index = static_cast<std::size_t>(std::stoi(text.substr(index_at)));
    return std::stod(text.substr(x_at)) ==
           pristine_.sectors[static_cast<std::size_t>(Move().sc)].vertices[index].x;
  }
  // The name of the call before each run of restoring writes.
  std::vector<std::string> RestoresAfter() const {
    const auto invokes = Invokes();
    std::vector<std::string> after;
    for (std::size_t i = 1; i < invokes.size(); ++i) {
      if (IsRestoreWrite(invokes[i]) && !IsRestoreWrite(invokes[i - 1])) after.push_back(invokes[i - 1].name);
    }
    return after;
  }
};

TEST_P(FastRestoreTest, TheMoveSurfaceIsPutBackOnlyWhereItMustBeThere) {
  const RestoreCase& c = GetParam();
  const int n = 3;
  Start();
  const auto stop_before = [&](int trial, StopRequest request) {
    search_.stop_at = [trial, request](int poll) { return poll >= trial ? request : StopRequest::kNone; };
  };
  if (c.way != Way::kJoins) {
    NothingAdjoins();
    EveryCheckPasses();
  }
  switch (c.way) {
    case Way::kAllFail:
    case Way::kJoins:
      break;
    case Way::kSectorNotConvex:
      editor().OverrideAnswer(SectorText(Move().sc), "IsConvex", host::Variant::Bool(false));
      editor().OverrideAnswer(SectorText(Move().sc), "IsConvex", host::Variant::Bool(true),
                              1);  // the pre-check
      break;
    case Way::kSurfaceNotConvex:
      editor().OverrideAnswer("surface[1,3]", "IsConvex", host::Variant::Bool(false));
      break;
    case Way::kSurfaceNotPlanar:
      editor().OverrideAnswer("surface[1,4]", "IsPlanar", host::Variant::Bool(false));
      break;
    case Way::kEscFirst:
      stop_before(1, StopRequest::kCancel);
      break;
    case Way::kEscThird:
      stop_before(3, StopRequest::kCancel);
      break;
    case Way::kCloseSecond:
      stop_before(2, StopRequest::kClose);
      break;
    case Way::kErrorInSecondTrial:
      Press();
      const auto second = TrialStarts(Invokes()).at(1);
      Start();
      editor().FailAtInvoke(static_cast<int>(second) + 2);  // its second write
      break;
  }
  Press();
  if (c.way == Way::kErrorInSecondTrial) {
    ExpectOnlyAnErrorReport(0);
  } else {
    EXPECT_EQ(platform_.Boxes(), c.boxes);
  }
  EXPECT_EQ(RestoresAfter(), c.restores_after);
  if (c.way == Way::kJoins) {
    EXPECT_EQ(level().surface(Stay()).adjoin_sc, Move().sc);
  } else {
    EXPECT_TRUE(SameGeometry(level(), pristine_));
  }
  if (c.adjoin_key_in_every_trial) {
    const auto calls = editor().Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "app.SendKey(0, 65)"), 2 * n);
  }
  EXPECT_EQ(editor().LiveReferences(), ReferencesHeldByLink()) << "released before the press returned";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FastRestoreTest,
    ::testing::Values(
        RestoreCase{"all_fail", Way::kAllFail, {kCannot}, {"GetAdjoinSC"}, true},
        // The trial ends at the check, and the next one writes over it.
        RestoreCase{"sector_not_convex", Way::kSectorNotConvex, {kCannot}, {"IsConvex"}, false},
        // Put back in every trial, which then goes on to the editor's adjoin command: nothing left to
        // put back.
        RestoreCase{"surface_not_convex",
                    Way::kSurfaceNotConvex,
                    {kCannot},
                    std::vector<std::string>(6, "IsConvex"),
                    true},
        RestoreCase{"surface_not_planar",
                    Way::kSurfaceNotPlanar,
                    {kCannot},
                    std::vector<std::string>(6, "IsPlanar"),
                    true},
        RestoreCase{"esc_before_the_first_trial", Way::kEscFirst, {"message: ADJOIN CANCELLED"}, {}, false},
        RestoreCase{"esc_before_the_third_trial",
                    Way::kEscThird,
                    {"message: ADJOIN CANCELLED"},
                    {"GetAdjoinSC"},
                    false},
        RestoreCase{"close_before_the_second_trial", Way::kCloseSecond, {}, {"GetAdjoinSC"}, false},
        RestoreCase{"joins", Way::kJoins, {}, {}, false},
        RestoreCase{"error_in_the_second_trial", Way::kErrorInSecondTrial, {}, {"SetVertex"}, false}),
    [](const auto& p) { return std::string(p.param.label); });

class LastPairingTest : public FastSearchTest {
 protected:
  // Sixty-four corners, joined only by the reversed pass's last rotation, the default's last trial.
  LastPairingTest() : FastSearchTest(FacingPrisms(64, 63)) {}
};

TEST_F(LastPairingTest, APressWhoseGoodPairingIsTheDefaultsLastIsOneTrialAndFiftyTimesShorter) {
  search_.fast_search = false;
  Start();
  Press();
  ASSERT_EQ(form_.AdjoinButton.caption(), "DONE");
  const standin::LevelModel joined = level();
  const auto default_round_trips = editor().log().size();
  const auto calls = editor().Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "surface[0,1].GetVertex(0)"), 128)
      << "the last of 2n trials";

  level() = pristine_;
  form_.AdjoinButton.set_caption("ADJOIN");
  search_.fast_search = true;
  Start();
  Press();
  ASSERT_EQ(form_.AdjoinButton.caption(), "DONE");
  EXPECT_EQ(Pairings().size(), 1u);
  EXPECT_TRUE(SameGeometry(level(), joined)) << "the same pairing joined";
  const auto fast_round_trips = editor().log().size();
  EXPECT_GE(default_round_trips, 50 * fast_round_trips)
      << default_round_trips << " against " << fast_round_trips;
  EXPECT_TRUE(EachNameOncePerObject());
}

// --- Errors and stops.

// Esc before trial `trial` (from 1), in the usual search or the fast one.
struct StopCase {
  const char* label;
  bool fast;
  int trial;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.label; }

class StopBetweenTrialsTest : public FastSearchTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopBetweenTrialsTest, EscBetweenTwoTrialsEndsTheSearchWithTheLevelAsBefore) {
  const StopCase& c = GetParam();
  const int trial = c.trial;
  search_.fast_search = c.fast;
  Start();
  NothingAdjoins();
  const standin::LevelModel before = level();
  Press();
  ASSERT_THAT(platform_.Boxes(), ElementsAre(kCannot));
  const std::vector<std::string> whole_press = editor().Calls();
  const auto whole = Invokes();
  const auto starts = TrialStarts(whole);
  if (c.fast) {
    ASSERT_EQ(starts.size(), 8u);
  } else {
    ASSERT_EQ(search_.polls, 8);
  }

  Start();
  search_.progress.clear();
  search_.polls = 0;
  search_.stop_at = [trial](int poll) { return poll >= trial ? StopRequest::kCancel : StopRequest::kNone; };
  Press();
  if (c.fast) {
    const auto calls = Invokes();
    // After the stop only the restore of the trial before, if one ran: n writes and a redraw of the
    // 6 move-sector surfaces held.
    const std::size_t stop_at = starts[static_cast<std::size_t>(trial - 1)];
    ASSERT_EQ(calls.size(), stop_at + (trial > 1 ? 4 + 6 + 4 : 0)) << "no other call after the stop";
    for (std::size_t i = 0; i < stop_at; ++i) EXPECT_EQ(calls[i].text, whole[i].text) << i;
    for (std::size_t i = stop_at; i < calls.size(); ++i) {
      EXPECT_EQ(IsMoveWrite(calls[i]), i < stop_at + 4) << i << ": " << calls[i].text;
    }
    EXPECT_TRUE(SameGeometry(level(), pristine_));
  } else {
    // Each trial of the usual search begins by reading the stay surface's first corner; each failing
    // trial has put the surface back, so nothing follows the stop.
    EXPECT_EQ(editor().Calls(), CallsBefore(whole_press, "surface[0,1].GetVertex(0)", trial));
    EXPECT_TRUE(SameGeometry(level(), before));
  }
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle", "message: ADJOIN CANCELLED"));
  EXPECT_EQ(form_.AdjoinButton.caption(), "ADJOIN");
  std::vector<std::string> progress{"start 8"};
  for (int d = 1; d < trial; ++d) progress.push_back(std::to_string(d));
  progress.emplace_back("end");
  EXPECT_EQ(search_.progress, progress);
}

// The labels name the tests these rows were: the usual search's stop at each boundary of its passes
// (StopBoundary), the fast search's stop between two trials (FastStop).
INSTANTIATE_TEST_SUITE_P(
    Trials, StopBetweenTrialsTest,
    ::testing::Values(StopCase{"StopBoundary_first", false, 1}, StopCase{"StopBoundary_forward", false, 3},
                      StopCase{"StopBoundary_first_reversed", false, 4 + 1},
                      StopCase{"StopBoundary_last", false, 2 * 4}, StopCase{"FastStop_first", true, 1},
                      StopCase{"FastStop_third", true, 3}, StopCase{"FastStop_last", true, 8}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace quorvil::testing
