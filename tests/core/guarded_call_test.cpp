#include "win/guarded_call.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvil::win {
namespace {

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
        [&] {
          try {
            throw;
          } catch (const std::exception& e) {
            reports.emplace_back(e.what());
          }
        },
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
