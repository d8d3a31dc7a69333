#include "session/one_quorvil.h"

#include <algorithm>

namespace quorvil::session {
namespace {

bool Owns(Claim claim) { return claim == Claim::kOwned || claim == Claim::kOwnedAbandoned; }

void BringForward(OneQuorvilSystem& system, const FirstWindow& first) {
  // Asynchronously: a first blocked in a long editor call answers when it can, and nothing here waits
  // for it; the front is given at once, so its open box comes first.
  if (first.minimized) system.Restore(first.window);
  system.BringToFront(first.front != 0 ? first.front : first.window);
}

}  // namespace

StartDecision DecideStart(OneQuorvilSystem& system) {
  const Claim claim = system.ClaimSession();
  if (Owns(claim)) {
    system.AnnounceFirst();
    return StartDecision::kRunAlone;
  }
  if (claim == Claim::kUnavailable) return StartDecision::kRunAlone;

  // A first runs. It may still be starting: the mutex comes before its window, and its first box (the
  // START JED box, the stopped search's question) may come before the window shows.
  const std::int64_t deadline = system.NowMs() + kFirstWindowWaitMs;
  for (;;) {
    if (const std::optional<FirstWindow> first = system.FindFirstWindow()) {
      BringForward(system, *first);
      return StartDecision::kFirstBroughtForward;
    }
    const std::int64_t left = deadline - system.NowMs();
    if (left <= 0) return StartDecision::kFirstShowedNothing;
    const int pause = static_cast<int>(std::min<std::int64_t>(left, kLookAgainMs));
    // A mutex that may not be opened cannot be waited on: only its windows can be looked for.
    if (claim == Claim::kDenied) {
      system.Pause(pause);
      continue;
    }
    // The first ending, or ended, meanwhile: this start is then the only Quorvil.
    if (system.WaitForSession(pause)) {
      system.AnnounceFirst();
      return StartDecision::kRunAlone;
    }
  }
}

int RunOnce(OneQuorvilSystem& system, const std::function<int()>& program) {
  if (DecideStart(system) != StartDecision::kRunAlone) return 0;
  const int exit_code = program();
  system.LeaveSession();
  return exit_code;
}

}  // namespace quorvil::session
