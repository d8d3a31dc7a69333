// The pacing of the stand-in's state file on a real timer: a change soon after a write waits for the
// timer, and a write the timer makes that fails is reported once, the timer's window going on to
// write the next change.

#include <windows.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "standin/server/state_pacing_win.h"

namespace quorvil::standin {
namespace {

// Handles this thread's messages until `done` holds, for at most `timeout_ms`.
template <typename Done>
bool PumpUntil(Done done, DWORD timeout_ms = 5000) {
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  while (!done()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  return true;
}

TEST(StatePacingTest, AFailedWriteOfTheTimerIsReportedOnceAndTheNextChangeIsStillWritten) {
  StatePacing* pacing = nullptr;
  int writes = 0;
  bool fail_next = false;
  std::vector<std::string> reports;
  StatePacing paced(
      [&] {
        pacing->Writing();
        ++writes;
        if (fail_next) {
          fail_next = false;
          throw std::runtime_error("the state file cannot be written");
        }
      },
      [&] {
        try {
          throw;
        } catch (const std::exception& e) {
          reports.emplace_back(e.what());
        }
      });
  pacing = &paced;
  // Long enough that the next statement comes within it on the busiest machine.
  paced.Pace(1000);

  paced.Changed();  // the first change is written at once
  ASSERT_EQ(writes, 1);
  fail_next = true;
  paced.Changed();  // too soon after that write: the timer writes it
  EXPECT_EQ(writes, 1);
  ASSERT_TRUE(PumpUntil([&] { return writes == 2; })) << "the timer never wrote the change held back";
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_EQ(reports[0], "the state file cannot be written");

  paced.Changed();  // soon after the failed write: the timer again, and this time it is written
  ASSERT_TRUE(PumpUntil([&] { return writes == 3; })) << "the timer stopped writing after a failure";
  EXPECT_EQ(reports.size(), 1U);
}

}  // namespace
}  // namespace quorvil::standin
