#pragma once
// The base that the window classes' procedures and the dialogs' procedures of ours stand on: the
// object behind the window, and the one guard for its handlers (guarded_call.h's policy, with the
// message's default answer). Each window class takes GuardedWindowProc as its procedure (the main
// window; the stand-in's window, its map and its pacing timer), each modal dialog GuardedDialogProc
// (the adjoin key's and the search report's); both are made of the pieces below them (WindowInstance
// or DialogInstance, and the guard). The subclass procedures are not made of it: the ADJOIN button's
// and the panels' outline call win::GuardedCall themselves, and the report dialog's text box's has no
// guard.
//
// A window's object is handed to CreateWindowExW as its last argument, kept in the window's
// GWLP_USERDATA from WM_NCCREATE on, and forgotten at WM_NCDESTROY, the last message the window gets.
// A dialog's is handed to the dialog box function as its parameter and kept in DWLP_USER from
// WM_INITDIALOG on.

#include <windows.h>

#include <utility>

#include "win/guarded_call.h"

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

// The dialog's object for `message`, null before WM_INITDIALOG (WM_SETFONT comes first).
template <typename T>
T* DialogInstance(HWND dialog, UINT message, LPARAM lparam) noexcept {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lparam);
  return reinterpret_cast<T*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// What `handle` answers to a window's message; when it throws, `escaped` runs once within the catch
// block and the answer is DefWindowProcW's.
template <typename Handle, typename Escaped>
LRESULT GuardedAnswer(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Handle&& handle,
                      Escaped&& escaped) noexcept {
  return GuardedCall(std::forward<Handle>(handle), std::forward<Escaped>(escaped),
                     [&] { return DefWindowProcW(hwnd, message, wparam, lparam); });
}

// The window procedure of a window whose object is a `T`: from WM_NCCREATE to WM_NCDESTROY its
// messages are answered by `(object->*Handle)(hwnd, message, wparam, lparam)`, the others by
// DefWindowProcW. When the handler throws, `(object->*Escaped)()` runs once inside the catch block
// (it reports the exception, as the program or the stand-in reports one) and the message gets
// DefWindowProcW's answer; the window goes on answering.
template <typename T, LRESULT (T::*Handle)(HWND, UINT, WPARAM, LPARAM), void (T::*Escaped)()>
LRESULT CALLBACK GuardedWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  T* self = WindowInstance<T>(hwnd, message, lparam);
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return GuardedAnswer(
      hwnd, message, wparam, lparam, [&] { return (self->*Handle)(hwnd, message, wparam, lparam); },
      [&] { (self->*Escaped)(); });
}

// The dialog procedure of a modal dialog whose object is a `T`, answered by `Handle(d, dialog,
// message, wparam, lparam)`, `d` being null before WM_INITDIALOG. An exception in it is kept in
// `d->escaped` (a HeldException), for the dialog's caller to throw again once the dialog has closed,
// and ends the dialog with `kEndedByEscape`; the message is then not handled (FALSE).
template <typename T, INT_PTR (*Handle)(T*, HWND, UINT, WPARAM, LPARAM), INT_PTR kEndedByEscape>
INT_PTR CALLBACK GuardedDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  T* d = DialogInstance<T>(dialog, message, lparam);
  return GuardedCall([&] { return Handle(d, dialog, message, wparam, lparam); },
                     [&] {
                       if (d != nullptr) d->escaped.Hold();
                       EndDialog(dialog, kEndedByEscape);
                     },
                     []() noexcept -> INT_PTR { return FALSE; });
}

}  // namespace quorvil::win
