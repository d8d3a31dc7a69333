#pragma once
// The thread's message loop, for Quorvil's window and the stand-in editor's alike.

#include <windows.h>

namespace quorvil::win {

// Gets and dispatches messages until WM_QUIT and answers its exit code, or 1 when GetMessage fails.
// A message `pre_translate` answers true for has been handled there and is not dispatched.
template <typename PreTranslate>
int RunMessageLoop(PreTranslate&& pre_translate) {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (pre_translate(static_cast<const MSG&>(message))) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 1;
}

inline int RunMessageLoop() {
  return RunMessageLoop([](const MSG&) { return false; });
}

}  // namespace quorvil::win
