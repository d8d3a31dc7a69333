#pragma once
// One Quorvil a Windows session. The first quorvil.exe holds a named mutex of the session for as long
// as it runs; a second start finds that first, brings its window (or the box it has open) to the front
// and ends, touching nothing else: no editor, no window, no box, no key. Only quorvil.exe takes part;
// the window test's host, built on the same start-up, does not call this.
//
// The decision is portable and tested natively; what it asks of the system is behind
// OneQuorvilSystem, which session_win.cpp implements on Win32.

#include <cstdint>
#include <functional>
#include <optional>

namespace quorvil::session {

// A window of the first Quorvil, as a number the system side gives it (its HWND on Windows).
using WindowId = std::uintptr_t;

// What claiming the session's mutex found.
enum class Claim {
  kOwned,           // it was free: this start is the first
  kOwnedAbandoned,  // a first ended without letting it go (ended from Task Manager, a crash): ours now
  kHeld,            // a first Quorvil holds it
  kDenied,          // it exists and may not be opened (a first run as administrator): one runs
  kUnavailable,     // it could not be made at all: nothing can tell, so this start runs
};

// The first's window to bring forward: its main window where that is shown or owns the popup,
// else whatever top-level window of it is shown; `front` is the one to put in front (the last active
// popup of `window`, which is `window` itself when it owns none).
struct FirstWindow {
  WindowId window = 0;
  WindowId front = 0;
  bool minimized = false;
  bool operator==(const FirstWindow&) const = default;
};

class OneQuorvilSystem {
 public:
  virtual ~OneQuorvilSystem() = default;
  // Creates or opens the session's mutex and tries to own it without waiting.
  virtual Claim ClaimSession() = 0;
  // Waits at most `ms` for the mutex held by a first; true once this process owns it (the first let
  // it go, or ended without doing so).
  virtual bool WaitForSession(int ms) = 0;
  // Makes this process the one a second start finds (its process id, where the second looks).
  virtual void AnnounceFirst() = 0;
  // Lets the mutex go: this Quorvil is ending.
  virtual void LeaveSession() = 0;
  // A shown window of the first Quorvil, if it has one yet.
  virtual std::optional<FirstWindow> FindFirstWindow() = 0;
  // Asks the first's minimized window to restore itself, without waiting for it (ShowWindowAsync).
  virtual void Restore(WindowId window) = 0;
  // Puts the window in front (SetForegroundWindow): the designer has just started this second copy.
  virtual void BringToFront(WindowId window) = 0;
  // Waits `ms` without looking at anything.
  virtual void Pause(int ms) = 0;
  // A steady clock, in milliseconds.
  virtual std::int64_t NowMs() = 0;
};

// How long a second start waits, at most, for a first that holds the mutex but shows no window yet,
// and how often it looks again meanwhile.
inline constexpr int kFirstWindowWaitMs = 5000;
inline constexpr int kLookAgainMs = 100;

enum class StartDecision {
  kRunAlone,             // the only Quorvil: start as usual
  kFirstBroughtForward,  // a first runs and its window is in front now: end
  kFirstShowedNothing,   // a first runs but showed no window within the wait: end all the same
};

// Claims the session; for a second start, brings the first forward (waiting at most
// kFirstWindowWaitMs for a window of it), and goes on as the only Quorvil if the first lets the mutex
// go meanwhile.
StartDecision DecideStart(OneQuorvilSystem& system);

// quorvil.exe's whole run: `program` (the window, the editor's link, the key) runs only for the one
// Quorvil of the session, which holds the mutex until the program has ended. Answers the program's
// exit code, or 0 for a second start.
int RunOnce(OneQuorvilSystem& system, const std::function<int()>& program);

}  // namespace quorvil::session
