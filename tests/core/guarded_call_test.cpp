#include "win/guarded_call.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvil::win {
namespace {

// A report as a guard's `escaped` makes it: the text of the exception being handled, kept.
void KeepHandled(std::vector<std::string>& reports) {
  try {
    throw;
  } catch (const std::exception& e) {
    reports.emplace_back(e.what());
  }
}

// What a window procedure's guard does: the handler's answer, or its report and the default answer.
struct Window {
  std::vector<std::string> reports;
  int defaults = 0;

  int Answer(bool fail, int answer) {
    return GuardedCall(
        [&] {
          if (fail) throw std::runtime_error("the handler failed");
          return answer;
        },
        [&] { KeepHandled(reports); },
        [&] {
          ++defaults;
          return -1;
        });
  }
};

TEST(GuardedCallTest, AnAnswerPassesThroughWithNoReport) {
  Window window;
  EXPECT_EQ(window.Answer(false, 7), 7);
  EXPECT_TRUE(window.reports.empty());
  EXPECT_EQ(window.defaults, 0);
}

TEST(GuardedCallTest, AnExceptionReachesTheReportOnceAndTheDefaultAnswerIsGiven) {
  Window window;
  EXPECT_EQ(window.Answer(true, 7), -1);
  EXPECT_EQ(window.reports, std::vector<std::string>{"the handler failed"});
  EXPECT_EQ(window.defaults, 1);
}

TEST(GuardedCallTest, TheNextCallIsHandledAfterAnException) {
  Window window;
  window.Answer(true, 7);
  EXPECT_EQ(window.Answer(false, 8), 8);
  EXPECT_EQ(window.reports.size(), 1U);
  EXPECT_EQ(window.defaults, 1);
}

TEST(GuardedCallTest, AReportThatFailsItselfStillGivesTheDefaultAnswer) {
  int defaults = 0;
  const int answer = GuardedCall([]() -> int { throw 1; }, [] { throw std::runtime_error("no report"); },
                                 [&] {
                                   ++defaults;
                                   return 0;
                                 });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(defaults, 1);
}

// What a subclass's guard does with one message: its handler answers, passes the message on below
// (at most once), or throws; at the last message the subclass is removed first.
struct SubclassCase {
  const char* name;
  bool last_message;
  bool passes_on;  // the handler passes the message on itself
  bool throws;     // after passing it on, when it does
  std::optional<int> handler_answer;
  int answer;  // what the message is answered
  int belows;  // how many times the procedure below is asked
  int reports;
};

class GuardedSubclassCallTest : public ::testing::TestWithParam<SubclassCase> {};

TEST_P(GuardedSubclassCallTest, AnswersPassesOnAndReports) {
  const SubclassCase& c = GetParam();
  int belows = 0;
  int removals = 0;
  std::vector<std::string> reports;
  int removals_when_handled = -1;
  const int answer = GuardedSubclassCall<int>(
      c.last_message, [&] { ++removals; },
      [&](PassOn<int>& pass_on) -> std::optional<int> {
        removals_when_handled = removals;
        if (c.passes_on) {
          EXPECT_EQ(pass_on(), 5);
        }
        if (c.throws) throw std::runtime_error("the subclass failed");
        return c.handler_answer;
      },
      [&] { KeepHandled(reports); },
      [&] {
        ++belows;
        return 5;
      });
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(belows, c.belows);
  EXPECT_EQ(static_cast<int>(reports.size()), c.reports);
  if (c.reports == 1) {
    EXPECT_EQ(reports[0], "the subclass failed");
  }
  EXPECT_EQ(removals, c.last_message ? 1 : 0);
  EXPECT_EQ(removals_when_handled, removals);  // removed before the handler runs, whatever it does
}

INSTANTIATE_TEST_SUITE_P(
    Messages, GuardedSubclassCallTest,
    ::testing::Values(
        SubclassCase{"TheHandlersAnswerIsGivenAndNothingPassesOn", false, false, false, 7, 7, 0, 0},
        SubclassCase{"NoAnswerPassesTheMessageOnOnce", false, false, false, std::nullopt, 5, 1, 0},
        SubclassCase{"PassedOnByTheHandlerItIsNotPassedOnAgain", false, true, false, std::nullopt, 5, 1, 0},
        SubclassCase{"AnExceptionReachesTheReportOnceAndTheAnswerBelowIsGiven", false, false, true, 7, 5, 1,
                     1},
        SubclassCase{"AnExceptionAfterPassingOnGivesTheSameAnswerWithoutASecondPass", false, true, true, 7, 5,
                     1, 1},
        SubclassCase{"AtTheLastMessageTheSubclassIsRemovedAndTheMessagePassedOn", true, false, false,
                     std::nullopt, 5, 1, 0},
        SubclassCase{"AtTheLastMessageAThrowingHandlerStillLeavesItRemoved", true, false, true, 7, 5, 1, 1}),
    [](const ::testing::TestParamInfo<SubclassCase>& row) { return std::string(row.param.name); });

TEST(HeldExceptionTest, WhatIsHeldIsThrownAgainOnce) {
  HeldException held;
  try {
    throw std::runtime_error("in the dialog");
  } catch (...) {
    held.Hold();
  }
  EXPECT_THROW(
      {
        try {
          held.RethrowIfHeld();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "in the dialog");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_NO_THROW(held.RethrowIfHeld());
}

TEST(HeldExceptionTest, NothingHeldThrowsNothing) {
  HeldException held;
  EXPECT_NO_THROW(held.RethrowIfHeld());
}

}  // namespace
}  // namespace quorvil::win
