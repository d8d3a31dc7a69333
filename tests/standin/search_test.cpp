// The program's adjoin search, run over the stand-in's objects, finds the pairing each level is made
// for.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/convert.h"
#include "host/jed.h"
#include "levels.h"
#include "standin/editor.h"
#include "standin/geometry.h"

namespace quorvil::standin {
namespace {

using host::EditorRef;
using jed::ByRef;

// Which of the editor's checks a trial asks after placing the move surface's corners; a failed
// sector check ends the trial, a failed surface check only puts the corners back.
struct Checks {
  bool convex_sector;
  bool convex_surface;
  bool planar_surface;
};

// One pairing of corners: the move surface's corners taken forward or reversed, rotated by k
// positions, with k in 0..n-1.
struct Trial {
  bool reversed;
  int k;
  bool operator==(const Trial&) const = default;
};

// The search as the program runs it: stay = the current surface, move = the first multiselected one.
class Search {
 public:
  // Reads the current surface as stay and selection entry 0 as move, then keeps their sectors and
  // surfaces for every trial; n_ is the stay surface's corner count.
  Search(Editor& editor, Checks checks) : app_(editor.CreateApp()), checks_(checks) {
    jed::GetCurSF(app_, ByRef(stay_sc_), ByRef(stay_sf_));
    jed::GetSelectedSF(app_, 0, ByRef(move_sc_), ByRef(move_sf_));
    stay_sector_ = jed::GetSector(jed::Level(app_), ByRef(stay_sc_));
    move_sector_ = jed::GetSector(jed::Level(app_), ByRef(move_sc_));
    stay_ = jed::GetSurface(stay_sector_, ByRef(stay_sf_));
    move_ = jed::GetSurface(move_sector_, ByRef(move_sf_));
    n_ = host::ToInt32(jed::NVertices(stay_), "NVertices");
  }

  // Forward trials k = 0..n-1 run first, then reversed ones; the first whose adjoin sticks is
  // returned with the move sector left as that trial placed it, and nullopt means none did or the
  // corner counts differ.
  std::optional<Trial> Run() {
    // Surfaces with different corner counts cannot be paired corner for corner, so no trial runs
    // and nothing is saved.
    if (host::ToInt32(jed::NVertices(move_), "NVertices") != n_) return std::nullopt;
    // Saved once before any trial, so each Restore puts the move corners back where the level had
    // them, not where an earlier trial placed them.
    Save();
    for (const bool reversed : {false, true}) {
      for (int k = 0; k < n_; ++k) {
        if (RunTrial(reversed, k)) return Trial{reversed, k};
      }
    }
    return std::nullopt;
  }

 private:
  struct Point {
    double x = 0, y = 0, z = 0;
  };

  // The level vertex number at a surface position; trials, Save and Restore address corners by
  // position and write through this number.
  std::int32_t Corner(const EditorRef& surface, std::int32_t position) {
    return host::ToInt32(jed::GetVertex(surface, position), "GetVertex");
  }

  void Save() {
    saved_.resize(static_cast<std::size_t>(n_));
    for (std::int32_t p = 0; p < n_; ++p) {
      std::int32_t v = Corner(move_, p);
      Point& s = saved_[static_cast<std::size_t>(p)];
      jed::GetVertex(move_sector_, ByRef(v), ByRef(s.x), ByRef(s.y), ByRef(s.z));
    }
  }

  // Writes the saved coordinates back by position, undoing one trial's SetVertex calls.
  void Restore() {
    for (std::int32_t p = 0; p < n_; ++p) {
      std::int32_t v = Corner(move_, p);
      Point s = saved_[static_cast<std::size_t>(p)];
      jed::SetVertex(move_sector_, ByRef(v), ByRef(s.x), ByRef(s.y), ByRef(s.z));
    }
  }

  bool Fails(const host::Variant& answer) { return host::EqualsFalse(answer, "check"); }

  // Asks `ask` of every surface of the move sector; each failure restores the corners, but the
  // loop and the trial go on, so the adjoin is then tried with the corners as restored.
  void CheckMoveSectorSurfaces(host::Variant (*ask)(const EditorRef&)) {
    const std::int32_t count = host::ToInt32(jed::NSurfaces(move_sector_), "NSurfaces");
    for (std::int32_t s = 0; s < count; ++s) {
      if (Fails(ask(jed::GetSurface(move_sector_, s)))) Restore();
    }
  }

  bool RunTrial(bool reversed, int k) {
    for (std::int32_t i = 0; i < n_; ++i) {
      std::int32_t v = Corner(stay_, i);
      Point p;
      jed::GetVertex(stay_sector_, ByRef(v), ByRef(p.x), ByRef(p.y), ByRef(p.z));
      // Reversed maps i to n-1-i-k wrapped into 0..n-1; the added n and second % turn C++'s
      // negative remainder positive. For n = 4, k = 1: i = 0 gives 2, i = 3 gives (-1 % 4 + 4) % 4
      // = 3. Forward maps i to (i + k) mod n.
      std::int32_t j = reversed ? ((n_ - 1 - i - k) % n_ + n_) % n_ : (i + k) % n_;
      std::int32_t w = Corner(move_, j);
      jed::SetVertex(move_sector_, ByRef(w), ByRef(p.x), ByRef(p.y), ByRef(p.z));
    }
    // A sector that is not convex ends the trial before any surface check or adjoin attempt.
    if (checks_.convex_sector && Fails(jed::IsConvex(move_sector_))) {
      Restore();
      return false;
    }
    if (checks_.convex_surface) CheckMoveSectorSurfaces(jed::IsConvex);
    if (checks_.planar_surface) CheckMoveSectorSurfaces(jed::IsPlanar);
    // The adjoin key acts on the current surface, so stay is made current again before 65 (the 'A'
    // key) is sent.
    jed::SetCurSF(app_, ByRef(stay_sc_), ByRef(stay_sf_));
    jed::SendKey(app_, 0, 65);
    // GetAdjoinSC answering -1 means stay joined nothing; any other sector number counts as
    // success and keeps the placed corners.
    if (!host::EqualsMinusOne(jed::GetAdjoinSC(stay_), "GetAdjoinSC")) return true;
    Restore();
    return false;
  }

  EditorRef app_;
  Checks checks_;
  std::int32_t stay_sc_ = 0, stay_sf_ = 0, move_sc_ = 0, move_sf_ = 0;
  EditorRef stay_sector_, move_sector_, stay_, move_;
  std::int32_t n_ = 0;
  // The move surface's original corner coordinates by position, filled by Save and read by
  // Restore.
  std::vector<Point> saved_;
};

constexpr Checks kAllChecks{true, true, true};
constexpr Checks kNoChecks{false, false, false};

struct SearchCase {
  const char* label;
  const char* file;
  Checks checks;
  Trial first_success;
  bool move_sector_straight;  // the move sector ends convex with every surface planar and convex
};

// Each level is built so that its first successful trial under the given checks is first_success;
// the third-rotation cases show the checks choosing different trials: k = 2 with the sector or
// planar check, k = 1 with surface convexity alone, k = 0 with none.
const SearchCase kSearches[] = {
    {"demo_all_checks", "demo.json", kAllChecks, {true, 0}, true},
    {"demo_no_checks", "demo.json", kNoChecks, {true, 0}, true},
    {"third_rotation_all_checks", "third-rotation.json", kAllChecks, {true, 2}, true},
    {"third_rotation_convex_sector_only", "third-rotation.json", {true, false, false}, {true, 2}, true},
    // A quarter turn leaves the side surfaces bent but convex seen along their normals.
    {"third_rotation_convex_surface_only", "third-rotation.json", {false, true, false}, {true, 1}, false},
    {"third_rotation_planar_surface_only", "third-rotation.json", {false, false, true}, {true, 2}, true},
    {"third_rotation_no_checks", "third-rotation.json", kNoChecks, {true, 0}, false},
};

// Lets gtest print a case by its label.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.label; }

class SearchOverLevel : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchOverLevel, FirstSucceedsWhereTheLevelIsMadeTo) {
  const SearchCase& c = GetParam();
  Editor editor(shipped::Load(c.file));
  const SurfaceId stay = editor.level().current;
  // The first multiselection entry, the one GetSelectedSF(app, 0) hands the search.
  const SurfaceId move = editor.level().multiselection[1].at(0);
  {
    // The search lives in this block so its EditorRefs are released before LiveReferences is
    // checked below.
    Search search(editor, c.checks);
    const std::optional<Trial> found = search.Run();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->reversed, c.first_success.reversed);
    EXPECT_EQ(found->k, c.first_success.k);
  }
  // After the search the level must hold an adjoin both ways between stay and move.
  const LevelModel& level = editor.level();
  EXPECT_EQ(level.surface(stay).adjoin_sc, move.sc);
  EXPECT_EQ(level.surface(stay).adjoin_sf, move.sf);
  EXPECT_EQ(level.surface(move).adjoin_sc, stay.sc);
  EXPECT_EQ(level.surface(move).adjoin_sf, stay.sf);
  const SectorModel& moved = level.sectors[move.sc];
  bool straight = SectorIsConvex(moved);
  for (int sf = 0; sf < static_cast<int>(moved.surfaces.size()); ++sf) {
    straight = straight && SurfaceIsConvex(moved, sf) && SurfaceIsPlanar(moved, sf);
  }
  EXPECT_EQ(straight, c.move_sector_straight);
  // Every corner of the move surface now sits on a corner of the stay surface.
  EXPECT_EQ(FindCoincident(level, stay), move);
  EXPECT_EQ(editor.LiveReferences(), 0);
  EXPECT_TRUE(editor.ReferenceProblems().empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, SearchOverLevel, ::testing::ValuesIn(kSearches),
                         [](const auto& p) { return std::string(p.param.label); });

// With 4 corners against 3, Search::Run would return nullopt before any trial; this checks that
// the objects report the counts as the level has them.
TEST(SearchOverLevel, DifferentCountsAreSeenThroughTheObjects) {
  Editor editor(shipped::Load("different-counts.json"));
  EditorRef app(editor.CreateApp());
  std::int32_t sc = -1, sf = -1;
  jed::GetCurSF(app, ByRef(sc), ByRef(sf));
  EditorRef stay = jed::GetSurface(jed::GetSector(jed::Level(app), ByRef(sc)), ByRef(sf));
  jed::GetSelectedSF(app, 0, ByRef(sc), ByRef(sf));
  EditorRef move = jed::GetSurface(jed::GetSector(jed::Level(app), ByRef(sc)), ByRef(sf));
  EXPECT_EQ(host::ToInt32(jed::NVertices(stay), "NVertices"), 4);
  EXPECT_EQ(host::ToInt32(jed::NVertices(move), "NVertices"), 3);
}

// The 300-corner caps: the straight pairing (reversed, k = 0) passes every check and adjoins; the
// next reversed trial twists the prism by one corner and the sector is no longer convex.
TEST(SearchOverLevel, LargeCapsJoinOnlyUntwisted) {
  Editor editor(shipped::Load("large-surfaces.json"));
  EditorRef app(editor.CreateApp());
  std::int32_t stay_sc = 0, stay_sf = 1, move_sc = 1, move_sf = 0;
  EditorRef stay_sector = jed::GetSector(jed::Level(app), ByRef(stay_sc));
  EditorRef move_sector = jed::GetSector(jed::Level(app), ByRef(move_sc));
  EditorRef stay = jed::GetSurface(stay_sector, ByRef(stay_sf));
  EditorRef move = jed::GetSurface(move_sector, ByRef(move_sf));
  const std::int32_t n = host::ToInt32(jed::NVertices(stay), "NVertices");
  ASSERT_EQ(n, 300);
  ASSERT_EQ(host::ToInt32(jed::NVertices(move), "NVertices"), 300);
  // Copy of the move sector, put back directly on the model after the twisted trial rather than
  // through SetVertex.
  const SectorModel original = editor.level().sectors[1];
  // Places the move cap's corners reversed and rotated by k, as RunTrial does for reversed trials.
  auto pair = [&](int k) {
    for (std::int32_t i = 0; i < n; ++i) {
      std::int32_t v = host::ToInt32(jed::GetVertex(stay, i), "GetVertex");
      double x = 0, y = 0, z = 0;
      jed::GetVertex(stay_sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z));
      std::int32_t w = host::ToInt32(jed::GetVertex(move, ((n - 1 - i - k) % n + n) % n), "GetVertex");
      jed::SetVertex(move_sector, ByRef(w), ByRef(x), ByRef(y), ByRef(z));
    }
  };
  pair(1);
  // The twisted cap stays planar, since its corners still sit on the stay cap's corners; only the
  // sector stops being convex.
  EXPECT_FALSE(host::EqualsFalse(jed::IsPlanar(move), "IsPlanar"));
  EXPECT_TRUE(host::EqualsFalse(jed::IsConvex(move_sector), "IsConvex"));
  editor.level().sectors[1] = original;
  pair(0);
  EXPECT_FALSE(host::EqualsFalse(jed::IsConvex(move_sector), "IsConvex"));
  // The same adjoin step as the search: stay made current, then key 65 sent.
  jed::SetCurSF(app, ByRef(stay_sc), ByRef(stay_sf));
  jed::SendKey(app, 0, 65);
  EXPECT_EQ(host::ToInt32(jed::GetAdjoinSC(stay), "GetAdjoinSC"), 1);
  EXPECT_EQ(host::ToInt32(jed::GetAdjoinSC(move), "GetAdjoinSC"), 0);
}

}  // namespace
}  // namespace quorvil::standin
