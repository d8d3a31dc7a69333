#pragma once
// The pacing of the stand-in's state file: a change is written at once only if the last write is at
// least the interval old; otherwise a timer of a message-only window of its own writes it, the
// interval after that write. Needs a message loop on the thread that made it.

#include <windows.h>

#include <functional>
#include <utility>

namespace quorvil::standin {

class StatePacing {
 public:
  // `write` writes the level as it is then, and tells Writing that it does; `escaped` reports an
  // exception that ended a write the timer made, inside its catch block.
  StatePacing(std::function<void()> write, std::function<void()> escaped)
      : write_(std::move(write)), escaped_(std::move(escaped)) {}
  ~StatePacing();
  StatePacing(const StatePacing&) = delete;
  StatePacing& operator=(const StatePacing&) = delete;

  // From now on changes are held back to one write every `interval_ms`.
  void Pace(unsigned interval_ms);
  // The level changed: written at once, or by the timer when the last write is too recent.
  void Changed();
  // A write is made now: it takes along the change a timer holds back.
  void Writing();

 private:
  // The timer window's messages, through win::GuardedWindowProc.
  LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void OnTimer();
  void ReportEscaped() { escaped_(); }

  std::function<void()> write_;
  std::function<void()> escaped_;
  unsigned pace_ms_ = 0;         // 0: every change written at once
  ULONGLONG last_write_ms_ = 0;  // GetTickCount64 of the last write
  HWND window_ = nullptr;        // the message-only window whose timer writes a change held back
  bool held_back_ = false;       // a change waits for the timer
};

}  // namespace quorvil::standin
