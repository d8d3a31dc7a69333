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
  // `write` writes the level as it is then, and tells Writing that it does.
  explicit StatePacing(std::function<void()> write) : write_(std::move(write)) {}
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
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  void OnTimer();

  std::function<void()> write_;
  unsigned pace_ms_ = 0;         // 0: every change written at once
  ULONGLONG last_write_ms_ = 0;  // GetTickCount64 of the last write
  HWND window_ = nullptr;        // the message-only window whose timer writes a change held back
  bool held_back_ = false;       // a change waits for the timer
};

}  // namespace quorvil::standin
