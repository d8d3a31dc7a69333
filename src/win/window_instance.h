#pragma once
// The object behind a window of a class of our own: handed to CreateWindowExW as its last argument,
// kept in the window's GWLP_USERDATA from WM_NCCREATE on, and forgotten at WM_NCDESTROY, the last
// message the window gets.

#include <windows.h>

namespace quorvil::win {

// The window's object for `message`, null before WM_NCCREATE (WM_GETMINMAXINFO comes first) and after
// WM_NCDESTROY. At WM_NCDESTROY it is still returned, for the object's last clean-up.
template <typename T>
T* WindowInstance(HWND hwnd, UINT message, LPARAM lparam) noexcept {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<T*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    return self;
  }
  auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return self;
}

}  // namespace quorvil::win
