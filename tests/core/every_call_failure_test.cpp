// A failure at each editor call of a small press, one press per call, in both searches, for a press
// that never joins, one that joins and one stopped: one error report; the level either as it was or
// joined, never half-moved; every reference released; and the next press ends as an unfailed one does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/core_fixture.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;

constexpr char kCannot[] = "message: CANNOT MAKE A VALID ADJOIN";
constexpr char kCancelled[] = "message: ADJOIN CANCELLED";

struct EveryCallCase {
  const char* name;               // the test's name only
  bool fast = false;              // the press searches the fast way
  bool joins = false;             // the first trial joins; otherwise none does
  int stop_before_trial = 0;      // Esc before this trial, from 1; 0: no stop
  const char* message = nullptr;  // the message the press that fails nowhere ends with, if any
  // The press, failed anywhere, asks every object each name once: the look-ups kept for the press.
  bool each_name_once = false;
  // The press, failed anywhere, asks the move surface for its vertices' indices at most this often:
  // the snapshot's indices kept, also for the restore after the error.
  std::optional<int> move_index_questions_at_most;
  int calls_at_least = 1;  // the press that fails nowhere makes at least this many calls
};

void PrintTo(const EveryCallCase& c, std::ostream* os) { *os << c.name; }

class EveryCallFailureTest : public CoreTest, public ::testing::WithParamInterface<EveryCallCase> {
 protected:
  EveryCallFailureTest() : CoreTest(FacingPrisms(3, 1)), pristine_(editor_->level()) {
    const EveryCallCase& c = GetParam();
    search_.fast_search = c.fast;
    search_.stop_at = [stop = c.stop_before_trial](int poll) {
      return stop > 0 && poll >= stop ? StopRequest::kCancel : StopRequest::kNone;
    };
    if (!c.joins) NothingAdjoins();
  }

  standin::SurfaceId Stay() const { return pristine_.current; }
  standin::SurfaceId Move() const { return pristine_.multiselection.at(1).at(0); }

  // The level as it was before the press, ADJOIN's caption as the window starts, and a new count of
  // the stop polls.
  void Begin() {
    level() = pristine_;
    form_.AdjoinButton.set_caption("ADJOIN");
    Start();
    search_.polls = 0;
  }

  int MoveSurfaceIndexQuestions() const {
    int questions = 0;
    const std::string move_surface =
        "surface[" + std::to_string(Move().sc) + "," + std::to_string(Move().sf) + "]";
    for (const standin::LoggedCall& call : Invokes()) {
      questions += call.receiver == move_surface && call.name == "GetVertex" ? 1 : 0;
    }
    return questions;
  }

  const standin::LevelModel pristine_;
};

TEST_P(EveryCallFailureTest, AFailureAtEveryCallLeavesTheLevelWholeReleasesEveryReferenceAndTheWindowGoesOn) {
  const EveryCallCase& c = GetParam();
  Begin();
  Press();
  ASSERT_EQ(form_.AdjoinButton.caption(), c.joins ? "DONE" : "ADJOIN");
  const std::string ended_caption = form_.AdjoinButton.caption();
  const std::vector<std::string> ended_boxes = platform_.Boxes();
  EXPECT_EQ(ended_boxes, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  const standin::LevelModel ended = level();
  ASSERT_EQ(Adjoined(Stay(), Move()), c.joins);
  if (!c.joins) {
    ASSERT_TRUE(SameGeometry(ended, pristine_)) << "put back at the end";
  }
  const int total = static_cast<int>(Invokes().size());
  ASSERT_GE(total, c.calls_at_least);
  for (int k = 1; k <= total; ++k) {
    Begin();
    editor().FailAtInvoke(k, host::Fault::kException, "injected");
    Press();
    ExpectOnlyAnErrorReport(k);
    const std::string failed_call = Invokes()[static_cast<std::size_t>(k - 1)].text;
    const bool as_before = SameGeometry(level(), pristine_) && NoAdjoins();
    const bool as_joined = c.joins && SameGeometry(level(), ended) && Adjoined(Stay(), Move());
    EXPECT_TRUE(as_before || as_joined) << "failure at call " << k << ": " << failed_call;
    EXPECT_EQ(editor().LiveReferences(), ReferencesHeldByLink()) << k;
    EXPECT_TRUE(editor().ReferenceProblems().empty()) << k;
    if (c.each_name_once) {
      EXPECT_TRUE(EachNameOncePerObject()) << k;
    }
    if (c.move_index_questions_at_most) {
      EXPECT_LE(MoveSurfaceIndexQuestions(), *c.move_index_questions_at_most) << k;
    }

    // The window goes on: the next press ends as the unfailed one did, or finds the surfaces joined.
    platform_.events.clear();
    search_.polls = 0;
    if (form_.AdjoinButton.caption() == "DONE") Press();
    Press();
    if (as_before) {
      EXPECT_EQ(form_.AdjoinButton.caption(), ended_caption) << k;
      EXPECT_EQ(platform_.Boxes(), ended_boxes) << k;
      EXPECT_EQ(Adjoined(Stay(), Move()), c.joins) << k;
      EXPECT_TRUE(SameGeometry(level(), ended)) << k;
    } else {
      EXPECT_THAT(platform_.Boxes(), ElementsAre("message: STAY SURFACE IS ALREADY ADJOINED")) << k;
    }
    EXPECT_EQ(editor().LiveReferences(), ReferencesHeldByLink()) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, EveryCallFailureTest,
    ::testing::Values(
        // The usual search looks every name up anew and asks the move surface for each index anew.
        EveryCallCase{.name = "usual_never_joins",
                      .message = kCannot,
                      .move_index_questions_at_most = std::nullopt,
                      .calls_at_least = 50},
        EveryCallCase{.name = "usual_joins",
                      .joins = true,
                      .move_index_questions_at_most = std::nullopt,
                      .calls_at_least = 50},
        EveryCallCase{.name = "usual_stopped_before_the_third_trial",
                      .stop_before_trial = 3,
                      .message = kCancelled,
                      .move_index_questions_at_most = std::nullopt,
                      .calls_at_least = 50},
        EveryCallCase{.name = "fast_never_joins",
                      .fast = true,
                      .message = kCannot,
                      .each_name_once = true,
                      .move_index_questions_at_most = 3,
                      .calls_at_least = 50},
        EveryCallCase{.name = "fast_joins",
                      .fast = true,
                      .joins = true,
                      .each_name_once = true,
                      .move_index_questions_at_most = 3,
                      .calls_at_least = 20},
        EveryCallCase{.name = "fast_stopped_before_the_third_trial",
                      .fast = true,
                      .stop_before_trial = 3,
                      .message = kCancelled,
                      .each_name_once = true,
                      .move_index_questions_at_most = 3,
                      .calls_at_least = 20}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quorvil::testing
