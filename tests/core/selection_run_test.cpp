// Adjoining the selection, run to its end every way it can end: each case against the same pairs
// pressed one by one with REFRESH and ADJOIN in a second window on the same level (the level bit for
// bit, its adjoins), with the journals, the history's headings and the one end box.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/core_fixture.h"
#include "support/levels.h"
#include "support/shipped_levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The adjoins of every surface of `level`, in order.
std::vector<std::pair<int, int>> Adjoins(const standin::LevelModel& level) {
  std::vector<std::pair<int, int>> adjoins;
  for (const auto& sector : level.sectors) {
    for (const auto& surface : sector.surfaces) adjoins.emplace_back(surface.adjoin_sc, surface.adjoin_sf);
  }
  return adjoins;
}

// `pairs` facing pairs of 4-gon prisms in a row along x, 3 apart: sector 2i's far cap (2i 1) is current
// or multiselected, and faces sector 2i + 1's near cap (2i+1 0) across a gap of 0.5.
standin::LevelModel RowOfFacingPrisms(int pairs) {
  standin::LevelModel level;
  level.name = "a row of facing prisms";
  for (int i = 0; i < pairs; ++i) {
    level.sectors.push_back(Prism(4, 3.0 * i, 3.0 * i + 1.0));
    level.sectors.push_back(Prism(4, 3.0 * i + 1.5, 3.0 * i + 2.5));
  }
  level.current = {0, 1};
  level.multiselection[1].push_back({1, 0});
  for (int i = 1; i < pairs; ++i) {
    level.multiselection[1].push_back({2 * i, 1});
    level.multiselection[1].push_back({2 * i + 1, 0});
  }
  return level;
}

// A second window on its own stand-in, pressing pairs one by one as the designer would without the
// run: the current surface and one multiselected, REFRESH, then ADJOIN (twice from DONE).
struct ByHand {
  explicit ByHand(standin::LevelModel level) : editor(std::make_unique<standin::Editor>(std::move(level))) {
    search.ReadPressesFrom(form.presses());
    platform.connect = [this] { return editor->CreateApp(); };
    form.DeliverCreate();
    editor->ClearLog();
  }
  ~ByHand() { link.Release(); }
  ByHand(const ByHand&) = delete;
  ByHand& operator=(const ByHand&) = delete;

  void Join(const PairToJoin& pair) {
    editor->level().current = {pair.stay.sector, pair.stay.surface};
    editor->level().multiselection[1] = {{pair.move.sector, pair.move.surface}};
    form.DeliverClick(control_id::kRefreshButton);
    if (form.AdjoinButton.caption() == "DONE")
      form.DeliverMouseUp(control_id::kAdjoinButton, MouseButton::kLeft, 1, 1);
    refreshed = editor->Calls().size();
    form.DeliverMouseUp(control_id::kAdjoinButton, MouseButton::kLeft, 1, 1);
  }
  // The calls of the last press, after its REFRESH.
  std::vector<std::string> LastPressCalls() const {
    const std::vector<std::string> all = editor->Calls();
    return {all.begin() + static_cast<std::ptrdiff_t>(refreshed), all.end()};
  }

  std::unique_ptr<standin::Editor> editor;
  RecordingPlatform platform;
  RecordingSearchHost search{platform};
  LinkState link;
  FakeSelectionDialog dialog;
  TForm1 form{platform, search, link, dialog};
  std::size_t refreshed = 0;
};

class SelectionRunTest : public CoreTest {
 protected:
  explicit SelectionRunTest(standin::LevelModel level = standin::shipped::Load("selection.json"))
      : CoreTest(level), start_(std::move(level)) {}

  // How many searches have started, the reading's first; whether one is running.
  int Starts() const {
    return static_cast<int>(std::count_if(search_.progress.begin(), search_.progress.end(),
                                          [](const std::string& p) { return p.rfind("start ", 0) == 0; }));
  }
  bool Between() const { return !search_.progress.empty() && search_.progress.back() == "end"; }
  // The pair under way's number (1 = the first), from the searches started; 0 during the reading.
  int PairUnderWay() const { return Starts() - 1; }

  // The headings of the history, oldest first.
  std::vector<std::string> Headings() const {
    std::vector<std::string> headings;
    for (std::size_t i = 0; i < form_.presses().size(); ++i) {
      const std::string h = form_.presses().Heading(i);
      headings.push_back(h.substr(h.find(", pair ")));  // the time left out
    }
    return headings;
  }

  // The pairs the dialog was given, all ticked.
  std::vector<PairToJoin> Chosen() {
    std::vector<PairToJoin> chosen;
    dialog_.answer = [&chosen](const SelectionPool& pool, PairPlan& plan) {
      chosen = PairsToJoin(pool, plan);
      return std::optional(chosen);
    };
    form_.DeliverAdjoinSelection();
    return chosen;
  }

  // The level after pressing the first `joined` of `pairs` by hand, for comparison.
  void ExpectLevelAsByHand(const std::vector<PairToJoin>& pairs, std::size_t joined,
                           const std::function<void(standin::Editor&)>& prepare = {}) {
    ByHand hand(start_);
    if (prepare) prepare(*hand.editor);
    for (std::size_t i = 0; i < joined; ++i) hand.Join(pairs[i]);
    EXPECT_TRUE(SameGeometry(level(), hand.editor->level()));
    EXPECT_EQ(Adjoins(level()), Adjoins(hand.editor->level()));
  }

  standin::LevelModel start_;
};

std::string Pair(int pair, int pairs) {
  return ", pair " + std::to_string(pair) + " of " + std::to_string(pairs) + " of the selection";
}

TEST_F(SelectionRunTest, AllJoinedEachPairAPressInTheHistoryAndOneBox) {
  Start();
  const std::vector<PairToJoin> pairs = Chosen();
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_THAT(platform_.Boxes(), ElementsAre("Adjoined 4 of 4 pairs."));
  EXPECT_THAT(Headings(), ElementsAre(Pair(1, 4), Pair(2, 4), Pair(3, 4), Pair(4, 4)));
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(form_.presses().Report(i).ending, SearchEnding::kDone) << i;
    EXPECT_EQ(form_.presses().Report(i).move.sector, pairs[i].move.sector) << i;
    EXPECT_TRUE(Adjoined({pairs[i].stay.sector, pairs[i].stay.surface},
                         {pairs[i].move.sector, pairs[i].move.surface}));
  }
  EXPECT_EQ(platform_.journals.created.size(), 4u);
  EXPECT_THAT(platform_.journals.List(), IsEmpty());
  ExpectLevelAsByHand(pairs, 4);
  // The last pair is the one the boxes show; the caption as its press left it.
  EXPECT_EQ(form_.StayBox.caption(),
            std::to_string(pairs[3].stay.sector) + " " + std::to_string(pairs[3].stay.surface));
  EXPECT_EQ(form_.MoveBox.caption(),
            std::to_string(pairs[3].move.sector) + " " + std::to_string(pairs[3].move.surface));
  EXPECT_EQ(form_.AdjoinButton.caption(), "DONE");
  EXPECT_FALSE(form_.handler_running());
}

TEST_F(SelectionRunTest, DoneAtTheStartTurnsBackFirstAndEveryPairRuns) {
  Start();
  form_.AdjoinButton.set_caption("DONE");
  const std::vector<PairToJoin> pairs = Chosen();
  EXPECT_THAT(platform_.Boxes(), ElementsAre("Adjoined 4 of 4 pairs."));
  EXPECT_EQ(form_.presses().size(), 4u);
  ExpectLevelAsByHand(pairs, 4);
}

TEST_F(SelectionRunTest, CancelWritesNothingAfterTheReads) {
  Start();
  const standin::LevelModel before = level();
  dialog_.answer = [](const SelectionPool&, PairPlan&) { return std::optional<std::vector<PairToJoin>>(); };
  form_.DeliverAdjoinSelection();
  ASSERT_EQ(dialog_.shown.size(), 1u);
  EXPECT_EQ(dialog_.shown[0].size(), 8u);
  EXPECT_THAT(platform_.Boxes(), IsEmpty());
  EXPECT_EQ(form_.presses().size(), 0u);
  EXPECT_TRUE(SameGeometry(level(), before));
  EXPECT_EQ(Adjoins(level()), Adjoins(before));
  for (const std::string& call : editor().Calls()) {
    EXPECT_THAT(call, ::testing::Not(HasSubstr("SetVertex"))) << call;
  }
  EXPECT_EQ(editor().Calls().back().find("GetVertex") != std::string::npos, true);  // the reads' last
}

// A pair that does not join does not stop the others: the first pair's adjoin command does nothing.
TEST_F(SelectionRunTest, OneFailingPairTheOthersJoined) {
  Start();
  const auto prepare = [](standin::Editor& e) {
    e.OverrideAnswer("app", "SendKey", host::Variant::Empty(), 8);
  };
  prepare(editor());
  const std::vector<PairToJoin> pairs = Chosen();
  ASSERT_EQ(pairs.size(), 4u);
  ASSERT_EQ(form_.presses().size(), 4u);
  EXPECT_EQ(form_.presses().Report(0).ending, SearchEnding::kNoPairing);
  const std::string first = "sector " + std::to_string(pairs[0].move.sector) + ", surface " +
                            std::to_string(pairs[0].move.surface) + " with sector " +
                            std::to_string(pairs[0].stay.sector) + ", surface " +
                            std::to_string(pairs[0].stay.surface);
  EXPECT_THAT(platform_.Boxes(), ElementsAre("Adjoined 3 of 4 pairs. Not joined: " + first +
                                             " (no pairing joined; the search report says why)."));
  EXPECT_THAT(platform_.journals.List(), IsEmpty());
  ExpectLevelAsByHand(pairs, 4, prepare);
}

// Every stop ends the run before the next pair's first call: the pair under way put back, those joined
// kept, the rest not tried. `stop` answers each poll of the window's host.
struct StopCase {
  const char* name;
  std::function<StopRequest(SelectionRunTest&)> stop;
  std::size_t joined;   // pairs joined before the stop
  std::size_t pressed;  // pairs whose press ran (and is in the history)
  bool box;             // the end box: none after a close
};

class SelectionRunStopTest : public SelectionRunTest, public ::testing::WithParamInterface<StopCase> {
 public:
  int PairUnderWayOf() const { return PairUnderWay(); }
  bool BetweenPairs() const { return Between(); }
  int PollsOfPair(int pair) {
    if (PairUnderWay() != pair || Between()) {
      polls_ = 0;
      return 0;
    }
    return ++polls_;
  }
  TForm1& form() { return form_; }
  int polls_ = 0;
};

TEST_P(SelectionRunStopTest, EndsBeforeTheNextPairAndKeepsTheJoined) {
  Start();
  search_.stop_at = [this](int /*poll*/) { return GetParam().stop(*this); };
  const std::vector<PairToJoin> pairs = Chosen();
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(form_.presses().size(), GetParam().pressed);
  for (std::size_t i = 0; i < GetParam().pressed; ++i) {
    EXPECT_EQ(form_.presses().Report(i).ending == SearchEnding::kDone, i < GetParam().joined) << i;
  }
  if (GetParam().box) {
    ASSERT_EQ(platform_.Boxes().size(), 1u);
    EXPECT_THAT(platform_.Boxes()[0],
                StartsWith("Stopped after " + std::to_string(GetParam().joined) + " of 4 pairs: adjoined " +
                           std::to_string(GetParam().joined) + " of them. Not joined: "));
  } else {
    EXPECT_THAT(platform_.Boxes(), IsEmpty());
  }
  // The run's searches: the reading's and one a pressed pair; none after the stop.
  EXPECT_EQ(Starts(), 1 + static_cast<int>(GetParam().pressed));
  EXPECT_THAT(platform_.journals.List(), IsEmpty());
  ExpectLevelAsByHand(pairs, GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, SelectionRunStopTest,
    ::testing::Values(StopCase{"EscDuringTheSecondPair",
                               [](SelectionRunTest& t) {
                                 auto& s = static_cast<SelectionRunStopTest&>(t);
                                 return s.PollsOfPair(2) == 2 ? StopRequest::kCancel : StopRequest::kNone;
                               },
                               1, 2, true},
                      StopCase{"EscBetweenTheFirstAndTheSecond",
                               [](SelectionRunTest& t) {
                                 auto& s = static_cast<SelectionRunStopTest&>(t);
                                 return s.PairUnderWayOf() == 1 && s.BetweenPairs() ? StopRequest::kCancel
                                                                                    : StopRequest::kNone;
                               },
                               1, 1, true},
                      StopCase{"TheKeyDuringTheSecondPair",
                               [](SelectionRunTest& t) {
                                 auto& s = static_cast<SelectionRunStopTest&>(t);
                                 if (s.PollsOfPair(2) == 2)
                                   EXPECT_EQ(s.form().DeliverAdjoinKey(), KeyAnswer::kStopAsked);
                                 return StopRequest::kNone;
                               },
                               1, 2, true},
                      StopCase{"TheKeyBetweenTheFirstAndTheSecond",
                               [](SelectionRunTest& t) {
                                 auto& s = static_cast<SelectionRunStopTest&>(t);
                                 if (s.PairUnderWayOf() == 1 && s.BetweenPairs()) s.form().DeliverAdjoinKey();
                                 return StopRequest::kNone;
                               },
                               1, 1, true},
                      StopCase{"ACloseDuringTheSecondPair",
                               [](SelectionRunTest& t) {
                                 auto& s = static_cast<SelectionRunStopTest&>(t);
                                 return s.PollsOfPair(2) == 2 ? StopRequest::kClose : StopRequest::kNone;
                               },
                               1, 2, false},
                      StopCase{"ACloseBetweenTheSecondAndTheThird",
                               [](SelectionRunTest& t) {
                                 auto& s = static_cast<SelectionRunStopTest&>(t);
                                 return s.PairUnderWayOf() == 2 && s.BetweenPairs() ? StopRequest::kClose
                                                                                    : StopRequest::kNone;
                               },
                               2, 2, false}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// An editor error in the third pair's first trial: that pair's surface put back, the error report alone.
TEST_F(SelectionRunTest, AnEditorErrorInTheThirdEndsTheRunWithTheErrorReport) {
  Start();
  bool armed = false;
  search_.stop_at = [this, &armed](int /*poll*/) {
    if (!armed && PairUnderWay() == 3 && !Between()) {
      armed = true;
      editor().FailAtInvoke(2);  // within the first trial, after the snapshot
    }
    return StopRequest::kNone;
  };
  const std::vector<PairToJoin> pairs = Chosen();
  ASSERT_EQ(pairs.size(), 4u);
  ExpectOnlyAnErrorReport(3);
  ASSERT_EQ(form_.presses().size(), 3u);
  EXPECT_EQ(form_.presses().Report(2).ending, SearchEnding::kEditorError);
  EXPECT_THAT(Headings(), ElementsAre(Pair(1, 4), Pair(2, 4), Pair(3, 4)));
  EXPECT_EQ(Starts(), 4);
  EXPECT_THAT(platform_.journals.List(), IsEmpty());
  ExpectLevelAsByHand(pairs, 2);
}

// More than 20 pairs, none joining: the history keeps the last 20, the end box names all 21.
class LongSelectionRunTest : public SelectionRunTest {
 protected:
  LongSelectionRunTest() : SelectionRunTest(RowOfFacingPrisms(21)) {}
};

TEST_F(LongSelectionRunTest, TheHistoryKeepsTheLastTwentyAndTheBoxNamesEveryPair) {
  Start();
  NothingAdjoins();
  const std::vector<PairToJoin> pairs = Chosen();
  ASSERT_EQ(pairs.size(), 21u);
  ASSERT_EQ(form_.presses().size(), 20u);
  EXPECT_EQ(Headings().front(), Pair(2, 21));
  EXPECT_EQ(Headings().back(), Pair(21, 21));
  ASSERT_EQ(platform_.Boxes().size(), 1u);
  const std::string box = platform_.Boxes()[0];
  EXPECT_THAT(box, StartsWith("Adjoined 0 of 21 pairs. Not joined: "));
  for (const PairToJoin& pair : pairs) {
    EXPECT_THAT(box, HasSubstr("sector " + std::to_string(pair.move.sector) + ", surface " +
                               std::to_string(pair.move.surface) + " with sector " +
                               std::to_string(pair.stay.sector) + ", surface " +
                               std::to_string(pair.stay.surface) + " (no pairing joined"));
  }
  EXPECT_TRUE(SameGeometry(level(), start_));
  EXPECT_TRUE(NoAdjoins());
}

// One pair: after the reads, the press's calls are exactly those of ADJOIN pressed for it by hand.
class OnePairRunTest : public SelectionRunTest {
 protected:
  OnePairRunTest() : SelectionRunTest(FacingPrisms(4)) {}
};

TEST_F(OnePairRunTest, ThePressCallsExactlyWhatAdjoinCalls) {
  Start();
  SelectionReader reader(link_.JedApp, search_);
  const std::size_t reads = [&] {
    const SelectionReading reading = reader.Read();
    return editor().Calls().size();
  }();
  editor().ClearLog();
  const std::vector<PairToJoin> pairs = Chosen();
  ASSERT_EQ(pairs.size(), 1u);
  const std::vector<std::string> all = editor().Calls();
  const std::vector<std::string> press(all.begin() + static_cast<std::ptrdiff_t>(reads), all.end());

  ByHand hand(start_);
  hand.Join(pairs[0]);
  EXPECT_THAT(press, ElementsAreArray(hand.LastPressCalls()));
  EXPECT_THAT(platform_.Boxes(), ElementsAre("Adjoined 1 of 1 pair."));
  ExpectLevelAsByHand(pairs, 1);
}

}  // namespace
}  // namespace quorvil::testing
