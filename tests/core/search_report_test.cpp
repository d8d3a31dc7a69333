// The search report of an ADJOIN press: handed out once, before the press's message or error; how the
// press ended; each pairing tried, in the order tried, with what refused it and how far it took the
// corners, judged against the level itself; the corners after a join; and an error's text and where
// it left the surface to move.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "adjoin/pairing_order.h"
#include "adjoin/saved_vertices.h"
#include "adjoin/search_recorder.h"
#include "report/search_report_text.h"
#include "standin/model/geometry.h"
#include "support/core_fixture.h"
#include "support/levels.h"
#include "support/report_lines.h"
#include "support/shipped_levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAreArray;

double Distance(const standin::Vec3& a, const standin::Vec3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Corner `position` of surface `s` in `level`.
const standin::Vec3& Corner(const standin::LevelModel& level, standin::SurfaceId s, std::int32_t position) {
  const int vertex = level.surface(s).vertices[static_cast<std::size_t>(position)];
  return level.sectors[static_cast<std::size_t>(s.sc)].vertices[static_cast<std::size_t>(vertex)];
}

// What a trial over `before` comes to, judged by the stand-in's own geometry, step by step as a trial
// goes: move, the convex sector (which ends the trial), the surfaces (each failing one puts the surface
// back), then the editor's adjoin command, which joins the stay surface to a surface that coincides with it.
struct Verdict {
  Refusal first = Refusal::kNone;
  std::int32_t surface = -1;
  Refusal then = Refusal::kNone;
  bool put_back = false;  // a failing surface put the surface to move back before the editor's adjoin command
};

Verdict JudgeByLevel(const standin::LevelModel& before, Pairing pairing, bool convex_sector,
                     bool convex_surfaces, bool planar_surfaces, bool key_works) {
  const standin::SurfaceId stay = before.current;
  const standin::SurfaceId move = before.multiselection.at(1).at(0);
  const auto n = static_cast<std::int32_t>(before.surface(stay).vertices.size());
  standin::LevelModel moved = before;
  auto& sector = moved.sectors[static_cast<std::size_t>(move.sc)];
  for (std::int32_t i = 0; i < n; ++i) {
    const int vertex =
        before.surface(move).vertices[static_cast<std::size_t>(PairedMovePosition(n, pairing, i))];
    sector.vertices[static_cast<std::size_t>(vertex)] = Corner(before, stay, i);
  }
  if (convex_sector && !standin::SectorIsConvex(sector)) return {Refusal::kSectorNotConvex};
  Verdict judged;
  const struct {
    bool ticked;
    bool (*holds)(const standin::SectorModel&, int);
    Refusal refusal;
  } checks[] = {{convex_surfaces, standin::SurfaceIsConvex, Refusal::kSurfaceNotConvex},
                {planar_surfaces, standin::SurfaceIsPlanar, Refusal::kSurfaceNotPlanar}};
  for (const auto& check : checks) {
    if (!check.ticked) continue;
    for (int s = 0; s < static_cast<int>(sector.surfaces.size()); ++s) {
      if (check.holds(sector, s)) continue;
      if (judged.first == Refusal::kNone) judged = {check.refusal, s};
      sector = before.sectors[static_cast<std::size_t>(move.sc)];
      judged.put_back = true;
    }
  }
  const bool joins = key_works && standin::FindCoincident(moved, stay).has_value();
  (judged.first == Refusal::kNone ? judged.first : judged.then) =
      joins ? Refusal::kJoined : Refusal::kNoAdjoin;
  return judged;
}

// The pairing that moves the corners least, as the level's geometry gives it: the smallest sum of the
// squared distances from each move corner's position to its stay corner, the first in the usual order
// among equal sums; and its farthest corner, the first among equals.
struct Nearest {
  Pairing pairing;
  double farthest = 0.0;
  std::int32_t move_corner = 0;
  std::int32_t stay_corner = 0;
  bool meets = true;  // every move corner at its stay corner's position, to the last bit
};

Nearest NearestByLevel(const standin::LevelModel& before) {
  const standin::SurfaceId stay = before.current;
  const standin::SurfaceId move = before.multiselection.at(1).at(0);
  const auto n = static_cast<std::int32_t>(before.surface(stay).vertices.size());
  Nearest nearest;
  double least = std::numeric_limits<double>::infinity();
  for (std::int64_t t = 0; t < 2 * static_cast<std::int64_t>(n); ++t) {
    const Pairing pairing = DefaultPairing(n, t);
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
      const double d =
          Distance(Corner(before, stay, i), Corner(before, move, PairedMovePosition(n, pairing, i)));
      sum += d * d;
    }
    if (sum < least - 1e-12) {
      least = sum;
      nearest.pairing = pairing;
    }
  }
  nearest.farthest = -1.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t j = PairedMovePosition(n, nearest.pairing, i);
    const double d = Distance(Corner(before, stay, i), Corner(before, move, j));
    if (d > nearest.farthest) nearest = {nearest.pairing, d, j, i, nearest.meets};
    if (!SameBits(Corner(before, stay, i), Corner(before, move, j))) nearest.meets = false;
  }
  return nearest;
}

// "forward, rotation k" or "reversed, rotation k"
std::string PairingName(Pairing pairing) {
  return std::string(pairing.reversed ? "reversed" : "forward") + ", rotation " + std::to_string(pairing.k);
}

// The vertex number in its sector of corner `position` of surface `s`.
int VertexOf(const standin::LevelModel& level, standin::SurfaceId s, std::int32_t position) {
  return level.surface(s).vertices[static_cast<std::size_t>(position)];
}

std::string EndedLine(const std::string& text) { return Block(text, "Ended: "); }

// An editor error's text as long as a driver's can be: words, a path of no space, words in Cyrillic.
const std::string kLongErrorText =
    "SetVertex: the operation could not be completed because the level is locked by another process "
    "that holds it open for writing; close it there and try again. C:\\Games\\Jedi\\Levels\\"
    "SecretBase\\Backups\\2024-05-01\\sector-data-with-a-very-long-name-that-has-no-space-in-it.jed "
    "\u0443\u0440\u043e\u0432\u0435\u043d\u044c \u0437\u0430\u043d\u044f\u0442 "
    "\u0434\u0440\u0443\u0433\u0438\u043c \u043f\u0440\u043e\u0446\u0435\u0441\u0441\u043e\u043c "
    "\u0438 \u043d\u0435 \u043c\u043e\u0436\u0435\u0442 \u0431\u044b\u0442\u044c "
    "\u0438\u0437\u043c\u0435\u043d\u0451\u043d \u0441\u0435\u0439\u0447\u0430\u0441, "
    "\u043f\u043e\u043f\u0440\u043e\u0431\u0443\u0439\u0442\u0435 \u0435\u0449\u0451 "
    "\u0440\u0430\u0437 \u043f\u043e\u0437\u0436\u0435.";

// `report` with every number the report prints as wide as a level of four-digit numbers makes it, and
// a long editor error text.
SearchReport WithFourDigitNumbers(SearchReport report) {
  report.stay = {9999, 9998};
  report.move = {9997, 9996};
  if (report.stay_corners >= 0) report.stay_corners = 9999;
  if (report.move_corners >= 0) report.move_corners = 9999;
  if (report.pairings > 0) report.pairings = 19998;
  for (TrialRecord& trial : report.trials) {
    trial.pairing.k = 9998;
    trial.farthest = 1.5e-100;  // "1.50e-100": as wide as three figures get
    if (trial.surface >= 0) trial.surface = 9995;
    trial.corners_moved = 9999;
  }
  if (report.nearest) {
    report.nearest->pairing.k = 9998;
    report.nearest->farthest = 1.5e-100;
    report.nearest->move_corner = report.nearest->stay_corner = 9999;
    report.nearest->move_vertex = report.nearest->stay_vertex = 9999;
  }
  for (CornerMove& corner : report.joined_corners) {
    corner = {9999, 1.5e-100, 9999, 9999};
  }
  report.message = kLongErrorText;
  return report;
}

// The level with one change to its selection or shape.
standin::LevelModel Prisms() { return FacingPrisms(4, 1); }
standin::LevelModel OneSector() {
  standin::LevelModel level = Prisms();
  level.multiselection[1] = {{0, 2}};
  return level;
}
standin::LevelModel ThreeCornersToMove() {
  standin::LevelModel level = Prisms();
  level.sectors[1].surfaces[0].vertices.pop_back();
  return level;
}
// Two sectors of one edge each, side by side: the forward pass's first pairing already lies on the
// stay edge in the order that coincides with it.
standin::LevelModel TwoEdges() {
  standin::LevelModel level;
  level.name = "two edges";
  for (const double x : {1.0, 1.5}) {
    standin::SectorModel sector;
    sector.vertices = {{x, 0, 0}, {x, 1, 0}};
    sector.surfaces.push_back({.vertices = {0, 1}});
    level.sectors.push_back(sector);
  }
  level.current = {0, 0};
  level.multiselection[1] = {{1, 0}};
  return level;
}
// A cube beside one whose vertex 6 is raised: sector 0's x = 1 side against sector 1's x = 1.5 side.
standin::LevelModel RaisedCorner() {
  standin::LevelModel level = standin::shipped::Load("non-planar-surface.json");
  level.current = {0, 5};
  level.multiselection[1] = {{1, 4}};
  return level;
}
standin::LevelModel ThirdRotation() { return standin::shipped::Load("third-rotation.json"); }
standin::LevelModel Demo() { return standin::shipped::Load("demo.json"); }
// The surface to move already lies on the surface to stay, corner on corner and facing it, and the far
// cap of its sector (surface 1) is bent, one corner pushed out along x: the planar check refuses every
// pairing there and puts the surface to move back, and the editor then joins it where it was.
standin::LevelModel AlreadyOnTheStaySurface() {
  standin::LevelModel level = Prisms();
  level.sectors[1] = Prism(4, 1.0, 2.0, 1);
  level.sectors[1].vertices[4].x = 2.25;
  return level;
}

// The same, but one corner of the surface to move (sector 1's vertex 0) a quarter higher in z than the
// stay corner it lies on: in x and y every corner still meets its partner, yet the surfaces do not meet.
standin::LevelModel OnTheStaySurfaceButOneCornerInZ() {
  standin::LevelModel level = AlreadyOnTheStaySurface();
  level.sectors[1].vertices[0].z += 0.25;
  return level;
}

using Arrange = std::function<void(standin::Editor&, RecordingSearchHost&)>;

Arrange Override(const char* receiver, const char* name, host::Variant answer) {
  return
      [=](standin::Editor& editor, RecordingSearchHost&) { editor.OverrideAnswer(receiver, name, answer); };
}
void NoAdjoinKey(standin::Editor& editor, RecordingSearchHost&) {
  editor.OverrideAnswer("app", "SendKey", host::Variant::Empty());
}
void FirstKeyDoesNothing(standin::Editor& editor, RecordingSearchHost&) {
  editor.OverrideAnswer("app", "SendKey", host::Variant::Empty(), 1);
}
// From the first trial on, after the checks before the search, every `receiver` answers `name` false.
Arrange FailsInTrials(const char* receiver, const char* name) {
  return [=](standin::Editor& editor, RecordingSearchHost& search) {
    NoAdjoinKey(editor, search);
    search.stop_at = [&editor, receiver, name](int poll) {
      if (poll == 1) editor.OverrideAnswer(receiver, name, host::Variant::Bool(false));
      return StopRequest::kNone;
    };
  };
}
Arrange StopAt(int poll, StopRequest request) {
  return [=](standin::Editor& editor, RecordingSearchHost& search) {
    NoAdjoinKey(editor, search);
    search.stop_at = [=](int p) { return p >= poll ? request : StopRequest::kNone; };
  };
}

// The three check boxes, as ticked for a press.
struct Ticks {
  bool convex_sector = false;
  bool convex_surfaces = false;
  bool planar_surfaces = false;
};
constexpr Ticks kAll{true, true, true};
constexpr Ticks kNone{};
constexpr Ticks kSector{true, false, false};
constexpr Ticks kConvexSurfaces{false, true, false};
constexpr Ticks kPlanarSurfaces{false, false, true};
constexpr Ticks kSurfaces{false, true, true};

// What each trial is compared with.
enum class Judged {
  kByLevel,        // the stand-in's own answers: each trial as the level's geometry judges it
  kByLevelNoJoin,  // the same, but the editor's adjoin command does nothing
  kByAnswers,      // answers made up for the case: its reason lines alone
};

struct PressCase {
  const char* label;
  standin::LevelModel (*level)();
  bool fast;
  Ticks ticks;
  Arrange arrange;  // answers, stops; none: the level as it is
  SearchEnding ending;
  std::int64_t tried;
  std::string ended;                 // the "Ended: " line, and the line that goes on it
  std::vector<std::string> reasons;  // the reason lines
  Judged judged;
  // What the nearest lines say became of the nearest pairing; empty: its own pairing line's words
  // up to what the editor's adjoin command then gave.
  std::string nearest;
  // The line that says one surface refused every pairing, as run on; empty: the report has no such line.
  std::string refused_all;
  // A refusal before any pairing that comes after the corner counts were read (the counts differ).
  bool counts_read = false;

  PressCase&& CountsRead() && {
    counts_read = true;
    return std::move(*this);
  }
  PressCase&& Nearest(std::string what) && {
    nearest = std::move(what);
    return std::move(*this);
  }
  PressCase&& RefusedAll(std::string line) && {
    refused_all = std::move(line);
    return std::move(*this);
  }
};

PressCase Case(const char* label, standin::LevelModel (*level)(), bool fast, Ticks ticks, Arrange arrange,
               SearchEnding ending, std::int64_t tried, std::string ended,
               std::vector<std::string> reasons = {}, Judged judged = Judged::kByLevel) {
  return {label,  level, fast, ticks, std::move(arrange), ending, tried, std::move(ended), std::move(reasons),
          judged, {},    {}};
}

const std::string kSectorNotConvex = "the move sector is not convex";
const std::string kNoAdjoin = "the checks passed, but the editor made no adjoin";
const std::string kCannotLine = "Ended: CANNOT MAKE A VALID ADJOIN, after 8 of 8 pairings";
const std::string kPutBack =
    ",\n  with the surface to move at its saved positions (a surface check had put it back)";
// Surface `surface` of the move sector, sector 1 in every level here.
std::string MoveSurface(int surface) {
  return "sector 1, surface " + std::to_string(surface) + " (move sector)";
}
// The line on one surface that refused all `count` pairings, as it runs on.
std::string RefusedAllLine(int surface, int count, const char* was_not) {
  return "Sector 1, surface " + std::to_string(surface) + " (move sector) refused all " +
         std::to_string(count) + " pairings tried: look at it first; it may not have\n  been " + was_not +
         " before the press.";
}

std::vector<PressCase> PressCases() {
  constexpr bool kFast = true;
  constexpr bool kUsual = false;
  using enum SearchEnding;
  std::vector<PressCase> cases = {
      Case("same_sector", OneSector, kUsual, kAll, nullptr, kSameSector, 0,
           "Ended: CANNOT ADJOIN SURFACES IN THE SAME SECTOR: nothing was asked of the editor"),
      Case("different_counts", ThreeCornersToMove, kUsual, kAll, nullptr, kPreCheck, 0,
           "Ended: BOTH SURFACES MUST HAVE SAME NUMBER OF VERTICIES, before any pairing")
          .CountsRead(),
      // DONE at the first pairing and at a later one, in each order.
      // Two edges: forward 0 and reversed 1 pair the corners alike, with equal sums: the first in the usual
      // order is the nearest.
      Case("done_at_once_usual", TwoEdges, kUsual, kNone, nullptr, kDone, 1,
           "Ended: DONE, pairing 1 of 4, forward, rotation 0", {"1 joined"})
          .Nearest("joined"),
      Case("done_at_once_equal_sums_fast", TwoEdges, kFast, kNone, nullptr, kDone, 1,
           "Ended: DONE, pairing 1 of 4, forward, rotation 0", {"1 joined"})
          .Nearest("joined"),
      // A surface check refuses, the surface to move goes back, and the editor joins it where it was.
      Case("joined_where_it_was_usual", AlreadyOnTheStaySurface, kUsual, kPlanarSurfaces, nullptr, kDone, 1,
           "Ended: DONE, pairing 1 of 8, forward, rotation 0" + kPutBack, {"1 joined"})
          .Nearest("not tried: the editor joined the surfaces where they were, at pairing 1"),
      Case("joined_where_it_was_fast", AlreadyOnTheStaySurface, kFast, kPlanarSurfaces, nullptr, kDone, 1,
           "Ended: DONE, pairing 1 of 8, reversed, rotation 1" + kPutBack, {"1 joined"})
          .Nearest(MoveSurface(1) + " is not planar; then joined"),
      // The same level, the editor's adjoin command doing nothing: surface 1 refuses every pairing, bent
      // before the press; stopped after two, each of them.
      Case("already_meet_no_join_usual", AlreadyOnTheStaySurface, kUsual, kPlanarSurfaces, NoAdjoinKey,
           kNoPairing, 8, kCannotLine, {"8 " + MoveSurface(1) + " is not planar"}, Judged::kByLevelNoJoin)
          .Nearest(MoveSurface(1) + " is not planar")
          .RefusedAll(RefusedAllLine(1, 8, "flat")),
      Case("already_meet_esc_usual", AlreadyOnTheStaySurface, kUsual, kPlanarSurfaces,
           StopAt(3, StopRequest::kCancel), kCancelled, 2, "Ended: ADJOIN CANCELLED, after 2 of 8 pairings",
           {"2 " + MoveSurface(1) + " is not planar"}, Judged::kByLevelNoJoin)
          .Nearest("not tried: the search was stopped after pairing 2")
          .RefusedAll(RefusedAllLine(1, 2, "flat")),
      // A corner off its partner in z alone: the nearest pairing moves it, the surfaces do not meet.
      Case("meet_but_one_corner_in_z_usual", OnTheStaySurfaceButOneCornerInZ, kUsual, kPlanarSurfaces,
           NoAdjoinKey, kNoPairing, 8, kCannotLine, {"8 " + MoveSurface(1) + " is not planar"},
           Judged::kByLevelNoJoin)
          .Nearest(MoveSurface(1) + " is not planar")
          .RefusedAll(RefusedAllLine(1, 8, "flat")),
      Case("meet_but_one_corner_in_z_fast", OnTheStaySurfaceButOneCornerInZ, kFast, kPlanarSurfaces,
           NoAdjoinKey, kNoPairing, 8, kCannotLine, {"8 " + MoveSurface(1) + " is not planar"},
           Judged::kByLevelNoJoin)
          .Nearest(MoveSurface(1) + " is not planar")
          .RefusedAll(RefusedAllLine(1, 8, "flat")),
      Case("done_at_once_fast", Prisms, kFast, kAll, nullptr, kDone, 1,
           "Ended: DONE, pairing 1 of 8, reversed, rotation 1", {"1 joined"}),
      Case("done_later_usual", Prisms, kUsual, kAll, nullptr, kDone, 6,
           "Ended: DONE, pairing 6 of 8, reversed, rotation 1", {"5 " + kSectorNotConvex, "1 joined"})
          .Nearest("joined"),
      Case("done_later_shipped_level", ThirdRotation, kUsual, kAll, nullptr, kDone, 7,
           "Ended: DONE, pairing 7 of 8, reversed, rotation 2", {"6 " + kSectorNotConvex, "1 joined"}),
      // The guide's second picture: the demo's nearest pairing, not the first in the usual order, joins.
      Case("done_demo_usual", Demo, kUsual, kAll, nullptr, kDone, 5,
           "Ended: DONE, pairing 5 of 8, reversed, rotation 0", {"4 " + kSectorNotConvex, "1 joined"})
          .Nearest("joined"),
      // With the checks unticked the first reversed pairing joins, twisted.
      Case("done_twisted_usual", Prisms, kUsual, kNone, nullptr, kDone, 5,
           "Ended: DONE, pairing 5 of 8, reversed, rotation 0", {"4 " + kNoAdjoin, "1 joined"})
          .Nearest("not tried: pairing 5 joined first"),
      // The nearest pairing's adjoin command does nothing; the next that joins is twisted.
      Case("done_later_fast", Prisms, kFast, kNone, FirstKeyDoesNothing, kDone, 6,
           "Ended: DONE, pairing 6 of 8, reversed, rotation 0", {"5 " + kNoAdjoin, "1 joined"},
           Judged::kByAnswers),
      // Every pairing refused for one reason.
      Case("all_sector_not_convex", Prisms, kUsual, kSector, FailsInTrials("sector[1]", "IsConvex"),
           kNoPairing, 8, kCannotLine, {"8 " + kSectorNotConvex}, Judged::kByAnswers),
      Case("all_surface_not_convex", Prisms, kFast, kConvexSurfaces, FailsInTrials("surface", "IsConvex"),
           kNoPairing, 8, kCannotLine, {"8 " + MoveSurface(0) + " is not convex"}, Judged::kByAnswers)
          .RefusedAll(RefusedAllLine(0, 8, "convex")),
      Case("all_surface_not_planar", Prisms, kUsual, kPlanarSurfaces, FailsInTrials("surface", "IsPlanar"),
           kNoPairing, 8, kCannotLine, {"8 " + MoveSurface(0) + " is not planar"}, Judged::kByAnswers)
          .RefusedAll(RefusedAllLine(0, 8, "flat")),
      Case("all_no_adjoin", Prisms, kFast, kNone, NoAdjoinKey, kNoPairing, 8, kCannotLine, {"8 " + kNoAdjoin},
           Judged::kByLevelNoJoin),
      // Reasons mixed, as the prisms' geometry gives them.
      Case("mixed_usual", Prisms, kUsual, kAll, NoAdjoinKey, kNoPairing, 8, kCannotLine,
           {"7 " + kSectorNotConvex, "1 " + kNoAdjoin}, Judged::kByLevelNoJoin)
          .Nearest(kNoAdjoin),
      Case("mixed_fast", Prisms, kFast, kAll, NoAdjoinKey, kNoPairing, 8, kCannotLine,
           {"7 " + kSectorNotConvex, "1 " + kNoAdjoin}, Judged::kByLevelNoJoin),
      Case("planar_surfaces_usual", Prisms, kUsual, kPlanarSurfaces, NoAdjoinKey, kNoPairing, 8, kCannotLine,
           {"6 " + MoveSurface(2) + " is not planar", "1 " + MoveSurface(3) + " is not planar",
            "1 " + kNoAdjoin},
           Judged::kByLevelNoJoin),
      Case("convex_surfaces_fast", Prisms, kFast, kConvexSurfaces, NoAdjoinKey, kNoPairing, 8, kCannotLine,
           {"5 " + kNoAdjoin, "2 " + MoveSurface(2) + " is not convex",
            "1 " + MoveSurface(3) + " is not convex"},
           Judged::kByLevelNoJoin),
      // The shipped level with a raised corner, its sector's check unticked: the surfaces refuse every
      // pairing, and a refused pairing is put back before its adjoin command, so nothing joins.
      Case("raised_corner_usual", RaisedCorner, kUsual, kSurfaces, nullptr, kNoPairing, 8, kCannotLine,
           {"4 " + MoveSurface(0) + " is not planar", "1 " + MoveSurface(0) + " is not convex",
            "1 " + MoveSurface(1) + " is not convex", "1 " + MoveSurface(2) + " is not convex",
            "1 " + MoveSurface(1) + " is not planar"})
          .Nearest(MoveSurface(1) + " is not planar"),
      // Esc and close, between two trials.
      Case("esc_usual", Prisms, kUsual, kAll, StopAt(3, StopRequest::kCancel), kCancelled, 2,
           "Ended: ADJOIN CANCELLED, after 2 of 8 pairings", {"2 " + kSectorNotConvex},
           Judged::kByLevelNoJoin)
          .Nearest("not tried: the search was stopped after pairing 2"),
      Case("esc_fast", Prisms, kFast, kAll, StopAt(3, StopRequest::kCancel), kCancelled, 2,
           "Ended: ADJOIN CANCELLED, after 2 of 8 pairings", {"1 " + kSectorNotConvex, "1 " + kNoAdjoin},
           Judged::kByLevelNoJoin)
          .Nearest(kNoAdjoin),
      // Stopped before its first trial, though the fast search had read both surfaces: no nearest line.
      Case("esc_before_any_fast", Prisms, kFast, kAll, StopAt(1, StopRequest::kCancel), kCancelled, 0,
           "Ended: ADJOIN CANCELLED, after 0 of 8 pairings"),
      Case("close_usual", Prisms, kUsual, kAll, StopAt(2, StopRequest::kClose), kClosed, 1,
           "Ended: the window was closed, after 1 of 8 pairings", {"1 " + kSectorNotConvex},
           Judged::kByLevelNoJoin)
          .Nearest("not tried: the search was stopped after pairing 1"),
      Case("close_fast", Prisms, kFast, kAll, StopAt(2, StopRequest::kClose), kClosed, 1,
           "Ended: the window was closed, after 1 of 8 pairings", {"1 " + kNoAdjoin}, Judged::kByLevelNoJoin),
  };
  // Each check before the search, in both orders: the message as shown.
  const host::Variant no = host::Variant::Bool(false);
  const host::Variant adjoined = host::Variant::I4(2);
  const struct {
    const char* receiver;
    const char* name;
    host::Variant answer;
    const char* message;
  } pre_checks[] = {
      {"sector[0]", "IsConvex", no, "STAY SECTOR IS NOT CONVEX"},
      {"sector[1]", "IsConvex", no, "MOVE SECTOR IS NOT CONVEX"},
      {"surface[0,1]", "IsConvex", no, "STAY SURFACE IS NOT CONVEX"},
      {"surface[1,0]", "IsConvex", no, "MOVE SURFACE IS NOT CONVEX"},
      {"surface[0,1]", "IsPlanar", no, "STAY SURFACE IS NOT PLANAR"},
      {"surface[1,0]", "IsPlanar", no, "MOVE SURFACE IS NOT PLANAR"},
      {"surface[0,1]", "GetAdjoinSC", adjoined, "STAY SURFACE IS ALREADY ADJOINED"},
      {"surface[1,0]", "GetAdjoinSC", adjoined, "MOVE SURFACE IS ALREADY ADJOINED"},
  };
  for (const auto& check : pre_checks) {
    for (const bool fast : {kUsual, kFast}) {
      cases.push_back(Case(check.message, Prisms, fast, kAll,
                           Override(check.receiver, check.name, check.answer), kPreCheck, 0,
                           std::string("Ended: ") + check.message + ", before any pairing"));
    }
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<PressCase>& info) {
  std::string name = info.param.label;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  if (info.param.ending == SearchEnding::kPreCheck && name != "different_counts") {
    name += info.param.fast ? "_fast" : "_usual";
  }
  return name;
}

class SearchReportTest : public CoreTest, public ::testing::WithParamInterface<PressCase> {
 protected:
  SearchReportTest() : CoreTest(GetParam().level()), before_(editor_->level()) {}

  const standin::LevelModel before_;
};

TEST_P(SearchReportTest, SaysHowThePressEndedAndWhatEachPairingCameTo) {
  const PressCase& c = GetParam();
  Start();
  search_.fast_search = c.fast;
  Boxes(c.ticks.convex_sector, c.ticks.convex_surfaces, c.ticks.planar_surfaces);
  if (c.arrange) c.arrange(editor(), search_);
  Press();

  // One report, handed out before the press's message, if it shows one.
  ASSERT_EQ(search_.reports.size(), 1u);
  const SearchReport& report = search_.reports[0];
  const std::size_t boxes_after =
      c.ending == SearchEnding::kDone || c.ending == SearchEnding::kClosed ? 0 : 1;
  EXPECT_EQ(search_.events_before_report[0], platform_.events.size() - boxes_after);
  const std::string text = SearchReportText(report);
  SCOPED_TRACE(text);

  // The press: the surfaces as the selection named them, the corners, the search and the checks.
  const standin::SurfaceId stay = before_.current;
  const standin::SurfaceId move = before_.multiselection.at(1).at(0);
  EXPECT_EQ(report.stay.sector, stay.sc);
  EXPECT_EQ(report.stay.surface, stay.sf);
  EXPECT_EQ(report.move.sector, move.sc);
  EXPECT_EQ(report.move.surface, move.sf);
  const bool counted =
      c.ending != SearchEnding::kSameSector && (c.ending != SearchEnding::kPreCheck || c.counts_read);
  const auto n = static_cast<std::int32_t>(before_.surface(stay).vertices.size());
  EXPECT_EQ(report.stay_corners, counted ? n : -1);
  EXPECT_EQ(report.move_corners,
            counted ? static_cast<std::int32_t>(before_.surface(move).vertices.size()) : -1);
  EXPECT_EQ(report.order, c.ending == SearchEnding::kSameSector ? SearchOrder::kNotChosen
                          : c.fast                              ? SearchOrder::kNearestFirst
                                                                : SearchOrder::kUsual);
  EXPECT_EQ(report.convex_sector, c.ticks.convex_sector);
  EXPECT_EQ(report.convex_surfaces, c.ticks.convex_surfaces);
  EXPECT_EQ(report.planar_surfaces, c.ticks.planar_surfaces);

  // How it ended: as the message said it, where there was one.
  EXPECT_EQ(report.ending, c.ending);
  EXPECT_EQ(EndedLine(text), c.ended);
  if (c.ending == SearchEnding::kPreCheck) {
    ASSERT_EQ(platform_.Boxes().size(), 1u);
    ASSERT_TRUE(report.pre_check.has_value());
    EXPECT_EQ("message: " + std::string(PressMessageText(*report.pre_check)), platform_.Boxes()[0]);
  }
  EXPECT_THAT(Section(text, "Reasons"), ElementsAreArray(c.reasons));

  // Every pairing tried, in the order of the search, how far it took the corners, and what refused it.
  ASSERT_EQ(static_cast<std::int64_t>(report.trials.size()), c.tried);
  std::vector<Pairing> order;
  if (c.fast && c.tried > 0) {
    std::vector<TSavedVertex> stay_at;
    std::vector<TSavedVertex> move_at;
    for (std::int32_t i = 0; i < n; ++i) {
      const standin::Vec3& a = Corner(before_, stay, i);
      const standin::Vec3& b = Corner(before_, move, i);
      stay_at.push_back({a.x, a.y, a.z});
      move_at.push_back({b.x, b.y, b.z});
    }
    order = NearestPairingsFirst(stay_at, move_at);
  }
  for (std::size_t t = 0; t < report.trials.size(); ++t) {
    const TrialRecord& trial = report.trials[t];
    SCOPED_TRACE("pairing " + std::to_string(t + 1));
    const Pairing pairing = c.fast ? order[t] : DefaultPairing(n, static_cast<std::int64_t>(t));
    EXPECT_EQ(trial.pairing, pairing);
    double farthest = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
      farthest = std::max(farthest, Distance(Corner(before_, stay, i),
                                             Corner(before_, move, PairedMovePosition(n, pairing, i))));
    }
    EXPECT_DOUBLE_EQ(trial.farthest, farthest);
    EXPECT_EQ(trial.corners_moved, n);
    if (c.judged != Judged::kByAnswers) {
      const Verdict judged = JudgeByLevel(before_, pairing, c.ticks.convex_sector, c.ticks.convex_surfaces,
                                          c.ticks.planar_surfaces, c.judged == Judged::kByLevel);
      EXPECT_EQ(trial.first, judged.first);
      EXPECT_EQ(trial.then, judged.then);
      EXPECT_EQ(trial.put_back, judged.put_back);
      if (judged.first == Refusal::kSurfaceNotConvex || judged.first == Refusal::kSurfaceNotPlanar) {
        EXPECT_EQ(trial.surface, judged.surface);
      }
    }
  }
  EXPECT_EQ(report.pairings,
            c.ending == SearchEnding::kSameSector || c.ending == SearchEnding::kPreCheck ? 0 : 2 * n);

  // The nearest pairing, as the level's geometry gives it, and what became of it; no lines for a press
  // that tried none.
  const std::string nearest_lines = Block(text, "Nearest pairing: ");
  if (report.trials.empty()) {
    EXPECT_FALSE(report.nearest.has_value());
    EXPECT_EQ(nearest_lines, "");
  } else {
    ASSERT_TRUE(report.nearest.has_value());
    const Nearest expected = NearestByLevel(before_);
    EXPECT_EQ(report.nearest->pairing, expected.pairing);
    if (c.fast) {
      EXPECT_EQ(report.trials[0].pairing, expected.pairing);  // the fast search's first
    }
    EXPECT_DOUBLE_EQ(report.nearest->farthest, expected.farthest);
    EXPECT_EQ(report.nearest->move_corner, expected.move_corner);
    EXPECT_EQ(report.nearest->stay_corner, expected.stay_corner);
    EXPECT_EQ(report.nearest->move_vertex, VertexOf(before_, move, expected.move_corner));
    EXPECT_EQ(report.nearest->stay_vertex, VertexOf(before_, stay, expected.stay_corner));
    EXPECT_EQ(report.nearest->meets, expected.meets);
    // Unless the case says it: what refused it, in the words of its own pairing line, but for what the
    // adjoin command gave after a surface check had put the surface back.
    std::string what = c.nearest;
    const std::vector<std::string> listed = Section(text, "Pairings tried");
    for (std::size_t t = 0; t < report.trials.size() && what.empty(); ++t) {
      if (report.trials[t].pairing != expected.pairing) continue;
      what = listed.at(t).substr(listed.at(t).find("): ") + 3);
      if (what.ends_with("; then joined")) continue;
      what = what.substr(0, what.find("; then "));
    }
    ASSERT_FALSE(what.empty()) << "the nearest pairing was not tried: the case says why";
    const std::string head = "Nearest pairing: " + PairingName(expected.pairing) + ": ";
    EXPECT_EQ(nearest_lines, expected.meets
                                 ? head + "the two surfaces already meet, corner to corner\n  " + what
                                 : head + what + "\n  farthest corner " + ThreeFigures(expected.farthest) +
                                       ": move corner " + std::to_string(expected.move_corner) + " (sector " +
                                       std::to_string(move.sc) + ", vertex " +
                                       std::to_string(VertexOf(before_, move, expected.move_corner)) +
                                       ") to stay corner " + std::to_string(expected.stay_corner) +
                                       " (sector " + std::to_string(stay.sc) + ", vertex " +
                                       std::to_string(VertexOf(before_, stay, expected.stay_corner)) + ")");
  }
  // One surface that refused every pairing, or no such line.
  EXPECT_EQ(Block(text, "Sector 1, surface "), c.refused_all);

  // No line longer than 100 characters, nor with the widest numbers a level of four-digit numbers
  // gives, nor with an editor error's long text.
  EXPECT_THAT(LongLines(text), ::testing::IsEmpty());
  SearchReport widest = WithFourDigitNumbers(report);
  EXPECT_THAT(LongLines(SearchReportText(widest)), ::testing::IsEmpty());
  widest.ending = SearchEnding::kEditorError;
  EXPECT_THAT(LongLines(SearchReportText(widest)), ::testing::IsEmpty());

  // After a join: where each corner of the surface to move went, as the level now has it.
  const std::vector<std::string> after_join =
      Section(text, "After the join, where each corner of the surface to move is now:");
  if (c.ending != SearchEnding::kDone) {
    EXPECT_TRUE(report.joined_corners.empty());
    EXPECT_TRUE(after_join.empty());
    return;
  }
  if (report.trials.back().put_back) {
    // Joined at its saved positions: no corner moved, and the level says so.
    EXPECT_TRUE(report.joined_corners.empty());
    EXPECT_TRUE(SameGeometry(level(), before_));
    EXPECT_EQ(level().surface(stay).adjoin_sc, move.sc);
    EXPECT_THAT(
        after_join,
        ElementsAreArray({"No corner of the surface to move was moved: the editor joined it where it was."}));
    return;
  }
  ASSERT_EQ(static_cast<std::int32_t>(report.joined_corners.size()), n);
  ASSERT_EQ(after_join.size(), static_cast<std::size_t>(n));
  const Pairing joined = report.trials.back().pairing;
  for (std::int32_t j = 0; j < n; ++j) {
    const CornerMove& corner = report.joined_corners[static_cast<std::size_t>(j)];
    EXPECT_EQ(PairedMovePosition(n, joined, corner.stay_corner), j);
    EXPECT_TRUE(SameBits(Corner(level(), move, j), Corner(before_, stay, corner.stay_corner))) << j;
    EXPECT_DOUBLE_EQ(corner.distance,
                     Distance(Corner(before_, move, j), Corner(before_, stay, corner.stay_corner)));
    // The editor's vertex numbers, as the level has them.
    EXPECT_EQ(corner.move_vertex, VertexOf(before_, move, j));
    EXPECT_EQ(corner.stay_vertex, VertexOf(before_, stay, corner.stay_corner));
    EXPECT_EQ(after_join[static_cast<std::size_t>(j)],
              "move corner " + std::to_string(j) + " (sector " + std::to_string(move.sc) + ", vertex " +
                  std::to_string(corner.move_vertex) + ") to stay corner " +
                  std::to_string(corner.stay_corner) + " (sector " + std::to_string(stay.sc) + ", vertex " +
                  std::to_string(corner.stay_vertex) + "): " + ThreeFigures(corner.distance));
  }
}

INSTANTIATE_TEST_SUITE_P(Presses, SearchReportTest, ::testing::ValuesIn(PressCases()), CaseName);

class SearchReportPressTest : public CoreTest {
 protected:
  SearchReportPressTest() : CoreTest(FacingPrisms(4, 1)) {}
};

TEST_F(SearchReportPressTest, TheDoneToggleHandsOutNothingAndEachOtherPressItsOwnReport) {
  Start();
  Press();
  ASSERT_EQ(form_.AdjoinButton.caption(), "DONE");
  ASSERT_EQ(search_.reports.size(), 1u);
  Press();  // DONE back into ADJOIN: nothing done, nothing reported
  EXPECT_EQ(form_.AdjoinButton.caption(), "ADJOIN");
  EXPECT_EQ(search_.reports.size(), 1u);
  // The next press starts its report anew: no pairing, no join carried over from the last.
  Press();
  ASSERT_EQ(search_.reports.size(), 2u);
  EXPECT_EQ(search_.reports[1].ending, SearchEnding::kPreCheck);
  EXPECT_EQ(search_.reports[1].pre_check, PressMessage::kStaySurfaceAdjoined);
  EXPECT_TRUE(search_.reports[1].trials.empty());
  EXPECT_TRUE(search_.reports[1].joined_corners.empty());
  EXPECT_EQ(search_.reports[1].pairings, 0);
}

TEST(SearchRecorderTest, ACornerThatIsNotANumberIsTheFarthestWhateverComesAfterIt) {
  const host::EditorRef no_editor;
  TAdjoinObjects objects;
  const SavedVertices saved(no_editor, objects);  // the snapshot's records, all at the origin
  SearchRecorder recorder(saved);
  recorder.PressBegins({0, 1, 1, 0}, {});
  SearchReport& facts = recorder.report();
  facts.order = SearchOrder::kUsual;
  facts.stay_corners = facts.move_corners = 3;
  TrialOutcome trial;
  trial.Begin({false, 0}, 3);
  const TSavedVertex origin;
  trial.CornerMoved(0, 0, origin, {3, 4, 0}, 10, 20);
  trial.CornerMoved(1, 1, origin, {std::nan(""), 0, 0}, 11, 21);
  trial.CornerMoved(2, 2, origin, {0, 0, 12}, 12, 22);
  trial.Adjoined(Refusal::kJoined);
  recorder.Trial(trial);
  facts.ending = SearchEnding::kDone;
  const SearchReport report = recorder.PressEnds().value();
  ASSERT_EQ(report.trials.size(), 1u);
  EXPECT_TRUE(std::isnan(report.trials[0].farthest));
  EXPECT_EQ(report.trials[0].corners_moved, 3);
  ASSERT_EQ(report.joined_corners.size(), 3u);
  EXPECT_EQ(report.joined_corners[0].distance, 5.0);
  EXPECT_EQ(report.joined_corners[2].distance, 12.0);
  EXPECT_EQ(report.joined_corners[2].stay_vertex, 12);
  EXPECT_EQ(report.joined_corners[2].move_vertex, 22);
  EXPECT_FALSE(recorder.PressEnds().has_value());
}

// Where an editor error comes, and where it leaves the surface to move.
struct ErrorCase {
  const char* label;
  bool fast = false;
  // The editor's adjoin command joins where it can: the prisms join at their straight pairing.
  bool key_works = false;
  // Which call fails, in the press as it runs without the failure: in trial `trial` (0: from the start
  // of the press), the `occurrence`-th call that begins with `call`, or the call after it (`next`).
  int trial = 0;
  const char* call = "";
  int occurrence = 1;
  bool next = false;
  bool editor_goes_away = false;  // every call from the failing one on fails, the restore's too
  MoveSurfaceAfterError after = MoveSurfaceAfterError::kNothingMoved;
  // The line the report gives after its ending, of where the error left the surface to move.
  const char* after_line = "Nothing had been moved.";
  int corners_moved = 0;  // by the pairing the error ended, when one was under way
};

// The same case in the fast search, whose pairings come in another order: `trial` there (0: the same
// as the usual search's).
constexpr ErrorCase InFastSearch(ErrorCase c, int trial = 0) {
  c.fast = true;
  if (trial != 0) c.trial = trial;
  return c;
}

std::string ErrorCaseName(const ::testing::TestParamInfo<ErrorCase>& info) {
  return std::string(info.param.label) + (info.param.fast ? "_fast" : "_usual");
}

class SearchReportErrorTest : public CoreTest, public ::testing::WithParamInterface<ErrorCase> {
 protected:
  SearchReportErrorTest() : CoreTest(FacingPrisms(4, 1)), before_(editor_->level()) {}

  const standin::LevelModel before_;
};

TEST_P(SearchReportErrorTest, NamesTheErrorAsReportedAndWhereItLeftTheSurfaceToMove) {
  const ErrorCase& c = GetParam();
  search_.fast_search = c.fast;
  Start();
  if (!c.key_works) NothingAdjoins();
  // The press without the failure, and where each of its trials begins in its calls.
  std::vector<std::size_t> trial_starts{0};
  search_.stop_at = [&](int) {
    trial_starts.push_back(editor().Calls().size());
    return StopRequest::kNone;
  };
  Press();
  search_.stop_at = nullptr;
  const std::vector<std::string> whole_press = editor().Calls();
  ASSERT_LT(static_cast<std::size_t>(c.trial), trial_starts.size());
  int seen = 0;
  int failing = 0;
  for (std::size_t k = trial_starts[static_cast<std::size_t>(c.trial)];
       k < whole_press.size() && failing == 0; ++k) {
    if (whole_press[k].rfind(c.call, 0) == 0 && ++seen == c.occurrence) {
      failing = static_cast<int>(k) + (c.next ? 2 : 1);
    }
  }
  ASSERT_GT(failing, 0) << c.call;

  level() = before_;
  form_.AdjoinButton.set_caption("ADJOIN");
  search_.reports.clear();
  search_.events_before_report.clear();
  Start();
  if (c.editor_goes_away) {
    editor().GoAwayAtInvoke(failing);
  } else {
    editor().FailAtInvoke(failing, host::Fault::kException, "the editor is busy");
  }
  Press();

  ASSERT_EQ(platform_.Boxes().size(), 1u);
  const std::string box = platform_.Boxes()[0];
  ASSERT_EQ(box.rfind("error: ", 0), 0u) << box;
  ASSERT_EQ(search_.reports.size(), 1u);
  const SearchReport& report = search_.reports[0];
  // Handed out before the error went on to its report.
  EXPECT_EQ(search_.events_before_report[0], platform_.events.size() - 1);
  EXPECT_EQ(report.ending, SearchEnding::kEditorError);
  EXPECT_EQ("error: " + report.message, box);
  EXPECT_EQ(static_cast<int>(report.trials.size()), c.trial);
  EXPECT_EQ(report.after_error, c.after);

  const std::string text = SearchReportText(report);
  const std::string ended =
      c.trial == 0 ? "Ended: an editor error before any pairing: "
                   : "Ended: an editor error during pairing " + std::to_string(c.trial) + " of 8: ";
  EXPECT_EQ(OnOneLine(EndedLine(text)), ended + report.message);
  // No line longer than 100 characters, nor with four-digit numbers and an error's long text.
  EXPECT_THAT(LongLines(text), ::testing::IsEmpty());
  EXPECT_THAT(LongLines(SearchReportText(WithFourDigitNumbers(report))), ::testing::IsEmpty());
  if (c.trial > 0) {
    // The pairing the error ended: how many corners it had moved, and its farthest among those alone.
    const TrialRecord& last = report.trials.back();
    EXPECT_EQ(last.corners_moved, c.corners_moved);
    double farthest = 0.0;
    for (std::int32_t i = 0; i < c.corners_moved; ++i) {
      farthest = std::max(farthest, Distance(Corner(before_, before_.current, i),
                                             Corner(before_, before_.multiselection.at(1).at(0),
                                                    PairedMovePosition(4, last.pairing, i))));
    }
    EXPECT_DOUBLE_EQ(last.farthest, farthest);
    const std::string line = Section(text, "Pairings tried").back();
    EXPECT_THAT(line, ::testing::EndsWith(last.first == Refusal::kJoined
                                              ? std::string("): joined")
                                              : ": an editor error after " + std::to_string(c.corners_moved) +
                                                    " of 4 corners"));
  }
  EXPECT_NE(text.find(EndedLine(text) + "\n" + c.after_line + "\n"), std::string::npos) << text;

  // What the report says of the surface to move is what the level shows.
  const auto& stay = level().surface(before_.current);
  switch (c.after) {
    case MoveSurfaceAfterError::kNothingMoved:
    case MoveSurfaceAfterError::kPutBack:
      EXPECT_TRUE(SameGeometry(level(), before_));
      EXPECT_EQ(stay.adjoin_sc, -1);
      break;
    case MoveSurfaceAfterError::kLeftJoined:
      EXPECT_EQ(stay.adjoin_sc, 1);
      break;
    case MoveSurfaceAfterError::kNotPutBack:
      EXPECT_FALSE(SameGeometry(level(), before_));
      break;
  }
}

// The snapshot's first read, right after the corner counts.
constexpr ErrorCase kInTheSnapshot{
    .label = "in_the_snapshot", .call = "surface[1,0].NVertices()", .next = true};
constexpr ErrorCase kAtTheFirstCall{.label = "at_the_first_call", .call = "app.Level()"};
// The second corner of the third trial, before its adjoin command.
constexpr ErrorCase kMovingACorner{.label = "moving_a_corner",
                                   .trial = 3,
                                   .call = "sector[1].SetVertex",
                                   .occurrence = 2,
                                   .after = MoveSurfaceAfterError::kPutBack,
                                   .after_line = "The surface to move was put back.",
                                   .corners_moved = 1};
// The answer to the editor's adjoin command, which made no adjoin.
constexpr ErrorCase kAfterTheKey{.label = "after_the_key",
                                 .trial = 6,
                                 .call = "app.SendKey",
                                 .next = true,
                                 .after = MoveSurfaceAfterError::kPutBack,
                                 .after_line = "The surface to move was put back.",
                                 .corners_moved = 4};
// The editor made the adjoin, but its answer to whether it did is the failing call.
constexpr ErrorCase kJoinedUnanswered{
    .label = "joined_unanswered",
    .key_works = true,
    .trial = 6,
    .call = "app.SendKey",
    .next = true,
    .after = MoveSurfaceAfterError::kLeftJoined,
    .after_line = "The editor had made the adjoin: the surfaces stay where they are.",
    .corners_moved = 4};
// The redraw after the join.
constexpr ErrorCase kRedrawAfterJoin{
    .label = "redraw_after_join",
    .key_works = true,
    .trial = 6,
    .call = "surface[0,1].GetAdjoinSC",
    .next = true,
    .after = MoveSurfaceAfterError::kLeftJoined,
    .after_line = "The editor had made the adjoin: the surfaces stay where they are.",
    .corners_moved = 4};
// Gone in the middle of a trial: the restore fails too.
constexpr ErrorCase kEditorGone{
    .label = "editor_gone",
    .trial = 3,
    .call = "sector[1].SetVertex",
    .occurrence = 2,
    .editor_goes_away = true,
    .after = MoveSurfaceAfterError::kNotPutBack,
    .after_line = "The surface to move could not be put back: it may be off its saved positions.",
    .corners_moved = 1};

// With every check ticked the prisms' straight pairing is the usual search's sixth and the fast
// search's first; the others twist the move sector.
INSTANTIATE_TEST_SUITE_P(Errors, SearchReportErrorTest,
                         ::testing::Values(kInTheSnapshot, InFastSearch(kInTheSnapshot), kAtTheFirstCall,
                                           kMovingACorner, InFastSearch(kMovingACorner), kAfterTheKey,
                                           InFastSearch(kAfterTheKey, 1), kJoinedUnanswered,
                                           InFastSearch(kJoinedUnanswered, 1), kRedrawAfterJoin,
                                           InFastSearch(kRedrawAfterJoin, 1), kEditorGone,
                                           InFastSearch(kEditorGone)),
                         ErrorCaseName);

}  // namespace
}  // namespace quorvil::testing
