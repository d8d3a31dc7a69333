// The journal of a search: written before the press's first move and removed on every way out that
// leaves the level whole; and at the next start, what a search that Quorvil did not see end left in
// the level, offered back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adjoin/stopped_searches.h"
#include "journal/search_journal.h"
#include "report/search_report_text.h"
#include "support/core_fixture.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

constexpr int kN = 4;
constexpr char kName[] = "search-4120-3-20261217T140231.journal";
constexpr char kQuestion[] =
    "question: A search that Quorvil began at 14:02 on 17 December did not end: the surface to move "
    "(sector 1, surface 0) was left moved. Put its corners back where they were before that search?";
constexpr char kChanged[] =
    "question: A search that Quorvil began at 14:02 on 17 December on sector 1, surface 0 did not end, "
    "but the level is not as that search left it (it was changed since, or another level is open): "
    "nothing was put back. Forget this search? (No keeps it for the next start.)";

// Stay surface 0 1 and move surface 1 0 of two facing prisms (levels.h), joined by the reversed pairing
// with k = 1.
class JournalTest : public CoreTest {
 protected:
  JournalTest() : CoreTest(FacingPrisms(kN, 1)) {}

  FakeJournalFiles& journals() { return platform_.journals; }
  std::vector<standin::Vec3>& MoveVertices() { return level().sectors[1].vertices; }
  // The move sector's index and the stay sector's position of each surface's corner at `position`.
  std::int32_t MoveIndex(int position) {
    return level().surface({1, 0}).vertices[static_cast<std::size_t>(position)];
  }
  standin::Vec3 StayCorner(int position) {
    return level().sectors[0].vertices[static_cast<std::size_t>(
        level().surface({0, 1}).vertices[static_cast<std::size_t>(position)])];
  }

  // The journal a press over the level as it is now would write.
  SearchJournal JournalOfTheLevel() {
    SearchJournal journal;
    journal.started = {2026, 12, 17, 14, 2, 31};
    journal.stay_sector = 0;
    journal.stay_surface = 1;
    journal.move_sector = 1;
    journal.move_surface = 0;
    for (int j = 0; j < kN; ++j) {
      const standin::Vec3& at = MoveVertices()[static_cast<std::size_t>(MoveIndex(j))];
      journal.vertices.push_back({MoveIndex(j), {at.x, at.y, at.z}});
    }
    return journal;
  }
  void Leave(const SearchJournal& journal, const std::string& name = kName) {
    journals().files[name] = JournalText(journal);
  }
  // Moves the move surface's corner at `move_position` onto the stay surface's corner at `stay_position`.
  void MoveCornerOnto(int move_position, int stay_position) {
    MoveVertices()[static_cast<std::size_t>(MoveIndex(move_position))] = StayCorner(stay_position);
  }
  // Where the usual search's forward pairing k leaves the corners: move position (i + k) mod n on stay i.
  void LeaveAtForwardPairing(int k) {
    for (int i = 0; i < kN; ++i) MoveCornerOnto((i + k) % kN, i);
  }

  // Quorvil started again; the start-up's own calls, and those after them.
  void StartAgain() {
    editor().ClearLog();
    platform_.events.clear();
    form_.DeliverCreate();
  }
  std::vector<std::string> CallsAfterStartUp() {
    std::vector<std::string> calls = editor().Calls();
    const auto refresh_end = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
      return call.rfind("app.GetSelectedSF(", 0) == 0;
    });
    if (refresh_end == calls.end()) return calls;
    return {refresh_end + 1, calls.end()};
  }
  // Every reference the program holds while a box is up, beyond the link state's.
  void CountReferencesAtEachBox() {
    platform_.while_box_shown = [this, then = platform_.while_box_shown] {
      extra_at_box_.push_back(editor().LiveReferences() - ReferencesHeldByLink());
      if (then) then();
    };
  }
  std::vector<int> extra_at_box_;
};

// ---- The press ----

// Every way out of a press that leaves the level whole removes its journal, held open until then.
class PressJournalTest;
struct WayOut {
  const char* name;
  void (*arrange)(PressJournalTest&);
};

class PressJournalTest : public JournalTest, public ::testing::WithParamInterface<WayOut> {
 public:
  using JournalTest::Boxes;
  using JournalTest::editor;
  RecordingSearchHost& search() { return search_; }
  // A whole failing press counts the calls; the next press fails just after its first trial's moves.
  void FailInTheFirstTrial() {
    NothingAdjoins();
    Press();
    const std::vector<std::string> calls = editor().Calls();
    const auto redraw = std::find(calls.begin(), calls.end(), "sector[1].NSurfaces()");
    ASSERT_NE(redraw, calls.end());
    editor().ClearLog();
    journals().created.clear();
    journals().removed.clear();
    editor().FailAtInvoke(static_cast<int>(redraw - calls.begin()) + 1, host::Fault::kDisconnected,
                          "gone a while");
  }
};

TEST_P(PressJournalTest, IsHeldForThePressAndRemovedWithTheLevelWhole) {
  Start();
  GetParam().arrange(*this);
  std::vector<bool> held_between_trials;
  const auto stop = search_.stop_at;
  search_.stop_at = [&](int poll) {
    held_between_trials.push_back(journals().held_here.size() == 1 && journals().files.size() == 1 &&
                                  *journals().held_here.begin() == journals().files.begin()->first);
    return stop ? stop(poll) : StopRequest::kNone;
  };
  Press();
  ASSERT_THAT(journals().created, SizeIs(1));
  EXPECT_THAT(journals().removed, ElementsAre(journals().created[0]));
  EXPECT_THAT(journals().files, IsEmpty());
  EXPECT_THAT(journals().held_here, IsEmpty());
  ASSERT_FALSE(held_between_trials.empty());
  EXPECT_THAT(held_between_trials, ::testing::Each(true));
  ASSERT_FALSE(search_.reports.empty());
  EXPECT_EQ(search_.reports.back().journal_not_written, "");
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, PressJournalTest,
    ::testing::Values(
        WayOut{"joined", [](PressJournalTest&) {}},
        WayOut{"no_pairing",
               [](PressJournalTest& test) {
                 test.editor().OverrideAnswer("app", "SendKey", host::Variant::Empty());
               }},
        WayOut{"esc",
               [](PressJournalTest& test) {
                 test.search().stop_at = [](int poll) {
                   return poll == 2 ? StopRequest::kCancel : StopRequest::kNone;
                 };
               }},
        WayOut{"close",
               [](PressJournalTest& test) {
                 test.search().stop_at = [](int poll) {
                   return poll == 3 ? StopRequest::kClose : StopRequest::kNone;
                 };
               }},
        // The first trial's first redraw fails: the surface is put back, then the error reported.
        WayOut{"error_put_back", [](PressJournalTest& test) { test.FailInTheFirstTrial(); }}),
    [](const auto& row) { return std::string(row.param.name); });

// The number, from the start of a failing press, of its first SetVertex.
int FirstSetVertex(const std::vector<std::string>& calls) {
  const auto first = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
    return call.find(".SetVertex(") != std::string::npos;
  });
  return static_cast<int>(first - calls.begin()) + 1;
}

TEST_F(JournalTest, HoldsTheSavedCornersBeforeTheFirstMoveAndStaysWhenTheyCannotBePutBack) {
  Start();
  NothingAdjoins();
  const SearchJournal saved = JournalOfTheLevel();
  Press();  // a whole failing press, to count its calls
  const int first_move = FirstSetVertex(editor().Calls());
  ASSERT_THAT(journals().files, IsEmpty());
  editor().ClearLog();
  // The editor goes at the press's first SetVertex: nothing is moved and nothing can be put back.
  editor().GoAwayAtInvoke(first_move);
  Press();
  ASSERT_THAT(platform_.Boxes(), SizeIs(2));
  ASSERT_THAT(journals().files, SizeIs(1));
  EXPECT_EQ(journals().files.begin()->first, "search-4120-2-20261217T140231.journal");
  EXPECT_THAT(journals().held_here, IsEmpty());
  EXPECT_EQ(journals().files.begin()->second, JournalText(saved));
  ASSERT_THAT(search_.reports, SizeIs(2));
  EXPECT_EQ(search_.reports[1].after_error, MoveSurfaceAfterError::kNotPutBack);
}

// A journal that cannot be written leaves the press as it is, with the same editor calls, and the
// report says why in one line.
struct Unwritable {
  const char* name;
  void (*arrange)(FakeJournalFiles&);
  const char* reason;
};

class UnwritableJournalTest : public JournalTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableJournalTest, DoesNotStopThePressAndTheReportSaysWhy) {
  Start();
  NothingAdjoins();
  Press();
  const std::vector<std::string> with_journal = editor().Calls();
  const std::vector<std::string> boxes = platform_.Boxes();
  editor().ClearLog();
  platform_.events.clear();
  GetParam().arrange(journals());
  Press();
  EXPECT_EQ(editor().Calls(), with_journal);
  EXPECT_EQ(platform_.Boxes(), boxes);
  EXPECT_THAT(journals().files, IsEmpty());
  ASSERT_THAT(search_.reports, SizeIs(2));
  EXPECT_EQ(search_.reports[1].journal_not_written, GetParam().reason);
  const std::string text = SearchReportText(search_.reports[1]);
  EXPECT_THAT(text, HasSubstr(std::string("\nJournal: not written (") + GetParam().reason + ")"));
  EXPECT_THAT(SearchReportText(search_.reports[0]), Not(HasSubstr("Journal:")));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, UnwritableJournalTest,
    ::testing::Values(Unwritable{"folder", [](FakeJournalFiles& f) { f.folder_fails = "Access is denied"; },
                                 "Access is denied"},
                      Unwritable{"full_disk",
                                 [](FakeJournalFiles& f) {
                                   f.write_fails = "There is not enough space on the disk";
                                 },
                                 "There is not enough space on the disk"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(JournalTest, ANameTakenAlreadyIsLeftAloneAndTheNextNameIsUsed) {
  Start();
  journals().files["search-4120-1-20261217T140231.journal"] = "someone else's";
  std::vector<std::string> held;
  search_.stop_at = [&](int) {
    held.assign(journals().held_here.begin(), journals().held_here.end());
    return StopRequest::kNone;
  };
  Press();
  EXPECT_THAT(held, ElementsAre("search-4120-1-20261217T140231-2.journal"));
  EXPECT_THAT(journals().created, ElementsAre("search-4120-1-20261217T140231-2.journal"));
  EXPECT_EQ(journals().files["search-4120-1-20261217T140231.journal"], "someone else's");
  EXPECT_THAT(journals().files, SizeIs(1));
  EXPECT_EQ(search_.reports.at(0).journal_not_written, "");
}

TEST_F(JournalTest, EachPressOfAProcessHasANameOfItsOwn) {
  Start();
  NothingAdjoins();
  Press();
  platform_.now.second = 40;
  journals().process_id = 77;
  Press();
  EXPECT_THAT(journals().created,
              ElementsAre("search-4120-1-20261217T140231.journal", "search-77-2-20261217T140240.journal"));
}

// ---- The next start ----

enum class Box { kNone, kPutBackQuestion, kChangedQuestion, kError };
enum class After { kAsLeft, kAsBefore, kPartly };  // as the stop left it, as before the search, neither

class StartCaseTest;
struct StartCase {
  const char* name;
  void (*arrange)(StartCaseTest&);  // the level as the stop left it, before Quorvil starts again
  bool yes;                         // the answer to the box
  Box box;
  After after;  // the level afterwards
  Box next;     // the next start's box while the journal is kept; kNone: the journal is gone
};

class StartCaseTest : public JournalTest, public ::testing::WithParamInterface<StartCase> {
 public:
  using JournalTest::editor;
  using JournalTest::LeaveAtForwardPairing;
  using JournalTest::level;
  using JournalTest::MoveCornerOnto;
  using JournalTest::MoveIndex;
  using JournalTest::MoveVertices;
  RecordingPlatform& platform() { return platform_; }
};

TEST_P(StartCaseTest, OffersBackWhatTheStopLeftAndWritesOnlyOnYes) {
  const StartCase& c = GetParam();
  Start();
  const standin::LevelModel before = level();
  Leave(JournalOfTheLevel());
  c.arrange(*this);
  const standin::LevelModel left = level();
  platform_.answer = [&c](const std::string&) { return c.yes; };
  CountReferencesAtEachBox();
  StartAgain();

  const std::vector<std::string> boxes = platform_.Boxes();
  switch (c.box) {
    case Box::kNone:
      EXPECT_THAT(boxes, IsEmpty());
      break;
    case Box::kPutBackQuestion:
      EXPECT_THAT(boxes, ElementsAre(kQuestion));
      break;
    case Box::kChangedQuestion:
      EXPECT_THAT(boxes, ElementsAre(kChanged));
      break;
    case Box::kError:
      ASSERT_THAT(boxes, SizeIs(::testing::Ge(1u)));
      EXPECT_EQ(boxes.back().rfind("error: ", 0), 0u) << boxes.back();
      break;
  }
  // No editor object of the start's own is held while a box is up.
  EXPECT_THAT(extra_at_box_, ::testing::Each(0));
  if (c.after != After::kPartly) {
    EXPECT_TRUE(SameGeometry(level(), c.after == After::kAsBefore ? before : left)) << "the level afterwards";
  }
  EXPECT_EQ(editor().update_map_count(), c.after == After::kAsBefore ? 1 : 0) << "the redraw after Yes";
  EXPECT_EQ(journals().files.count(kName), c.next == Box::kNone ? 0u : 1u);
  EXPECT_THAT(journals().held_here, IsEmpty());

  // The next start, answered No: the journal kept is offered again; once it is gone, not a call.
  platform_.answer = nullptr;
  platform_.while_box_shown = nullptr;
  StartAgain();
  if (c.next == Box::kNone) {
    EXPECT_THAT(platform_.Boxes(), IsEmpty());
    EXPECT_THAT(CallsAfterStartUp(), IsEmpty());
  } else {
    EXPECT_THAT(platform_.Boxes(), ElementsAre(c.next == Box::kPutBackQuestion ? kQuestion : kChanged));
  }
}

// A search's corners, then one of them moved off by hand.
void MovedByHand(StartCaseTest& test) {
  test.LeaveAtForwardPairing(2);
  test.MoveVertices()[0].y += 0.5;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartCaseTest,
    ::testing::Values(
        StartCase{"joined",
                  [](StartCaseTest& test) {
                    test.LeaveAtForwardPairing(1);
                    test.level().surface({0, 1}).adjoin_sc = 1;
                    test.level().surface({0, 1}).adjoin_sf = 0;
                    test.level().surface({1, 0}).adjoin_sc = 0;
                    test.level().surface({1, 0}).adjoin_sf = 1;
                  },
                  true, Box::kNone, After::kAsLeft, Box::kNone},
        StartCase{"all_saved", [](StartCaseTest&) {}, true, Box::kNone, After::kAsLeft, Box::kNone},
        StartCase{"one_pairing_yes", [](StartCaseTest& test) { test.LeaveAtForwardPairing(2); }, true,
                  Box::kPutBackQuestion, After::kAsBefore, Box::kNone},
        StartCase{"one_pairing_no", [](StartCaseTest& test) { test.LeaveAtForwardPairing(2); }, false,
                  Box::kPutBackQuestion, After::kAsLeft, Box::kNone},
        // The fast search jumps from one pairing to the next: corners of two pairings and one saved.
        StartCase{"two_pairings_yes",
                  [](StartCaseTest& test) {
                    test.MoveCornerOnto(1, 0);  // k = 1
                    test.MoveCornerOnto(2, 1);
                    test.MoveCornerOnto(3, 1);  // k = 2
                  },
                  true, Box::kPutBackQuestion, After::kAsBefore, Box::kNone},
        StartCase{"moved_by_hand_yes", MovedByHand, true, Box::kChangedQuestion, After::kAsLeft, Box::kNone},
        StartCase{"moved_by_hand_no", MovedByHand, false, Box::kChangedQuestion, After::kAsLeft,
                  Box::kChangedQuestion},
        // The least change a search does not make: one corner raised, in z alone.
        StartCase{"moved_by_hand_in_z_alone_yes",
                  [](StartCaseTest& test) {
                    test.LeaveAtForwardPairing(2);
                    test.MoveVertices()[static_cast<std::size_t>(test.MoveIndex(1))].z += 0.25;
                  },
                  true, Box::kChangedQuestion, After::kAsLeft, Box::kNone},
        StartCase{"saved_corner_moved_in_z_alone_yes",
                  [](StartCaseTest& test) {
                    test.MoveVertices()[static_cast<std::size_t>(test.MoveIndex(0))].z -= 0.25;
                  },
                  true, Box::kChangedQuestion, After::kAsLeft, Box::kNone},
        // The stay surface given a corner more since, in the middle of its first edge: every corner of
        // the surface to move is still on one of its corners.
        StartCase{"stay_surface_with_a_corner_more_yes",
                  [](StartCaseTest& test) {
                    test.LeaveAtForwardPairing(2);
                    auto& stay = test.level().sectors[0];
                    auto& corners = test.level().surface({0, 1}).vertices;
                    const standin::Vec3& a = stay.vertices[static_cast<std::size_t>(corners[0])];
                    const standin::Vec3& b = stay.vertices[static_cast<std::size_t>(corners[1])];
                    stay.vertices.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
                    corners.insert(corners.begin() + 1, static_cast<std::int32_t>(stay.vertices.size() - 1));
                  },
                  true, Box::kChangedQuestion, After::kAsLeft, Box::kNone},
        StartCase{"fewer_vertices_no",
                  [](StartCaseTest& test) {
                    test.LeaveAtForwardPairing(2);
                    test.MoveVertices().resize(2);
                  },
                  false, Box::kChangedQuestion, After::kAsLeft, Box::kChangedQuestion},
        StartCase{"sector_gone_yes", [](StartCaseTest& test) { test.level().sectors.resize(1); }, true,
                  Box::kChangedQuestion, After::kAsLeft, Box::kNone},
        StartCase{"another_level_no",
                  [](StartCaseTest& test) { test.level().sectors = FacingPrisms(5).sectors; }, false,
                  Box::kChangedQuestion, After::kAsLeft, Box::kChangedQuestion},
        StartCase{"error_in_the_reads",
                  [](StartCaseTest& test) {
                    test.LeaveAtForwardPairing(2);
                    test.editor().OverrideAnswer("surface[0,1]", "NVertices", host::Variant::String("abc"),
                                                 1);
                  },
                  true, Box::kError, After::kAsLeft, Box::kPutBackQuestion},
        // Yes, and the second write fails: the first corner is back, the journal stays for the next start.
        StartCase{"error_in_the_writes",
                  [](StartCaseTest& test) {
                    test.LeaveAtForwardPairing(2);
                    test.platform().while_box_shown = [&test] {
                      // After the box: Level, two GetSector and GetSurface, then the first SetVertex.
                      if (test.platform().events.back().rfind("question: ", 0) == 0) {
                        test.editor().FailAtInvoke(6, host::Fault::kDisconnected, "gone");
                      }
                    };
                  },
                  true, Box::kError, After::kPartly, Box::kPutBackQuestion}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(JournalTest, YesMakesExactlyTheReadsThenTheWritesAndTheRedraw) {
  Start();
  const SearchJournal saved = JournalOfTheLevel();
  Leave(saved);
  LeaveAtForwardPairing(2);
  platform_.answer = [](const std::string&) { return true; };
  std::vector<std::string> calls_at_box;
  platform_.while_box_shown = [&] { calls_at_box = CallsAfterStartUp(); };
  StartAgain();
  std::vector<std::string> reads{"app.Level()", "level.GetSector(&0)", "sector[0].GetSurface(&1)",
                                 "surface[0,1].GetAdjoinSC()", "level.GetSector(&1)"};
  for (const JournaledVertex& v : saved.vertices) {
    reads.push_back("sector[1].GetVertex(&" + std::to_string(v.index) + ", &nan, &nan, &nan)");
  }
  reads.emplace_back("surface[0,1].NVertices()");
  for (int p = 0; p < kN; ++p) {
    reads.push_back("surface[0,1].GetVertex(" + std::to_string(p) + ")");
    reads.push_back("sector[0].GetVertex(&" +
                    std::to_string(level().surface({0, 1}).vertices[static_cast<std::size_t>(p)]) +
                    ", &nan, &nan, &nan)");
  }
  EXPECT_EQ(calls_at_box, reads);
  std::vector<std::string> calls = CallsAfterStartUp();
  ASSERT_GT(calls.size(), reads.size());
  calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(reads.size()));
  std::vector<std::string> writes{"app.Level()", "level.GetSector(&1)", "level.GetSector(&0)",
                                  "sector[0].GetSurface(&1)"};
  for (const std::string& call : calls) {
    if (call.rfind("sector[1].SetVertex(", 0) == 0) writes.push_back(call);
  }
  ASSERT_EQ(writes.size(), 4u + kN);
  writes.emplace_back("sector[1].NSurfaces()");
  for (int s2 = 0; s2 < kN + 2; ++s2) {
    writes.push_back("sector[1].GetSurface(" + std::to_string(s2) + ")");
    writes.push_back("surface[1," + std::to_string(s2) + "].Update()");
  }
  writes.insert(writes.end(), {"surface[1," + std::to_string(kN + 1) + "].UpdateSector()",
                               "surface[0,1].Update()", "surface[0,1].UpdateSector()", "app.UpdateMap()"});
  EXPECT_EQ(calls, writes);
  // Each SetVertex at a journaled index, in the surface's order.
  for (int j = 0; j < kN; ++j) {
    EXPECT_EQ(
        calls[4 + static_cast<std::size_t>(j)].rfind(
            "sector[1].SetVertex(&" + std::to_string(saved.vertices[static_cast<std::size_t>(j)].index) + ",",
            0),
        0u);
  }
}

TEST_F(JournalTest, AJournalThatCannotBeReadIsNamedInOneBoxAndRemovedWithoutAnEditorCall) {
  Start();
  std::string cut = JournalText(JournalOfTheLevel());
  cut.resize(cut.size() / 2);
  journals().files[kName] = cut;
  LeaveAtForwardPairing(2);
  const standin::LevelModel left = level();
  StartAgain();
  ASSERT_THAT(platform_.Boxes(), SizeIs(1));
  EXPECT_THAT(platform_.Boxes()[0], ::testing::StartsWith("message: "));
  EXPECT_THAT(platform_.Boxes()[0], HasSubstr(kName));
  EXPECT_THAT(journals().files, IsEmpty());
  EXPECT_THAT(CallsAfterStartUp(), IsEmpty());
  EXPECT_TRUE(SameGeometry(level(), left));
}

// Journals that this start must leave alone: a running Quorvil's, and one the system cannot read now.
struct LeftAlone {
  const char* name;
  void (*arrange)(FakeJournalFiles&);
};

class LeftAloneTest : public JournalTest, public ::testing::WithParamInterface<LeftAlone> {};

TEST_P(LeftAloneTest, IsNeitherOfferedNorRemoved) {
  Start();
  Leave(JournalOfTheLevel());
  LeaveAtForwardPairing(2);
  GetParam().arrange(journals());
  StartAgain();
  EXPECT_THAT(platform_.Boxes(), IsEmpty());
  EXPECT_THAT(CallsAfterStartUp(), IsEmpty());
  EXPECT_EQ(journals().files.count(kName), 1u);
  EXPECT_THAT(journals().removed, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Journals, LeftAloneTest,
    ::testing::Values(LeftAlone{"held_by_another_process",
                                [](FakeJournalFiles& f) { f.held_elsewhere.insert(kName); }},
                      LeftAlone{"read_fails", [](FakeJournalFiles& f) { f.read_fails.insert(kName); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(JournalTest, SeveralJournalsAreOfferedOldestFirst) {
  Start();
  SearchJournal later = JournalOfTheLevel();
  SearchJournal earlier = later;
  earlier.started = {2026, 12, 16, 9, 5, 0};
  Leave(later, kName);
  Leave(earlier, "search-9999-12-20261216T090500.journal");
  LeaveAtForwardPairing(2);
  StartAgain();  // answered No, twice
  const std::vector<std::string> boxes = platform_.Boxes();
  ASSERT_THAT(boxes, SizeIs(2));
  EXPECT_THAT(boxes[0], HasSubstr("began at 09:05 on 16 December did not end:"));
  EXPECT_EQ(boxes[1], kQuestion);
  EXPECT_THAT(journals().files, IsEmpty());
}

TEST_F(JournalTest, TheEditorsOwnRefusalOfTheStaySurfacesCountIsAnErrorNotAChangedLevel) {
  Start();
  Leave(JournalOfTheLevel());
  LeaveAtForwardPairing(2);
  const standin::LevelModel left = level();
  journals().held_elsewhere.insert(kName);
  StartAgain();  // the start-up's own calls alone
  const int start_up = static_cast<int>(editor().Calls().size());
  journals().held_elsewhere.clear();
  // Level, GetSector, GetSurface and GetAdjoinSC, the move sector and its corners, then NVertices.
  editor().FailAtInvoke(start_up + 4 + 1 + kN + 1, host::Fault::kException, "map is locked");
  platform_.answer = [](const std::string&) { return true; };
  StartAgain();
  EXPECT_EQ(CallsAfterStartUp().back(), "surface[0,1].NVertices()");
  EXPECT_THAT(platform_.Boxes(), ElementsAre(HasSubstr("map is locked")));
  EXPECT_TRUE(SameGeometry(level(), left));
  EXPECT_EQ(journals().files.count(kName), 1u);
}

// A read at the start that fails otherwise than by the editor's refusal of what the journal names (the
// editor gone, an answer of the wrong type) is an editor error, not a changed level: the error report,
// nothing written, and the journal kept for the next start.
struct ReadFault {
  const char* name;
  int at;  // the start's invoke that fails: 5 the move sector's GetSector, 6 + j its vertex j's GetVertex
  void (*arrange)(standin::Editor& editor, int invoke);
};

void PrintTo(const ReadFault& c, std::ostream* os) { *os << c.name; }

class ReadFaultTest : public JournalTest, public ::testing::WithParamInterface<ReadFault> {};

TEST_P(ReadFaultTest, IsTheErrorReportNotTheChangedBoxAndTheJournalIsKept) {
  Start();
  Leave(JournalOfTheLevel());
  LeaveAtForwardPairing(2);
  const standin::LevelModel left = level();
  journals().held_elsewhere.insert(kName);
  StartAgain();  // the start-up's own calls alone
  const int start_up = static_cast<int>(editor().Calls().size());
  journals().held_elsewhere.clear();
  GetParam().arrange(editor(), start_up + GetParam().at);
  platform_.answer = [](const std::string&) { return true; };
  CountReferencesAtEachBox();
  StartAgain();
  const std::vector<std::string> calls = CallsAfterStartUp();
  ASSERT_EQ(calls.size(), static_cast<std::size_t>(GetParam().at));
  EXPECT_EQ(calls.back().substr(0, calls.back().find('(')),
            GetParam().at == 5 ? "level.GetSector" : "sector[1].GetVertex");
  ASSERT_THAT(platform_.Boxes(), SizeIs(1));
  EXPECT_EQ(platform_.Boxes()[0].rfind("error: ", 0), 0u) << platform_.Boxes()[0];
  EXPECT_THAT(extra_at_box_, ::testing::Each(0));
  EXPECT_TRUE(SameGeometry(level(), left));
  EXPECT_EQ(editor().update_map_count(), 0);
  EXPECT_EQ(journals().files.count(kName), 1u);
  EXPECT_THAT(journals().removed, IsEmpty());
  EXPECT_THAT(journals().held_here, IsEmpty());
}

void GoesAway(standin::Editor& editor, int invoke) { editor.GoAwayAtInvoke(invoke); }
void TypeMismatch(standin::Editor& editor, int invoke) {
  editor.FailAtInvoke(invoke, host::Fault::kTypeMismatch, "Type mismatch.");
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ReadFaultTest,
    ::testing::Values(ReadFault{"move_sector_editor_gone", 5, GoesAway},
                      ReadFault{"move_sector_wrong_type", 5, TypeMismatch},
                      ReadFault{"first_vertex_editor_gone", 6, GoesAway},
                      ReadFault{"last_vertex_wrong_type", 6 + kN - 1, TypeMismatch},
                      // The first vertex's call answered a string, and no coordinates came back.
                      ReadFault{"vertex_without_coordinates", 6,
                                [](standin::Editor& editor, int) {
                                  editor.OverrideAnswer("sector[1]", "GetVertex",
                                                        host::Variant::String("abc"), 1);
                                }}),
    [](const auto& row) { return std::string(row.param.name); });

// The boxes' texts: when the search began, and which surface.
struct BoxText {
  const char* name;
  LocalTime started;
  std::int32_t move_sector, move_surface;
  const char* question;
  const char* changed;
};

const BoxText kBoxTexts[] = {
    {"the_issues_example",
     {2026, 12, 17, 22, 28, 5},
     3,
     0,
     "A search that Quorvil began at 22:28 on 17 December did not end: the surface to move (sector 3, "
     "surface 0) was left moved. Put its corners back where they were before that search?",
     "A search that Quorvil began at 22:28 on 17 December on sector 3, surface 0 did not end, but the level "
     "is not as that search left it (it was changed since, or another level is open): nothing was put back. "
     "Forget this search? (No keeps it for the next start.)"},
    {"just_after_midnight_on_new_years_day",
     {2027, 1, 1, 0, 4, 59},
     12,
     105,
     "A search that Quorvil began at 00:04 on 1 January did not end: the surface to move (sector 12, "
     "surface 105) was left moved. Put its corners back where they were before that search?",
     "A search that Quorvil began at 00:04 on 1 January on sector 12, surface 105 did not end, but the level "
     "is not as that search left it (it was changed since, or another level is open): nothing was put back. "
     "Forget this search? (No keeps it for the next start.)"},
};

class BoxTextTest : public ::testing::TestWithParam<BoxText> {};

TEST_P(BoxTextTest, SaysWhenTheSearchBeganAndWhichSurface) {
  const BoxText& c = GetParam();
  SearchJournal journal;
  journal.started = c.started;
  journal.stay_sector = 7;  // the surface to stay is not named
  journal.stay_surface = 8;
  journal.move_sector = c.move_sector;
  journal.move_surface = c.move_surface;
  EXPECT_EQ(StoppedSearchQuestion(journal), c.question);
  EXPECT_EQ(StoppedSearchChangedQuestion(journal), c.changed);
}

INSTANTIATE_TEST_SUITE_P(Journals, BoxTextTest, ::testing::ValuesIn(kBoxTexts),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quorvil::testing
