// One Quorvil a Windows session: what a start decides from the session's mutex and the first's
// windows, with a scripted system (the clock moves only as the start waits), and what it then runs:
// the program's start-up on the in-process stand-in, which a second start never reaches.

#include "session/one_quorvil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/core_fixture.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

using session::Claim;
using session::FirstWindow;
using session::StartDecision;
using session::WindowId;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr WindowId kMainWindow = 0x1010;
constexpr WindowId kBox = 0x2020;
constexpr std::int64_t kNever = -1;

// The system as a second start sees it: the claim's answer; the first's window, shown from `shown_at`
// ms after the start on; the mutex let go by the first at `released_at` ms.
class ScriptedSession : public session::OneQuorvilSystem {
 public:
  Claim claim = Claim::kOwned;
  FirstWindow first{kMainWindow, kMainWindow, false};
  std::int64_t shown_at = kNever;
  std::int64_t released_at = kNever;
  // Everything asked of the system but the looks and the clock, in order.
  std::vector<std::string> events;
  int looks = 0;
  std::int64_t waited_ms = 0;  // at the mutex or paused

  Claim ClaimSession() override {
    events.emplace_back("claim");
    return claim;
  }
  bool WaitForSession(int ms) override {
    if (released_at != kNever && released_at <= now_ + ms) {
      Advance(std::max<std::int64_t>(released_at - now_, 0));
      events.emplace_back("session taken");
      return true;
    }
    Advance(ms);
    return false;
  }
  void AnnounceFirst() override { events.emplace_back("announce"); }
  void LeaveSession() override { events.emplace_back("leave"); }
  std::optional<FirstWindow> FindFirstWindow() override {
    ++looks;
    if (shown_at == kNever || now_ < shown_at) return std::nullopt;
    return first;
  }
  void Restore(WindowId window) override { events.push_back("restore " + Name(window)); }
  void BringToFront(WindowId window) override { events.push_back("front " + Name(window)); }
  void Pause(int ms) override { Advance(ms); }
  std::int64_t NowMs() override { return kStart + now_; }

 private:
  static constexpr std::int64_t kStart = 86'400'000;  // a clock that does not start at 0
  static std::string Name(WindowId window) {
    return window == kMainWindow ? "main" : window == kBox ? "box" : std::to_string(window);
  }
  void Advance(std::int64_t ms) {
    now_ += ms;
    waited_ms += ms;
  }
  std::int64_t now_ = 0;
};

struct StartCase {
  const char* label;
  Claim claim;
  FirstWindow first;
  std::int64_t shown_at;
  std::int64_t released_at;
  StartDecision decision;
  const char* events;  // what was asked of the system, "program" where the program ran
  std::int64_t waited_ms;
};

const FirstWindow kShown{kMainWindow, kMainWindow, false};
const FirstWindow kMinimized{kMainWindow, kMainWindow, true};
const FirstWindow kBoxOverHidden{kMainWindow, kBox, false};
const FirstWindow kBoxOverMinimized{kMainWindow, kBox, true};
constexpr StartDecision kAlone = StartDecision::kRunAlone;
constexpr StartDecision kForward = StartDecision::kFirstBroughtForward;
constexpr StartDecision kNothing = StartDecision::kFirstShowedNothing;
constexpr std::int64_t kWait = session::kFirstWindowWaitMs;

// clang-format off
const StartCase kStartCases[] = {
    // label                           claim                    first              shown_at   released_at
    {"free",                           Claim::kOwned,           kShown,            kNever,    kNever,
     kAlone, "claim, announce, program, leave", 0},
    {"abandoned",                      Claim::kOwnedAbandoned,  kShown,            0,         kNever,
     kAlone, "claim, announce, program, leave", 0},
    {"no_mutex_to_be_had",             Claim::kUnavailable,     kShown,            0,         kNever,
     kAlone, "claim, program, leave", 0},
    {"first_with_its_window",          Claim::kHeld,            kShown,            0,         kNever,
     kForward, "claim, front main", 0},
    {"first_minimized",                Claim::kHeld,            kMinimized,        0,         kNever,
     kForward, "claim, restore main, front main", 0},
    {"first_with_only_a_box",          Claim::kHeld,            kBoxOverHidden,    0,         kNever,
     kForward, "claim, front box", 0},
    {"box_over_minimized",             Claim::kHeld,            kBoxOverMinimized, 0,         kNever,
     kForward, "claim, restore main, front box", 0},
    {"first_shows_its_window_later",   Claim::kHeld,            kShown,            1250,      kNever,
     kForward, "claim, front main", 1300},
    {"first_shows_nothing",            Claim::kHeld,            kShown,            kNever,    kNever,
     kNothing, "claim", kWait},
    {"first_shows_too_late",           Claim::kHeld,            kShown,            kWait + 1, kNever,
     kNothing, "claim", kWait},
    {"first_ends_meanwhile",           Claim::kHeld,            kShown,            kNever,    730,
     kAlone, "claim, session taken, announce, program, leave", 730},
    {"denied_with_its_window",         Claim::kDenied,          kShown,            0,         kNever,
     kForward, "claim, front main", 0},
    // The mutex cannot be waited on: a first that would let it go is never taken for gone.
    {"denied_showing_nothing",         Claim::kDenied,          kShown,            kNever,    0,
     kNothing, "claim", kWait},
};
// clang-format on

std::string Joined(const std::vector<std::string>& events) {
  std::string joined;
  for (const std::string& event : events) joined += (joined.empty() ? "" : ", ") + event;
  return joined;
}

class OneQuorvilTest : public CoreTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  OneQuorvilTest() : CoreTest(FacingPrisms(4)) {
    const StartCase& c = GetParam();
    system_.claim = c.claim;
    system_.first = c.first;
    system_.shown_at = c.shown_at;
    system_.released_at = c.released_at;
  }

  // The program's start-up, as quorvil.exe's window runs it: the create event connects to the editor
  // and reads the selection.
  int Program() {
    system_.events.emplace_back("program");
    form_.DeliverCreate();
    return 7;
  }

  ScriptedSession system_;
};

TEST_P(OneQuorvilTest, TheStartRunsTheProgramOnlyAsTheSessionsOneQuorvil) {
  const StartCase& c = GetParam();
  const bool alone = c.decision == StartDecision::kRunAlone;
  const int exit_code = session::RunOnce(system_, [this] { return Program(); });

  EXPECT_EQ(Joined(system_.events), c.events);
  EXPECT_EQ(system_.waited_ms, c.waited_ms);
  EXPECT_EQ(exit_code, alone ? 7 : 0);
  if (alone) {
    EXPECT_THAT(platform_.events, ElementsAre("create: JED.App"));
    EXPECT_THAT(editor().Calls(), ElementsAre("app.Version()", "app.MapMode=1", "app.NMultiSelected(1)",
                                              "app.GetCurSF(&0, &0)", "app.GetSelectedSF(0, &0, &0)"));
    return;
  }
  // A second start: no editor object made, no call, no box; the window and its key never made.
  EXPECT_THAT(platform_.events, IsEmpty());
  EXPECT_THAT(editor().log(), IsEmpty());
  EXPECT_FALSE(link_.JedApp.holds_object());
}

TEST_P(OneQuorvilTest, EveryStartEndsWithinTheWaitLookingAgainEveryTenthOfASecond) {
  const StartCase& c = GetParam();
  EXPECT_EQ(session::DecideStart(system_), c.decision);
  EXPECT_LE(system_.waited_ms, session::kFirstWindowWaitMs);
  if (c.claim == Claim::kHeld || c.claim == Claim::kDenied) {
    // One look at the start, then one after each pause of at most kLookAgainMs.
    const std::int64_t pauses = (system_.waited_ms + session::kLookAgainMs - 1) / session::kLookAgainMs;
    EXPECT_GE(system_.looks, 1);
    EXPECT_LE(system_.looks, pauses + 1);
    EXPECT_GE(system_.looks, pauses);
  } else {
    EXPECT_EQ(system_.looks, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OneQuorvilTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace quorvil::testing
